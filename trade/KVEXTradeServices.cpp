// The trade services, generated from the service tables.
#include "trade/KVEXTradeServices.h"

#include <cstring>

CKVEXTradeServices::CKVEXTradeServices() : m_nPrivatePkgNo(0), m_nPublicPkgNo(0), m_flowAsked()
{
    // The trading day starts zeroed, so the first successful login compares against an all-zero
    // buffer.
    std::memset(m_szTradeDate, 0, sizeof m_szTradeDate);
}

namespace {

// Position of a flow while a new-packages-only subscription waits for its
// answer: the largest unsigned number, so every package of the flow is dropped.
const int32_t kNewOnly = -1;

// The position a subscription asks for: 0 from the start, the last package
// handled to resume, the marker for new packages only.
int32_t FlowStart(unsigned int mode, int32_t nLastPkgNo)
{
    // Worked example: with 57 as the last package handled, mode 1 asks for 0, mode 2 asks for 57,
    // and mode 3 (or any value other than 0, 1 and 2) asks for the marker.
    return mode == 1 ? 0 : mode == 2 ? nLastPkgNo : kNewOnly;
}

}  // namespace

int CKVEXTradeServices::FlowSubscribeReq(CServerConnection& session, unsigned int nPrivateMode,
                                         unsigned int nPublicMode)
{
    // Returns before any flow position or pending state is touched, so a dead session leaves the
    // flows exactly as they were.
    if (session.IsDead()) return -1;
    CAPIPackage package;
    package.Init(KVEX_SERVICE_FLOWSUBSCRIBE, 0, 0, session.OutBuffer(), KVEX_MAX_PACKAGE);
    CBMLRecordSet list;
    if (package.PutRecordSet(KVEXNO_FlowSubscribeReqList, &list) != 0) return -1;

    struct Flow {
        unsigned int id;
        unsigned int mode;
        int32_t& nPkgNo;
        CFlowAsked& asked;
    };
    const Flow flows[] = {{KVEX_FLOW_PRIVATE, nPrivateMode, m_nPrivatePkgNo, m_flowAsked[0]},
                          {KVEX_FLOW_PUBLIC, nPublicMode, m_nPublicPkgNo, m_flowAsked[1]}};
    CKVEXFieldsFlowSubscribeReq entry;
    for (const Flow& f : flows) {
        if (f.mode == 0) continue;
        // Only the first of several unanswered subscriptions records nBefore, so a rollback always
        // returns to the position held before that whole series.
        if (!f.asked.bAsked) f.asked.nBefore = f.nPkgNo;
        f.nPkgNo = FlowStart(f.mode, f.nPkgNo);
        f.asked.bAsked = true;
        f.asked.nAsked = f.nPkgNo;
        entry.m_record.FlowID = static_cast<int32_t>(f.id);
        entry.m_record.PkgNo = f.nPkgNo;
        if (list.Insert(&entry) != 0) return -1;
    }
    return session.SendPackage(package) < 0 ? -1 : 0;
}

void CKVEXTradeServices::SettleFlows(const bool told[2], bool accepted)
{
    int32_t* positions[2] = {&m_nPrivatePkgNo, &m_nPublicPkgNo};
    for (int i = 0; i < 2; ++i) {
        CFlowAsked& asked = m_flowAsked[i];
        if (!asked.bAsked) continue;
        asked.bAsked = false;
        int32_t& nPkgNo = *positions[i];
        if (told[i]) continue;
        // An accepted answer only undoes the marker, since the marker would drop every package of
        // the flow. A refusal undoes the position only if it still equals the asked value.
        // Example: the flow was at 40 and mode 1 set it to 0. A refusal restores 40, unless
        // packages 1 to 5 arrived meanwhile, which moved the position to 5 and kept it there.
        if (accepted ? nPkgNo == kNewOnly : nPkgNo == asked.nAsked) nPkgNo = asked.nBefore;
    }
}

void CKVEXTradeServices::OnLogin(const stKVEXLoginRsp& rsp, const stKVEXRspInfo& info)
{
    // A refused login keeps the old trading day and flow positions.
    if (info.RspNo != 0) return;
    // A new trading day restarts both flows.
    if (std::strncmp(rsp.TradeDate, m_szTradeDate, sizeof m_szTradeDate) != 0) {
        m_nPrivatePkgNo = 0;
        m_nPublicPkgNo = 0;
    }
    std::memcpy(m_szTradeDate, rsp.TradeDate, sizeof m_szTradeDate);
}

// The login answer: both parts always passed, the trading-day bookkeeping before
// the callback.
#define KVEX_SHAPE_LOGIN(Rec, Set, Cb) \
    KVEXHandleBoth<CKVEXFields##Rec>( \
        package, KVEXNO_##Set, m_spi, &Spi::Cb, \
        [this](const stKVEXLoginRsp& rsp, const stKVEXRspInfo& info) { OnLogin(rsp, info); })

int CKVEXTradeServices::HandlePackage(CServerConnection&, CAPIPackage& package)
{
    if (IsShutdown()) return 0;
    switch (package.GetServiceNo()) {
    case KVEX_FLOW_PRIVATE:
        return HandleFlowNty(KVEX_FLOW_PRIVATE, m_nPrivatePkgNo, package);
    case KVEX_FLOW_PUBLIC:
        return HandleFlowNty(KVEX_FLOW_PUBLIC, m_nPublicPkgNo, package);
    case KVEX_SERVICE_FLOWSUBSCRIBE + 1:
        return HandleFlowSubscribeRsp(package);
        KVEX_TRADE_SERVICES(KVEX_SERVICE_ANSWER_CASE)
        KVEX_TRADE_PUSHED(KVEX_SERVICE_PUSHED_CASE)
    default:
        return 0;
    }
}

int CKVEXTradeServices::HandleFlowNty(unsigned int flow, int32_t& nLastPkgNo, CAPIPackage& package)
{
    const uint32_t pkgNo = package.GetEndFlag();
    // The comparison is unsigned. With a last package of 7, package 7 is dropped and package 8 is
    // handled. With the marker, which is -1 and reads as 4294967295, every package is dropped.
    if (pkgNo <= static_cast<uint32_t>(nLastPkgNo)) return 0;  // seen before
    // The flow and the inner service are combined into one key because the same inner service, 166
    // for Notice, occurs in both flows.
    const uint64_t key = static_cast<uint64_t>(flow) << 32 | package.GetRequestID();
    switch (key) {
#define KVEX_TRADE_FLOW_CASE_(Flow, Inner, Rec, Set, Cb) \
    case static_cast<uint64_t>(Flow) << 32 | Inner: \
        KVEXHandleNty<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &Spi::Cb); \
        break;
        KVEX_TRADE_FLOW_NOTIFICATIONS(KVEX_TRADE_FLOW_CASE_)
#undef KVEX_TRADE_FLOW_CASE_
    default:
        break;  // unknown inner service: ignored, its number still counts
    }
    // The position advances after any handled package, including one with an unknown inner
    // service, so that number is never handled again.
    nLastPkgNo = static_cast<int32_t>(pkgNo);
    return 0;
}

int CKVEXTradeServices::HandleFlowSubscribeRsp(CAPIPackage& package)
{
    stKVEXRspInfo info;
    KVEXReadFields<CKVEXFieldsRspInfo>(package, KVEXNO_RspInfo, info);
    const bool accepted = info.RspNo == 0;
    bool told[2] = {false, false};
    CBMLRecordSet list;
    if (accepted && package.GetRecordSet(KVEXNO_FlowSubscribeRspList, &list) == 0) {
        CKVEXFieldsFlowSubscribeRsp entry;
        // The loop is bounded both by the count and by Fetch, so it stops at whichever runs out
        // first.
        for (unsigned int i = 0, n = list.GetCount(); i < n && list.Fetch(&entry); ++i) {
            const int32_t flow = entry.m_record.FlowID;
            if (entry.m_record.PkgNo == kNewOnly) continue;
            if (flow == static_cast<int32_t>(KVEX_FLOW_PRIVATE)) {
                m_nPrivatePkgNo = entry.m_record.PkgNo;
                told[0] = true;
            } else if (flow == static_cast<int32_t>(KVEX_FLOW_PUBLIC)) {
                m_nPublicPkgNo = entry.m_record.PkgNo;
                told[1] = true;
            }
        }
    }
    // Settling also runs when the answer is refused or has no list, so every outstanding
    // subscription always ends here.
    SettleFlows(told, accepted);
    return 0;
}

void CKVEXTradeServices::OnDisconnected(CServerConnection& session, const char* reason)
{
    // A subscription of the lost session is never answered.
    const bool told[2] = {false, false};
    // A disconnect is settled as a refusal with nothing told, so any marker left by a
    // new-packages-only subscription is rolled back.
    SettleFlows(told, false);
    CKVEXServicesBase::OnDisconnected(session, reason);
}
