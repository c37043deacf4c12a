// kvexsim's quote service: logins, subscriptions to one instrument per request,
// the quotes pushed to subscribers on every market step, and bars and trade
// details from the market's history of the day. Numbers, records and field sets
// come from the quote service table (sim/SimRows.h). Runs on the simulator's one
// network thread.
#ifndef SIM_SIMQUOTESERVER_H
#define SIM_SIMQUOTESERVER_H

#include <cstdint>
#include <functional>
#include <vector>

#include "quote/KVEXQuotServiceTable.h"
#include "sim/SimExchange.h"
#include "sim/SimRows.h"
#include "sim/SimService.h"
#include "sim/SimWire.h"

namespace kvexsim {

struct SimQuoteSession : SimSession {
    std::vector<bool> subscribed;  // by instrument index
};

class CSimQuoteServer : public CSimService<SimQuoteSession> {
public:
    CSimQuoteServer(boost::asio::io_context& io, unsigned short heartbeat, uint32_t frontId,
                    uint32_t& sessionCounter, bool log);

    void SetExchange(CSimExchange* exchange) override;
    // Pushes the quote of every subscribed instrument to its subscribers.
    void PushQuotes(const SimTime& now);

    // Replay: no quote is ever skipped for a slow subscriber (the replay waits
    // instead, see Backlogged), a subscription gets the current quote at once
    // only when its market has one, and onSubscribe is called on every
    // subscription taken.
    void SetReplay(std::function<void()> onSubscribe);
    // Pushes the quote of instrument index to its subscribers. In a replay the
    // frames are gathered per subscriber until FlushPushes, which writes each
    // subscriber's in one piece: a burst of quotes costs one write, not one
    // per quote. Call FlushPushes before the handler that pushed returns.
    void PushInstrument(size_t index, const SimTime& now) { PushOne(index, now, nullptr); }
    void FlushPushes();
    // Whether a subscriber of instrument index has more unsent output than a
    // push may be queued behind.
    bool Backlogged(size_t index) const;

private:
    typedef SimQuoteSession Session;
    typedef quot::stKVEXQuotSubscribeReq stKVEXQuotSubscribeReq;
    typedef quot::stKVEXQuotUnSubscribeReq stKVEXQuotUnSubscribeReq;
    typedef quot::stKVEXMinDataQueryReq stKVEXMinDataQueryReq;
    typedef quot::stKVEXDayDataQueryReq stKVEXDayDataQueryReq;
    typedef quot::stKVEXTradeDetailDataQueryReq stKVEXTradeDetailDataQueryReq;

    void Serve(Session& s, unsigned short service, unsigned int requestId,
               CAPIPackage& package) override;
    void OnSessionStart(Session& s) override;
    void OnSessionEnd(Session& s) override;
    void Subscribe(Session& s, size_t index, bool on);
    void PushOne(size_t index, const SimTime& now, CServerConnection* only);
    template <class Row>
    void SendBars(const SimReply<Row>& reply, int minutes, const stKVEXMinDataQueryReq& req);

#define SIM_QUOTE_SERVE_DECL_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    void Serve##Op(Session& s, const SimReply<quoterow::Op>& reply, stKVEX##ReqRec& req);
    KVEX_QUOTE_SERVICES(SIM_QUOTE_SERVE_DECL_)
#undef SIM_QUOTE_SERVE_DECL_

    std::vector<std::vector<CServerConnection*>> m_subscribers;  // by instrument index
    char m_pushbuf[CServerConnection::kBufferSize];              // a quote being pushed
    bool m_replay = false;
    std::function<void()> m_onSubscribe;
    // Replay: frames gathered per subscriber, kept with their room between
    // bursts (a subscriber's buffer is taken again by whoever needs one next).
    struct Gathered {
        CServerConnection* conn;
        std::vector<char> bytes;
    };
    std::vector<Gathered> m_gathered;
    size_t m_gatheredUsed = 0;
    void Gather(CServerConnection* conn, const char* frame, unsigned int len);
};

}  // namespace kvexsim

#endif
