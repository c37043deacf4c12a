// Tick to trade: both libraries in one process, against the same loop done with
// raw sockets in the same run.
//
// Two plain TCP listeners on 127.0.0.1 play the servers. The quote server
// pushes framed quotes (service 125, the 61-member field set), each carrying
// its sequence number in QtyTotal, which the application sees as Volume. The
// application's OnRtnDepthMarketData answers every quote with ReqOrderInsert
// (request id = the sequence number) on the trading API, logged in to the trade
// server, whose reader cuts its stream into frames and notes when the order
// frame of each sequence number has been read whole (its head checked, the
// request id taken from it).
//
// The raw loop is a thread that reads the quote frames from a loopback socket,
// takes each one's sequence number and sends the trading API's own order frame
// (captured from its first order) with that request id over a second loopback
// socket to an identical trade server reader.
//
// Latency: one quote at a time (the next once the previous one's order has been
// read), the two loops in turns of kBlock quotes, from just before the quote
// server's send() to the order frame read; p50, p99 and p99.9 in microseconds.
// Heap allocations of the whole process are counted over the library loop's
// measured ticks (the raw loop and the servers allocate nothing).
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"
#include "bench/common/BenchAlloc.h"
#include "bench/common/BenchE2E.h"
#include "bench/common/BenchLoopback.h"
#include "bench/common/BenchQuoteFrame.h"
#include "bench/common/BenchRatios.h"

namespace {

using benchloop::Accept;
using benchloop::Connect;
using benchloop::Listen;
using benchloop::Now;
using benchloop::SendAll;

const unsigned kTicks = 50000;
const unsigned kWarmTicks = 1000;
const unsigned kBlock = 1000;          // ticks per loop in turn (divides both counts above)
const uint32_t kMarker = 0x7A3B5C1Du;  // request id of the order whose bytes are captured

using benche2e::Arrivals;
using benche2e::Put;
using benche2e::QuoteFrame;
using benche2e::TradeReplies;
using benche2e::WaitFor;
using benchloop::Be16;
using benchloop::Be32;
using benchloop::PutBe32;
using benchloop::ReadFrames;

// ---- the quote frame ----

QuoteFrame MakeQuoteFrame()
{
    stKVEXQuot q;
    std::memset(&q, 0, sizeof q);
    std::strcpy(q.MatchID, "20260611000012345");
    std::strcpy(q.TradeDate, "2026-06-11");
    std::strcpy(q.InstrumentID, "rb2610");
    std::strcpy(q.ModifyDate, "2026-06-11");
    std::strcpy(q.ModifyTime, "09:31:02");
    std::strcpy(q.ExchangeID, "SHFE");
    q.BSFlag = 'B';
    q.Price = 3501.0;
    q.Qty = 3;
    q.OI = 123456;
    q.BidPrice = 3500.0;
    q.BidQty = 9;
    q.AskPrice = 3501.0;
    q.AskQty = 8;
    return benche2e::MakeQuoteFrame(q);
}

// ---- the trade server ----

// One trade server connection: answers the login and heartbeats; an order frame
// (service 122) is noted by the request id of its head (ApiHead 1009 first,
// holding ServiceNo 1008 and RequestID 1003, as the client writes it). The first
// order carrying kMarker is kept in *captured instead.
struct TradeServer {
    int fd = -1;
    Arrivals arrivals;
    const TradeReplies* replies = nullptr;
    std::vector<char>* captured = nullptr;
    std::atomic<bool> captureDone{false};
    std::atomic<int> logins{0};

    void OnFrame(const char* frame, uint32_t len)
    {
        // frame: length(4) 1009 hdr(8) 1008 hdr(8) service(2) 1003 hdr(8) request id(4)
        if (len < 30 || Be16(frame + 4) != 1009 || Be16(frame + 12) != 1008 ||
            Be16(frame + 22) != 1003) {
            arrivals.bad.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        const uint16_t service = Be16(frame + 20);
        const uint32_t id = Be32(frame + 30);
        if (service == 0) {
            SendAll(fd, replies->heartbeat.data(), replies->heartbeat.size());
        } else if (service == 116) {
            SendAll(fd, replies->login.data(), replies->login.size());
            logins.fetch_add(1);
        } else if (service == 122) {
            if (id == kMarker && captured && !captureDone.load()) {
                captured->assign(frame, frame + 4 + len);
                captureDone.store(true);
                return;
            }
            arrivals.Note(id);
        }
    }
};

// ---- the application ----

class CMdSpi : public CZenkaOrvuMdSpi {
public:
    void OnFrontConnected() override { connected.store(true); }
    // The strategy: every quote is answered with an order at once.
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        if (trader && p) trader->ReqOrderInsert(&order, p->Volume);
    }
    std::atomic<bool> connected{false};
    CZenkaOrvuTraderApi* trader = nullptr;
    CZenkaOrvuInputOrderField order;
};

using CTraderSpi = benche2e::CLoginSpi;

CZenkaOrvuInputOrderField MakeOrder() { return benche2e::LimitOrder(1); }

using benche2e::WaitUntil;

// ---- the two loops, set up once ----

struct Loops {
    QuoteFrame quote;
    TradeReplies replies;
    int quoteListener = -1, tradeListener = -1;
    std::atomic<bool> stop{false};
    // the libraries
    CZenkaOrvuMdApi* md = nullptr;
    CZenkaOrvuTraderApi* trader = nullptr;
    CMdSpi mdSpi;
    CTraderSpi traderSpi;
    int apiQuoteServer = -1;
    TradeServer apiTrade;
    std::thread apiTradeThread;
    std::vector<char> order;  // the trader's order frame
    size_t idOffset = 0;      // its request id inside it
    // the raw sockets
    int rawQuoteServer = -1, rawQuoteClient = -1, rawOrderClient = -1;
    TradeServer rawTrade;
    std::thread rawTradeThread, rawAppThread;
    bool ok = false;

    Loops()
    {
        quote = MakeQuoteFrame();
        uint16_t quotePort = 0, tradePort = 0;
        quoteListener = Listen(quotePort);
        tradeListener = Listen(tradePort);
        if (quoteListener < 0 || tradeListener < 0 || quote.seqOffset >= quote.bytes.size()) return;

        // The trading API, logged in; its first order's bytes kept for the raw loop.
        trader = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        trader->RegisterSpi(&traderSpi);
        std::string tradeFront = "tcp://127.0.0.1:" + std::to_string(tradePort);
        trader->RegisterFront(&tradeFront[0]);
        trader->Init();
        apiTrade.fd = Accept(tradeListener);
        apiTrade.replies = &replies;
        apiTrade.captured = &order;
        apiTradeThread = std::thread([this] {
            ReadFrames(apiTrade.fd, stop,
                       [this](const char* f, uint32_t n) { apiTrade.OnFrame(f, n); });
        });
        if (!WaitUntil(traderSpi.connected, 5000)) return;
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.BrokerID, "9999");
        Put(login.UserID, "u1");
        Put(login.Password, "pw");
        if (trader->ReqUserLogin(&login, 1) != 0 || !WaitUntil(traderSpi.loggedIn, 5000)) return;
        mdSpi.order = MakeOrder();
        if (trader->ReqOrderInsert(&mdSpi.order, static_cast<int>(kMarker)) != 0 ||
            !WaitUntil(apiTrade.captureDone, 5000) || order.size() < 34)
            return;
        idOffset = 30;
        if (Be32(order.data() + idOffset) != kMarker) return;

        // The market-data API, its quotes answered through the trading API.
        md = CZenkaOrvuMdApi::CreateOrvuMdApi();
        mdSpi.trader = trader;
        md->RegisterSpi(&mdSpi);
        std::string quoteFront = "tcp://127.0.0.1:" + std::to_string(quotePort);
        md->RegisterFront(&quoteFront[0]);
        md->Init();
        apiQuoteServer = Accept(quoteListener);
        if (!WaitUntil(mdSpi.connected, 5000)) return;

        // The raw loop: quotes in on one socket, the order frame out on another.
        rawQuoteClient = Connect(quotePort);
        if (rawQuoteClient < 0) return;
        rawQuoteServer = Accept(quoteListener);
        rawOrderClient = Connect(tradePort);
        if (rawOrderClient < 0) return;
        rawTrade.fd = Accept(tradeListener);
        rawTrade.replies = &replies;
        rawTradeThread = std::thread([this] {
            ReadFrames(rawTrade.fd, stop,
                       [this](const char* f, uint32_t n) { rawTrade.OnFrame(f, n); });
        });
        rawAppThread = std::thread([this] {
            std::vector<char> out = order;
            ReadFrames(rawQuoteClient, stop, [this, &out](const char* f, uint32_t) {
                PutBe32(out.data() + idOffset, static_cast<uint32_t>(quote.GetSeq(f)));
                SendAll(rawOrderClient, out.data(), out.size());
            });
        });
        ok = apiQuoteServer >= 0 && rawQuoteServer >= 0 && rawTrade.fd >= 0;
    }
    ~Loops()
    {
        stop.store(true);
        if (md) md->Release();  // no more quotes, so no more orders
        if (trader) trader->Release();
        for (int fd : {apiQuoteServer, rawQuoteServer, rawQuoteClient, rawOrderClient, apiTrade.fd,
                       rawTrade.fd})
            if (fd >= 0) shutdown(fd, SHUT_RDWR);
        for (std::thread* t : {&apiTradeThread, &rawTradeThread, &rawAppThread})
            if (t->joinable()) t->join();
        for (int fd : {apiQuoteServer, rawQuoteServer, rawQuoteClient, rawOrderClient, apiTrade.fd,
                       rawTrade.fd, quoteListener, tradeListener})
            if (fd >= 0) close(fd);
    }
};

Loops& TheLoops()
{
    static Loops l;
    return l;
}

struct Figures : benchloop::Latencies {
    double allocs = -1;
};
std::map<std::string, Figures> g_figures;

void BM_TickToTrade(benchmark::State& state)
{
    Loops& l = TheLoops();
    if (!l.ok) {
        state.SkipWithError("loopback set-up or login failed");
        return;
    }
    const unsigned total = kTicks + kWarmTicks;
    const int fds[2] = {l.rawQuoteServer, l.apiQuoteServer};
    Arrivals* arr[2] = {&l.rawTrade.arrivals, &l.apiTrade.arrivals};
    std::vector<char> frame = l.quote.bytes;
    std::vector<uint64_t> lat[2];  // raw, api
    uint64_t allocs = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            arr[k]->Reset(total);
            lat[k].clear();
            lat[k].reserve(kTicks);
        }
        bool lost = false;
        for (unsigned b = 0; b < total && !lost; b += kBlock) {
            for (int k = 0; k < 2 && !lost; ++k) {
                const uint64_t before = AllocCount();
                for (unsigned i = b; i < b + kBlock; ++i) {
                    l.quote.SetSeq(frame.data(), i);
                    const uint64_t t = Now();
                    if (!SendAll(fds[k], frame.data(), frame.size()) ||
                        !WaitFor(*arr[k], i + 1, 2000000000ull)) {
                        lost = true;
                        break;
                    }
                    if (i >= kWarmTicks && arr[k]->at[i] >= t) lat[k].push_back(arr[k]->at[i] - t);
                }
                if (k == 1 && b >= kWarmTicks) allocs += AllocCount() - before;
            }
        }
        if (lost || lat[0].size() < kTicks || lat[1].size() < kTicks)
            state.SkipWithError("quotes or orders were lost");
        if (l.apiTrade.arrivals.bad.load() != 0 || l.rawTrade.arrivals.bad.load() != 0)
            state.SkipWithError("a frame at the trade server was not an order");
        const char* names[2] = {"raw", "api"};
        for (int k = 0; k < 2; ++k)
            static_cast<benchloop::Latencies&>(g_figures[names[k]]) =
                benchloop::ReportLatencies(state, names[k], lat[k]);
        g_figures["api"].allocs = static_cast<double>(allocs) / kTicks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / kTicks;
    state.counters["ticks"] = kTicks;
}
BENCHMARK(BM_TickToTrade)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    const Figures raw = g_figures["raw"], api = g_figures["api"];
    RatioTable table(
        "tick to trade, quote send() to the order frame read / raw sockets' loop (same run)");
    table.Row("tick to trade p50 (us)", api.p50, raw.p50, "goal <= 1.2");
    table.Row("tick to trade p99 (us)", api.p99, raw.p99, "");
    table.Row("tick to trade p99.9 (us)", api.p999, raw.p999, "");
    if (api.allocs >= 0)
        table.Value("allocations per tick", api.allocs,
                    api.allocs == 0 ? "goal 0 " : "goal 0 <-- NOT MET: the loop allocates");
    table.Finish();
    benchmark::Shutdown();
    return 0;
}
