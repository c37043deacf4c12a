// Pushed quotes end to end, against a raw loopback socket in the same run.
//
// A plain TCP listener on 127.0.0.1 plays the quote server. The market-data API
// (CZenkaOrvuMdApi) connects to it; the server then pushes framed quotes
// (service 125, the 61-member field set), each carrying its sequence number in
// QtyTotal, which the application sees as Volume in OnRtnDepthMarketData. The
// baseline is a second loopback connection carrying the very same frames to a
// thread that only cuts the stream into frames and reads the sequence number.
//
//  - Latency: one quote at a time (the next is sent once the previous has
//    arrived), the two paths in turns of kBlock quotes, the time from just
//    before the server's send() to the receiving callback, over kLatencyQuotes
//    quotes each; p50, p99 and p99.9 in microseconds.
//  - Busy-poll latency: the same measure with a market-data object whose
//    network thread busy-polls (ZenkaMdApiSetBusyPoll), against the raw socket
//    again, in turns of kBusyBlock quotes. Such an object keeps a core busy for
//    as long as it lives, which would slow every other path on a small machine:
//    each busy turn has an object of its own, created before the turn and
//    released after it, so nothing spins while the raw socket's turn runs, nor
//    during the other benchmarks.
//  - Throughput: kThroughputQuotes quotes written as fast as the socket takes
//    them (64 frames per send()), the time from the first send to the last
//    quote received; quotes per second and, for the raw socket, bytes per second.
//
// Both run on the same machine at the same time, so compare their ratios (the
// table at the end), not absolute figures. Heap allocations of the API side per
// quote are counted in steady state.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuExtensions.h"
#include "ZenkaOrvuMdApi.h"
#include "bench/common/BenchAlloc.h"
#include "bench/common/BenchE2E.h"
#include "bench/common/BenchLoopback.h"
#include "bench/common/BenchQuoteFrame.h"
#include "bench/common/BenchRatios.h"

namespace {

using benche2e::Arrivals;
using benche2e::QuoteFrame;
using benche2e::WaitFor;
using benchloop::Accept;
using benchloop::Connect;
using benchloop::Listen;
using benchloop::Now;
using benchloop::ReadFrames;
using benchloop::SendAll;

const unsigned kLatencyQuotes = 100000;
const unsigned kThroughputQuotes = 400000;
const unsigned kBatch = 64;
const unsigned kBlock = 1000;       // latency: quotes per path in turn (divides the counts)
const unsigned kBusyBlock = 10000;  // busy-poll latency: measured quotes per path in turn
const unsigned kBusyWarm = 200;     // quotes before each busy turn's measure, on both paths

// ---- the frame ----

QuoteFrame MakeFrame()
{
    stKVEXQuot q;
    std::memset(&q, 0, sizeof q);
    std::strcpy(q.MatchID, "20260611000012345");
    std::strcpy(q.TradeDate, "2026-06-11");
    std::strcpy(q.InstrumentID, "IF2606");
    std::strcpy(q.ModifyDate, "2026-06-11");
    std::strcpy(q.ModifyTime, "09:31:02");
    std::strcpy(q.ExchangeID, "CFFEX");
    q.BSFlag = 'B';
    q.Price = 3987.4;
    q.Qty = 3;
    q.OI = 123456;
    q.PreOI = 123000;
    q.Amount = 2.4e9;
// clang-format off
#define E2E_LEVEL_(n)            \
    q.BidPrice##n = 3987 - n;    \
    q.BidQty##n = 10 + n;        \
    q.AskPrice##n = 3988 + n;    \
    q.AskQty##n = 20 + n;
    q.BidPrice = 3987.2;
    q.BidQty = 9;
    q.AskPrice = 3987.6;
    q.AskQty = 8;
    E2E_LEVEL_(2) E2E_LEVEL_(3) E2E_LEVEL_(4) E2E_LEVEL_(5) E2E_LEVEL_(6) E2E_LEVEL_(7)
    E2E_LEVEL_(8) E2E_LEVEL_(9) E2E_LEVEL_(10)
#undef E2E_LEVEL_
        // clang-format on
        return benche2e::MakeQuoteFrame(q);
}

// ---- receivers: the arrival time of each sequence number ----

class CE2ESpi : public CZenkaOrvuMdSpi {
public:
    void OnFrontConnected() override { connected.store(true); }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        if (arrivals) arrivals->Note(static_cast<uint32_t>(p->Volume));
    }
    std::atomic<bool> connected{false};
    Arrivals* arrivals = nullptr;
};

// The raw baseline's reader: cuts the stream into frames, reads each one's
// sequence number.
void RawReader(int fd, const QuoteFrame* frame, Arrivals* arrivals, std::atomic<bool>* stop)
{
    ReadFrames(fd, *stop, [&](const char* f, uint32_t) { arrivals->Note(frame->GetSeq(f)); });
}

// ---- the two paths, set up once ----

// A market-data object connected to the listener, its quotes noted in
// arrivals; busy: its network thread busy-polls. Released (its thread joined)
// by the destructor.
struct MdPath {
    CZenkaOrvuMdApi* api = nullptr;
    CE2ESpi spi;
    int server = -1;
    bool ok = false;

    MdPath(int listener, uint16_t port, Arrivals* arrivals, bool busy)
    {
        api = CZenkaOrvuMdApi::CreateOrvuMdApi();
        if (busy && ZenkaMdApiSetBusyPoll(api, 1) != 0) return;
        spi.arrivals = arrivals;
        api->RegisterSpi(&spi);
        std::string front = "tcp://127.0.0.1:" + std::to_string(port);
        api->RegisterFront(const_cast<char*>(front.c_str()));
        api->Init();
        server = Accept(listener);
        for (int i = 0; i < 5000 && !spi.connected.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ok = server >= 0 && spi.connected.load();
    }
    ~MdPath()
    {
        api->Release();
        if (server >= 0) close(server);
    }
};

struct Paths {
    QuoteFrame frame;
    int listener = -1;
    uint16_t port = 0;
    // the market-data API
    Arrivals apiArrivals;
    std::unique_ptr<MdPath> md;
    // the raw socket
    int rawServer = -1, rawClient = -1;
    Arrivals rawArrivals;
    std::atomic<bool> stop{false};
    std::thread rawThread;
    bool ok = false;

    Paths()
    {
        frame = MakeFrame();
        listener = Listen(port);
        if (listener < 0) return;
        md.reset(new MdPath(listener, port, &apiArrivals, false));

        rawClient = Connect(port);
        if (rawClient < 0) return;
        rawServer = Accept(listener);
        rawThread = std::thread(RawReader, rawClient, &frame, &rawArrivals, &stop);
        ok = md->ok && rawServer >= 0;
    }
    ~Paths()
    {
        stop.store(true);
        if (rawServer >= 0) shutdown(rawServer, SHUT_RDWR);
        if (rawThread.joinable()) rawThread.join();
        md.reset();
        for (int fd : {rawServer, rawClient, listener})
            if (fd >= 0) close(fd);
    }
};

Paths& ThePaths()
{
    static Paths p;
    return p;
}

// Results kept for the table at the end, by path.
struct Figures : benchloop::Latencies {
    double rate = 0, bytesRate = 0;
};
std::map<std::string, Figures> g_figures;

// Both paths in one loop, kBlock quotes on the raw socket and kBlock through the
// market-data API in turn, so that both meet the same load on a shared machine
// while each runs as a steady flow.
void BM_Latency(benchmark::State& state)
{
    Paths& p = ThePaths();
    if (!p.ok) {
        state.SkipWithError("loopback set-up failed");
        return;
    }
    const unsigned warm = 1000;
    const unsigned total = kLatencyQuotes + warm;
    const int fds[2] = {p.rawServer, p.md->server};
    Arrivals* arr[2] = {&p.rawArrivals, &p.apiArrivals};
    std::vector<char> frame = p.frame.bytes;
    std::vector<uint64_t> lat[2];
    uint64_t allocs = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            arr[k]->Reset(total);
            lat[k].clear();
            lat[k].reserve(kLatencyQuotes);
        }
        uint64_t before = 0;
        bool lost = false;
        for (unsigned b = 0; b < total && !lost; b += kBlock) {
            if (b == warm) before = AllocCount();
            for (int k = 0; k < 2 && !lost; ++k) {
                for (unsigned i = b; i < b + kBlock; ++i) {
                    p.frame.SetSeq(frame.data(), i);
                    const uint64_t t = Now();
                    if (!SendAll(fds[k], frame.data(), frame.size())) {
                        lost = true;
                        break;
                    }
                    WaitFor(*arr[k], i + 1, 2000000000ull);
                    if (i >= warm && arr[k]->at[i] >= t) lat[k].push_back(arr[k]->at[i] - t);
                }
            }
        }
        allocs = AllocCount() - before;
        if (lat[0].size() < kLatencyQuotes || lat[1].size() < kLatencyQuotes)
            state.SkipWithError("quotes were lost");
        const char* names[2] = {"raw", "api"};
        for (int k = 0; k < 2; ++k)
            static_cast<benchloop::Latencies&>(g_figures[names[k]]) =
                benchloop::ReportLatencies(state, names[k], lat[k]);
    }
    // Allocations on every thread of the process during the measured quotes of
    // both paths (the raw one allocates nothing).
    state.counters["allocs_per_quote"] = static_cast<double>(allocs) / kLatencyQuotes;
    state.counters["quotes"] = kLatencyQuotes;
}
BENCHMARK(BM_Latency)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The raw socket and a busy-polling market-data object in turns of kBusyWarm +
// kBusyBlock quotes, the object made anew for each of its turns (see the top).
void BM_LatencyBusyPoll(benchmark::State& state)
{
    Paths& p = ThePaths();
    if (!p.ok) {
        state.SkipWithError("loopback set-up failed");
        return;
    }
    const unsigned turn = kBusyWarm + kBusyBlock;
    const unsigned total = kLatencyQuotes / kBusyBlock * turn;
    std::vector<char> frame = p.frame.bytes;
    Arrivals busyArrivals;
    Arrivals* arr[2] = {&p.rawArrivals, &busyArrivals};
    std::vector<uint64_t> lat[2];
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            arr[k]->Reset(total);
            lat[k].clear();
            lat[k].reserve(kLatencyQuotes);
        }
        bool lost = false;
        for (unsigned b = 0; b < total && !lost; b += turn) {
            for (int k = 0; k < 2 && !lost; ++k) {
                std::unique_ptr<MdPath> busy;
                int fd = p.rawServer;
                if (k == 1) {
                    busy.reset(new MdPath(p.listener, p.port, &busyArrivals, true));
                    if (!busy->ok) {
                        lost = true;
                        break;
                    }
                    fd = busy->server;
                }
                for (unsigned i = b; i < b + turn; ++i) {
                    p.frame.SetSeq(frame.data(), i);
                    const uint64_t t = Now();
                    if (!SendAll(fd, frame.data(), frame.size())) {
                        lost = true;
                        break;
                    }
                    WaitFor(*arr[k], i + 1, 2000000000ull);
                    if (i - b >= kBusyWarm && arr[k]->at[i] >= t)
                        lat[k].push_back(arr[k]->at[i] - t);
                }
            }
        }
        if (lat[0].size() < kLatencyQuotes || lat[1].size() < kLatencyQuotes)
            state.SkipWithError("quotes were lost");
        const char* names[2] = {"raw", "busy"};
        const char* keys[2] = {"raw beside busy", "busy"};
        for (int k = 0; k < 2; ++k)
            static_cast<benchloop::Latencies&>(g_figures[keys[k]]) =
                benchloop::ReportLatencies(state, names[k], lat[k]);
    }
    state.counters["quotes"] = kLatencyQuotes;
}
BENCHMARK(BM_LatencyBusyPoll)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void Throughput(benchmark::State& state, bool api)
{
    Paths& p = ThePaths();
    if (!p.ok) {
        state.SkipWithError("loopback set-up failed");
        return;
    }
    const int fd = api ? p.md->server : p.rawServer;
    Arrivals& arr = api ? p.apiArrivals : p.rawArrivals;
    const size_t fsize = p.frame.bytes.size();
    std::vector<char> batch(fsize * kBatch);
    for (auto _ : state) {
        arr.Reset(0);  // count only
        const uint64_t t0 = Now();
        for (unsigned i = 0; i < kThroughputQuotes; i += kBatch) {
            for (unsigned j = 0; j < kBatch; ++j) {
                std::memcpy(batch.data() + j * fsize, p.frame.bytes.data(), fsize);
                p.frame.SetSeq(batch.data() + j * fsize, i + j);
            }
            if (!SendAll(fd, batch.data(), batch.size())) break;
        }
        WaitFor(arr, kThroughputQuotes, 30000000000ull);
        const uint64_t t1 = Now();
        const uint64_t got = arr.count.load();
        if (got < kThroughputQuotes) state.SkipWithError("quotes were lost");
        Figures& f = g_figures[api ? "api" : "raw"];
        f.rate = static_cast<double>(got) * 1e9 / static_cast<double>(t1 - t0);
        f.bytesRate = f.rate * static_cast<double>(fsize);
        state.counters["quotes_per_s"] = f.rate;
        state.counters["MB_per_s"] = f.bytesRate / 1e6;
    }
}

void BM_ThroughputRawSocket(benchmark::State& state) { Throughput(state, false); }
void BM_ThroughputMdApi(benchmark::State& state) { Throughput(state, true); }
BENCHMARK(BM_ThroughputRawSocket)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughputMdApi)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    const Figures raw = g_figures["raw"], api = g_figures["api"];
    RatioTable table("quotes end to end, market-data API / raw loopback socket (same run)");
    table.Row("latency p50 (us)", api.p50, raw.p50, "goal <= 1.2");
    table.Row("latency p99 (us)", api.p99, raw.p99, "goal <= 2.0");
    table.Row("latency p99.9 (us)", api.p999, raw.p999, "");
    // The busy-polling object against the raw socket of its own turns.
    const Figures busy = g_figures["busy"], rawBusy = g_figures["raw beside busy"];
    table.Row("busy-poll latency p50 / raw socket", busy.p50, rawBusy.p50, "goal <= 0.67");
    table.Row("busy-poll latency p99 / raw socket", busy.p99, rawBusy.p99, "");
    if (api.rate > 0 && raw.rate > 0) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "(%.2f M/s vs %.2f M/s, raw %.0f MB/s) goal >= 0.9, >= 3 M/s", api.rate / 1e6,
                      raw.rate / 1e6, raw.bytesRate / 1e6);
        table.Value("throughput (quotes/s)", api.rate / raw.rate, text);
    }
    table.Finish();
    benchmark::Shutdown();
    return 0;
}
