// Replay speed: kvexsim --replay with --speed max pushing a capture to one
// subscriber of the market-data interface, beside its peer in the same run,
// the synthetic market stepping as fast as it can (tickMs 0) to the same kind
// of subscriber on the same instruments, and the same replay to a subscriber
// that records every quote into a capture file as `zenka record` does.
// items_per_second = quotes received per second of wall time; the table at the
// end gives replay / synthetic and recorded / not recorded.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "bench/common/BenchRatios.h"
#include "capture/ZenkaCapture.h"
#include "sim/KvexSim.h"

namespace {

// Longer than the other benches' bound, since the full capture must arrive within it.
const std::chrono::seconds kWait(20);  // bound of every wait
const size_t kQuotes = 400000;         // quotes in the capture
const char* const kInstruments[] = {"rb2505", "cu2505"};

// Filled by Measure only on success and read by main after every benchmark has run.
std::map<std::string, double> g_rate;  // quotes per second by benchmark

// Zero-fills first, then copies at most N-1 bytes, so the field is terminated and padded even when
// src is longer.
template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::memset(dst, 0, N);
    std::memcpy(dst, src.data(), std::min(src.size(), N - 1));
}

// Logs in on connect, subscribes both instruments when the login answer comes (whatever its
// result), and counts pushes, appending each quote to the writer first when one is given.
// SecondsFor times the span from the first quote to the target-th.
class CCounter : public CZenkaOrvuMdSpi {
public:
    explicit CCounter(unsigned short port, zenka::CCaptureWriter* writer = nullptr)
        : m_writer(writer)
    {
        m_api = CZenkaOrvuMdApi::CreateOrvuMdApi("");
        m_api->RegisterSpi(this);
        std::string front = "tcp://127.0.0.1:" + std::to_string(port);
        // RegisterFront takes a non-const char*, hence the string's own buffer.
        m_api->RegisterFront(&front[0]);
        m_api->Init();
    }
    ~CCounter() override { m_api->Release(); }
    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.UserID, "10001");
        Put(login.Password, "123456");
        m_api->ReqUserLogin(&login, 1);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        // SubscribeMarketData takes char**, so the constant names are cast.
        char* ids[] = {const_cast<char*>(kInstruments[0]), const_cast<char*>(kInstruments[1])};
        m_api->SubscribeMarketData(ids, 2);
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* q) override
    {
        if (m_writer) {
            // The writer's own lock is taken on every quote, so the recorded run includes its
            // cost.
            std::lock_guard<std::mutex> lock(m_writerMutex);  // as the recorder holds it
            m_writer->Append(*q, zenka::CaptureNowNs());
        }
        // n is this quote's 1-based number: quote 1 stamps the start, and quote m_target stamps
        // the end and wakes SecondsFor.
        const uint64_t n = m_quotes.fetch_add(1, std::memory_order_relaxed) + 1;
        if (n == 1) m_first = std::chrono::steady_clock::now();
        // m_target stays all ones until SecondsFor sets it, so no quote can match before then.
        if (n == m_target) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_last = std::chrono::steady_clock::now();
            m_cv.notify_all();
        }
    }
    // Seconds from the first quote to quote number target; negative when they
    // did not all come in time.
    double SecondsFor(uint64_t target)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_target = target;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, kWait, [&] { return m_quotes.load() >= target; })) return -1;
        // When the target was already passed before m_target was set, no callback stamped m_last,
        // so the time of this check is used instead.
        if (m_last.time_since_epoch().count() == 0) m_last = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(m_last - m_first).count();
    }
    uint64_t Quotes() const { return m_quotes.load(std::memory_order_relaxed); }

private:
    zenka::CCaptureWriter* m_writer;
    std::mutex m_writerMutex;
    CZenkaOrvuMdApi* m_api;
    std::atomic<uint64_t> m_quotes{0};
    std::atomic<uint64_t> m_target{~0ULL};
    std::chrono::steady_clock::time_point m_first, m_last;
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

// A capture of kQuotes quotes alternating between the two instruments, with
// the price moving a tick now and then.
std::string MakeCapture()
{
    // The process id keeps concurrent runs from writing the same file.
    const std::string path = "/tmp/bench_sim_replay_" + std::to_string(::getpid()) + ".cap";
    zenka::CCaptureWriter w;
    std::string error;
    // Any failure returns an empty path, which the callers treat as "cannot write".
    if (!w.Open(path, "20250312", {kInstruments[0], kInstruments[1]}, error)) return "";
    CZenkaOrvuDepthMarketDataField q;
    std::memset(&q, 0, sizeof q);
    Put(q.TradingDay, "20250312");
    Put(q.UpdateDate, "20250312");
    Put(q.ExchangeID, "SHFE");
    for (size_t i = 0; i < kQuotes; ++i) {
        // Even i goes to the first instrument (tick 1), odd i to the second (tick 10).
        const bool cu = i % 2;
        const double tick = cu ? 10 : 1, base = cu ? 76120 : 3300;
        Put(q.InstrumentID, kInstruments[cu]);
        // The price moves one tick every 16 quotes and cycles through 20 levels: i = 35 gives (35
        // / 16) % 20 = 2, so 76120 + 2 * 10 = 76140.
        q.LastPrice = q.ClosePrice = base + tick * static_cast<double>((i / 16) % 20);
        q.Volume = static_cast<int>(i);
        q.UpperLimitPrice = base * 1.07;
        q.LowerLimitPrice = base * 0.93;
        q.BidPrice1 = q.LastPrice;
        q.AskPrice1 = q.LastPrice + tick;
        q.BidVolume1 = q.AskVolume1 = 5;
        if (!w.Append(q, 1000 + static_cast<int64_t>(i) * 1000)) return "";
    }
    return w.Close() ? path : "";
}

// Runs one simulator and one counter for a single iteration that waits for target quotes. The
// counter, and with it the API, goes before the simulator stops.
void Measure(benchmark::State& state, const char* name, kvexsim::SimOptions options,
             uint64_t target, zenka::CCaptureWriter* writer = nullptr)
{
    kvexsim::CKvexSim sim(options);
    if (sim.Start() != 0) {
        state.SkipWithError(("simulator: " + sim.Error()).c_str());
        return;
    }
    // Stays -1 when the iteration failed or never ran, and then no rate is recorded.
    double seconds = -1;
    {
        CCounter counter(sim.QuotePort(), writer);
        for (auto _ : state) {
            seconds = counter.SecondsFor(target);
            // A zero span is rejected too, which keeps target / seconds finite.
            if (seconds <= 0) {
                state.SkipWithError("the quotes did not all arrive in time");
                break;
            }
            state.SetIterationTime(seconds);
        }
    }
    sim.Stop();
    if (seconds <= 0) return;
    state.SetItemsProcessed(static_cast<int64_t>(target));
    g_rate[name] = static_cast<double>(target) / seconds;
}

void BM_ReplayMax(benchmark::State& state)
{
    const std::string path = MakeCapture();
    if (path.empty()) {
        state.SkipWithError("cannot write the capture");
        return;
    }
    kvexsim::SimOptions options;
    options.replay = path;
    options.replaySpeed = 0;
    Measure(state, "BM_ReplayMax", options, kQuotes);
    // The capture is removed whether or not the measurement succeeded.
    std::remove(path.c_str());
}
BENCHMARK(BM_ReplayMax)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReplayMaxRecorded(benchmark::State& state)
{
    const std::string path = MakeCapture();
    const std::string out = path + ".rec";
    zenka::CCaptureWriter writer;
    std::string error;
    // Short-circuit: the record file is opened only after the capture was written.
    if (path.empty() || !writer.Open(out, "20250312", {kInstruments[0], kInstruments[1]}, error)) {
        state.SkipWithError("cannot write the captures");
        return;
    }
    kvexsim::SimOptions options;
    options.replay = path;
    options.replaySpeed = 0;
    Measure(state, "BM_ReplayMaxRecorded", options, kQuotes, &writer);
    // Close comes first, then the count must match kQuotes, one record per quote pushed.
    if (!writer.Close() || writer.Count() != kQuotes)
        state.SkipWithError("quotes not all recorded");
    std::remove(path.c_str());
    std::remove(out.c_str());
}
BENCHMARK(BM_ReplayMaxRecorded)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SyntheticMax(benchmark::State& state)
{
    kvexsim::SimOptions options;
    options.tickMs = 0;
    // A quarter of kQuotes is enough here; the comparison is between rates, so the differing
    // totals do not matter.
    Measure(state, "BM_SyntheticMax", options, kQuotes / 4);
}
BENCHMARK(BM_SyntheticMax)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A custom main runs the benchmarks and then prints ratios of their rates.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // operator[] gives 0 for a benchmark that failed or was filtered out, and each row needing it
    // is left out.
    const double replay = g_rate["BM_ReplayMax"], synthetic = g_rate["BM_SyntheticMax"],
                 recorded = g_rate["BM_ReplayMaxRecorded"];
    std::string table = "\nkvexsim replay (same run, quotes/s to one subscriber)\n";
    char line[256];
    if (replay > 0 && synthetic > 0) {
        // For example, a replay rate of 600000 and a synthetic rate of 200000 print 3.00.
        std::snprintf(line, sizeof line, "  %-46s %7.2f  (replay %.0f quotes/s; goal >= 500000)\n",
                      "replay --speed max / synthetic tickMs 0", replay / synthetic, replay);
        table += line;
    }
    if (replay > 0 && recorded > 0) {
        std::snprintf(line, sizeof line, "  %-46s %7.2f  (recorded %.0f quotes/s)\n",
                      "same, each quote recorded / not recorded", recorded / replay, recorded);
        table += line;
    }
    if (recorded > 0 && synthetic > 0) {
        std::snprintf(line, sizeof line, "  %-46s %7.2f  goal >= 1 (keeps up)\n",
                      "recording rate / synthetic tickMs 0 push rate", recorded / synthetic);
        table += line;
    }
    AppendRatioTable(table);
    return 0;
}
