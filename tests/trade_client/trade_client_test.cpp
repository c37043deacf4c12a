// The trade client against a scripted KVEX server on loopback (messages written
// and read byte by byte, tests/support/KvexScript.h): session services
// (answers, lists, flows, login bookkeeping) and the client object's lifetimes
// (Run, Stop, Release, the Spi).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/KvexScript.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

namespace {

using namespace kvexscript;
using std::chrono::milliseconds;

const milliseconds kWait(5000);  // upper bound for anything that must happen
const milliseconds kQuiet(150);  // time given to something that must not happen

typedef std::vector<std::pair<int32_t, int32_t>> Flows;  // FlowID, PkgNo

// ---------------------------------------------------------------------------
// Packages the server sends, written field by field: service, request id (the
// inner service on a flow), end flag (the package number on a flow) and body.

std::string Pkg(uint16_t service, uint32_t requestId, uint32_t endFlag,
                const std::string& body = std::string())
{
    return Frame(Api(service, requestId, endFlag, body));
}

// Field set 1148 Order with only its OrderID (1056); the other members stay zero.
std::string Order(const std::string& id) { return Field(1148, Text(1056, id)); }

// A flow package carrying an order.
std::string Flow(uint16_t flow, uint32_t inner, uint32_t pkgNo, const std::string& orderId)
{
    return Pkg(flow, inner, pkgNo, Order(orderId));
}

// Field set 1159 MarketStatusNty: MarketStatus (1158), MarketStatusDesc (1189).
std::string MarketStatus(const std::string& desc, char status = 'O')
{
    return Field(1159, Char(1158, status) + Text(1189, desc));
}

// The answer to a flow subscription (service 4): result, then list 1016.
std::string SubscribeRsp(int16_t rspNo, const Flows& entries)
{
    std::vector<std::string> records;
    for (const auto& e : entries) records.push_back(I32(1002, e.first) + I32(1005, e.second));
    return Pkg(4, 0, 0, RspInfo(rspNo, "") + List(1016, records));
}

// ---------------------------------------------------------------------------
// An Spi that records the callbacks it gets, and may act inside them.

struct Event {
    std::string name;
    bool hasRecord;
    bool hasInfo;
    int rspNo;
    unsigned int requestId;
    unsigned int endFlag;
    std::string key;  // a text member identifying the record

    bool operator==(const Event& o) const
    {
        return name == o.name && hasRecord == o.hasRecord && hasInfo == o.hasInfo &&
               rspNo == o.rspNo && requestId == o.requestId && endFlag == o.endFlag && key == o.key;
    }
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.name << "(rec " << e.hasRecord << ", info " << e.hasInfo << ", rsp " << e.rspNo
              << ", id " << e.requestId << ", end " << e.endFlag << ", key '" << e.key << "')";
}

Event Nty(const char* name, const char* key) { return {name, true, false, 0, 0, 0, key}; }

class RecordingSpi : public CKVEXTradeSpi {
public:
    // Runs inside every callback, after the event is recorded.
    void SetHook(std::function<void(const Event&)> hook)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hook = std::move(hook);
    }

    void OnConnected() override { Add({"Connected", false, false, 0, 0, 0, ""}); }
    void OnDisconnected() override { Add({"Disconnected", false, false, 0, 0, 0, ""}); }
    void OnLoginRsp(stKVEXLoginRsp* r, stKVEXRspInfo* i, unsigned int id, unsigned int end) override
    {
        Rsp("Login", r, i, id, end, r ? r->TradeDate : "");
    }
    void OnLogoutRsp(stKVEXLogoutRsp* r, stKVEXRspInfo* i, unsigned int id,
                     unsigned int end) override
    {
        Rsp("Logout", r, i, id, end, r ? r->InvestorID : "");
    }
    void OnOrderInsertRsp(stKVEXInputOrder* r, stKVEXRspInfo* i, unsigned int id,
                          unsigned int end) override
    {
        Rsp("OrderInsert", r, i, id, end, r ? r->OrderID : "");
    }
    void OnOrderQueryRsp(stKVEXOrder* r, stKVEXRspInfo* i, unsigned int id,
                         unsigned int end) override
    {
        Rsp("OrderQuery", r, i, id, end, r ? r->OrderID : "");
    }
    void OnOrderNty(stKVEXOrder* r) override { Add(Nty("OrderNty", r->OrderID)); }
    void OnTradeNty(stKVEXTrade* r) override { Add(Nty("TradeNty", r->MatchID)); }
    void OnMarketStatusNty(stKVEXMarketStatusNty* r) override
    {
        Add(Nty("MarketStatusNty", r->MarketStatusDesc));
    }
    void OnNoticeNty(stKVEXNotice* r) override { Add(Nty("NoticeNty", r->NoticeID)); }
    void OnAccountBindNty(stKVEXAccountBind* r) override
    {
        Add(Nty("AccountBindNty", r->InvestorID));
    }

    bool Wait(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] { return m_events.size() >= count; });
    }
    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // Events from index from on.
    std::vector<Event> Since(size_t from)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::vector<Event>(m_events.begin() + std::min(from, m_events.size()),
                                  m_events.end());
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    // Waits until no callback is running in this object.
    bool WaitIdle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] { return m_busy == 0; });
    }

private:
    template <class R>
    void Rsp(const char* name, R* r, stKVEXRspInfo* i, unsigned int id, unsigned int end,
             const char* key)
    {
        Add({name, r != nullptr, i != nullptr, i ? i->RspNo : 0, id, end, key});
    }
    void Add(const Event& e)
    {
        std::function<void(const Event&)> hook;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(e);
            ++m_busy;
            hook = m_hook;
            m_cv.notify_all();
        }
        if (hook) hook(e);
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_busy;
        m_cv.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Event> m_events;
    std::function<void(const Event&)> m_hook;
    int m_busy = 0;
};

// ---------------------------------------------------------------------------

class TradeClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = CKVEXTradeApi::CreateKVEXTradeApi();
        api->RegisterSpi(&spi);
        api->SetServerAddress(server.Address().c_str());
    }
    void TearDown() override
    {
        if (api) api->Release();
        EXPECT_TRUE(spi.WaitIdle());
    }

    void Connect()
    {
        ASSERT_EQ(api->Run(), 0);
        ASSERT_TRUE(spi.Wait(1));
        ASSERT_EQ(spi.Events()[0].name, "Connected");
        ASSERT_TRUE(server.WaitSessions(1, 0));
    }

    // Logs in and answers with this trading day and result; waits for OnLoginRsp.
    void Login(const char* date, int16_t rspNo = 0)
    {
        const size_t before = spi.Count();
        stKVEXLoginReq req{};
        std::strcpy(req.InvestorID, "inv1");
        ASSERT_EQ(api->LoginReq(&req, 5), 0);
        Request r;
        ASSERT_TRUE(server.TakeRequest(116, r));
        EXPECT_EQ(r.requestId, 5u);
        server.Push(Pkg(117, 5, 0, Field(1033, Text(1081, date)) + RspInfo(rspNo, "")));
        ASSERT_TRUE(spi.Wait(before + 1));
    }

    // The flow entries of the next subscription request the server received.
    Flows TakeSubscription()
    {
        Request r;
        EXPECT_TRUE(server.TakeRequest(3, r));
        EXPECT_EQ(r.requestId, 0u);
        bool hasList = false;
        const std::string list = Find(r.body, 1014, &hasList);
        EXPECT_TRUE(hasList) << "subscription without list 1014";
        return FlowEntries(list);
    }

    // Subscribes and returns the flow entries the server received.
    Flows Subscribe(unsigned int priv, unsigned int pub)
    {
        EXPECT_EQ(api->FlowSubscribeReq(priv, pub), 0);
        return TakeSubscription();
    }

    // Sends the packages and a last private-flow package numbered sentinelNo,
    // which must arrive; returns the callbacks before it. Packages that must
    // produce nothing are shown to produce nothing by arriving before it.
    std::vector<Event> Exchange(const std::string& packages, unsigned int sentinelNo)
    {
        const size_t before = spi.Count();
        const std::string key = "end" + std::to_string(sentinelNo);
        server.Push(packages + Flow(1, 124, sentinelNo, key));
        const auto end = std::chrono::steady_clock::now() + kWait;
        std::vector<Event> events;
        for (;;) {
            events = spi.Since(before);
            if (!events.empty() && events.back().key == key) break;
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the package after them never arrived";
                return events;
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
        events.pop_back();
        return events;
    }

    ScriptedServer server;
    RecordingSpi spi;
    CKVEXTradeApi* api = nullptr;
};

TEST_F(TradeClient, RequestsWithoutSessionReturnMinusOneAndCallNothing)
{
    stKVEXInputOrder order{};
    stKVEXLogoutReq logout{};
    EXPECT_EQ(api->OrderInsertReq(&order, 1), -1);
    EXPECT_EQ(api->LogoutReq(&logout, 2), -1);
    EXPECT_EQ(api->FlowSubscribeReq(1, 1), -1);
    EXPECT_EQ(api->Stop(), 0);  // never run: nothing to stop

    // Running, but the only server refuses connections: a port that was just
    // listened on and closed.
    CKVEXTradeApi* dead = CKVEXTradeApi::CreateKVEXTradeApi();
    RecordingSpi deadSpi;
    dead->RegisterSpi(&deadSpi);
    {
        std::string address;
        {
            ScriptedServer gone;
            address = gone.Address();
        }
        dead->SetServerAddress(address.c_str());
    }
    EXPECT_EQ(dead->Run(), 0);
    EXPECT_EQ(dead->OrderInsertReq(&order, 3), -1);
    EXPECT_EQ(dead->LogoutReq(&logout, 4), -1);
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(deadSpi.Count(), 0u);
    dead->Release();

    // Connected, then stopped: refused again, and a stopped client stays stopped.
    Connect();
    EXPECT_EQ(api->Run(), -1);  // a second Run changes nothing
    EXPECT_EQ(api->OrderInsertReq(&order, 5), 0);
    EXPECT_EQ(api->Stop(), 0);
    EXPECT_EQ(api->OrderInsertReq(&order, 6), -1);
    EXPECT_EQ(api->Stop(), 0);
    EXPECT_EQ(api->Run(), -1);
    EXPECT_TRUE(server.WaitSessions(1, 1));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(spi.Count(), 1u) << "no OnDisconnected for a stopped client";
}

TEST_F(TradeClient, LoginOnNewTradingDayRestartsFlowsBeforeCallback)
{
    Connect();
    Login("2024-05-06");
    // Private packages 1..3 and public 1..2 handled.
    Exchange(Flow(1, 124, 1, "a") + Flow(1, 124, 2, "b") + Flow(2, 166, 1, "n1") +
                 Flow(2, 166, 2, "n2"),
             3);
    EXPECT_EQ(Subscribe(2, 2), (Flows{{1, 3}, {2, 2}}));

    Login("2024-05-06");  // same day: positions kept
    EXPECT_EQ(Subscribe(2, 2), (Flows{{1, 3}, {2, 2}}));
    Login("2024-05-07", 13);  // rejected: nothing changes
    EXPECT_EQ(spi.Events().back(), (Event{"Login", true, true, 13, 5, 0, "2024-05-07"}));
    EXPECT_EQ(Subscribe(2, 2), (Flows{{1, 3}, {2, 2}}));

    // New day: the positions are 0 already inside OnLoginRsp.
    CKVEXTradeApi* client = api;
    spi.SetHook([client](const Event& e) {
        if (e.name == "Login") client->FlowSubscribeReq(2, 2);
    });
    Login("2024-05-07");
    EXPECT_EQ(TakeSubscription(), (Flows{{1, 0}, {2, 0}}));
}

TEST_F(TradeClient, FlowSubscriptionModesAndAnswer)
{
    Connect();
    // Whole private flow, public flow from now on.
    EXPECT_EQ(Subscribe(1, 3), (Flows{{1, 0}, {2, -1}}));
    // While the public position is -1 every public package is dropped.
    EXPECT_TRUE(Exchange(Pkg(2, 129, 5, MarketStatus("dropped")), 1).empty());

    // The answer tells where the public flow stands.
    server.Push(SubscribeRsp(0, {{2, 7}}));
    EXPECT_EQ(
        Exchange(Pkg(2, 129, 7, MarketStatus("seven")) + Pkg(2, 129, 8, MarketStatus("open")), 2),
        (std::vector<Event>{Nty("MarketStatusNty", "open")}));

    // A refused subscription answer changes nothing.
    server.Push(SubscribeRsp(9, {{2, 0}}));
    EXPECT_EQ(Subscribe(2, 2), (Flows{{1, 2}, {2, 8}}));
    // Modes 0 leave both flows alone: an empty list goes out.
    EXPECT_EQ(Subscribe(0, 0), Flows{});
}

// How a subscription answer settles the flow positions: an accepted answer sets
// the flows it lists; a flow it leaves out keeps what it asked for, except that
// a new-packages-only flow goes back to where it was; a refused answer, or a
// session lost before the answer, changes no position; only flows 1 and 2 count.
TEST_F(TradeClient, FlowSubscriptionAnswerRule)
{
    Connect();
    struct Case {
        const char* name;
        unsigned int priv, pub;  // the modes asked
        Flows asked;             // what went out
        int16_t rspNo;           // of the answer
        Flows answer;            // its entries
        Flows after;             // the positions once it was handled
    } cases[] = {
        {"accepted, both told",
         3,
         3,
         {{1, -1}, {2, -1}},
         0,
         {{1, 15}, {2, 25}},
         {{1, 15}, {2, 25}}},
        {"accepted, public left out", 3, 3, {{1, -1}, {2, -1}}, 0, {{1, 15}}, {{1, 15}, {2, 20}}},
        {"accepted, nothing listed", 3, 1, {{1, -1}, {2, 0}}, 0, {}, {{1, 11}, {2, 0}}},
        {"accepted, other flows and the marker tell nothing",
         3,
         3,
         {{1, -1}, {2, -1}},
         0,
         {{7, 99}, {0, 98}, {1, -1}},
         {{1, 11}, {2, 20}}},
        {"accepted, an unasked flow told", 3, 0, {{1, -1}}, 0, {{2, 30}}, {{1, 11}, {2, 30}}},
        {"refused", 3, 1, {{1, -1}, {2, 0}}, 9, {{1, 15}, {2, 25}}, {{1, 11}, {2, 20}}},
    };
    // The answer then a logout answer, which always makes a callback: once it
    // arrived, the subscription answer was handled.
    unsigned int sync = 100;
    auto answer = [&](const std::string& pkg) {
        const size_t before = spi.Count();
        server.Push(pkg + Pkg(119, ++sync, 0));
        ASSERT_TRUE(spi.Wait(before + 1));
        ASSERT_EQ(spi.Events().back(), (Event{"Logout", true, true, 0, sync, 0, ""}));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From private 11 and public 20, nothing outstanding.
        answer(SubscribeRsp(0, {{1, 11}, {2, 20}}));
        EXPECT_EQ(Subscribe(c.priv, c.pub), c.asked);
        answer(SubscribeRsp(c.rspNo, c.answer));
        EXPECT_EQ(Subscribe(2, 2), c.after);  // resumes from the positions held
        // The next package of each flow is handled.
        const uint32_t nextPub = static_cast<uint32_t>(c.after[1].second) + 1;
        EXPECT_EQ(Exchange(Pkg(2, 129, nextPub, MarketStatus("next")),
                           static_cast<unsigned int>(c.after[0].second) + 1),
                  (std::vector<Event>{Nty("MarketStatusNty", "next")}));
    }

    // Lost before the answer: the next subscription resumes from where the flows were.
    answer(SubscribeRsp(0, {{1, 11}, {2, 20}}));
    EXPECT_EQ(Subscribe(3, 3), (Flows{{1, -1}, {2, -1}}));
    const size_t before = spi.Count();
    server.Drop();
    ASSERT_TRUE(spi.Wait(before + 2));
    ASSERT_TRUE(server.WaitSessions(2, 1));
    EXPECT_EQ(Subscribe(2, 2), (Flows{{1, 11}, {2, 20}}));
}

TEST_F(TradeClient, FlowPackagesSeenBeforeAreDroppedUnknownInnerStillCounts)
{
    Connect();
    std::vector<Event> events =
        Exchange(Flow(1, 124, 10, "o10") + Flow(1, 124, 10, "again") + Flow(1, 125, 11, "unknown") +
                     Flow(1, 124, 11, "old") + Flow(1, 124, 12, "o12"),
                 13);
    EXPECT_EQ(events, (std::vector<Event>{Nty("OrderNty", "o10"), Nty("OrderNty", "o12")}));

    // Every inner service of both flows reaches its callback: Trade (1150,
    // MatchID 1072) and Notice (1399, NoticeID 1389).
    events = Exchange(Pkg(1, 130, 14, Field(1150, Text(1072, "m1"))) +
                          Pkg(1, 166, 15, Field(1399, Text(1389, "priv"))) +
                          Pkg(2, 166, 1, Field(1399, Text(1389, "pub"))) +
                          Pkg(1, 124, 16),  // no record: an all-zero one
                      17);
    EXPECT_EQ(events, (std::vector<Event>{Nty("TradeNty", "m1"), Nty("NoticeNty", "priv"),
                                          Nty("NoticeNty", "pub"), Nty("OrderNty", "")}));

    // Up to 57, then resume the private flow only, also on a new connection.
    std::string more;
    for (uint32_t n = 18; n < 57; ++n) more += Flow(1, 157, n, "fund");
    Exchange(more, 57);
    EXPECT_EQ(Subscribe(2, 0), (Flows{{1, 57}}));

    const size_t before = spi.Count();
    server.Drop();
    ASSERT_TRUE(spi.Wait(before + 2));
    EXPECT_EQ(spi.Since(before)[0].name, "Disconnected");
    EXPECT_EQ(spi.Since(before)[1].name, "Connected");
    ASSERT_TRUE(server.WaitSessions(2, 1));
    EXPECT_EQ(Subscribe(2, 2), (Flows{{1, 57}, {2, 1}}));
}

TEST_F(TradeClient, ListAnswersOverPackagesAndEmptyLists)
{
    Connect();
    stKVEXOrderQueryReq req{};
    ASSERT_EQ(api->OrderQueryReq(&req, 21), 0);
    Request r;
    ASSERT_TRUE(server.TakeRequest(137, r));
    EXPECT_EQ(r.requestId, 21u);

    // Records of list 1154 OrderList, each with only its OrderID.
    auto orders = [](std::vector<const char*> ids) {
        std::vector<std::string> v;
        for (const char* id : ids) v.push_back(Text(1056, id));
        return List(1154, v);
    };
    const size_t before = spi.Count();
    server.Push(Pkg(138, 21, 1, RspInfo(0, "") + orders({"1", "2", "3"})) +
                Pkg(138, 21, 0, orders({"4", "5"})) +
                // Empty list, then no list at all.
                Pkg(138, 22, 0, RspInfo(0, "") + orders({})) + Pkg(138, 23, 0, RspInfo(4, "none")));
    ASSERT_TRUE(spi.Wait(before + 7));
    EXPECT_EQ(spi.Since(before), (std::vector<Event>{{"OrderQuery", true, true, 0, 21, 1, "1"},
                                                     {"OrderQuery", true, true, 0, 21, 1, "2"},
                                                     {"OrderQuery", true, true, 0, 21, 1, "3"},
                                                     {"OrderQuery", true, false, 0, 21, 1, "4"},
                                                     {"OrderQuery", true, false, 0, 21, 0, "5"},
                                                     {"OrderQuery", false, true, 0, 22, 0, ""},
                                                     {"OrderQuery", false, true, 4, 23, 0, ""}}));
}

TEST_F(TradeClient, AnswersWithMissingPartsAndUnknownServices)
{
    Connect();
    stKVEXInputOrder order{};
    std::strcpy(order.OrderID, "x1");
    ASSERT_EQ(api->OrderInsertReq(&order, 31), 0);
    Request r;
    ASSERT_TRUE(server.TakeRequest(122, r));
    EXPECT_EQ(r.requestId, 31u);

    const std::string rec = Field(1043, Text(1056, "x1"));  // InputOrder, OrderID
    std::vector<Event> events =
        Exchange(Pkg(123, 31, 0, RspInfo(0, "") + rec) + Pkg(123, 32, 0, rec) +
                     Pkg(123, 33, 0, RspInfo(7, "refused")) + Pkg(123, 34, 1) +
                     Pkg(117, 35, 0) +       // login: both always given, all zero
                     Pkg(119, 36, 0) +       // logout: the same
                     Pkg(0, 0, 0) +          // heartbeat
                     Pkg(999, 37, 0, rec) +  // unknown service
                     // AccountBind (1484) with its InvestorID.
                     Pkg(210, 0, 0, Field(1484, Text(1034, "bound"))),
                 1);
    EXPECT_EQ(events, (std::vector<Event>{{"OrderInsert", true, true, 0, 31, 0, "x1"},
                                          {"OrderInsert", true, false, 0, 32, 0, "x1"},
                                          {"OrderInsert", false, true, 7, 33, 0, ""},
                                          {"OrderInsert", false, false, 0, 34, 1, ""},
                                          {"Login", true, true, 0, 35, 0, ""},
                                          {"Logout", true, true, 0, 36, 0, ""},
                                          Nty("AccountBindNty", "bound")}));
}

TEST_F(TradeClient, ReleaseFromInsideACallback)
{
    Connect();
    std::atomic<int> calls{0};
    CKVEXTradeApi* client = api;
    api = nullptr;
    spi.SetHook([&calls, client](const Event& e) {
        // Frees the client once its thread has left the loop.
        if (e.name == "OrderNty" && calls++ == 0) client->Release();
    });
    // Three packages in one write: the two after the Release make no callback.
    server.Push(Flow(1, 124, 1, "a") + Flow(1, 124, 2, "b") + Flow(1, 124, 3, "c"));
    ASSERT_TRUE(server.WaitSessions(1, 1));
    server.Push(Flow(1, 124, 4, "d"));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(spi.Events().back(), Nty("OrderNty", "a"));
}

TEST_F(TradeClient, ReleaseWhileConnectedWaitsForTheCallbackInProgress)
{
    Connect();
    std::atomic<bool> inside{false}, finished{false};
    spi.SetHook([&](const Event& e) {
        if (e.key != "slow") return;
        inside = true;
        std::this_thread::sleep_for(milliseconds(100));
        finished = true;
    });
    server.Push(Flow(1, 124, 1, "slow") + Flow(1, 124, 2, "after"));
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (!inside && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(1));
    ASSERT_TRUE(inside.load());
    api->Release();
    api = nullptr;
    EXPECT_TRUE(finished.load()) << "Release returned while a callback was running";
    const size_t count = spi.Count();
    ASSERT_TRUE(server.WaitSessions(1, 1));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(spi.Count(), count);
    for (const Event& e : spi.Events()) EXPECT_NE(e.name, "Disconnected");
}

}  // namespace
