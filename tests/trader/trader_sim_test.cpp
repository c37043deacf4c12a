// The trader interface against kvexsim in the same process, through the public
// interface only: login, settlement confirmation, a filled order, a resting
// order and its cancellation, refusals, and a dropped connection with a
// re-login on the same day that resumes the flows without loss or repeats.
// The same with the network thread busy-polling (TraderBusyPoll): sessions,
// orders, the io thread's own answers, reconnection and Release from either
// thread or from inside a callback, and only the network thread spinning.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/KvexSim.h"
#include "sim/SimResults.h"
#include "tests/support/ThreadCpu.h"
#include "tests/trader/TraderTestSpi.h"

namespace {

using namespace tradertest;

// An order of investor 10001.
CZenkaOrvuInputOrderField OrderOf10001(const std::string& orderRef, const char* instrument,
                                       const char* exchange, char direction, char priceType,
                                       double price, int volume)
{
    // Zeroed first, so any field not set here, such as BrokerID and RequestID, is empty or 0. The
    // refusal test expects RequestID 0 in the echo.
    CZenkaOrvuInputOrderField o;
    std::memset(&o, 0, sizeof o);
    Put(o.InvestorID, "10001");
    Put(o.InstrumentID, instrument);
    Put(o.ExchangeID, exchange);
    Put(o.OrderRef, orderRef);
    o.Direction = direction;
    o.PriceType = priceType;
    o.OffsetFlags[0] = '0';
    o.LimitPrice = price;
    o.Volume = volume;
    // Fixed for every order built here; the refusal test expects '3' back in the echo.
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    return o;
}

// A started trader with its Spi; released before the Spi goes.
struct CClient {
    // The front is passed as plain host:port. busyPoll defaults to off, so clients spin only when
    // the fixture asks.
    CClient(unsigned short port, int privateMode, int publicMode, bool busyPoll = false)
    {
        api = StartTrader(spi, "127.0.0.1:" + std::to_string(port), privateMode, publicMode,
                          busyPoll);
    }
    // Members are destroyed after this body runs, so spi is still alive during Release.
    ~CClient()
    {
        if (api) api->Release();
    }

    Event Login(const std::string& user)
    {
        CZenkaOrvuReqUserLoginField req = LoginReq(user);
        // Shares lastId with Insert, so request ids never repeat within one client.
        const int id = ++lastId;
        EXPECT_EQ(0, api->ReqUserLogin(&req, id));
        return Answer("OnRspUserLogin", id);
    }
    // Returns the first matching event. On timeout it records a failure and returns a default
    // Event.
    Event Answer(const std::string& name, int id)
    {
        const size_t at = spi.log.WaitFor([&](const Event& e) {
            return e.name == name && e.requestId == static_cast<unsigned int>(id);
        });
        if (at == CEventLog::npos) {
            ADD_FAILURE() << "no " << name << " to request " << id;
            return Event();
        }
        return spi.log.Events()[at];
    }
    CZenkaOrvuInputOrderField Order(const char* instrument, const char* exchange, char direction,
                                    char priceType, double price, int volume)
    {
        // References count from 1 for each client, so the first order is "1" and the second "2";
        // tests wait on those strings.
        return OrderOf10001(std::to_string(++lastRef), instrument, exchange, direction, priceType,
                            price, volume);
    }
    // Takes the record by value and passes the address of that local copy.
    int Insert(CZenkaOrvuInputOrderField o) { return api->ReqOrderInsert(&o, ++lastId); }
    // Index of the order event of orderRef with this status, once arrived.
    size_t WaitOrder(const std::string& orderRef, char status, size_t from = 0)
    {
        // from lets the search skip earlier events; for example, a cancellation is looked for
        // after its order's working event.
        return spi.log.WaitFor(
            [&](const Event& e) {
                if (e.name != "OnRtnOrder") return false;
                const CZenkaOrvuOrderField o = e.As<CZenkaOrvuOrderField>();
                // Compares the std::string with the record's char array.
                return orderRef == o.OrderRef && o.OrderStatus == status;
            },
            from);
    }
    std::vector<CZenkaOrvuOrderField> Orders()
    {
        std::vector<CZenkaOrvuOrderField> out;
        for (const Event& e : spi.log.Events())
            if (e.name == "OnRtnOrder") out.push_back(e.As<CZenkaOrvuOrderField>());
        return out;
    }

    CTestSpi spi;
    CZenkaOrvuTraderApi* api;
    int lastId = 0;
    int lastRef = 0;
};

// "%Y%m%d" gives 8 digits, such as 20250314, which fit in the 16-byte buffer. localtime_r is the
// POSIX re-entrant form.
std::string LocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
    return buf;
}

// Checks the HH:MM:SS shape only: 8 characters with colons at positions 2 and 5. The digits are
// not checked.
bool IsTime(const char* t) { return std::strlen(t) == 8 && t[2] == ':' && t[5] == ':'; }

class TraderSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh simulator for each test, so order numbers and flows start empty.
        m_sim.reset(new kvexsim::CKvexSim(sime2e::TestOptions()));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    void TearDown() override
    {
        // Clients are released first, while the simulator is still running.
        m_clients.clear();
        m_sim->Stop();
    }
    // publicMode defaults to -1, so by default only the private flow has a mode.
    CClient* Connect(int privateMode = ZENKA_RESUME_FROM_START, int publicMode = -1)
    {
        // The fixture owns every client, so raw pointers handed to tests stay valid until
        // TearDown.
        m_clients.emplace_back(
            new CClient(m_sim->TradePort(), privateMode, publicMode, m_busyPoll));
        CClient* c = m_clients.back().get();
        // On timeout it records a failure and returns nullptr; callers check for it with
        // ASSERT_NE.
        if (!c->spi.log.WaitCount("OnFrontConnected", 1)) {
            ADD_FAILURE() << "no connection";
            return nullptr;
        }
        return c;
    }
    CClient* LoggedIn(int privateMode = ZENKA_RESUME_FROM_START)
    {
        CClient* c = Connect(privateMode);
        if (!c) return nullptr;
        const Event e = c->Login("10001");
        // Either a nonzero code or a missing record counts as a failed login.
        if (e.rspNo != 0 || !e.hasRecord) {
            ADD_FAILURE() << "login: " << e.rspNo << " " << e.rspDesc;
            return nullptr;
        }
        return c;
    }

    // Two followers of one account's flows, one of them away while the other
    // trades: see ReloginAfterADropResumesTheFlowsWithoutLossOrRepeats.
    void ReloginAfterADropResumesTheFlows();

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
    std::vector<std::unique_ptr<CClient>> m_clients;
    bool m_busyPoll = false;  // the clients' network threads busy-poll
};

TEST_F(TraderSim, LoginAndSettlementConfirmation)
{
    CClient* c = Connect();
    ASSERT_NE(nullptr, c);
    // Empty before any login.
    EXPECT_STREQ("", c->api->GetTradingDay());

    const Event login = c->Login("10001");
    ASSERT_EQ(0, login.rspNo) << login.rspDesc;
    ASSERT_TRUE(login.hasRecord && login.hasInfo);
    EXPECT_EQ(0u, login.endFlag);
    const CZenkaOrvuRspUserLoginField r = login.As<CZenkaOrvuRspUserLoginField>();
    // The simulator's trading day; LoginTime is also copied into the exchange times checked below.
    EXPECT_STREQ("20250314", r.TradingDay);
    EXPECT_STREQ("9999", r.BrokerID);
    EXPECT_STREQ("10001", r.UserID);
    EXPECT_STREQ("E2E", r.SystemName);
    EXPECT_STREQ("1", r.MaxOrderRef);
    EXPECT_TRUE(IsTime(r.LoginTime)) << r.LoginTime;
    EXPECT_STREQ(r.LoginTime, r.ExchangeTime1);
    EXPECT_STREQ(r.LoginTime, r.ExchangeTime5);
    EXPECT_STREQ("20250314", c->api->GetTradingDay());
    const std::thread::id network = c->spi.ThreadOf("OnFrontConnected");
    // The login answer comes on the same thread as OnFrontConnected.
    EXPECT_EQ(network, c->spi.ThreadOf("OnRspUserLogin"));

    // Confirmed locally, on the io thread: kept identity, caller's echoes,
    // today's date.
    CZenkaOrvuSettlementInfoConfirmField confirm;
    std::memset(&confirm, 0, sizeof confirm);
    // Broker and investor are replaced by the logged-in identity; the account and the sequence
    // come back as the caller gave them.
    Put(confirm.BrokerID, "other");
    Put(confirm.InvestorID, "someone");
    Put(confirm.AccountID, "acc-1");
    confirm.ConfirmSequence = 5;
    ASSERT_EQ(0, c->api->ReqSettlementInfoConfirm(&confirm, 41));
    const Event ack = c->Answer("OnRspSettlementInfoConfirm", 41);
    ASSERT_TRUE(ack.hasRecord && ack.hasInfo);
    EXPECT_EQ(0, ack.rspNo);
    EXPECT_EQ(0u, ack.endFlag);
    const CZenkaOrvuSettlementInfoConfirmField a = ack.As<CZenkaOrvuSettlementInfoConfirmField>();
    EXPECT_STREQ("9999", a.BrokerID);
    EXPECT_STREQ("10001", a.InvestorID);
    EXPECT_STREQ("acc-1", a.AccountID);
    EXPECT_EQ(5, a.ConfirmSequence);
    // Date and time are local, taken when the trader answers.
    EXPECT_EQ(LocalDate(), a.ConfirmDate);
    EXPECT_TRUE(IsTime(a.ConfirmTime)) << a.ConfirmTime;
    const std::thread::id io = c->spi.ThreadOf("OnRspSettlementInfoConfirm");
    // The io thread is neither the network thread nor the test's thread.
    EXPECT_NE(network, io);
    EXPECT_NE(std::this_thread::get_id(), io);

    // A null record is accepted. The answer has the identity and today's date, but sequence 0 and
    // no account: the values the earlier confirmation passed do not carry over.
    ASSERT_EQ(0, c->api->ReqQrySettlementInfoConfirm(nullptr, 42));
    const CZenkaOrvuSettlementInfoConfirmField q =
        c->Answer("OnRspQrySettlementInfoConfirm", 42).As<CZenkaOrvuSettlementInfoConfirmField>();
    EXPECT_STREQ("10001", q.InvestorID);
    EXPECT_EQ(LocalDate(), q.ConfirmDate);
    EXPECT_EQ(0, q.ConfirmSequence);
    EXPECT_STREQ("", q.AccountID);

    // Logout keeps the identity and the day.
    CZenkaOrvuUserLogoutField logout;
    std::memset(&logout, 0, sizeof logout);
    ASSERT_EQ(0, c->api->ReqUserLogout(&logout, 43));
    const Event out = c->Answer("OnRspUserLogout", 43);
    EXPECT_EQ(0, out.rspNo);
    EXPECT_STREQ("10001", out.As<CZenkaOrvuUserLogoutField>().UserID);
    // The day is kept after logout.
    EXPECT_STREQ("20250314", c->api->GetTradingDay());
}

TEST_F(TraderSim, WrongPasswordIsAnsweredWithTheServersCode)
{
    CClient* c = Connect();
    ASSERT_NE(nullptr, c);
    CZenkaOrvuReqUserLoginField req = LoginReq("10001", "wrong");
    ASSERT_EQ(0, c->api->ReqUserLogin(&req, 7));
    const Event e = c->Answer("OnRspUserLogin", 7);
    EXPECT_NE(0, e.rspNo);
    EXPECT_TRUE(e.hasInfo);
    EXPECT_FALSE(e.rspDesc.empty());
    // A failed first login leaves the day empty.
    EXPECT_STREQ("", c->api->GetTradingDay());
}

TEST_F(TraderSim, FilledMarketOrderGivesOrderAndTradeEvents)
{
    CClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    // Index of this client's only login answer.
    const CZenkaOrvuRspUserLoginField login =
        c->spi.log
            .Events()[c->spi.log.WaitFor([](const Event& e) { return e.name == "OnRspUserLogin"; })]
            .As<CZenkaOrvuRspUserLoginField>();

    // Direction '0', price type '1', price 0 and volume 1: an order the simulator fills.
    ASSERT_EQ(0, c->Insert(c->Order("rb2505", "SHFE", '0', '1', 0, 1)));
    const std::string ref = "1";
    // The fill is the order event with status '0'; the working event and the trade come before it.
    const size_t filled = c->WaitOrder(ref, '0');
    ASSERT_NE(CEventLog::npos, filled);
    EXPECT_EQ(0u, c->spi.log.Count("OnRspOrderInsert")) << "an accepted order is not answered";

    std::vector<Event> events = c->spi.log.Events();
    std::vector<CZenkaOrvuOrderField> orders;
    std::vector<CZenkaOrvuTradeField> trades;
    // Only events up to the fill are counted, so later events cannot change the totals.
    for (size_t i = 0; i <= filled; ++i) {
        if (events[i].name == "OnRtnOrder") orders.push_back(events[i].As<CZenkaOrvuOrderField>());
        if (events[i].name == "OnRtnTrade") trades.push_back(events[i].As<CZenkaOrvuTradeField>());
    }
    ASSERT_EQ(2u, orders.size());
    ASSERT_EQ(1u, trades.size());
    // The working event ('3', nothing traded) comes first, then the filled one ('0', all traded).
    const CZenkaOrvuOrderField& working = orders[0];
    const CZenkaOrvuOrderField& done = orders[1];
    EXPECT_EQ('3', working.OrderStatus);
    EXPECT_STREQ(kGbkReported, working.StatusMsg);
    EXPECT_EQ(0, working.VolumeTraded);
    EXPECT_EQ(1, working.VolumeLeft);
    EXPECT_EQ('0', done.OrderStatus);
    EXPECT_STREQ(kGbkAllFilled, done.StatusMsg);
    EXPECT_EQ(1, done.VolumeTraded);
    EXPECT_EQ(0, done.VolumeLeft);
    for (const CZenkaOrvuOrderField& o : orders) {
        EXPECT_STREQ("9999", o.BrokerID);
        EXPECT_STREQ("10001", o.InvestorID);
        EXPECT_STREQ("10001", o.UserID);
        EXPECT_STREQ("rb2505", o.InstrumentID);
        EXPECT_STREQ("rb2505", o.ExchangeInstrumentID);
        EXPECT_STREQ("SHFE", o.ExchangeID);
        EXPECT_EQ('1', o.PriceType);
        EXPECT_EQ('0', o.Direction);
        EXPECT_STREQ("0", o.OffsetFlags);
        EXPECT_STREQ("1", o.HedgeFlags);
        EXPECT_EQ(1, o.Volume);
        EXPECT_STREQ("20250314", o.TradingDay);
        EXPECT_STREQ("20250314", o.GoodTillDate);
        EXPECT_EQ(login.FrontID, o.FrontID);
        EXPECT_EQ(login.SessionID, o.SessionID);
        // OrderSequence equals OrderID read as an integer.
        EXPECT_EQ(std::atoi(o.OrderID), o.OrderSequence);
        // Dates are 8 characters long with no dashes.
        EXPECT_EQ(8u, std::strlen(o.InsertDate)) << o.InsertDate;
        EXPECT_EQ(nullptr, std::strchr(o.InsertDate, '-'));
        EXPECT_TRUE(IsTime(o.InsertTime)) << o.InsertTime;
        EXPECT_STRNE("", o.OrderSysID);
    }
    const CZenkaOrvuTradeField& t = trades[0];
    EXPECT_STREQ("9999", t.BrokerID);
    EXPECT_STREQ(ref.c_str(), t.OrderRef);
    EXPECT_STREQ(done.OrderID, t.OrderID);
    EXPECT_STREQ(done.OrderSysID, t.OrderSysID);
    EXPECT_EQ(done.OrderSequence, t.OrderSequence);
    EXPECT_EQ('0', t.Direction);
    EXPECT_EQ('0', t.OffsetFlag);
    EXPECT_EQ('1', t.HedgeFlag);
    EXPECT_EQ('0', t.TradeType);
    EXPECT_EQ(1, t.Volume);
    EXPECT_GT(t.Price, 0);
    EXPECT_STRNE("", t.MatchID);
    EXPECT_EQ(8u, std::strlen(t.MatchDate)) << t.MatchDate;
    EXPECT_EQ(nullptr, std::strchr(t.MatchDate, '-'));
    EXPECT_TRUE(IsTime(t.MatchTime));
    EXPECT_STREQ("20250314", t.TradingDay);
    EXPECT_STREQ("rb2505", t.InstrumentID);

    // Closing it: a sell to close today on SHFE goes out as T and comes back as 3.
    CZenkaOrvuInputOrderField close = c->Order("rb2505", "SHFE", '1', '1', 0, 1);
    close.OffsetFlags[0] = '3';
    ASSERT_EQ(0, c->Insert(close));
    // This is the client's second order, so its reference is "2".
    const size_t closed = c->WaitOrder("2", '0');
    ASSERT_NE(CEventLog::npos, closed);
    const CZenkaOrvuOrderField co = c->spi.log.Events()[closed].As<CZenkaOrvuOrderField>();
    EXPECT_EQ('1', co.Direction);
    EXPECT_STREQ("3", co.OffsetFlags);
}

TEST_F(TraderSim, RestingOrderIsCancelled)
{
    CClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    // Well under the market (3500, limits 3325 .. 3675): rests.
    ASSERT_EQ(0, c->Insert(c->Order("rb2505", "SHFE", '0', '2', 3330, 2)));
    // '3' is the status this file waits on for a resting order.
    const size_t working = c->WaitOrder("1", '3');
    ASSERT_NE(CEventLog::npos, working);
    const CZenkaOrvuOrderField o = c->spi.log.Events()[working].As<CZenkaOrvuOrderField>();
    EXPECT_EQ('2', o.PriceType);
    EXPECT_EQ(3330, o.LimitPrice);
    EXPECT_EQ(2, o.VolumeLeft);

    // By the exchange's number.
    CZenkaOrvuInputOrderActionField cancel;
    std::memset(&cancel, 0, sizeof cancel);
    Put(cancel.InvestorID, "10001");
    Put(cancel.ExchangeID, "SHFE");
    Put(cancel.InstrumentID, "rb2505");
    Put(cancel.OrderSysID, o.OrderSysID);
    cancel.ActionFlag = '3';  // not read: always a cancellation
    ASSERT_EQ(0, c->api->ReqOrderAction(&cancel, 50));
    // The search starts from the working event's index, so the earlier event is skipped.
    const size_t cancelled = c->WaitOrder("1", '5', working);
    ASSERT_NE(CEventLog::npos, cancelled);
    const CZenkaOrvuOrderField x = c->spi.log.Events()[cancelled].As<CZenkaOrvuOrderField>();
    EXPECT_STREQ(kGbkCancelled, x.StatusMsg);
    // Nothing traded, so the whole volume is still left.
    EXPECT_EQ(2, x.VolumeLeft);
    EXPECT_EQ(0, x.VolumeTraded);
    EXPECT_EQ(0u, c->spi.log.Count("OnRspOrderAction")) << "a successful cancel is not answered";

    // By session and order reference: the halves the order carries name it.
    ASSERT_EQ(0, c->Insert(c->Order("rb2505", "SHFE", '0', '2', 3331, 1)));
    // 3331 also rests, under reference "2".
    const size_t second = c->WaitOrder("2", '3');
    ASSERT_NE(CEventLog::npos, second);
    const CZenkaOrvuOrderField o2 = c->spi.log.Events()[second].As<CZenkaOrvuOrderField>();
    std::memset(&cancel, 0, sizeof cancel);
    Put(cancel.InvestorID, "10001");
    Put(cancel.InstrumentID, "rb2505");
    Put(cancel.OrderRef, "2");
    // No OrderSysID or exchange this time: front, session and reference name the order.
    cancel.FrontID = o2.FrontID;
    cancel.SessionID = o2.SessionID;
    ASSERT_EQ(0, c->api->ReqOrderAction(&cancel, 51));
    EXPECT_NE(CEventLog::npos, c->WaitOrder("2", '5', second));

    // A finished order: refused with the server's code and the echoed request.
    std::memset(&cancel, 0, sizeof cancel);
    Put(cancel.InvestorID, "10001");
    Put(cancel.ExchangeID, "SHFE");
    Put(cancel.InstrumentID, "rb2505");
    // The first order's OrderSysID again, although that order was already cancelled above.
    Put(cancel.OrderSysID, o.OrderSysID);
    ASSERT_EQ(0, c->api->ReqOrderAction(&cancel, 52));
    const Event refused = c->Answer("OnRspOrderAction", 52);
    EXPECT_EQ(kvexsim::kSimOrderFinished.code, refused.rspNo);
    EXPECT_EQ(kvexsim::kSimOrderFinished.text, refused.rspDesc);
    ASSERT_TRUE(refused.hasRecord);
    const CZenkaOrvuInputOrderActionField echo = refused.As<CZenkaOrvuInputOrderActionField>();
    EXPECT_STREQ(o.OrderSysID, echo.OrderSysID);
    EXPECT_STREQ("9999", echo.BrokerID);
    EXPECT_STREQ("10001", echo.UserID);
    // The request left ActionFlag zeroed, yet the echo shows '0'.
    EXPECT_EQ('0', echo.ActionFlag);
}

TEST_F(TraderSim, RefusedOrderIsAnsweredWithTheServersCode)
{
    CClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    struct Case {
        const char* what;
        const char* instrument;
        const char* exchange;
        char offset;
        kvexsim::SimResult expected;
    };
    const Case cases[] = {
        {"unknown instrument", "zz2505", "SHFE", '0', kvexsim::kSimUnknownInstrument},
        {"close a position never held", "rb2505", "SHFE", '1', kvexsim::kSimNoPosition},
        // Close today outside SHFE and INE goes out as a plain close (C).
        {"close today on DCE", "m2509", "DCE", '3', kvexsim::kSimNoPosition},
    };
    // Request ids start at 101.
    int id = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CZenkaOrvuInputOrderField o = c->Order(k.instrument, k.exchange, '1', '2', 3500, 1);
        // The DCE case is priced at 3000; the others keep 3500.
        if (std::strcmp(k.exchange, "DCE") == 0) o.LimitPrice = 3000;
        o.OffsetFlags[0] = k.offset;
        ASSERT_EQ(0, c->api->ReqOrderInsert(&o, ++id));
        const Event e = c->Answer("OnRspOrderInsert", id);
        EXPECT_EQ(k.expected.code, e.rspNo);
        EXPECT_EQ(k.expected.text, e.rspDesc);
        ASSERT_TRUE(e.hasRecord);
        const CZenkaOrvuInputOrderField echo = e.As<CZenkaOrvuInputOrderField>();
        EXPECT_STREQ(o.OrderRef, echo.OrderRef);
        EXPECT_STREQ(k.instrument, echo.InstrumentID);
        EXPECT_STREQ("9999", echo.BrokerID);
        EXPECT_EQ('1', echo.Direction);
        EXPECT_EQ('2', echo.PriceType);
        EXPECT_EQ('3', echo.TimeCondition);
        EXPECT_STREQ("20250314", echo.GoodTillDate);
        // 0, because OrderOf10001 leaves RequestID zeroed.
        EXPECT_EQ(0, echo.RequestID);
    }
    // None of the refusals produced an order event.
    EXPECT_EQ(0u, c->spi.log.Count("OnRtnOrder"));
}

TEST_F(TraderSim, ReloginAfterADropResumesTheFlowsWithoutLossOrRepeats)
{
    ReloginAfterADropResumesTheFlows();
}

void TraderSim::ReloginAfterADropResumesTheFlows()
{
    CClient* a = LoggedIn(ZENKA_RESUME_FROM_START);  // follows the flow
    CClient* b = LoggedIn(ZENKA_RESUME_NEW_ONLY);    // trades on the same account
    // Both clients log in as investor 10001, so a's private flow carries b's orders.
    ASSERT_TRUE(a && b);
    // Reference "1" is a market order that fills; reference "2" is a limit order at 3330 that
    // rests.
    ASSERT_EQ(0, b->Insert(b->Order("rb2505", "SHFE", '0', '1', 0, 1)));
    ASSERT_EQ(0, b->Insert(b->Order("rb2505", "SHFE", '0', '2', 3330, 1)));
    // a has seen b's second order working, so it holds the flow up to there before the drop.
    ASSERT_NE(CEventLog::npos, a->WaitOrder("2", '3'));

    // Both connections go; b trades while a is away.
    m_sim->DropConnections();
    // Each trader reconnects without the test's help, giving a second OnFrontConnected.
    ASSERT_TRUE(a->spi.log.WaitCount("OnFrontConnected", 2));
    ASSERT_TRUE(b->spi.log.WaitCount("OnFrontConnected", 2));
    EXPECT_GE(a->spi.log.Count("OnFrontDisconnected"), 1u);
    // The first disconnect reason logged is 0.
    EXPECT_EQ(0, a->spi.log
                     .Events()[a->spi.log.WaitFor(
                         [](const Event& e) { return e.name == "OnFrontDisconnected"; })]
                     .As<int>());
    // Only b logs in again at this point. It adds reference "3", which fills, and "4", which
    // rests, while a is connected but not logged in.
    ASSERT_EQ(0, b->Login("10001").rspNo);
    ASSERT_EQ(0, b->Insert(b->Order("rb2505", "SHFE", '0', '1', 0, 1)));
    ASSERT_EQ(0, b->Insert(b->Order("rb2505", "SHFE", '0', '2', 3331, 1)));
    ASSERT_NE(CEventLog::npos, b->WaitOrder("4", '3'));

    // a logs in again on the same day: both flows resume after what it has.
    ASSERT_EQ(0, a->Login("10001").rspNo);
    // Reference "5" rests. a seeing it shows that its flows resumed after its relogin.
    ASSERT_EQ(0, b->Insert(b->Order("rb2505", "SHFE", '0', '2', 3332, 1)));
    ASSERT_NE(CEventLog::npos, a->WaitOrder("5", '3'));

    // A newcomer replaying the whole flow sees exactly what a saw.
    CClient* c = LoggedIn(ZENKA_RESUME_FROM_START);
    // c replays the private flow from the start.
    ASSERT_NE(nullptr, c);
    ASSERT_NE(CEventLog::npos, c->WaitOrder("5", '3'));
    // The same count, order of ids and statuses in a and c shows that a repeated no package and
    // missed none.
    const std::vector<CZenkaOrvuOrderField> seenA = a->Orders(), seenC = c->Orders();
    ASSERT_EQ(seenC.size(), seenA.size());
    for (size_t i = 0; i < seenA.size(); ++i) {
        EXPECT_STREQ(seenC[i].OrderID, seenA[i].OrderID) << i;
        EXPECT_EQ(seenC[i].OrderStatus, seenA[i].OrderStatus) << i;
    }
    EXPECT_EQ(c->spi.log.Count("OnRtnTrade"), a->spi.log.Count("OnRtnTrade"));
    // One trade each for the two market orders, references 1 and 3.
    EXPECT_EQ(2u, a->spi.log.Count("OnRtnTrade"));
    // Every order once working: 5 orders, both market orders also filled.
    EXPECT_EQ(7u, seenA.size());
}

// ---------------------------------------------------------------------------
// The network thread busy-polling (ZenkaTraderApiSetBusyPoll).

class TraderBusyPoll : public TraderSim {
protected:
    // Connect passes this flag to every client, so the inherited helpers run busy-polling.
    TraderBusyPoll() { m_busyPoll = true; }
};

const std::chrono::milliseconds kQuiet(150);  // time given to something that must not happen

TEST_F(TraderBusyPoll, OrdersAndTheObjectsOwnAnswers)
{
    CClient* c = LoggedIn();
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(0, c->Insert(c->Order("rb2505", "SHFE", '0', '1', 0, 1)));
    ASSERT_NE(CEventLog::npos, c->WaitOrder("1", '0'));
    ASSERT_TRUE(c->spi.log.WaitCount("OnRtnTrade", 1));
    // Answered by the object on its io thread, which still sleeps between
    // answers and is not the network thread.
    ASSERT_EQ(0, c->api->ReqUserAuthMethod(nullptr, 7));
    const Event a = c->Answer("OnRspUserAuthMethod", 7);
    EXPECT_EQ(0, a.rspNo);
    // Order events come on the network thread, the local answer on another.
    EXPECT_NE(c->spi.ThreadOf("OnRspUserAuthMethod"), c->spi.ThreadOf("OnRtnOrder"));
    EXPECT_NE(std::this_thread::get_id(), c->spi.ThreadOf("OnRtnOrder"));

    // Release from the test's thread: no callback after it returns.
    c->api->Release();
    // Cleared so the CClient destructor does not call Release a second time.
    c->api = nullptr;
    // inside counts callbacks still running, so 0 means none was in progress when Release
    // returned.
    EXPECT_EQ(0, c->spi.inside.load());
    const int calls = c->spi.calls.load();
    // The call count must stay the same over kQuiet.
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls, c->spi.calls.load());
}

TEST_F(TraderBusyPoll, ReloginAfterADropResumesTheFlowsWithoutLossOrRepeats)
{
    ReloginAfterADropResumesTheFlows();
}

// Release from inside a callback on each thread that delivers, while another
// thread waits in Join: the object goes once that thread has left the callback
// and its loop; Join returns 0 and nothing follows.
TEST_F(TraderBusyPoll, ReleaseInsideACallback)
{
    const struct {
        const char* thread;
        const char* callback;  // the one that releases
    } cases[] = {{"network thread", "OnRtnOrder"}, {"io thread", "OnRspUserAuthMethod"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.thread);
        CTestSpi spi;
        CZenkaOrvuTraderApi* api = nullptr;
        std::promise<void> go, released;
        std::shared_future<void> goSignal = go.get_future().share();
        // exchange lets only the first matching callback release; any later call of that callback
        // skips the block.
        std::atomic<bool> releasing{false};
        spi.hook = [&](const char* name) {
            if (std::strcmp(name, k.callback) == 0 && !releasing.exchange(true)) {
                goSignal.wait();  // the test has stopped touching the object
                api->Release();
                released.set_value();
            }
        };
        // Private flow NEW_ONLY, no public mode, busy-poll on.
        api = StartTrader(spi, "127.0.0.1:" + std::to_string(m_sim->TradePort()),
                          ZENKA_RESUME_NEW_ONLY, -1, true);
        ASSERT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
        CZenkaOrvuReqUserLoginField login = LoginReq("10001");
        ASSERT_EQ(0, api->ReqUserLogin(&login, 1));
        ASSERT_TRUE(spi.log.WaitCount("OnRspUserLogin", 1));
        // Join runs on another thread, with api captured by value.
        std::future<int> joined = std::async(std::launch::async, [api] { return api->Join(); });
        // Join is waiting (and so touches no more of the object) before it may go.
        EXPECT_EQ(std::future_status::timeout, joined.wait_for(kQuiet));
        // A market order (order events on the network thread) and local
        // answers (on the io thread): whichever releases, the rest is cut off.
        CZenkaOrvuInputOrderField o = OrderOf10001("1", "rb2505", "SHFE", '0', '1', 0, 1);
        // Reference "1" is a market order, so order events follow on the network thread.
        ASSERT_EQ(0, api->ReqOrderInsert(&o, 2));
        // 17 requests, ids 3 to 19, keep the io thread delivering.
        for (int i = 3; i < 20; ++i) ASSERT_EQ(0, api->ReqUserAuthMethod(nullptr, i));
        // Only now may the releasing callback proceed.
        go.set_value();
        ASSERT_EQ(std::future_status::ready,
                  released.get_future().wait_for(std::chrono::milliseconds(5000)));
        // Join must return within 5 s once the release has happened.
        ASSERT_EQ(std::future_status::ready, joined.wait_for(std::chrono::milliseconds(5000)));
        EXPECT_EQ(0, joined.get());
        // Polls for up to about 5 s until every running callback has returned.
        for (int i = 0; i < 5000 && spi.inside.load() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(0, spi.inside.load());
        const int calls = spi.calls.load();
        std::this_thread::sleep_for(kQuiet);
        EXPECT_EQ(calls, spi.calls.load());
    }
}

TEST_F(TraderBusyPoll, SetOnlyBeforeInit)
{
    // With a null object, both values are refused.
    EXPECT_EQ(-1, ZenkaTraderApiSetBusyPoll(nullptr, 1));
    EXPECT_EQ(-1, ZenkaTraderApiSetBusyPoll(nullptr, 0));
    CTestSpi spi;
    // Built by hand instead of with StartTrader, so the setting can be tried before Init. The
    // front is passed as a writable char*, hence &front[0].
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    std::string front = "tcp://127.0.0.1:" + std::to_string(m_sim->TradePort());
    api->RegisterFront(&front[0]);
    EXPECT_EQ(0, ZenkaTraderApiSetBusyPoll(api, 1));
    EXPECT_EQ(0, ZenkaTraderApiSetBusyPoll(api, 0));
    api->Init();
    // After Init, both values are refused.
    EXPECT_EQ(-1, ZenkaTraderApiSetBusyPoll(api, 1));
    EXPECT_EQ(-1, ZenkaTraderApiSetBusyPoll(api, 0));
    EXPECT_TRUE(spi.log.WaitCount("OnFrontConnected", 1));
    api->Release();
}

// Of the threads Init starts (the io thread and the network thread), exactly
// the network thread spins when switched on, none otherwise; read from their
// CPU time while the session is idle (connected, not logged in).
TEST_F(TraderBusyPoll, OnlyTheNetworkThreadSpins)
{
    const struct {
        const char* name;
        bool busyPoll;
        size_t spinning;
    } cases[] = {{"default", false, 0}, {"on", true, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Thread ids before the client exists; Started keeps only the ones that appear afterwards.
        const std::set<int> before = threadcpu::Threads();
        CClient c(m_sim->TradePort(), -1, -1, k.busyPoll);
        ASSERT_TRUE(c.spi.log.WaitCount("OnFrontConnected", 1));
        const std::set<int> started = threadcpu::Started(before, threadcpu::Threads());
        // At least the two threads Init starts; more are allowed.
        ASSERT_GE(started.size(), 2u);
        std::vector<double> start;
        // Baseline CPU time for each new thread.
        for (int t : started) start.push_back(threadcpu::CpuMs({t}));
        // A spinning thread takes what the scheduler gives it: wait until one
        // has taken 150 ms (or, when none may spin, half a second).
        size_t spinning = 0, sleeping = 0;
        // Worked: up to 100 rounds of 50 ms (about 5 s) when one thread must spin, and 10 rounds
        // (about 0.5 s) when none may.
        for (int i = 0; i < (k.spinning ? 100 : 10); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            spinning = sleeping = 0;
            size_t j = 0;
            for (int t : started) {
                const double used = threadcpu::CpuMs({t}) - start[j++];
                // 150 ms or more of CPU counts as spinning, under 50 ms as sleeping. A thread in
                // between counts as neither, so the sleeping check below fails for it.
                spinning += used >= 150;
                sleeping += used < 50;
            }
            // Stops early once enough threads spin; when none is expected to, all 10 rounds run.
            if (k.spinning && spinning >= k.spinning) break;
        }
        EXPECT_EQ(k.spinning, spinning);
        EXPECT_EQ(started.size() - k.spinning, sleeping);
    }
}

}  // namespace
