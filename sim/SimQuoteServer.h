// kvexsim's quote service: logins, subscriptions to one instrument per request,
// the quotes pushed to subscribers on every market step, and bars and trade
// details from the market's history of the day. Runs on the simulator's one
// network thread.
#ifndef SIM_SIMQUOTESERVER_H
#define SIM_SIMQUOTESERVER_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "quote/KVEXQuotServiceTable.h"
#include "session/ServerConnection.h"
#include "sim/SimExchange.h"
#include "sim/SimWire.h"

namespace kvexsim {

class CSimQuoteServer : public CSessionHandler {
public:
    CSimQuoteServer(boost::asio::io_context& io, unsigned short heartbeat, uint32_t frontId,
                    uint32_t& sessionCounter, bool log);
    ~CSimQuoteServer() override;

    void SetExchange(CSimExchange* exchange);
    void Accept(boost::asio::ip::tcp::socket&& socket);
    void DropAll(const char* reason);
    // Pushes the quote of every subscribed instrument to its subscribers.
    void PushQuotes(const SimTime& now);
    size_t SessionCount() const { return m_sessions.size(); }

    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
    void OnConnected(CServerConnection& session) override;
    void OnDisconnected(CServerConnection& session, const char* reason) override;

private:
    struct Session {
        std::shared_ptr<CServerConnection> conn;
        int account = -1;  // -1 = not logged in
        std::vector<bool> subscribed;  // by instrument index
    };
    typedef quot::stKVEXQuotSubscribeReq stKVEXQuotSubscribeReq;
    typedef quot::stKVEXQuotUnSubscribeReq stKVEXQuotUnSubscribeReq;
    typedef quot::stKVEXMinDataQueryReq stKVEXMinDataQueryReq;
    typedef quot::stKVEXDayDataQueryReq stKVEXDayDataQueryReq;
    typedef quot::stKVEXTradeDetailDataQueryReq stKVEXTradeDetailDataQueryReq;

    void Subscribe(Session& s, size_t index, bool on);
    void PushOne(size_t index, const SimTime& now, CServerConnection* only);
    void SendBars(Session& s, unsigned short answer, unsigned int requestId, int minutes,
                  const stKVEXMinDataQueryReq& req);

#define SIM_QUOTE_SERVE_DECL_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    void Serve##Op(Session& s, unsigned int requestId, stKVEX##ReqRec& req);
    KVEX_QUOTE_SERVICES(SIM_QUOTE_SERVE_DECL_)
#undef SIM_QUOTE_SERVE_DECL_

    boost::asio::io_context& m_io;
    unsigned short m_heartbeat;
    uint32_t m_frontId;
    uint32_t& m_sessionCounter;
    bool m_log;
    CSimExchange* m_exchange;
    std::unordered_map<CServerConnection*, Session> m_sessions;
    std::vector<std::vector<CServerConnection*>> m_subscribers;  // by instrument index
    char m_pushbuf[CServerConnection::kBufferSize];               // a quote being pushed
};

}  // namespace kvexsim

#endif
