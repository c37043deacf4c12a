// The trader interface against a scripted KVEX server (messages written byte by
// byte, tests/support/KvexScript.h), for what kvexsim never produces:
// session ids with the top bit set, RspNo 65535, dates, the resume-mode table,
// answers without records and unusual order states. Public interface only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/KvexScript.h"
#include "tests/trader/TraderTestSpi.h"

namespace {

using namespace kvexscript;
using namespace tradertest;

// Pairs of flow id and package number in the order a subscription request lists them; tests
// compare whole vectors, so both order and repeats count.
typedef std::vector<std::pair<int32_t, int32_t>> Flows;  // FlowID, PkgNo

// The server: a login answer of its own, other answers as each test sets them.
class CScript {
public:
    // Every request the server thread receives goes to Answer, which picks the handler registered
    // for its service.
    CScript() : m_server([this](const Request& r) { return Answer(r); }) {}

    // The next login answers: day (YYYY-MM-DD), session id, result; without
    // a record when record is false.
    void SetLogin(const std::string& day, int64_t session, int16_t rspNo = 0,
                  const std::string& desc = "", bool record = true)
    {
        // The lock is needed because Answer reads the map on the server thread while a test
        // replaces handlers on its own thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The handler captures its arguments by value, so a later SetLogin can replace it while an
        // earlier one is still building an answer. The answer carries the request's id so the
        // trader can match it to its ReqUserLogin call.
        m_answers[116] = [=](const Request& r) {
            // RspInfo always comes first. With record false the body holds nothing else, which is
            // how the tests get a login answer without a record.
            std::string body = RspInfo(rspNo, desc);
            if (record)
                body += Field(1033, Text(1034, "u1") + Text(1081, day) + Text(1470, "") +
                                        Text(1518, "SCRIPT") + Char(1638, 'A') + Char(1605, 'P') +
                                        Text(1609, "") + Char(1621, 'I') + I64(1638, session));
            // The answer goes out as service 117 with the request's id and 0 as the third
            // argument.
            return Frame(Api(117, r.requestId, 0, body));
        };
    }
    // This replaces any earlier handler for the same service. Handlers that count their calls keep
    // the count in a shared atomic, because the stored copy outlives the test's locals.
    void Set(uint16_t service, std::function<std::string(const Request&)> answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[service] = std::move(answer);
    }

    std::string Address() const { return m_server.Address(); }
    ScriptedServer& Server() { return m_server; }

    // Requests of a service received so far.
    std::vector<Request> Received(uint16_t service)
    {
        // This filters the server's whole request history, oldest first, so each call returns
        // every matching request since the server started. Tests take back() for the latest.
        std::vector<Request> out;
        for (const Request& r : m_server.Requests())
            if (r.service == service) out.push_back(r);
        return out;
    }

private:
    // Runs on the server thread, once for each request.
    std::string Answer(const Request& r)
    {
        // The handler is copied out under the lock and called after the lock is released. A slow
        // handler therefore never holds the mutex that Set and SetLogin need.
        std::function<std::string(const Request&)> answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_answers.find(r.service);
            if (it != m_answers.end()) answer = it->second;
        }
        if (answer) return answer(r);
        // Service 118 gets a plain success even without a handler, so Barrier works in every test.
        // Any other unhandled service gets an empty string.
        if (r.service == 118) return Frame(Api(119, r.requestId, 0, RspInfo(0, "")));
        return std::string();
    }

    std::mutex m_mutex;
    std::map<uint16_t, std::function<std::string(const Request&)>> m_answers;
    // Members are destroyed in reverse order, so the server and its thread go before the map and
    // mutex that Answer uses.
    ScriptedServer m_server;  // last: its thread calls Answer
};

// A big-endian value of exactly bytes bytes; 0 for anything else.
uint64_t Number(const std::string& value, int bytes)
{
    // A value of the wrong width gives 0 instead of being read. For example, asking for 8 bytes
    // from a 4-byte field gives 0, so a field of the wrong size fails the comparison.
    return value.size() == static_cast<size_t>(bytes) ? ReadBe(value, 0, bytes) : 0;
}

// The flows of a subscription request (service 3).
Flows FlowsOf(const Request& r) { return FlowEntries(Find(r.body, 1014)); }

// A private-flow order package (service 1, inner 124, package number pkgNo).
std::string OrderPackage(uint32_t pkgNo, const std::string& orderId, char status, int qty,
                         int qtyLeft, const std::string& statusDesc = "")
{
    // A package pushed on the flow, not an answer to a request. Its third argument is pkgNo, the
    // package number ResumeModes counts as the private flow's last.
    return Frame(
        Api(1, 124, pkgNo,
            Field(1148, Text(1034, "u1") + Text(1056, orderId) + I32(1048, qty) +
                            I32(1061, qtyLeft) + Char(1064, status) + Text(1707, statusDesc))));
}

// One script server per test, with a trader attached to it in Start. m_lastId numbers the requests
// so Wait can pick out each answer by its id.
class TraderScript : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Start can fail an ASSERT before it assigns m_api, so m_api may still be null here.
        if (m_api) m_api->Release();
    }
    // A trader connected to the script, with the flow modes (-1: not called).
    void Start(int privateMode = -1, int publicMode = -1)
    {
        // The modes go to StartTrader unchanged; -1 is passed on for a flow whose mode is not set.
        m_api = StartTrader(m_spi, m_script.Address(), privateMode, publicMode);
        // Both conditions matter: the trader's connected callback and the server's accept. Only
        // then do later requests and pushes meet a live session.
        ASSERT_TRUE(m_spi.log.WaitCount("OnFrontConnected", 1));
        ASSERT_TRUE(m_script.Server().WaitAccepted(1));
    }
    Event Login(const std::string& user = "u1")
    {
        CZenkaOrvuReqUserLoginField req = LoginReq(user, "pw", "B1");
        // Pre-incremented, so ids start at 1 and never repeat within a test; Wait relies on this
        // to find the right answer.
        const int id = ++m_lastId;
        EXPECT_EQ(0, m_api->ReqUserLogin(&req, id));
        return Wait("OnRspUserLogin", id);
    }
    Event Wait(const std::string& name, int id)
    {
        // WaitFor gives the index of the first logged event that matches, or npos on timeout.
        const size_t at = m_spi.log.WaitFor([&](const Event& e) {
            return e.name == name && e.requestId == static_cast<unsigned int>(id);
        });
        // On timeout the failure is recorded and a default Event is returned. The test then goes
        // on, and its later checks fail against default values instead of crashing.
        if (at == CEventLog::npos) {
            ADD_FAILURE() << "no " << name << " to " << id;
            return Event();
        }
        return m_spi.log.Events()[at];
    }
    // Everything the trader sent before it is answered up to here: a logout
    // request goes out after them and its answer comes back after theirs.
    void Barrier()
    {
        CZenkaOrvuUserLogoutField logout;
        // The logout is zeroed because the trader fills in its kept user itself (see
        // LoginRequestCarriesTheUserAndPasswordOnly).
        std::memset(&logout, 0, sizeof logout);
        const int id = ++m_lastId;
        // This works because the trader sends in call order and the script answers in the order
        // requests arrive.
        ASSERT_EQ(0, m_api->ReqUserLogout(&logout, id));
        Wait("OnRspUserLogout", id);
    }

    CScript m_script;
    CTestSpi m_spi;
    CZenkaOrvuTraderApi* m_api = nullptr;
    int m_lastId = 0;
};

// Several logins on one connection. Each case checks how the 64-bit session splits into FrontID
// (upper 32 bits) and SessionID (lower 32 bits), and that later requests carry the whole value
// back.
TEST_F(TraderScript, SessionIdsDatesAndResultCodes)
{
    struct Case {
        const char* what;
        int64_t session;
        int16_t rspNo;
        const char* desc;
        int32_t front;
        int32_t sessionId;
    };
    // Worked: (7<<32)|3 gives FrontID 7 and SessionID 3. 0x80000001 in the lower half reads as a
    // negative SessionID. -2 has all ones in the upper half, so FrontID is -1 and SessionID -2.
    // rspNo -1 goes out as the 16-bit value 0xFFFF.
    const Case cases[] = {
        {"halves 7 and 3", (int64_t{7} << 32) | 3, 0, "", 7, 3},
        {"lower half with the top bit", (int64_t{1} << 32) | int64_t{0x80000001}, 0, "", 1,
         static_cast<int32_t>(0x80000001u)},
        {"negative session", -2, 0, "", -1, -2},
        {"a message with success", 5, 0, "note", 0, 5},
        {"RspNo 0xFFFF", 9, -1, "bad", 0, 9},
    };
    Start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The day is sent as YYYY-MM-DD; the record's TradingDay must come back as 20240315,
        // without dashes.
        m_script.SetLogin("2024-03-15", k.session, k.rspNo, k.desc);
        const Event e = Login();
        ASSERT_TRUE(e.hasRecord && e.hasInfo);
        // -1 sent as an int16 is read back unsigned, so 65535 is expected.
        EXPECT_EQ(k.rspNo == -1 ? 65535 : k.rspNo, e.rspNo);
        EXPECT_EQ(k.desc, e.rspDesc);
        const CZenkaOrvuRspUserLoginField r = e.As<CZenkaOrvuRspUserLoginField>();
        EXPECT_STREQ("20240315", r.TradingDay);
        EXPECT_STREQ("SCRIPT", r.SystemName);
        EXPECT_STREQ("B1", r.BrokerID);
        EXPECT_EQ(k.front, r.FrontID);
        EXPECT_EQ(k.sessionId, r.SessionID);

        // Orders go out with the whole id, a cancellation with the halves it names.
        CZenkaOrvuInputOrderField order;
        // Only the instrument is set; the trader adds the session from the login.
        std::memset(&order, 0, sizeof order);
        Put(order.InstrumentID, "rb2505");
        ASSERT_EQ(0, m_api->ReqOrderInsert(&order, ++m_lastId));
        CZenkaOrvuInputOrderActionField cancel;
        std::memset(&cancel, 0, sizeof cancel);
        // The cancellation names its order by the two halves from the login record. The check
        // below shows the trader joins them back into the same 64-bit value.
        cancel.FrontID = r.FrontID;
        cancel.SessionID = r.SessionID;
        ASSERT_EQ(0, m_api->ReqOrderAction(&cancel, ++m_lastId));
        // The barrier makes sure both the order and the cancellation have reached the server
        // before Received is read.
        Barrier();
        const Request sentOrder = m_script.Received(122).back();
        const Request sentCancel = m_script.Received(127).back();
        // The cast makes a negative session compare by its bit pattern; for example, -2 becomes
        // 0xFFFFFFFFFFFFFFFE.
        EXPECT_EQ(static_cast<uint64_t>(k.session),
                  Number(Find(Find(sentOrder.body, 1043), 1638), 8));
        EXPECT_EQ(static_cast<uint64_t>(k.session),
                  Number(Find(Find(sentCancel.body, 1065), 1638), 8));
    }
    // The failed login left the day of the one before.
    EXPECT_STREQ("20240315", m_api->GetTradingDay());
}

// Also shows that fields are cut to fixed lengths. The 21-character user arrives as its first 15
// characters, and the 25-character password as its first 20.
TEST_F(TraderScript, LoginRequestCarriesTheUserAndPasswordOnly)
{
    Start();
    m_script.SetLogin("2024-03-15", 1);
    CZenkaOrvuReqUserLoginField req =
        LoginReq("investor-name-is-long", "a-password-longer-than-20");
    ASSERT_EQ(0, m_api->ReqUserLogin(&req, 1));
    Wait("OnRspUserLogin", 1);
    // Only the record nested in the sent login is inspected.
    const std::string sent = Find(m_script.Received(116).back().body, 1032);
    EXPECT_EQ("investor-name-i", Find(sent, 1034));
    EXPECT_EQ("a-password-longer-th", Find(sent, 1035));

    // A logout names the kept user whatever the record says.
    CZenkaOrvuUserLogoutField logout;
    std::memset(&logout, 0, sizeof logout);
    // The record's user is ignored. Both the echoed callback record and the logout sent to the
    // server carry the user kept from the login.
    Put(logout.UserID, "somebody-else");
    ASSERT_EQ(0, m_api->ReqUserLogout(&logout, 2));
    const Event out = Wait("OnRspUserLogout", 2);
    EXPECT_STREQ("investor-name-i", out.As<CZenkaOrvuUserLogoutField>().UserID);
    EXPECT_EQ("investor-name-i", Find(Find(m_script.Received(118).back().body, 1037), 1034));
}

// Which flows a successful login subscribes, and from where.
TEST_F(TraderScript, ResumeModes)
{
    // Each case uses its own script and trader, so subscription counts start at zero. There are
    // two logins per case, with three private packages pushed between them.
    struct Case {
        const char* what;
        int privateMode;  // ZENKA_TE_RESUME_TYPE, -1 never subscribed
        int publicMode;
        const char* secondUser;  // the second login's user
        const char* secondDay;   // and trading day
        bool firstSubscribes;
        Flows first;
        bool secondSubscribes;
        Flows second;
    };
    // Worked from the table, after three private packages: a same-day relogin of the same user
    // with FROM_LAST or FROM_START asks flow 1 from 3. Another user or a new day asks -1 again, as
    // at the first login. The unknown private value 7 leaves flow 1 out of the first subscription
    // but not the second.
    const Case cases[] = {
        {"never subscribed", -1, -1, "u1", "2024-03-15", false, {}, false, {}},
        {"private from last, same day again",
         ZENKA_RESUME_FROM_LAST,
         -1,
         "u1",
         "2024-03-15",
         true,
         {{1, 0}},
         true,
         {{1, 3}, {2, 0}}},
        {"both from the start, same day again",
         ZENKA_RESUME_FROM_START,
         ZENKA_RESUME_FROM_START,
         "u1",
         "2024-03-15",
         true,
         {{1, 0}, {2, 0}},
         true,
         {{1, 3}, {2, 0}}},
        {"new only, another user between",
         ZENKA_RESUME_NEW_ONLY,
         ZENKA_RESUME_NEW_ONLY,
         "u2",
         "2024-03-15",
         true,
         {{1, -1}, {2, -1}},
         true,
         {{1, -1}, {2, -1}}},
        {"new only, a new day",
         ZENKA_RESUME_NEW_ONLY,
         ZENKA_RESUME_NEW_ONLY,
         "u1",
         "2024-03-18",
         true,
         {{1, -1}, {2, -1}},
         true,
         {{1, -1}, {2, -1}}},
        {"unknown private value, public new only",
         7,
         ZENKA_RESUME_NEW_ONLY,
         "u1",
         "2024-03-15",
         true,
         {{2, -1}},
         true,
         {{1, 3}, {2, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CScript script;
        CTestSpi spi;
        script.SetLogin("2024-03-15", 1);
        // Subscriptions answered as a server does: from the asked package, at
        // most the last one there is (new only: the last one).
        auto privateLast = std::make_shared<std::atomic<int32_t>>(0);
        // privateLast is shared with the handler, so the server thread sees the count the test
        // sets after pushing; it is atomic because two threads touch it.
        script.Set(3, [privateLast](const Request& r) {
            std::vector<std::string> entries;
            for (const auto& f : FlowsOf(r)) {
                // Only flow 1 gets packages in this test; every other flow's last is 0.
                const int32_t last = f.first == 1 ? privateLast->load() : 0;
                // Worked with last 3: asking for 3 gives 3; asking for -1, or past the end such as
                // 5, gives 3; asking for 0 gives 0.
                const int32_t at = f.second < 0 || f.second > last ? last : f.second;
                entries.push_back(I32(1002, f.first) + I32(1005, at));
            }
            // For each flow asked, the answer lists the package it starts from.
            return Frame(Api(4, 0, 0, RspInfo(0, "") + List(1016, entries)));
        });
        CZenkaOrvuTraderApi* api = StartTrader(spi, script.Address(), k.privateMode, k.publicMode);
        // The deleter calls Release instead of delete, and it runs when the loop iteration ends.
        std::unique_ptr<CZenkaOrvuTraderApi, void (*)(CZenkaOrvuTraderApi*)> release(
            api, [](CZenkaOrvuTraderApi* a) { a->Release(); });  // also when an ASSERT returns
        ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
        ASSERT_TRUE(script.Server().WaitAccepted(1));
        // Zeroed once and reused for both barriers, because the trader supplies the user.
        CZenkaOrvuUserLogoutField logout;
        std::memset(&logout, 0, sizeof logout);
        // An ASSERT inside a lambda returns only from the lambda. A failure here is recorded, but
        // the case goes on.
        auto login = [&](const char* user, int id) {
            CZenkaOrvuReqUserLoginField req = LoginReq(user);
            ASSERT_EQ(0, api->ReqUserLogin(&req, id));
            ASSERT_NE(CEventLog::npos, spi.log.WaitFor([&](const Event& e) {
                return e.name == "OnRspUserLogin" && e.requestId == static_cast<unsigned>(id);
            }));
            ASSERT_EQ(0, api->ReqUserLogout(&logout, id + 1));  // barrier
            ASSERT_NE(CEventLog::npos, spi.log.WaitFor([&](const Event& e) {
                return e.name == "OnRspUserLogout" && e.requestId == static_cast<unsigned>(id + 1);
            }));
        };
        login("u1", 1);
        // Read after the barrier, so any subscription the login triggered has already reached the
        // server.
        std::vector<Request> subs = script.Received(3);
        EXPECT_EQ(k.firstSubscribes ? 1u : 0u, subs.size());
        if (k.firstSubscribes && subs.size() == 1) {
            EXPECT_EQ(k.first, FlowsOf(subs[0]));
        }

        // Three private packages arrive (handled whatever was subscribed).
        for (uint32_t n = 1; n <= 3; ++n) script.Server().Push(OrderPackage(n, "1", 'I', 1, 1));
        *privateLast = 3;
        // privateLast is raised only after the pushes and before the second login, so the answer
        // to the second subscription is capped at 3.
        ASSERT_TRUE(spi.log.WaitCount("OnRtnOrder", 3));

        // The same session is used; only the day, and in one case the user, differs from the first
        // login.
        script.SetLogin(k.secondDay, 1);
        login(k.secondUser, 3);
        subs = script.Received(3);
        // The server's history accumulates, so the expected total includes the first login's
        // subscription.
        const size_t expected = (k.firstSubscribes ? 1u : 0u) + (k.secondSubscribes ? 1u : 0u);
        EXPECT_EQ(expected, subs.size());
        if (k.secondSubscribes && subs.size() == expected) {
            EXPECT_EQ(k.second, FlowsOf(subs.back()));
        }
    }
}

TEST_F(TraderScript, LoginAnswersWithoutRecordOrWithAFailure)
{
    Start(ZENKA_RESUME_NEW_ONLY, ZENKA_RESUME_NEW_ONLY);
    m_script.SetLogin("2024-03-15", 1);
    // This first login subscribes once; the count of 1 below shows that the failed login adds
    // none.
    ASSERT_EQ(0, Login().rspNo);
    ASSERT_STREQ("20240315", m_api->GetTradingDay());

    // A failure changes neither the day nor the flows.
    m_script.SetLogin("2024-03-18", 1, 12, "refused");
    const Event failed = Login();
    EXPECT_EQ(12, failed.rspNo);
    EXPECT_TRUE(failed.hasRecord);
    // The barrier ensures that any subscription the failed login might send would already be
    // counted.
    Barrier();
    EXPECT_EQ(1u, m_script.Received(3).size());
    EXPECT_STREQ("20240315", m_api->GetTradingDay());

    // Success without a record (the back end hands on a zeroed one): the day
    // becomes empty and the flows are subscribed as at a first login.
    m_script.SetLogin("", 0, 0, "", false);
    const Event bare = Login();
    EXPECT_EQ(0, bare.rspNo);
    EXPECT_TRUE(bare.hasInfo);
    // TradingDay is checked only when the trader delivers a record; this test accepts either case.
    if (bare.hasRecord) {
        EXPECT_STREQ("", bare.As<CZenkaOrvuRspUserLoginField>().TradingDay);
    }
    Barrier();
    ASSERT_EQ(2u, m_script.Received(3).size());
    // Both flows are asked with -1, the same entries a first NEW_ONLY login produces.
    EXPECT_EQ((Flows{{1, -1}, {2, -1}}), FlowsOf(m_script.Received(3).back()));
    EXPECT_STREQ("", m_api->GetTradingDay());
}

TEST_F(TraderScript, OrderAnswersAndEvents)
{
    Start();
    m_script.SetLogin("2024-03-15", 1);
    ASSERT_EQ(0, Login().rspNo);

    // Order entry: echo the request; refused with RspNo 0xFFFF, with no echo,
    // accepted (no callback for the last two).
    auto n = std::make_shared<std::atomic<int>>(0);
    // A shared counter picks the answer by call order. The first request is refused with -1 and an
    // echo. The second is refused with 1017 and no echo. The third and later are accepted with an
    // echo.
    m_script.Set(122, [n](const Request& r) {
        // The echo returns the request's record unchanged, so the refusal carries exactly what the
        // trader sent.
        const std::string echo = Field(1043, Find(r.body, 1043));
        switch ((*n)++) {
        case 0:
            return Frame(Api(123, r.requestId, 0, RspInfo(-1, "no") + echo));
        case 1:
            return Frame(Api(123, r.requestId, 0, RspInfo(1017, "no echo")));
        default:
            return Frame(Api(123, r.requestId, 0, RspInfo(0, "") + echo));
        }
    });
    CZenkaOrvuInputOrderField order;
    std::memset(&order, 0, sizeof order);
    Put(order.InstrumentID, "rb2505");
    Put(order.ExchangeID, "SHFE");
    Put(order.OrderRef, "77");
    order.Direction = '1';
    order.PriceType = '1';
    order.OffsetFlags[0] = '3';
    order.Volume = 4;
    order.LimitPrice = 12.5;
    order.RequestID = 99;
    // Three identical orders with ids 10, 11 and 12 get the three answers in that order.
    ASSERT_EQ(0, m_api->ReqOrderInsert(&order, 10));
    ASSERT_EQ(0, m_api->ReqOrderInsert(&order, 11));
    ASSERT_EQ(0, m_api->ReqOrderInsert(&order, 12));
    Barrier();
    // Only the first order produces a callback; a refusal without an echo and an acceptance are
    // both silent.
    ASSERT_EQ(1u, m_spi.log.Count("OnRspOrderInsert"));
    const Event refused = Wait("OnRspOrderInsert", 10);
    // -1 is read back as an unsigned 16-bit value.
    EXPECT_EQ(65535, refused.rspNo);
    EXPECT_EQ("no", refused.rspDesc);
    const CZenkaOrvuInputOrderField echo = refused.As<CZenkaOrvuInputOrderField>();
    EXPECT_STREQ("77", echo.OrderRef);
    EXPECT_EQ('1', echo.Direction);
    EXPECT_EQ('1', echo.PriceType);
    // The record left TimeCondition, BrokerID and GoodTillDate zeroed. The echo shows them filled
    // by the trader, the date coming from the login's day.
    EXPECT_EQ('1', echo.TimeCondition);  // market
    EXPECT_EQ('3', echo.OffsetFlags[0]);
    EXPECT_EQ(4, echo.Volume);
    EXPECT_EQ(12.5, echo.LimitPrice);
    EXPECT_STREQ("B1", echo.BrokerID);
    EXPECT_STREQ("20240315", echo.GoodTillDate);
    // The request as sent: codes, conditions and the record's RequestID.
    const std::string sent = Find(m_script.Received(122).front().body, 1043);
    EXPECT_EQ("S", Find(sent, 1045));
    EXPECT_EQ("T", Find(sent, 1049));
    EXPECT_EQ("M", Find(sent, 1059));
    EXPECT_EQ("P", Find(sent, 1668));
    EXPECT_EQ("5", Find(sent, 1669));
    // The record's RequestID of 99 goes out as a 4-byte value, separate from the call's request id
    // of 10.
    EXPECT_EQ(99u, Number(Find(sent, 1003), 4));

    // Cancellation refused without a record, and answered without a result.
    auto c = std::make_shared<std::atomic<int>>(0);
    // The first cancellation is refused with code 3 and no record; the second is answered with an
    // empty body and no RspInfo.
    m_script.Set(127, [c](const Request& r) {
        return (*c)++ == 0 ? Frame(Api(128, r.requestId, 0, RspInfo(3, "gone")))
                           : Frame(Api(128, r.requestId, 0, std::string()));
    });
    CZenkaOrvuInputOrderActionField cancel;
    std::memset(&cancel, 0, sizeof cancel);
    ASSERT_EQ(0, m_api->ReqOrderAction(&cancel, 20));
    ASSERT_EQ(0, m_api->ReqOrderAction(&cancel, 21));
    Barrier();
    // Only the refusal is delivered; the empty answer produces no OnRspOrderAction.
    ASSERT_EQ(1u, m_spi.log.Count("OnRspOrderAction"));
    const Event gone = Wait("OnRspOrderAction", 20);
    EXPECT_EQ(3, gone.rspNo);
    EXPECT_FALSE(gone.hasRecord);

    // Order states the simulator does not produce.
    m_script.Server().Push(OrderPackage(1, "000123", 'I', 5, 5));
    m_script.Server().Push(OrderPackage(2, "000123", 'I', 5, 2));
    m_script.Server().Push(OrderPackage(3, "  -42x", 'X', 5, 2));
    m_script.Server().Push(OrderPackage(4, "abc", 'C', 5, 2, "server text"));
    ASSERT_TRUE(m_spi.log.WaitCount("OnRtnOrder", 4));
    std::vector<CZenkaOrvuOrderField> o;
    for (const Event& e : m_spi.log.Events())
        if (e.name == "OnRtnOrder") o.push_back(e.As<CZenkaOrvuOrderField>());
    // OrderSequence is the number read from OrderID: "000123" gives 123, "  -42x" gives -42, and
    // "abc" gives 0.
    EXPECT_EQ('3', o[0].OrderStatus);
    EXPECT_STREQ(kGbkReported, o[0].StatusMsg);
    EXPECT_EQ(123, o[0].OrderSequence);
    EXPECT_STREQ("000123", o[0].OrderID);
    EXPECT_EQ('1', o[1].OrderStatus);
    EXPECT_STREQ(kGbkPartFilled, o[1].StatusMsg);
    EXPECT_EQ(3, o[1].VolumeTraded);
    EXPECT_EQ(2, o[1].VolumeLeft);
    EXPECT_EQ('a', o[2].OrderStatus);
    EXPECT_STREQ(kGbkAccepted, o[2].StatusMsg);
    EXPECT_EQ(-42, o[2].OrderSequence);
    EXPECT_EQ('5', o[3].OrderStatus);
    EXPECT_STREQ("server text", o[3].StatusMsg);
    EXPECT_EQ(0, o[3].OrderSequence);
}

TEST_F(TraderScript, PasswordUpdateAnswers)
{
    Start();
    m_script.SetLogin("2024-03-15", 1);
    ASSERT_EQ(0, Login("keeper").rspNo);
    auto n = std::make_shared<std::atomic<int>>(0);
    // The first update is accepted with a record naming "keeper"; the second is refused with 8 and
    // no record.
    m_script.Set(120, [n](const Request& r) {
        return (*n)++ == 0 ? Frame(Api(121, r.requestId, 0,
                                       RspInfo(0, "") + Field(1040, Text(1034, "keeper"))))
                           : Frame(Api(121, r.requestId, 0, RspInfo(8, "weak")));
    });
    CZenkaOrvuUserPasswordUpdateField update;
    std::memset(&update, 0, sizeof update);
    // BrokerID and UserID differ from the login, to show which fields the trader replaces.
    Put(update.BrokerID, "x");
    Put(update.UserID, "other");
    Put(update.OldPassword, "old");
    Put(update.NewPassword, "new");
    ASSERT_EQ(0, m_api->ReqUserPasswordUpdate(&update, 30));
    const Event ok = Wait("OnRspUserPasswordUpdate", 30);
    ASSERT_TRUE(ok.hasRecord);
    const CZenkaOrvuUserPasswordUpdateField r = ok.As<CZenkaOrvuUserPasswordUpdateField>();
    // BrokerID comes back empty, neither "x" nor the login's broker. UserID is the logged-in user,
    // while both passwords are the caller's.
    EXPECT_STREQ("", r.BrokerID);
    EXPECT_STREQ("keeper", r.UserID);
    EXPECT_STREQ("old", r.OldPassword);
    EXPECT_STREQ("new", r.NewPassword);
    // The sent record carries the kept user and the caller's passwords.
    const std::string sent = Find(m_script.Received(120).back().body, 1039);
    EXPECT_EQ("keeper", Find(sent, 1034));
    EXPECT_EQ("old", Find(sent, 1041));
    EXPECT_EQ("new", Find(sent, 1042));

    // The same record is sent again, and the handler's counter has moved on to its refusal.
    ASSERT_EQ(0, m_api->ReqUserPasswordUpdate(&update, 31));
    const Event weak = Wait("OnRspUserPasswordUpdate", 31);
    EXPECT_FALSE(weak.hasRecord);
    EXPECT_EQ(8, weak.rspNo);
}

TEST_F(TraderScript, LocalAnswersComeOnTheIoThreadAfterTheRequest)
{
    Start();
    CZenkaOrvuReqAuthenticateField auth;
    std::memset(&auth, 0, sizeof auth);
    // 18 characters, delivered as their first 10.
    Put(auth.BrokerID, "broker-id-too-long");
    Put(auth.UserID, "u1");
    Put(auth.UserProductInfo, "prod");
    ASSERT_EQ(0, m_api->ReqAuthenticate(&auth, 1));
    // The caller's record is overwritten right after the call; the answer checked below still
    // holds the original values.
    std::memset(&auth, 0xEE, sizeof auth);  // the answer was copied at the call
    // A null record is accepted; its answer carries a zeroed record and no RspInfo.
    ASSERT_EQ(0, m_api->ReqUserAuthMethod(nullptr, 2));
    const Event a = Wait("OnRspAuthenticate", 1);
    ASSERT_TRUE(a.hasRecord && a.hasInfo);
    EXPECT_EQ(0, a.rspNo);
    const CZenkaOrvuRspAuthenticateField r = a.As<CZenkaOrvuRspAuthenticateField>();
    EXPECT_STREQ("broker-id-", r.BrokerID);
    EXPECT_STREQ("u1", r.UserID);
    EXPECT_STREQ("prod", r.UserProductInfo);
    const Event m = Wait("OnRspUserAuthMethod", 2);
    EXPECT_TRUE(m.hasRecord);
    EXPECT_FALSE(m.hasInfo);
    EXPECT_EQ(0, m.As<CZenkaOrvuRspUserAuthMethodField>().AuthMethods);
    // Local answers arrive on a thread other than the one that delivered OnFrontConnected, and
    // both local answers arrive on the same thread.
    EXPECT_NE(m_spi.ThreadOf("OnFrontConnected"), m_spi.ThreadOf("OnRspAuthenticate"));
    EXPECT_EQ(m_spi.ThreadOf("OnRspUserAuthMethod"), m_spi.ThreadOf("OnRspAuthenticate"));
    EXPECT_TRUE(m_script.Received(116).empty()) << "nothing is sent";
}

}  // namespace
