// Record and replay end to end, through the public interfaces: quotes recorded
// from one kvexsim come out of a second one replaying the capture member by
// member, in order; orders match against the recorded book; a capture cut
// inside its last entry replays everything before the cut.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"
#include "capture/ZenkaCapture.h"
#include "sim/KvexSim.h"

namespace {

using Clock = std::chrono::steady_clock;
// The limit for every wait on a callback, so that a wait returns false instead of hanging when the
// simulator never sends what a test expects.
const std::chrono::seconds kWait(20);

// Clears the whole array and then copies at most N-1 bytes, so the text always ends in a zero and
// the bytes after it are zero too. For example, N=4 with "SHFEX" keeps "SHF". That zero padding
// lets the memcmp in ExpectSameQuote compare whole quotes.
template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::memset(dst, 0, N);
    std::memcpy(dst, src.data(), std::min(src.size(), N - 1));
}

// The process id keeps test processes running at the same time apart. Within one process the same
// name gives the same path, so each test passes its own name.
std::string TempPath(const char* name)
{
    return ::testing::TempDir() + "replay_" + std::to_string(::getpid()) + "_" + name + ".cap";
}

std::string Front(unsigned short port) { return "tcp://127.0.0.1:" + std::to_string(port); }

// A market-data client: logs in as 10001, subscribes, keeps every quote (and
// appends it to a capture writer when given one).
class CQuoteLog : public CZenkaOrvuMdSpi {
public:
    // Init comes only after RegisterSpi and RegisterFront. Login and subscription then follow from
    // the callbacks: OnFrontConnected sends the login, and OnRspUserLogin subscribes.
    CQuoteLog(unsigned short port, std::vector<std::string> instruments,
              zenka::CCaptureWriter* writer = nullptr)
        : m_instruments(std::move(instruments)),
          m_writer(writer)
    {
        m_api = CZenkaOrvuMdApi::CreateOrvuMdApi("");
        m_api->RegisterSpi(this);
        std::string front = Front(port);
        m_api->RegisterFront(&front[0]);
        m_api->Init();
    }
    // Stop sets m_api to null after Release, so destroying the object after an explicit Stop
    // releases nothing twice.
    ~CQuoteLog() override { Stop(); }
    void Stop()
    {
        if (m_api) m_api->Release();
        m_api = nullptr;
    }

    // Sends a login on each connection. The memset plus Put leave the unused bytes of each text
    // zero.
    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.UserID, "10001");
        Put(login.Password, "123456");
        m_api->ReqUserLogin(&login, 1);
    }
    // A nonzero ErrorID fails the test. The subscription is sent only from here, so it always
    // follows the login answer.
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* login, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        ASSERT_TRUE(info == nullptr || info->ErrorID == 0) << info->ErrorMsg;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Copied under the lock because TradingDay() reads it from the test thread.
            if (login) m_tradingDay = login->TradingDay;
        }
        // The char pointers point into the strings of m_instruments, which live as long as this
        // object.
        std::vector<char*> ids;
        for (std::string& id : m_instruments) ids.push_back(&id[0]);
        m_api->SubscribeMarketData(ids.data(), static_cast<int>(ids.size()));
    }
    // Runs on the API's thread. Appending to the writer and to m_quotes under one lock keeps the
    // capture and the kept list in the same order.
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* q) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writer) m_writer->Append(*q, zenka::CaptureNowNs());
        m_quotes.push_back(*q);
        m_cv.notify_all();
    }

    // Returns true once at least n quotes have arrived, counting those from before the call, and
    // false if the limit passes first. The predicate also covers spurious wakeups.
    bool WaitCount(size_t n, Clock::duration limit = kWait)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, limit, [&] { return m_quotes.size() >= n; });
    }
    // Returns a copy, so callers can index it while callbacks go on appending.
    std::vector<CZenkaOrvuDepthMarketDataField> Quotes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_quotes;
    }
    std::string TradingDay()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tradingDay;
    }

private:
    std::vector<std::string> m_instruments;
    // Not owned, and may be null: with no writer, quotes are only kept.
    zenka::CCaptureWriter* m_writer;
    // Null after Stop, which is how Stop and the destructor avoid a second Release.
    CZenkaOrvuMdApi* m_api = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<CZenkaOrvuDepthMarketDataField> m_quotes;
    std::string m_tradingDay;
};

// A trading client logged in as 10001 that keeps its trades and order states.
class CTrades : public CZenkaOrvuTraderSpi {
public:
    // Both topic subscriptions are set before Init, like the front. Login then follows from
    // OnFrontConnected.
    explicit CTrades(unsigned short port)
    {
        m_api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        m_api->RegisterSpi(this);
        std::string front = Front(port);
        m_api->RegisterFront(&front[0]);
        m_api->SubscribePrivateTopic(ZENKA_RESUME_NEW_ONLY);
        m_api->SubscribePublicTopic(ZENKA_RESUME_NEW_ONLY);
        m_api->Init();
    }
    ~CTrades() override { m_api->Release(); }

    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.UserID, "10001");
        Put(login.Password, "123456");
        m_api->ReqUserLogin(&login, 1);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only an answer with no info or with a zero ErrorID counts as logged in. A refused login
        // leaves this false, so WaitLogin times out.
        m_loggedIn = info == nullptr || info->ErrorID == 0;
        m_cv.notify_all();
    }
    void OnRspOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField* info, int,
                          bool) override
    {
        // ADD_FAILURE records the refusal without aborting this callback, which runs outside the
        // test body.
        if (info && info->ErrorID != 0) ADD_FAILURE() << "order refused: " << info->ErrorID;
    }
    void OnRtnTrade(CZenkaOrvuTradeField* t) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_trades.push_back(*t);
        m_cv.notify_all();
    }

    bool WaitLogin()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] { return m_loggedIn; });
    }
    // Builds a limit order for rb2505 on SHFE under the given OrderRef. The assertion checks only
    // the send result; fills arrive later through OnRtnTrade.
    void Buy(const char* ref, double price, int volume)
    {
        CZenkaOrvuInputOrderField o;
        std::memset(&o, 0, sizeof o);
        Put(o.InvestorID, "10001");
        Put(o.InstrumentID, "rb2505");
        Put(o.ExchangeID, "SHFE");
        Put(o.OrderRef, ref);
        o.Direction = '0';
        o.OffsetFlags[0] = '0';
        o.PriceType = '2';
        o.LimitPrice = price;
        o.Volume = volume;
        o.TimeCondition = '3';
        o.VolumeCondition = '1';
        // m_requestId is incremented first, so order requests use 2, 3, … after the login's id 1.
        ASSERT_EQ(0, m_api->ReqOrderInsert(&o, ++m_requestId));
    }
    // Same rule as WaitCount: at least n trades so far, including earlier ones.
    bool WaitTrades(size_t n, Clock::duration limit = kWait)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, limit, [&] { return m_trades.size() >= n; });
    }
    std::vector<CZenkaOrvuTradeField> Trades()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_trades;
    }

private:
    CZenkaOrvuTraderApi* m_api;
    int m_requestId = 1;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_loggedIn = false;
    std::vector<CZenkaOrvuTradeField> m_trades;
};

// Member by member, so that a difference names its member.
void ExpectSameQuote(const CZenkaOrvuDepthMarketDataField& want,
                     const CZenkaOrvuDepthMarketDataField& got, size_t i)
{
    // The trace names the index and the instrument, so a failure inside a loop over quotes points
    // at one entry.
    SCOPED_TRACE("quote " + std::to_string(i) + " of " + want.InstrumentID);
// X-macro lists of members: each text is compared with EXPECT_STREQ up to its terminator and each
// number with EXPECT_EQ, and every message carries the member's name.
#define QUOTE_TEXTS_(X) X(TradingDay) X(ExchangeID) X(InstrumentID) X(UpdateDate) X(UpdateTime)
// clang-format off
#define QUOTE_NUMBERS_(X) \
    X(LastPrice) X(PreSettlementPrice) X(PreClosePrice) X(PreOpenInterest) X(OpenPrice) \
    X(HighestPrice) X(LowestPrice) X(Volume) X(Turnover) X(OpenInterest) X(ClosePrice) \
    X(SettlementPrice) X(UpperLimitPrice) X(LowerLimitPrice) \
    X(BidPrice1) X(BidVolume1) X(AskPrice1) X(AskVolume1) X(BidPrice2) X(BidVolume2) \
    X(AskPrice2) X(AskVolume2) X(BidPrice3) X(BidVolume3) X(AskPrice3) X(AskVolume3) \
    X(BidPrice4) X(BidVolume4) X(AskPrice4) X(AskVolume4) X(BidPrice5) X(BidVolume5) \
    X(AskPrice5) X(AskVolume5)
// clang-format on
#define EXPECT_SAME_TEXT_(m) EXPECT_STREQ(want.m, got.m) << #m;
#define EXPECT_SAME_NUMBER_(m) EXPECT_EQ(want.m, got.m) << #m;
    QUOTE_TEXTS_(EXPECT_SAME_TEXT_)
    QUOTE_NUMBERS_(EXPECT_SAME_NUMBER_)
#undef EXPECT_SAME_NUMBER_
#undef EXPECT_SAME_TEXT_
#undef QUOTE_NUMBERS_
#undef QUOTE_TEXTS_
    // And nothing else differs: the reserved members are zero on both sides.
    EXPECT_EQ(0, std::memcmp(&want, &got, sizeof want));
}

// Reads every entry in capture order and keeps only its quote, dropping the time it was recorded
// with.
std::vector<CZenkaOrvuDepthMarketDataField> ReadCapture(const std::string& path)
{
    zenka::CCaptureReader reader;
    std::string error;
    EXPECT_TRUE(reader.Open(path, error)) << error;
    std::vector<CZenkaOrvuDepthMarketDataField> out;
    zenka::CaptureQuote q;
    for (size_t i = 0; i < reader.Count(); ++i) {
        reader.Get(i, q);
        out.push_back(q.quote);
    }
    return out;
}

// The speed scales the recorded gaps between quotes; at 2, a gap of 0.2 s is replayed as 0.1 s
// (see the loop test). A negative speed is refused.
kvexsim::SimOptions ReplayOptions(const std::string& path, double speed)
{
    kvexsim::SimOptions o;
    o.replay = path;
    o.replaySpeed = speed;
    return o;
}

// A recorded quote of rb2505 (tick 1, limits 3325..3675 in the built-in
// configuration) with its best ask at ask.
CZenkaOrvuDepthMarketDataField Book(double ask, int askQty, const char* time)
{
    // Worked example with ask 3510 and askQty 4: last and close are 3509; bids are 3508, 3506, …,
    // 3500 with quantities 10 to 14; asks are 3510, 3512, …, 3518 with quantities 4, 21, 22, 23,
    // 24.
    CZenkaOrvuDepthMarketDataField q;
    std::memset(&q, 0, sizeof q);
    Put(q.TradingDay, "20250312");
    Put(q.ExchangeID, "SHFE");
    Put(q.InstrumentID, "rb2505");
    Put(q.UpdateDate, "20250312");
    Put(q.UpdateTime, time);
    q.LastPrice = q.ClosePrice = ask - 1;
    q.PreSettlementPrice = q.PreClosePrice = 3500;
    q.UpperLimitPrice = 3675;
    q.LowerLimitPrice = 3325;
    q.Volume = 100;
    double* bids[] = {&q.BidPrice1, &q.BidPrice2, &q.BidPrice3, &q.BidPrice4, &q.BidPrice5};
    double* asks[] = {&q.AskPrice1, &q.AskPrice2, &q.AskPrice3, &q.AskPrice4, &q.AskPrice5};
    int* bidQ[] = {&q.BidVolume1, &q.BidVolume2, &q.BidVolume3, &q.BidVolume4, &q.BidVolume5};
    int* askQ[] = {&q.AskVolume1, &q.AskVolume2, &q.AskVolume3, &q.AskVolume4, &q.AskVolume5};
    // A book with gaps: two ticks between levels.
    for (int i = 0; i < 5; ++i) {
        *bids[i] = ask - 2 - 2 * i;
        *asks[i] = ask + 2 * i;
        *bidQ[i] = 10 + i;
        *askQ[i] = i == 0 ? askQty : 20 + i;
    }
    return q;
}

// Entry i is stamped 1 s + i·stepNs. For example, stepNs 2000000000 gives 1 s and 3 s. The path is
// returned for the test to remove.
std::string WriteCapture(const char* name,
                         const std::vector<CZenkaOrvuDepthMarketDataField>& quotes, int64_t stepNs,
                         const std::vector<std::string>& instruments = {"rb2505"})
{
    const std::string path = TempPath(name);
    zenka::CCaptureWriter w;
    std::string error;
    EXPECT_TRUE(w.Open(path, "20250312", instruments, error)) << error;
    for (size_t i = 0; i < quotes.size(); ++i)
        w.Append(quotes[i], 1000000000 + stepNs * int64_t(i));
    EXPECT_TRUE(w.Close());
    return path;
}

// A live simulator ticking every 2 ms is recorded until 400 quotes arrive. A replay of that
// capture must then hand out exactly the recorded quotes, in order, equal member by member.
TEST(Replay, RecordedQuotesComeBackMemberByMember)
{
    const std::string path = TempPath("roundtrip");
    const std::vector<std::string> instruments = {"rb2505", "cu2505"};
    {
        kvexsim::SimOptions o;
        o.tickMs = 2;
        o.tradingDay = "2025-03-12";
        o.startMinute = 600;
        kvexsim::CKvexSim live(o);
        ASSERT_EQ(0, live.Start()) << live.Error();
        zenka::CCaptureWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path, "20250312", instruments, error)) << error;
        CQuoteLog recorder(live.QuotePort(), instruments, &writer);
        ASSERT_TRUE(recorder.WaitCount(400));
        recorder.Stop();  // no callback after this
        // Closed only after Stop, so no Append can reach the writer during or after Close.
        ASSERT_TRUE(writer.Close()) << writer.Error();
    }
    const std::vector<CZenkaOrvuDepthMarketDataField> recorded = ReadCapture(path);
    ASSERT_GE(recorded.size(), 400u);

    kvexsim::CKvexSim replay(ReplayOptions(path, 0));
    ASSERT_EQ(0, replay.Start()) << replay.Error();
    // The replay reports the trading day in the dashed form the live simulator was given, while
    // the client receives the compact form the capture was opened with.
    EXPECT_EQ("2025-03-12", replay.TradingDay());
    CQuoteLog client(replay.QuotePort(), instruments);
    ASSERT_TRUE(client.WaitCount(recorded.size()))
        << client.Quotes().size() << " of " << recorded.size();
    EXPECT_EQ("20250312", client.TradingDay());
    // Nothing after the last: the capture is not looped.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<CZenkaOrvuDepthMarketDataField> seen = client.Quotes();
    // Checked after the pause, so a replay that looped or repeated quotes would show up as extra
    // entries.
    ASSERT_EQ(recorded.size(), seen.size());
    for (size_t i = 0; i < seen.size(); ++i) ExpectSameQuote(recorded[i], seen[i], i);
    std::remove(path.c_str());
}

// Orders match the recorded book: a buy at the recorded ask fills at that
// price up to the recorded quantity and goes on up the recorded levels as its
// limit allows; a buy below the ask rests and fills at its own price once a
// later recorded quote offers it.
TEST(Replay, OrdersMatchTheRecordedBook)
{
    // Two recorded books 2 s apart, replayed at speed 1. The first has ask 3510 for 4 and then
    // 3512 for 21; the second has ask 3504 for 9.
    const std::string path =
        WriteCapture("book", {Book(3510, 4, "10:00:00"), Book(3504, 9, "10:00:02")}, 2000000000);
    kvexsim::CKvexSim sim(ReplayOptions(path, 1));
    ASSERT_EQ(0, sim.Start()) << sim.Error();
    CQuoteLog quotes(sim.QuotePort(), {"rb2505"});
    ASSERT_TRUE(quotes.WaitCount(1));
    CTrades trader(sim.TradePort());
    ASSERT_TRUE(trader.WaitLogin());

    // Takes 3 of the 4 offered at 3510, leaving 1.
    trader.Buy("1", 3510, 3);  // at the recorded ask
    ASSERT_TRUE(trader.WaitTrades(1));
    EXPECT_EQ(3510, trader.Trades()[0].Price);
    EXPECT_EQ(3, trader.Trades()[0].Volume);
    trader.Buy("2", 3512, 3);  // the 1 left at 3510, then 2 at the next level 3512
    ASSERT_TRUE(trader.WaitTrades(3));
    std::vector<CZenkaOrvuTradeField> t = trader.Trades();
    EXPECT_EQ(3510, t[1].Price);
    EXPECT_EQ(1, t[1].Volume);
    EXPECT_EQ(3512, t[2].Price);
    EXPECT_EQ(2, t[2].Volume);

    trader.Buy("3", 3505, 3);  // below the ask: rests
    // For 300 ms no fill is expected, since the second book is not due until about 2 s after the
    // first at speed 1.
    EXPECT_FALSE(trader.WaitTrades(4, std::chrono::milliseconds(300)));
    ASSERT_TRUE(quotes.WaitCount(2));  // the ask comes down to 3504
    // The new ask 3504 is at or below the limit 3505, so the resting order fills all 3 at its own
    // price, 3505.
    ASSERT_TRUE(trader.WaitTrades(4));
    t = trader.Trades();
    EXPECT_EQ(3505, t[3].Price);
    EXPECT_EQ(3, t[3].Volume);
    std::remove(path.c_str());
}

// A capture cut inside its last entry, with an instrument the configuration
// does not know: everything before the cut, exactly.
TEST(Replay, CutCaptureReplaysEverythingBeforeTheCut)
{
    // Odd entries are zz2601 on DCE, with prices moved by half a tick. This gives an instrument
    // the configuration does not know and prices off the rb2505 grid.
    std::vector<CZenkaOrvuDepthMarketDataField> quotes;
    for (int i = 0; i < 5; ++i) {
        CZenkaOrvuDepthMarketDataField q = Book(3510 + i, 4, "10:00:00");
        Put(q.InstrumentID, i % 2 ? "zz2601" : "rb2505");
        if (i % 2) {
            Put(q.ExchangeID, "DCE");
            q.LastPrice += 0.5;
            q.ClosePrice = q.LastPrice;  // the interface gives the last price in both
        }
        quotes.push_back(q);
    }
    const std::string path = WriteCapture("cut", quotes, 1000, {"rb2505", "zz2601"});
    // The size of the whole capture: the fixed header, two instrument records and five entries.
    const size_t full = zenka::kCaptureHeaderFixed + 2 * zenka::kCaptureInstrumentSize +
                        5 * zenka::kCaptureEntrySize;
    // Cutting 100 bytes removes part of the fifth entry only, as long as an entry is longer than
    // 100 bytes. The four whole entries before it remain.
    ASSERT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(full - 100)));

    kvexsim::CKvexSim sim(ReplayOptions(path, 0));
    ASSERT_EQ(0, sim.Start()) << sim.Error();
    CQuoteLog client(sim.QuotePort(), {"rb2505", "zz2601"});
    ASSERT_TRUE(client.WaitCount(4));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The simulator's own count must also stop at 4, not just the client's list.
    EXPECT_EQ(4u, sim.ReplayedCount());
    const std::vector<CZenkaOrvuDepthMarketDataField> seen = client.Quotes();
    ASSERT_EQ(4u, seen.size());
    for (size_t i = 0; i < seen.size(); ++i) ExpectSameQuote(quotes[i], seen[i], i);
    std::remove(path.c_str());
}

// --loop starts again after the last quote; quotes keep their recorded pace
// scaled by the speed (a lower bound only: a loaded machine may be slower).
TEST(Replay, LoopRepeatsTheCaptureAtItsPace)
{
    // Three books recorded 0.2 s apart, replayed at speed 2. Seven quotes are two full passes plus
    // the first again, so seen[i] must equal quotes[i % 3].
    const std::vector<CZenkaOrvuDepthMarketDataField> quotes = {
        Book(3510, 4, "10:00:00"), Book(3511, 5, "10:00:01"), Book(3512, 6, "10:00:02")};
    const std::string path = WriteCapture("loop", quotes, 200000000);  // 0.2 s apart
    kvexsim::SimOptions o = ReplayOptions(path, 2);                    // 0.1 s apart
    o.replayLoop = true;
    kvexsim::CKvexSim sim(o);
    ASSERT_EQ(0, sim.Start()) << sim.Error();
    CQuoteLog client(sim.QuotePort(), {"rb2505"});
    ASSERT_TRUE(client.WaitCount(1));
    const Clock::time_point first = Clock::now();
    ASSERT_TRUE(client.WaitCount(7));
    // Measured from the first quote, so connection and login time are not counted.
    EXPECT_GE(Clock::now() - first, std::chrono::milliseconds(150));  // two gaps of 0.1 s at least
    const std::vector<CZenkaOrvuDepthMarketDataField> seen = client.Quotes();
    for (size_t i = 0; i < 7; ++i) ExpectSameQuote(quotes[i % 3], seen[i], i);
    std::remove(path.c_str());
}

TEST(Replay, BadCapturesAndOptionsAreRefused)
{
    // A capture with its header and instrument but no entries.
    const std::string empty = WriteCapture("empty", {}, 0);
    struct Case {
        std::string path;
        double speed;
        std::string journal;
        const char* says;
    };
    // Each case must make Start fail with an error text containing the given words: an empty
    // capture, a missing file, a negative speed, and a journal set together with a replay.
    const Case cases[] = {
        {empty, 1, "", "holds no quotes"},
        {TempPath("missing"), 1, "", "cannot open"},
        {empty, -1, "", "speed"},
        {empty, 1, TempPath("journal"), "not both"},
    };
    for (const Case& c : cases) {
        kvexsim::SimOptions o = ReplayOptions(c.path, c.speed);
        o.journal = c.journal;
        kvexsim::CKvexSim sim(o);
        EXPECT_NE(0, sim.Start()) << c.says;
        EXPECT_NE(std::string::npos, sim.Error().find(c.says)) << sim.Error();
    }
    std::remove(empty.c_str());
}

}  // namespace
