// Both interfaces in one normally linked process (built twice, once per link
// order), against kvexsim in the same process: the trader logs in and asks for a
// depth snapshot while the market-data API logs in and receives pushed quotes.
// Each library decodes with its own dictionary and field-set reader; one bound to
// the other's would misplace members whose dictionary positions differ (the
// exchange code, the depth levels). The market stands still between steps, so
// the snapshot and the pushed quote describe the same moment.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "ZenkaOrvuTraderApi.h"
#include "sim/KvexSim.h"
#include "tests/mdapi/MdTestUtil.h"

namespace {

using namespace mdtest;

class CTraderSpi : public CZenkaOrvuTraderSpi {
public:
    void OnFrontConnected() override { Set(m_connected); }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* p, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loginError = info ? info->ErrorID : -1;
        if (p) m_tradingDay = p->TradingDay;
        m_loggedIn = true;
        m_cv.notify_all();
    }
    void OnRspQryDepthMarketData(CZenkaOrvuDepthMarketDataField* p, CZenkaOrvuRspInfoField* info,
                                 int, bool bIsLast) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (p) m_snapshot = *p;
        m_snapshotError = info ? info->ErrorID : 0;
        m_answered = m_answered || bIsLast;
        m_cv.notify_all();
    }

    bool Wait(bool CTraderSpi::*flag)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return this->*flag; });
    }

    bool m_connected = false;
    bool m_loggedIn = false;
    bool m_answered = false;
    int m_loginError = -1;
    int m_snapshotError = -1;
    std::string m_tradingDay;
    CZenkaOrvuDepthMarketDataField m_snapshot{};

private:
    void Set(bool& flag)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        flag = true;
        m_cv.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

TEST(BothInterfaces, EachLibraryDecodesWithItsOwnDictionary)
{
    kvexsim::SimOptions options;
    options.tradingDay = "2025-03-14";
    options.tickMs = 3600000;
    kvexsim::CKvexSim sim(options);
    ASSERT_EQ(0, sim.Start()) << sim.Error();

    CTraderSpi traderSpi;
    CZenkaOrvuTraderApi* trader = CZenkaOrvuTraderApi::CreateOrvuTraderApi();
    trader->RegisterSpi(&traderSpi);
    std::string tradeFront = Front(sim.TradePort());
    trader->RegisterFront(&tradeFront[0]);
    trader->Init();

    MdClient md(Front(sim.QuotePort()));
    md.api->Init();

    ASSERT_TRUE(traderSpi.Wait(&CTraderSpi::m_connected));
    CZenkaOrvuReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    std::strcpy(login.UserID, "10001");
    std::strcpy(login.Password, "123456");
    ASSERT_EQ(0, trader->ReqUserLogin(&login, 1));
    ASSERT_TRUE(md.spi.WaitCount("OnFrontConnected", 1));
    ASSERT_EQ(0, md.Login("10001", "123456"));
    ASSERT_TRUE(md.spi.WaitCount("OnRspUserLogin", 1));
    ASSERT_EQ(0, md.Subscribe({"rb2505", "IF2506"}));
    ASSERT_TRUE(md.spi.WaitCount("OnRtnDepthMarketData", 1, "rb2505"));
    ASSERT_TRUE(md.spi.WaitCount("OnRtnDepthMarketData", 1, "IF2506"));

    ASSERT_TRUE(traderSpi.Wait(&CTraderSpi::m_loggedIn));
    EXPECT_EQ(0, traderSpi.m_loginError);
    EXPECT_EQ("20250314", traderSpi.m_tradingDay);
    EXPECT_STREQ("20250314", md.api->GetTradingDay());

    CZenkaOrvuQryDepthMarketDataField query;
    std::memset(&query, 0, sizeof query);
    std::strcpy(query.InstrumentID, "rb2505");
    ASSERT_EQ(0, trader->ReqQryDepthMarketData(&query, 2));
    ASSERT_TRUE(traderSpi.Wait(&CTraderSpi::m_answered));
    EXPECT_EQ(0, traderSpi.m_snapshotError);

    const CZenkaOrvuDepthMarketDataField& s = traderSpi.m_snapshot;
    CZenkaOrvuDepthMarketDataField q{};
    for (const MdEvent& e : md.spi.Events())
        if (e.name == "OnRtnDepthMarketData" && std::string("rb2505") == e.depth.InstrumentID)
            q = e.depth;
    // The same moment of the market through both libraries.
    EXPECT_STREQ("rb2505", s.InstrumentID);
    EXPECT_STREQ("SHFE", s.ExchangeID);
    EXPECT_STREQ("SHFE", q.ExchangeID);
    EXPECT_STREQ("20250314", s.TradingDay);
    EXPECT_STREQ("20250314", q.TradingDay);
    EXPECT_EQ(q.LastPrice, s.LastPrice);
    EXPECT_EQ(q.Volume, s.Volume);
    EXPECT_EQ(q.OpenInterest, s.OpenInterest);
    EXPECT_EQ(q.UpperLimitPrice, s.UpperLimitPrice);
    EXPECT_EQ(q.BidPrice1, s.BidPrice1);
    EXPECT_EQ(q.BidVolume1, s.BidVolume1);
    EXPECT_EQ(q.AskPrice1, s.AskPrice1);
    EXPECT_EQ(q.AskVolume1, s.AskVolume1);
    // Levels 2 to 5 come with the pushed quote only.
    EXPECT_EQ(0.0, s.BidPrice2);
    EXPECT_EQ(0, s.AskVolume5);
    EXPECT_LT(q.BidPrice2, q.BidPrice1);
    EXPECT_GT(q.AskPrice5, q.AskPrice4);
    EXPECT_GT(q.AskVolume5, 0);

    for (const MdEvent& e : md.spi.Events()) {
        if (e.name == "OnRtnDepthMarketData" && std::string("IF2506") == e.depth.InstrumentID) {
            EXPECT_STREQ("CFFEX", e.depth.ExchangeID);
        }
    }

    trader->Release();
}

}  // namespace
