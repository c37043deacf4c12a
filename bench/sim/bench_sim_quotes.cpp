// Quote pushes through kvexsim: the market steps as fast as it can (tickMs 0)
// and one quote client subscribed to every instrument counts the quotes it
// receives over a fixed interval. items_per_second = quotes received per
// second of wall time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "sim/KvexSim.h"

namespace {

// Every Wait gives up after this bound, so a simulator that stops answering fails the run instead
// of hanging it.
const std::chrono::seconds kWait(5);              // bound of every wait
// The single measured iteration sleeps this long and counts the quotes that arrived meanwhile.
const std::chrono::milliseconds kInterval(2000);  // the interval counted

template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::strncpy(dst, src.c_str(), N - 1);
    dst[N - 1] = '\0';
}

// Callbacks on the API's thread change the flags under m_mutex through Set and wake m_cv, while
// the benchmark thread blocks in Wait on a predicate over those flags; quote pushes skip the lock
// and only bump an atomic counter.
class CQuoteSpi : public CKVEXQuotSpi {
public:
    void OnConnected() override
    {
        Set([this] { m_connected = true; });
    }
    void OnLoginRsp(stKVEXLoginRsp*, stKVEXRspInfo* i, unsigned int, unsigned int) override
    {
        Set([&] { m_loginRsp = i->RspNo; });
    }
    void OnQuotSubscribeRsp(stKVEXQuotSubscribeRsp*, stKVEXRspInfo* i, unsigned int,
                            unsigned int) override
    {
        // Every subscribe answer counts once, refused or not, so the benchmark can wait for one
        // answer per instrument and then check m_refused; an answer without info counts as
        // refused.
        Set([&] {
            ++m_subscribed;
            if (!i || i->RspNo != 0) ++m_refused;
        });
    }
    // Relaxed is enough because only the total is read, once before and once after the interval.
    void OnQuotNty(stKVEXQuot*) override { m_quotes.fetch_add(1, std::memory_order_relaxed); }

    // Returns false if done() still fails after kWait; the predicate runs under m_mutex, the same
    // lock Set writes under.
    template <class F>
    bool Wait(F done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, done);
    }
    uint64_t Quotes() const { return m_quotes.load(std::memory_order_relaxed); }

    bool m_connected = false;
    // -1 means no answer yet: the wait is for >= 0, and only 0 is accepted.
    int m_loginRsp = -1;
    size_t m_subscribed = 0;
    size_t m_refused = 0;

private:
    template <class F>
    void Set(F f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        f();
        m_cv.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<uint64_t> m_quotes{0};
};

void BM_QuotePushes(benchmark::State& state)
{
    kvexsim::SimOptions options;
    // With no pause between steps, the push rate is bounded by the simulator and the client, not
    // by a timer.
    options.tickMs = 0;  // as fast as possible
    kvexsim::CKvexSim sim(options);
    if (sim.Start() != 0) {
        state.SkipWithError(("simulator: " + sim.Error()).c_str());
        return;
    }
    CQuoteSpi spi;
    CKVEXQuotApi* api = CKVEXQuotApi::CreateKVEXQuotApi();
    api->RegisterSpi(&spi);
    const std::string address = "127.0.0.1:" + std::to_string(sim.QuotePort());
    api->SetServerAddress(address.c_str());
    api->Run();

    // Setup failures are kept here and reported from inside the loop, without an early return, so
    // the API is still released and the simulator stopped at the end.
    std::string error;
    stKVEXLoginReq login{};
    Put(login.InvestorID, "10001");
    Put(login.InvestorPassword, "123456");
    if (!spi.Wait([&] { return spi.m_connected; }))
        error = "no connection";
    else if (api->LoginReq(&login, 1) != 0 || !spi.Wait([&] { return spi.m_loginRsp >= 0; }) ||
             spi.m_loginRsp != 0)
        error = "login refused";
    if (error.empty()) {
        // Pre-increment makes the first subscribe id 11, clear of the login's 1.
        unsigned int id = 10;
        for (const kvexsim::InstrumentConfig& i : options.config.instruments) {
            stKVEXQuotSubscribeReq req{};
            Put(req.InvestorID, "10001");
            Put(req.InstrumentID, i.id);
            // A failed send is never cleared by a later success, so any single failure marks the
            // setup failed.
            if (api->QuotSubscribeReq(&req, ++id) != 0) error = "request not sent";
        }
        // One answer is expected per configured instrument.
        const size_t count = options.config.instruments.size();
        if (error.empty() &&
            (!spi.Wait([&] { return spi.m_subscribed == count; }) || spi.m_refused != 0))
            error = "subscriptions refused";
    }

    uint64_t received = 0;
    for (auto _ : state) {
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        const uint64_t before = spi.Quotes();
        // The real elapsed time is measured around the sleep, since sleep_for may overrun
        // kInterval, and that time is what UseManualTime reports.
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kInterval);
        const uint64_t after = spi.Quotes();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(seconds.count());
        received += after - before;
    }
    state.SetItemsProcessed(static_cast<int64_t>(received));
    state.counters["instruments"] = static_cast<double>(options.config.instruments.size());
    // A clean setup that still got no quote means the pushes never started.
    if (error.empty() && received == 0) state.SkipWithError("no quote arrived");
    api->Release();  // the client before the server
    sim.Stop();
}
// Manual time over one iteration makes items_per_second equal to received divided by the measured
// seconds.
BENCHMARK(BM_QuotePushes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
