// kvexsim's trade service: one session per accepted client, logins, the
// private and public flows, and every request of the trade service table
// answered from the simulated exchange.
//
// Answers go out with the request's service number plus one and its request
// id. Events that a request causes (order, trade, position and fund reports)
// are numbered into the flows at once and sent to the subscribed sessions after
// the answer. Runs on the simulator's one network thread.
#ifndef SIM_SIMTRADESERVER_H
#define SIM_SIMTRADESERVER_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "session/ServerConnection.h"
#include "sim/SimExchange.h"
#include "sim/SimWire.h"
#include "trade/KVEXTradeServiceTable.h"

namespace kvexsim {

class CSimTradeServer : public CSessionHandler, public CSimEventSink {
public:
    // frontId is the upper half of every SessionID handed out; sessionCounter the
    // lower half's counter, shared with the quote service.
    CSimTradeServer(boost::asio::io_context& io, unsigned short heartbeat, uint32_t frontId,
                    uint32_t& sessionCounter, bool log);
    ~CSimTradeServer() override;

    // The exchange to serve; set once before the first client.
    void SetExchange(CSimExchange* exchange);

    // Starts a session on an accepted socket.
    void Accept(boost::asio::ip::tcp::socket&& socket);
    // Closes every session (no flow state is lost: flows belong to accounts).
    void DropAll(const char* reason);
    // Sends what the flows hold beyond each subscriber's position (after a tick).
    void PumpFlows();
    size_t SessionCount() const { return m_sessions.size(); }

    // CSessionHandler
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
    void OnConnected(CServerConnection& session) override;
    void OnDisconnected(CServerConnection& session, const char* reason) override;

    // CSimEventSink: reports of the exchange become flow packages.
    void OnOrder(const char* investor, const stKVEXOrder& order) override;
    void OnTrade(const char* investor, const stKVEXTrade& trade) override;
    void OnPosi(const char* investor, const stKVEXPosi& posi) override;
    void OnFund(const char* investor, const stKVEXFund& fund) override;
    void OnMarketStatus(const stKVEXMarketStatusNty& status) override;

private:
    struct FlowCursor {
        bool subscribed = false;
        uint32_t sent = 0;  // number of the last package sent
    };
    struct Session {
        std::shared_ptr<CServerConnection> conn;
        int account = -1;  // index into the configuration's accounts; -1 = not logged in
        int64_t sessionId = 0;
        FlowCursor priv;
        FlowCursor pub;
    };

    const char* Investor(const Session& s) const;
    CSimFlow* PrivateFlow(const char* investor);
    void Pump(Session& s);
    void FlowSubscribe(Session& s, unsigned int requestId, CAPIPackage& package);

    // One server function per row of the trade service table.
#define SIM_TRADE_SERVE_DECL_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    void Serve##Op(Session& s, unsigned int requestId, stKVEX##ReqRec& req);
    KVEX_TRADE_SERVICES(SIM_TRADE_SERVE_DECL_)
#undef SIM_TRADE_SERVE_DECL_

    boost::asio::io_context& m_io;
    unsigned short m_heartbeat;
    uint32_t m_frontId;
    uint32_t& m_sessionCounter;
    bool m_log;
    CSimExchange* m_exchange;
    std::unordered_map<CServerConnection*, Session> m_sessions;
    std::unordered_map<std::string, size_t> m_accountIndex;
    std::vector<std::unique_ptr<CSimFlow>> m_private;  // one per account
    CSimFlow m_public;
};

}  // namespace kvexsim

#endif
