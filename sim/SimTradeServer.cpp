#include "sim/SimTradeServer.h"

#include <cstring>
#include <type_traits>

#include "sim/SimClock.h"
#include "sim/SimLog.h"

namespace kvexsim {

namespace {

// A subscriber whose unsent output exceeds this is sent no more flow packages
// until it has caught up (its position is kept; nothing is lost).
const unsigned int kPumpBacklog = 16u << 20;

// Inner services of the flow packages.
const unsigned int kInnerOrder = 124;
const unsigned int kInnerTrade = 130;
const unsigned int kInnerFund = 157;
const unsigned int kInnerPosi = 158;
const unsigned int kInnerMarketStatus = 129;

// Where a subscription entry's PkgNo asks the flow to start: 0 the whole flow,
// n the packages after n, a negative number only new packages.
uint32_t FlowStart(int32_t pkgNo, uint32_t last)
{
    if (pkgNo < 0) return last;
    return static_cast<uint32_t>(pkgNo) < last ? static_cast<uint32_t>(pkgNo) : last;
}

// A refused request: the answer carries the result, and echoes the request when
// the answer's record is the request's own (order entry and modification).
template <class RspBinding, class Req>
void Refuse(CServerConnection& conn, unsigned short service, unsigned int requestId,
            const SimResult& result, uint16_t rspNo, const Req& req)
{
    if (std::is_same<typename RspBinding::Record, Req>::value)
        SimSendOne<RspBinding>(conn, service, requestId, result, rspNo,
                               reinterpret_cast<const typename RspBinding::Record*>(&req));
    else
        SimSendResult(conn, service, requestId, result);
}

}  // namespace

CSimTradeServer::CSimTradeServer(boost::asio::io_context& io, unsigned short heartbeat,
                                 uint32_t frontId, uint32_t& sessionCounter, bool log)
    : CSimService<SimTradeSession>("trade", io, heartbeat, frontId, sessionCounter, log),
      m_public(2)
{
}

void CSimTradeServer::SetExchange(CSimExchange* exchange)
{
    CSimService<SimTradeSession>::SetExchange(exchange);
    m_accountIndex.clear();
    m_private.clear();
    const std::vector<AccountConfig>& accounts = exchange->Config().accounts;
    for (size_t i = 0; i < accounts.size(); ++i) {
        m_accountIndex[accounts[i].id] = i;
        m_private.emplace_back(new CSimFlow(1));
    }
}

CSimFlow* CSimTradeServer::PrivateFlow(const char* investor)
{
    auto it = m_accountIndex.find(investor);
    return it == m_accountIndex.end() ? nullptr : m_private[it->second].get();
}

// ---- flows

void CSimTradeServer::OnOrder(const char* investor, const stKVEXOrder& order)
{
    if (CSimFlow* flow = PrivateFlow(investor))
        flow->Append<CKVEXFieldsOrder>(kInnerOrder, KVEXNO_Order, order);
}

void CSimTradeServer::OnTrade(const char* investor, const stKVEXTrade& trade)
{
    SimLog(m_log, "trade: fill investor %s %s %c%c %d @ %.10g order %s match %s", investor,
           trade.InstrumentID, trade.BSFlag ? trade.BSFlag : '?',
           trade.OCFlag ? trade.OCFlag : '?', trade.Qty, trade.Price, trade.OrderSysID,
           trade.MatchID);
    if (CSimFlow* flow = PrivateFlow(investor))
        flow->Append<CKVEXFieldsTrade>(kInnerTrade, KVEXNO_Trade, trade);
}

void CSimTradeServer::OnPosi(const char* investor, const stKVEXPosi& posi)
{
    if (CSimFlow* flow = PrivateFlow(investor))
        flow->Append<CKVEXFieldsPosi>(kInnerPosi, KVEXNO_Posi, posi);
}

void CSimTradeServer::OnFund(const char* investor, const stKVEXFund& fund)
{
    if (CSimFlow* flow = PrivateFlow(investor))
        flow->Append<CKVEXFieldsFund>(kInnerFund, KVEXNO_Fund, fund);
}

void CSimTradeServer::OnMarketStatus(const stKVEXMarketStatusNty& status)
{
    m_public.Append<CKVEXFieldsMarketStatusNty>(kInnerMarketStatus, KVEXNO_MarketStatusNty,
                                                status);
}

void CSimTradeServer::Pump(Session& s)
{
    if (s.conn->IsDead()) return;
    struct Target {
        FlowCursor& cursor;
        const CSimFlow* flow;
    } targets[2] = {{s.priv, s.account >= 0 ? m_private[s.account].get() : nullptr},
                    {s.pub, &m_public}};
    for (Target& t : targets) {
        if (!t.cursor.subscribed || !t.flow) continue;
        while (t.cursor.sent < t.flow->Last() && s.conn->GetSendLen() < kPumpBacklog) {
            unsigned int len = 0;
            const char* package = t.flow->Package(t.cursor.sent + 1, len);
            if (s.conn->SendMessage(package, len) != 0) return;
            ++t.cursor.sent;
        }
    }
}

void CSimTradeServer::PumpFlows()
{
    for (auto& entry : m_sessions) Pump(entry.second);
}

void CSimTradeServer::FlowSubscribe(Session& s, unsigned int requestId, CAPIPackage& package)
{
    const unsigned short answer = KVEX_SERVICE_FLOWSUBSCRIBE + 1;
    if (s.account < 0) {
        SimSendResult(*s.conn, answer, requestId, kSimNotLoggedIn);
        return;
    }
    CBMLRecordSet asked;
    std::vector<stKVEXFlowSubscribeRsp>& starts = SimScratch<stKVEXFlowSubscribeRsp>();
    if (package.GetRecordSet(KVEXNO_FlowSubscribeReqList, &asked) == 0) {
        CKVEXFieldsFlowSubscribeReq entry;
        while (asked.Fetch(&entry)) {
            const int32_t flowId = entry.m_record.FlowID;
            FlowCursor* cursor = flowId == static_cast<int32_t>(KVEX_FLOW_PRIVATE) ? &s.priv
                                 : flowId == static_cast<int32_t>(KVEX_FLOW_PUBLIC) ? &s.pub
                                                                                     : nullptr;
            if (!cursor) continue;
            const CSimFlow& flow = cursor == &s.priv ? *m_private[s.account] : m_public;
            cursor->subscribed = true;
            cursor->sent = FlowStart(entry.m_record.PkgNo, flow.Last());
            stKVEXFlowSubscribeRsp start;
            start.FlowID = flowId;
            start.PkgNo = static_cast<int32_t>(cursor->sent);
            starts.push_back(start);
            SimLog(m_log, "trade: investor %s subscribes flow %d after %d (asked %d, last %u)",
                   Investor(s), flowId, start.PkgNo, entry.m_record.PkgNo, flow.Last());
        }
    }
    SimSendList<CKVEXFieldsFlowSubscribeRsp>(*s.conn, answer, requestId, kSimSuccess,
                                             KVEXNO_FlowSubscribeRspList, starts);
}

// ---- dispatch

void CSimTradeServer::Serve(Session& s, unsigned short service, unsigned int requestId,
                            CAPIPackage& package)
{
    CServerConnection& conn = *s.conn;
    switch (service) {
    case KVEX_SERVICE_FLOWSUBSCRIBE:
        FlowSubscribe(s, requestId, package);
        break;

        // Every row: read the request; before a login, or when the request cannot
        // be read, refuse; otherwise serve it.
#define SIM_TRADE_CASE_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb)            \
    case Service: {                                                                        \
        CKVEXFields##ReqRec req;                                                           \
        const bool read = package.GetFields(&req, KVEXNO_##ReqSet) == 0;                   \
        if (Service != 116 && s.account < 0)                                               \
            Refuse<CKVEXFields##RspRec>(conn, Service + 1, requestId, kSimNotLoggedIn,     \
                                        KVEXNO_##RspSet, req.m_record);                    \
        else if (!read)                                                                    \
            Refuse<CKVEXFields##RspRec>(conn, Service + 1, requestId, kSimBadRequest,      \
                                        KVEXNO_##RspSet, req.m_record);                    \
        else                                                                               \
            Serve##Op(s, requestId, req.m_record);                                         \
        break;                                                                             \
    }
        KVEX_TRADE_SERVICES(SIM_TRADE_CASE_)
#undef SIM_TRADE_CASE_

    default:
        SimLog(m_log, "trade: unknown service %u from %s ignored", service, conn.RemoteIP());
        return;
    }
    // What the request caused goes out after its answer.
    PumpFlows();
}

// ---- session services

void CSimTradeServer::ServeLoginReq(Session& s, unsigned int requestId, stKVEXLoginReq& req)
{
    stKVEXLoginRsp rsp;
    const SimResult result = Login(s, req, rsp);
    if (result.ok()) {
        s.priv = FlowCursor();
        s.pub = FlowCursor();
    }
    SimSendOne<CKVEXFieldsLoginRsp>(*s.conn, 117, requestId, result, KVEXNO_LoginRsp, &rsp);
}

void CSimTradeServer::ServeLogoutReq(Session& s, unsigned int requestId, stKVEXLogoutReq&)
{
    stKVEXLogoutRsp rsp;
    std::memset(&rsp, 0, sizeof rsp);
    SimCopy(rsp.InvestorID, Investor(s));
    SimLog(m_log, "trade: logout investor %s", Investor(s));
    s.account = -1;
    s.priv = FlowCursor();
    s.pub = FlowCursor();
    SimSendOne<CKVEXFieldsLogoutRsp>(*s.conn, 119, requestId, kSimSuccess, KVEXNO_LogoutRsp,
                                     &rsp);
}

void CSimTradeServer::ServeChangePasswordReq(Session& s, unsigned int requestId,
                                             stKVEXChangePasswordReq& req)
{
    SimResult result = kSimWrongInvestor;
    if (req.InvestorID[0] == '\0' || std::strcmp(req.InvestorID, Investor(s)) == 0)
        result = m_exchange->ChangePassword(Investor(s), req.InvestorOldPassword,
                                            req.InvestorNewPassword);
    stKVEXChangePasswordRsp rsp;
    std::memset(&rsp, 0, sizeof rsp);
    SimCopy(rsp.InvestorID, Investor(s));
    SimSendOne<CKVEXFieldsChangePasswordRsp>(*s.conn, 121, requestId, result,
                                             KVEXNO_ChangePasswordRsp, &rsp);
}

// ---- orders

void CSimTradeServer::ServeOrderInsertReq(Session& s, unsigned int requestId,
                                          stKVEXInputOrder& req)
{
    SimResult result = kSimWrongInvestor;
    if (req.InvestorID[0] == '\0' || std::strcmp(req.InvestorID, Investor(s)) == 0) {
        SimCopy(req.InvestorID, Investor(s));
        result = m_exchange->InsertOrder(Investor(s), s.sessionId, req, SimNow());
    }
    SimLog(m_log, "trade: order investor %s %s %c%c %d @ %.10g ref %s: %s %s", Investor(s),
           req.InstrumentID, req.BSFlag ? req.BSFlag : '?', req.OCFlag ? req.OCFlag : '?',
           req.Qty, req.Price, req.OrderRef, result.ok() ? "accepted as order" : "refused",
           result.ok() ? req.OrderID : "");
    SimSendOne<CKVEXFieldsInputOrder>(*s.conn, 123, requestId, result, KVEXNO_InputOrder, &req);
}

void CSimTradeServer::ServeOrderCancelReq(Session& s, unsigned int requestId,
                                          stKVEXOrderCancelReq& req)
{
    SimResult result = kSimWrongInvestor;
    if (req.InvestorID[0] == '\0' || std::strcmp(req.InvestorID, Investor(s)) == 0) {
        SimCopy(req.InvestorID, Investor(s));
        result = m_exchange->CancelOrder(Investor(s), req, SimNow());
    }
    SimLog(m_log, "trade: cancel investor %s order %s ref %s: %s", Investor(s), req.OrderSysID,
           req.OrderRef, result.ok() ? "done" : "refused");
    static_assert(sizeof(stKVEXOrderCancelRsp) == sizeof(stKVEXOrderCancelReq),
                  "the cancel answer echoes the request");
    SimSendOne<CKVEXFieldsOrderCancelRsp>(*s.conn, 128, requestId, result,
                                          KVEXNO_OrderCancelRsp,
                                          reinterpret_cast<const stKVEXOrderCancelRsp*>(&req));
}

// ---- queries answered from the exchange

#define SIM_LIST_(Op, Service, Rec, List, Call)                                              \
    void CSimTradeServer::Serve##Op(Session& s, unsigned int requestId, stKVEX##Op& req)      \
    {                                                                                        \
        (void)req;                                                                           \
        std::vector<stKVEX##Rec>& out = SimScratch<stKVEX##Rec>();                           \
        const char* investor = Investor(s);                                                  \
        (void)investor;                                                                      \
        m_exchange->Call;                                                                    \
        SimSendList<CKVEXFields##Rec>(*s.conn, Service + 1, requestId, kSimSuccess,          \
                                      KVEXNO_##List, out);                                   \
    }

SIM_LIST_(QuotQueryReq, 131, Quot, QuotList,
          QueryQuotes(req.InstrumentID, req.ExchangeID, out, SimNow()))
SIM_LIST_(OrderQueryReq, 137, Order, OrderList,
          QueryOrders(investor, req.InstrumentID, req.ExchangeID, out))
SIM_LIST_(TradeQueryReq, 139, Trade, TradeList,
          QueryTrades(investor, req.InstrumentID, req.ExchangeID, out))
SIM_LIST_(PosiQueryReq, 141, Posi, PosiList,
          QueryPositions(investor, req.InstrumentID, req.ExchangeID, out, SimNow()))
SIM_LIST_(FundQueryReq, 143, Fund, FundList, QueryFund(investor, out))
SIM_LIST_(InstrumentQueryReq, 145, Instrument, InstrumentList,
          QueryInstruments(req.InstrumentID, req.ExchangeID, out))
SIM_LIST_(PosiDetailQueryReq, 147, PosiDetail, PosiDetailList,
          QueryPositionDetails(investor, req.InstrumentID, req.ExchangeID, out, SimNow()))
SIM_LIST_(ProductQueryReq, 301, Product, ProductList,
          QueryProducts(req.ExchangeID, req.InstrumentType, req.ProductID, out))
SIM_LIST_(ExchangeQueryReq, 303, Exchange, ExchangeList, QueryExchanges(req.ExchangeID, out))
SIM_LIST_(InvestorFeeRateQueryReq, 305, InvestorFeeRate, InvestorFeeRateList,
          QueryFeeRates(investor, req.ExchangeID, req.InstrumentID, out))
SIM_LIST_(InvestorMarginRateQueryReq, 307, InvestorMarginRate, InvestorMarginRateList,
          QueryMarginRates(investor, req.ExchangeID, req.InstrumentID, out))
SIM_LIST_(ExchangeMarginRateQueryReq, 309, ExchangeMarginRate, ExchangeMarginRateList,
          QueryExchangeMarginRates(req.ExchangeID, req.InstrumentID, out))
#undef SIM_LIST_

// ---- what the simulator keeps none of: an empty list

#define SIM_EMPTY_LIST_(Op, Service, Rec, List)                                              \
    void CSimTradeServer::Serve##Op(Session& s, unsigned int requestId, stKVEX##Op&)          \
    {                                                                                        \
        SimSendList<CKVEXFields##Rec>(*s.conn, Service + 1, requestId, kSimSuccess,          \
                                      KVEXNO_##List, SimScratch<stKVEX##Rec>());             \
    }

SIM_EMPTY_LIST_(BulletinQueryReq, 161, Bulletin, BulletinList)
SIM_EMPTY_LIST_(NoticeQueryReq, 163, Notice, NoticeList)
SIM_EMPTY_LIST_(FundIODetailQueryReq, 170, FundIODetail, FundIODetailList)
SIM_EMPTY_LIST_(ReportQueryReq, 172, Report, ReportList)
SIM_EMPTY_LIST_(HisOrderQueryReq, 174, Order, OrderList)
SIM_EMPTY_LIST_(HisTradeQueryReq, 176, Trade, TradeList)
SIM_EMPTY_LIST_(HisBulletinQueryReq, 178, Bulletin, BulletinList)
SIM_EMPTY_LIST_(HisNoticeQueryReq, 180, Notice, NoticeList)
SIM_EMPTY_LIST_(HisFundQueryReq, 200, Fund, FundList)
SIM_EMPTY_LIST_(HisPosiDetailQueryReq, 202, PosiDetail, PosiDetailList)
#undef SIM_EMPTY_LIST_

// ---- services the simulator does not model: fund transfers, account binding,
// stop settings and order modification

#define SIM_NOT_SUPPORTED_(Op, Service, ReqRec, RspRec, RspSet)                               \
    void CSimTradeServer::Serve##Op(Session& s, unsigned int requestId, stKVEX##ReqRec& req)  \
    {                                                                                        \
        SimLog(m_log, "trade: investor %s asked for service %d, not modelled", Investor(s),    \
               Service);                                                                     \
        Refuse<CKVEXFields##RspRec>(*s.conn, Service + 1, requestId, kSimNotSupported,       \
                                    KVEXNO_##RspSet, req);                                   \
    }

SIM_NOT_SUPPORTED_(ProfitLossStopSetReq, 154, ProfitLossStopSetReq, ProfitLossStopSetRsp,
                   ProfitLossStopSetRsp)
SIM_NOT_SUPPORTED_(OrderModifyReq, 159, InputOrder, InputOrder, InputOrder)
SIM_NOT_SUPPORTED_(ElectronicFundIOReq, 167, ElectronicFundIOReq, ElectronicFundIORsp,
                   ElectronicFundIORsp)
SIM_NOT_SUPPORTED_(AccountBindReq, 196, AccountBindReq, AccountBindRsp, AccountBindRsp)
SIM_NOT_SUPPORTED_(AccountBindQueryReq, 198, AccountBindQueryReq, AccountBind, AccountBindList)
#undef SIM_NOT_SUPPORTED_

}  // namespace kvexsim
