// Lifetimes of the trader object: Release from inside callbacks on both of its
// threads and from another thread while Join waits, answers queued before Init
// or at Release, exceptions thrown by the application, and the trading day
// read while logins rewrite it. Built to run under AddressSanitizer and
// ThreadSanitizer as well. Public interface only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/KvexScript.h"
#include "tests/trader/TraderTestSpi.h"

namespace {

using namespace kvexscript;
using namespace tradertest;
using std::chrono::milliseconds;

const milliseconds kQuiet(150);  // time given to something that must not happen

// A server that answers every login with a session and the day it is told.
class CLoginServer {
public:
    CLoginServer()
        : m_server([this](const Request& r) {
              if (r.service == 116) {
                  std::string day;
                  {
                      std::lock_guard<std::mutex> lock(m_mutex);
                      day = m_day;
                  }
                  return Frame(
                      Api(117, r.requestId, 0,
                          RspInfo(0, "") +
                              Field(1033, Text(1034, "u1") + Text(1081, day) + Text(1470, "") +
                                              Text(1518, "S") + Char(1638, 'A') + Char(1605, 'P') +
                                              Text(1609, "") + Char(1621, 'I') + I64(1638, 5))));
              }
              return std::string();
          })
    {}
    void SetDay(const std::string& day)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_day = day;
    }
    std::string Address() const { return m_server.Address(); }
    ScriptedServer& Server() { return m_server; }

private:
    std::mutex m_mutex;
    std::string m_day = "2024-03-15";
    ScriptedServer m_server;
};

// Waits until no callback runs on spi: the one that released the object returns
// after Release did.
bool LeftCallbacks(CTestSpi& spi)
{
    for (int i = 0; i < 5000 && spi.inside.load() != 0; ++i)
        std::this_thread::sleep_for(milliseconds(1));
    return spi.inside.load() == 0;
}

CZenkaOrvuTraderApi* NewTrader(CTestSpi& spi, const std::string& address)
{
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi(nullptr);
    api->RegisterSpi(&spi);
    std::string front = "tcp://" + address;
    api->RegisterFront(&front[0]);
    return api;
}

TEST(TraderLifecycle, VersionAndStateBeforeInit)
{
    EXPECT_STREQ("V6_7_2", CZenkaOrvuTraderApi::GetApiVersion());
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi(nullptr);
    EXPECT_STREQ("", api->GetTradingDay());
    EXPECT_EQ(-1, api->Join()) << "nothing to wait for before Init";
    api->Release();
}

TEST(TraderLifecycle, AnswersQueuedBeforeInitArriveOnceItRuns)
{
    CLoginServer server;
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    CZenkaOrvuReqAuthenticateField auth;
    std::memset(&auth, 0, sizeof auth);
    Put(auth.UserID, "u1");
    ASSERT_EQ(0, api->ReqAuthenticate(&auth, 1));
    ASSERT_EQ(0, api->ReqUserAuthMethod(nullptr, 2));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(0, spi.calls.load());
    api->Init();
    api->Init();  // a second Init changes nothing
    ASSERT_TRUE(spi.log.WaitCount("OnRspAuthenticate", 1));
    ASSERT_TRUE(spi.log.WaitCount("OnRspUserAuthMethod", 1));
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(1, server.Server().Accepted());
    EXPECT_EQ(1u, spi.log.Count("OnFrontConnected"));
    api->Release();
}

TEST(TraderLifecycle, ReleaseBeforeInitDiscardsQueuedAnswers)
{
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    CZenkaOrvuSettlementInfoConfirmField confirm;
    std::memset(&confirm, 0, sizeof confirm);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(0, api->ReqSettlementInfoConfirm(&confirm, i));
    api->Release();  // the copies go with the queue (the leak checker sees to it)
    EXPECT_EQ(0, spi.calls.load());
}

TEST(TraderLifecycle, NoCallbackAfterReleaseReturns)
{
    CLoginServer server;
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    api->Init();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    CZenkaOrvuSettlementInfoConfirmField confirm;
    std::memset(&confirm, 0, sizeof confirm);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(0, api->ReqSettlementInfoConfirm(&confirm, i));
    for (uint32_t n = 1; n <= 50; ++n)
        server.Server().Push(Frame(Api(1, 124, n, Field(1148, Text(1056, "1")))));
    api->Release();
    EXPECT_EQ(0, spi.inside.load());
    const int calls = spi.calls.load();
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls, spi.calls.load());
}

// Release inside a callback of the back end's network thread: the object goes
// once the thread has left the callback; nothing follows.
TEST(TraderLifecycle, ReleaseInsideANetworkThreadCallback)
{
    CLoginServer server;
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    std::promise<void> go, released;
    std::shared_future<void> goSignal = go.get_future().share();
    spi.hook = [&](const char* name) {
        if (std::strcmp(name, "OnRspUserLogin") == 0) {
            goSignal.wait();  // the test has stopped touching the object
            api->Release();
            released.set_value();
        }
    };
    api->Init();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    std::future<int> joined = std::async(std::launch::async, [api] { return api->Join(); });
    EXPECT_EQ(std::future_status::timeout, joined.wait_for(kQuiet));
    CZenkaOrvuReqUserLoginField login = LoginReq("u1");
    ASSERT_EQ(0, api->ReqUserLogin(&login, 1));
    go.set_value();
    ASSERT_EQ(std::future_status::ready, released.get_future().wait_for(milliseconds(5000)));
    ASSERT_EQ(std::future_status::ready, joined.wait_for(milliseconds(5000)));
    EXPECT_EQ(0, joined.get());
    ASSERT_TRUE(LeftCallbacks(spi));
    const int calls = spi.calls.load();
    server.Server().Push(Frame(Api(1, 124, 1, Field(1148, Text(1056, "1")))));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls, spi.calls.load());
}

// Release inside an answer on the io thread, while another thread waits in
// Join: the queued answers behind it are discarded, Join returns 0.
TEST(TraderLifecycle, ReleaseInsideAnIoThreadCallback)
{
    CLoginServer server;
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    std::promise<void> go, released;
    std::shared_future<void> goSignal = go.get_future().share();
    spi.hook = [&](const char* name) {
        if (std::strcmp(name, "OnRspUserAuthMethod") == 0) {
            goSignal.wait();  // the test has stopped touching the object
            api->Release();
            released.set_value();
        }
    };
    api->Init();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    std::future<int> joined = std::async(std::launch::async, [api] { return api->Join(); });
    EXPECT_EQ(std::future_status::timeout, joined.wait_for(kQuiet));
    for (int i = 1; i < 50; ++i) ASSERT_EQ(0, api->ReqUserAuthMethod(nullptr, i));
    go.set_value();
    ASSERT_EQ(std::future_status::ready, released.get_future().wait_for(milliseconds(5000)));
    ASSERT_EQ(std::future_status::ready, joined.wait_for(milliseconds(5000)));
    EXPECT_EQ(0, joined.get());
    ASSERT_TRUE(LeftCallbacks(spi));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(1u, spi.log.Count("OnRspUserAuthMethod"));
}

TEST(TraderLifecycle, ReleaseFromAnotherThreadWhileJoinWaits)
{
    CLoginServer server;
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    api->Init();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    std::future<int> joined = std::async(std::launch::async, [api] { return api->Join(); });
    EXPECT_EQ(std::future_status::timeout, joined.wait_for(kQuiet));
    std::thread releaser([api] { api->Release(); });
    releaser.join();
    ASSERT_EQ(std::future_status::ready, joined.wait_for(milliseconds(5000)));
    EXPECT_EQ(0, joined.get());
}

// Exceptions out of the application's callbacks, on both threads: the session,
// the io thread and the reconnection go on.
TEST(TraderLifecycle, ExceptionsFromCallbacksAreCaught)
{
    CLoginServer server;
    CTestSpi spi;
    spi.hook = [](const char*) { throw std::runtime_error("application failure"); };
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    api->Init();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    CZenkaOrvuReqUserLoginField login = LoginReq("u1");
    ASSERT_EQ(0, api->ReqUserLogin(&login, 1));
    ASSERT_TRUE(spi.log.WaitCount("OnRspUserLogin", 1));
    ASSERT_EQ(0, api->ReqUserAuthMethod(nullptr, 2));
    ASSERT_EQ(0, api->ReqUserAuthMethod(nullptr, 3));
    ASSERT_TRUE(spi.log.WaitCount("OnRspUserAuthMethod", 2));
    server.Server().Push(Frame(Api(1, 124, 1, Field(1148, Text(1056, "1")))));
    server.Server().Push(Frame(Api(1, 124, 2, Field(1148, Text(1056, "2")))));
    ASSERT_TRUE(spi.log.WaitCount("OnRtnOrder", 2));
    // A dropped connection is reported and the trader reconnects.
    server.Server().Drop();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontDisconnected", 1));
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 2));
    ASSERT_EQ(0, api->ReqUserLogin(&login, 4));
    ASSERT_TRUE(spi.log.WaitCount("OnRspUserLogin", 2));
    api->Release();
}

// RegisterSpi while a callback runs on another thread, on each thread that
// delivers: it returns only once that callback has returned, so the Spi may be
// deleted right after (under AddressSanitizer a callback still running would
// touch freed memory). A new Spi gets the callbacks from then on.
TEST(TraderLifecycle, RegisterSpiWaitsForTheCallbackInProgress)
{
    const struct {
        const char* name;
        const char* callback;
        std::function<void(CZenkaOrvuTraderApi*, CLoginServer&, uint32_t)> cause;  // n-th time
    } cases[] = {
        {"network thread", "OnRtnOrder",
         [](CZenkaOrvuTraderApi*, CLoginServer& server, uint32_t n) {
             server.Server().Push(Frame(Api(1, 124, n, Field(1148, Text(1056, "1")))));
         }},
        {"io thread", "OnRspUserAuthMethod",
         [](CZenkaOrvuTraderApi* api, CLoginServer&, uint32_t n) {
             api->ReqUserAuthMethod(nullptr, static_cast<int>(n));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLoginServer server;
        std::unique_ptr<CTestSpi> spi(new CTestSpi);
        std::atomic<bool> inside(false), finished(false);
        const std::string callback = c.callback;
        CTestSpi* raw = spi.get();
        spi->hook = [&, raw](const char* name) {
            if (callback != name) return;
            inside = true;
            std::this_thread::sleep_for(milliseconds(100));
            raw->log.Add("still here");  // touches the Spi late in the callback
            finished = true;
        };
        CZenkaOrvuTraderApi* api = NewTrader(*spi, server.Address());
        api->Init();
        ASSERT_TRUE(spi->log.WaitCount("OnFrontConnected", 1));
        c.cause(api, server, 1);
        for (int i = 0; i < 5000 && !inside.load(); ++i)
            std::this_thread::sleep_for(milliseconds(1));
        ASSERT_TRUE(inside.load());
        CTestSpi next;
        api->RegisterSpi(&next);
        EXPECT_TRUE(finished.load()) << "RegisterSpi returned while " << c.callback << " ran";
        spi.reset();
        c.cause(api, server, 2);
        EXPECT_TRUE(next.log.WaitCount(c.callback, 1));
        api->RegisterSpi(nullptr);
        api->Release();
    }
}

// GetTradingDay read on one thread while login answers change the day on the
// network thread: always a whole day, at the address taken before the first
// login.
TEST(TraderLifecycle, TradingDayIsNeverHalfWritten)
{
    CLoginServer server;
    CTestSpi spi;
    CZenkaOrvuTraderApi* api = NewTrader(spi, server.Address());
    const char* const before = api->GetTradingDay();
    api->Init();
    ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    std::atomic<bool> stop(false);
    std::atomic<int> bad(0);
    std::thread reader([&] {
        while (!stop.load()) {
            const std::string day = api->GetTradingDay();
            if (day != "" && day != "20240315" && day != "20240318") ++bad;
        }
    });
    const char* days[] = {"2024-03-15", "2024-03-18"};
    for (int i = 0; i < 40; ++i) {
        server.SetDay(days[i % 2]);
        CZenkaOrvuReqUserLoginField login = LoginReq("u1");
        ASSERT_EQ(0, api->ReqUserLogin(&login, i));
        ASSERT_TRUE(spi.log.WaitCount("OnRspUserLogin", static_cast<size_t>(i + 1)));
        EXPECT_STREQ(i % 2 ? "20240318" : "20240315", api->GetTradingDay());
        EXPECT_STREQ(i % 2 ? "20240318" : "20240315", before);
        EXPECT_EQ(before, api->GetTradingDay());
    }
    stop = true;
    reader.join();
    EXPECT_EQ(0, bad.load());
    api->Release();
}

}  // namespace
