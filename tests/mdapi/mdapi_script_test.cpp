// The market-data interface against a scripted quote server: the requests as they
// go out on the wire, and how answers and pushed quotes written byte by byte
// become the interface's records (dates, counts, levels, cut texts, missing
// parts), the operations refused with -3, and the application's failures.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/mdapi/MdTestUtil.h"
#include "tests/support/KvexScript.h"

namespace {

using namespace kvexscript;
using namespace mdtest;

// Login answer (service 117): field set 1033 in member order; SysMode (5th) and
// SessionID (last) share 1638.
std::string LoginAnswer(uint32_t requestId, int16_t rspNo, const std::string& desc,
                        const std::string& tradeDate, const std::string& sysName, int64_t sessionId)
{
    // Both the fifth member and the session ID use number 1638, so the decoder must place them by
    // their order in the set. The test below sends (7 << 32) | 3 as the session and expects
    // FrontID 7 and SessionID 3, so the upper 32 bits become FrontID and the lower 32 bits become
    // SessionID.
    const std::string rsp = Text(1034, "10001") + Text(1081, tradeDate) + Text(1470, "N") +
                            Text(1518, sysName) + Char(1638, '1') + Char(1605, '0') +
                            Text(1609, "A1") + Char(1621, '0') + I64(1638, sessionId);
    // The answer carries the request's own ID, so the callback reports the number the test passed
    // to Login, for example 42.
    return Frame(Api(117, requestId, 0, RspInfo(rspNo, desc) + Field(1033, rsp)));
}

// A pushed quote's members, in member order; levels 2 to 10 from their numbers.
struct QuoteBytes {
    // These defaults are the normal quote that the first pushed-quote test checks field by field.
    // The dashed dates come out as "20240315" and "20240314".
    std::string tradeDate = "2024-03-15";
    std::string modifyDate = "2024-03-14";
    std::string modifyTime = "21:00:01";
    std::string instrument = "ag2412";
    std::string exchange = "SHFE";
    // This is 2^32 + 5, so a 32-bit Volume keeps only the 5.
    int64_t qtyTotal = 4294967301LL;
    int64_t oi = 12345;
    int64_t preOi = 5000;
    double price = 71230.0;

    std::string Bytes() const
    {
        // Level 1 has its own four numbers (1083, 1099, 1084, 1100) ahead of the loop. The test
        // reads them back as bid 71220, quantity 11, ask 71240, quantity 12.
        std::string f =
            Text(1072, "M9") + Text(1081, tradeDate) + Text(1046, instrument) + Dbl(1047, price) +
            I32(1048, 3) + Dbl(1083, 71220.0) + I32(1099, 11) + Dbl(1084, 71240.0) + I32(1100, 12) +
            Dbl(1093, 71000.0) + Dbl(1094, 71500.0) + Dbl(1095, 70900.0) + Dbl(1214, 75000.0) +
            Dbl(1215, 67000.0) + I64(1088, oi) + Dbl(1091, 71111.0) + Dbl(1092, 70990.0) +
            Dbl(1085, 70980.0) + I64(1086, preOi) + I64(1087, qtyTotal) + Dbl(1089, 9.5e9) +
            Text(1062, modifyDate) + Text(1063, modifyTime);
        // Level n: bid n*10 below, ask n*10 above 71230, quantities 100n+1 / 100n+2.
        for (int n = 2; n <= 10; ++n) {
            // Levels 2 to 5 start at 1622 and levels 6 to 10 at 1640, four numbers each. For
            // example, n = 2 gives bid 71210 at 1622, ask 71250 at 1623, quantities 201 at 1624
            // and 202 at 1625. n = 5 gives base 1634, so its ask quantity lands on 1637.
            const uint16_t base =
                static_cast<uint16_t>(n <= 5 ? 1622 + 4 * (n - 2) : 1640 + 4 * (n - 6));
            f += Dbl(base, 71230.0 - 10 * n) + I32(base + 2, 100 * n + 1) +
                 Dbl(base + 1, 71230.0 + 10 * n) + I32(base + 3, 100 * n + 2);
        }
        // The exchange code also uses 1637, the number of level 5's ask quantity. Only its
        // position after the levels tells the decoder which member it is.
        return f + Char(1045, 'B') + Text(1637, exchange);
    }
    // A pushed quote goes out as service 125 with request ID 0, with the quote's members in field
    // set 1141.
    std::string Push() const { return Frame(Api(125, 0, 0, Field(1141, Bytes()))); }
};

// A connected client against a server whose script the test gives.
class MdScript : public ::testing::Test {
protected:
    // The server exists before the client so its port can be given as the front. Waiting for both
    // the connect callback and the server's accept makes sure requests sent by the test reach this
    // server's script.
    void Start(ScriptedServer::Script script)
    {
        m_server.reset(new ScriptedServer(std::move(script)));
        m_client.reset(new MdClient(Front(m_server->Port())));
        m_client->api->Init();
        ASSERT_TRUE(m_client->spi.WaitCount("OnFrontConnected", 1));
        ASSERT_TRUE(m_server->WaitAccepted(1));
    }
    // The client goes first, while its server is still there, the reverse of the order in which
    // they were made.
    void TearDown() override
    {
        m_client.reset();
        m_server.reset();
    }

    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<MdClient> m_client;
};

// Service 7 (subscribe) carries its instrument in set 1017, and any other service is read from
// 1019. The investor is read from 1034 in the same set.
std::string SubscribedInstrument(const Request& r, std::string* investor = nullptr)
{
    const std::string set = Find(r.body, r.service == 7 ? 1017 : 1019);
    if (investor) *investor = Find(set, 1034);
    return Find(set, 1046);
}

// The expected requests show three rules: null entries are skipped, the 20-character code is cut
// to its first 15 characters, and every request carries request ID 0.
TEST_F(MdScript, OneRequestPerInstrumentInArrayOrder)
{
    Start([](const Request&) { return std::string(); });
    MdClient& c = *m_client;

    // Three instruments, a null entry among them, one code longer than 15.
    std::string a = "rb2505", b = "ABCDEFGHIJKLMNOPQRST", d = "m2509";
    char* list[] = {&a[0], nullptr, &b[0], &d[0]};
    EXPECT_EQ(0, c.api->SubscribeMarketData(list, 4));
    // list + 3 is "m2509", so this sends the single unsubscribe request expected as the fourth.
    EXPECT_EQ(0, c.api->UnSubscribeMarketData(list + 3, 1));
    // Nothing to send: no array, no entries.
    EXPECT_EQ(0, c.api->SubscribeMarketData(nullptr, 3));
    EXPECT_EQ(0, c.api->SubscribeMarketData(list, 0));
    EXPECT_EQ(0, c.api->UnSubscribeMarketData(list, -1));

    // The calls with a null array, zero entries or a negative count still return 0 but add no
    // requests, so exactly four are expected.
    ASSERT_TRUE(m_server->WaitRequests(4));
    const std::vector<Request> got = m_server->Requests();
    ASSERT_EQ(4u, got.size());
    const struct {
        uint16_t service;
        const char* instrument;
    } expected[] = {{7, "rb2505"}, {7, "ABCDEFGHIJKLMNO"}, {7, "m2509"}, {9, "m2509"}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        std::string investor = "x";
        EXPECT_EQ(expected[i].service, got[i].service);
        EXPECT_EQ(0u, got[i].requestId);
        EXPECT_EQ(expected[i].instrument, SubscribedInstrument(got[i], &investor));
        EXPECT_EQ("", investor);
    }
}

TEST_F(MdScript, SubscriptionAnswers)
{
    // Each answer goes out as service + 1 (8 or 9 + 1). The instrument name picks its shape: info
    // plus record, record only, or info only.
    Start([](const Request& r) {
        if (r.service != 7 && r.service != 9) return std::string();
        const std::string instrument = SubscribedInstrument(r);
        const uint16_t set = r.service == 7 ? 1018 : 1020;
        if (instrument == "full")  // result and instrument
            return Frame(
                Api(r.service + 1, 0, 0, RspInfo(-1, "refused") + Field(set, Text(1046, "full"))));
        if (instrument == "noinfo")  // instrument only
            return Frame(Api(r.service + 1, 0, 0, Field(set, Text(1046, "noinfo"))));
        return Frame(Api(r.service + 1, 0, 0, RspInfo(0, "ok")));  // result only
    });
    MdClient& c = *m_client;
    ASSERT_EQ(0, c.Subscribe({"full", "noinfo", "norecord"}));
    ASSERT_EQ(0, c.Unsubscribe({"full"}));
    ASSERT_TRUE(c.spi.WaitCount("OnRspSubMarketData", 3));
    ASSERT_TRUE(c.spi.WaitCount("OnRspUnSubMarketData", 1));

    std::vector<MdEvent> answers;
    for (const MdEvent& e : c.spi.Events())
        if (e.name == "OnRspSubMarketData" || e.name == "OnRspUnSubMarketData")
            answers.push_back(e);
    ASSERT_EQ(4u, answers.size());
    for (const MdEvent& e : answers) {
        EXPECT_TRUE(e.isLast);
        EXPECT_EQ(0, e.requestId);
    }
    // RspNo is read as unsigned 16-bit.
    EXPECT_TRUE(answers[0].hasRecord && answers[0].hasInfo);
    EXPECT_STREQ("full", answers[0].instrument.InstrumentID);
    // RspInfo(-1, ...) is stored as 16 bits, 0xFFFF, so it comes back as 65535 and not as -1.
    EXPECT_EQ(65535, answers[0].info.ErrorID);
    EXPECT_STREQ("refused", answers[0].info.ErrorMsg);
    EXPECT_EQ(std::string(31, '\0'), std::string(answers[0].instrument.reserved1, 31));

    EXPECT_TRUE(answers[1].hasRecord);
    EXPECT_FALSE(answers[1].hasInfo);
    EXPECT_STREQ("noinfo", answers[1].instrument.InstrumentID);

    // "norecord" gets an answer with only RspInfo, so the callback gets a null record and a filled
    // info.
    EXPECT_FALSE(answers[2].hasRecord);
    EXPECT_TRUE(answers[2].hasInfo);
    EXPECT_STREQ("ok", answers[2].info.ErrorMsg);

    EXPECT_EQ("OnRspUnSubMarketData", answers[3].name);
    EXPECT_STREQ("full", answers[3].instrument.InstrumentID);
    EXPECT_EQ(65535, answers[3].info.ErrorID);
}

TEST_F(MdScript, PushedQuoteBecomesDepthMarketData)
{
    Start([](const Request&) { return std::string(); });
    MdClient& c = *m_client;

    QuoteBytes q;
    m_server->Push(q.Push());
    // This second quote shows how the decoder handles values that do not fit the record's members.
    QuoteBytes odd;  // an exchange code of 10 characters, dates not of the form
    odd.exchange = "ABCDEFGHIJ";
    odd.tradeDate = "";
    odd.modifyDate = "20240314";
    odd.instrument = "odd";
    // 5000000000 - 4294967296 = 705032704, the lower 32 bits expected in Volume below.
    odd.qtyTotal = 5000000000LL;
    // As unsigned 64 bits this is 2^64 - 1, which as a double is the 18446744073709551615.0
    // checked below.
    odd.oi = -1;  // read as unsigned
    m_server->Push(odd.Push());
    ASSERT_TRUE(c.spi.WaitCount("OnRtnDepthMarketData", 2));

    const std::vector<MdEvent> events = c.spi.Events();
    std::vector<CZenkaOrvuDepthMarketDataField> quotes;
    for (const MdEvent& e : events)
        if (e.name == "OnRtnDepthMarketData") quotes.push_back(e.depth);
    ASSERT_EQ(2u, quotes.size());

    const CZenkaOrvuDepthMarketDataField& d = quotes[0];
    EXPECT_STREQ("20240315", d.TradingDay);
    EXPECT_STREQ("20240314", d.UpdateDate);
    EXPECT_STREQ("21:00:01", d.UpdateTime);
    EXPECT_STREQ("SHFE", d.ExchangeID);
    EXPECT_STREQ("ag2412", d.InstrumentID);
    EXPECT_EQ(71230.0, d.LastPrice);
    // The close price is not sent separately; it carries the same 71230 as the last price from
    // 1047.
    EXPECT_EQ(71230.0, d.ClosePrice);
    EXPECT_EQ(70980.0, d.PreSettlementPrice);
    EXPECT_EQ(70990.0, d.PreClosePrice);
    // The pre-open interest arrives as the integer 5000 and becomes a double.
    EXPECT_EQ(5000.0, d.PreOpenInterest);
    EXPECT_EQ(71000.0, d.OpenPrice);
    EXPECT_EQ(71500.0, d.HighestPrice);
    EXPECT_EQ(70900.0, d.LowestPrice);
    EXPECT_EQ(5, d.Volume);  // lower 32 bits of 4294967301
    EXPECT_EQ(9.5e9, d.Turnover);
    EXPECT_EQ(12345.0, d.OpenInterest);
    EXPECT_EQ(71111.0, d.SettlementPrice);
    EXPECT_EQ(75000.0, d.UpperLimitPrice);
    EXPECT_EQ(67000.0, d.LowerLimitPrice);
    EXPECT_EQ(0.0, d.ReservedValue1);
    EXPECT_EQ(0.0, d.ReservedValue2);
    EXPECT_EQ(0.0, d.ReservedValue3);
    // Levels 1 to 5; 6 to 10 have no place in the record.
    const double bids[5] = {d.BidPrice1, d.BidPrice2, d.BidPrice3, d.BidPrice4, d.BidPrice5};
    const double asks[5] = {d.AskPrice1, d.AskPrice2, d.AskPrice3, d.AskPrice4, d.AskPrice5};
    const int bidQty[5] = {d.BidVolume1, d.BidVolume2, d.BidVolume3, d.BidVolume4, d.BidVolume5};
    const int askQty[5] = {d.AskVolume1, d.AskVolume2, d.AskVolume3, d.AskVolume4, d.AskVolume5};
    EXPECT_EQ(71220.0, bids[0]);
    EXPECT_EQ(71240.0, asks[0]);
    EXPECT_EQ(11, bidQty[0]);
    EXPECT_EQ(12, askQty[0]);
    for (int n = 2; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(71230.0 - 10 * n, bids[n - 1]);
        EXPECT_EQ(71230.0 + 10 * n, asks[n - 1]);
        EXPECT_EQ(100 * n + 1, bidQty[n - 1]);
        EXPECT_EQ(100 * n + 2, askQty[n - 1]);  // AskQty5 shares its number with ExchangeID
    }
    // The reserved areas stay zero-filled whatever the bytes hold.
    EXPECT_EQ(std::string(31, '\0'), std::string(d.reserved1, 31));
    EXPECT_EQ(std::string(31, '\0'), std::string(d.reserved2, 31));
    EXPECT_EQ(std::string(102, '\0'), std::string(d.reserved3, 102));

    const CZenkaOrvuDepthMarketDataField& o = quotes[1];
    // The 10-character code is kept to its first 8 characters.
    EXPECT_STREQ("ABCDEFGH", o.ExchangeID);
    // An empty trade date stays empty rather than being turned into a date.
    EXPECT_STREQ("", o.TradingDay);
    EXPECT_STREQ("", o.UpdateDate);  // not YYYY-MM-DD: no made-up date
    EXPECT_EQ(705032704, o.Volume);
    EXPECT_EQ(18446744073709551615.0, o.OpenInterest);
}

TEST_F(MdScript, LoginAnswerAndTradingDay)
{
    // The system name is 50 characters, longer than the record keeps, and the session packs front
    // 7 and session 3.
    Start([](const Request& r) {
        if (r.service == 116)
            return LoginAnswer(r.requestId, 0, "welcome", "2024-03-15", std::string(50, 'S'),
                               (int64_t(7) << 32) | 3);
        if (r.service == 118)
            return Frame(
                Api(119, r.requestId, 0, RspInfo(0, "") + Field(1038, Text(1034, "someone-else"))));
        return std::string();
    });
    MdClient& c = *m_client;
    EXPECT_STREQ("", c.api->GetTradingDay());
    ASSERT_EQ(0, c.Login("10001", "123456", 42));
    ASSERT_TRUE(c.spi.WaitCount("OnRspUserLogin", 1));
    const MdEvent e = c.spi.Last("OnRspUserLogin");
    ASSERT_TRUE(e.hasRecord && e.hasInfo);
    EXPECT_EQ(42, e.requestId);
    EXPECT_TRUE(e.isLast);
    EXPECT_EQ(0, e.info.ErrorID);
    EXPECT_STREQ("welcome", e.info.ErrorMsg);
    EXPECT_STREQ("20240315", e.login.TradingDay);
    // GetTradingDay already returns the new day while OnRspUserLogin runs, not only after it.
    EXPECT_EQ("20240315", e.tradingDayDuringCall);
    EXPECT_STREQ("20240315", c.api->GetTradingDay());
    // Neither "9999" nor "1" below appears in the answer's bytes, so these values come from the
    // library itself.
    EXPECT_STREQ("9999", e.login.BrokerID);
    EXPECT_STREQ("10001", e.login.UserID);
    // The 50-character name is cut to 40 characters.
    EXPECT_EQ(std::string(40, 'S'), e.login.SystemName);
    EXPECT_EQ(7, e.login.FrontID);
    EXPECT_EQ(3, e.login.SessionID);
    EXPECT_STREQ("1", e.login.MaxOrderRef);
    // LoginTime has the form HH:MM:SS, and all five exchange times are copies of it.
    ASSERT_EQ(8u, std::strlen(e.login.LoginTime));
    EXPECT_EQ(':', e.login.LoginTime[2]);
    EXPECT_EQ(':', e.login.LoginTime[5]);
    for (const char* t : {e.login.ExchangeTime1, e.login.ExchangeTime2, e.login.ExchangeTime3,
                          e.login.ExchangeTime4, e.login.ExchangeTime5})
        EXPECT_STREQ(e.login.LoginTime, t);

    // The login request as sent: user and password only.
    const std::vector<Request> got = m_server->Requests();
    ASSERT_EQ(1u, got.size());
    // Set 1032 holds the user under 1034 and the password under 1035.
    const std::string set = Find(got[0].body, 1032);
    EXPECT_EQ("10001", Find(set, 1034));
    EXPECT_EQ("123456", Find(set, 1035));

    // Logout names the kept user whatever the record says; the answer too.
    CZenkaOrvuUserLogoutField other;
    std::memset(&other, 0, sizeof other);
    // The record names a different broker and user on purpose, to show that they are ignored.
    std::strcpy(other.BrokerID, "1");
    std::strcpy(other.UserID, "10002");
    ASSERT_EQ(0, c.api->ReqUserLogout(&other, 43));
    ASSERT_TRUE(c.spi.WaitCount("OnRspUserLogout", 1));
    const MdEvent out = c.spi.Last("OnRspUserLogout");
    ASSERT_TRUE(out.hasRecord && out.hasInfo);
    EXPECT_EQ(43, out.requestId);
    EXPECT_STREQ("10001", out.logout.UserID);
    EXPECT_STREQ("", out.logout.BrokerID);
    // The logout request's set 1037 carries the logged-in user, and the answer's "someone-else" is
    // replaced by the same user.
    EXPECT_EQ("10001", Find(Find(m_server->Requests().back().body, 1037), 1034));
    EXPECT_STREQ("20240315", c.api->GetTradingDay());  // logout keeps the day
}

TEST_F(MdScript, NoSpiNoCallbackAndTheDayStays)
{
    std::string day = "2024-03-15";
    Start([&day](const Request& r) {
        return r.service == 116 ? LoginAnswer(r.requestId, 0, "", day, "", 1) : std::string();
    });
    MdClient& c = *m_client;
    ASSERT_EQ(0, c.Login("10001", "123456"));
    ASSERT_TRUE(c.spi.WaitCount("OnRspUserLogin", 1));

    // Without an Spi, a login answer changes nothing, and quotes are dropped.
    c.api->RegisterSpi(nullptr);
    // The second login answer will carry 2024-03-18. Because no Spi is registered, the day must
    // stay 20240315.
    day = "2024-03-18";
    // This quote arrives while no Spi is registered and must not show up later.
    m_server->Push(QuoteBytes().Push());
    ASSERT_EQ(0, c.Login("10001", "123456"));
    ASSERT_TRUE(m_server->WaitRequests(2));
    // Nothing to observe without an Spi: give the answer time to be handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    c.api->RegisterSpi(&c.spi);
    // This unasked-for logout answer is the marker that the Spi is attached again and frames reach
    // it. By then the earlier answer and quote have been handled.
    m_server->Push(Frame(Api(119, 9, 0, RspInfo(0, "") + Field(1038, Text(1034, "10001")))));
    ASSERT_TRUE(c.spi.WaitCount("OnRspUserLogout", 1));
    EXPECT_STREQ("20240315", c.api->GetTradingDay());
    EXPECT_EQ(1u, c.spi.Count("OnRspUserLogin"));
    EXPECT_EQ(0u, c.spi.Count("OnRtnDepthMarketData"));
}

TEST(MdApi, LocalAnswersAndRefusals)
{
    // The version string is available without creating an instance.
    EXPECT_STREQ("V6_6_9", CZenkaOrvuMdApi::GetApiVersion());
    MdClient c("tcp://127.0.0.1:1");
    // Different creation arguments make no difference.
    CZenkaOrvuMdApi* other = CZenkaOrvuMdApi::CreateOrvuMdApi("/nonexistent/", true, true);
    other->Release();

    // Join returns 0 both before and after Init.
    EXPECT_EQ(0, c.api->Join());
    EXPECT_STREQ("", c.api->GetTradingDay());
    // Fronts that are no addresses are ignored.
    c.api->RegisterFront(nullptr);
    char shortFront[] = "tcp:/";
    c.api->RegisterFront(shortFront);
    c.api->RegisterNameServer(nullptr);
    c.api->RegisterRuvoUserInfo(nullptr);

    // Before Init there is no session: refused at once.
    EXPECT_EQ(-1, c.Login("10001", "123456"));
    EXPECT_EQ(-1, c.api->ReqUserLogout(nullptr, 1));
    EXPECT_EQ(-1, c.Subscribe({"rb2505"}));
    EXPECT_EQ(-1, c.Unsubscribe({"rb2505"}));
    EXPECT_EQ(-1, c.api->ReqUserLogin(nullptr, 1));

    std::string rb = "rb2505";
    char* list[] = {&rb[0]};
    CZenkaOrvuQryMulticastInstrumentField qry;
    std::memset(&qry, 0, sizeof qry);
    // These three operations return -3 whatever their arguments, even a null query, and without a
    // session.
    EXPECT_EQ(-3, c.api->SubscribeForQuoteRsp(list, 1));
    EXPECT_EQ(-3, c.api->UnSubscribeForQuoteRsp(list, 1));
    EXPECT_EQ(-3, c.api->ReqQryMulticastInstrument(&qry, 1));
    EXPECT_EQ(-3, c.api->ReqQryMulticastInstrument(nullptr, 1));

    c.api->Init();
    EXPECT_EQ(0, c.api->Join());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // No callback has been recorded within 50 ms of Init.
    EXPECT_TRUE(c.spi.Events().empty());
}

// An Spi whose every callback fails after it has been recorded.
class CThrowingSpi : public CRecordingMdSpi {
public:
    // Each override records the call before throwing, so WaitCount still sees it. The throws use
    // different types (runtime_error and int).
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* p, CZenkaOrvuRspInfoField* i, int id,
                        bool last) override
    {
        CRecordingMdSpi::OnRspUserLogin(p, i, id, last);
        throw std::runtime_error("login");
    }
    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField* p, CZenkaOrvuRspInfoField* i, int id,
                            bool last) override
    {
        CRecordingMdSpi::OnRspSubMarketData(p, i, id, last);
        throw 7;
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        CRecordingMdSpi::OnRtnDepthMarketData(p);
        throw std::runtime_error("quote");
    }
};

// A throwing callback must not end the session: more quotes arrive, there is no disconnect, and
// the server accepts only one connection.
TEST_F(MdScript, ApplicationExceptionsEndTheirCallbackOnly)
{
    Start([](const Request& r) {
        if (r.service == 116) return LoginAnswer(r.requestId, 0, "", "2024-03-15", "", 1);
        // The subscription answer and a quote go out in one write. The quote still arrives after
        // OnRspSubMarketData throws.
        if (r.service == 7)
            return Frame(Api(8, 0, 0, RspInfo(0, "") + Field(1018, Text(1046, "ag2412")))) +
                   QuoteBytes().Push();
        return std::string();
    });
    CThrowingSpi spi;
    MdClient& c = *m_client;
    c.api->RegisterSpi(&spi);
    ASSERT_EQ(0, c.Login("10001", "123456"));
    ASSERT_TRUE(spi.WaitCount("OnRspUserLogin", 1));
    ASSERT_EQ(0, c.Subscribe({"ag2412"}));
    ASSERT_TRUE(spi.WaitCount("OnRtnDepthMarketData", 1));
    m_server->Push(QuoteBytes().Push());
    EXPECT_TRUE(spi.WaitCount("OnRtnDepthMarketData", 2));
    EXPECT_EQ(0u, spi.Count("OnFrontDisconnected"));
    EXPECT_EQ(1, m_server->Accepted());
    // The local spi is destroyed when the test body ends, before TearDown releases the client.
    // Switching back to c.spi keeps the API from calling a destroyed object in between.
    c.api->RegisterSpi(&c.spi);
}

}  // namespace
