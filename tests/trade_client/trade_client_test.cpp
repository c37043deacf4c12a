// The trade client against a scripted KVEX server on loopback: session
// services (answers, lists, flows, login bookkeeping) and the client object's
// lifetimes (Run, Stop, Release, the Spi).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio.hpp>

#include "session/KVEXFrame.h"
#include "session/KVEXServices.h"
#include "session/ServerConnection.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

namespace {

using boost::asio::ip::tcp;
using std::chrono::milliseconds;

const milliseconds kWait(5000);   // upper bound for anything that must happen
const milliseconds kQuiet(150);   // time given to something that must not happen

// ---------------------------------------------------------------------------
// Package bodies written by the server.

typedef std::function<void(CAPIPackage&)> Body;

Body Rsp(int16_t no, const char* desc = "")
{
    return [no, desc](CAPIPackage& p) {
        CKVEXFieldsRspInfo b;
        b.m_record.RspNo = no;
        std::strncpy(b.m_record.RspDesc, desc, sizeof b.m_record.RspDesc - 1);
        p.PutFields(&b, KVEXNO_RspInfo);
    };
}

template <class Binding> Body Record(uint16_t no, const typename Binding::Record& rec)
{
    return [no, rec](CAPIPackage& p) {
        Binding b;
        b.m_record = rec;
        p.PutFields(&b, no);
    };
}

template <class Binding> Body List(uint16_t no, const std::vector<typename Binding::Record>& recs)
{
    return [no, recs](CAPIPackage& p) {
        CBMLRecordSet list;
        p.PutRecordSet(no, &list);
        Binding b;
        for (const auto& r : recs) {
            b.m_record = r;
            list.Insert(&b);
        }
    };
}

Body Join(std::vector<Body> parts)
{
    return [parts](CAPIPackage& p) {
        for (const Body& b : parts) b(p);
    };
}

stKVEXOrder Order(const char* id)
{
    stKVEXOrder o{};
    std::strcpy(o.OrderID, id);
    return o;
}

stKVEXLoginRsp LoginRsp(const char* date)
{
    stKVEXLoginRsp r{};
    std::strcpy(r.TradeDate, date);
    return r;
}

// One package of the server: head and body.
struct Package {
    unsigned short service;
    unsigned int requestId;
    unsigned int endFlag;
    Body body;
};

Package Flow(unsigned short flow, unsigned int inner, unsigned int pkgNo, const char* orderId)
{
    return {flow, inner, pkgNo, Record<CKVEXFieldsOrder>(KVEXNO_Order, Order(orderId))};
}

// What the server received from the client.
struct Received {
    unsigned short service;
    unsigned int requestId;
    bool hasList;
    std::vector<std::pair<int32_t, int32_t>> flows;  // FlowID, PkgNo of a subscription
};

// ---------------------------------------------------------------------------
// A KVEX server on 127.0.0.1 that records what it receives and sends what a
// test tells it to. Its sessions run on its own thread.

class ScriptedServer : public CSessionHandler {
public:
    ScriptedServer() : m_acceptor(m_io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0))
    {
        Accept();
        m_thread = std::thread([this] { m_io.run(); });
    }
    ~ScriptedServer() override
    {
        m_io.stop();
        m_thread.join();
        m_acceptor.close();
        if (m_session) m_session->Disconnect("");
    }

    std::string Address() const
    {
        return "127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port());
    }

    // Sends the packages in one write, in order.
    void Send(std::vector<Package> packages)
    {
        boost::asio::post(m_io, [this, packages] {
            if (!m_session) return;
            std::string bytes;
            std::vector<char> buf(KVEX_MAX_FRAME);
            for (const Package& pkg : packages) {
                CAPIPackage p;
                p.Init(pkg.service, pkg.requestId, pkg.endFlag, buf.data() + KVEX_FRAME_PREFIX,
                       KVEX_MAX_PACKAGE);
                if (pkg.body) pkg.body(p);
                char prefix[KVEX_FRAME_PREFIX];
                KVEXPutFrameLength(prefix, p.GetLength());
                bytes.append(prefix, sizeof prefix).append(p.GetBuffer(), p.GetLength());
            }
            m_session->Send(bytes.data(), static_cast<unsigned int>(bytes.size()));
        });
    }

    // Closes the current session from the server's side.
    void Drop()
    {
        boost::asio::post(m_io, [this] {
            if (m_session) m_session->Disconnect("");
        });
    }

    // The next received package of this service, in arrival order.
    bool WaitReceived(unsigned short service, Received& out)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] {
            for (auto it = m_received.begin(); it != m_received.end(); ++it)
                if (it->service == service) {
                    out = *it;
                    m_received.erase(it);
                    return true;
                }
            return false;
        });
    }
    bool WaitSessions(int connects, int disconnects)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] {
            return m_connects >= connects && m_disconnects >= disconnects;
        });
    }
    int Disconnects()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_disconnects;
    }

    int HandlePackage(CServerConnection&, CAPIPackage& package) override
    {
        Received r{package.GetServiceNo(), package.GetRequestID(), false, {}};
        if (r.service == 3) {  // flow subscription
            CBMLRecordSet list;
            r.hasList = package.GetRecordSet(KVEXNO_FlowSubscribeReqList, &list) == 0;
            CKVEXFieldsFlowSubscribeReq entry;
            for (unsigned i = 0, n = r.hasList ? list.GetCount() : 0; i < n && list.Fetch(&entry);
                 ++i)
                r.flows.emplace_back(entry.m_record.FlowID, entry.m_record.PkgNo);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (r.service != 0) m_received.push_back(r);
        m_cv.notify_all();
        return 0;
    }
    void OnConnected(CServerConnection&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_connects;
        m_cv.notify_all();
    }
    void OnDisconnected(CServerConnection&, const char*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_disconnects;
        m_cv.notify_all();
    }

private:
    void Accept()
    {
        m_acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
            if (error) return;
            m_session = CServerConnection::StartAccepted(m_io, std::move(socket), this, 0);
            Accept();
        });
    }

    boost::asio::io_context m_io;
    tcp::acceptor m_acceptor;
    std::shared_ptr<CServerConnection> m_session;  // the latest, server thread only
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Received> m_received;
    int m_connects = 0;
    int m_disconnects = 0;
};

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
               rspNo == o.rspNo && requestId == o.requestId && endFlag == o.endFlag &&
               key == o.key;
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
    void OnLogoutRsp(stKVEXLogoutRsp* r, stKVEXRspInfo* i, unsigned int id, unsigned int end) override
    {
        Rsp("Logout", r, i, id, end, r ? r->InvestorID : "");
    }
    void OnOrderInsertRsp(stKVEXInputOrder* r, stKVEXRspInfo* i, unsigned int id,
                          unsigned int end) override
    {
        Rsp("OrderInsert", r, i, id, end, r ? r->OrderID : "");
    }
    void OnOrderQueryRsp(stKVEXOrder* r, stKVEXRspInfo* i, unsigned int id, unsigned int end) override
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
    void OnAccountBindNty(stKVEXAccountBind* r) override { Add(Nty("AccountBindNty", r->InvestorID)); }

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
        return std::vector<Event>(m_events.begin() + std::min(from, m_events.size()), m_events.end());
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
        Received r;
        ASSERT_TRUE(server.WaitReceived(116, r));
        EXPECT_EQ(r.requestId, 5u);
        server.Send({{117, 5, 0,
                      Join({Record<CKVEXFieldsLoginRsp>(KVEXNO_LoginRsp, LoginRsp(date)),
                            Rsp(rspNo)})}});
        ASSERT_TRUE(spi.Wait(before + 1));
    }

    // Subscribes and returns the flow entries the server received.
    std::vector<std::pair<int32_t, int32_t>> Subscribe(unsigned int priv, unsigned int pub)
    {
        EXPECT_EQ(api->FlowSubscribeReq(priv, pub), 0);
        Received r{};
        EXPECT_TRUE(server.WaitReceived(3, r));
        EXPECT_EQ(r.requestId, 0u);
        EXPECT_TRUE(r.hasList);
        return r.flows;
    }

    // Sends the packages and a last private-flow package numbered sentinelNo,
    // which must arrive; returns the callbacks before it. Packages that must
    // produce nothing are shown to produce nothing by arriving before it.
    std::vector<Event> Exchange(std::vector<Package> packages, unsigned int sentinelNo)
    {
        const size_t before = spi.Count();
        const std::string key = "end" + std::to_string(sentinelNo);
        packages.push_back(Flow(1, 124, sentinelNo, key.c_str()));
        server.Send(packages);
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

    typedef std::vector<std::pair<int32_t, int32_t>> Flows;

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

    // Running, but the only server refuses connections.
    CKVEXTradeApi* dead = CKVEXTradeApi::CreateKVEXTradeApi();
    RecordingSpi deadSpi;
    dead->RegisterSpi(&deadSpi);
    {
        boost::asio::io_context io;
        tcp::acceptor probe(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
        const std::string address = "127.0.0.1:" + std::to_string(probe.local_endpoint().port());
        probe.close();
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
    Exchange({Flow(1, 124, 1, "a"), Flow(1, 124, 2, "b"), Flow(2, 166, 1, "n1"),
              Flow(2, 166, 2, "n2")},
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
    Received r;
    ASSERT_TRUE(server.WaitReceived(3, r));
    EXPECT_EQ(r.flows, (Flows{{1, 0}, {2, 0}}));
}

TEST_F(TradeClient, FlowSubscriptionModesAndAnswer)
{
    Connect();
    // Whole private flow, public flow from now on.
    EXPECT_EQ(Subscribe(1, 3), (Flows{{1, 0}, {2, -1}}));
    // While the public position is -1 every public package is dropped.
    Package market{2, 129, 5, Record<CKVEXFieldsMarketStatusNty>(KVEXNO_MarketStatusNty, {})};
    EXPECT_TRUE(Exchange({market}, 1).empty());

    // The answer tells where the public flow stands.
    stKVEXFlowSubscribeRsp at{2, 7};
    server.Send({{4, 0, 0, Join({Rsp(0), List<CKVEXFieldsFlowSubscribeRsp>(
                                             KVEXNO_FlowSubscribeRspList, {at})})}});
    stKVEXMarketStatusNty open{};
    open.MarketStatus = 'O';
    std::strcpy(open.MarketStatusDesc, "open");
    stKVEXMarketStatusNty seven = open;
    std::strcpy(seven.MarketStatusDesc, "seven");
    EXPECT_EQ(Exchange({{2, 129, 7, Record<CKVEXFieldsMarketStatusNty>(KVEXNO_MarketStatusNty, seven)},
                        {2, 129, 8, Record<CKVEXFieldsMarketStatusNty>(KVEXNO_MarketStatusNty, open)}},
                       2),
              (std::vector<Event>{Nty("MarketStatusNty", "open")}));

    // A refused subscription answer changes nothing.
    stKVEXFlowSubscribeRsp back{2, 0};
    server.Send({{4, 0, 0, Join({Rsp(9), List<CKVEXFieldsFlowSubscribeRsp>(
                                             KVEXNO_FlowSubscribeRspList, {back})})}});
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
    typedef stKVEXFlowSubscribeRsp E;
    struct Case {
        const char* name;
        unsigned int priv, pub;     // the modes asked
        Flows asked;                // what went out
        int16_t rspNo;              // of the answer
        std::vector<E> answer;      // its entries
        Flows after;                // the positions once it was handled
    } cases[] = {
        {"accepted, both told", 3, 3, {{1, -1}, {2, -1}}, 0, {{1, 15}, {2, 25}}, {{1, 15}, {2, 25}}},
        {"accepted, public left out", 3, 3, {{1, -1}, {2, -1}}, 0, {{1, 15}}, {{1, 15}, {2, 20}}},
        {"accepted, nothing listed", 3, 1, {{1, -1}, {2, 0}}, 0, {}, {{1, 11}, {2, 0}}},
        {"accepted, other flows and the marker tell nothing", 3, 3, {{1, -1}, {2, -1}}, 0,
         {{7, 99}, {0, 98}, {1, -1}}, {{1, 11}, {2, 20}}},
        {"accepted, an unasked flow told", 3, 0, {{1, -1}}, 0, {{2, 30}}, {{1, 11}, {2, 30}}},
        {"refused", 3, 1, {{1, -1}, {2, 0}}, 9, {{1, 15}, {2, 25}}, {{1, 11}, {2, 20}}},
    };
    // The answer then a logout answer, which always makes a callback: once it
    // arrived, the subscription answer was handled.
    unsigned int sync = 100;
    auto answer = [&](Package pkg) {
        const size_t before = spi.Count();
        server.Send({pkg, {119, ++sync, 0, nullptr}});
        ASSERT_TRUE(spi.Wait(before + 1));
        ASSERT_EQ(spi.Events().back(), (Event{"Logout", true, true, 0, sync, 0, ""}));
    };
    auto subscribeRsp = [](int16_t rspNo, std::vector<E> entries) {
        return Package{4, 0, 0, Join({Rsp(rspNo), List<CKVEXFieldsFlowSubscribeRsp>(
                                                     KVEXNO_FlowSubscribeRspList, entries)})};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From private 11 and public 20, nothing outstanding.
        answer(subscribeRsp(0, {{1, 11}, {2, 20}}));
        EXPECT_EQ(Subscribe(c.priv, c.pub), c.asked);
        answer(subscribeRsp(c.rspNo, c.answer));
        EXPECT_EQ(Subscribe(2, 2), c.after);  // resumes from the positions held
        // The next package of each flow is handled.
        stKVEXMarketStatusNty status{};
        std::strcpy(status.MarketStatusDesc, "next");
        const unsigned int nextPub = static_cast<unsigned int>(c.after[1].second) + 1;
        EXPECT_EQ(Exchange({{2, 129, nextPub,
                             Record<CKVEXFieldsMarketStatusNty>(KVEXNO_MarketStatusNty, status)}},
                           static_cast<unsigned int>(c.after[0].second) + 1),
                  (std::vector<Event>{Nty("MarketStatusNty", "next")}));
    }

    // Lost before the answer: the next subscription resumes from where the flows were.
    answer(subscribeRsp(0, {{1, 11}, {2, 20}}));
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
        Exchange({Flow(1, 124, 10, "o10"), Flow(1, 124, 10, "again"), Flow(1, 125, 11, "unknown"),
                  Flow(1, 124, 11, "old"), Flow(1, 124, 12, "o12")},
                 13);
    EXPECT_EQ(events, (std::vector<Event>{Nty("OrderNty", "o10"), Nty("OrderNty", "o12")}));

    // Every inner service of both flows reaches its callback.
    stKVEXTrade trade{};
    std::strcpy(trade.MatchID, "m1");
    stKVEXNotice notice{};
    std::strcpy(notice.NoticeID, "pub");
    stKVEXNotice privNotice = notice;
    std::strcpy(privNotice.NoticeID, "priv");
    events = Exchange({{1, 130, 14, Record<CKVEXFieldsTrade>(KVEXNO_Trade, trade)},
                       {1, 166, 15, Record<CKVEXFieldsNotice>(KVEXNO_Notice, privNotice)},
                       {2, 166, 1, Record<CKVEXFieldsNotice>(KVEXNO_Notice, notice)},
                       {1, 124, 16, nullptr}},  // no record: an all-zero one
                      17);
    EXPECT_EQ(events, (std::vector<Event>{Nty("TradeNty", "m1"), Nty("NoticeNty", "priv"),
                                          Nty("NoticeNty", "pub"), Nty("OrderNty", "")}));

    // Up to 57, then resume the private flow only, also on a new connection.
    std::vector<Package> more;
    for (unsigned int n = 18; n < 57; ++n) more.push_back(Flow(1, 157, n, "fund"));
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
    Received r;
    ASSERT_TRUE(server.WaitReceived(137, r));
    EXPECT_EQ(r.requestId, 21u);

    auto orders = [](std::vector<const char*> ids) {
        std::vector<stKVEXOrder> v;
        for (const char* id : ids) v.push_back(Order(id));
        return v;
    };
    const size_t before = spi.Count();
    server.Send({{138, 21, 1, Join({Rsp(0), List<CKVEXFieldsOrder>(KVEXNO_OrderList,
                                                                   orders({"1", "2", "3"}))})},
                 {138, 21, 0, List<CKVEXFieldsOrder>(KVEXNO_OrderList, orders({"4", "5"}))},
                 // Empty list, then no list at all.
                 {138, 22, 0, Join({Rsp(0), List<CKVEXFieldsOrder>(KVEXNO_OrderList, {})})},
                 {138, 23, 0, Rsp(4, "none")}});
    ASSERT_TRUE(spi.Wait(before + 7));
    EXPECT_EQ(spi.Since(before),
              (std::vector<Event>{{"OrderQuery", true, true, 0, 21, 1, "1"},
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
    Received r;
    ASSERT_TRUE(server.WaitReceived(122, r));
    EXPECT_EQ(r.requestId, 31u);

    const Body rec = Record<CKVEXFieldsInputOrder>(KVEXNO_InputOrder, order);
    stKVEXAccountBind bind{};
    std::strcpy(bind.InvestorID, "bound");
    std::vector<Event> events =
        Exchange({{123, 31, 0, Join({Rsp(0), rec})},
                  {123, 32, 0, rec},
                  {123, 33, 0, Rsp(7, "refused")},
                  {123, 34, 1, nullptr},
                  {117, 35, 0, nullptr},  // login: both always given, all zero
                  {119, 36, 0, nullptr},  // logout: the same
                  {0, 0, 0, nullptr},     // heartbeat
                  {999, 37, 0, rec},      // unknown service
                  {210, 0, 0, Record<CKVEXFieldsAccountBind>(KVEXNO_AccountBind, bind)}},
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
    // Three packages in one read: the two after the Release make no callback.
    server.Send({Flow(1, 124, 1, "a"), Flow(1, 124, 2, "b"), Flow(1, 124, 3, "c")});
    ASSERT_TRUE(server.WaitSessions(1, 1));
    server.Send({Flow(1, 124, 4, "d")});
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
    server.Send({Flow(1, 124, 1, "slow"), Flow(1, 124, 2, "after")});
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
