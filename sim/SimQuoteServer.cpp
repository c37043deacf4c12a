/*
 * Serves the quote service: it tracks subscriptions per instrument, pushes quotes to subscribers
 * and answers bar and trade-detail queries from the exchange's market history. Each session keeps
 * a flag per instrument index, and m_subscribers keeps the matching list of connections per index;
 * Subscribe is the only place that changes both, so they stay in step. A push encodes one quote
 * into m_pushbuf and hands the same bytes to each subscriber. Outside replay, a subscriber whose
 * queue is too long is skipped. In replay, frames are instead gathered per connection and written
 * when a buffer fills or at FlushPushes.
 */
#include "sim/SimQuoteServer.h"

#include <algorithm>
#include <cstring>

#include "session/KVEXFrame.h"
#include "sim/SimClock.h"
#include "sim/SimLog.h"

namespace kvexsim {

using namespace quot;

namespace {

// A subscriber whose unsent output exceeds this skips quotes until it has
// caught up: a slow reader gets fewer, fresher quotes instead of an ever
// longer queue.
const unsigned int kPushBacklog = 4u << 20;

// Replay: a subscriber's gathered frames are written out once they reach this.
const size_t kGatherLimit = 256u << 10;

}  // namespace

CSimQuoteServer::CSimQuoteServer(boost::asio::io_context& io, unsigned short heartbeat,
                                 uint32_t frontId, uint32_t& sessionCounter, bool log)
    : CSimService<SimQuoteSession>("quote", io, heartbeat, frontId, sessionCounter, log)
{}

void CSimQuoteServer::SetExchange(CSimExchange* exchange)
{
    CSimService<SimQuoteSession>::SetExchange(exchange);
    // Sized to the exchange's instrument count, so this must run before any session subscribes or
    // any push indexes into it.
    m_subscribers.assign(exchange->InstrumentCount(), std::vector<CServerConnection*>());
}

void CSimQuoteServer::OnSessionStart(Session& s)
{
    // One flag per instrument, the same length as m_subscribers, so Subscribe can index both with
    // the same value.
    s.subscribed.assign(m_exchange->InstrumentCount(), false);
}

void CSimQuoteServer::OnSessionEnd(Session& s)
{
    // Every instrument still flagged is unsubscribed, so no list is left holding this session's
    // connection pointer.
    for (size_t i = 0; i < s.subscribed.size(); ++i)
        if (s.subscribed[i]) Subscribe(s, i, false);
}

void CSimQuoteServer::Subscribe(Session& s, size_t index, bool on)
{
    std::vector<CServerConnection*>& list = m_subscribers[index];
    // The flag keeps each connection in a list at most once. A repeated subscribe adds nothing,
    // and erase runs only when the flag says the connection is there, so find cannot return end.
    if (on && !s.subscribed[index]) list.push_back(s.conn.get());
    if (!on && s.subscribed[index]) list.erase(std::find(list.begin(), list.end(), s.conn.get()));
    s.subscribed[index] = on;
}

// The quote is encoded once and the same frame goes to every subscriber.
void CSimQuoteServer::PushOne(size_t index, const SimTime& now, CServerConnection* only)
{
    typedef SimQuotePushRow<stKVEXQuot> Row;
    Row::Binding binding;
    // The frame lives in the member m_pushbuf, so its bytes are valid only until the next PushOne
    // rebuilds it.
    m_exchange->FillQuot(index, binding.m_record, now);
    CAPIPackage package;
    package.Init(Row::kService, 0, 0, m_pushbuf, sizeof m_pushbuf);
    package.PutFields(&binding, Row::kSet);
    const std::vector<CServerConnection*>& list = m_subscribers[index];
    for (CServerConnection* conn : list) {
        // A non-null only restricts the push to one connection, the new subscriber. Even in
        // replay, that frame is sent directly and never gathered.
        if (only && conn != only) continue;
        // Replay broadcasts are gathered, and replay single sends ignore the backlog. A live push
        // goes out only while the connection has less than 4 MiB unsent; otherwise this quote is
        // dropped for that subscriber.
        if (m_replay && !only)
            Gather(conn, package.GetBuffer(), package.GetLength());
        else if (m_replay || conn->GetSendLen() < kPushBacklog)
            conn->SendMessage(package.GetBuffer(), package.GetLength());
    }
}

void CSimQuoteServer::SetReplay(std::function<void()> onSubscribe)
{
    m_replay = true;
    m_onSubscribe = std::move(onSubscribe);
}

void CSimQuoteServer::Gather(CServerConnection* conn, const char* frame, unsigned int len)
{
    Gathered* g = nullptr;
    // Only entries below m_gatheredUsed belong to the current burst; those beyond are idle buffers
    // left from earlier bursts.
    for (size_t i = 0; i < m_gatheredUsed && !g; ++i)
        if (m_gathered[i].conn == conn) g = &m_gathered[i];
    if (!g) {
        if (m_gatheredUsed == m_gathered.size()) {
            m_gathered.push_back(Gathered{nullptr, std::vector<char>()});
            // A buffer is written only after a frame takes it over the limit, so room for the
            // limit plus about one more frame is reserved.
            m_gathered.back().bytes.reserve(kGatherLimit + CServerConnection::kBufferSize);
        }
        g = &m_gathered[m_gatheredUsed++];
        g->conn = conn;
        g->bytes.clear();
    }
    char prefix[KVEX_FRAME_PREFIX];
    // The length prefix is added here because the gathered bytes leave through Send as one raw
    // block.
    KVEXPutFrameLength(prefix, len);
    g->bytes.insert(g->bytes.end(), prefix, prefix + KVEX_FRAME_PREFIX);
    g->bytes.insert(g->bytes.end(), frame, frame + len);
    // With the limit at 262144 bytes, a buffer is written as soon as the frame just added brings
    // it to that size, then emptied and reused.
    if (g->bytes.size() >= kGatherLimit) {
        conn->Send(g->bytes.data(), static_cast<unsigned int>(g->bytes.size()));
        g->bytes.clear();
    }
}

void CSimQuoteServer::FlushPushes()
{
    // Every connection touched in this burst gets its remaining bytes in one write. Clearing conn
    // and resetting the count lets the next burst hand these buffers, with their capacity, to any
    // connection.
    for (size_t i = 0; i < m_gatheredUsed; ++i) {
        Gathered& g = m_gathered[i];
        if (!g.bytes.empty())
            g.conn->Send(g.bytes.data(), static_cast<unsigned int>(g.bytes.size()));
        g.bytes.clear();
        g.conn = nullptr;
    }
    m_gatheredUsed = 0;
}

bool CSimQuoteServer::Backlogged(size_t index) const
{
    // An index outside the table, for example before SetExchange, counts as not backlogged.
    if (index >= m_subscribers.size()) return false;
    // A single subscriber at or over the backlog is enough to report the instrument as backlogged.
    for (CServerConnection* conn : m_subscribers[index])
        if (conn->GetSendLen() >= kPushBacklog) return true;
    return false;
}

void CSimQuoteServer::PushQuotes(const SimTime& now)
{
    // Instruments with no subscriber are never encoded.
    for (size_t i = 0; i < m_subscribers.size(); ++i)
        if (!m_subscribers[i].empty()) PushOne(i, now, nullptr);
}

void CSimQuoteServer::Serve(Session& s, unsigned short service, unsigned int requestId,
                            CAPIPackage& package)
{
    CServerConnection& conn = *s.conn;
    switch (service) {
// One case per service in the quote table. The reply object exists on every path, so each request
// is answered. Login is checked before the decode result, so a client that is not logged in gets
// NotLoggedIn even for a request that failed to decode. GetFields returns 0 on success.
#define SIM_QUOTE_CASE_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    case quoterow::Op::kService: { \
        typedef quoterow::Op Row; \
        const SimReply<Row> reply(conn, requestId, s.answered); \
        Row::ReqBinding req; \
        const bool read = package.GetFields(&req, Row::kReqSet) == 0; \
        if (!Row::kOpen && s.account < 0) \
            reply.Result(kSimNotLoggedIn); \
        else if (!read) \
            reply.Result(kSimBadRequest); \
        else \
            Serve##Op(s, reply, req.m_record); \
        break; \
    }
        KVEX_QUOTE_SERVICES(SIM_QUOTE_CASE_)
#undef SIM_QUOTE_CASE_
    default:
        // An unknown service is logged and left without any reply.
        SimLog(m_log, "quote: unknown service %u from %s ignored", service, conn.RemoteIP());
        break;
    }
}

void CSimQuoteServer::ServeLoginReq(Session& s, const SimReply<quoterow::LoginReq>& reply,
                                    stKVEXLoginReq& req)
{
    stKVEXLoginRsp rsp;
    const SimResult result = Login(s, req, rsp);
    reply.One(result, &rsp);
}

void CSimQuoteServer::ServeLogoutReq(Session& s, const SimReply<quoterow::LogoutReq>& reply,
                                     stKVEXLogoutReq&)
{
    stKVEXLogoutRsp rsp;
    // The response is zeroed, so InvestorID stays empty when the session was not logged in.
    std::memset(&rsp, 0, sizeof rsp);
    if (s.account >= 0)
        SimCopy(rsp.InvestorID, m_exchange->Config().accounts[s.account].id.c_str());
    // Subscriptions are dropped before the account is cleared. The session's flag vector stays
    // sized, so it can log in and subscribe again.
    OnSessionEnd(s);
    s.account = -1;
    reply.One(kSimSuccess, &rsp);
}

void CSimQuoteServer::ServeQuotSubscribeReq(Session& s,
                                            const SimReply<quoterow::QuotSubscribeReq>& reply,
                                            stKVEXQuotSubscribeReq& req)
{
    stKVEXQuotSubscribeRsp rsp;
    std::memset(&rsp, 0, sizeof rsp);
    SimCopy(rsp.InstrumentID, req.InstrumentID);
    const int index = m_exchange->FindInstrument(req.InstrumentID);
    // The response goes out before the subscription and the first quote, so the client sees the
    // answer before any push.
    reply.One(index < 0 ? kSimUnknownInstrument : kSimSuccess, &rsp);
    if (index < 0) return;
    Subscribe(s, static_cast<size_t>(index), true);
    // The current quote at once, so a subscriber need not wait for the next step.
    if (m_exchange->Market(static_cast<size_t>(index)).Quoted())
        PushOne(static_cast<size_t>(index), SimNow(), s.conn.get());
    // The callback runs on every successful subscribe, including a repeated one for the same
    // instrument.
    if (m_onSubscribe) m_onSubscribe();
}

void CSimQuoteServer::ServeQuotUnSubscribeReq(Session& s,
                                              const SimReply<quoterow::QuotUnSubscribeReq>& reply,
                                              stKVEXQuotUnSubscribeReq& req)
{
    stKVEXQuotUnSubscribeRsp rsp;
    std::memset(&rsp, 0, sizeof rsp);
    SimCopy(rsp.InstrumentID, req.InstrumentID);
    const int index = m_exchange->FindInstrument(req.InstrumentID);
    // Unsubscribing from an instrument not subscribed only clears a flag that is already false.
    if (index >= 0) Subscribe(s, static_cast<size_t>(index), false);
    reply.One(index < 0 ? kSimUnknownInstrument : kSimSuccess, &rsp);
}

template <class Row>
void CSimQuoteServer::SendBars(const SimReply<Row>& reply, int minutes,
                               const stKVEXMinDataQueryReq& req)
{
    std::vector<stKVEXMinData>& bars = SimScratch<stKVEXMinData>();
    const int index = m_exchange->FindInstrument(req.InstrumentID);
    if (index >= 0)
        m_exchange->Market(static_cast<size_t>(index))
            .MinBars(minutes, req.DateTimeFrom, req.DateTimeTo, bars);
    // For an unknown instrument, the error is sent along with the scratch list as SimScratch
    // returned it, since nothing filled it.
    reply.List(index < 0 ? kSimUnknownInstrument : kSimSuccess, bars);
}

void CSimQuoteServer::ServeMinDataQueryReq(Session&,
                                           const SimReply<quoterow::MinDataQueryReq>& reply,
                                           stKVEXMinDataQueryReq& req)
{
    // These three services differ only in the bar width passed here: 1, 5 or 15 minutes.
    SendBars(reply, 1, req);
}

void CSimQuoteServer::ServeMin5DataQueryReq(Session&,
                                            const SimReply<quoterow::Min5DataQueryReq>& reply,
                                            stKVEXMinDataQueryReq& req)
{
    SendBars(reply, 5, req);
}

void CSimQuoteServer::ServeMin15DataQueryReq(Session&,
                                             const SimReply<quoterow::Min15DataQueryReq>& reply,
                                             stKVEXMinDataQueryReq& req)
{
    SendBars(reply, 15, req);
}

void CSimQuoteServer::ServeDayDataQueryReq(Session&,
                                           const SimReply<quoterow::DayDataQueryReq>& reply,
                                           stKVEXDayDataQueryReq& req)
{
    std::vector<stKVEXDayData>& bars = SimScratch<stKVEXDayData>();
    const int index = m_exchange->FindInstrument(req.InstrumentID);
    if (index >= 0)
        m_exchange->Market(static_cast<size_t>(index)).DayBars(req.DateFrom, req.DateTo, bars);
    reply.List(index < 0 ? kSimUnknownInstrument : kSimSuccess, bars);
}

void CSimQuoteServer::ServeTradeDetailDataQueryReq(
    Session&, const SimReply<quoterow::TradeDetailDataQueryReq>& reply,
    stKVEXTradeDetailDataQueryReq& req)
{
    std::vector<stKVEXTradeDetailData>& details = SimScratch<stKVEXTradeDetailData>();
    const int index = m_exchange->FindInstrument(req.InstrumentID);
    if (index >= 0)
        m_exchange->Market(static_cast<size_t>(index)).TradeDetails(req.TradeDate, details);
    reply.List(index < 0 ? kSimUnknownInstrument : kSimSuccess, details);
}

}  // namespace kvexsim
