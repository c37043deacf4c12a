// Order round trips through kvexsim: one trade client, logged in and
// subscribed to its flows, keeps a window of limit orders outstanding (priced
// at the lower limit and a few ticks above, so they rest and never trade while
// the market stands still) and counts the insert answers that come back.
// items_per_second = answered inserts per second of wall time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "sim/KvexSim.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

namespace {

const char kInstrument[] = "rb2505";
const std::chrono::seconds kWait(5);  // bound of every wait

template <size_t N>
void Put(char (&dst)[N], const char* src)
{
    std::strncpy(dst, src, N - 1);
    dst[N - 1] = '\0';
}

class COrderSpi : public CKVEXTradeSpi {
public:
    void OnConnected() override
    {
        Set([this] { m_connected = true; });
    }
    void OnLoginRsp(stKVEXLoginRsp* r, stKVEXRspInfo* i, unsigned int, unsigned int) override
    {
        Set([&] {
            m_loginRsp = i->RspNo;
            m_sessionId = r->SessionID;
        });
    }
    void OnQuotQueryRsp(stKVEXQuot* q, stKVEXRspInfo*, unsigned int, unsigned int) override
    {
        Set([&] {
            if (q) m_quote = *q;
            m_haveQuote = true;
        });
    }
    void OnFundQueryRsp(stKVEXFund*, stKVEXRspInfo*, unsigned int, unsigned int end) override
    {
        if (end == 0) Set([this] { m_synced = true; });
    }
    void OnOrderInsertRsp(stKVEXInputOrder*, stKVEXRspInfo* i, unsigned int, unsigned int) override
    {
        if (!i || i->RspNo != 0) m_refused.fetch_add(1, std::memory_order_relaxed);
        m_answered.fetch_add(1);
        if (m_waiting.load()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cv.notify_all();
        }
    }

    // Waits until done() holds, or kWait has passed.
    template <class F>
    bool Wait(F done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting = true;
        const bool ok = m_cv.wait_for(lock, kWait, done);
        m_waiting = false;
        return ok;
    }
    uint64_t Answered() const { return m_answered.load(); }
    uint64_t Refused() const { return m_refused.load(); }

    bool m_connected = false;
    int m_loginRsp = -1;
    int64_t m_sessionId = 0;
    bool m_haveQuote = false;
    stKVEXQuot m_quote{};
    bool m_synced = false;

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
    std::atomic<bool> m_waiting{false};
    std::atomic<uint64_t> m_answered{0};
    std::atomic<uint64_t> m_refused{0};
};

// The built-in configuration with funds that no number of resting orders
// exhausts.
kvexsim::SimOptions Options()
{
    kvexsim::SimOptions o;
    o.tickMs = 3600000;  // the market stands still
    for (kvexsim::AccountConfig& a : o.config.accounts) a.balance = 1e13;
    return o;
}

// A started simulator and a client logged in as 10001, subscribed to its
// flows, that knows the instrument's lower limit. Error() says what failed.
class CSession {
public:
    CSession() : m_sim(Options())
    {
        if (m_sim.Start() != 0) {
            m_error = "simulator: " + m_sim.Error();
            return;
        }
        m_api = CKVEXTradeApi::CreateKVEXTradeApi();
        m_api->RegisterSpi(&spi);
        const std::string address = "127.0.0.1:" + std::to_string(m_sim.TradePort());
        m_api->SetServerAddress(address.c_str());
        m_api->Run();
        if (!spi.Wait([this] { return spi.m_connected; })) {
            m_error = "no connection";
            return;
        }
        stKVEXLoginReq login{};
        Put(login.InvestorID, "10001");
        Put(login.InvestorPassword, "123456");
        if (m_api->LoginReq(&login, 1) != 0 || !spi.Wait([this] { return spi.m_loginRsp >= 0; }) ||
            spi.m_loginRsp != 0) {
            m_error = "login refused";
            return;
        }
        // The subscription has no answer; the fund query's answer follows it.
        stKVEXFundQueryReq fund{};
        Put(fund.InvestorID, "10001");
        stKVEXQuotQueryReq quote{};
        Put(quote.InstrumentID, kInstrument);
        if (m_api->FlowSubscribeReq(1, 1) != 0 || m_api->FundQueryReq(&fund, 2) != 0 ||
            m_api->QuotQueryReq(&quote, 3) != 0 ||
            !spi.Wait([this] { return spi.m_synced && spi.m_haveQuote; }) ||
            spi.m_quote.LowLimit <= 0) {
            m_error = std::string("no quote of ") + kInstrument;
            return;
        }
        const kvexsim::SimConfig& config = Options().config;
        for (const kvexsim::InstrumentConfig& i : config.instruments)
            if (i.id == kInstrument) m_tick = i.tick;
    }
    ~CSession()
    {
        if (m_api) m_api->Release();  // the client before the server
        m_sim.Stop();
    }

    const std::string& Error() const { return m_error; }
    CKVEXTradeApi* Api() { return m_api; }
    double Tick() const { return m_tick; }

    COrderSpi spi;

private:
    kvexsim::CKvexSim m_sim;
    CKVEXTradeApi* m_api = nullptr;
    double m_tick = 1;
    std::string m_error;
};

void BM_OrderRoundTrips(benchmark::State& state)
{
    const uint64_t window = static_cast<uint64_t>(state.range(0));
    CSession session;
    if (!session.Error().empty()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    COrderSpi& spi = session.spi;
    stKVEXInputOrder order{};
    Put(order.InvestorID, "10001");
    Put(order.InstrumentID, kInstrument);
    order.BSFlag = 'B';
    order.OCFlag = 'O';
    order.PriceType = 'L';
    order.Qty = 1;
    order.SessionID = spi.m_sessionId;
    const double low = spi.m_quote.LowLimit;

    uint64_t sent = 0;
    for (auto _ : state) {
        if (sent - spi.Answered() >= window &&
            !spi.Wait([&] { return sent - spi.Answered() <= window / 2; })) {
            state.SkipWithError("answers stopped coming");
            break;
        }
        order.Price = low + static_cast<double>(sent % 50) * session.Tick();
        std::snprintf(order.OrderRef, sizeof order.OrderRef, "%llu",
                      static_cast<unsigned long long>(sent));
        if (session.Api()->OrderInsertReq(&order, static_cast<unsigned int>(sent + 10)) != 0) {
            state.SkipWithError("request not sent");
            break;
        }
        ++sent;
    }
    const uint64_t answered = spi.Answered();  // in the measured time
    state.SetItemsProcessed(static_cast<int64_t>(answered));
    if (!spi.Wait([&] { return spi.Answered() == sent; }))
        state.SkipWithError("answers missing at the end");
    state.counters["refused"] = static_cast<double>(spi.Refused());
    if (spi.Refused() != 0) state.SkipWithError("orders refused");
}
BENCHMARK(BM_OrderRoundTrips)
    ->Arg(1000)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
