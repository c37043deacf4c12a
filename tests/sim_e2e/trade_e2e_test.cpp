// kvexsim end to end through the trade client: login and password, flows with
// replay and resume after a reconnect, fills, cancels, refusals, two accounts
// trading with each other, every query and the services the simulator does not
// model. Each test starts its own simulator with the market frozen (it moves on
// TickNow only), so prices and depth stay put while a scenario runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/KvexSim.h"
#include "sim/SimResults.h"
#include "tests/support/SimE2E.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

namespace {

using namespace sime2e;

const char kPassword[] = "123456";

// A trade client connected to the simulator, recording every callback.
class CTradeClient : public CSimClient<CKVEXTradeApi, CKVEXTradeSpi> {
public:
    explicit CTradeClient(unsigned short port)
        : CSimClient(CKVEXTradeApi::CreateKVEXTradeApi(), port)
    {}

    Event Login(const std::string& investor, const std::string& password)
    {
        stKVEXLoginReq req{};
        Put(req.InvestorID, investor);
        Put(req.InvestorPassword, password);
        Event e = AskOne(&CKVEXTradeApi::LoginReq, req, "OnLoginRsp");
        if (e.hasRecord && e.rspNo == 0) {
            investorId = investor;
            sessionId = e.As<stKVEXLoginRsp>().SessionID;
        }
        return e;
    }

    // Subscribes the flows and waits until the server has carried it out: the
    // subscription has no callback, so an answer to a later request stands in.
    void Subscribe(unsigned int privateMode, unsigned int publicMode)
    {
        ASSERT_EQ(0, m_api->FlowSubscribeReq(privateMode, publicMode));
        stKVEXFundQueryReq req{};
        Put(req.InvestorID, investorId);
        Ask(&CKVEXTradeApi::FundQueryReq, req, "OnFundQueryRsp");
    }

    // The current quote of an instrument from a quote query.
    stKVEXQuot Quote(const std::string& instrument)
    {
        stKVEXQuotQueryReq req{};
        Put(req.InstrumentID, instrument);
        Event e = AskOne(&CKVEXTradeApi::QuotQueryReq, req, "OnQuotQueryRsp");
        EXPECT_TRUE(e.hasRecord) << "no quote of " << instrument;
        return e.hasRecord ? e.As<stKVEXQuot>() : stKVEXQuot{};
    }

    // A limit order of this client's investor and session.
    stKVEXInputOrder Order(const std::string& instrument, const std::string& exchange, char bs,
                           char oc, double price, int qty)
    {
        stKVEXInputOrder o{};
        Put(o.InvestorID, investorId);
        Put(o.InstrumentID, instrument);
        Put(o.ExchangeID, exchange);
        o.BSFlag = bs;
        o.OCFlag = oc;
        o.PriceType = 'L';
        o.Price = price;
        o.Qty = qty;
        o.SessionID = sessionId;
        Put(o.OrderRef, "r" + std::to_string(++m_lastRef));
        return o;
    }
    Event Insert(const stKVEXInputOrder& order)
    {
        return AskOne(&CKVEXTradeApi::OrderInsertReq, order, "OnOrderInsertRsp");
    }
    // Inserts an order that must be accepted; returns its OrderID.
    std::string Accepted(const stKVEXInputOrder& order)
    {
        Event e = Insert(order);
        EXPECT_EQ(0, e.rspNo) << e.rspDesc;
        EXPECT_TRUE(e.hasRecord);
        return e.hasRecord ? std::string(e.As<stKVEXInputOrder>().OrderID) : std::string();
    }

    // Index of the flow's order notice of orderId with this status (and
    // QtyLeft when given), once it has arrived.
    size_t WaitOrder(const std::string& orderId, char status, int qtyLeft = -1, size_t from = 0)
    {
        return log.WaitFor(
            [&](const Event& e) {
                if (e.name != "OnOrderNty") return false;
                const stKVEXOrder o = e.As<stKVEXOrder>();
                return orderId == o.OrderID && o.OrderStatus == status &&
                       (qtyLeft < 0 || o.QtyLeft == qtyLeft);
            },
            from);
    }
    // The trades of one order seen on the flow so far.
    std::vector<stKVEXTrade> Trades(const std::string& orderId)
    {
        std::vector<stKVEXTrade> out;
        for (const Event& e : log.Events())
            if (e.name == "OnTradeNty" && orderId == e.As<stKVEXTrade>().OrderID)
                out.push_back(e.As<stKVEXTrade>());
        return out;
    }

    std::string investorId;
    int64_t sessionId = 0;

    SIME2E_RSP_(OnLoginRsp, stKVEXLoginRsp)
    SIME2E_RSP_(OnLogoutRsp, stKVEXLogoutRsp)
    SIME2E_RSP_(OnChangePasswordRsp, stKVEXChangePasswordRsp)
    SIME2E_RSP_(OnOrderInsertRsp, stKVEXInputOrder)
    SIME2E_RSP_(OnOrderCancelRsp, stKVEXOrderCancelRsp)
    SIME2E_RSP_(OnQuotQueryRsp, stKVEXQuot)
    SIME2E_RSP_(OnOrderQueryRsp, stKVEXOrder)
    SIME2E_RSP_(OnTradeQueryRsp, stKVEXTrade)
    SIME2E_RSP_(OnPosiQueryRsp, stKVEXPosi)
    SIME2E_RSP_(OnFundQueryRsp, stKVEXFund)
    SIME2E_RSP_(OnInstrumentQueryRsp, stKVEXInstrument)
    SIME2E_RSP_(OnPosiDetailQueryRsp, stKVEXPosiDetail)
    SIME2E_RSP_(OnProfitLossStopSetRsp, stKVEXProfitLossStopSetRsp)
    SIME2E_RSP_(OnOrderModifyRsp, stKVEXInputOrder)
    SIME2E_RSP_(OnBulletinQueryRsp, stKVEXBulletin)
    SIME2E_RSP_(OnNoticeQueryRsp, stKVEXNotice)
    SIME2E_RSP_(OnElectronicFundIORsp, stKVEXElectronicFundIORsp)
    SIME2E_RSP_(OnFundIODetailQueryRsp, stKVEXFundIODetail)
    SIME2E_RSP_(OnReportQueryRsp, stKVEXReport)
    SIME2E_RSP_(OnHisOrderQueryRsp, stKVEXOrder)
    SIME2E_RSP_(OnHisTradeQueryRsp, stKVEXTrade)
    SIME2E_RSP_(OnHisBulletinQueryRsp, stKVEXBulletin)
    SIME2E_RSP_(OnHisNoticeQueryRsp, stKVEXNotice)
    SIME2E_RSP_(OnAccountBindRsp, stKVEXAccountBindRsp)
    SIME2E_RSP_(OnAccountBindQueryRsp, stKVEXAccountBind)
    SIME2E_RSP_(OnHisFundQueryRsp, stKVEXFund)
    SIME2E_RSP_(OnHisPosiDetailQueryRsp, stKVEXPosiDetail)
    SIME2E_RSP_(OnProductQueryRsp, stKVEXProduct)
    SIME2E_RSP_(OnExchangeQueryRsp, stKVEXExchange)
    SIME2E_RSP_(OnInvestorFeeRateQueryRsp, stKVEXInvestorFeeRate)
    SIME2E_RSP_(OnInvestorMarginRateQueryRsp, stKVEXInvestorMarginRate)
    SIME2E_RSP_(OnExchangeMarginRateQueryRsp, stKVEXExchangeMarginRate)
    SIME2E_NTY_(OnOrderNty, stKVEXOrder)
    SIME2E_NTY_(OnMarketStatusNty, stKVEXMarketStatusNty)
    SIME2E_NTY_(OnTradeNty, stKVEXTrade)
    SIME2E_NTY_(OnPosiDetailNty, stKVEXPosiDetail)
    SIME2E_NTY_(OnFundNty, stKVEXFund)
    SIME2E_NTY_(OnPosiNty, stKVEXPosi)
    SIME2E_NTY_(OnBulletinNty, stKVEXBulletin)
    SIME2E_NTY_(OnNoticeNty, stKVEXNotice)
    SIME2E_NTY_(OnElectronicFundIONty, stKVEXElectronicFundIONty)
    SIME2E_NTY_(OnAccountBindNty, stKVEXAccountBind)

private:
    unsigned int m_lastRef = 0;
};

bool IsPrivateFlow(const Event& e)
{
    return e.name == "OnOrderNty" || e.name == "OnTradeNty" || e.name == "OnPosiNty" ||
           e.name == "OnFundNty" || e.name == "OnPosiDetailNty";
}

// The private-flow callbacks of a log up to the one at index last, as
// name and record bytes.
std::vector<std::string> PrivateFlow(const std::vector<Event>& events, size_t last)
{
    std::vector<std::string> out;
    for (size_t i = 0; i <= last && i < events.size(); ++i)
        if (IsPrivateFlow(events[i])) out.push_back(events[i].name + ":" + events[i].record);
    return out;
}

class SimTrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sim.reset(new kvexsim::CKvexSim(TestOptions()));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    void TearDown() override
    {
        m_clients.clear();  // clients go before the server
        m_sim->Stop();
    }

    // A new client once connected, or null.
    CTradeClient* Connect()
    {
        m_clients.push_back(StartClient<CTradeClient>(m_sim->TradePort()));
        CTradeClient* c = m_clients.back().get();
        if (!c->log.WaitCount("OnConnected", 1)) {
            ADD_FAILURE() << "client did not connect";
            return nullptr;
        }
        return c;
    }
    // A new client logged in, or null.
    CTradeClient* LoggedIn(const std::string& investor)
    {
        CTradeClient* c = Connect();
        if (!c) return nullptr;
        Event e = c->Login(investor, kPassword);
        if (e.rspNo != 0 || !e.hasRecord) {
            ADD_FAILURE() << "login of " << investor << ": " << e.rspNo << " " << e.rspDesc;
            return nullptr;
        }
        return c;
    }

    // Buys qty rb2505 at the best ask (at most the quantity there): fills at once.
    std::string Fill(CTradeClient* c, int qty = 1)
    {
        const stKVEXQuot q = c->Quote("rb2505");
        EXPECT_GE(q.AskQty, qty);
        return c->Accepted(c->Order("rb2505", "SHFE", 'B', 'O', q.AskPrice, qty));
    }
    // Buys 1 rb2505 ten ticks under the best bid: rests.
    std::string Rest(CTradeClient* c)
    {
        const stKVEXQuot q = c->Quote("rb2505");
        return c->Accepted(c->Order("rb2505", "SHFE", 'B', 'O', q.BidPrice - 10, 1));
    }

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
    std::vector<SimClientPtr<CTradeClient>> m_clients;
};

// ---------------------------------------------------------------------------
// Session

TEST_F(SimTrade, EveryRequestBeforeLoginIsRefused)
{
    CTradeClient* c = Connect();
    ASSERT_NE(nullptr, c);
    CKVEXTradeApi* api = c->Api();
    struct Case {
        const char* callback;
        bool list;
        std::function<int(unsigned int)> send;
    };
    const std::vector<Case> cases = {
        {"OnOrderInsertRsp", false,
         [&](unsigned int id) {
             stKVEXInputOrder o = c->Order("rb2505", "SHFE", 'B', 'O', 3500, 1);
             Put(o.InvestorID, "10001");
             return api->OrderInsertReq(&o, id);
         }},
        {"OnOrderCancelRsp", false,
         [&](unsigned int id) {
             stKVEXOrderCancelReq r{};
             Put(r.OrderSysID, "1");
             return api->OrderCancelReq(&r, id);
         }},
        {"OnChangePasswordRsp", false,
         [&](unsigned int id) {
             stKVEXChangePasswordReq r{};
             Put(r.InvestorID, "10001");
             Put(r.InvestorOldPassword, kPassword);
             Put(r.InvestorNewPassword, "654321");
             return api->ChangePasswordReq(&r, id);
         }},
        {"OnOrderQueryRsp", true,
         [&](unsigned int id) {
             stKVEXOrderQueryReq r{};
             return api->OrderQueryReq(&r, id);
         }},
        {"OnFundQueryRsp", true,
         [&](unsigned int id) {
             stKVEXFundQueryReq r{};
             Put(r.InvestorID, "10001");
             return api->FundQueryReq(&r, id);
         }},
        {"OnInstrumentQueryRsp", true,
         [&](unsigned int id) {
             stKVEXInstrumentQueryReq r{};
             return api->InstrumentQueryReq(&r, id);
         }},
        {"OnQuotQueryRsp", true,
         [&](unsigned int id) {
             stKVEXQuotQueryReq r{};
             return api->QuotQueryReq(&r, id);
         }},
        {"OnBulletinQueryRsp", true,
         [&](unsigned int id) {
             stKVEXBulletinQueryReq r{};
             return api->BulletinQueryReq(&r, id);
         }},
        {"OnOrderModifyRsp", false,
         [&](unsigned int id) {
             stKVEXInputOrder o{};
             return api->OrderModifyReq(&o, id);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.callback);
        const unsigned int id = c->NextId();
        ASSERT_EQ(0, k.send(id));
        const std::vector<Event> answer = c->log.WaitAnswer(k.callback, id);
        ASSERT_EQ(1u, answer.size());
        EXPECT_TRUE(answer[0].hasInfo);
        EXPECT_EQ(kvexsim::kSimNotLoggedIn.code, answer[0].rspNo);
        EXPECT_EQ(kvexsim::kSimNotLoggedIn.text, answer[0].rspDesc);
        if (k.list) {
            EXPECT_FALSE(answer[0].hasRecord);
        }
    }
}

TEST_F(SimTrade, LoginLogoutAndSessionNumbers)
{
    CTradeClient* c = Connect();
    ASSERT_NE(nullptr, c);
    // Wrong password and unknown investor: refused, and still not logged in.
    for (const auto& who : {std::make_pair("10001", "654321"), std::make_pair("99999", kPassword),
                            std::make_pair("", "")}) {
        const Event e = c->Login(who.first, who.second);
        EXPECT_EQ(kvexsim::kSimLoginFailed.code, e.rspNo) << who.first;
        EXPECT_EQ(kvexsim::kSimLoginFailed.text, e.rspDesc);
    }
    stKVEXFundQueryReq fund{};
    Put(fund.InvestorID, "10001");
    EXPECT_EQ(kvexsim::kSimNotLoggedIn.code,
              c->AskOne(&CKVEXTradeApi::FundQueryReq, fund, "OnFundQueryRsp").rspNo);

    const Event ok = c->Login("10001", kPassword);
    ASSERT_EQ(0, ok.rspNo) << ok.rspDesc;
    EXPECT_EQ(kvexsim::kSimSuccess.text, ok.rspDesc);
    const stKVEXLoginRsp rsp = ok.As<stKVEXLoginRsp>();
    EXPECT_STREQ("10001", rsp.InvestorID);
    EXPECT_STREQ("2025-03-14", rsp.TradeDate) << "the configured trading day";
    EXPECT_EQ(m_sim->TradingDay(), rsp.TradeDate);
    EXPECT_STREQ("first", rsp.InvestorName);
    EXPECT_STREQ("E2E", rsp.SysName);
    EXPECT_EQ(1, rsp.SessionID >> 32) << "front number";

    // Session numbers: unique per login, across connections and on the same one.
    std::set<uint32_t> sessions = {static_cast<uint32_t>(rsp.SessionID)};
    CTradeClient* other = LoggedIn("10002");
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(1, other->sessionId >> 32);
    sessions.insert(static_cast<uint32_t>(other->sessionId));

    stKVEXLogoutReq logout{};
    Put(logout.InvestorID, "10001");
    const Event out = c->AskOne(&CKVEXTradeApi::LogoutReq, logout, "OnLogoutRsp");
    EXPECT_EQ(0, out.rspNo) << out.rspDesc;
    EXPECT_EQ(kvexsim::kSimNotLoggedIn.code,
              c->AskOne(&CKVEXTradeApi::FundQueryReq, fund, "OnFundQueryRsp").rspNo);
    ASSERT_EQ(0, c->Login("10001", kPassword).rspNo);
    sessions.insert(static_cast<uint32_t>(c->sessionId));
    EXPECT_EQ(3u, sessions.size()) << "a session number was handed out twice";

    // The other client's login is untouched by this one's logout.
    stKVEXFundQueryReq otherFund{};
    Put(otherFund.InvestorID, "10002");
    EXPECT_EQ(0, other->AskOne(&CKVEXTradeApi::FundQueryReq, otherFund, "OnFundQueryRsp").rspNo);
}

TEST_F(SimTrade, ChangedPasswordHoldsForLaterLogins)
{
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    auto change = [&](const char* oldPassword, const char* newPassword) {
        stKVEXChangePasswordReq r{};
        Put(r.InvestorID, "10001");
        Put(r.InvestorOldPassword, oldPassword);
        Put(r.InvestorNewPassword, newPassword);
        return c->AskOne(&CKVEXTradeApi::ChangePasswordReq, r, "OnChangePasswordRsp");
    };
    Event e = change("wrong", "abcdef");
    EXPECT_EQ(kvexsim::kSimWrongPassword.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimWrongPassword.text, e.rspDesc);
    e = change(kPassword, "");
    EXPECT_EQ(kvexsim::kSimBadPassword.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimBadPassword.text, e.rspDesc);
    EXPECT_EQ(0, change(kPassword, "abcdef").rspNo);

    // A new connection: the old password is refused, the new one accepted;
    // the other account keeps its own.
    CTradeClient* d = Connect();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(kvexsim::kSimLoginFailed.code, d->Login("10001", kPassword).rspNo);
    EXPECT_EQ(0, d->Login("10001", "abcdef").rspNo);
    EXPECT_EQ(0, d->Login("10002", kPassword).rspNo);
}

// ---------------------------------------------------------------------------
// Flows

TEST_F(SimTrade, FlowsReplayAndResumeAfterReconnectWithoutLossOrDuplicates)
{
    CTradeClient* a = LoggedIn("10001");  // follows the flows
    CTradeClient* b = LoggedIn("10001");  // trades on the same account
    ASSERT_TRUE(a && b);
    a->Subscribe(1, 1);

    // The public flow starts with one market status per exchange.
    ASSERT_TRUE(a->log.WaitCount("OnMarketStatusNty", 5));
    std::set<std::string> exchanges;
    for (const Event& e : a->log.Events())
        if (e.name == "OnMarketStatusNty") {
            const stKVEXMarketStatusNty s = e.As<stKVEXMarketStatusNty>();
            exchanges.insert(s.ExchangeID);
            EXPECT_STREQ(kvexsim::kSimTextContinuousTrading, s.MarketStatusDesc);
        }
    EXPECT_EQ((std::set<std::string>{"SHFE", "INE", "DCE", "CZCE", "CFFEX"}), exchanges);

    const std::string x1 = Fill(b), s1 = Rest(b);
    ASSERT_NE(CEventLog::npos, a->WaitOrder(x1, 'F'));
    ASSERT_NE(CEventLog::npos, a->WaitOrder(s1, 'I'));

    // Both connections go; while a is away, b trades again.
    m_sim->DropConnections();
    ASSERT_TRUE(a->log.WaitCount("OnConnected", 2));
    ASSERT_TRUE(b->log.WaitCount("OnConnected", 2));
    EXPECT_GE(a->log.Count("OnDisconnected"), 1u);
    ASSERT_EQ(0, b->Login("10001", kPassword).rspNo);
    const std::string x2 = Fill(b), s2 = Rest(b);

    // a resumes after what it handled; what follows is new.
    ASSERT_EQ(0, a->Login("10001", kPassword).rspNo);
    a->Subscribe(2, 2);
    const std::string s3 = Rest(b);
    const size_t lastA = a->WaitOrder(s3, 'I');
    ASSERT_NE(CEventLog::npos, lastA);

    // Each order's working notice once, nothing public twice.
    for (const std::string& id : {x1, s1, x2, s2, s3}) {
        size_t n = 0;
        for (const Event& e : a->log.Events())
            if (e.name == "OnOrderNty" && id == e.As<stKVEXOrder>().OrderID &&
                e.As<stKVEXOrder>().OrderStatus == 'I')
                ++n;
        EXPECT_EQ(1u, n) << "order " << id;
    }
    EXPECT_EQ(1u, a->Trades(x2).size());
    EXPECT_EQ(5u, a->log.Count("OnMarketStatusNty"));

    // A new client asking for the whole flow sees exactly what a saw, in order.
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    c->Subscribe(1, 1);
    const size_t lastC = c->WaitOrder(s3, 'I');
    ASSERT_NE(CEventLog::npos, lastC);
    EXPECT_EQ(PrivateFlow(a->log.Events(), lastA), PrivateFlow(c->log.Events(), lastC));
    // The public flow comes in its own packages, possibly after the private one.
    EXPECT_TRUE(c->log.WaitCount("OnMarketStatusNty", 5));
    EXPECT_EQ(5u, c->log.Count("OnMarketStatusNty"));

    // New packages only: nothing of before, the next order first.
    CTradeClient* d = LoggedIn("10001");
    ASSERT_NE(nullptr, d);
    d->Subscribe(3, 3);
    const std::string s4 = Rest(b);
    ASSERT_NE(CEventLog::npos, d->WaitOrder(s4, 'I'));
    const std::vector<Event> seen = d->log.Events();
    const auto first = std::find_if(seen.begin(), seen.end(), IsPrivateFlow);
    ASSERT_NE(seen.end(), first);
    EXPECT_EQ("OnOrderNty", first->name);
    EXPECT_STREQ(s4.c_str(), first->As<stKVEXOrder>().OrderID);
    EXPECT_EQ(0u, d->log.Count("OnMarketStatusNty"));

    // The flow is the account's: the other account sees none of it.
    CTradeClient* e = LoggedIn("10002");
    ASSERT_NE(nullptr, e);
    e->Subscribe(1, 3);
    for (const Event& ev : e->log.Events())
        if (ev.name == "OnOrderNty") {
            EXPECT_STREQ("10002", ev.As<stKVEXOrder>().InvestorID);
        }
}

// ---------------------------------------------------------------------------
// Orders

TEST_F(SimTrade, LimitAndMarketOrdersFillAtTheRestingPrice)
{
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    c->Subscribe(1, 3);
    const stKVEXQuot q = c->Quote("rb2505");
    ASSERT_GT(q.AskPrice, q.BidPrice);
    ASSERT_GT(q.AskQty, 1);

    // A limit buy above the best ask fills there.
    stKVEXInputOrder order = c->Order("rb2505", "SHFE", 'B', 'O', q.AskPrice + 3, 1);
    const Event rsp = c->Insert(order);
    ASSERT_EQ(0, rsp.rspNo) << rsp.rspDesc;
    const stKVEXInputOrder echo = rsp.As<stKVEXInputOrder>();
    EXPECT_STRNE("", echo.OrderID);
    EXPECT_STREQ(order.OrderRef, echo.OrderRef);
    EXPECT_STREQ("rb2505", echo.InstrumentID);
    EXPECT_EQ(1, echo.Qty);
    const std::string id = echo.OrderID;

    const size_t working = c->WaitOrder(id, 'I', 1);
    const size_t filled = c->WaitOrder(id, 'F', 0);
    ASSERT_NE(CEventLog::npos, working);
    ASSERT_NE(CEventLog::npos, filled);
    const std::vector<Event> events = c->log.Events();
    size_t trade = CEventLog::npos;
    for (size_t i = working; i < events.size() && trade == CEventLog::npos; ++i)
        if (events[i].name == "OnTradeNty") trade = i;
    ASSERT_NE(CEventLog::npos, trade);
    EXPECT_LT(working, trade);
    EXPECT_LT(trade, filled);
    const stKVEXTrade t = events[trade].As<stKVEXTrade>();
    EXPECT_EQ(q.AskPrice, t.Price) << "fills at the resting price";
    EXPECT_EQ(1, t.Qty);
    EXPECT_EQ('B', t.BSFlag);
    EXPECT_STREQ(id.c_str(), t.OrderID);
    EXPECT_STRNE("", t.OrderSysID);
    EXPECT_STRNE("", t.MatchID);
    // Then the position and the funds.
    const size_t posi = c->log.WaitFor([](const Event& e) { return e.name == "OnPosiNty"; }, trade);
    ASSERT_NE(CEventLog::npos, posi);
    const stKVEXPosi p = c->log.Events()[posi].As<stKVEXPosi>();
    EXPECT_STREQ("rb2505", p.InstrumentID);
    EXPECT_EQ('B', p.BSFlag);
    EXPECT_EQ(1, p.Qty);
    const size_t fund = c->log.WaitFor([](const Event& e) { return e.name == "OnFundNty"; }, trade);
    ASSERT_NE(CEventLog::npos, fund);
    EXPECT_STREQ("10001", c->log.Events()[fund].As<stKVEXFund>().InvestorID);

    // A market order larger than the whole ask side: fills every level, the
    // remainder is cancelled.
    const stKVEXQuot q2 = c->Quote("rb2505");
    const int levels[10] = {q2.AskQty,  q2.AskQty2, q2.AskQty3, q2.AskQty4, q2.AskQty5,
                            q2.AskQty6, q2.AskQty7, q2.AskQty8, q2.AskQty9, q2.AskQty10};
    int depth = 0;
    for (int n : levels) depth += n;
    stKVEXInputOrder market = c->Order("rb2505", "SHFE", 'B', 'O', 0, depth + 5);
    market.PriceType = 'M';
    const std::string mid = c->Accepted(market);
    ASSERT_NE(CEventLog::npos, c->WaitOrder(mid, 'C', 5));
    int traded = 0;
    double last = 0;
    for (const stKVEXTrade& f : c->Trades(mid)) {
        traded += f.Qty;
        EXPECT_GE(f.Price, last) << "best price first";
        last = f.Price;
    }
    EXPECT_EQ(depth, traded);
    EXPECT_EQ(q2.AskPrice10, last);
}

TEST_F(SimTrade, RestingOrderFillsWhenATickCrossesIt)
{
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    c->Subscribe(1, 3);
    const double price = c->Quote("rb2505").BidPrice;
    const std::string id = c->Accepted(c->Order("rb2505", "SHFE", 'B', 'O', price, 1));
    ASSERT_NE(CEventLog::npos, c->WaitOrder(id, 'I', 1));

    // Step until the order fills. The quote answer follows any flow package of
    // the step, so whenever the market's ask has come down to the order, the
    // fill is already there.
    bool filled = false;
    for (int step = 0; step < 500 && !filled; ++step) {
        m_sim->TickNow();
        const stKVEXQuot q = c->Quote("rb2505");
        filled = !c->Trades(id).empty();
        if (q.AskPrice > 0 && q.AskPrice <= price) {
            ASSERT_TRUE(filled) << "the ask came down to " << q.AskPrice << ", no fill";
        }
    }
    ASSERT_TRUE(filled) << "the market never came down to " << price;
    ASSERT_NE(CEventLog::npos, c->WaitOrder(id, 'F', 0));
    const std::vector<stKVEXTrade> trades = c->Trades(id);
    ASSERT_EQ(1u, trades.size());
    EXPECT_EQ(price, trades[0].Price) << "fills at the resting price";
}

TEST_F(SimTrade, PartialFillRestsThenCancels)
{
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    c->Subscribe(1, 3);
    const stKVEXQuot q = c->Quote("rb2505");
    ASSERT_GT(q.AskQty, 0);

    // Takes the whole best ask, 3 lots rest there as the best bid.
    const std::string id =
        c->Accepted(c->Order("rb2505", "SHFE", 'B', 'O', q.AskPrice, q.AskQty + 3));
    ASSERT_NE(CEventLog::npos, c->WaitOrder(id, 'I', 3));
    int traded = 0;
    for (const stKVEXTrade& t : c->Trades(id)) {
        traded += t.Qty;
        EXPECT_EQ(q.AskPrice, t.Price);
    }
    EXPECT_EQ(q.AskQty, traded);
    const stKVEXQuot resting = c->Quote("rb2505");
    EXPECT_EQ(q.AskPrice, resting.BidPrice) << "the remainder shows in the depth";
    EXPECT_EQ(3, resting.BidQty);
    EXPECT_GT(resting.AskPrice, q.AskPrice);

    // Cancelled by the exchange's number, which the flow tells.
    const size_t at = c->WaitOrder(id, 'I', 3);
    ASSERT_NE(CEventLog::npos, at);
    const std::string sysId = c->log.Events()[at].As<stKVEXOrder>().OrderSysID;
    ASSERT_NE("", sysId);
    stKVEXOrderCancelReq cancel{};
    Put(cancel.InvestorID, "10001");
    Put(cancel.OrderSysID, sysId);
    Event e = c->AskOne(&CKVEXTradeApi::OrderCancelReq, cancel, "OnOrderCancelRsp");
    ASSERT_EQ(0, e.rspNo) << e.rspDesc;
    ASSERT_NE(CEventLog::npos, c->WaitOrder(id, 'C', 3));
    EXPECT_LT(c->Quote("rb2505").BidPrice, q.AskPrice);

    // A finished order and an unknown one.
    e = c->AskOne(&CKVEXTradeApi::OrderCancelReq, cancel, "OnOrderCancelRsp");
    EXPECT_EQ(kvexsim::kSimOrderFinished.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimOrderFinished.text, e.rspDesc);
    Put(cancel.OrderSysID, "no-such-order");
    e = c->AskOne(&CKVEXTradeApi::OrderCancelReq, cancel, "OnOrderCancelRsp");
    EXPECT_EQ(kvexsim::kSimOrderNotFound.code, e.rspNo);
    EXPECT_EQ(kvexsim::kSimOrderNotFound.text, e.rspDesc);

    // By session, order reference and instrument instead of OrderSysID.
    const stKVEXInputOrder order = c->Order("rb2505", "SHFE", 'B', 'O', q.BidPrice - 5, 2);
    const std::string id2 = c->Accepted(order);
    stKVEXOrderCancelReq byRef{};
    Put(byRef.InvestorID, "10001");
    byRef.SessionID = c->sessionId;
    Put(byRef.OrderRef, order.OrderRef);
    Put(byRef.InstrumentID, "rb2505");
    e = c->AskOne(&CKVEXTradeApi::OrderCancelReq, byRef, "OnOrderCancelRsp");
    ASSERT_EQ(0, e.rspNo) << e.rspDesc;
    EXPECT_NE(CEventLog::npos, c->WaitOrder(id2, 'C', 2));
}

TEST_F(SimTrade, RefusedOrdersLeaveNoTrace)
{
    CTradeClient* c = LoggedIn("10002");  // long 5 rb2505, short 2 m2509 from earlier days
    ASSERT_NE(nullptr, c);
    c->Subscribe(1, 3);
    struct Case {
        const char* what;
        std::function<void(stKVEXInputOrder&)> change;
        kvexsim::SimResult expected;
    };
    using namespace kvexsim;
    const std::vector<Case> cases = {
        {"unknown instrument", [](stKVEXInputOrder& o) { Put(o.InstrumentID, "zz2505"); },
         kSimUnknownInstrument},
        {"exchange of another", [](stKVEXInputOrder& o) { Put(o.ExchangeID, "DCE"); },
         kSimWrongExchange},
        {"quantity 0", [](stKVEXInputOrder& o) { o.Qty = 0; }, kSimBadQty},
        {"quantity below 0", [](stKVEXInputOrder& o) { o.Qty = -3; }, kSimBadQty},
        {"BSFlag", [](stKVEXInputOrder& o) { o.BSFlag = 'X'; }, kSimBadCode},
        {"BSFlag missing", [](stKVEXInputOrder& o) { o.BSFlag = 0; }, kSimBadCode},
        {"OCFlag", [](stKVEXInputOrder& o) { o.OCFlag = 'Z'; }, kSimBadCode},
        {"PriceType", [](stKVEXInputOrder& o) { o.PriceType = 'Q'; }, kSimBadCode},
        {"price between ticks", [](stKVEXInputOrder& o) { o.Price = 3500.5; }, kSimPriceNotOnTick},
        {"price above the upper limit", [](stKVEXInputOrder& o) { o.Price = 3676; },
         kSimPriceOutOfLimits},
        {"price below the lower limit", [](stKVEXInputOrder& o) { o.Price = 3324; },
         kSimPriceOutOfLimits},
        {"margin beyond the funds", [](stKVEXInputOrder& o) { o.Qty = 1000000; }, kSimNoFunds},
        {"close more than held",
         [](stKVEXInputOrder& o) {
             o.BSFlag = 'S';
             o.OCFlag = 'C';
             o.Qty = 6;
         },
         kSimNoPosition},
        {"close a short never held", [](stKVEXInputOrder& o) { o.OCFlag = 'C'; }, kSimNoPosition},
        {"close today on SHFE with earlier positions only",
         [](stKVEXInputOrder& o) {
             o.BSFlag = 'S';
             o.OCFlag = 'T';
         },
         kSimNoPosition},
        {"close today outside SHFE and INE",
         [](stKVEXInputOrder& o) {
             Put(o.InstrumentID, "m2509");
             Put(o.ExchangeID, "DCE");
             o.Price = 3000;
             o.OCFlag = 'T';
         },
         kSimCloseTodayNotAllowed},
        {"another investor", [](stKVEXInputOrder& o) { Put(o.InvestorID, "10001"); },
         kSimWrongInvestor},
    };
    // The unchanged order is accepted (shown below); each change alone refuses it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stKVEXInputOrder order = c->Order("rb2505", "SHFE", 'B', 'O', 3500, 1);
        k.change(order);
        const Event e = c->Insert(order);
        EXPECT_EQ(k.expected.code, e.rspNo);
        EXPECT_EQ(k.expected.text, e.rspDesc);
    }

    // The first order on the flow is the one accepted after them.
    const std::string id = Rest(c);
    ASSERT_NE(CEventLog::npos, c->WaitOrder(id, 'I'));
    for (const Event& e : c->log.Events())
        if (e.name == "OnOrderNty") {
            EXPECT_STREQ(id.c_str(), e.As<stKVEXOrder>().OrderID);
        }
    EXPECT_EQ(0u, c->log.Count("OnTradeNty"));
    stKVEXOrderQueryReq orders{};
    Put(orders.InvestorID, "10002");
    const std::vector<Event> listed =
        c->Ask(&CKVEXTradeApi::OrderQueryReq, orders, "OnOrderQueryRsp");
    ASSERT_EQ(1u, listed.size());
    EXPECT_STREQ(id.c_str(), listed[0].As<stKVEXOrder>().OrderID);
    // Closing what is held still works.
    const stKVEXQuot q = c->Quote("rb2505");
    const std::string close = c->Accepted(c->Order("rb2505", "SHFE", 'S', 'C', q.BidPrice, 2));
    EXPECT_NE(CEventLog::npos, c->WaitOrder(close, 'F', 0));
}

TEST_F(SimTrade, TwoAccountsTradeWithEachOther)
{
    CTradeClient* seller = LoggedIn("10001");
    CTradeClient* buyer = LoggedIn("10002");
    ASSERT_TRUE(seller && buyer);
    seller->Subscribe(1, 3);
    buyer->Subscribe(1, 3);
    const stKVEXQuot q = seller->Quote("rb2505");

    // The seller joins the best ask; it rests there ahead of the synthetic lots.
    const std::string sell =
        seller->Accepted(seller->Order("rb2505", "SHFE", 'S', 'O', q.AskPrice, 2));
    ASSERT_NE(CEventLog::npos, seller->WaitOrder(sell, 'I', 2));
    const stKVEXQuot joined = buyer->Quote("rb2505");
    EXPECT_EQ(q.AskPrice, joined.AskPrice);
    EXPECT_EQ(q.AskQty + 2, joined.AskQty);

    const std::string buy =
        buyer->Accepted(buyer->Order("rb2505", "SHFE", 'B', 'O', q.AskPrice, 2));
    ASSERT_NE(CEventLog::npos, buyer->WaitOrder(buy, 'F', 0));
    ASSERT_NE(CEventLog::npos, seller->WaitOrder(sell, 'F', 0));
    for (CTradeClient* side : {seller, buyer}) {
        const std::vector<stKVEXTrade> trades = side->Trades(side == seller ? sell : buy);
        int qty = 0;
        for (const stKVEXTrade& t : trades) {
            qty += t.Qty;
            EXPECT_EQ(q.AskPrice, t.Price);
            EXPECT_STREQ(side->investorId.c_str(), t.InvestorID);
        }
        EXPECT_EQ(2, qty) << side->investorId;
    }
    EXPECT_EQ(q.AskQty, buyer->Quote("rb2505").AskQty) << "the synthetic lots are untouched";

    // Each side's position: the seller short 2, the buyer 5 + 2 long.
    auto held = [](CTradeClient* c, char bs) {
        stKVEXPosiQueryReq r{};
        Put(r.InvestorID, c->investorId);
        Put(r.InstrumentID, "rb2505");
        int qty = 0;
        for (const Event& e : c->Ask(&CKVEXTradeApi::PosiQueryReq, r, "OnPosiQueryRsp"))
            if (e.hasRecord && e.As<stKVEXPosi>().BSFlag == bs) qty += e.As<stKVEXPosi>().Qty;
        return qty;
    };
    EXPECT_EQ(2, held(seller, 'S'));
    EXPECT_EQ(0, held(seller, 'B'));
    EXPECT_EQ(7, held(buyer, 'B'));
}

// ---------------------------------------------------------------------------
// Queries

TEST_F(SimTrade, EveryQueryKindWithFilters)
{
    CTradeClient* c = LoggedIn("10002");
    ASSERT_NE(nullptr, c);
    const std::string filled = Fill(c);
    const std::string resting = Rest(c);
    CKVEXTradeApi* api = c->Api();

    // What an answer holds: a key per record, or for positions (which may be
    // kept apart by date) the total held per instrument and direction.
    typedef std::function<std::string(const Event&)> Key;
    typedef std::function<std::multiset<std::string>(const std::vector<Event>&)> Collect;
    struct Case {
        const char* what;
        const char* callback;
        std::function<int(unsigned int)> send;
        Key key;
        std::multiset<std::string> expected;  // empty: one callback without a record
        Collect collect = nullptr;            // instead of key when given
    };
    // Request records: investor, instrument, exchange, filled in from a case.
    auto byInstrument = [](auto req, const char* investor, const char* instrument,
                           const char* exchange) {
        Put(req.InvestorID, investor);
        Put(req.InstrumentID, instrument);
        Put(req.ExchangeID, exchange);
        return req;
    };
    const Key instrumentKey = [](const Event& e) {
        return std::string(e.As<stKVEXInstrument>().InstrumentID);
    };
    const Collect posiTotals = [](const std::vector<Event>& answer) {
        std::map<std::string, int> held;
        for (const Event& e : answer) {
            const stKVEXPosi p = e.As<stKVEXPosi>();
            held[std::string(p.InstrumentID) + " " + p.BSFlag] += p.Qty;
        }
        std::multiset<std::string> out;
        for (const auto& h : held)
            if (h.second != 0) out.insert(h.first + " " + std::to_string(h.second));
        return out;
    };
    const Key quotKey = [](const Event& e) { return std::string(e.As<stKVEXQuot>().InstrumentID); };
    std::multiset<std::string> allInstruments;
    for (const kvexsim::InstrumentConfig& i : TestConfig().instruments) allInstruments.insert(i.id);

    const std::vector<Case> cases = {
        {"orders",
         "OnOrderQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXOrderQueryReq{}, "10002", "", "");
             return api->OrderQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXOrder>().OrderID); },
         {filled, resting}},
        {"orders of another instrument",
         "OnOrderQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXOrderQueryReq{}, "10002", "m2509", "");
             return api->OrderQueryReq(&r, id);
         },
         nullptr,
         {}},
        {"trades",
         "OnTradeQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXTradeQueryReq{}, "10002", "rb2505", "SHFE");
             return api->TradeQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXTrade>().OrderID); },
         {filled}},
        {"positions",
         "OnPosiQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXPosiQueryReq{}, "10002", "", "");
             return api->PosiQueryReq(&r, id);
         },
         nullptr,
         {"rb2505 B 6", "m2509 S 2", "IF2506 B 1"},
         posiTotals},
        {"positions on DCE",
         "OnPosiQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXPosiQueryReq{}, "10002", "", "DCE");
             return api->PosiQueryReq(&r, id);
         },
         nullptr,
         {"m2509 S 2"},
         posiTotals},
        {"position details of rb2505",
         "OnPosiDetailQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXPosiDetailQueryReq{}, "10002", "rb2505", "");
             return api->PosiDetailQueryReq(&r, id);
         },
         [](const Event& e) {
             const stKVEXPosiDetail d = e.As<stKVEXPosiDetail>();
             return std::string(d.InstrumentID) + " " + d.BSFlag + " " + std::to_string(d.QtyLeft);
         },
         {"rb2505 B 5", "rb2505 B 1"}},
        {"fund",
         "OnFundQueryRsp",
         [&](unsigned int id) {
             stKVEXFundQueryReq r{};
             Put(r.InvestorID, "10002");
             return api->FundQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXFund>().InvestorID); },
         {"10002"}},
        {"instruments", "OnInstrumentQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXInstrumentQueryReq{}, "", "", "");
             return api->InstrumentQueryReq(&r, id);
         },
         instrumentKey, allInstruments},
        {"instruments of CFFEX",
         "OnInstrumentQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXInstrumentQueryReq{}, "", "", "CFFEX");
             return api->InstrumentQueryReq(&r, id);
         },
         instrumentKey,
         {"IF2506", "IC2506"}},
        {"unknown instrument",
         "OnInstrumentQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXInstrumentQueryReq{}, "", "zz9999", "");
             return api->InstrumentQueryReq(&r, id);
         },
         nullptr,
         {}},
        {"exchanges",
         "OnExchangeQueryRsp",
         [&](unsigned int id) {
             stKVEXExchangeQueryReq r{};
             return api->ExchangeQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXExchange>().ExchangeID); },
         {"SHFE", "INE", "DCE", "CZCE", "CFFEX"}},
        {"products of DCE",
         "OnProductQueryRsp",
         [&](unsigned int id) {
             stKVEXProductQueryReq r{};
             Put(r.ExchangeID, "DCE");
             return api->ProductQueryReq(&r, id);
         },
         [](const Event& e) {
             const stKVEXProduct p = e.As<stKVEXProduct>();
             return std::string(p.ProductID) + " " + p.InstrumentType;
         },
         {"m F", "i F", "m_o O"}},
        {"fee rate of rb2505",
         "OnInvestorFeeRateQueryRsp",
         [&](unsigned int id) {
             stKVEXInvestorFeeRateQueryReq r{};
             Put(r.InvestorID, "10002");
             Put(r.InstrumentID, "rb2505");
             return api->InvestorFeeRateQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXInvestorFeeRate>().InstrumentID); },
         {"rb2505"}},
        {"margin rates of CZCE",
         "OnInvestorMarginRateQueryRsp",
         [&](unsigned int id) {
             stKVEXInvestorMarginRateQueryReq r{};
             Put(r.InvestorID, "10002");
             Put(r.ExchangeID, "CZCE");
             return api->InvestorMarginRateQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXInvestorMarginRate>().InstrumentID); },
         {"SR509", "MA509"}},
        {"exchange margin rate of IF2506",
         "OnExchangeMarginRateQueryRsp",
         [&](unsigned int id) {
             stKVEXExchangeMarginRateQueryReq r{};
             Put(r.InstrumentID, "IF2506");
             return api->ExchangeMarginRateQueryReq(&r, id);
         },
         [](const Event& e) { return std::string(e.As<stKVEXExchangeMarginRate>().InstrumentID); },
         {"IF2506"}},
        {"quotes of all instruments, over several packages", "OnQuotQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXQuotQueryReq{}, "", "", "");
             return api->QuotQueryReq(&r, id);
         },
         quotKey, allInstruments},
        {"quotes of INE",
         "OnQuotQueryRsp",
         [&](unsigned int id) {
             auto r = byInstrument(stKVEXQuotQueryReq{}, "", "", "INE");
             return api->QuotQueryReq(&r, id);
         },
         quotKey,
         {"sc2506"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const unsigned int id = c->NextId();
        ASSERT_EQ(0, k.send(id));
        const std::vector<Event> answer = c->log.WaitAnswer(k.callback, id);
        ASSERT_FALSE(answer.empty());
        EXPECT_TRUE(ListFlagsWellFormed(answer));
        EXPECT_TRUE(answer[0].hasInfo);
        EXPECT_EQ(0, answer[0].rspNo) << answer[0].rspDesc;
        if (k.expected.empty()) {
            ASSERT_EQ(1u, answer.size());
            EXPECT_FALSE(answer[0].hasRecord);
            continue;
        }
        for (const Event& e : answer) ASSERT_TRUE(e.hasRecord);
        std::multiset<std::string> got;
        if (k.collect) {
            got = k.collect(answer);
        } else {
            for (const Event& e : answer) got.insert(k.key(e));
        }
        EXPECT_EQ(k.expected, got);
    }
}

TEST_F(SimTrade, RecordsCarryTheConfiguredValues)
{
    CTradeClient* c = LoggedIn("10002");
    ASSERT_NE(nullptr, c);

    stKVEXInstrumentQueryReq ir{};
    Put(ir.InstrumentID, "rb2505");
    const Event i = c->AskOne(&CKVEXTradeApi::InstrumentQueryReq, ir, "OnInstrumentQueryRsp");
    ASSERT_TRUE(i.hasRecord);
    const stKVEXInstrument inst = i.As<stKVEXInstrument>();
    EXPECT_STREQ("SHFE", inst.ExchangeID);
    EXPECT_EQ(10, inst.TradeUnit);
    EXPECT_EQ(1.0, inst.MinMovement);
    EXPECT_STREQ("rb", inst.GoodsName);
    EXPECT_EQ('F', inst.InstrumentType);
    Put(ir.InstrumentID, "m2509-C-3000");
    const stKVEXInstrument option =
        c->AskOne(&CKVEXTradeApi::InstrumentQueryReq, ir, "OnInstrumentQueryRsp")
            .As<stKVEXInstrument>();
    EXPECT_EQ('O', option.InstrumentType);
    EXPECT_STREQ("m2509", option.UnderlyingInstrID);
    EXPECT_EQ(3000.0, option.StrikePrice);
    EXPECT_EQ('C', option.OptionsType);

    const stKVEXQuot q = c->Quote("rb2505");
    EXPECT_STREQ("SHFE", q.ExchangeID);
    EXPECT_EQ(m_sim->TradingDay(), q.TradeDate);
    EXPECT_EQ(3500.0, q.PreSettle);
    EXPECT_EQ(3675.0, q.HighLimit);
    EXPECT_EQ(3325.0, q.LowLimit);
    EXPECT_EQ(100000, q.PreOI);
    const double bids[10] = {q.BidPrice,  q.BidPrice2, q.BidPrice3, q.BidPrice4, q.BidPrice5,
                             q.BidPrice6, q.BidPrice7, q.BidPrice8, q.BidPrice9, q.BidPrice10};
    const double asks[10] = {q.AskPrice,  q.AskPrice2, q.AskPrice3, q.AskPrice4, q.AskPrice5,
                             q.AskPrice6, q.AskPrice7, q.AskPrice8, q.AskPrice9, q.AskPrice10};
    EXPECT_LT(bids[0], asks[0]);
    for (int k = 1; k < 10; ++k) {
        EXPECT_LT(bids[k], bids[k - 1]) << "bid level " << k + 1;
        EXPECT_GT(asks[k], asks[k - 1]) << "ask level " << k + 1;
    }
    EXPECT_GE(bids[9], q.LowLimit);
    EXPECT_LE(asks[9], q.HighLimit);

    stKVEXFundQueryReq fr{};
    Put(fr.InvestorID, "10002");
    const stKVEXFund fund =
        c->AskOne(&CKVEXTradeApi::FundQueryReq, fr, "OnFundQueryRsp").As<stKVEXFund>();
    EXPECT_EQ(100000000.0, fund.LastBalance);
    EXPECT_GT(fund.Margin, 0) << "earlier positions hold margin";
    EXPECT_LT(fund.FreeBalance, fund.LastBalance);

    stKVEXInvestorMarginRateQueryReq mr{};
    Put(mr.InvestorID, "10002");
    Put(mr.InstrumentID, "rb2505");
    const stKVEXInvestorMarginRate rate =
        c->AskOne(&CKVEXTradeApi::InvestorMarginRateQueryReq, mr, "OnInvestorMarginRateQueryRsp")
            .As<stKVEXInvestorMarginRate>();
    EXPECT_EQ(0.1, rate.LongMarginRate);
    EXPECT_EQ(0.1, rate.ShortMarginRate);
    EXPECT_EQ('R', rate.MarginRateType);
}

TEST_F(SimTrade, LongOrderListIsSplitOverPackages)
{
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    const stKVEXQuot q = c->Quote("rb2505");
    std::multiset<std::string> ids;
    for (int k = 0; k < 40; ++k)
        ids.insert(c->Accepted(c->Order("rb2505", "SHFE", 'B', 'O', q.BidPrice - 1 - k % 20, 1)));
    stKVEXOrderQueryReq r{};
    Put(r.InvestorID, "10001");
    const std::vector<Event> answer = c->Ask(&CKVEXTradeApi::OrderQueryReq, r, "OnOrderQueryRsp");
    EXPECT_TRUE(ListFlagsWellFormed(answer));
    std::multiset<std::string> listed;
    for (const Event& e : answer) listed.insert(e.As<stKVEXOrder>().OrderID);
    EXPECT_EQ(ids, listed);
    EXPECT_EQ(40u, std::set<std::string>(ids.begin(), ids.end()).size()) << "OrderIDs unique";
}

TEST_F(SimTrade, UnmodelledAndEmptyServices)
{
    CTradeClient* c = LoggedIn("10001");
    ASSERT_NE(nullptr, c);
    CKVEXTradeApi* api = c->Api();
    struct Case {
        const char* callback;
        std::function<int(unsigned int)> send;
        int rspNo;  // 2: not modelled, one callback; 0: an empty list
    };
    // Each request record zeroed but for the investor.
#define SIME2E_SEND_(Req, Method) \
    [&](unsigned int id) { \
        Req r{}; \
        Put(r.InvestorID, "10001"); \
        return api->Method(&r, id); \
    }
    const std::vector<Case> cases = {
        {"OnProfitLossStopSetRsp", SIME2E_SEND_(stKVEXProfitLossStopSetReq, ProfitLossStopSetReq),
         2},
        {"OnOrderModifyRsp", SIME2E_SEND_(stKVEXInputOrder, OrderModifyReq), 2},
        {"OnElectronicFundIORsp", SIME2E_SEND_(stKVEXElectronicFundIOReq, ElectronicFundIOReq), 2},
        {"OnAccountBindRsp", SIME2E_SEND_(stKVEXAccountBindReq, AccountBindReq), 2},
        {"OnAccountBindQueryRsp", SIME2E_SEND_(stKVEXAccountBindQueryReq, AccountBindQueryReq), 2},
        {"OnBulletinQueryRsp", SIME2E_SEND_(stKVEXBulletinQueryReq, BulletinQueryReq), 0},
        {"OnNoticeQueryRsp", SIME2E_SEND_(stKVEXNoticeQueryReq, NoticeQueryReq), 0},
        {"OnFundIODetailQueryRsp", SIME2E_SEND_(stKVEXFundIODetailQueryReq, FundIODetailQueryReq),
         0},
        {"OnReportQueryRsp", SIME2E_SEND_(stKVEXReportQueryReq, ReportQueryReq), 0},
        {"OnHisOrderQueryRsp", SIME2E_SEND_(stKVEXHisOrderQueryReq, HisOrderQueryReq), 0},
        {"OnHisTradeQueryRsp", SIME2E_SEND_(stKVEXHisTradeQueryReq, HisTradeQueryReq), 0},
        {"OnHisBulletinQueryRsp", SIME2E_SEND_(stKVEXHisBulletinQueryReq, HisBulletinQueryReq), 0},
        {"OnHisNoticeQueryRsp", SIME2E_SEND_(stKVEXHisNoticeQueryReq, HisNoticeQueryReq), 0},
        {"OnHisFundQueryRsp", SIME2E_SEND_(stKVEXHisFundQueryReq, HisFundQueryReq), 0},
        {"OnHisPosiDetailQueryRsp",
         SIME2E_SEND_(stKVEXHisPosiDetailQueryReq, HisPosiDetailQueryReq), 0},
    };
#undef SIME2E_SEND_
    for (const Case& k : cases) {
        SCOPED_TRACE(k.callback);
        const unsigned int id = c->NextId();
        ASSERT_EQ(0, k.send(id));
        const std::vector<Event> answer = c->log.WaitAnswer(k.callback, id);
        ASSERT_EQ(1u, answer.size());
        EXPECT_TRUE(answer[0].hasInfo);
        EXPECT_EQ(k.rspNo, answer[0].rspNo);
        if (k.rspNo == kvexsim::kSimNotSupported.code) {
            EXPECT_EQ(kvexsim::kSimNotSupported.text, answer[0].rspDesc);
        } else {
            EXPECT_FALSE(answer[0].hasRecord);
        }
    }
}

}  // namespace
