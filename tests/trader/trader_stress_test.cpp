// The trader object's lifetime, a thousand times over, while order events
// stream in from kvexsim: create, Init, log in, an order, RegisterSpi to
// another Spi and to null and back, then Release from the application thread,
// from inside a callback on the network thread, from inside one on the io
// thread, or from the application thread while a third thread waits in Join.
// Each round's Spis are destroyed as soon as the object is gone, so a callback
// that comes late is a use after free under AddressSanitizer, and the
// ThreadSanitizer build checks the hand-overs between the threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "ZenkaOrvuTraderApi.h"
#include "sim/KvexSim.h"
#include "tests/support/Stress.h"

namespace {

using std::chrono::milliseconds;

using stress::Rounds;
using stress::WaitUntil;

enum class ReleaseIn { kApplication, kNetworkCallback, kIoCallback, kWhileJoinWaits };

class CStressSpi : public CZenkaOrvuTraderSpi {
public:
    CStressSpi(CZenkaOrvuTraderApi* api, ReleaseIn where) : m_api(api), m_where(where) {}
    ~CStressSpi() override { m_alive = 0; }

    void OnFrontConnected() override { Touch(connected); }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        if (info && info->ErrorID == 0) Touch(loggedIn);
    }
    void OnRtnOrder(CZenkaOrvuOrderField*) override
    {
        Touch(events);
        if (m_where == ReleaseIn::kNetworkCallback) ReleaseHere();
    }
    void OnRtnTrade(CZenkaOrvuTradeField*) override { Touch(events); }
    void OnRspOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        Touch(events);
        if (m_where == ReleaseIn::kNetworkCallback) ReleaseHere();
    }
    void OnRspQryInvestor(CZenkaOrvuInvestorField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        Touch(events);
        if (m_where == ReleaseIn::kIoCallback) ReleaseHere();
    }

    std::atomic<int> connected{0}, loggedIn{0}, events{0};
    std::atomic<bool> armed{false};  // Release only once the test's Spi switches are done
    std::atomic<bool> released{false};

private:
    void Touch(std::atomic<int>& counter)
    {
        EXPECT_EQ(m_alive, 1) << "a callback reached a destroyed Spi";
        ++counter;
    }
    void ReleaseHere()
    {
        if (!armed || m_releasing.exchange(true)) return;
        m_api->Release();
        released = true;  // nothing of this callback touches the Spi after it
    }

    CZenkaOrvuTraderApi* m_api;
    ReleaseIn m_where;
    std::atomic<bool> m_releasing{false};
    volatile int m_alive = 1;
};

class TraderStress : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvexsim::SimOptions o;
        o.tickMs = 1;
        o.tradingDay = "2025-03-14";
        m_sim.reset(new kvexsim::CKvexSim(o));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    std::unique_ptr<kvexsim::CKvexSim> m_sim;
};

CZenkaOrvuInputOrderField Order(int round)
{
    CZenkaOrvuInputOrderField o;
    std::memset(&o, 0, sizeof o);
    std::strcpy(o.InstrumentID, "rb2505");
    std::strcpy(o.ExchangeID, "SHFE");
    // Buy one lot, then close it today: the account's position stays small.
    o.Direction = round % 2 ? '1' : '0';
    o.OffsetFlags[0] = round % 2 ? '3' : '0';
    o.PriceType = '1';  // market
    o.Volume = 1;
    o.TimeCondition = '1';
    o.VolumeCondition = '1';
    return o;
}

TEST_F(TraderStress, CreateUseAndReleaseOnEveryThread)
{
    const std::string front = "tcp://127.0.0.1:" + std::to_string(m_sim->TradePort());
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const ReleaseIn where = static_cast<ReleaseIn>(round % 4);
        SCOPED_TRACE("round " + std::to_string(round));
        CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        std::unique_ptr<CStressSpi> first(new CStressSpi(api, ReleaseIn::kApplication));
        std::unique_ptr<CStressSpi> second(new CStressSpi(api, where));
        api->RegisterSpi(first.get());
        api->SubscribePrivateTopic(ZENKA_RESUME_NEW_ONLY);  // the account's order events
        std::string f = front;
        api->RegisterFront(&f[0]);
        api->Init();
        ASSERT_TRUE(WaitUntil([&] { return first->connected.load() > 0; }));
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        std::strcpy(login.UserID, "10001");
        std::strcpy(login.Password, "123456");
        ASSERT_EQ(0, api->ReqUserLogin(&login, 1));
        ASSERT_TRUE(WaitUntil([&] { return first->loggedIn.load() > 0; }));
        CZenkaOrvuInputOrderField order = Order(round);
        ASSERT_EQ(0, api->ReqOrderInsert(&order, 2));
        // Events of that order come to one Spi or the other, or to none.
        api->RegisterSpi(second.get());
        api->RegisterSpi(nullptr);
        first.reset();
        api->RegisterSpi(second.get());
        second->armed = true;

        std::thread joiner;
        switch (where) {
        case ReleaseIn::kApplication:
            api->Release();
            break;
        case ReleaseIn::kNetworkCallback:
            order = Order(round + 1);
            ASSERT_EQ(0, api->ReqOrderInsert(&order, 3));
            ASSERT_TRUE(WaitUntil([&] { return second->released.load(); }));
            break;
        case ReleaseIn::kIoCallback:
            ASSERT_EQ(0, api->ReqQryInvestor(nullptr, 4));
            ASSERT_TRUE(WaitUntil([&] { return second->released.load(); }));
            break;
        case ReleaseIn::kWhileJoinWaits: {
            std::atomic<bool> joining(false);
            joiner = std::thread([api, &joining] {
                joining = true;
                EXPECT_EQ(0, api->Join());
            });
            ASSERT_TRUE(WaitUntil([&] { return joining.load(); }));
            std::this_thread::sleep_for(milliseconds(20));  // Join is waiting by then
            api->Release();
            joiner.join();
            break;
        }
        }
        // Released from inside a callback, the object goes once that callback
        // has returned; give it the moment, then nothing may reach the Spi.
        if (where == ReleaseIn::kNetworkCallback || where == ReleaseIn::kIoCallback)
            std::this_thread::sleep_for(milliseconds(2));
        second.reset();
    }
}

}  // namespace
