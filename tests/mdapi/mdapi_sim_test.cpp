// The market-data interface end to end against kvexsim in this process, through
// the public interface only: login and the trading day, subscriptions of a known
// and an unknown instrument, the depth quotes of the known one, unsubscription,
// and logging in and subscribing again after a dropped connection. The market
// stands still between TickNow calls (one step an hour otherwise).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/KvexSim.h"
#include "sim/SimResults.h"
#include "tests/mdapi/MdTestUtil.h"

namespace {

using namespace mdtest;

kvexsim::SimOptions Options()
{
    kvexsim::SimOptions o;  // built-in accounts and instruments
    o.tradingDay = "2025-03-14";
    o.tickMs = 3600000;
    return o;
}

class MdSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sim.reset(new kvexsim::CKvexSim(Options()));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    void TearDown() override
    {
        m_clients.clear();
        m_sim->Stop();
    }
    // A client that has connected (and logged in as 10001 when asked).
    MdClient* Client(bool login)
    {
        m_clients.emplace_back(new MdClient(Front(m_sim->QuotePort())));
        MdClient* c = m_clients.back().get();
        c->api->Init();
        if (!c->spi.WaitCount("OnFrontConnected", 1)) {
            ADD_FAILURE() << "no connection";
            return nullptr;
        }
        if (login && !LogIn(*c, 1)) return nullptr;
        return c;
    }
    // Logs in as 10001; the nth login answer must be a success.
    bool LogIn(MdClient& c, size_t nth)
    {
        if (c.Login("10001", "123456") != 0 || !c.spi.WaitCount("OnRspUserLogin", nth)) {
            ADD_FAILURE() << "no login answer";
            return false;
        }
        const MdEvent e = c.spi.Last("OnRspUserLogin");
        EXPECT_EQ(0, e.info.ErrorID) << e.info.ErrorMsg;
        return e.info.ErrorID == 0;
    }
    // A round trip after everything sent so far: once it is answered, every quote
    // pushed before it has arrived.
    void Settle(MdClient& c)
    {
        const size_t n = c.spi.Count("OnRspUnSubMarketData");
        ASSERT_EQ(0, c.Unsubscribe({"settle"}));
        ASSERT_TRUE(c.spi.WaitCount("OnRspUnSubMarketData", n + 1));
    }

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
    std::vector<std::unique_ptr<MdClient>> m_clients;
};

TEST_F(MdSim, LoginGivesTheTradingDay)
{
    MdClient* c = Client(false);
    ASSERT_NE(nullptr, c);
    EXPECT_STREQ("", c->api->GetTradingDay());

    ASSERT_EQ(0, c->Login("10001", "wrong", 3));
    ASSERT_TRUE(c->spi.WaitCount("OnRspUserLogin", 1));
    MdEvent e = c->spi.Last("OnRspUserLogin");
    EXPECT_TRUE(e.hasInfo);
    EXPECT_EQ(kvexsim::kSimLoginFailed.code, e.info.ErrorID);
    EXPECT_EQ(kvexsim::kSimLoginFailed.text, std::string(e.info.ErrorMsg));
    EXPECT_EQ(3, e.requestId);

    ASSERT_EQ(0, c->Login("10001", "123456", 4));
    ASSERT_TRUE(c->spi.WaitCount("OnRspUserLogin", 2));
    e = c->spi.Last("OnRspUserLogin");
    EXPECT_EQ(0, e.info.ErrorID) << e.info.ErrorMsg;
    EXPECT_EQ(4, e.requestId);
    EXPECT_TRUE(e.isLast);
    ASSERT_TRUE(e.hasRecord);
    EXPECT_STREQ("20250314", e.login.TradingDay);
    EXPECT_EQ("20250314", e.tradingDayDuringCall);
    EXPECT_STREQ("20250314", c->api->GetTradingDay());
    EXPECT_STREQ("10001", e.login.UserID);
    EXPECT_STREQ("9999", e.login.BrokerID);
    EXPECT_STRNE("", e.login.SystemName);

    ASSERT_EQ(0, c->api->ReqUserLogout(nullptr, 5));
    ASSERT_TRUE(c->spi.WaitCount("OnRspUserLogout", 1));
    e = c->spi.Last("OnRspUserLogout");
    EXPECT_EQ(0, e.info.ErrorID) << e.info.ErrorMsg;
    EXPECT_STREQ("10001", e.logout.UserID);
    EXPECT_STREQ("20250314", c->api->GetTradingDay());
}

TEST_F(MdSim, SubscribedQuotesUntilUnsubscribed)
{
    MdClient* c = Client(true);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(0, c->Subscribe({"rb2505", "zz9999"}));
    ASSERT_TRUE(c->spi.WaitCount("OnRspSubMarketData", 2));
    const std::vector<MdEvent> events = c->spi.Events();
    std::vector<MdEvent> answers;
    for (const MdEvent& e : events)
        if (e.name == "OnRspSubMarketData") answers.push_back(e);
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(0, answers[0].info.ErrorID) << answers[0].info.ErrorMsg;
    EXPECT_STREQ("rb2505", answers[0].instrument.InstrumentID);
    EXPECT_EQ(0, answers[0].requestId);
    EXPECT_TRUE(answers[0].isLast);
    // The server's refusal, code and text as it sent them.
    EXPECT_EQ(kvexsim::kSimUnknownInstrument.code, answers[1].info.ErrorID);
    EXPECT_EQ(kvexsim::kSimUnknownInstrument.text, std::string(answers[1].info.ErrorMsg));

    // The current quote at once, then one per market step.
    ASSERT_TRUE(c->spi.WaitCount("OnRtnDepthMarketData", 1, "rb2505"));
    m_sim->TickNow();
    ASSERT_TRUE(c->spi.WaitCount("OnRtnDepthMarketData", 2, "rb2505"));
    const CZenkaOrvuDepthMarketDataField d = c->spi.Last("OnRtnDepthMarketData").depth;
    EXPECT_STREQ("20250314", d.TradingDay);
    EXPECT_STREQ("SHFE", d.ExchangeID);
    EXPECT_STREQ("rb2505", d.InstrumentID);
    EXPECT_EQ(3300.0, d.PreSettlementPrice);
    EXPECT_EQ(3296.0, d.PreClosePrice);
    EXPECT_EQ(1856420.0, d.PreOpenInterest);
    EXPECT_EQ(3531.0, d.UpperLimitPrice);
    EXPECT_EQ(3069.0, d.LowerLimitPrice);
    EXPECT_EQ(d.LastPrice, d.ClosePrice);
    EXPECT_GE(d.LastPrice, d.LowerLimitPrice);
    EXPECT_LE(d.LastPrice, d.UpperLimitPrice);
    EXPECT_LE(d.LowestPrice, d.HighestPrice);
    EXPECT_GE(d.Volume, 0);
    EXPECT_GT(d.OpenInterest, 0.0);
    EXPECT_EQ(8u, std::string(d.UpdateDate).size());
    EXPECT_EQ(8u, std::string(d.UpdateTime).size());
    // A sane book of five levels: bids falling, asks rising, none crossed.
    const double bids[5] = {d.BidPrice1, d.BidPrice2, d.BidPrice3, d.BidPrice4, d.BidPrice5};
    const double asks[5] = {d.AskPrice1, d.AskPrice2, d.AskPrice3, d.AskPrice4, d.AskPrice5};
    const int bidQty[5] = {d.BidVolume1, d.BidVolume2, d.BidVolume3, d.BidVolume4, d.BidVolume5};
    const int askQty[5] = {d.AskVolume1, d.AskVolume2, d.AskVolume3, d.AskVolume4, d.AskVolume5};
    EXPECT_LT(bids[0], asks[0]);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_GT(bidQty[i], 0);
        EXPECT_GT(askQty[i], 0);
        EXPECT_GE(bids[i], d.LowerLimitPrice);
        EXPECT_LE(asks[i], d.UpperLimitPrice);
        if (i > 0) {
            EXPECT_LT(bids[i], bids[i - 1]);
            EXPECT_GT(asks[i], asks[i - 1]);
        }
    }

    // Unsubscribed: no quote of the next step.
    ASSERT_EQ(0, c->Unsubscribe({"rb2505"}));
    ASSERT_TRUE(c->spi.WaitCount("OnRspUnSubMarketData", 1));
    const MdEvent u = c->spi.Last("OnRspUnSubMarketData");
    EXPECT_EQ(0, u.info.ErrorID) << u.info.ErrorMsg;
    EXPECT_STREQ("rb2505", u.instrument.InstrumentID);
    const size_t before = c->spi.Quotes("rb2505");
    m_sim->TickNow();
    Settle(*c);
    EXPECT_EQ(before, c->spi.Quotes("rb2505"));
    EXPECT_EQ(0u, c->spi.Quotes("zz9999"));
}

TEST_F(MdSim, LogInAndSubscribeAgainAfterADroppedConnection)
{
    MdClient* c = Client(true);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(0, c->Subscribe({"rb2505"}));
    ASSERT_TRUE(c->spi.WaitCount("OnRtnDepthMarketData", 1, "rb2505"));

    m_sim->DropConnections();
    ASSERT_TRUE(c->spi.WaitCount("OnFrontDisconnected", 1));
    EXPECT_EQ(0, c->spi.Last("OnFrontDisconnected").reason);
    ASSERT_TRUE(c->spi.WaitCount("OnFrontConnected", 2));

    // A new session: nothing of the old one is renewed by the library.
    m_sim->TickNow();
    Settle(*c);
    const size_t before = c->spi.Quotes("rb2505");
    EXPECT_EQ(1u, c->spi.Count("OnRspUserLogin"));

    ASSERT_TRUE(LogIn(*c, 2));
    EXPECT_STREQ("20250314", c->api->GetTradingDay());
    ASSERT_EQ(0, c->Subscribe({"rb2505"}));
    ASSERT_TRUE(c->spi.WaitCount("OnRspSubMarketData", 2));
    EXPECT_EQ(0, c->spi.Last("OnRspSubMarketData").info.ErrorID);
    EXPECT_TRUE(c->spi.WaitCount("OnRtnDepthMarketData", before + 1, "rb2505"));
    m_sim->TickNow();
    EXPECT_TRUE(c->spi.WaitCount("OnRtnDepthMarketData", before + 2, "rb2505"));
}

}  // namespace
