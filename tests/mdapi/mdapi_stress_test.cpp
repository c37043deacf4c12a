// The market-data object's lifetime, a thousand times over, while kvexsim
// streams quotes: create, Init, log in, subscribe, RegisterSpi to another Spi
// and to null and back, then Release from the application thread, from inside
// OnRtnDepthMarketData on the network thread, or from the application thread
// after a third thread has called Join. Each round's Spis are destroyed as soon as
// the object is gone, so a late callback is a use after free under
// AddressSanitizer; the ThreadSanitizer build checks the hand-overs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "ZenkaOrvuMdApi.h"
#include "sim/KvexSim.h"
#include "tests/support/Stress.h"
#include "tests/mdapi/MdTestUtil.h"

namespace {

using std::chrono::milliseconds;

using stress::Rounds;
using stress::WaitUntil;

enum class ReleaseIn { kApplication, kQuote, kWhileJoinWaits };

class CStressSpi : public CZenkaOrvuMdSpi {
public:
    CStressSpi(CZenkaOrvuMdApi* api, ReleaseIn where) : m_api(api), m_where(where) {}
    ~CStressSpi() override { m_alive = 0; }

    void OnFrontConnected() override { Touch(connected); }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        Touch(loggedIn);
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField*) override
    {
        Touch(quotes);
        if (m_where == ReleaseIn::kQuote && armed && !m_releasing.exchange(true)) {
            m_api->Release();
            released = true;  // nothing of this callback touches the Spi after it
        }
    }

    std::atomic<int> connected{0}, loggedIn{0}, quotes{0};
    std::atomic<bool> armed{false};  // Release only once the test's Spi switches are done
    std::atomic<bool> released{false};

private:
    void Touch(std::atomic<int>& counter)
    {
        EXPECT_EQ(m_alive, 1) << "a callback reached a destroyed Spi";
        ++counter;
    }

    CZenkaOrvuMdApi* m_api;
    ReleaseIn m_where;
    std::atomic<bool> m_releasing{false};
    volatile int m_alive = 1;
};

TEST(MdStress, CreateUseAndReleaseOnEveryThread)
{
    kvexsim::SimOptions o;
    o.tickMs = 1;
    o.tradingDay = "2025-03-14";
    kvexsim::CKvexSim sim(o);
    ASSERT_EQ(0, sim.Start()) << sim.Error();
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const ReleaseIn where = static_cast<ReleaseIn>(round % 3);
        SCOPED_TRACE("round " + std::to_string(round));
        CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
        std::unique_ptr<CStressSpi> first(new CStressSpi(api, ReleaseIn::kApplication));
        std::unique_ptr<CStressSpi> second(new CStressSpi(api, where));
        api->RegisterSpi(first.get());
        std::string front = mdtest::Front(sim.QuotePort());
        api->RegisterFront(&front[0]);
        api->Init();
        ASSERT_TRUE(WaitUntil([&] { return first->connected.load() > 0; }));
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        std::strcpy(login.UserID, "10001");
        std::strcpy(login.Password, "123456");
        ASSERT_EQ(0, api->ReqUserLogin(&login, 1));
        ASSERT_TRUE(WaitUntil([&] { return first->loggedIn.load() > 0; }));
        char rb[] = "rb2505", cu[] = "cu2505";
        char* codes[] = {rb, cu};
        ASSERT_EQ(0, api->SubscribeMarketData(codes, 2));
        ASSERT_TRUE(WaitUntil([&] { return first->quotes.load() > 0; }));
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
        case ReleaseIn::kQuote:
            ASSERT_TRUE(WaitUntil([&] { return second->released.load(); }));
            std::this_thread::sleep_for(milliseconds(2));
            break;
        case ReleaseIn::kWhileJoinWaits:
            // The object has no thread to wait for: Join answers at once.
            joiner = std::thread([api] { EXPECT_EQ(0, api->Join()); });
            joiner.join();
            api->Release();
            break;
        }
        second.reset();
    }
    sim.Stop();
}

}  // namespace
