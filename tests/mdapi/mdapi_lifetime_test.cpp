// Release of the market-data API while quotes stream in from kvexsim (market
// stepping every millisecond): from another thread, and from inside a callback
// on the network thread; the same with the network thread busy-polling, which
// must spin when switched on and only then. Once Release has returned (or, from a callback, once that
// callback has returned) no callback may run: the Spi is destroyed right away, so
// under AddressSanitizer a late callback is a use after free, and without it the
// Spi's own check catches it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuExtensions.h"
#include "sim/KvexSim.h"
#include "tests/mdapi/MdTestUtil.h"
#include "tests/support/ThreadCpu.h"

namespace {

using namespace mdtest;

std::atomic<int> g_lateCallbacks{0};  // callbacks after the end of the API's life

// Logs in, subscribes to every instrument of the built-in configuration and
// counts quotes; optionally releases its API from inside a callback.
class CStreamingSpi : public CZenkaOrvuMdSpi {
public:
    enum ReleaseIn { kNowhere, kQuote, kLogin, kSubscription };

    CStreamingSpi(CZenkaOrvuMdApi* api, ReleaseIn where) : m_api(api), m_where(where) {}
    ~CStreamingSpi() override { m_dead = true; }

    void OnFrontConnected() override
    {
        Check();
        ++m_connects;
        CZenkaOrvuReqUserLoginField req;
        std::memset(&req, 0, sizeof req);
        std::strcpy(req.UserID, "10001");
        std::strcpy(req.Password, "123456");
        m_api->ReqUserLogin(&req, 1);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        Check();
        std::string codes[] = {"rb2505", "cu2505", "m2509", "IF2506", "sc2506", "SR509"};
        char* list[6];
        for (int i = 0; i < 6; ++i) list[i] = &codes[i][0];
        m_api->SubscribeMarketData(list, 6);
        if (m_where == kLogin) ReleaseHere();
    }
    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField*, CZenkaOrvuRspInfoField*, int,
                            bool) override
    {
        Check();
        if (m_where == kSubscription) ReleaseHere();
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        Check();
        volatile char c = p->InstrumentID[0];
        (void)c;
        const int n = ++m_quotes;
        if (m_where == kQuote) {
            if (n == 50) ReleaseHere();
        } else if (n == 1) {
            Signal();
        }
    }

    // Waits for the first quote (or the release from inside a callback).
    bool WaitSignal()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return m_signal; });
    }
    int Quotes() const { return m_quotes; }
    int Connects() const { return m_connects; }

private:
    void Check()
    {
        if (m_dead) ++g_lateCallbacks;
    }
    void ReleaseHere()
    {
        m_api->Release();
        // The object is gone; this callback may still finish.
        m_api = nullptr;
        m_where = kNowhere;
        Signal();
    }
    void Signal()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signal = true;
        m_cv.notify_all();
    }

    CZenkaOrvuMdApi* m_api;
    ReleaseIn m_where;
    std::atomic<int> m_quotes{0};
    std::atomic<int> m_connects{0};
    std::atomic<bool> m_dead{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signal = false;
};

class MdLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvexsim::SimOptions o;
        o.tickMs = 1;
        m_sim.reset(new kvexsim::CKvexSim(o));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
        g_lateCallbacks = 0;
    }
    void TearDown() override { m_sim->Stop(); }

    CZenkaOrvuMdApi* Start(std::unique_ptr<CStreamingSpi>& spi, CStreamingSpi::ReleaseIn where,
                           bool busyPoll = false)
    {
        CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
        if (busyPoll) {
            EXPECT_EQ(0, ZenkaMdApiSetBusyPoll(api, 1));
        }
        spi.reset(new CStreamingSpi(api, where));
        api->RegisterSpi(spi.get());
        std::string front = Front(m_sim->QuotePort());
        api->RegisterFront(&front[0]);
        api->Init();
        return api;
    }

    // Release from the test's thread at different points of the stream.
    void ReleaseFromAnotherThreadWhileQuotesArrive(bool busyPoll)
    {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            std::unique_ptr<CStreamingSpi> spi;
            CZenkaOrvuMdApi* api = Start(spi, CStreamingSpi::kNowhere, busyPoll);
            ASSERT_TRUE(spi->WaitSignal());
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * round));
            api->Release();
            spi.reset();  // a callback from now on would use a destroyed object
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(0, g_lateCallbacks.load());
        }
    }

    // Release from inside a quote, the login answer and a subscription answer.
    void ReleaseFromInsideACallback(bool busyPoll)
    {
        const struct {
            const char* name;
            CStreamingSpi::ReleaseIn where;
        } cases[] = {{"quote", CStreamingSpi::kQuote},
                     {"login answer", CStreamingSpi::kLogin},
                     {"subscription answer", CStreamingSpi::kSubscription}};
        for (const auto& k : cases) {
            SCOPED_TRACE(k.name);
            std::unique_ptr<CStreamingSpi> spi;
            Start(spi, k.where, busyPoll);
            ASSERT_TRUE(spi->WaitSignal());
            // Let the releasing callback return and the network thread wind down,
            // then destroy the Spi: nothing may reach it any more.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int quotes = spi->Quotes();
            spi.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(0, g_lateCallbacks.load());
            if (k.where == CStreamingSpi::kQuote) {
                EXPECT_EQ(50, quotes);
            }
        }
    }

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
};

TEST_F(MdLifetime, ReleaseFromAnotherThreadWhileQuotesArrive)
{
    ReleaseFromAnotherThreadWhileQuotesArrive(false);
}

TEST_F(MdLifetime, ReleaseFromInsideACallback) { ReleaseFromInsideACallback(false); }

// RegisterSpi while OnRtnDepthMarketData runs on the network thread: it returns
// only once that callback has returned, so the Spi may be deleted at once (under
// AddressSanitizer a callback still running would touch freed memory); the new
// Spi gets the quotes from then on.
TEST_F(MdLifetime, RegisterSpiWaitsForTheQuoteInProgress)
{
    class CSlowSpi : public CStreamingSpi {
    public:
        using CStreamingSpi::CStreamingSpi;
        void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
        {
            CStreamingSpi::OnRtnDepthMarketData(p);
            if (slow.exchange(false)) {
                inside = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                seen.push_back(p->InstrumentID);  // late in the callback, on the Spi
                finished = true;
            }
        }
        std::atomic<bool> slow{true}, inside{false}, finished{false};
        std::vector<std::string> seen;
    };
    CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
    std::unique_ptr<CSlowSpi> spi(new CSlowSpi(api, CStreamingSpi::kNowhere));
    api->RegisterSpi(spi.get());
    std::string front = Front(m_sim->QuotePort());
    api->RegisterFront(&front[0]);
    api->Init();
    for (int i = 0; i < kWaitMs && !spi->inside.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(spi->inside.load());
    CStreamingSpi next(api, CStreamingSpi::kNowhere);
    api->RegisterSpi(&next);
    EXPECT_TRUE(spi->finished.load()) << "RegisterSpi returned while the quote ran";
    spi.reset();
    for (int i = 0; i < kWaitMs && next.Quotes() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(next.Quotes(), 0);
    api->RegisterSpi(nullptr);
    const int quotes = next.Quotes();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(quotes, next.Quotes());
    api->Release();
    EXPECT_EQ(0, g_lateCallbacks.load());
}

// ---------------------------------------------------------------------------
// The same lives with the network thread busy-polling (ZenkaMdApiSetBusyPoll).

class MdBusyPoll : public MdLifetime {};

TEST_F(MdBusyPoll, QuotesArriveAndComeBackAfterADroppedConnection)
{
    std::unique_ptr<CStreamingSpi> spi;
    CZenkaOrvuMdApi* api = Start(spi, CStreamingSpi::kNowhere, true);
    ASSERT_TRUE(spi->WaitSignal());
    auto waitFor = [&](const std::function<bool()>& done) {
        for (int i = 0; i < kWaitMs && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return spi->Quotes() >= 100; }));
    // Reconnection runs on the loop's timers: the Spi logs in and subscribes
    // again on the new session and the stream goes on.
    m_sim->DropConnections();
    ASSERT_TRUE(waitFor([&] { return spi->Connects() == 2; }));
    const int before = spi->Quotes();
    ASSERT_TRUE(waitFor([&] { return spi->Quotes() >= before + 100; }));
    api->Release();
    spi.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, g_lateCallbacks.load());
}

TEST_F(MdBusyPoll, ReleaseFromAnotherThreadWhileQuotesArrive)
{
    ReleaseFromAnotherThreadWhileQuotesArrive(true);
}

TEST_F(MdBusyPoll, ReleaseFromInsideACallback) { ReleaseFromInsideACallback(true); }

TEST_F(MdBusyPoll, SetOnlyBeforeInit)
{
    EXPECT_EQ(-1, ZenkaMdApiSetBusyPoll(nullptr, 1));
    EXPECT_EQ(-1, ZenkaMdApiSetBusyPoll(nullptr, 0));
    MdClient c(Front(m_sim->QuotePort()));
    EXPECT_EQ(0, ZenkaMdApiSetBusyPoll(c.api, 1));
    EXPECT_EQ(0, ZenkaMdApiSetBusyPoll(c.api, 0));
    c.api->Init();
    EXPECT_EQ(-1, ZenkaMdApiSetBusyPoll(c.api, 1));
    EXPECT_EQ(-1, ZenkaMdApiSetBusyPoll(c.api, 0));
    ASSERT_TRUE(c.spi.WaitCount("OnFrontConnected", 1));
}

// Whether the network thread spins is read from its CPU time while the session
// is idle (connected, not logged in: nothing arrives). The calls before Init
// decide; one after Init is refused and changes nothing.
TEST_F(MdBusyPoll, NetworkThreadSpinsOnlyWhenSwitchedOn)
{
    const int kNone = -1;
    const struct {
        const char* name;
        int before[2];  // calls before Init, kNone for none
        int after;      // a call after Init (refused), kNone for none
        bool spins;
    } cases[] = {
        {"default", {kNone, kNone}, kNone, false},
        {"on", {1, kNone}, kNone, true},
        {"on, then off", {1, 0}, kNone, false},
        {"on, off after Init", {1, kNone}, 0, true},
        {"default, on after Init", {kNone, kNone}, 1, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::set<int> before = threadcpu::Threads();
        MdClient c(Front(m_sim->QuotePort()));
        for (int on : k.before)
            if (on != kNone) {
                ASSERT_EQ(0, ZenkaMdApiSetBusyPoll(c.api, on));
            }
        c.api->Init();
        if (k.after != kNone) {
            EXPECT_EQ(-1, ZenkaMdApiSetBusyPoll(c.api, k.after));
        }
        ASSERT_TRUE(c.spi.WaitCount("OnFrontConnected", 1));
        const std::set<int> started = threadcpu::Started(before, threadcpu::Threads());
        ASSERT_FALSE(started.empty());
        if (k.spins) {
            // A spinning thread takes what the scheduler gives it: wait until
            // it has taken 150 ms, however busy the machine is.
            const double start = threadcpu::CpuMs(started);
            double used = 0;
            for (int i = 0; i < 100 && used < 150; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                used = threadcpu::CpuMs(started) - start;
            }
            EXPECT_GE(used, 150) << "the network thread does not spin";
        } else {
            const double used = threadcpu::CpuMsDuring(started, std::chrono::milliseconds(500));
            EXPECT_LT(used, 50) << "the network thread spins";
        }
    }
}

}  // namespace
