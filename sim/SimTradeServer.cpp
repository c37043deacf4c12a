/*
 * Serves every row of the trade service table for logged-in clients and turns the exchange's
 * reports into numbered flow packages. Reports arrive through the event sink callbacks. They go
 * into one private flow per configured account, or into the single public flow that all sessions
 * share. Serve reads each request and hands it to its Serve<Op> function, which answers through a
 * SimReply. AfterServe then delivers held reports and pumps every session from its flow cursors.
 * SetExchange must run before the first client, because the private flows and the account numbers
 * stored by Login share one index.
 */
#include "sim/SimTradeServer.h"

#include <cstring>

#include "sim/SimClock.h"
#include "sim/SimLog.h"

namespace kvexsim {

namespace {

// A subscriber whose unsent output exceeds this is sent no more flow packages
// until it has caught up (its position is kept; nothing is lost).
const unsigned int kPumpBacklog = 16u << 20;

// Where a subscription entry's PkgNo asks the flow to start: 0 the whole flow,
// n the packages after n, a negative number only new packages.
uint32_t FlowStart(int32_t pkgNo, uint32_t last)
{
    // Examples with last = 10: pkgNo -1 gives 10, so only new packages follow. pkgNo 3 gives 3, so
    // packages 4 to 10 go out. pkgNo 20 is clamped to 10. pkgNo 0 gives 0, the whole flow.
    if (pkgNo < 0) return last;
    return static_cast<uint32_t>(pkgNo) < last ? static_cast<uint32_t>(pkgNo) : last;
}

}  // namespace

CSimTradeServer::CSimTradeServer(boost::asio::io_context& io, unsigned short heartbeat,
                                 uint32_t frontId, uint32_t& sessionCounter, bool log)
    : CSimService<SimTradeSession>("trade", io, heartbeat, frontId, sessionCounter, log),
      m_public()
{}

// Rebuilding clears every earlier private flow and its packages. Flow i belongs to account i in
// configuration order, the same order Login uses to set s.account, so m_private[s.account] is that
// investor's flow.
void CSimTradeServer::SetExchange(CSimExchange* exchange)
{
    CSimService<SimTradeSession>::SetExchange(exchange);
    m_accountIndex.clear();
    m_private.clear();
    const std::vector<AccountConfig>& accounts = exchange->Config().accounts;
    for (size_t i = 0; i < accounts.size(); ++i) {
        // With a duplicated id the later index wins here, just as Login's loop keeps the last
        // match, so both agree.
        m_accountIndex[accounts[i].id] = i;
        m_private.emplace_back(new CSimTableFlow<KVEX_FLOW_PRIVATE>());
    }
}

// Returns null for an investor not in the configuration; the On* callbacks then drop that report.
CSimTableFlow<KVEX_FLOW_PRIVATE>* CSimTradeServer::PrivateFlow(const char* investor)
{
    auto it = m_accountIndex.find(investor);
    return it == m_accountIndex.end() ? nullptr : m_private[it->second].get();
}

// ---- flows

void CSimTradeServer::OnOrder(const char* investor, const stKVEXOrder& order)
{
    if (auto* flow = PrivateFlow(investor)) flow->Add(order);
}

void CSimTradeServer::OnTrade(const char* investor, const stKVEXTrade& trade)
{
    // A zero flag is printed as '?' so that no NUL byte goes into the log line.
    SimLog(m_log, "trade: fill investor %s %s %c%c %d @ %.10g order %s match %s", investor,
           trade.InstrumentID, trade.BSFlag ? trade.BSFlag : '?', trade.OCFlag ? trade.OCFlag : '?',
           trade.Qty, trade.Price, trade.OrderSysID, trade.MatchID);
    if (auto* flow = PrivateFlow(investor)) flow->Add(trade);
}

void CSimTradeServer::OnPosi(const char* investor, const stKVEXPosi& posi)
{
    if (auto* flow = PrivateFlow(investor)) flow->Add(posi);
}

void CSimTradeServer::OnFund(const char* investor, const stKVEXFund& fund)
{
    if (auto* flow = PrivateFlow(investor)) flow->Add(fund);
}

void CSimTradeServer::OnMarketStatus(const stKVEXMarketStatusNty& status) { m_public.Add(status); }

// Flow packages are numbered from 1, so the next one for a cursor is sent + 1. A session not
// logged in has no private target. Sending stops once the connection's unsent output reaches
// kPumpBacklog, and a later pump resumes from the kept cursor.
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
            // On a failed send the cursor is not advanced, and the rest of this session's flows
            // wait for a later pump.
            if (s.conn->SendMessage(package, len) != 0) return;
            ++t.cursor.sent;
        }
    }
}

// Called from AfterServe after every request and, per the header, after a tick.
void CSimTradeServer::PumpFlows()
{
    for (auto& entry : m_sessions) Pump(entry.second);
}

// Handled outside the table rows because its request is a list of entries. The request is marked
// answered first, so a failure later in this method is only logged and no refusal follows.
void CSimTradeServer::FlowSubscribe(Session& s, unsigned int requestId, CAPIPackage& package)
{
    const unsigned short answer = KVEX_SERVICE_FLOWSUBSCRIBE + 1;
    s.answered = true;
    if (s.account < 0) {
        SimSendResult(*s.conn, answer, requestId, kSimNotLoggedIn);
        return;
    }
    CBMLRecordSet asked;
    std::vector<stKVEXFlowSubscribeRsp>& starts = SimScratch<stKVEXFlowSubscribeRsp>();
    // Without a readable record set no cursor changes, and the answer is still success.
    if (package.GetRecordSet(KVEXNO_FlowSubscribeReqList, &asked) == 0) {
        CKVEXFieldsFlowSubscribeReq entry;
        while (asked.Fetch(&entry)) {
            const int32_t flowId = entry.m_record.FlowID;
            FlowCursor* cursor = flowId == static_cast<int32_t>(KVEX_FLOW_PRIVATE)  ? &s.priv
                                 : flowId == static_cast<int32_t>(KVEX_FLOW_PUBLIC) ? &s.pub
                                                                                    : nullptr;
            // An entry for any other FlowID is skipped and gets no entry in the answer.
            if (!cursor) continue;
            const CSimFlow& flow =
                cursor == &s.priv ? static_cast<const CSimFlow&>(*m_private[s.account]) : m_public;
            cursor->subscribed = true;
            // Subscribing again resets the cursor, so a flow can be replayed from any earlier
            // number.
            cursor->sent = FlowStart(entry.m_record.PkgNo, flow.Last());
            stKVEXFlowSubscribeRsp start;
            start.FlowID = flowId;
            // The answer tells the client after which package number the flow will resume.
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
    // Each case either answers the request itself or reaches the failure boundary in Guarded,
    // which answers it.
    switch (service) {
    case KVEX_SERVICE_FLOWSUBSCRIBE:
        FlowSubscribe(s, requestId, package);
        break;

        // Every row: read the request; before a login, or when the request cannot
        // be read, refuse; otherwise serve it.
#define SIM_TRADE_CASE_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    case traderow::Op::kService: { \
        typedef traderow::Op Row; \
        const SimReply<Row> reply(conn, requestId, s.answered); \
        Row::ReqBinding req; \
        const bool read = package.GetFields(&req, Row::kReqSet) == 0; \
        if (!Row::kOpen && s.account < 0) \
            reply.Refuse(kSimNotLoggedIn, req.m_record); \
        else if (!read) \
            reply.Refuse(kSimBadRequest, req.m_record); \
        else \
            Serve##Op(s, reply, req.m_record); \
        break; \
    }
        // One case per table row. The login row has kOpen set and is served before a login. A
        // request that fails to read is refused, echoing the partly read record for rows whose
        // answer record is the request's own.
        KVEX_TRADE_SERVICES(SIM_TRADE_CASE_)
#undef SIM_TRADE_CASE_

    default:
        // No answer is sent for an unknown service, and no failure is raised either.
        SimLog(m_log, "trade: unknown service %u from %s ignored", service, conn.RemoteIP());
        return;
    }
    // What the request caused goes out after its answer (AfterServe).
}

// ---- session services

void CSimTradeServer::ServeLoginReq(Session& s, const SimReply<traderow::LoginReq>& reply,
                                    stKVEXLoginReq& req)
{
    // Cursors reset only on a successful login, so a session that logs in again must subscribe
    // again.
    stKVEXLoginRsp rsp;
    const SimResult result = Login(s, req, rsp);
    if (result.ok()) {
        s.priv = FlowCursor();
        s.pub = FlowCursor();
    }
    reply.One(result, &rsp);
}

void CSimTradeServer::ServeLogoutReq(Session& s, const SimReply<traderow::LogoutReq>& reply,
                                     stKVEXLogoutReq&)
{
    stKVEXLogoutRsp rsp;
    std::memset(&rsp, 0, sizeof rsp);
    // The investor id is taken before the account is cleared below; the other order would answer
    // with an empty id.
    SimCopy(rsp.InvestorID, Investor(s));
    SimLog(m_log, "trade: logout investor %s", Investor(s));
    // From here on, every request but a login is refused as not logged in, and Pump skips the
    // private flow.
    s.account = -1;
    s.priv = FlowCursor();
    s.pub = FlowCursor();
    reply.One(kSimSuccess, &rsp);
}

void CSimTradeServer::ServeChangePasswordReq(Session& s,
                                             const SimReply<traderow::ChangePasswordReq>& reply,
                                             stKVEXChangePasswordReq& req)
{
    // An empty InvestorID means the session's own investor; any other id than the session's is
    // refused with kSimWrongInvestor.
    SimResult result = kSimWrongInvestor;
    if (req.InvestorID[0] == '\0' || std::strcmp(req.InvestorID, Investor(s)) == 0)
        result = m_exchange->ChangePassword(Investor(s), req.InvestorOldPassword,
                                            req.InvestorNewPassword);
    stKVEXChangePasswordRsp rsp;
    std::memset(&rsp, 0, sizeof rsp);
    SimCopy(rsp.InvestorID, Investor(s));
    reply.One(result, &rsp);
}

// ---- orders

void CSimTradeServer::ServeOrderInsertReq(Session& s,
                                          const SimReply<traderow::OrderInsertReq>& reply,
                                          stKVEXInputOrder& req)
{
    // The order is booked, answered as accepted, and only then worked (matched,
    // rested), so that whatever happens while it is worked, an order once booked
    // is never answered as refused.
    const SimTime now = SimNow();
    SimResult result = kSimWrongInvestor;
    uint32_t booked = 0;
    if (req.InvestorID[0] == '\0' || std::strcmp(req.InvestorID, Investor(s)) == 0) {
        // The echoed answer carries the session's investor id, even when the client left it empty.
        SimCopy(req.InvestorID, Investor(s));
        result = m_exchange->BookOrder(Investor(s), s.sessionId, req, now, booked);
    }
    SimLog(m_log, "trade: order investor %s %s %c%c %d @ %.10g ref %s: %s %s", Investor(s),
           req.InstrumentID, req.BSFlag ? req.BSFlag : '?', req.OCFlag ? req.OCFlag : '?', req.Qty,
           req.Price, req.OrderRef, result.ok() ? "accepted as order" : "refused",
           result.ok() ? req.OrderID : "");
    // The answer echoes the request as BookOrder left it; the log line above reads req.OrderID
    // after booking.
    reply.One(result, &req);
    // Working comes after the answer, so a failure while working reaches Guarded with answered set
    // and the acceptance stands.
    if (result.ok()) m_exchange->WorkOrder(booked, now);
}

void CSimTradeServer::ServeOrderCancelReq(Session& s,
                                          const SimReply<traderow::OrderCancelReq>& reply,
                                          stKVEXOrderCancelReq& req)
{
    SimResult result = kSimWrongInvestor;
    if (req.InvestorID[0] == '\0' || std::strcmp(req.InvestorID, Investor(s)) == 0) {
        SimCopy(req.InvestorID, Investor(s));
        result = m_exchange->CancelOrder(Investor(s), req, SimNow(), false);
    }
    SimLog(m_log, "trade: cancel investor %s order %s ref %s: %s", Investor(s), req.OrderSysID,
           req.OrderRef, result.ok() ? "done" : "refused");
    static_assert(sizeof(stKVEXOrderCancelRsp) == sizeof(stKVEXOrderCancelReq),
                  "the cancel answer echoes the request");
    // The answer record is the request's own bytes, which the static_assert above ties to equal
    // sizes.
    reply.One(result, reinterpret_cast<const stKVEXOrderCancelRsp*>(&req));
    m_exchange->DeliverReports();  // after the answer: a cancel done stays answered as done
}

// ---- queries answered from the exchange

#define SIM_LIST_(Op, Call) \
    void CSimTradeServer::Serve##Op(Session& s, const SimReply<traderow::Op>& reply, \
                                    SimReply<traderow::Op>::Request& req) \
    { \
        (void)req; \
        typedef SimReply<traderow::Op>::Record Record; \
        std::vector<Record>& out = SimScratch<Record>(); \
        const char* investor = Investor(s); \
        (void)investor; \
        m_exchange->Call; \
        reply.List(kSimSuccess, out); \
    }

// Each query fills a scratch list for the answer. Investor-specific queries use the session's
// investor, never an id from the request.
SIM_LIST_(QuotQueryReq, QueryQuotes(req.InstrumentID, req.ExchangeID, out, SimNow()))
SIM_LIST_(OrderQueryReq, QueryOrders(investor, req.InstrumentID, req.ExchangeID, out))
SIM_LIST_(TradeQueryReq, QueryTrades(investor, req.InstrumentID, req.ExchangeID, out))
SIM_LIST_(PosiQueryReq, QueryPositions(investor, req.InstrumentID, req.ExchangeID, out, SimNow()))
SIM_LIST_(FundQueryReq, QueryFund(investor, out))
SIM_LIST_(InstrumentQueryReq, QueryInstruments(req.InstrumentID, req.ExchangeID, out))
SIM_LIST_(PosiDetailQueryReq,
          QueryPositionDetails(investor, req.InstrumentID, req.ExchangeID, out, SimNow()))
SIM_LIST_(ProductQueryReq, QueryProducts(req.ExchangeID, req.InstrumentType, req.ProductID, out))
SIM_LIST_(ExchangeQueryReq, QueryExchanges(req.ExchangeID, out))
SIM_LIST_(InvestorFeeRateQueryReq, QueryFeeRates(investor, req.ExchangeID, req.InstrumentID, out))
SIM_LIST_(InvestorMarginRateQueryReq,
          QueryMarginRates(investor, req.ExchangeID, req.InstrumentID, out))
SIM_LIST_(ExchangeMarginRateQueryReq,
          QueryExchangeMarginRates(req.ExchangeID, req.InstrumentID, out))
#undef SIM_LIST_

// ---- what the simulator keeps none of: an empty list

#define SIM_EMPTY_LIST_(Op) \
    void CSimTradeServer::Serve##Op(Session&, const SimReply<traderow::Op>& reply, \
                                    SimReply<traderow::Op>::Request&) \
    { \
        reply.List(kSimSuccess, SimScratch<SimReply<traderow::Op>::Record>()); \
    }

SIM_EMPTY_LIST_(BulletinQueryReq)
SIM_EMPTY_LIST_(NoticeQueryReq)
SIM_EMPTY_LIST_(FundIODetailQueryReq)
SIM_EMPTY_LIST_(ReportQueryReq)
SIM_EMPTY_LIST_(HisOrderQueryReq)
SIM_EMPTY_LIST_(HisTradeQueryReq)
SIM_EMPTY_LIST_(HisBulletinQueryReq)
SIM_EMPTY_LIST_(HisNoticeQueryReq)
SIM_EMPTY_LIST_(HisFundQueryReq)
SIM_EMPTY_LIST_(HisPosiDetailQueryReq)
#undef SIM_EMPTY_LIST_

// ---- services the simulator does not model: fund transfers, account binding,
// stop settings and order modification

#define SIM_NOT_SUPPORTED_(Op) \
    void CSimTradeServer::Serve##Op(Session& s, const SimReply<traderow::Op>& reply, \
                                    SimReply<traderow::Op>::Request& req) \
    { \
        SimLog(m_log, "trade: investor %s asked for service %d, not modelled", Investor(s), \
               traderow::Op::kService); \
        reply.Refuse(kSimNotSupported, req); \
    }

SIM_NOT_SUPPORTED_(ProfitLossStopSetReq)
SIM_NOT_SUPPORTED_(OrderModifyReq)
SIM_NOT_SUPPORTED_(ElectronicFundIOReq)
SIM_NOT_SUPPORTED_(AccountBindReq)
SIM_NOT_SUPPORTED_(AccountBindQueryReq)
#undef SIM_NOT_SUPPORTED_

}  // namespace kvexsim
