// Orders end to end, from the application's ReqOrderInsert to the server's
// receipt of the decoded order, against a raw loopback socket in the same run.
//
// A plain TCP listener on 127.0.0.1 plays the trade server: it answers the
// login (and heartbeats) and otherwise only cuts the stream into frames, opens
// each as a package and decodes the order (service 122, the InputOrder field
// set) into a record, noting the time it was done. No matching engine runs, so
// what is measured is the client's path: conversion of the application's
// record, the hand-over to the network thread, encoding, framing and the write.
//
// The baseline is a second loopback connection from the application's thread
// carrying the very same frame bytes (captured from the trader's first order)
// to an identical server reader, which decodes them the same way.
//
//  - Latency: one order at a time (the next goes once the server has decoded
//    the previous), the two paths in turns of kBlock orders, over kOrders
//    orders each after a warm-up; p50, p99 and p99.9 in microseconds from just
//    before
//    ReqOrderInsert (or send) to the server's decoded record.
//  - Allocations: every heap allocation of the process during the measured
//    orders of the trader path (the application thread, the trader's network
//    thread and the server reader, which allocates nothing). The goal is 0; the
//    ratio table flags any other figure.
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

#include "ZenkaOrvuTraderApi.h"
#include "bench/common/BenchAlloc.h"
#include "bench/common/BenchE2E.h"
#include "bench/common/BenchLoopback.h"
#include "bench/common/BenchRatios.h"
#include "session/APIPackage.h"
#include "session/KVEXServices.h"
#include "trade/KVEXFieldDefine.h"

namespace {

using benchloop::Accept;
using benchloop::Connect;
using benchloop::Listen;
using benchloop::Now;
using benchloop::SendAll;

const unsigned kOrders = 100000;
const unsigned kWarmOrders = 2000;
const unsigned kBlock = 1000;          // orders per path in turn (divides both counts above)
const uint32_t kMarker = 0x7A3B5C1Du;  // request id of the order whose bytes are captured

using benche2e::Arrivals;
using benche2e::Put;
using benche2e::TradeReplies;
using benche2e::WaitFor;
using benchloop::ReadFrames;

// ---- the server side ----

// One server connection's reader: cuts the stream into frames, decodes every
// order into a record and notes its arrival; answers a login and heartbeats.
// The first frame of an order carrying kMarker is kept in *captured.
struct ServerReader {
    int fd = -1;
    Arrivals* arrivals = nullptr;
    const TradeReplies* replies = nullptr;
    std::vector<char>* captured = nullptr;
    std::atomic<bool>* captureDone = nullptr;
    std::atomic<bool>* stop = nullptr;
    std::atomic<int> logins{0};

    void OnFrame(const char* frame, unsigned len)
    {
        CAPIPackage package;
        package.Init(const_cast<char*>(frame) + 4, len);
        const unsigned short service = package.GetServiceNo();
        if (service == 0) {
            SendAll(fd, replies->heartbeat.data(), replies->heartbeat.size());
            return;
        }
        if (service == 116) {
            // service 117; its request id is left 0
            SendAll(fd, replies->login.data(), replies->login.size());
            logins.fetch_add(1);
            return;
        }
        if (service != 122) return;
        const uint32_t id = package.GetRequestID();
        stKVEXInputOrder order;
        if (!KVEXReadFields<CKVEXFieldsInputOrder>(package, KVEXNO_InputOrder, order) ||
            order.Qty != 7 || std::strcmp(order.InstrumentID, "rb2610") != 0)
            arrivals->bad.fetch_add(1, std::memory_order_relaxed);
        if (id == kMarker && captured && !captureDone->load()) {
            captured->assign(frame, frame + 4 + len);
            captureDone->store(true);
            return;
        }
        arrivals->Note(id);
    }

    void Run()
    {
        ReadFrames(fd, *stop, [this](const char* frame, uint32_t len) { OnFrame(frame, len); });
    }
};

// ---- the application ----

using CE2ESpi = benche2e::CLoginSpi;

CZenkaOrvuInputOrderField MakeOrder()
{
    CZenkaOrvuInputOrderField o = benche2e::LimitOrder(7);
    o.RequestID = 9;
    Put(o.ClientID, "c10001");
    Put(o.MacAddress, "00:11:22:33:44:55");
    Put(o.IPAddress, "10.0.0.1");
    return o;
}

using benche2e::WaitUntil;

// ---- the two paths, set up once ----

struct Paths {
    TradeReplies replies;
    int listener = -1;
    std::atomic<bool> stop{false};
    // the trader
    CZenkaOrvuTraderApi* api = nullptr;
    CE2ESpi spi;
    int apiServer = -1;
    Arrivals apiArrivals;
    ServerReader apiReader;
    std::thread apiThread;
    std::vector<char> frame;  // the bytes of one order as the trader sent them
    size_t idOffset = 0;      // its request id inside them
    std::atomic<bool> captured{false};
    // the raw socket
    int rawServer = -1, rawClient = -1;
    Arrivals rawArrivals;
    ServerReader rawReader;
    std::thread rawThread;
    bool ok = false;

    Paths()
    {
        uint16_t port = 0;
        listener = Listen(port);
        if (listener < 0) return;
        api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        api->RegisterSpi(&spi);
        std::string front = "tcp://127.0.0.1:" + std::to_string(port);
        api->RegisterFront(&front[0]);
        api->Init();
        apiServer = Accept(listener);
        apiReader.fd = apiServer;
        apiReader.arrivals = &apiArrivals;
        apiReader.replies = &replies;
        apiReader.captured = &frame;
        apiReader.captureDone = &captured;
        apiReader.stop = &stop;
        apiThread = std::thread([this] { apiReader.Run(); });
        if (!WaitUntil(spi.connected, 5000)) return;
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.BrokerID, "9999");
        Put(login.UserID, "u1");
        Put(login.Password, "pw");
        if (api->ReqUserLogin(&login, 1) != 0 || !WaitUntil(spi.loggedIn, 5000)) return;

        // One order to capture the bytes the raw socket will carry.
        CZenkaOrvuInputOrderField order = MakeOrder();
        if (api->ReqOrderInsert(&order, static_cast<int>(kMarker)) != 0 ||
            !WaitUntil(captured, 5000))
            return;
        const char mark[] = {0x7A, 0x3B, 0x5C, 0x1D};
        auto it = std::search(frame.begin(), frame.end(), mark, mark + 4);
        if (it == frame.end()) return;
        idOffset = static_cast<size_t>(it - frame.begin());

        rawClient = Connect(port);
        if (rawClient < 0) return;
        rawServer = Accept(listener);
        rawReader.fd = rawServer;
        rawReader.arrivals = &rawArrivals;
        rawReader.replies = &replies;
        rawReader.stop = &stop;
        rawThread = std::thread([this] { rawReader.Run(); });
        ok = apiServer >= 0 && rawServer >= 0;
    }
    ~Paths()
    {
        stop.store(true);
        if (api) api->Release();  // the trader closes its side: the reader sees the end
        for (int fd : {apiServer, rawServer, rawClient})
            if (fd >= 0) shutdown(fd, SHUT_RDWR);
        if (apiThread.joinable()) apiThread.join();
        if (rawThread.joinable()) rawThread.join();
        for (int fd : {apiServer, rawServer, rawClient, listener})
            if (fd >= 0) close(fd);
    }
};

Paths& ThePaths()
{
    static Paths p;
    return p;
}

struct Figures : benchloop::Latencies {
    double allocs = -1;
};
std::map<std::string, Figures> g_figures;

// Both paths in one loop, kBlock orders on the raw socket and kBlock through the
// trader in turn, so that both meet the same load on a shared machine while each
// runs as a steady flow.
void BM_OrderLatency(benchmark::State& state)
{
    Paths& p = ThePaths();
    if (!p.ok) {
        state.SkipWithError("loopback set-up or login failed");
        return;
    }
    CZenkaOrvuInputOrderField order = MakeOrder();
    std::vector<char> frame = p.frame;
    std::vector<uint64_t> lat[2];  // raw, trader
    for (auto& v : lat) v.reserve(kOrders);
    uint64_t allocs = 0;
    for (auto _ : state) {
        const unsigned total = kOrders + kWarmOrders;
        p.rawArrivals.Reset(total);
        p.apiArrivals.Reset(total);
        for (auto& v : lat) v.clear();
        uint64_t before = 0;
        for (unsigned b = 0; b < total; b += kBlock) {
            if (b == kWarmOrders) before = AllocCount();
            const unsigned e = b + kBlock;
            unsigned i = b;
            // The raw socket: the captured frame with each order's request id.
            for (; i < e; ++i) {
                BMLPut32(frame.data() + p.idOffset, i);
                const uint64_t t = Now();
                if (!SendAll(p.rawClient, frame.data(), frame.size())) break;
                if (!WaitFor(p.rawArrivals, i + 1, 2000000000ull)) break;
                if (i >= kWarmOrders && p.rawArrivals.at[i] >= t)
                    lat[0].push_back(p.rawArrivals.at[i] - t);
            }
            if (i < e) break;
            // The trader.
            for (i = b; i < e; ++i) {
                const uint64_t t = Now();
                if (p.api->ReqOrderInsert(&order, static_cast<int>(i)) != 0) break;
                if (!WaitFor(p.apiArrivals, i + 1, 2000000000ull)) break;
                if (i >= kWarmOrders && p.apiArrivals.at[i] >= t)
                    lat[1].push_back(p.apiArrivals.at[i] - t);
            }
            if (i < e) break;
        }
        // Every thread of the process during the measured orders: this one, the
        // trader's network thread and the two server readers (which allocate
        // nothing); the raw path allocates nothing either.
        allocs = AllocCount() - before;
        if (lat[0].size() < kOrders || lat[1].size() < kOrders)
            state.SkipWithError("orders were lost or refused");
        if (p.apiArrivals.bad.load() != 0 || p.rawArrivals.bad.load() != 0)
            state.SkipWithError("an order did not decode as sent");
        const char* names[2] = {"raw", "api"};
        for (int k = 0; k < 2; ++k)
            static_cast<benchloop::Latencies&>(g_figures[names[k]]) =
                benchloop::ReportLatencies(state, names[k], lat[k]);
        g_figures["api"].allocs = static_cast<double>(allocs) / kOrders;
    }
    state.counters["allocs_per_order"] = static_cast<double>(allocs) / kOrders;
    state.counters["orders"] = kOrders;
}
BENCHMARK(BM_OrderLatency)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    const Figures raw = g_figures["raw"], api = g_figures["api"];
    RatioTable table(
        "orders end to end, ReqOrderInsert to the server's decoded order / raw loopback socket "
        "(same run)");
    table.Row("order latency p50 (us)", api.p50, raw.p50, "goal <= 1.15");
    table.Row("order latency p99 (us)", api.p99, raw.p99, "goal <= 2.0");
    table.Row("order latency p99.9 (us)", api.p999, raw.p999, "");
    if (api.allocs >= 0)
        table.Value("allocations per ReqOrderInsert", api.allocs,
                    api.allocs == 0 ? "goal 0 " : "goal 0 <-- NOT MET: the request path allocates");
    table.Finish();
    benchmark::Shutdown();
    return 0;
}
