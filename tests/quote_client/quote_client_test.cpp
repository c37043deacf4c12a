// The quote client against a scripted KVEX server on loopback: requests on the
// wire, answer shapes (missing parts, lists, pushed quotes, ignored services) and
// the client object's lifetimes (Run, Release, the Spi).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "tests/support/KvexScript.h"

namespace {

using namespace kvexscript;

const int kWaitMs = 5000;  // upper bound for anything that must happen
const int kQuietMs = 150;  // time given to something that must not happen

// One callback as the Spi saw it; the record is kept as bytes.
struct Event {
    std::string name;
    bool hasRecord = false;
    bool hasInfo = false;
    std::string record;
    stKVEXRspInfo info{};
    unsigned int requestId = 0;
    unsigned int endFlag = 0;

    template <class R>
    R As() const
    {
        R r;
        EXPECT_EQ(sizeof r, record.size());
        std::memcpy(&r, record.data(), sizeof r);
        return r;
    }
};

class Recorder : public CKVEXQuotSpi {
public:
    void OnConnected() override { Add("OnConnected"); }
    void OnDisconnected() override { Add("OnDisconnected"); }
#define KVEX_TEST_RSP_(Cb, Rec) \
    void Cb(Rec* p, stKVEXRspInfo* i, unsigned int id, unsigned int end) override \
    { \
        Add(#Cb, p, i, id, end); \
    }
    KVEX_TEST_RSP_(OnLoginRsp, stKVEXLoginRsp)
    KVEX_TEST_RSP_(OnLogoutRsp, stKVEXLogoutRsp)
    KVEX_TEST_RSP_(OnQuotSubscribeRsp, stKVEXQuotSubscribeRsp)
    KVEX_TEST_RSP_(OnQuotUnSubscribeRsp, stKVEXQuotUnSubscribeRsp)
    KVEX_TEST_RSP_(OnMinDataQueryRsp, stKVEXMinData)
    KVEX_TEST_RSP_(OnDayDataQueryRsp, stKVEXDayData)
    KVEX_TEST_RSP_(OnMin5DataQueryRsp, stKVEXMinData)
    KVEX_TEST_RSP_(OnMin15DataQueryRsp, stKVEXMinData)
    KVEX_TEST_RSP_(OnTradeDetailDataQueryRsp, stKVEXTradeDetailData)
#undef KVEX_TEST_RSP_
    void OnQuotNty(stKVEXQuot* p) override { Add("OnQuotNty", p, nullptr, 0, 0); }

    // Waits until n callbacks have been made; returns them all.
    std::vector<Event> Wait(size_t n, int ms = kWaitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_events.size() >= n; });
        return m_events;
    }
    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // Called on the network thread after each callback has been recorded.
    std::function<void(const Event&)> m_after;

private:
    void Add(const char* name) { Add<char>(name, nullptr, nullptr, 0, 0); }
    template <class R>
    void Add(const char* name, R* p, stKVEXRspInfo* i, unsigned int id, unsigned int end)
    {
        Event e;
        e.name = name;
        e.hasRecord = p != nullptr;
        if (p) e.record.assign(reinterpret_cast<const char*>(p), sizeof *p);
        e.hasInfo = i != nullptr;
        if (i) e.info = *i;
        e.requestId = id;
        e.endFlag = end;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(e);
        }
        m_cv.notify_all();
        if (m_after) m_after(e);
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Event> m_events;
};

// A client connected to a scripted server; the script answers each request.
class QuoteClient : public ::testing::Test {
protected:
    void Start(ScriptedServer::Script script)
    {
        m_server.reset(new ScriptedServer(std::move(script)));
        m_api = CKVEXQuotApi::CreateKVEXQuotApi();
        m_api->RegisterSpi(&m_spi);
        m_api->SetServerAddress(m_server->Address().c_str());
        ASSERT_EQ(0, m_api->Run());
        ASSERT_EQ(1u, m_spi.Wait(1).size());
        ASSERT_EQ("OnConnected", m_spi.Events()[0].name);
        ASSERT_TRUE(m_server->WaitAccepted(1));
    }
    void TearDown() override
    {
        if (m_api) m_api->Release();
        m_server.reset();
    }
    // Drops the session from the server's side: the client reports it once,
    // connects again and takes requests on the new session.
    void DropAndExpectReconnect()
    {
        const size_t before = m_spi.Events().size();
        m_server->Drop();
        std::vector<Event> ev = m_spi.Wait(before + 2);
        ASSERT_EQ(before + 2, ev.size());
        EXPECT_EQ("OnDisconnected", ev[before].name);
        EXPECT_EQ("OnConnected", ev[before + 1].name);
        stKVEXLogoutReq logout{};
        EXPECT_EQ(0, m_api->LogoutReq(&logout, 1));
        EXPECT_TRUE(m_server->WaitRequests(1));
    }
    // Callbacks after OnConnected, once n of them have arrived.
    std::vector<Event> Answers(size_t n)
    {
        std::vector<Event> all = m_spi.Wait(n + 1);
        return std::vector<Event>(all.begin() + 1, all.end());
    }

    Recorder m_spi;
    std::unique_ptr<ScriptedServer> m_server;
    CKVEXQuotApi* m_api = nullptr;
};

std::string NoAnswer(const Request&) { return std::string(); }

// Every request goes out with its service number, the caller's request id, end
// flag 0 and its record as the named field set; bars of 1, 5 and 15 minutes
// differ only in the service number.
TEST_F(QuoteClient, RequestsOnTheWire)
{
    Start(NoAnswer);
    stKVEXLoginReq login{};
    std::strcpy(login.InvestorID, "inv1");
    stKVEXLogoutReq logout{};
    stKVEXQuotSubscribeReq sub{};
    std::strcpy(sub.InstrumentID, "IF2406");
    stKVEXQuotUnSubscribeReq unsub{};
    stKVEXMinDataQueryReq bars{};
    std::strcpy(bars.DateTimeFrom, "2024-05-07 09:30:00");
    stKVEXDayDataQueryReq days{};
    stKVEXTradeDetailDataQueryReq detail{};

    struct Case {
        std::function<int(unsigned int)> call;
        uint16_t service;
        uint16_t fieldSet;
        size_t fields;
    } cases[] = {
        {[&](unsigned int id) { return m_api->LoginReq(&login, id); }, 116, 1032, 5},
        {[&](unsigned int id) { return m_api->LogoutReq(&logout, id); }, 118, 1037, 1},
        {[&](unsigned int id) { return m_api->QuotSubscribeReq(&sub, id); }, 7, 1017, 2},
        {[&](unsigned int id) { return m_api->QuotUnSubscribeReq(&unsub, id); }, 9, 1019, 2},
        {[&](unsigned int id) { return m_api->MinDataQueryReq(&bars, id); }, 150, 1277, 4},
        {[&](unsigned int id) { return m_api->DayDataQueryReq(&days, id); }, 152, 1279, 4},
        {[&](unsigned int id) { return m_api->Min5DataQueryReq(&bars, id); }, 192, 1277, 4},
        {[&](unsigned int id) { return m_api->Min15DataQueryReq(&bars, id); }, 194, 1277, 4},
        {[&](unsigned int id) { return m_api->TradeDetailDataQueryReq(&detail, id); }, 211, 1606,
         3},
    };
    const size_t n = sizeof cases / sizeof cases[0];
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(0, cases[i].call(1000 + i)) << i;
    ASSERT_TRUE(m_server->WaitRequests(n));
    std::vector<Request> got = m_server->Requests();
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].service);
        EXPECT_EQ(cases[i].service, got[i].service);
        EXPECT_EQ(1000 + i, got[i].requestId);
        EXPECT_EQ(0u, got[i].endFlag);
        EXPECT_EQ(std::vector<uint16_t>{cases[i].fieldSet}, Numbers(got[i].body));
        EXPECT_EQ(cases[i].fields, Numbers(Find(got[i].body, cases[i].fieldSet)).size());
    }
    EXPECT_EQ("inv1", Find(Find(got[0].body, 1032), 1034));
    EXPECT_EQ("IF2406", Find(Find(got[2].body, 1017), 1046));
    EXPECT_EQ(Find(got[4].body, 1277), Find(got[6].body, 1277));
    EXPECT_EQ(Find(got[4].body, 1277), Find(got[7].body, 1277));
}

// Login and logout answers always pass both records, all zero for a missing part.
TEST_F(QuoteClient, LoginAndLogoutAnswersWithoutResult)
{
    Start([](const Request& r) {
        if (r.service == 116)
            return Frame(Api(117, r.requestId, 0,
                             Field(1033, Text(1034, "inv1") + Text(1081, "2024-05-07") +
                                             Text(1470, "") + Text(1518, "SYS") + Char(1638, 'A') +
                                             Char(1605, 'P') + Text(1609, "") + Char(1621, 'I') +
                                             I64(1638, (int64_t{7} << 32) + 9))));
        return Frame(Api(119, r.requestId, 0, std::string()));  // logout: empty body
    });
    stKVEXLoginReq login{};
    stKVEXLogoutReq logout{};
    ASSERT_EQ(0, m_api->LoginReq(&login, 21));
    ASSERT_EQ(0, m_api->LogoutReq(&logout, 22));
    std::vector<Event> ev = Answers(2);
    ASSERT_EQ(2u, ev.size());

    EXPECT_EQ("OnLoginRsp", ev[0].name);
    ASSERT_TRUE(ev[0].hasRecord && ev[0].hasInfo);
    EXPECT_EQ(0, ev[0].info.RspNo);
    EXPECT_STREQ("", ev[0].info.RspDesc);
    EXPECT_EQ(21u, ev[0].requestId);
    stKVEXLoginRsp rsp = ev[0].As<stKVEXLoginRsp>();
    EXPECT_STREQ("inv1", rsp.InvestorID);
    EXPECT_STREQ("2024-05-07", rsp.TradeDate);
    EXPECT_STREQ("SYS", rsp.SysName);
    EXPECT_EQ('A', rsp.SysMode);
    EXPECT_EQ('I', rsp.InvestorAdviserFlag);
    EXPECT_EQ((int64_t{7} << 32) + 9, rsp.SessionID);

    EXPECT_EQ("OnLogoutRsp", ev[1].name);
    ASSERT_TRUE(ev[1].hasRecord && ev[1].hasInfo);
    EXPECT_EQ(22u, ev[1].requestId);
    stKVEXLogoutRsp zero{};
    EXPECT_EQ(0, std::memcmp(&zero, ev[1].record.data(), sizeof zero));
    EXPECT_EQ(0, ev[1].info.RspNo);
}

// Subscription answers pass a null pointer for each missing part.
TEST_F(QuoteClient, SubscriptionAnswersWithMissingParts)
{
    struct Case {
        const char* what;
        bool withInfo;
        bool withRecord;
    } cases[] = {
        {"result only", true, false},
        {"record only", false, true},
        {"neither", false, false},
        {"both", true, true},
    };
    const size_t n = sizeof cases / sizeof cases[0];
    Start([&](const Request& r) {
        const Case& c = cases[(r.requestId - 1) % n];
        std::string body;
        if (c.withInfo) body += RspInfo(r.requestId > n ? 0 : 3, "\xB4\xED");  // GBK text
        if (c.withRecord) body += Field(r.service == 7 ? 1018 : 1020, Text(1046, "IF2406"));
        return Frame(Api(r.service + 1, r.requestId, 0, body));
    });
    stKVEXQuotSubscribeReq sub{};
    stKVEXQuotUnSubscribeReq unsub{};
    for (unsigned int i = 1; i <= n; ++i) ASSERT_EQ(0, m_api->QuotSubscribeReq(&sub, i));
    for (unsigned int i = n + 1; i <= 2 * n; ++i)
        ASSERT_EQ(0, m_api->QuotUnSubscribeReq(&unsub, i));
    std::vector<Event> ev = Answers(2 * n);
    ASSERT_EQ(2 * n, ev.size());
    for (size_t i = 0; i < 2 * n; ++i) {
        const Case& c = cases[i % n];
        SCOPED_TRACE(std::string(c.what) + (i < n ? " subscribe" : " unsubscribe"));
        EXPECT_EQ(i < n ? "OnQuotSubscribeRsp" : "OnQuotUnSubscribeRsp", ev[i].name);
        EXPECT_EQ(i + 1, ev[i].requestId);
        EXPECT_EQ(c.withInfo, ev[i].hasInfo);
        EXPECT_EQ(c.withRecord, ev[i].hasRecord);
        if (c.withInfo) {
            EXPECT_EQ(i < n ? 3 : 0, ev[i].info.RspNo);
            EXPECT_STREQ("\xB4\xED", ev[i].info.RspDesc);
        }
        if (c.withRecord) {
            EXPECT_STREQ("IF2406", ev[i].As<stKVEXQuotSubscribeRsp>().InstrumentID);
        }
    }
}

std::string Bar(const char* instrument, const char* when, double close)
{
    return Text(1046, instrument) + Text(1291, when) + Dbl(1096, close) + I64(1087, 100);
}

// List answers: one callback per record with end flag 1 except the last, which
// carries the package's end flag; an empty or missing list makes one callback with
// a null record. Each of the five list services reaches its own callback.
TEST_F(QuoteClient, ListAnswers)
{
    const std::string twoBars = List(1281, {Bar("IF2406", "2024-05-07 09:31:00", 1.5),
                                            Bar("IF2406", "2024-05-07 09:32:00", 2.5)});
    struct Case {
        const char* what;
        uint16_t service;
        uint32_t endFlag;
        std::string body;
        const char* callback;
        std::vector<unsigned int> flags;  // per callback; 99 marks a null record
    } cases[] = {
        {"two bars, last package", 151, 0, RspInfo(0, "") + twoBars, "OnMinDataQueryRsp", {1, 0}},
        {"two bars, more follow", 151, 1, twoBars, "OnMinDataQueryRsp", {1, 1}},
        {"empty list", 193, 0, RspInfo(0, "") + List(1281, {}), "OnMin5DataQueryRsp", {99}},
        {"missing list", 195, 0, RspInfo(5, "x"), "OnMin15DataQueryRsp", {99}},
        {"missing list, more follow", 151, 1, std::string(), "OnMinDataQueryRsp", {99}},
        {"day bars",
         153,
         0,
         List(1282, {Text(1046, "IF2406") + Text(1287, "2024-05-07") + Dbl(1096, 3.5)}),
         "OnDayDataQueryRsp",
         {0}},
        {"trade details",
         212,
         0,
         List(1608, {Text(1072, "M1") + I32(1048, 2), Text(1072, "M2") + I32(1048, 3)}),
         "OnTradeDetailDataQueryRsp",
         {1, 0}},
    };
    size_t expected = 0;
    for (const Case& c : cases) expected += c.flags.size();
    Start(NoAnswer);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        m_server->Push(Frame(
            Api(cases[i].service, static_cast<uint32_t>(i), cases[i].endFlag, cases[i].body)));
    std::vector<Event> ev = Answers(expected);
    ASSERT_EQ(expected, ev.size());
    size_t k = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        for (unsigned int flag : c.flags) {
            SCOPED_TRACE(std::string(c.what) + " #" + std::to_string(k));
            const Event& e = ev[k++];
            EXPECT_EQ(c.callback, e.name);
            EXPECT_EQ(i, e.requestId);
            EXPECT_EQ(flag != 99, e.hasRecord);
            EXPECT_EQ(flag == 99 ? c.endFlag : flag, e.endFlag);
        }
    }
    // The result is passed with every record; records arrive whole.
    EXPECT_TRUE(ev[0].hasInfo && ev[1].hasInfo);
    EXPECT_FALSE(ev[2].hasInfo);
    EXPECT_TRUE(ev[5].hasInfo);
    EXPECT_EQ(5, ev[5].info.RspNo);
    stKVEXMinData second = ev[1].As<stKVEXMinData>();
    EXPECT_STREQ("2024-05-07 09:32:00", second.DateTime);
    EXPECT_EQ(2.5, second.ClosePrice);
    EXPECT_EQ(100, second.QtyTotal);
    EXPECT_STREQ("2024-05-07", ev[7].As<stKVEXDayData>().Date);
    EXPECT_EQ(3, ev[9].As<stKVEXTradeDetailData>().Qty);
}

// A list record whose text field has no bytes keeps the previous record's value:
// the quote reader skips zero-length fields and one binding reads every record.
TEST_F(QuoteClient, ZeroLengthFieldInListKeepsPreviousValue)
{
    Start(NoAnswer);
    m_server->Push(Frame(Api(151, 1, 0,
                             List(1281, {Bar("IF2406", "2024-05-07 09:31:00", 1.5),
                                         Bar("", "2024-05-07 09:32:00", 2.5)}))));
    std::vector<Event> ev = Answers(2);
    ASSERT_EQ(2u, ev.size());
    EXPECT_STREQ("IF2406", ev[1].As<stKVEXMinData>().InstrumentID);
    EXPECT_STREQ("2024-05-07 09:32:00", ev[1].As<stKVEXMinData>().DateTime);
}

// Pushed quotes: a package without Quot gives an all-zero record; services 0 and
// 300 are ignored and the session stays up.
TEST_F(QuoteClient, PushedQuotesAndIgnoredServices)
{
    Start(NoAnswer);
    // Only some members, in member order: AskQty5 and ExchangeID share 1637.
    std::string quot = Text(1046, "IF2406") + Dbl(1047, 3512.4) + I64(1087, 1234);
    quot += I32(1637, 77) + Char(1045, 'B') + Text(1637, "CFFEX");
    m_server->Push(Frame(Api(0, 0, 0, std::string())) + Frame(Api(300, 5, 0, RspInfo(1, "x"))) +
                   Frame(Api(125, 0, 0, std::string())) + Frame(Api(125, 9, 1, Field(1141, quot))));
    std::vector<Event> ev = Answers(2);
    ASSERT_EQ(2u, ev.size());
    EXPECT_EQ("OnQuotNty", ev[0].name);
    ASSERT_TRUE(ev[0].hasRecord);
    EXPECT_EQ(std::string(sizeof(stKVEXQuot), '\0'), ev[0].record);
    EXPECT_EQ("OnQuotNty", ev[1].name);
    stKVEXQuot q = ev[1].As<stKVEXQuot>();
    EXPECT_STREQ("IF2406", q.InstrumentID);
    EXPECT_EQ(3512.4, q.Price);
    EXPECT_EQ(1234, q.QtyTotal);
    EXPECT_EQ(77, q.AskQty5);
    EXPECT_EQ('B', q.BSFlag);
    EXPECT_STREQ("CFFEX", q.ExchangeID);
    EXPECT_EQ(0, q.BidPrice);

    // Still connected: a request goes through and nothing else was reported.
    stKVEXLogoutReq logout{};
    EXPECT_EQ(0, m_api->LogoutReq(&logout, 3));
    EXPECT_TRUE(m_server->WaitRequests(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
    EXPECT_EQ(3u, m_spi.Events().size());
}

// A lost session is reported once and the client connects again.
TEST_F(QuoteClient, LostSessionIsReportedAndRemade)
{
    Start(NoAnswer);
    DropAndExpectReconnect();
}

// An exception thrown by a callback ends that callback only: after a throw in
// OnQuotNty the next quote still arrives, and after a throw in OnDisconnected the
// client connects again and takes requests.
TEST_F(QuoteClient, ThrowingCallbacksDoNotStopTheClient)
{
    m_spi.m_after = [](const Event& e) {
        if (e.name == "OnQuotNty" || e.name == "OnDisconnected") throw std::runtime_error(e.name);
    };
    Start(NoAnswer);
    const std::string quote = Frame(Api(125, 0, 0, Field(1141, Text(1046, "IF2406"))));
    m_server->Push(quote);
    ASSERT_EQ(2u, m_spi.Wait(2).size());
    m_server->Push(quote);  // needs a new read
    ASSERT_EQ(3u, m_spi.Wait(3).size());
    DropAndExpectReconnect();  // OnDisconnected throws
}

// ---------------------------------------------------------------------------
// Lifetimes of the client object.

static_assert(!std::is_destructible<CKVEXQuotApi>::value,
              "a client is given back with Release, never deleted");

TEST(QuoteClientLifetime, RequestsWithoutSessionAndSecondRun)
{
    Recorder spi;
    CKVEXQuotApi* api = CKVEXQuotApi::CreateKVEXQuotApi();
    api->RegisterSpi(&spi);
    stKVEXLoginReq login{};
    stKVEXLogoutReq logout{};
    stKVEXMinDataQueryReq bars{};
    EXPECT_EQ(-1, api->LoginReq(&login, 1));
    EXPECT_EQ(-1, api->LogoutReq(&logout, 1));
    EXPECT_EQ(0, api->Run());  // no address: nothing to connect to
    EXPECT_EQ(-1, api->Run());
    EXPECT_EQ(-1, api->LoginReq(&login, 1));
    EXPECT_EQ(-1, api->Min15DataQueryReq(&bars, 1));
    EXPECT_STREQ(GetErrorMessage(-1), api->GetErrorMessage(-1));
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
    EXPECT_TRUE(spi.Events().empty());
    api->Release();

    // Released without ever running.
    CKVEXQuotApi::CreateKVEXQuotApi()->Release();
}

// Release while connected makes no callback, and none follows once it returned,
// although the server keeps pushing quotes.
TEST(QuoteClientLifetime, ReleaseWhileConnectedAndPushing)
{
    ScriptedServer server(NoAnswer);
    Recorder spi;
    CKVEXQuotApi* api = CKVEXQuotApi::CreateKVEXQuotApi();
    api->RegisterSpi(&spi);
    api->SetServerAddress(server.Address().c_str());
    ASSERT_EQ(0, api->Run());
    ASSERT_EQ(1u, spi.Wait(1).size());
    std::atomic<bool> pushing{true};
    std::thread pusher([&] {
        const std::string quote = Frame(Api(125, 0, 0, Field(1141, Text(1046, "IF2406"))));
        while (pushing) {
            server.Push(quote);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    spi.Wait(20);
    api->Release();
    const size_t seen = spi.Events().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
    pushing = false;
    pusher.join();
    std::vector<Event> ev = spi.Events();
    EXPECT_EQ(seen, ev.size());
    for (const Event& e : ev) EXPECT_NE("OnDisconnected", e.name);
}

// Release from inside a callback frees the client once the network thread has
// left its loop; later packages reach no one.
TEST(QuoteClientLifetime, ReleaseFromInsideCallback)
{
    ScriptedServer server([](const Request& r) {
        return Frame(Api(117, r.requestId, 0, RspInfo(0, ""))) +
               Frame(Api(125, 0, 0, Field(1141, Text(1046, "IF2406"))));
    });
    Recorder spi;
    CKVEXQuotApi* api = CKVEXQuotApi::CreateKVEXQuotApi();
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    spi.m_after = [&](const Event& e) {
        if (e.name == "OnConnected") {
            stKVEXLoginReq login{};
            EXPECT_EQ(0, api->LoginReq(&login, 4));  // queued behind this callback
        } else if (e.name == "OnLoginRsp") {
            api->Release();
            std::lock_guard<std::mutex> lock(m);
            released = true;
            cv.notify_all();
        }
    };
    api->RegisterSpi(&spi);
    api->SetServerAddress(server.Address().c_str());
    ASSERT_EQ(0, api->Run());
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(
            cv.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return released; }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
    std::vector<Event> ev = spi.Events();
    ASSERT_EQ(2u, ev.size()) << "the quote pushed behind the login answer reaches no one";
    EXPECT_EQ("OnLoginRsp", ev[1].name);
}

}  // namespace
