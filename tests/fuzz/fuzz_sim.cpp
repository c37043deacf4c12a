// Fuzz target: kvexsim's request handling, without sockets.
//
// Input: one byte choosing the service (bit 0: trade or quote; bit 1: a market
// step after the requests), then the bytes a client sends, framed as on the wire.
// Each input gets fresh trade and quote services (the simulated exchange behind
// them is shared by a run of inputs; built-in configuration, fixed seed, trading
// day and starting minute) and one session that is not connected to any
// socket: its answers are queued and never sent. The stream is cut into frames by the session core
// and every package reaches the service's dispatcher (CSimService::HandlePackage),
// logins, orders, queries, subscriptions and flows included.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <boost/asio/io_context.hpp>

#include "session/ServerConnection.h"
#include "sim/SimClock.h"
#include "sim/SimConfig.h"
#include "sim/SimExchange.h"
#include "sim/SimQuoteServer.h"
#include "sim/SimTradeServer.h"

using namespace kvexsim;

namespace {

// The exchange reports to whichever trade service is serving the input.
class CForward : public CSimEventSink {
public:
    void OnOrder(const char* i, const stKVEXOrder& o) override
    {
        if (to) to->OnOrder(i, o);
    }
    void OnTrade(const char* i, const stKVEXTrade& t) override
    {
        if (to) to->OnTrade(i, t);
    }
    void OnPosi(const char* i, const stKVEXPosi& p) override
    {
        if (to) to->OnPosi(i, p);
    }
    void OnFund(const char* i, const stKVEXFund& f) override
    {
        if (to) to->OnFund(i, f);
    }
    void OnMarketStatus(const stKVEXMarketStatusNty& m) override
    {
        if (to) to->OnMarketStatus(m);
    }
    CSimEventSink* to = nullptr;
};

// Building the exchange lays down its markets' day so far, which costs far more
// than serving an input: one exchange serves a run of inputs and is built anew
// after every kInputsPerExchange of them, so its books and accounts stay small.
const unsigned int kInputsPerExchange = 500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 256 * 1024) return 0;
    static const SimConfig config = DefaultSimConfig();
    static CForward forward;
    static std::unique_ptr<CSimExchange> exchange;
    static unsigned int served = 0;
    if (!exchange || ++served % kInputsPerExchange == 0)
        exchange.reset(new CSimExchange(config, 1, "2025-03-14", &forward, 600));
    const bool quote = data[0] & 1;
    const bool tick = data[0] & 2;

    boost::asio::io_context io;
    uint32_t sessionCounter = 0;
    CSimTradeServer trade(io, 0, 1, sessionCounter, false);
    CSimQuoteServer quoteServer(io, 0, 2, sessionCounter, false);
    forward.to = &trade;
    trade.SetExchange(exchange.get());
    quoteServer.SetExchange(exchange.get());
    exchange->AnnounceMarketStatus();

    // The stream in a buffer of its own size, so reads past it are caught.
    std::unique_ptr<char[]> stream(new char[size - 1 > 0 ? size - 1 : 1]);
    if (size > 1) std::memcpy(stream.get(), data + 1, size - 1);
    const unsigned int len = static_cast<unsigned int>(size - 1);

    std::shared_ptr<CServerConnection> conn = CServerConnection::Create(
        io,
        quote ? static_cast<CSessionHandler*>(&quoteServer) : static_cast<CSessionHandler*>(&trade),
        0, 64 * 1024, 64 * 1024);
    if (quote)
        quoteServer.OnConnected(*conn);
    else
        trade.OnConnected(*conn);
    if (len > 0) conn->HandleInput(stream.get(), len);
    if (tick && !conn->IsDead()) {
        const SimTime now = SimNow();
        exchange->Tick(now);
        trade.PumpFlows();
        quoteServer.PushQuotes(now);
    }
    conn->Disconnect("end of input");
    forward.to = nullptr;
    return 0;
}
