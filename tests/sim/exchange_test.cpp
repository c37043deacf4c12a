// The simulated exchange: matching against clients' orders and the synthetic
// depth, refusals, close-today rules, fund and position bookkeeping, queries
// and the merged quote.
#include "sim/SimExchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace kvexsim {
namespace {

// Each report as it came, with the record it carried.
struct Event {
    char kind;  // O order, T trade, P position, F fund, M market status
    std::string investor;
    stKVEXOrder order;
    stKVEXTrade trade;
    stKVEXPosi posi;
    stKVEXFund fund;
    stKVEXMarketStatusNty status;
};

class CRecordingSink : public CSimEventSink {
public:
    std::vector<Event> events;
    void OnOrder(const char* investor, const stKVEXOrder& r) override
    {
        Add('O', investor).order = r;
    }
    void OnTrade(const char* investor, const stKVEXTrade& r) override
    {
        Add('T', investor).trade = r;
    }
    void OnPosi(const char* investor, const stKVEXPosi& r) override { Add('P', investor).posi = r; }
    void OnFund(const char* investor, const stKVEXFund& r) override { Add('F', investor).fund = r; }
    void OnMarketStatus(const stKVEXMarketStatusNty& r) override { Add('M', "").status = r; }

    // The kinds of the events from index from on, e.g. "OTOPF".
    std::string Kinds(size_t from = 0) const
    {
        std::string s;
        for (size_t i = from; i < events.size(); ++i) s += events[i].kind;
        return s;
    }
    std::vector<stKVEXTrade> Trades(size_t from = 0) const
    {
        std::vector<stKVEXTrade> out;
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == 'T') out.push_back(events[i].trade);
        return out;
    }
    const Event& Last(char kind) const
    {
        for (size_t i = events.size(); i-- > 0;)
            if (events[i].kind == kind) return events[i];
        static Event none{};
        ADD_FAILURE() << "no event of kind " << kind;
        return none;
    }

private:
    Event& Add(char kind, const char* investor)
    {
        events.emplace_back();
        Event& e = events.back();
        std::memset(&e.order, 0, sizeof e.order);
        std::memset(&e.trade, 0, sizeof e.trade);
        std::memset(&e.posi, 0, sizeof e.posi);
        std::memset(&e.fund, 0, sizeof e.fund);
        std::memset(&e.status, 0, sizeof e.status);
        e.kind = kind;
        e.investor = investor ? investor : "";
        return e;
    }
};

// Two accounts; rb2505 on SHFE (tick 1, money rates), m2509 on DCE (rates by
// volume). A1 holds 5 earlier longs of rb at 3480 and 4 earlier shorts of m at
// preSettle; A2 holds 3 earlier shorts of rb.
SimConfig TestConfig()
{
    SimConfig c;
    c.sysName = "test";
    AccountConfig a1;
    a1.id = "A1";
    a1.password = "p1";
    a1.name = "\xD5\xC5\xC8\xFD";  // GBK name
    a1.balance = 1e7;
    a1.positions.push_back(PositionConfig{"rb2505", 'B', 5, 3480});
    a1.positions.push_back(PositionConfig{"m2509", 'S', 4, 0});
    AccountConfig a2;
    a2.id = "A2";
    a2.password = "p2";
    a2.name = "two";
    a2.balance = 1e7;
    a2.positions.push_back(PositionConfig{"rb2505", 'S', 3, 0});
    c.accounts = {a1, a2};
    c.exchanges = {ExchangeConfig{"SHFE", "shfe"}, ExchangeConfig{"DCE", "dce"}};
    c.products = {ProductConfig{"rb", "rebar", "SHFE", 'F'}, ProductConfig{"m", "meal", "DCE", 'F'},
                  ProductConfig{"m_o", "meal options", "DCE", 'O'}};
    InstrumentConfig rb;
    rb.id = "rb2505";
    rb.name = "rebar 2505";
    rb.exchange = "SHFE";
    rb.product = "rb";
    rb.multiplier = 10;
    rb.tick = 1;
    rb.preSettle = 3500;
    rb.preOI = 1000;
    rb.limitRate = 0.05;
    rb.marginType = 'R';
    rb.longMarginRate = 0.10;
    rb.shortMarginRate = 0.12;
    rb.feeType = 'R';
    rb.openFee = 0.0001;
    rb.closeFee = 0.0002;
    rb.closeTodayFee = 0.0003;
    rb.expireDate = "2025-05-15";
    InstrumentConfig m;
    m.id = "m2509";
    m.name = "meal 2509";
    m.exchange = "DCE";
    m.product = "m";
    m.multiplier = 10;
    m.tick = 1;
    m.preSettle = 3000;
    m.preOI = 2000;
    m.limitRate = 0.04;
    m.marginType = 'A';
    m.longMarginRate = 2000;
    m.shortMarginRate = 2500;
    m.feeType = 'A';
    m.openFee = 1.5;
    m.closeFee = 1.25;
    m.closeTodayFee = 0.75;
    c.instruments = {rb, m};
    return c;
}

const SimTime kNow = {34200, "2026-03-02", "09:30:00"};  // a Monday
const double kEps = 1e-6;

class ExchangeTest : public ::testing::Test {
protected:
    ExchangeTest() : ex(TestConfig(), 7, "2026-03-02", &sink) {}

    static stKVEXInputOrder Order(const char* instrument, char bs, char oc, double price, int qty,
                                  char priceType = 'L', const char* ref = "")
    {
        stKVEXInputOrder o;
        std::memset(&o, 0, sizeof o);
        std::strcpy(o.InstrumentID, instrument);
        o.BSFlag = bs;
        o.OCFlag = oc;
        o.PriceType = priceType;
        o.Price = price;
        o.Qty = qty;
        std::strcpy(o.OrderRef, ref);
        std::strcpy(o.ClientID, "C01");
        std::strcpy(o.InvestorUnit, "U1");
        o.RequestID = 9;
        return o;
    }
    SimResult Insert(const char* investor, stKVEXInputOrder o, int64_t session = 1)
    {
        last = o;
        return ex.InsertOrder(investor, session, last, kNow);
    }
    const CSimMarket& Rb() { return ex.Market(ex.FindInstrument("rb2505")); }
    const CSimMarket& M() { return ex.Market(ex.FindInstrument("m2509")); }
    stKVEXFund Fund(const char* investor)
    {
        std::vector<stKVEXFund> f;
        ex.QueryFund(investor, f);
        EXPECT_EQ(f.size(), 1u);
        return f.empty() ? stKVEXFund{} : f[0];
    }
    std::vector<stKVEXPosi> Positions(const char* investor, const char* instrument = "")
    {
        std::vector<stKVEXPosi> p;
        ex.QueryPositions(investor, instrument, "", p, kNow);
        return p;
    }
    // The position record of one direction and date class, or a zero record.
    stKVEXPosi Position(const char* investor, const char* instrument, char dir, char date)
    {
        for (const stKVEXPosi& p : Positions(investor, instrument))
            if (p.BSFlag == dir && p.PositionDate == date) return p;
        stKVEXPosi none;
        std::memset(&none, 0, sizeof none);
        return none;
    }
    std::vector<stKVEXOrder> Orders(const char* investor)
    {
        std::vector<stKVEXOrder> o;
        ex.QueryOrders(investor, "", "", o);
        return o;
    }
    // The best level that still has quantity; NaN when none has.
    static double Best(const SimLevel* levels)
    {
        for (int i = 0; i < kSimDepth; ++i)
            if (levels[i].qty > 0) return levels[i].price;
        return std::numeric_limits<double>::quiet_NaN();
    }
    static int TotalQty(const SimLevel* levels)
    {
        int n = 0;
        for (int i = 0; i < kSimDepth; ++i) n += levels[i].qty;
        return n;
    }
    // The fund's identities against the positions queried at the same moment.
    void ExpectFundConsistent(const char* investor)
    {
        SCOPED_TRACE(investor);
        stKVEXFund f = Fund(investor);
        double margin = 0, fee = 0, closed = 0, floating = 0;
        for (const stKVEXPosi& p : Positions(investor)) {
            margin += p.Margin;
            fee += p.Fee;
            closed += p.ClosedPL;
            floating += p.FloatingPL;
        }
        EXPECT_NEAR(f.Margin, margin, kEps);
        EXPECT_NEAR(f.Fee, fee, kEps);
        EXPECT_NEAR(f.ClosedPL, closed, kEps);
        EXPECT_NEAR(f.FloatingPL, floating, kEps);
        EXPECT_NEAR(f.FreeBalance,
                    f.LastBalance + f.ClosedPL + f.FloatingPL - f.Fee - f.Margin - f.FrozenMargin -
                        f.FeeFrozen,
                    kEps);
        EXPECT_NEAR(f.FrozenBalance, f.FrozenMargin + f.FeeFrozen, kEps);
        EXPECT_DOUBLE_EQ(f.ProfitLoss, f.Fee);
        EXPECT_EQ(f.TotalPL, 0);
        EXPECT_STREQ(f.TradeDate, "2026-03-02");
    }

    CRecordingSink sink;
    CSimExchange ex;
    stKVEXInputOrder last;
};

TEST_F(ExchangeTest, LimitBuyCrossingSyntheticAsksFillsAtTheLevelPricesInReportOrder)
{
    const SimLevel a0 = Rb().Asks()[0], a1 = Rb().Asks()[1];
    ASSERT_GT(a0.qty, 0);
    ASSERT_GT(a1.qty, 0);
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', a1.price, a0.qty + 1, 'L', "r1")).code, 0);

    // Accepted, then per fill: trade, order, position, fund.
    EXPECT_EQ(sink.Kinds(), "OTOPFTOPF");
    const stKVEXOrder& accepted = sink.events[0].order;
    EXPECT_EQ(accepted.OrderStatus, 'I');
    EXPECT_EQ(accepted.QtyLeft, a0.qty + 1);
    EXPECT_STREQ(accepted.OrderID, last.OrderID);
    EXPECT_STRNE(accepted.OrderSysID, "");
    EXPECT_STREQ(accepted.InvestorID, "A1");
    EXPECT_STREQ(accepted.AccountID, "A1");
    EXPECT_STREQ(accepted.ExchangeID, "SHFE");
    EXPECT_STREQ(accepted.OrderRef, "r1");
    EXPECT_STREQ(accepted.OrderDate, "2026-03-02");
    EXPECT_STREQ(accepted.OrderTime, "09:30:00");
    EXPECT_STREQ(accepted.TradeDate, "2026-03-02");
    EXPECT_EQ(accepted.SessionID, 1);
    EXPECT_EQ(accepted.RequestID, 9);

    const std::vector<stKVEXTrade> t = sink.Trades();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[0].Price, a0.price);
    EXPECT_EQ(t[0].Qty, a0.qty);
    EXPECT_DOUBLE_EQ(t[1].Price, a1.price);
    EXPECT_EQ(t[1].Qty, 1);
    EXPECT_STRNE(t[0].MatchID, t[1].MatchID);
    EXPECT_STREQ(t[0].OrderSysID, accepted.OrderSysID);
    EXPECT_STREQ(t[0].OrderID, accepted.OrderID);
    EXPECT_EQ(t[0].BSFlag, 'B');
    EXPECT_EQ(t[0].OCFlag, 'O');
    EXPECT_DOUBLE_EQ(t[0].FeeRate, 0.0001);
    EXPECT_NEAR(t[0].Margin, a0.price * a0.qty * 10 * 0.10, kEps);
    EXPECT_STREQ(t[0].ClientID, "C01");
    EXPECT_STREQ(t[0].InvestorUnit, "U1");

    EXPECT_EQ(sink.events[2].order.OrderStatus, 'I');
    EXPECT_EQ(sink.events[2].order.QtyLeft, 1);
    const stKVEXOrder& done = sink.events[6].order;
    EXPECT_EQ(done.OrderStatus, 'F');
    EXPECT_EQ(done.QtyLeft, 0);
    EXPECT_NEAR(done.AvgPrice, (a0.price * a0.qty + a1.price) / (a0.qty + 1), kEps);

    const stKVEXPosi& p = sink.events[7].posi;
    EXPECT_EQ(p.BSFlag, 'B');
    EXPECT_EQ(p.PositionDate, '1');
    EXPECT_EQ(p.Qty, a0.qty + 1);
    EXPECT_EQ(p.TodayQty, a0.qty + 1);
    EXPECT_EQ(p.OpenVolume, a0.qty + 1);
    EXPECT_EQ(Rb().Asks()[0].qty, 0);  // the synthetic quantity was taken
    EXPECT_EQ(sink.events[8].fund.FrozenMargin, 0);
    ExpectFundConsistent("A1");
}

TEST_F(ExchangeTest, PartialFillRestsAndCancelReleasesTheFrozenMoney)
{
    const SimLevel a0 = Rb().Asks()[0];
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', a0.price, a0.qty + 3, 'L', "r7"), 5).code, 0);
    const stKVEXOrder working = sink.Last('O').order;
    EXPECT_EQ(working.OrderStatus, 'I');
    EXPECT_EQ(working.QtyLeft, 3);
    const double frozenMargin = a0.price * 3 * 10 * 0.10, frozenFee = a0.price * 3 * 10 * 0.0001;
    EXPECT_NEAR(working.FrozenMargin, frozenMargin, kEps);
    stKVEXFund f = Fund("A1");
    EXPECT_NEAR(f.FrozenMargin, frozenMargin, kEps);
    EXPECT_NEAR(f.FeeFrozen, frozenFee, kEps);
    ExpectFundConsistent("A1");

    // A second working open order: cancelling the first leaves exactly its money frozen.
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', Rb().LowerLimit(), 1)).code, 0);
    const double otherMargin = Rb().LowerLimit() * 10 * 0.10;
    const double otherFee = Rb().LowerLimit() * 10 * 0.0001;

    // Refused cancels change nothing: another investor, another session, a bad id.
    stKVEXOrderCancelReq req;
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.OrderSysID, working.OrderSysID);
    EXPECT_EQ(ex.CancelOrder("A2", req, kNow).code, kSimOrderNotFound.code);
    std::strcpy(req.OrderSysID, "999999999999");
    EXPECT_EQ(ex.CancelOrder("A1", req, kNow).code, kSimOrderNotFound.code);
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.InstrumentID, "rb2505");
    std::strcpy(req.OrderRef, "r7");
    req.SessionID = 6;
    EXPECT_EQ(ex.CancelOrder("A1", req, kNow).code, kSimOrderNotFound.code);

    const size_t before = sink.events.size();
    req.SessionID = 5;
    ASSERT_EQ(ex.CancelOrder("A1", req, kNow).code, 0);
    EXPECT_STREQ(req.OrderID, working.OrderID);
    EXPECT_STREQ(req.OrderSysID, working.OrderSysID);
    EXPECT_EQ(sink.Kinds(before), "OF");
    EXPECT_EQ(sink.events[before].order.OrderStatus, 'C');
    EXPECT_EQ(sink.events[before].order.QtyLeft, 3);
    EXPECT_NEAR(sink.events[before + 1].fund.FrozenMargin, otherMargin, kEps);
    EXPECT_NEAR(sink.events[before + 1].fund.FeeFrozen, otherFee, kEps);
    ExpectFundConsistent("A1");

    // Gone from the book: a seller at that price now meets only synthetic bids.
    stKVEXQuot q;
    ex.FillQuot(ex.FindInstrument("rb2505"), q, kNow);
    EXPECT_NE(q.BidPrice, a0.price);
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.OrderSysID, working.OrderSysID);
    EXPECT_EQ(ex.CancelOrder("A1", req, kNow).code, kSimOrderFinished.code);
}

TEST_F(ExchangeTest, ClientOrdersTradeWithEachOtherBeforeSyntheticQuantityAtOnePrice)
{
    const SimLevel a0 = Rb().Asks()[0];
    ASSERT_GT(a0.qty, 0);
    ASSERT_EQ(Insert("A2", Order("rb2505", 'S', 'O', a0.price, 2, 'L', "s1")).code, 0);
    const stKVEXOrder sell = sink.Last('O').order;
    ASSERT_EQ(sink.Kinds(), "O");  // rests beside the synthetic ask

    // The buyer's limit is two ticks better: fills happen at the resting price.
    const size_t before = sink.events.size();
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', a0.price + 2, 3, 'L', "b1")).code, 0);
    EXPECT_EQ(sink.Kinds(before), "OTOPFTOPFTOPF");
    const Event* e = &sink.events[before];
    EXPECT_EQ(e[1].investor, "A1");
    EXPECT_EQ(e[5].investor, "A2");
    EXPECT_EQ(e[9].investor, "A1");
    const stKVEXTrade& buy = e[1].trade;
    const stKVEXTrade& sold = e[5].trade;
    EXPECT_STREQ(buy.MatchID, sold.MatchID);
    EXPECT_EQ(buy.BSFlag, 'B');
    EXPECT_EQ(sold.BSFlag, 'S');
    EXPECT_EQ(buy.Qty, 2);
    EXPECT_EQ(sold.Qty, 2);
    EXPECT_DOUBLE_EQ(buy.Price, a0.price);
    EXPECT_DOUBLE_EQ(sold.Price, a0.price);
    EXPECT_STREQ(sold.OrderSysID, sell.OrderSysID);
    EXPECT_NEAR(sold.Margin, a0.price * 2 * 10 * 0.12, kEps);  // short rate
    EXPECT_EQ(e[6].order.OrderStatus, 'F');
    EXPECT_EQ(e[7].posi.BSFlag, 'S');
    EXPECT_EQ(e[7].posi.PositionDate, '1');
    EXPECT_EQ(e[8].investor, "A2");

    // Then one lot of synthetic quantity at the same price.
    EXPECT_DOUBLE_EQ(e[9].trade.Price, a0.price);
    EXPECT_EQ(e[9].trade.Qty, 1);
    EXPECT_STRNE(e[9].trade.MatchID, buy.MatchID);
    EXPECT_EQ(Rb().Asks()[0].qty, a0.qty - 1);
    EXPECT_EQ(e[10].order.OrderStatus, 'F');
    ExpectFundConsistent("A1");
    ExpectFundConsistent("A2");
}

TEST_F(ExchangeTest, MarketOrderRemainderIsCancelled)
{
    const int depth = TotalQty(M().Asks());
    ASSERT_GT(depth, 0);
    ASSERT_EQ(Insert("A1", Order("m2509", 'B', 'O', 0, depth + 5, 'M')).code, 0);
    const std::vector<stKVEXTrade> t = sink.Trades();
    int filled = 0;
    for (const stKVEXTrade& x : t) filled += x.Qty;
    EXPECT_EQ(filled, depth);
    EXPECT_EQ(TotalQty(M().Asks()), 0);
    // The remainder ends as C, then the fund shows nothing frozen.
    ASSERT_GE(sink.events.size(), 2u);
    const Event& c = sink.events[sink.events.size() - 2];
    ASSERT_EQ(c.kind, 'O');
    EXPECT_EQ(c.order.OrderStatus, 'C');
    EXPECT_EQ(c.order.QtyLeft, 5);
    EXPECT_EQ(sink.events.back().kind, 'F');
    EXPECT_EQ(sink.events.back().fund.FrozenMargin, 0);
    EXPECT_EQ(sink.events.back().fund.FeeFrozen, 0);
    // By volume: margin and fee per lot whatever the price.
    stKVEXPosi p = Position("A1", "m2509", 'B', '1');
    EXPECT_EQ(p.Qty, depth);
    EXPECT_NEAR(p.Margin, depth * 2000.0, kEps);
    EXPECT_NEAR(p.Fee, depth * 1.5, kEps);
    ExpectFundConsistent("A1");

    // Nothing on the other side at all: accepted, then cancelled whole.
    const size_t before = sink.events.size();
    ASSERT_EQ(Insert("A2", Order("m2509", 'B', 'O', 0, 1, 'M')).code, 0);
    EXPECT_EQ(sink.Kinds(before), "OOF");
    EXPECT_EQ(sink.events[before + 1].order.OrderStatus, 'C');
}

TEST_F(ExchangeTest, RestingOrdersFillAtTheirPricesWhenTheMarketMovesAcrossThem)
{
    // Three buys under the ask and three sells over the bid, one lot each.
    const double a0 = Rb().Asks()[0].price, b0 = Rb().Bids()[0].price;
    std::map<std::string, double> priceOf;  // OrderSysID -> limit price
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', a0 - i, 1)).code, 0);
        priceOf[sink.Last('O').order.OrderSysID] = a0 - i;
        ASSERT_EQ(Insert("A2", Order("rb2505", 'S', 'O', b0 + i, 1)).code, 0);
        priceOf[sink.Last('O').order.OrderSysID] = b0 + i;
    }
    ASSERT_EQ(sink.Kinds(), "OOOOOO");
    SimTime now = kNow;
    int steps = 0;
    for (; steps < 20000 && sink.Trades().size() < 6; ++steps) {
        ++now.seconds;
        ex.Tick(now);
        // Whatever is still working is not crossed by what is left of the depth.
        for (const char* investor : {"A1", "A2"})
            for (const stKVEXOrder& o : Orders(investor)) {
                if (o.OrderStatus != 'I') continue;
                if (o.BSFlag == 'B')
                    ASSERT_FALSE(o.Price >= Best(Rb().Asks())) << "step " << steps;
                else
                    ASSERT_FALSE(o.Price <= Best(Rb().Bids())) << "step " << steps;
            }
    }
    const std::vector<stKVEXTrade> trades = sink.Trades();
    ASSERT_EQ(trades.size(), 6u) << "after " << steps << " steps";
    for (const stKVEXTrade& t : trades) {
        SCOPED_TRACE(t.OrderSysID);
        EXPECT_DOUBLE_EQ(t.Price, priceOf[t.OrderSysID]);  // at the resting price
        EXPECT_EQ(t.Qty, 1);
    }
    std::string perFill;
    for (int i = 0; i < 6; ++i) perFill += "TOPF";
    EXPECT_EQ(sink.Kinds(6), perFill);
    ExpectFundConsistent("A1");
    ExpectFundConsistent("A2");
}

// A limit price accepted within the on-tick tolerance works at its whole tick:
// the depth and every fill carry the tick's price, never the hair off it, and
// never a price beyond the daily limits. The resting order is met by a client
// order or by the market moving across it.
TEST_F(ExchangeTest, ALimitPriceAHairOffATickWorksAtTheTick)
{
    enum Anchor { kBestBid, kBestAsk, kUpper, kLower };
    const double hair = 1e-6;  // inside the tolerance at these prices
    const struct {
        const char* what;
        char side;  // of the resting order
        Anchor at;
        double off;
        bool byMarket;
    } cases[] = {
        {"buy a hair below the best bid", 'B', kBestBid, -hair, false},
        {"buy a hair above the best bid", 'B', kBestBid, hair, false},
        {"sell a hair above the best ask", 'S', kBestAsk, hair, false},
        {"sell a hair below the best ask", 'S', kBestAsk, -hair, false},
        {"buy a hair above the upper limit", 'B', kUpper, hair, false},
        {"sell a hair below the lower limit", 'S', kLower, -hair, false},
        {"buy a hair below the best bid, crossed by the market", 'B', kBestBid, -hair, true},
        {"sell a hair above the best ask, crossed by the market", 'S', kBestAsk, hair, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingSink s;
        CSimExchange x(TestConfig(), 7, "2026-03-02", &s);
        const int rb = x.FindInstrument("rb2505");
        const CSimMarket& m = x.Market(rb);
        const double tick = c.at == kBestBid   ? m.Bids()[0].price
                            : c.at == kBestAsk ? m.Asks()[0].price
                            : c.at == kUpper   ? m.UpperLimit()
                                               : m.LowerLimit();
        const bool buy = c.side == 'B';
        // The synthetic quantity the order takes on its way to rest.
        int sweep = 0;
        for (int i = 0; i < kSimDepth; ++i) {
            const SimLevel& l = buy ? m.Asks()[i] : m.Bids()[i];
            if (l.qty > 0 && (buy ? l.price <= tick : l.price >= tick)) sweep += l.qty;
        }
        stKVEXInputOrder o = Order("rb2505", c.side, 'O', tick + c.off, sweep + 1);
        ASSERT_EQ(x.InsertOrder("A1", 1, o, kNow).code, 0);

        stKVEXQuot q;
        x.FillQuot(rb, q, kNow);
        const double shown = buy ? q.BidPrice : q.AskPrice;
        EXPECT_EQ(shown, tick);
        EXPECT_TRUE(shown >= q.LowLimit && shown <= q.HighLimit) << shown;

        const size_t before = s.events.size();
        if (c.byMarket) {
            SimTime now = kNow;
            for (int i = 0; i < 20000 && s.Trades(before).empty(); ++i) {
                ++now.seconds;
                x.Tick(now);
            }
        } else {  // the other side meets it first at that price
            o = Order("rb2505", buy ? 'S' : 'B', 'O', tick, 1);
            ASSERT_EQ(x.InsertOrder("A2", 1, o, kNow).code, 0);
        }
        const std::vector<stKVEXTrade> t = s.Trades(before);
        ASSERT_EQ(t.size(), c.byMarket ? 1u : 2u);
        for (const stKVEXTrade& f : t) EXPECT_EQ(f.Price, tick);
        std::vector<stKVEXOrder> orders;
        x.QueryOrders("A1", "", "", orders);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].OrderStatus, 'F');
        if (sweep == 0) {
            EXPECT_EQ(orders[0].AvgPrice, tick);
        }
    }
}

struct Refusal {
    const char* what;
    const char* investor;
    stKVEXInputOrder order;
    SimResult expected;
};

TEST_F(ExchangeTest, RefusalsReturnTheFirstFailedCheckAndChangeNothing)
{
    const double up = Rb().UpperLimit(), down = Rb().LowerLimit();
    auto withExchange = [](stKVEXInputOrder o, const char* exchange) {
        std::strcpy(o.ExchangeID, exchange);
        return o;
    };
    // A2 can pay the margin of this many m lots but not their fees as well.
    const double free2 = Fund("A2").FreeBalance;
    const int marginOnly = static_cast<int>(std::floor(free2 / 2000));
    ASSERT_GT(marginOnly * 1.5, free2 - marginOnly * 2000.0);
    const std::vector<Refusal> cases = {
        {"unknown investor", "ZZ", Order("rb2505", 'B', 'O', 3500, 1), kSimLoginFailed},
        {"unknown instrument", "A1", Order("xx9999", 'B', 'O', 3500, 1), kSimUnknownInstrument},
        {"wrong exchange", "A1", withExchange(Order("rb2505", 'B', 'O', 3500, 1), "DCE"),
         kSimWrongExchange},
        {"zero quantity", "A1", Order("rb2505", 'B', 'O', 3500, 0), kSimBadQty},
        {"negative quantity", "A1", Order("rb2505", 'B', 'O', 3500, -2), kSimBadQty},
        {"quantity before codes", "A1", Order("rb2505", 'X', 'O', 3500, 0), kSimBadQty},
        {"bad BSFlag", "A1", Order("rb2505", 'X', 'O', 3500, 1), kSimBadCode},
        {"bad OCFlag", "A1", Order("rb2505", 'B', 'X', 3500, 1), kSimBadCode},
        {"bad PriceType", "A1", Order("rb2505", 'B', 'O', 3500, 1, 'X'), kSimBadCode},
        {"codes before price", "A1", Order("rb2505", 'B', 'X', 3500.5, 1), kSimBadCode},
        {"off tick", "A1", Order("rb2505", 'B', 'O', 3500.5, 1), kSimPriceNotOnTick},
        {"not a number", "A1",
         Order("rb2505", 'B', 'O', std::numeric_limits<double>::quiet_NaN(), 1),
         kSimPriceNotOnTick},
        {"above the limit", "A1", Order("rb2505", 'B', 'O', up + 1, 1), kSimPriceOutOfLimits},
        {"below the limit", "A1", Order("rb2505", 'S', 'O', down - 1, 1), kSimPriceOutOfLimits},
        {"no funds", "A1", Order("rb2505", 'B', 'O', 3500, 1000000), kSimNoFunds},
        {"no funds at market", "A2", Order("m2509", 'B', 'O', 0, 5000, 'M'), kSimNoFunds},
        {"margin but not the fee", "A2", Order("m2509", 'B', 'O', M().LowerLimit(), marginOnly),
         kSimNoFunds},
        {"close more than held", "A1", Order("rb2505", 'S', 'C', 3500, 6), kSimNoPosition},
        {"close a direction not held", "A1", Order("rb2505", 'B', 'C', 3500, 1), kSimNoPosition},
        {"close today without today's", "A1", Order("rb2505", 'S', 'T', 3500, 1), kSimNoPosition},
        {"close today outside SHFE/INE", "A1", Order("m2509", 'B', 'T', 3000, 1),
         kSimCloseTodayNotAllowed},
        {"close more than held on DCE", "A1", Order("m2509", 'B', 'C', 3000, 5), kSimNoPosition},
    };
    const stKVEXFund fundBefore = Fund("A1");
    const std::vector<stKVEXPosi> posBefore = Positions("A1");
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        stKVEXInputOrder o = c.order;
        const SimResult r = ex.InsertOrder(c.investor, 1, o, kNow);
        EXPECT_EQ(r.code, c.expected.code);
        EXPECT_STREQ(r.text, c.expected.text);
        EXPECT_STREQ(o.OrderID, "");
    }
    EXPECT_EQ(sink.Kinds(), "");
    EXPECT_TRUE(Orders("A1").empty());
    EXPECT_TRUE(Orders("A2").empty());
    const stKVEXFund fundAfter = Fund("A1");
    EXPECT_EQ(fundAfter.FreeBalance, fundBefore.FreeBalance);
    EXPECT_EQ(fundAfter.FrozenMargin, 0);
    const std::vector<stKVEXPosi> posAfter = Positions("A1");
    ASSERT_EQ(posAfter.size(), posBefore.size());
    for (size_t i = 0; i < posAfter.size(); ++i) {
        EXPECT_EQ(posAfter[i].Qty, posBefore[i].Qty);
        EXPECT_EQ(posAfter[i].QtyFrozen, 0);
    }

    // Just enough for margin and fee together: accepted, and it rests.
    const int both = static_cast<int>(std::floor(free2 / 2001.5));
    ASSERT_EQ(Insert("A2", Order("m2509", 'B', 'O', M().LowerLimit(), both)).code, 0);
    EXPECT_NEAR(Fund("A2").FrozenMargin, both * 2000.0, kEps);
    EXPECT_NEAR(Fund("A2").FeeFrozen, both * 1.5, kEps);
    EXPECT_GE(Fund("A2").FreeBalance, 0);
}

TEST_F(ExchangeTest, OnShfeCloseTodayAndCloseAreSeparateAndFrozenByWorkingCloses)
{
    // Open 2 today beside the 5 earlier longs.
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', 0, 2, 'M')).code, 0);
    ASSERT_EQ(Position("A1", "rb2505", 'B', '1').Qty, 2);

    // A resting close-today freezes today's 2: no more T, C still has 5.
    ASSERT_EQ(Insert("A1", Order("rb2505", 'S', 'T', Rb().UpperLimit(), 2, 'L', "t1")).code, 0);
    const std::string closeToday = last.OrderID;
    stKVEXPosi today = Position("A1", "rb2505", 'B', '1');
    EXPECT_EQ(today.QtyFrozen, 2);
    EXPECT_EQ(today.ShortFrozen, 2);
    EXPECT_EQ(Insert("A1", Order("rb2505", 'S', 'T', 0, 1, 'M')).code, kSimNoPosition.code);
    EXPECT_EQ(Insert("A1", Order("rb2505", 'S', 'C', 0, 6, 'M')).code, kSimNoPosition.code);

    // C closes the earlier lots at the close rate, first in first out.
    size_t before = sink.events.size();
    ASSERT_EQ(Insert("A1", Order("rb2505", 'S', 'C', 0, 5, 'M')).code, 0);
    double closedPL = 0, fee = 0;
    int closed = 0;
    for (const stKVEXTrade& t : sink.Trades(before)) {
        EXPECT_DOUBLE_EQ(t.FeeRate, 0.0002);
        EXPECT_EQ(t.OCFlag, 'C');
        closedPL += (t.Price - 3480) * t.Qty * 10;
        fee += t.Price * t.Qty * 10 * 0.0002;
        closed += t.Qty;
    }
    ASSERT_EQ(closed, 5);
    stKVEXPosi earlier = Position("A1", "rb2505", 'B', '2');
    EXPECT_EQ(earlier.Qty, 0);  // the closed-out record stays
    EXPECT_EQ(earlier.PreQty, 5);
    EXPECT_EQ(earlier.CloseVolume, 5);
    EXPECT_NEAR(earlier.ClosedPL, closedPL, kEps);
    EXPECT_NEAR(earlier.Fee, fee, kEps);
    EXPECT_NEAR(earlier.Margin, 0, kEps);
    EXPECT_EQ(Position("A1", "rb2505", 'B', '1').Qty, 2);

    // Cancelling the close-today frees today's lots; T then closes them at the
    // close-today rate.
    stKVEXOrderCancelReq req;
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.InstrumentID, "rb2505");
    std::strcpy(req.OrderRef, "t1");
    req.SessionID = 1;
    ASSERT_EQ(ex.CancelOrder("A1", req, kNow).code, 0);
    EXPECT_STREQ(req.OrderID, closeToday.c_str());
    EXPECT_EQ(sink.Kinds(sink.events.size() - 1), "O");  // no money was frozen
    EXPECT_EQ(Position("A1", "rb2505", 'B', '1').QtyFrozen, 0);
    before = sink.events.size();
    ASSERT_EQ(Insert("A1", Order("rb2505", 'S', 'T', 0, 2, 'M')).code, 0);
    for (const stKVEXTrade& t : sink.Trades(before)) EXPECT_DOUBLE_EQ(t.FeeRate, 0.0003);
    EXPECT_EQ(Position("A1", "rb2505", 'B', '1').Qty, 0);
    ExpectFundConsistent("A1");
}

TEST_F(ExchangeTest, OnDceCloseTakesEarlierPositionsFirstThenTodays)
{
    ASSERT_EQ(Insert("A1", Order("m2509", 'S', 'O', 0, 2, 'M')).code, 0);  // 2 short today
    ASSERT_EQ(Position("A1", "m2509", 'S', '1').Qty, 2);
    EXPECT_EQ(Insert("A1", Order("m2509", 'B', 'T', 0, 1, 'M')).code,
              kSimCloseTodayNotAllowed.code);

    const size_t before = sink.events.size();
    ASSERT_EQ(Insert("A1", Order("m2509", 'B', 'C', 0, 5, 'M')).code, 0);
    int earlierQty = 0, todayQty = 0;
    double closedPL = 0;
    bool todayStarted = false;
    for (const stKVEXTrade& t : sink.Trades(before)) {
        if (t.FeeRate == 1.25) {
            EXPECT_FALSE(todayStarted) << "an earlier lot closed after today's";
            earlierQty += t.Qty;
            closedPL += (3000 - t.Price) * t.Qty * 10;  // short, opened at preSettle
        } else {
            EXPECT_DOUBLE_EQ(t.FeeRate, 0.75);
            todayStarted = true;
            todayQty += t.Qty;
        }
    }
    EXPECT_EQ(earlierQty, 4);
    EXPECT_EQ(todayQty, 1);
    const stKVEXPosi earlier = Position("A1", "m2509", 'S', '2');
    const stKVEXPosi today = Position("A1", "m2509", 'S', '1');
    EXPECT_EQ(earlier.Qty, 0);
    EXPECT_EQ(today.Qty, 1);
    EXPECT_NEAR(earlier.ClosedPL, closedPL, kEps);
    EXPECT_NEAR(today.Margin, 2500, kEps);  // one lot by volume, short rate
    // Fees by volume: open 2 at 1.5, close 4 earlier at 1.25 and 1 today at 0.75.
    EXPECT_NEAR(Fund("A1").Fee, 2 * 1.5 + 4 * 1.25 + 0.75, kEps);
    ExpectFundConsistent("A1");
}

TEST_F(ExchangeTest, FundStaysConsistentThroughASequenceOfFills)
{
    // At the start: the earlier positions' margin at their open prices.
    stKVEXFund f = Fund("A1");
    EXPECT_NEAR(f.Margin, 3480 * 5 * 10 * 0.10 + 4 * 2500, kEps);
    EXPECT_NEAR(f.PreMargin, f.Margin, kEps);
    EXPECT_NEAR(f.FloatingPL,
                (Rb().MarkPrice() - 3480) * 5 * 10 + (3000 - M().MarkPrice()) * 4 * 10, kEps);
    EXPECT_EQ(f.LastBalance, 1e7);
    EXPECT_STREQ(f.InvestorName, "\xD5\xC5\xC8\xFD");
    ExpectFundConsistent("A1");
    ExpectFundConsistent("A2");

    const double a0 = Rb().Asks()[0].price;
    ASSERT_EQ(Insert("A2", Order("rb2505", 'S', 'O', a0, 3)).code, 0);      // rests
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', a0, 3)).code, 0);      // meets it
    ASSERT_EQ(Insert("A2", Order("rb2505", 'B', 'C', 0, 2, 'M')).code, 0);  // earlier shorts
    ASSERT_EQ(Insert("A2", Order("rb2505", 'B', 'O', Rb().LowerLimit(), 1)).code, 0);  // rests
    ASSERT_EQ(Insert("A1", Order("m2509", 'S', 'O', 0, 3, 'M')).code, 0);
    ASSERT_EQ(Insert("A1", Order("m2509", 'B', 'C', 0, 6, 'M')).code, 0);
    ASSERT_EQ(Insert("A1", Order("rb2505", 'S', 'C', Rb().UpperLimit(), 2)).code, 0);  // rests
    SimTime now = kNow;
    for (int i = 0; i < 20; ++i) {
        ++now.seconds;
        ex.Tick(now);
    }
    // Every fund reported on the way obeys the available-funds formula.
    int funds = 0;
    for (const Event& e : sink.events) {
        if (e.kind != 'F') continue;
        ++funds;
        const stKVEXFund& x = e.fund;
        EXPECT_NEAR(x.FreeBalance,
                    x.LastBalance + x.ClosedPL + x.FloatingPL - x.Fee - x.Margin - x.FrozenMargin -
                        x.FeeFrozen,
                    kEps);
    }
    EXPECT_GT(funds, 4);
    ExpectFundConsistent("A1");
    ExpectFundConsistent("A2");

    // Fees per rate type: rb by money on the fill value, m by volume per lot.
    const stKVEXPosi rbToday = Position("A1", "rb2505", 'B', '1');
    EXPECT_EQ(rbToday.Qty, 3);
    EXPECT_NEAR(rbToday.Fee, a0 * 3 * 10 * 0.0001, kEps);
    EXPECT_NEAR(rbToday.Margin, a0 * 3 * 10 * 0.10, kEps);
    EXPECT_NEAR(rbToday.Price, a0, kEps);
    EXPECT_EQ(rbToday.ShortFrozen, 0);  // the resting close froze the earlier lots
    EXPECT_EQ(Position("A1", "rb2505", 'B', '2').QtyFrozen, 2);
    EXPECT_NEAR(Position("A1", "m2509", 'S', '1').Fee, 3 * 1.5 + 2 * 0.75, kEps);
    // A2's resting buy keeps its money frozen at its limit price.
    const double low = Rb().LowerLimit();
    EXPECT_NEAR(Fund("A2").FrozenMargin, low * 10 * 0.10, kEps);
    EXPECT_NEAR(Fund("A2").FeeFrozen, low * 10 * 0.0001, kEps);
}

TEST_F(ExchangeTest, QueriesApplyTheirFilters)
{
    const double a0 = Rb().Asks()[0].price;
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', a0, 1, 'L', "q1")).code, 0);
    ASSERT_EQ(Insert("A1", Order("m2509", 'S', 'O', M().LowerLimit(), 1, 'L', "q2")).code, 0);
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', Rb().LowerLimit(), 1, 'L', "q3")).code, 0);

    std::vector<stKVEXOrder> orders = Orders("A1");
    ASSERT_EQ(orders.size(), 3u);
    const std::string firstId = orders[0].OrderID;
    EXPECT_STREQ(orders[0].OrderRef, "q1");  // arrival order
    EXPECT_STREQ(orders[2].OrderRef, "q3");
    orders.clear();
    ex.QueryOrders("A1", "rb2505", "SHFE", orders);
    EXPECT_EQ(orders.size(), 2u);
    orders.clear();
    ex.QueryOrders("A1", "rb2505", "DCE", orders);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(Orders("A2").empty());
    EXPECT_TRUE(Orders("nobody").empty());

    std::vector<stKVEXTrade> trades;
    ex.QueryTrades("A1", nullptr, "DCE", trades);
    for (const stKVEXTrade& t : trades) EXPECT_STREQ(t.InstrumentID, "m2509");
    trades.clear();
    ex.QueryTrades("A1", "", "", trades);
    EXPECT_EQ(trades.size(), sink.Trades().size());

    struct PosCase {
        const char* instrument;
        const char* exchange;
        size_t count;
    };
    for (const PosCase& c : {PosCase{"", "", 4u}, PosCase{"rb2505", "", 2u}, PosCase{"", "DCE", 2u},
                             PosCase{"m2509", "SHFE", 0u}}) {
        SCOPED_TRACE(std::string(c.instrument) + "/" + c.exchange);
        std::vector<stKVEXPosi> p;
        ex.QueryPositions("A1", c.instrument, c.exchange, p, kNow);
        EXPECT_EQ(p.size(), c.count);
    }

    // Detail lots: the earlier one from the config dated the weekday before.
    std::vector<stKVEXPosiDetail> lots;
    ex.QueryPositionDetails("A1", "rb2505", "", lots, kNow);
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[0].BSFlag, 'B');
    EXPECT_EQ(lots[0].QtyLeft, 5);
    EXPECT_DOUBLE_EQ(lots[0].CreatePrice, 3480);
    EXPECT_STREQ(lots[0].CreateTradeDate, "2026-02-27");
    EXPECT_STREQ(lots[1].CreateTradeDate, "2026-03-02");
    EXPECT_STREQ(lots[1].OrderID, firstId.c_str());
    EXPECT_STRNE(lots[0].MatchID, lots[1].MatchID);

    std::vector<stKVEXInstrument> ins;
    ex.QueryInstruments("", "", ins);
    ASSERT_EQ(ins.size(), 2u);
    ins.clear();
    ex.QueryInstruments("m2509", "", ins);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_STREQ(ins[0].ExchangeID, "DCE");
    EXPECT_STREQ(ins[0].GoodsName, "m");
    EXPECT_EQ(ins[0].TradeUnit, 10);
    EXPECT_EQ(ins[0].MinMovement, 1);
    EXPECT_EQ(ins[0].FeeType, 'A');
    EXPECT_EQ(ins[0].FeeRate, 1.5);
    EXPECT_EQ(ins[0].CloseFeeRate, 1.25);
    EXPECT_EQ(ins[0].CloseTodayFeeRate, 0.75);
    EXPECT_EQ(ins[0].MarginRateType, 'A');
    EXPECT_EQ(ins[0].MarginRate, 2000);
    EXPECT_EQ(ins[0].DailyPriceLimit, 0.04);
    EXPECT_EQ(ins[0].InstrumentType, 'F');

    std::vector<stKVEXExchange> exchanges;
    ex.QueryExchanges("DCE", exchanges);
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_STREQ(exchanges[0].ExchangeName, "dce");

    std::vector<stKVEXProduct> products;
    ex.QueryProducts("DCE", 0, "", products);
    EXPECT_EQ(products.size(), 2u);
    products.clear();
    ex.QueryProducts("DCE", 'O', "", products);
    ASSERT_EQ(products.size(), 1u);
    EXPECT_STREQ(products[0].ProductID, "m_o");

    std::vector<stKVEXInvestorFeeRate> fees;
    ex.QueryFeeRates("A2", "SHFE", "", fees);
    ASSERT_EQ(fees.size(), 1u);
    EXPECT_STREQ(fees[0].InvestorID, "A2");
    EXPECT_EQ(fees[0].CloseTodayFeeRate, 0.0003);
    std::vector<stKVEXInvestorMarginRate> margins;
    ex.QueryMarginRates("A1", "", "rb2505", margins);
    ASSERT_EQ(margins.size(), 1u);
    EXPECT_EQ(margins[0].LongMarginRate, 0.10);
    EXPECT_EQ(margins[0].ShortMarginRate, 0.12);
    std::vector<stKVEXExchangeMarginRate> exMargins;
    ex.QueryExchangeMarginRates("", "", exMargins);
    EXPECT_EQ(exMargins.size(), 2u);

    std::vector<stKVEXQuot> quotes;
    ex.QueryQuotes("", "SHFE", quotes, kNow);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_STREQ(quotes[0].InstrumentID, "rb2505");
}

TEST_F(ExchangeTest, QuoteMergesRestingClientOrdersIntoTheDepth)
{
    const size_t rb = ex.FindInstrument("rb2505");
    const SimLevel b0 = Rb().Bids()[0], b1 = Rb().Bids()[1], b2 = Rb().Bids()[2];
    const SimLevel a0 = Rb().Asks()[0];
    // Empty the best synthetic bid, then rest a client buy there (a new level)
    // and one at the second price (added to the synthetic quantity).
    ASSERT_EQ(Insert("A2", Order("rb2505", 'S', 'O', b0.price, b0.qty)).code, 0);
    ASSERT_EQ(Rb().Bids()[0].qty, 0);
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', b0.price, 3)).code, 0);
    ASSERT_EQ(Insert("A1", Order("rb2505", 'B', 'O', b1.price, 4)).code, 0);
    ASSERT_EQ(Insert("A2", Order("rb2505", 'S', 'O', a0.price, 2)).code, 0);

    stKVEXQuot q;
    ex.FillQuot(rb, q, kNow);
    EXPECT_STREQ(q.InstrumentID, "rb2505");
    EXPECT_DOUBLE_EQ(q.BidPrice, b0.price);
    EXPECT_EQ(q.BidQty, 3);
    EXPECT_DOUBLE_EQ(q.BidPrice2, b1.price);
    EXPECT_EQ(q.BidQty2, b1.qty + 4);
    EXPECT_DOUBLE_EQ(q.BidPrice3, b2.price);
    EXPECT_EQ(q.BidQty3, b2.qty);
    EXPECT_DOUBLE_EQ(q.BidPrice10, Rb().Bids()[9].price);
    EXPECT_DOUBLE_EQ(q.AskPrice, a0.price);
    EXPECT_EQ(q.AskQty, a0.qty + 2);
    EXPECT_DOUBLE_EQ(q.AskPrice2, Rb().Asks()[1].price);
}

TEST_F(ExchangeTest, AccountsAndMarketStatus)
{
    EXPECT_EQ(ex.CheckLogin("A1", "p1").code, 0);
    EXPECT_EQ(ex.CheckLogin("A1", "p2").code, kSimLoginFailed.code);
    EXPECT_EQ(ex.CheckLogin("ZZ", "p1").code, kSimLoginFailed.code);
    EXPECT_EQ(ex.CheckLogin(nullptr, nullptr).code, kSimLoginFailed.code);
    EXPECT_EQ(ex.ChangePassword("A1", "bad", "new").code, kSimWrongPassword.code);
    EXPECT_EQ(ex.ChangePassword("A1", "p1", "").code, kSimBadPassword.code);
    EXPECT_EQ(ex.ChangePassword("A1", "p1", "new").code, 0);
    EXPECT_EQ(ex.CheckLogin("A1", "p1").code, kSimLoginFailed.code);
    EXPECT_EQ(ex.CheckLogin("A1", "new").code, 0);
    EXPECT_EQ(ex.CheckLogin("A2", "p2").code, 0);

    ex.AnnounceMarketStatus();
    ASSERT_EQ(sink.Kinds(), "MM");
    EXPECT_EQ(sink.events[0].status.MarketStatus, '2');
    EXPECT_STREQ(sink.events[0].status.MarketStatusDesc, kSimTextContinuousTrading);
    EXPECT_STREQ(sink.events[0].status.ExchangeID, "SHFE");
    EXPECT_STREQ(sink.events[1].status.ExchangeID, "DCE");
}

// A sink that fails the first time it is handed a trade (as a flow that cannot
// grow would) and records everything else.
class CFailOnceSink : public CRecordingSink {
public:
    void OnTrade(const char* investor, const stKVEXTrade& r) override
    {
        if (!failed) {
            failed = true;
            throw std::bad_alloc();
        }
        CRecordingSink::OnTrade(investor, r);
    }
    bool failed = false;
};

template <class R>
bool SameBytes(const R& a, const R& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
template <class R>
bool SameRecords(const std::vector<R>& a, const std::vector<R>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameBytes(a[i], b[i])) return false;
    return true;
}

// Two client orders that trade with each other, on one exchange whose sink fails
// at the first trade and on one whose sink does not: the order is booked before
// anything can fail, the failure ends the working of the order only after all
// bookkeeping, the books are the same as without the failure (no fill half
// booked), and the reports the sink missed follow, in order, on the next call.
TEST(ExchangeSinkFailure, BooksStayWholeAndTheMissedReportsFollowInOrder)
{
    CRecordingSink plainSink;
    CFailOnceSink failingSink;
    CSimExchange plain(TestConfig(), 7, "2026-03-02", &plainSink);
    CSimExchange failing(TestConfig(), 7, "2026-03-02", &failingSink);
    auto order = [](char bs, double price, int qty, const char* ref) {
        stKVEXInputOrder o;
        std::memset(&o, 0, sizeof o);
        std::strcpy(o.InstrumentID, "rb2505");
        o.BSFlag = bs;
        o.OCFlag = 'O';
        o.PriceType = 'L';
        o.Price = price;
        o.Qty = qty;
        std::strcpy(o.OrderRef, ref);
        return o;
    };
    const int rb = plain.FindInstrument("rb2505");
    const double ask = plain.Market(rb).Asks()[0].price;
    ASSERT_DOUBLE_EQ(ask, failing.Market(rb).Asks()[0].price);

    for (CSimExchange* ex : {&plain, &failing}) {
        stKVEXInputOrder sell = order('S', ask, 2, "s1");  // rests at the best ask
        ASSERT_EQ(ex->InsertOrder("A2", 2, sell, kNow).code, 0);
    }
    stKVEXInputOrder buy = order('B', ask, 1, "b1");  // meets the resting sell first
    ASSERT_EQ(plain.InsertOrder("A1", 1, buy, kNow).code, 0);
    stKVEXInputOrder buy2 = order('B', ask, 1, "b1");
    uint32_t booked = 0;
    ASSERT_EQ(failing.BookOrder("A1", 1, buy2, kNow, booked).code, 0);  // nothing fails here
    EXPECT_STREQ(buy2.OrderID, buy.OrderID);
    EXPECT_THROW(failing.WorkOrder(booked, kNow), std::bad_alloc);
    EXPECT_TRUE(failingSink.failed);
    const size_t before = failingSink.events.size();

    for (const char* investor : {"A1", "A2"}) {
        SCOPED_TRACE(investor);
        std::vector<stKVEXOrder> o1, o2;
        plain.QueryOrders(investor, "", "", o1);
        failing.QueryOrders(investor, "", "", o2);
        EXPECT_TRUE(SameRecords(o1, o2));
        std::vector<stKVEXTrade> t1, t2;
        plain.QueryTrades(investor, "", "", t1);
        failing.QueryTrades(investor, "", "", t2);
        EXPECT_EQ(t1.size(), 1u);
        EXPECT_TRUE(SameRecords(t1, t2));
        std::vector<stKVEXPosi> p1, p2;
        plain.QueryPositions(investor, "", "", p1, kNow);
        failing.QueryPositions(investor, "", "", p2, kNow);
        EXPECT_TRUE(SameRecords(p1, p2));
        std::vector<stKVEXFund> f1, f2;
        plain.QueryFund(investor, f1);
        failing.QueryFund(investor, f2);
        EXPECT_TRUE(SameRecords(f1, f2));
    }

    // Up to the failure the sink has what the plain one has; the rest comes with
    // the next call that delivers, in the same order and with the same records.
    EXPECT_EQ(plainSink.Kinds().substr(0, before), failingSink.Kinds());
    failing.DeliverReports();
    failing.WorkOrder(booked, kNow);  // an order is worked once: this adds nothing
    ASSERT_EQ(plainSink.Kinds(), failingSink.Kinds());
    EXPECT_EQ(plainSink.Kinds().substr(before), "TOPFTOPF");
    for (size_t i = 0; i < plainSink.events.size(); ++i) {
        const Event &x = plainSink.events[i], &y = failingSink.events[i];
        EXPECT_EQ(x.investor, y.investor) << i;
        EXPECT_TRUE(SameBytes(x.order, y.order) && SameBytes(x.trade, y.trade) &&
                    SameBytes(x.posi, y.posi) && SameBytes(x.fund, y.fund))
            << "event " << i << " " << x.kind;
    }
}

}  // namespace
}  // namespace kvexsim
