// kvexsim's trade service: one session per accepted client, logins, the
// private and public flows, and every request of the trade service table
// answered from the simulated exchange.
//
// Answers go out with the request's service number plus one and its request
// id; numbers, records and field sets all come from the trade service table
// (sim/SimRows.h). Events that a request causes (order, trade, position and fund reports)
// are numbered into the flows at once and sent to the subscribed sessions after
// the answer. Runs on the simulator's one network thread.
#ifndef SIM_SIMTRADESERVER_H
#define SIM_SIMTRADESERVER_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/SimExchange.h"
#include "sim/SimRows.h"
#include "sim/SimService.h"
#include "sim/SimWire.h"
#include "trade/KVEXTradeServiceTable.h"

namespace kvexsim {

struct SimTradeSession : SimSession {
    struct FlowCursor {
        bool subscribed = false;
        uint32_t sent = 0;  // number of the last package sent
    };
    FlowCursor priv;
    FlowCursor pub;
};

class CSimTradeServer : public CSimService<SimTradeSession>, public CSimEventSink {
public:
    CSimTradeServer(boost::asio::io_context& io, unsigned short heartbeat, uint32_t frontId,
                    uint32_t& sessionCounter, bool log);

    void SetExchange(CSimExchange* exchange) override;
    // Sends what the flows hold beyond each subscriber's position (after a tick).
    void PumpFlows();

    // CSimEventSink: reports of the exchange become flow packages.
    void OnOrder(const char* investor, const stKVEXOrder& order) override;
    void OnTrade(const char* investor, const stKVEXTrade& trade) override;
    void OnPosi(const char* investor, const stKVEXPosi& posi) override;
    void OnFund(const char* investor, const stKVEXFund& fund) override;
    void OnMarketStatus(const stKVEXMarketStatusNty& status) override;

protected:
    typedef SimTradeSession Session;

    void Serve(Session& s, unsigned short service, unsigned int requestId,
               CAPIPackage& package) override;

private:
    typedef SimTradeSession::FlowCursor FlowCursor;

    // Reports held back by a failure earlier go out now, then whatever the
    // flows hold for each subscriber.
    void AfterServe() override
    {
        m_exchange->DeliverReports();
        PumpFlows();
    }
    CSimTableFlow<KVEX_FLOW_PRIVATE>* PrivateFlow(const char* investor);
    void Pump(Session& s);
    void FlowSubscribe(Session& s, unsigned int requestId, CAPIPackage& package);

    // One server function per row of the trade service table.
#define SIM_TRADE_SERVE_DECL_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    void Serve##Op(Session& s, const SimReply<traderow::Op>& reply, stKVEX##ReqRec& req);
    KVEX_TRADE_SERVICES(SIM_TRADE_SERVE_DECL_)
#undef SIM_TRADE_SERVE_DECL_

    std::unordered_map<std::string, size_t> m_accountIndex;
    std::vector<std::unique_ptr<CSimTableFlow<KVEX_FLOW_PRIVATE>>> m_private;  // per account
    CSimTableFlow<KVEX_FLOW_PUBLIC> m_public;
};

}  // namespace kvexsim

#endif
