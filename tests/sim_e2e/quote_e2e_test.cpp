// kvexsim end to end through the quote client: login, subscriptions and the
// quotes pushed at once and on every market step, unsubscription, bars of every
// kind and the day's trade details. The market is frozen between TickNow calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "sim/KvexSim.h"
#include "sim/SimResults.h"
#include "tests/support/SimE2E.h"

namespace {

using namespace sime2e;

// Quote client used by every test: each request helper fills a zeroed request, sends it through
// the given API method and returns what arrived under the named response callback, one Event from
// AskOne or a list from Ask.
class CQuoteClient : public CSimClient<CKVEXQuotApi, CKVEXQuotSpi> {
public:
    explicit CQuoteClient(unsigned short port) : CSimClient(CKVEXQuotApi::CreateKVEXQuotApi(), port)
    {}

    Event Login(const std::string& investor, const std::string& password)
    {
        // Zero-initialised, so any member not Put stays empty.
        stKVEXLoginReq req{};
        Put(req.InvestorID, investor);
        Put(req.InvestorPassword, password);
        return AskOne(&CKVEXQuotApi::LoginReq, req, "OnLoginRsp");
    }
    Event Subscribe(const std::string& instrument)
    {
        stKVEXQuotSubscribeReq req{};
        // The investor is fixed at "10001" whoever logged in; LoginFirst logs in as 10002 and
        // still expects this subscription to succeed.
        Put(req.InvestorID, "10001");
        Put(req.InstrumentID, instrument);
        return AskOne(&CKVEXQuotApi::QuotSubscribeReq, req, "OnQuotSubscribeRsp");
    }
    Event Unsubscribe(const std::string& instrument)
    {
        stKVEXQuotUnSubscribeReq req{};
        Put(req.InvestorID, "10001");
        Put(req.InstrumentID, instrument);
        return AskOne(&CKVEXQuotApi::QuotUnSubscribeReq, req, "OnQuotUnSubscribeRsp");
    }
    // Bars of 1, 5 or 15 minutes.
    std::vector<Event> Bars(int minutes, const std::string& instrument, const std::string& from,
                            const std::string& to)
    {
        // From and to left empty give an open end; BarsOfEveryKindAgree uses "" for the whole day
        // so far and for one-sided ranges.
        stKVEXMinDataQueryReq req{};
        Put(req.InstrumentID, instrument);
        Put(req.DateTimeFrom, from);
        Put(req.DateTimeTo, to);
        // Any length other than 5 or 15, including the 1 the tests pass, falls through to the
        // one-minute query.
        if (minutes == 5) return Ask(&CKVEXQuotApi::Min5DataQueryReq, req, "OnMin5DataQueryRsp");
        if (minutes == 15) return Ask(&CKVEXQuotApi::Min15DataQueryReq, req, "OnMin15DataQueryRsp");
        return Ask(&CKVEXQuotApi::MinDataQueryReq, req, "OnMinDataQueryRsp");
    }
    // Also used as a barrier: its answer comes after the pushes of the step before, so counting
    // pushes once it returns shows what that step sent.
    std::vector<Event> TradeDetails(const std::string& instrument)
    {
        stKVEXTradeDetailDataQueryReq req{};
        Put(req.InstrumentID, instrument);
        return Ask(&CKVEXQuotApi::TradeDetailDataQueryReq, req, "OnTradeDetailDataQueryRsp");
    }
    // Every pushed quote of an instrument so far.
    static size_t Pushes(const std::vector<Event>& events, const std::string& instrument)
    {
        // Each event adds 0 or 1 through the bool; the name is checked first, so As<stKVEXQuot>()
        // is only read from quote notifications.
        size_t n = 0;
        for (const Event& e : events)
            n += e.name == "OnQuotNty" && instrument == e.As<stKVEXQuot>().InstrumentID;
        return n;
    }
    // Counts over a snapshot of the client's log taken now.
    size_t Pushes(const std::string& instrument) { return Pushes(log.Events(), instrument); }
    // Waits until n quotes of the instrument have been pushed.
    bool WaitPushes(const std::string& instrument, size_t n)
    {
        // The predicate is rechecked against the log until n pushes of the instrument are counted;
        // the result tells whether that happened.
        return log.WaitUntil(
            [&](const std::vector<Event>& events) { return Pushes(events, instrument) >= n; });
    }

    // Every response and notification is declared here under the same name the helpers wait for,
    // such as "OnQuotNty" in Pushes and "OnDayDataQueryRsp" in the day-bar query.
    SIME2E_RSP_(OnLoginRsp, stKVEXLoginRsp)
    SIME2E_RSP_(OnLogoutRsp, stKVEXLogoutRsp)
    SIME2E_RSP_(OnQuotSubscribeRsp, stKVEXQuotSubscribeRsp)
    SIME2E_RSP_(OnQuotUnSubscribeRsp, stKVEXQuotUnSubscribeRsp)
    SIME2E_RSP_(OnMinDataQueryRsp, stKVEXMinData)
    SIME2E_RSP_(OnDayDataQueryRsp, stKVEXDayData)
    SIME2E_RSP_(OnMin5DataQueryRsp, stKVEXMinData)
    SIME2E_RSP_(OnMin15DataQueryRsp, stKVEXMinData)
    SIME2E_RSP_(OnTradeDetailDataQueryRsp, stKVEXTradeDetailData)
    SIME2E_NTY_(OnQuotNty, stKVEXQuot)
};

// Each test gets its own simulator, started in SetUp and stopped in TearDown, so market state
// never carries from one test to the next.
class SimQuote : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sim.reset(new kvexsim::CKvexSim(TestOptions()));
        // ASSERT in SetUp ends the test before its body runs when Start does not return 0.
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    void TearDown() override
    {
        // The clients are released first, while the simulator is still running, and only then is
        // the server stopped.
        m_clients.clear();
        m_sim->Stop();
    }
    // Returns nullptr after recording a failure when OnConnected never arrives; callers ASSERT_NE
    // on it.
    CQuoteClient* Connect()
    {
        // The client goes into m_clients before the wait, so TearDown releases it even when it
        // never connects.
        m_clients.push_back(StartClient<CQuoteClient>(m_sim->QuotePort()));
        CQuoteClient* c = m_clients.back().get();
        if (!c->log.WaitCount("OnConnected", 1)) {
            ADD_FAILURE() << "client did not connect";
            return nullptr;
        }
        return c;
    }
    CQuoteClient* LoggedIn()
    {
        CQuoteClient* c = Connect();
        if (!c) return nullptr;
        // 10001 with 123456 is the pair every test logs in with; the password "wrong" is refused
        // in LoginFirst.
        const Event e = c->Login("10001", "123456");
        if (e.rspNo != 0) {
            ADD_FAILURE() << "login: " << e.rspNo << " " << e.rspDesc;
            return nullptr;
        }
        return c;
    }

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
    std::vector<SimClientPtr<CQuoteClient>> m_clients;
};

// Before a login every request is refused with kSimNotLoggedIn; a bad password gives
// kSimLoginFailed and leaves the session logged out; a second login on the same connection, with
// another investor, then succeeds.
TEST_F(SimQuote, LoginFirst)
{
    CQuoteClient* c = Connect();
    ASSERT_NE(nullptr, c);
    Event e = c->Subscribe("rb2505");
    EXPECT_EQ(kvexsim::kSimNotLoggedIn.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimNotLoggedIn.text, e.rspDesc);
    e = c->Login("10001", "wrong");
    EXPECT_EQ(kvexsim::kSimLoginFailed.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimLoginFailed.text, e.rspDesc);
    EXPECT_EQ(kvexsim::kSimNotLoggedIn.code, c->Subscribe("rb2505").rspNo);
    // The refused subscriptions started no pushes.
    EXPECT_EQ(0u, c->Pushes("rb2505"));

    e = c->Login("10002", "123456");
    ASSERT_EQ(0, e.rspNo) << e.rspDesc;
    const stKVEXLoginRsp rsp = e.As<stKVEXLoginRsp>();
    EXPECT_STREQ("10002", rsp.InvestorID);
    EXPECT_EQ(m_sim->TradingDay(), rsp.TradeDate);
    EXPECT_EQ(0, c->Subscribe("rb2505").rspNo);
}

TEST_F(SimQuote, SubscribedQuotesArePushedAtOnceAndOnEveryStep)
{
    CQuoteClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    Event e = c->Subscribe("rb2505");
    ASSERT_EQ(0, e.rspNo) << e.rspDesc;
    // hasRecord: the response carries a record as well as its result code.
    ASSERT_TRUE(e.hasRecord);
    EXPECT_STREQ("rb2505", e.As<stKVEXQuotSubscribeRsp>().InstrumentID);

    // The current quote at once, with every member the record has.
    ASSERT_TRUE(c->WaitPushes("rb2505", 1));
    stKVEXQuot q{};
    // Only rb2505 is subscribed so far, so the last notification in the log is its quote.
    for (const Event& ev : c->log.Events())
        if (ev.name == "OnQuotNty") q = ev.As<stKVEXQuot>();
    EXPECT_STREQ("SHFE", q.ExchangeID);
    EXPECT_EQ(m_sim->TradingDay(), q.TradeDate);
    EXPECT_EQ(3500.0, q.PreSettle);
    // The limits are 5% either side of PreSettle: 3500 * 1.05 = 3675 and 3500 * 0.95 = 3325.
    EXPECT_EQ(3675.0, q.HighLimit);
    EXPECT_EQ(3325.0, q.LowLimit);
    EXPECT_GE(q.Price, q.LowLimit);
    EXPECT_LE(q.Price, q.HighLimit);
    EXPECT_LT(q.BidPrice, q.AskPrice);
    EXPECT_GT(q.BidPrice10, 0);
    EXPECT_GT(q.AskPrice10, q.AskPrice);
    EXPECT_GT(q.BidQty10, 0);
    EXPECT_GT(q.AskQty10, 0);
    EXPECT_STRNE("", q.ModifyTime);

    // One more on each step, for each subscribed instrument.
    ASSERT_EQ(0, c->Subscribe("m2509").rspNo);
    ASSERT_TRUE(c->WaitPushes("m2509", 1));
    // One TickNow moves the market one step and pushes one quote per subscribed instrument, so
    // each count rises by exactly one step's worth: from 1 to 2, then to 3.
    m_sim->TickNow();
    EXPECT_TRUE(c->WaitPushes("rb2505", 2));
    EXPECT_TRUE(c->WaitPushes("m2509", 2));
    m_sim->TickNow();
    EXPECT_TRUE(c->WaitPushes("rb2505", 3));
    EXPECT_TRUE(c->WaitPushes("m2509", 3));

    // Unsubscribed: pushes stop. A query answered after the step's pushes
    // shows that none came for it.
    e = c->Unsubscribe("rb2505");
    ASSERT_EQ(0, e.rspNo) << e.rspDesc;
    ASSERT_TRUE(e.hasRecord);
    EXPECT_STREQ("rb2505", e.As<stKVEXQuotUnSubscribeRsp>().InstrumentID);
    // Taken after the unsubscribe response, so any later rise in this count would come from the
    // step below.
    const size_t before = c->Pushes("rb2505");
    m_sim->TickNow();
    EXPECT_TRUE(c->WaitPushes("m2509", 4));
    // The query's result is not needed; only the order of its answer matters.
    c->TradeDetails("m2509");
    EXPECT_EQ(before, c->Pushes("rb2505"));

    // A second client sees only its own subscription.
    CQuoteClient* d = LoggedIn();
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(0, d->Subscribe("IF2506").rspNo);
    m_sim->TickNow();
    // Two pushes for d: one at subscription and one from this step.
    EXPECT_TRUE(d->WaitPushes("IF2506", 2));
    d->TradeDetails("IF2506");
    EXPECT_EQ(0u, d->Pushes("m2509"));
    EXPECT_EQ(0u, c->Pushes("IF2506"));
}

TEST_F(SimQuote, UnknownInstrumentIsRefused)
{
    CQuoteClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    const Event e = c->Subscribe("zz9999");
    EXPECT_EQ(kvexsim::kSimUnknownInstrument.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimUnknownInstrument.text, e.rspDesc);
    // A market step after the refusal; the trade-detail answer then marks that the step's pushes,
    // if any, have arrived.
    m_sim->TickNow();
    c->TradeDetails("rb2505");
    EXPECT_EQ(0u, c->log.Count("OnQuotNty"));
}

TEST_F(SimQuote, BarsOfEveryKindAgree)
{
    CQuoteClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);

    // One-minute bars of the day so far: more than one package holds.
    const std::vector<Event> minutes = c->Bars(1, "rb2505", "", "");
    // At least 100 one-minute bars; the comment above says more than one package holds them, and
    // ListFlagsWellFormed checks the list flags across those answers.
    ASSERT_GE(minutes.size(), 100u);
    EXPECT_TRUE(ListFlagsWellFormed(minutes));
    // low starts far above any price so the first bar sets it.
    double high = 0, low = 1e300;
    std::string last;
    for (const Event& e : minutes) {
        const stKVEXMinData b = e.As<stKVEXMinData>();
        EXPECT_STREQ("rb2505", b.InstrumentID);
        EXPECT_STREQ("SHFE", b.ExchangeID);
        // Every timestamp is 19 characters with the trading day as its first 10.
        EXPECT_EQ(19u, std::string(b.DateTime).size()) << b.DateTime;
        EXPECT_EQ(m_sim->TradingDay(), std::string(b.DateTime).substr(0, 10)) << b.DateTime;
        // last starts empty, so the first bar passes; strictly increasing means no two bars share
        // a timestamp, and with fixed-width timestamps string order is time order.
        EXPECT_LT(last, b.DateTime) << "bars in time order";
        last = b.DateTime;
        EXPECT_LE(b.LowestPrice, std::min(b.OpenPrice, b.ClosePrice)) << b.DateTime;
        EXPECT_GE(b.HighestPrice, std::max(b.OpenPrice, b.ClosePrice)) << b.DateTime;
        EXPECT_GE(b.LowestPrice, 3325.0);
        EXPECT_LE(b.HighestPrice, 3675.0);
        high = std::max(high, b.HighestPrice);
        low = std::min(low, b.LowestPrice);
    }

    // A closed range: exactly the bars inside it, both ends included.
    const std::string from = minutes[10].As<stKVEXMinData>().DateTime;
    const std::string to = minutes[19].As<stKVEXMinData>().DateTime;
    const std::vector<Event> range = c->Bars(1, "rb2505", from, to);
    ASSERT_EQ(10u, range.size());
    for (size_t k = 0; k < range.size(); ++k) EXPECT_EQ(minutes[10 + k].record, range[k].record);
    // Open at one end.
    EXPECT_EQ(minutes.size() - 10, c->Bars(1, "rb2505", from, "").size());
    EXPECT_EQ(20u, c->Bars(1, "rb2505", "", to).size());

    // Longer bars cover the same prices with fewer bars.
    for (int length : {5, 15}) {
        SCOPED_TRACE(length);
        const std::vector<Event> bars = c->Bars(length, "rb2505", "", "");
        ASSERT_FALSE(bars.empty());
        EXPECT_TRUE(ListFlagsWellFormed(bars));
        // For example 300 one-minute bars give between 300 / 5 = 60 and 62 five-minute bars; the
        // +2 allows a partial bar at each end.
        EXPECT_GE(bars.size(), minutes.size() / length);
        EXPECT_LE(bars.size(), minutes.size() / length + 2);
        double h = 0, l = 1e300;
        for (const Event& e : bars) {
            const stKVEXMinData b = e.As<stKVEXMinData>();
            EXPECT_STREQ("rb2505", b.InstrumentID);
            h = std::max(h, b.HighestPrice);
            l = std::min(l, b.LowestPrice);
        }
        // Exact equality: the longer bars must reach exactly the same extremes the one-minute bars
        // reached.
        EXPECT_EQ(high, h);
        EXPECT_EQ(low, l);
    }

    // Day bars: earlier days up to this one.
    stKVEXDayDataQueryReq day{};
    Put(day.InstrumentID, "rb2505");
    // No helper covers day bars, so the inherited Ask is called directly.
    const std::vector<Event> days =
        c->Ask(&CKVEXQuotApi::DayDataQueryReq, day, "OnDayDataQueryRsp");
    ASSERT_FALSE(days.empty());
    EXPECT_TRUE(ListFlagsWellFormed(days));
    last.clear();
    for (const Event& e : days) {
        const stKVEXDayData b = e.As<stKVEXDayData>();
        EXPECT_STREQ("rb2505", b.InstrumentID);
        EXPECT_LT(last, b.Date);
        last = b.Date;
        EXPECT_LE(b.LowestPrice, b.HighestPrice);
    }
    // The last day in the list is not after the simulator's trading day.
    EXPECT_LE(last, m_sim->TradingDay());
}

TEST_F(SimQuote, TradeDetailsGrowWithTheMarket)
{
    CQuoteClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    // Taken before any TickNow, so these are the trades the day holds at start.
    const std::vector<Event> before = c->TradeDetails("rb2505");
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(before[0].hasRecord);
    EXPECT_TRUE(ListFlagsWellFormed(before));
    for (const Event& e : before) {
        const stKVEXTradeDetailData t = e.As<stKVEXTradeDetailData>();
        EXPECT_STREQ("rb2505", t.InstrumentID);
        EXPECT_GT(t.Qty, 0);
        EXPECT_GE(t.Price, 3325.0);
        EXPECT_LE(t.Price, 3675.0);
        EXPECT_TRUE(t.BSFlag == 'B' || t.BSFlag == 'S') << t.BSFlag;
    }
    m_sim->TickNow();
    m_sim->TickNow();
    // Two steps add at least two trade details, at least one per step.
    EXPECT_GE(c->TradeDetails("rb2505").size(), before.size() + 2);
}

}  // namespace
