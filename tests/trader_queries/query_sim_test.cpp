// The account and reference queries of the trader interface against kvexsim in
// the same process, through the public interface only: answers record by
// record with bIsLast on the last, answers over several packages, empty
// answers, positions of both directions and dates, the refused product
// classes, the market-data snapshot, and the answers made locally.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/trader_queries/QueryTestSpi.h"
#include "trade/KVEXFieldDefine.h"

namespace {

using querytest::CQuerySpi;
using querytest::Event;
using querytest::LastOnlyAtEnd;
using querytest::Records;
using sime2e::Put;

// A package holds at most this many bytes, and every member of a record takes
// at least 8 (number, attribute length, value length) on the wire, plus 4 for
// the record's length in the list. An answer of more records than fit so is
// spread over several packages.
const size_t kPackage = 8188;
// Upper bound on records per package. For example, a binding of 20 members takes at least 20 × 8 +
// 4 = 164 bytes per record, so at most 8188 / 164 = 49 records fit.
template <class Binding>
size_t MostPerPackage()
{
    return kPackage / (Binding::kFieldCount * 8 + 4);
}

// The test configuration, grown where asked so that every list answer exceeds
// one package: account 10003 holds earlier positions in 30 instruments (both
// directions), 200 more instruments, 420 more exchanges and 240 more products.
kvexsim::SimOptions Options(bool large)
{
    // The small configuration is the shared test configuration, unchanged.
    kvexsim::SimOptions o = sime2e::TestOptions();
    if (!large) return o;
    kvexsim::SimConfig& c = o.config;
    char id[16];
    // Exchanges X000 to X419 are added. The 16-byte id buffer holds these four-character ids and
    // the p/z ids below.
    for (int i = 0; i < 420; ++i) {
        std::snprintf(id, sizeof id, "X%03d", i);
        c.exchanges.push_back({id, id});
    }
    // Products p000 to p239 are added, all on exchange X000 with class 'F'.
    for (int i = 0; i < 240; ++i) {
        std::snprintf(id, sizeof id, "p%03d", i);
        c.products.push_back({id, id, "X000", 'F'});
    }
    // A copy of the first account. It keeps everything else that account holds, and the 85
    // positions expected in AnswersOverSeveralPackages count only the 30 added here and the 55
    // lots bought there.
    kvexsim::AccountConfig a = c.accounts[0];
    a.id = "10003";
    a.name = "third";
    for (int i = 0; i < 200; ++i) {
        std::snprintf(id, sizeof id, "z%03d", i);
        c.instruments.push_back(sime2e::TestInstrument(id, "X000", "p000", 10, 1, 1000));
        // The first 30 new instruments get one earlier position each. Even i buys and odd i sells,
        // with 1 + i lots: z000 is 1 lot 'B', z001 is 2 lots 'S'.
        if (i < 30) a.positions.push_back({id, i % 2 ? 'S' : 'B', 1 + i, 0});
    }
    c.accounts.push_back(a);
    return o;
}

class TraderQueries : public ::testing::Test {
protected:
    // Every test starts its own simulator. sim->Error() explains a failed start. The front address
    // uses the simulator's trade port.
    void Start(bool large = false)
    {
        sim.reset(new kvexsim::CKvexSim(Options(large)));
        ASSERT_EQ(sim->Start(), 0) << sim->Error();
        api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        api->RegisterSpi(&spi);
        std::string front = "tcp://127.0.0.1:" + std::to_string(sim->TradePort());
        api->RegisterFront(&front[0]);
        api->Init();
        ASSERT_NE(spi.log.WaitFor([](const Event& e) { return e.name == "OnFrontConnected"; }),
                  sime2e::CEventLog::npos);
    }

    void Login(const char* user)
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.BrokerID, "8888");
        Put(login.UserID, user);
        Put(login.Password, "123456");
        const int id = ++lastId;
        ASSERT_EQ(api->ReqUserLogin(&login, id), 0);
        std::vector<Event> answer = spi.log.WaitAnswer("OnRspUserLogin", id);
        ASSERT_EQ(answer.size(), 1u);
        // Failing on a non-zero result stops the test here, with the server's description in the
        // message.
        ASSERT_EQ(answer[0].rspNo, 0) << answer[0].rspDesc;
    }

    // The interface is released before the simulator stops. Both are checked for null because some
    // tests never start the simulator, and some never create the interface until later.
    void TearDown() override
    {
        if (api) api->Release();
        if (sim) sim->Stop();
    }

    // The whole answer to one request.
    template <class Qry>
    std::vector<Event> Ask(int (CZenkaOrvuTraderApi::*fn)(Qry*, int), Qry qry, const char* callback)
    {
        const int id = ++lastId;
        const int rc = (api->*fn)(&qry, id);
        if (rc != 0) {
            ADD_FAILURE() << callback << ": returned " << rc;
            return {};
        }
        return spi.log.WaitAnswer(callback, static_cast<unsigned int>(id));
    }
    template <class Qry>
    static Qry Empty()
    {
        Qry q;
        std::memset(&q, 0, sizeof q);
        return q;
    }

    // Buys (or sells) one lot at the given limit, which crosses the synthetic
    // depth, so that the order fills at once.
    void Trade(const char* instrument, const char* exchange, char direction, double price)
    {
        CZenkaOrvuInputOrderField order;
        std::memset(&order, 0, sizeof order);
        Put(order.InstrumentID, instrument);
        Put(order.ExchangeID, exchange);
        order.Direction = direction;
        order.OffsetFlags[0] = '0';
        order.PriceType = '2';
        order.LimitPrice = price;
        order.Volume = 1;
        order.TimeCondition = '3';
        order.VolumeCondition = '1';
        ASSERT_EQ(api->ReqOrderInsert(&order, ++lastId), 0);
    }

    std::unique_ptr<kvexsim::CKvexSim> sim;
    CZenkaOrvuTraderApi* api = nullptr;
    CQuerySpi spi;
    // Signed to match the request id parameter, and cast to unsigned where answers are awaited.
    int lastId = 0;
};

// ---------------------------------------------------------------------------

// Account 10002 holds a long rb2505, a short m2509 and a long IF2506 from
// earlier days; a lot bought today adds today's long rb2505.
TEST_F(TraderQueries, PositionsOfBothDirectionsAndDates)
{
    Start();
    Login("10002");
    // 3675 is rb2505's upper limit price, as MarketDataSnapshot checks, so the buy crosses the
    // synthetic ask.
    Trade("rb2505", "SHFE", '0', 3675);

    // The caller's record names another investor: the kept one is asked.
    auto qry = Empty<CZenkaOrvuQryInvestorPositionField>();
    querytest::PutCallerInvestor(qry.reserved1, "10001");
    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPosition, qry, "OnRspQryInvestorPosition");
    EXPECT_TRUE(LastOnlyAtEnd(answer));
    struct Want {
        const char* instrument;
        char direction, date;
        int qty;
    };
    std::set<std::string> seen;
    // Each position is keyed as instrument, direction, date, ':' and quantity. For example,
    // "rb250521:1" is rb2505 with direction '2', date '1' and one lot, which is the lot bought
    // just before.
    for (const auto& p : Records<CZenkaOrvuInvestorPositionField>(answer)) {
        seen.insert(std::string(p.InstrumentID) + p.PositionDirection + p.PositionDate + ":" +
                    std::to_string(p.Qty));
        EXPECT_STREQ("8888", p.BrokerID);
        EXPECT_STREQ("10002", p.InvestorID);
        EXPECT_STREQ("20250314", p.TradingDay);
        EXPECT_EQ('1', p.HedgeFlag);
        // Every position in this account is margined by money at 0.1 and not by volume.
        EXPECT_EQ(0.1, p.MarginRateByMoney);
        EXPECT_EQ(0.0, p.MarginRateByVolume);
        EXPECT_EQ(p.Margin, p.ExchangeMargin);
    }
    // The earlier rb2505 position of 5 lots is listed under date '2', apart from today's lot.
    EXPECT_EQ(seen, (std::set<std::string>{"rb250521:1", "rb250522:5", "m250932:2", "IF250622:1"}));

    // Details: one per lot, earlier lots opened the weekday before.
    answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPositionDetail,
            Empty<CZenkaOrvuQryInvestorPositionDetailField>(), "OnRspQryInvestorPositionDetail");
    EXPECT_TRUE(LastOnlyAtEnd(answer));
    seen.clear();
    // Keyed as instrument, direction, open date, ':' and lots left. The 5 earlier rb2505 lots come
    // back as one detail with QtyLeft 5.
    for (const auto& d : Records<CZenkaOrvuInvestorPositionDetailField>(answer)) {
        seen.insert(std::string(d.InstrumentID) + d.Direction + d.OpenDate + ":" +
                    std::to_string(d.QtyLeft));
        EXPECT_STREQ("10002", d.InvestorID);
        EXPECT_STREQ("20250314", d.TradingDay);
        EXPECT_NE('\0', d.MatchID[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"rb2505020250314:1", "rb2505020250313:5",
                                           "m2509120250313:2", "IF2506020250313:1"}));

    // Filters: one instrument only.
    qry = Empty<CZenkaOrvuQryInvestorPositionField>();
    Put(qry.InstrumentID, "m2509");
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPosition, qry, "OnRspQryInvestorPosition");
    ASSERT_EQ(answer.size(), 1u);
    // As<T> gives the callback's record as the interface's field type.
    EXPECT_STREQ("m2509", answer[0].As<CZenkaOrvuInvestorPositionField>().InstrumentID);
}

TEST_F(TraderQueries, FundsOrdersAndTrades)
{
    Start();
    Login("10002");
    Trade("rb2505", "SHFE", '0', 3675);

    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryTradingAccount, Empty<CZenkaOrvuQryTradingAccountField>(),
            "OnRspQryTradingAccount");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].hasInfo);
    EXPECT_EQ(0, answer[0].rspNo);
    const auto fund = answer[0].As<CZenkaOrvuTradingAccountField>();
    EXPECT_STREQ("8888", fund.BrokerID);
    EXPECT_STREQ("10002", fund.AccountID);
    EXPECT_STREQ("CNY", fund.CurrencyID);
    EXPECT_STREQ("20250314", fund.TradingDay);
    EXPECT_EQ(0.0, fund.ReservedAmount);
    // LastBalance is the configured opening balance. Margin and fee are positive only because the
    // trade above filled.
    EXPECT_EQ(100000000.0, fund.LastBalance);
    EXPECT_GT(fund.Margin, 0.0);
    EXPECT_GT(fund.Fee, 0.0);

    answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryOrder, Empty<CZenkaOrvuQryOrderField>(), "OnRspQryOrder");
    ASSERT_EQ(answer.size(), 1u);
    const auto order = answer[0].As<CZenkaOrvuOrderField>();
    EXPECT_STREQ("rb2505", order.InstrumentID);
    EXPECT_EQ('0', order.Direction);

    answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryTrade, Empty<CZenkaOrvuQryTradeField>(), "OnRspQryTrade");
    ASSERT_EQ(answer.size(), 1u);
    const auto trade = answer[0].As<CZenkaOrvuTradeField>();
    EXPECT_STREQ("rb2505", trade.InstrumentID);
    EXPECT_EQ(1, trade.Volume);
}

// Every server query answered with nothing: one callback, no record, the
// server's result, bIsLast.
TEST_F(TraderQueries, EmptyAnswers)
{
    // Account 10001 holds nothing, and the filters "nosuch" and "NOPE" match nothing, so every
    // query below finds nothing.
    Start();
    Login("10001");
    std::vector<std::vector<Event>> answers;
    answers.push_back(
        Ask(&CZenkaOrvuTraderApi::ReqQryOrder, Empty<CZenkaOrvuQryOrderField>(), "OnRspQryOrder"));
    answers.push_back(
        Ask(&CZenkaOrvuTraderApi::ReqQryTrade, Empty<CZenkaOrvuQryTradeField>(), "OnRspQryTrade"));
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPosition,
                          Empty<CZenkaOrvuQryInvestorPositionField>(), "OnRspQryInvestorPosition"));
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPositionDetail,
                          Empty<CZenkaOrvuQryInvestorPositionDetailField>(),
                          "OnRspQryInvestorPositionDetail"));
    auto instrument = Empty<CZenkaOrvuQryInstrumentField>();
    Put(instrument.InstrumentID, "nosuch");
    answers.push_back(
        Ask(&CZenkaOrvuTraderApi::ReqQryInstrument, instrument, "OnRspQryInstrument"));
    auto exchange = Empty<CZenkaOrvuQryExchangeField>();
    Put(exchange.ExchangeID, "NOPE");
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryExchange, exchange, "OnRspQryExchange"));
    auto product = Empty<CZenkaOrvuQryProductField>();
    Put(product.ExchangeID, "NOPE");
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryProduct, product, "OnRspQryProduct"));
    auto fee = Empty<CZenkaOrvuQryInstrumentCommissionRateField>();
    Put(fee.InstrumentID, "nosuch");
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentCommissionRate, fee,
                          "OnRspQryInstrumentCommissionRate"));
    auto margin = Empty<CZenkaOrvuQryInstrumentMarginRateField>();
    Put(margin.InstrumentID, "nosuch");
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentMarginRate, margin,
                          "OnRspQryInstrumentMarginRate"));
    auto exchangeMargin = Empty<CZenkaOrvuQryExchangeMarginRateField>();
    Put(exchangeMargin.InstrumentID, "nosuch");
    answers.push_back(Ask(&CZenkaOrvuTraderApi::ReqQryExchangeMarginRate, exchangeMargin,
                          "OnRspQryExchangeMarginRate"));
    auto quote = Empty<CZenkaOrvuQryDepthMarketDataField>();
    Put(quote.InstrumentID, "nosuch");
    answers.push_back(
        Ask(&CZenkaOrvuTraderApi::ReqQryDepthMarketData, quote, "OnRspQryDepthMarketData"));
    for (const std::vector<Event>& answer : answers) {
        // ASSERT_EQ ends the test at the first query that gave no callback or more than one.
        ASSERT_EQ(answer.size(), 1u);
        SCOPED_TRACE(answer[0].name);
        EXPECT_FALSE(answer[0].hasRecord);
        EXPECT_TRUE(answer[0].hasInfo);
        EXPECT_EQ(0, answer[0].rspNo);
        EXPECT_EQ(0u, answer[0].endFlag);
    }
}

// Answers longer than a package: every record arrives, in one callback each,
// bIsLast on the last only.
TEST_F(TraderQueries, AnswersOverSeveralPackages)
{
    // The large configuration. Only account 10003 has the earlier positions.
    Start(true);
    Login("10003");
    // 55 lots bought, one per instrument: as many orders and trades.
    char id[16];
    // z030 to z084 are the instruments without earlier positions. So positions and details come to
    // 30 + 55 = 85.
    for (int i = 30; i < 85; ++i) {
        std::snprintf(id, sizeof id, "z%03d", i);
        Trade(id, "X000", '0', 1050);
    }

    struct Case {
        std::vector<Event> answer;
        size_t want;        // records
        size_t perPackage;  // at most this many fit one package
    };
    std::vector<Case> cases;
    cases.push_back(
        {Ask(&CZenkaOrvuTraderApi::ReqQryOrder, Empty<CZenkaOrvuQryOrderField>(), "OnRspQryOrder"),
         55, MostPerPackage<CKVEXFieldsOrder>()});
    cases.push_back(
        {Ask(&CZenkaOrvuTraderApi::ReqQryTrade, Empty<CZenkaOrvuQryTradeField>(), "OnRspQryTrade"),
         55, MostPerPackage<CKVEXFieldsTrade>()});
    cases.push_back({Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPosition,
                         Empty<CZenkaOrvuQryInvestorPositionField>(), "OnRspQryInvestorPosition"),
                     85, MostPerPackage<CKVEXFieldsPosi>()});
    cases.push_back(
        {Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPositionDetail,
             Empty<CZenkaOrvuQryInvestorPositionDetailField>(), "OnRspQryInvestorPositionDetail"),
         85, MostPerPackage<CKVEXFieldsPosiDetail>()});
    // The 200 added instruments plus those of the shared configuration. Likewise, 425 exchanges
    // are 420 + 5 and 252 products are 240 + 12.
    const size_t instruments = 214;
    cases.push_back({Ask(&CZenkaOrvuTraderApi::ReqQryInstrument,
                         Empty<CZenkaOrvuQryInstrumentField>(), "OnRspQryInstrument"),
                     instruments, MostPerPackage<CKVEXFieldsInstrument>()});
    cases.push_back({Ask(&CZenkaOrvuTraderApi::ReqQryExchange, Empty<CZenkaOrvuQryExchangeField>(),
                         "OnRspQryExchange"),
                     425, MostPerPackage<CKVEXFieldsExchange>()});
    cases.push_back({Ask(&CZenkaOrvuTraderApi::ReqQryProduct, Empty<CZenkaOrvuQryProductField>(),
                         "OnRspQryProduct"),
                     252, MostPerPackage<CKVEXFieldsProduct>()});
    cases.push_back({Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentCommissionRate,
                         Empty<CZenkaOrvuQryInstrumentCommissionRateField>(),
                         "OnRspQryInstrumentCommissionRate"),
                     instruments, MostPerPackage<CKVEXFieldsInvestorFeeRate>()});
    cases.push_back(
        {Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentMarginRate,
             Empty<CZenkaOrvuQryInstrumentMarginRateField>(), "OnRspQryInstrumentMarginRate"),
         instruments, MostPerPackage<CKVEXFieldsInvestorMarginRate>()});
    cases.push_back(
        {Ask(&CZenkaOrvuTraderApi::ReqQryExchangeMarginRate,
             Empty<CZenkaOrvuQryExchangeMarginRateField>(), "OnRspQryExchangeMarginRate"),
         instruments, MostPerPackage<CKVEXFieldsExchangeMarginRate>()});
    cases.push_back({Ask(&CZenkaOrvuTraderApi::ReqQryDepthMarketData,
                         Empty<CZenkaOrvuQryDepthMarketDataField>(), "OnRspQryDepthMarketData"),
                     instruments, MostPerPackage<CKVEXFieldsQuot>()});
    for (const Case& c : cases) {
        ASSERT_FALSE(c.answer.empty());
        SCOPED_TRACE(c.answer[0].name);
        // Guards the test itself: if the configuration ever shrinks below one package, splitting
        // would go unchecked.
        EXPECT_GT(c.want, c.perPackage) << "the answer fits one package";
        EXPECT_EQ(c.want, c.answer.size());
        EXPECT_TRUE(LastOnlyAtEnd(c.answer));
        // Every callback of a split answer must carry a record, so no empty package appears
        // between them.
        for (const Event& e : c.answer) EXPECT_TRUE(e.hasRecord);
    }
}

TEST_F(TraderQueries, ReferenceData)
{
    Start();
    Login("10001");
    auto instrument = Empty<CZenkaOrvuQryInstrumentField>();
    // An option taken from the shared configuration. Its fields below come from there.
    Put(instrument.InstrumentID, "m2509-C-3000");
    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryInstrument, instrument, "OnRspQryInstrument");
    ASSERT_EQ(answer.size(), 1u);
    const auto option = answer[0].As<CZenkaOrvuInstrumentField>();
    EXPECT_STREQ("m2509-C-3000", option.InstrumentID);
    EXPECT_STREQ("DCE", option.ExchangeID);
    EXPECT_STREQ("m_o", option.ProductID);
    EXPECT_STREQ("m2509", option.UnderlyingInstrID);
    EXPECT_EQ('2', option.ProductClass);
    EXPECT_EQ('1', option.OptionsType);
    EXPECT_EQ(3000, option.StrikePrice);
    EXPECT_STREQ("20240515", option.OpenDate);
    EXPECT_STREQ("20251215", option.ExpiredDate);
    EXPECT_EQ(2025, option.DeliveryYear);
    EXPECT_EQ(12, option.DeliveryMonth);
    EXPECT_EQ(10, option.TradeUnit);
    EXPECT_EQ(0.5, option.MinMovement);

    answer = Ask(&CZenkaOrvuTraderApi::ReqQryExchange, Empty<CZenkaOrvuQryExchangeField>(),
                 "OnRspQryExchange");
    std::set<std::string> exchanges;
    for (const auto& e : Records<CZenkaOrvuExchangeField>(answer)) exchanges.insert(e.ExchangeID);
    EXPECT_EQ(exchanges, (std::set<std::string>{"SHFE", "INE", "DCE", "CZCE", "CFFEX"}));

    auto fee = Empty<CZenkaOrvuQryInstrumentCommissionRateField>();
    Put(fee.InstrumentID, "rb2505");
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentCommissionRate, fee,
                 "OnRspQryInstrumentCommissionRate");
    ASSERT_EQ(answer.size(), 1u);
    const auto rate = answer[0].As<CZenkaOrvuInstrumentCommissionRateField>();
    // rb2505's fee is by money, 0.0001, and its margin rates below are 0.1 by money.
    EXPECT_EQ(0.0001, rate.OpenRatioByMoney);
    EXPECT_EQ(0.0, rate.OpenRatioByVolume);
    EXPECT_STREQ("10001", rate.InvestorID);
    EXPECT_STREQ("8888", rate.BrokerID);

    auto margin = Empty<CZenkaOrvuQryInstrumentMarginRateField>();
    Put(margin.InstrumentID, "rb2505");
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentMarginRate, margin,
                 "OnRspQryInstrumentMarginRate");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(0.1, answer[0].As<CZenkaOrvuInstrumentMarginRateField>().LongMarginRatioByMoney);

    auto exchangeMargin = Empty<CZenkaOrvuQryExchangeMarginRateField>();
    Put(exchangeMargin.InstrumentID, "rb2505");
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryExchangeMarginRate, exchangeMargin,
                 "OnRspQryExchangeMarginRate");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(0.1, answer[0].As<CZenkaOrvuExchangeMarginRateField>().ShortMarginRatioByMoney);
}

// Product classes: futures (1) and options (2) are asked for by type, the
// classes 3 to 6 refused at once with 99 "Not supported" on the io thread.
TEST_F(TraderQueries, ProductClassesAndTheRefusal)
{
    Start();
    Login("10001");
    for (char cls : {'1', '2'}) {
        auto qry = Empty<CZenkaOrvuQryProductField>();
        qry.ProductClass = cls;
        std::vector<Event> answer =
            Ask(&CZenkaOrvuTraderApi::ReqQryProduct, qry, "OnRspQryProduct");
        // The shared configuration has 11 futures products and 1 options product, so class '1'
        // gives 11 callbacks and class '2' gives one.
        EXPECT_EQ(cls == '1' ? 11u : 1u, answer.size());
        for (const auto& p : Records<CZenkaOrvuProductField>(answer))
            EXPECT_EQ(cls, p.ProductClass) << p.ProductID;
    }
    for (char cls : {'3', '4', '5', '6'}) {
        auto qry = Empty<CZenkaOrvuQryProductField>();
        qry.ProductClass = cls;
        std::vector<Event> answer =
            Ask(&CZenkaOrvuTraderApi::ReqQryProduct, qry, "OnRspQryProduct");
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_FALSE(answer[0].hasRecord);
        EXPECT_TRUE(answer[0].hasInfo);
        EXPECT_EQ(99, answer[0].rspNo);
        EXPECT_EQ("Not supported", answer[0].rspDesc);
        // The refusal arrives on neither the calling thread nor the thread that delivered
        // OnFrontConnected.
        EXPECT_NE(std::this_thread::get_id(), spi.ThreadOf("OnRspQryProduct"));
        EXPECT_NE(spi.ThreadOf("OnFrontConnected"), spi.ThreadOf("OnRspQryProduct"));
    }
}

TEST_F(TraderQueries, MarketDataSnapshot)
{
    Start();
    Login("10001");
    auto qry = Empty<CZenkaOrvuQryDepthMarketDataField>();
    Put(qry.InstrumentID, "rb2505");
    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryDepthMarketData, qry, "OnRspQryDepthMarketData");
    ASSERT_EQ(answer.size(), 1u);
    const auto md = answer[0].As<CZenkaOrvuDepthMarketDataField>();
    EXPECT_STREQ("20250314", md.TradingDay);
    EXPECT_STREQ("rb2505", md.InstrumentID);
    EXPECT_STREQ("SHFE", md.ExchangeID);
    // The limits are 5% either side of the pre-settlement price: 3500 × 1.05 = 3675 and 3500 ×
    // 0.95 = 3325.
    EXPECT_EQ(3500, md.PreSettlementPrice);
    EXPECT_EQ(3675, md.UpperLimitPrice);
    EXPECT_EQ(3325, md.LowerLimitPrice);
    EXPECT_EQ(100000.0, md.PreOpenInterest);
    EXPECT_EQ(md.LastPrice, md.ClosePrice);
    EXPECT_GT(md.BidPrice1, 0.0);
    EXPECT_GT(md.AskPrice1, md.BidPrice1);
    EXPECT_GT(md.BidVolume1, 0);
    EXPECT_EQ(0.0, md.BidPrice2);  // the snapshot carries the first level only
    EXPECT_EQ(0, md.AskVolume2);
    // Both are eight characters long.
    EXPECT_EQ(8u, std::strlen(md.UpdateDate));
    EXPECT_EQ(8u, std::strlen(md.UpdateTime));
}

// The investor, the largest volume and the broker's parameters are answered by
// the library itself, after the request returned, on its own thread.
TEST_F(TraderQueries, LocalAnswers)
{
    // No login yet, so the first investor answer has an empty InvestorID.
    Start();
    // Before any login: an empty identity, active.
    std::vector<Event> answer = Ask(&CZenkaOrvuTraderApi::ReqQryInvestor,
                                    Empty<CZenkaOrvuQryInvestorField>(), "OnRspQryInvestor");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_STREQ("", answer[0].As<CZenkaOrvuInvestorField>().InvestorID);
    EXPECT_EQ(1, answer[0].As<CZenkaOrvuInvestorField>().Active);

    Login("10002");
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryInvestor, Empty<CZenkaOrvuQryInvestorField>(),
                 "OnRspQryInvestor");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].hasInfo);
    EXPECT_EQ(0, answer[0].rspNo);
    const auto investor = answer[0].As<CZenkaOrvuInvestorField>();
    EXPECT_STREQ("10002", investor.InvestorID);
    EXPECT_STREQ("10002", investor.InvestorName);
    EXPECT_STREQ("8888", investor.BrokerID);
    EXPECT_EQ(1, investor.Active);
    EXPECT_NE(std::this_thread::get_id(), spi.ThreadOf("OnRspQryInvestor"));
    EXPECT_NE(spi.ThreadOf("OnFrontConnected"), spi.ThreadOf("OnRspQryInvestor"));

    // The request's record is reused at once after the call: the answer shows
    // it as it was passed.
    auto volume = Empty<CZenkaOrvuQryMaxOrderVolumeField>();
    Put(volume.BrokerID, "1234");
    Put(volume.InvestorID, "someone");
    Put(volume.InstrumentID, "rb2505");
    Put(volume.ExchangeID, "SHFE");
    volume.Direction = '1';
    volume.OffsetFlag = '3';
    volume.HedgeFlag = '1';
    const int id = ++lastId;
    // The record is overwritten with 0x7F right after the call. The answer still shows the passed
    // values, so the request was copied before the call returned.
    ASSERT_EQ(api->ReqQryMaxOrderVolume(&volume, id), 0);
    std::memset(&volume, 0x7F, sizeof volume);
    answer = spi.log.WaitAnswer("OnRspQryMaxOrderVolume", static_cast<unsigned int>(id));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_FALSE(answer[0].hasInfo);
    const auto max = answer[0].As<CZenkaOrvuQryMaxOrderVolumeField>();
    // The largest int32 value. The answer carries no result info.
    EXPECT_EQ(2147483647, max.MaxVolume);
    EXPECT_STREQ("1234", max.BrokerID);
    EXPECT_STREQ("someone", max.InvestorID);
    EXPECT_STREQ("rb2505", max.InstrumentID);
    EXPECT_STREQ("SHFE", max.ExchangeID);
    EXPECT_EQ('1', max.Direction);
    EXPECT_EQ('3', max.OffsetFlag);
    EXPECT_EQ('1', max.HedgeFlag);

    auto params = Empty<CZenkaOrvuQryBrokerTradingParamsField>();
    // Every byte of the request is 'x'. The answer's broker and investor still come from the
    // login.
    std::memset(&params, 'x', sizeof params);
    answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryBrokerTradingParams, params, "OnRspQryBrokerTradingParams");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].hasInfo);
    const auto p = answer[0].As<CZenkaOrvuBrokerTradingParamsField>();
    EXPECT_STREQ("8888", p.BrokerID);
    EXPECT_STREQ("10002", p.InvestorID);
    EXPECT_EQ('4', p.ParamCode1);
    EXPECT_EQ('2', p.ParamCode2);
    EXPECT_STREQ("RMB", p.CurrencyID);
    EXPECT_EQ('4', p.ParamCode3);
}

// Answers made before Init wait for the io thread; answers still waiting at
// Release are dropped (and freed: the sanitizer build checks for leaks).
TEST_F(TraderQueries, LocalAnswersBeforeInit)
{
    // No simulator and no Init here. The requests are accepted, but no callback arrives within 50
    // ms.
    api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    auto investor = Empty<CZenkaOrvuQryInvestorField>();
    EXPECT_EQ(0, api->ReqQryInvestor(&investor, 1));
    auto product = Empty<CZenkaOrvuQryProductField>();
    product.ProductClass = '4';
    EXPECT_EQ(0, api->ReqQryProduct(&product, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0u, spi.log.Count());

    // Init starts the io thread, and the queued answers arrive even though the connection to this
    // port fails.
    char front[] = "tcp://127.0.0.1:1";  // nothing listens there
    api->RegisterFront(front);
    api->Init();
    EXPECT_EQ(1u, spi.log.WaitAnswer("OnRspQryInvestor", 1).size());
    EXPECT_EQ(1u, spi.log.WaitAnswer("OnRspQryProduct", 2).size());

    // other is declared before unstarted, so it outlives unstarted's Release.
    CQuerySpi other;
    CZenkaOrvuTraderApi* unstarted = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    unstarted->RegisterSpi(&other);
    EXPECT_EQ(0, unstarted->ReqQryInvestor(&investor, 3));
    // A null request record is accepted with 0 as well.
    EXPECT_EQ(0, unstarted->ReqQryBrokerTradingParams(nullptr, 4));
    // Released without Init: the queued answers are dropped and never reach other.
    unstarted->Release();
    EXPECT_EQ(0u, other.log.Count());
}

// Without a session the server queries return -1 and answer nothing.
TEST_F(TraderQueries, NoSessionNoAnswer)
{
    // Init is never called, so there is no session.
    api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    auto qry = Empty<CZenkaOrvuQryInstrumentField>();
    EXPECT_EQ(-1, api->ReqQryInstrument(&qry, 1));
    auto position = Empty<CZenkaOrvuQryInvestorPositionField>();
    EXPECT_EQ(-1, api->ReqQryInvestorPosition(&position, 2));
    // A null record also returns -1 and answers nothing.
    EXPECT_EQ(-1, api->ReqQryInvestorPosition(nullptr, 3));
    EXPECT_EQ(0u, spi.log.Count());
}

}  // namespace
