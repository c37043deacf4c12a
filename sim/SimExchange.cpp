// The simulated exchange: accounts, books, matching, positions, funds, queries.
//
// Bookkeeping choices:
//   - A plain close 'C' on an exchange without close-today (anything but SHFE
//     and INE) closes earlier positions first, then today's.
//   - Position records stay once created, also when closed out (Qty 0): they
//     carry the day's closing volume, amount and profit. Detail lots are the
//     open lots: a lot closed out entirely leaves the detail list.
//   - Prices are keyed in whole ticks (llround(price / tick)); orders are kept
//     in arrival order and found by their OrderSysID, which is a number of our
//     own: 100000000000 + the order's sequence.
#include "sim/SimExchange.h"
#include "sim/SimText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>

namespace kvexsim {

namespace {

const int kToday = 0;    // position date class '1'
const int kEarlier = 1;  // position date class '2'
const int64_t kSysIdBase = 100000000000LL;  // OrderSysID = base + order sequence (12 digits)

template <size_t N>
std::string_view View(const char (&src)[N])
{
    return std::string_view(src, strnlen(src, N));
}
std::string_view View(const char* src)
{
    return src ? std::string_view(src) : std::string_view();
}
// An empty or null filter matches everything.
bool Matches(const char* filter, const std::string& value)
{
    return !filter || !filter[0] || value == filter;
}

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

int32_t Clamp32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// One open lot: an opening fill (or an earlier position from the config).
struct Lot {
    double price = 0;  // open price
    double base = 0;   // price profits of the day count from: preSettle for earlier lots
    int qty = 0;       // opened
    int left = 0;      // still open
    double margin = 0; // margin of the open part
    double fee = 0;    // open fee
    double closedPL = 0;      // against the open price
    double closeByDate = 0;   // against base
    int closeVolume = 0;
    double closeAmount = 0;
    double closePrice = 0;
    char matchId[31] = {};
    char orderId[31] = {};
    char createDate[11] = {};
    char createTime[9] = {};
    char createTradeDate[11] = {};
    char closeDate[11] = {};
    char closeTime[9] = {};
    char investorUnit[17] = {};
};

// One position record: instrument, direction and date class.
struct Position {
    int instr = 0;
    char dir = 'B';
    int dateClass = kToday;
    int64_t qty = 0;
    int64_t preQty = 0;      // earlier quantity at the start of the day
    int64_t frozen = 0;      // frozen by working close orders
    double frozenAmount = 0; // their value at the order prices
    double sumOpen = 0;      // sum of open price * left over the lots
    double sumBase = 0;      // sum of base * left over the lots
    double margin = 0;
    double preMargin = 0;
    double preCost = 0;
    double fee = 0;
    double closedPL = 0;
    double closeByDate = 0;
    int64_t openVolume = 0;
    int64_t closeVolume = 0;
    double openAmount = 0;
    double closeAmount = 0;
    std::deque<Lot> lots;
};

struct OrderState {
    stKVEXOrder rec;
    uint32_t idx = 0;         // position in arrival order
    int acc = 0;
    int instr = 0;
    int64_t key = 0;          // limit price in ticks
    bool working = false;
    bool resting = false;
    double frozenMargin = 0;  // open orders: still frozen
    double frozenFee = 0;
    int closeFrozen[2] = {0, 0};  // close orders: frozen per date class, earlier used first
    double unitAmount = 0;    // close orders: frozen value per lot
    double filledAmount = 0;
    int64_t filledQty = 0;
};

// The client orders at one price, in time order. Entries of orders that left
// the book stay until the head passes them; live counts what is still there.
struct Level {
    double price = 0;
    std::vector<uint32_t> q;
    size_t head = 0;
    int64_t live = 0;
};

struct InstrumentState {
    const InstrumentConfig* cfg = nullptr;
    std::unique_ptr<CSimMarket> market;
    bool closeToday = false;  // T closes today's, C earlier positions
    std::map<int64_t, Level, std::greater<int64_t>> bids;
    std::map<int64_t, Level> asks;
};

struct Account {
    AccountConfig* cfg = nullptr;
    std::vector<int> slots;          // see Slot(): instrument, direction, earlier before today
    std::deque<Position> positions;  // in creation order
    std::vector<uint32_t> orders;    // in arrival order
    std::deque<stKVEXTrade> trades;  // in arrival order
    double frozenMargin = 0;
    double frozenFee = 0;
    int workingOpen = 0;
    double preMargin = 0;
};

struct RefKey {
    int64_t session;
    int acc;
    int instr;
    std::string ref;
    bool operator==(const RefKey& o) const
    {
        return session == o.session && acc == o.acc && instr == o.instr && ref == o.ref;
    }
};
struct RefKeyHash {
    size_t operator()(const RefKey& k) const
    {
        size_t h = std::hash<std::string>()(k.ref);
        h ^= SplitMix(static_cast<uint64_t>(k.session) ^ (static_cast<uint64_t>(k.acc) << 40) ^
                      (static_cast<uint64_t>(k.instr) << 20));
        return h;
    }
};

// Members of the ten quote levels, by level.
typedef double stKVEXQuot::*QuotPrice;
typedef int32_t stKVEXQuot::*QuotQty;
const QuotPrice kBidPrice[kSimDepth] = {
    &stKVEXQuot::BidPrice,  &stKVEXQuot::BidPrice2, &stKVEXQuot::BidPrice3, &stKVEXQuot::BidPrice4,
    &stKVEXQuot::BidPrice5, &stKVEXQuot::BidPrice6, &stKVEXQuot::BidPrice7, &stKVEXQuot::BidPrice8,
    &stKVEXQuot::BidPrice9, &stKVEXQuot::BidPrice10};
const QuotQty kBidQty[kSimDepth] = {
    &stKVEXQuot::BidQty,  &stKVEXQuot::BidQty2, &stKVEXQuot::BidQty3, &stKVEXQuot::BidQty4,
    &stKVEXQuot::BidQty5, &stKVEXQuot::BidQty6, &stKVEXQuot::BidQty7, &stKVEXQuot::BidQty8,
    &stKVEXQuot::BidQty9, &stKVEXQuot::BidQty10};
const QuotPrice kAskPrice[kSimDepth] = {
    &stKVEXQuot::AskPrice,  &stKVEXQuot::AskPrice2, &stKVEXQuot::AskPrice3, &stKVEXQuot::AskPrice4,
    &stKVEXQuot::AskPrice5, &stKVEXQuot::AskPrice6, &stKVEXQuot::AskPrice7, &stKVEXQuot::AskPrice8,
    &stKVEXQuot::AskPrice9, &stKVEXQuot::AskPrice10};
const QuotQty kAskQty[kSimDepth] = {
    &stKVEXQuot::AskQty,  &stKVEXQuot::AskQty2, &stKVEXQuot::AskQty3, &stKVEXQuot::AskQty4,
    &stKVEXQuot::AskQty5, &stKVEXQuot::AskQty6, &stKVEXQuot::AskQty7, &stKVEXQuot::AskQty8,
    &stKVEXQuot::AskQty9, &stKVEXQuot::AskQty10};

}  // namespace

struct CSimExchange::Impl {
    SimConfig config;
    std::string tradingDay;
    CSimEventSink* sink;
    std::vector<InstrumentState> instr;
    std::unordered_map<std::string_view, int> instrIndex;
    std::vector<Account> accounts;
    std::unordered_map<std::string_view, int> accountIndex;
    std::deque<OrderState> orders;
    std::unordered_map<RefKey, uint32_t, RefKeyHash> byRef;
    uint64_t matchSeq = 0;
    InstrumentConfig nullInstrument;
    std::unique_ptr<CSimMarket> nullMarket;

    Impl(const SimConfig& cfg, uint64_t seed, const std::string& day, CSimEventSink* s);

    // Lookups
    Account* FindAccount(const char* investor)
    {
        auto it = accountIndex.find(View(investor));
        return it == accountIndex.end() ? nullptr : &accounts[it->second];
    }
    const Account* FindAccount(const char* investor) const
    {
        auto it = accountIndex.find(View(investor));
        return it == accountIndex.end() ? nullptr : &accounts[it->second];
    }
    int FindInstrument(std::string_view id) const
    {
        auto it = instrIndex.find(id);
        return it == instrIndex.end() ? -1 : it->second;
    }
    int64_t Key(const InstrumentState& in, double price) const
    {
        double tick = in.cfg->tick > 0 ? in.cfg->tick : 1;
        return std::llround(price / tick);
    }
    // The price of a key, formed as the market forms its own: a limit accepted
    // a hair off its tick rests and fills at the tick.
    double Px(const InstrumentState& in, int64_t key) const
    {
        double tick = in.cfg->tick > 0 ? in.cfg->tick : 1;
        return static_cast<double>(key) * tick;
    }
    static int Slot(int instr, char dir, int dateClass)
    {
        return instr * 4 + (dir == 'B' ? 0 : 2) + (dateClass == kEarlier ? 0 : 1);
    }
    Position* FindPos(Account& a, int instr, char dir, int dateClass)
    {
        int p = a.slots[Slot(instr, dir, dateClass)];
        return p < 0 ? nullptr : &a.positions[p];
    }
    Position& GetPos(Account& a, int instr, char dir, int dateClass)
    {
        int& p = a.slots[Slot(instr, dir, dateClass)];
        if (p < 0) {
            p = static_cast<int>(a.positions.size());
            a.positions.emplace_back();
            Position& pos = a.positions.back();
            pos.instr = instr;
            pos.dir = dir;
            pos.dateClass = dateClass;
        }
        return a.positions[p];
    }

    // Money
    static double MarginOf(const InstrumentConfig& c, char dir, double price, int64_t qty)
    {
        double rate = dir == 'B' ? c.longMarginRate : c.shortMarginRate;
        if (c.marginType == 'A') return static_cast<double>(qty) * rate;
        return price * static_cast<double>(qty) * c.multiplier * rate;
    }
    static double FeeOf(const InstrumentConfig& c, double rate, double price, int64_t qty)
    {
        if (c.feeType == 'A') return static_cast<double>(qty) * rate;
        return price * static_cast<double>(qty) * c.multiplier * rate;
    }
    double FloatingPL(const Position& p) const
    {
        const InstrumentState& in = instr[p.instr];
        double mark = in.market->MarkPrice();
        double v = (mark * static_cast<double>(p.qty) - p.sumOpen) * in.cfg->multiplier;
        return p.dir == 'B' ? v : -v;
    }

    // Records
    void MakePosi(const Account& a, const Position& p, stKVEXPosi& r) const;
    void MakeDetail(const Account& a, const Position& p, const Lot& l, stKVEXPosiDetail& r) const;
    void MakeFund(const Account& a, stKVEXFund& r) const;
    double FreeBalance(const Account& a) const
    {
        stKVEXFund f;
        MakeFund(a, f);
        return f.FreeBalance;
    }

    // Reports
    void ReportOrder(const OrderState& o)
    {
        if (sink) sink->OnOrder(accounts[o.acc].cfg->id.c_str(), o.rec);
    }
    void ReportPosi(const Account& a, const Position& p)
    {
        if (!sink) return;
        stKVEXPosi r;
        MakePosi(a, p, r);
        sink->OnPosi(a.cfg->id.c_str(), r);
    }
    void ReportFund(const Account& a)
    {
        if (!sink) return;
        stKVEXFund r;
        MakeFund(a, r);
        sink->OnFund(a.cfg->id.c_str(), r);
    }

    // Orders
    SimResult Book(const char* investor, int64_t sessionId, stKVEXInputOrder& in,
                   const SimTime& now, uint32_t& booked);
    void Work(uint32_t booked, const SimTime& now);
    SimResult Cancel(const char* investor, stKVEXOrderCancelReq& req, const SimTime& now);
    static int MaxFill(const OrderState& o)
    {
        if (o.rec.OCFlag == 'O') return o.rec.QtyLeft;
        int bucket = o.closeFrozen[kEarlier] > 0 ? o.closeFrozen[kEarlier] : o.closeFrozen[kToday];
        return std::min(bucket, o.rec.QtyLeft);
    }
    void Fill(OrderState& o, double price, int qty, const char* matchId, const SimTime& now);
    void Match(OrderState& o, const SimTime& now);
    bool MatchLevel(OrderState& o, Level& lv, const SimTime& now);
    void Rest(OrderState& o);
    void Unrest(OrderState& o);
    void Finish(OrderState& o, const SimTime& now);
    void Cross(int instrIdx, const SimTime& now);
    void NextMatchId(char (&out)[31])
    {
        std::snprintf(out, sizeof out, "%llu", static_cast<unsigned long long>(++matchSeq));
    }
    void RecordTrade(InstrumentState& in, double price, int qty, char aggressor, int oiChange,
                     const SimTime& now)
    {
        in.market->RecordTrade(price, qty, aggressor, oiChange, now);
    }
    void FillQuot(size_t index, stKVEXQuot& q, const SimTime& now) const;
};

CSimExchange::Impl::Impl(const SimConfig& cfg, uint64_t seed, const std::string& day,
                         CSimEventSink* s)
    : config(cfg), tradingDay(day), sink(s)
{
    nullMarket.reset(new CSimMarket(nullInstrument, tradingDay, seed));
    instr.resize(config.instruments.size());
    for (size_t i = 0; i < config.instruments.size(); ++i) {
        const InstrumentConfig& c = config.instruments[i];
        InstrumentState& in = instr[i];
        in.cfg = &c;
        in.market.reset(new CSimMarket(c, tradingDay, SplitMix(seed ^ SplitMix(i + 1))));
        in.closeToday = c.exchange == "SHFE" || c.exchange == "INE";
        instrIndex.emplace(std::string_view(c.id), static_cast<int>(i));
    }
    const std::string earlierDay = SimPreviousWeekday(tradingDay);
    accounts.resize(config.accounts.size());
    for (size_t i = 0; i < config.accounts.size(); ++i) {
        Account& a = accounts[i];
        a.cfg = &config.accounts[i];
        a.slots.assign(instr.size() * 4, -1);
        accountIndex.emplace(std::string_view(a.cfg->id), static_cast<int>(i));
        for (const PositionConfig& pc : a.cfg->positions) {
            int ii = FindInstrument(pc.instrument);
            if (ii < 0 || pc.qty <= 0) continue;
            const InstrumentConfig& c = *instr[ii].cfg;
            char dir = pc.direction == 'B' ? 'B' : 'S';
            Position& p = GetPos(a, ii, dir, kEarlier);
            Lot lot;
            lot.price = pc.price != 0 ? pc.price : c.preSettle;
            lot.base = c.preSettle;
            lot.qty = lot.left = pc.qty;
            lot.margin = MarginOf(c, dir, lot.price, pc.qty);
            NextMatchId(lot.matchId);
            SimCopy(lot.createDate, earlierDay);
            SimCopy(lot.createTradeDate, earlierDay);
            p.lots.push_back(lot);
            p.qty += pc.qty;
            p.preQty += pc.qty;
            p.sumOpen += lot.price * pc.qty;
            p.sumBase += lot.base * pc.qty;
            p.margin += lot.margin;
            p.preMargin += lot.margin;
            p.preCost += lot.base * pc.qty * c.multiplier;
            a.preMargin += lot.margin;
        }
    }
}

void CSimExchange::Impl::MakePosi(const Account& a, const Position& p, stKVEXPosi& r) const
{
    std::memset(&r, 0, sizeof r);
    const InstrumentConfig& c = *instr[p.instr].cfg;
    const double mult = c.multiplier;
    SimCopy(r.TradeDate, tradingDay);
    SimCopy(r.InvestorID, a.cfg->id);
    SimCopy(r.ExchangeID, c.exchange);
    SimCopy(r.InstrumentID, c.id);
    r.BSFlag = p.dir;
    r.Price = p.qty > 0 ? p.sumOpen / static_cast<double>(p.qty) : 0;
    r.Qty = Clamp32(p.qty);
    r.TodayQty = p.dateClass == kToday ? Clamp32(p.qty) : 0;
    r.QtyFrozen = Clamp32(p.frozen);
    r.TodayQtyFrozen = p.dateClass == kToday ? Clamp32(p.frozen) : 0;
    r.PreQty = Clamp32(p.preQty);
    r.PrePrice = p.dateClass == kEarlier ? c.preSettle : 0;
    r.ClosedPL = p.closedPL;
    r.FloatingPL = FloatingPL(p);
    r.Margin = p.margin;
    r.Fee = p.fee;
    r.Cost = p.sumBase * mult;
    r.PreCost = p.preCost;
    r.PositionDate = p.dateClass == kToday ? '1' : '2';
    // Closing a long takes sell orders, closing a short buy orders.
    if (p.dir == 'B') {
        r.ShortFrozen = Clamp32(p.frozen);
        r.ShortFrozenAmount = p.frozenAmount;
    } else {
        r.LongFrozen = Clamp32(p.frozen);
        r.LongFrozenAmount = p.frozenAmount;
    }
    r.OpenVolume = Clamp32(p.openVolume);
    r.CloseVolume = Clamp32(p.closeVolume);
    r.OpenAmount = p.openAmount;
    r.CloseAmount = p.closeAmount;
    r.PreMargin = p.preMargin;
    r.PreSettle = c.preSettle;
    r.SettlePrice = 0;
    r.OpenCost = p.sumOpen * mult;
    r.CloseProfitByDate = p.closeByDate;
    r.CloseProfitByTrade = p.closedPL;
    r.MarginRateType = c.marginType;
    r.MarginRate = p.dir == 'B' ? c.longMarginRate : c.shortMarginRate;
}

void CSimExchange::Impl::MakeDetail(const Account& a, const Position& p, const Lot& l,
                                    stKVEXPosiDetail& r) const
{
    std::memset(&r, 0, sizeof r);
    const InstrumentState& in = instr[p.instr];
    const InstrumentConfig& c = *in.cfg;
    const double mult = c.multiplier;
    const double mark = in.market->MarkPrice();
    const double sign = p.dir == 'B' ? 1 : -1;
    SimCopy(r.TradeDate, tradingDay);
    SimCopy(r.MatchID, l.matchId);
    SimCopy(r.OrderID, l.orderId);
    SimCopy(r.InvestorID, a.cfg->id);
    SimCopy(r.InstrumentID, c.id);
    r.BSFlag = p.dir;
    r.Price = l.price;
    r.Qty = l.qty;
    r.QtyLeft = l.left;
    SimCopy(r.InvestorName, a.cfg->name);
    r.PositionProfitByTrade = sign * (mark - l.price) * l.left * mult;
    r.PositionProfitByDate = sign * (mark - l.base) * l.left * mult;
    r.FloatingPL = r.PositionProfitByTrade;
    r.ClosedPL = l.closedPL;
    r.Fee = l.fee;
    r.Margin = l.margin;
    SimCopy(r.CreateDate, l.createDate);
    SimCopy(r.CreateTime, l.createTime);
    SimCopy(r.CloseDate, l.closeDate);
    SimCopy(r.CloseTime, l.closeTime);
    r.ClosePrice = l.closePrice;
    SimCopy(r.ExchangeID, c.exchange);
    r.CreatePrice = l.price;
    SimCopy(r.CreateTradeDate, l.createTradeDate);
    r.PreQtyLeft = p.dateClass == kEarlier ? l.qty : 0;
    r.CloseProfitByDate = l.closeByDate;
    r.CloseProfitByTrade = l.closedPL;
    r.MarginRateType = c.marginType;
    r.MarginRate = p.dir == 'B' ? c.longMarginRate : c.shortMarginRate;
    r.PreSettle = c.preSettle;
    r.CloseVolume = l.closeVolume;
    r.CloseAmount = l.closeAmount;
    SimCopy(r.InvestorUnit, l.investorUnit);
}

void CSimExchange::Impl::MakeFund(const Account& a, stKVEXFund& r) const
{
    std::memset(&r, 0, sizeof r);
    double margin = 0, fee = 0, closedPL = 0, floating = 0;
    for (const Position& p : a.positions) {
        margin += p.margin;
        fee += p.fee;
        closedPL += p.closedPL;
        floating += FloatingPL(p);
    }
    SimCopy(r.TradeDate, tradingDay);
    SimCopy(r.InvestorID, a.cfg->id);
    r.LastBalance = a.cfg->balance;
    r.Margin = margin;
    r.FrozenMargin = a.frozenMargin;
    r.Fee = fee;
    r.FeeFrozen = a.frozenFee;
    r.ClosedPL = closedPL;
    r.FloatingPL = floating;
    r.ProfitLoss = fee;
    r.FrozenBalance = a.frozenMargin + a.frozenFee;
    r.FreeBalance = a.cfg->balance + closedPL + floating - fee - margin - a.frozenMargin -
                    a.frozenFee;
    SimCopy(r.InvestorName, a.cfg->name);
    r.PreMargin = a.preMargin;
}

SimResult CSimExchange::Impl::Book(const char* investor, int64_t sessionId,
                                   stKVEXInputOrder& in, const SimTime& now, uint32_t& booked)
{
    auto ai = accountIndex.find(View(investor));
    if (ai == accountIndex.end()) return kSimLoginFailed;
    const int accIdx = ai->second;
    Account& a = accounts[accIdx];
    const int ii = FindInstrument(View(in.InstrumentID));
    if (ii < 0) return kSimUnknownInstrument;
    InstrumentState& ins = instr[ii];
    const InstrumentConfig& c = *ins.cfg;
    if (in.ExchangeID[0] && View(in.ExchangeID) != c.exchange) return kSimWrongExchange;
    if (in.Qty <= 0) return kSimBadQty;
    if ((in.BSFlag != 'B' && in.BSFlag != 'S') ||
        (in.OCFlag != 'O' && in.OCFlag != 'C' && in.OCFlag != 'T') ||
        (in.PriceType != 'L' && in.PriceType != 'M'))
        return kSimBadCode;
    const bool isLimit = in.PriceType == 'L';
    if (isLimit) {
        if (!std::isfinite(in.Price) || !ins.market->OnTick(in.Price)) return kSimPriceNotOnTick;
        if (!ins.market->InLimits(in.Price)) return kSimPriceOutOfLimits;
    }
    // A limit order is valued at its tick, a market order at the limit price
    // of its side.
    const double valuePrice = isLimit ? Px(ins, Key(ins, in.Price))
                                      : (in.BSFlag == 'B' ? ins.market->UpperLimit()
                                                          : ins.market->LowerLimit());
    double needMargin = 0, needFee = 0;
    int freeze[2] = {0, 0};
    Position* closePos[2] = {nullptr, nullptr};
    if (in.OCFlag == 'O') {
        needMargin = MarginOf(c, in.BSFlag, valuePrice, in.Qty);
        needFee = FeeOf(c, c.openFee, valuePrice, in.Qty);
        if (!(FreeBalance(a) >= needMargin + needFee)) return kSimNoFunds;
    } else {
        if (in.OCFlag == 'T' && !ins.closeToday) return kSimCloseTodayNotAllowed;
        const char posDir = in.BSFlag == 'B' ? 'S' : 'B';
        closePos[kEarlier] = FindPos(a, ii, posDir, kEarlier);
        closePos[kToday] = FindPos(a, ii, posDir, kToday);
        int64_t avail[2];
        for (int d = 0; d < 2; ++d)
            avail[d] = closePos[d] ? closePos[d]->qty - closePos[d]->frozen : 0;
        if (in.OCFlag == 'T') {
            if (avail[kToday] < in.Qty) return kSimNoPosition;
            freeze[kToday] = in.Qty;
        } else if (ins.closeToday) {
            if (avail[kEarlier] < in.Qty) return kSimNoPosition;
            freeze[kEarlier] = in.Qty;
        } else {
            if (avail[kEarlier] + avail[kToday] < in.Qty) return kSimNoPosition;
            freeze[kEarlier] = static_cast<int>(std::min<int64_t>(avail[kEarlier], in.Qty));
            freeze[kToday] = in.Qty - freeze[kEarlier];
        }
    }

    // Accepted: the order from here on. What may fail (allocations) comes first
    // and undoes itself, so that a failure leaves no trace of the order.
    const uint32_t idx = static_cast<uint32_t>(orders.size());
    std::string ref(View(in.OrderRef));
    a.orders.reserve(a.orders.size() + 1);
    orders.emplace_back();
    if (!ref.empty()) {
        try {
            byRef[RefKey{sessionId, accIdx, ii, std::move(ref)}] = idx;
        } catch (...) {
            orders.pop_back();
            throw;
        }
    }
    OrderState& o = orders.back();
    o.idx = idx;
    o.acc = accIdx;
    o.instr = ii;
    o.key = isLimit ? Key(ins, in.Price) : 0;
    o.working = true;
    stKVEXOrder& r = o.rec;
    std::memset(&r, 0, sizeof r);
    SimCopy(r.InvestorID, a.cfg->id);
    SimCopy(r.TradeDate, tradingDay);
    std::snprintf(r.OrderID, sizeof r.OrderID, "%u", idx + 1);
    SimCopy(r.OrderDate, now.date);
    SimCopy(r.OrderTime, now.time);
    SimCopy(r.InstrumentID, c.id);
    r.BSFlag = in.BSFlag;
    r.OCFlag = in.OCFlag;
    r.PriceType = in.PriceType;
    r.Price = in.Price;
    r.Qty = in.Qty;
    r.QtyLeft = in.Qty;
    r.AvgPrice = 0;
    SimCopy(r.ModifyDate, now.date);
    SimCopy(r.ModifyTime, now.time);
    r.OrderStatus = 'I';
    r.ProfitStopPrice = in.ProfitStopPrice;
    r.LossStopPrice = in.LossStopPrice;
    r.FilledPoints = in.FilledPoints;
    r.Margin = 0;
    r.ConditionType = in.ConditionType;
    r.ConditionMethod = in.ConditionMethod;
    r.ConditionPrice = in.ConditionPrice;
    SimCopy(r.ExchangeID, c.exchange);
    r.SessionID = sessionId;
    SimCopy(r.OrderRef, in.OrderRef);
    SimCopy(r.AccountID, a.cfg->id);
    std::snprintf(r.OrderSysID, sizeof r.OrderSysID, "%lld",
                  static_cast<long long>(kSysIdBase + idx + 1));
    r.RequestID = in.RequestID;
    SimCopy(r.ClientID, in.ClientID);
    SimCopy(r.IPAddress, in.IPAddress);
    SimCopy(r.MacAddress, in.MacAddress);
    SimCopy(r.InvestorUnit, in.InvestorUnit);
    r.TimeCondition = in.TimeCondition;
    r.VolumeCondition = in.VolumeCondition;
    r.OrderSubmitStatus = '3';

    if (in.OCFlag == 'O') {
        o.frozenMargin = needMargin;
        o.frozenFee = needFee;
        a.frozenMargin += needMargin;
        a.frozenFee += needFee;
        ++a.workingOpen;
        r.FrozenMargin = needMargin;
    } else {
        o.unitAmount = valuePrice * c.multiplier;
        for (int d = 0; d < 2; ++d) {
            if (!freeze[d]) continue;
            o.closeFrozen[d] = freeze[d];
            closePos[d]->frozen += freeze[d];
            closePos[d]->frozenAmount += o.unitAmount * freeze[d];
        }
    }
    a.orders.push_back(idx);  // reserved above

    SimCopy(in.OrderID, r.OrderID);  // the entry record has no OrderSysID member
    booked = idx;
    return kSimSuccess;
}

void CSimExchange::Impl::Work(uint32_t booked, const SimTime& now)
{
    if (booked >= orders.size()) return;
    OrderState& o = orders[booked];
    if (!o.working || o.resting || o.rec.QtyLeft != o.rec.Qty) return;  // worked already
    ReportOrder(o);
    Match(o, now);
    if (o.working) {
        if (o.rec.PriceType == 'L')
            Rest(o);
        else
            Finish(o, now);  // a market order's remainder
    }
}

void CSimExchange::Impl::Fill(OrderState& o, double price, int qty, const char* matchId,
                              const SimTime& now)
{
    Account& a = accounts[o.acc];
    InstrumentState& ins = instr[o.instr];
    const InstrumentConfig& c = *ins.cfg;
    const double mult = c.multiplier;
    stKVEXOrder& r = o.rec;
    Position* pos = nullptr;
    double feeRate = 0, fee = 0, margin = 0;
    if (r.OCFlag == 'O') {
        pos = &GetPos(a, o.instr, r.BSFlag, kToday);
        feeRate = c.openFee;
        fee = FeeOf(c, feeRate, price, qty);
        margin = MarginOf(c, r.BSFlag, price, qty);
        Lot lot;
        lot.price = lot.base = price;
        lot.qty = lot.left = qty;
        lot.margin = margin;
        lot.fee = fee;
        SimCopy(lot.matchId, matchId);
        SimCopy(lot.orderId, r.OrderID);
        SimCopy(lot.createDate, now.date);
        SimCopy(lot.createTime, now.time);
        SimCopy(lot.createTradeDate, tradingDay);
        SimCopy(lot.investorUnit, r.InvestorUnit);
        pos->lots.push_back(lot);
        pos->qty += qty;
        pos->sumOpen += price * qty;
        pos->sumBase += price * qty;
        pos->margin += margin;
        pos->openVolume += qty;
        pos->openAmount += price * qty * mult;
        // Release the frozen money of the filled part (all of it on the last fill).
        double relMargin = o.frozenMargin, relFee = o.frozenFee;
        if (qty < r.QtyLeft) {
            relMargin = o.frozenMargin * qty / r.QtyLeft;
            relFee = o.frozenFee * qty / r.QtyLeft;
        }
        o.frozenMargin -= relMargin;
        o.frozenFee -= relFee;
        a.frozenMargin -= relMargin;
        a.frozenFee -= relFee;
        r.Margin += margin;
        r.FrozenMargin = o.frozenMargin;
    } else {
        const int d = o.closeFrozen[kEarlier] > 0 ? kEarlier : kToday;
        const char posDir = r.BSFlag == 'B' ? 'S' : 'B';
        pos = FindPos(a, o.instr, posDir, d);
        if (!pos) return;  // cannot happen: the quantity was frozen on it
        feeRate = d == kToday ? c.closeTodayFee : c.closeFee;
        fee = FeeOf(c, feeRate, price, qty);
        int remaining = qty;
        while (remaining > 0 && !pos->lots.empty()) {
            Lot& l = pos->lots.front();
            const int take = std::min(l.left, remaining);
            const double m = take == l.left ? l.margin : l.margin * take / l.left;
            const double sign = posDir == 'B' ? 1 : -1;
            const double pl = sign * (price - l.price) * take * mult;
            const double plDate = sign * (price - l.base) * take * mult;
            l.margin -= m;
            margin += m;
            l.closedPL += pl;
            l.closeByDate += plDate;
            l.closeVolume += take;
            l.closeAmount += price * take * mult;
            l.closePrice = price;
            SimCopy(l.closeDate, now.date);
            SimCopy(l.closeTime, now.time);
            pos->sumOpen -= l.price * take;
            pos->sumBase -= l.base * take;
            pos->closedPL += pl;
            pos->closeByDate += plDate;
            l.left -= take;
            remaining -= take;
            if (l.left == 0) pos->lots.pop_front();
        }
        pos->qty -= qty;
        pos->margin -= margin;
        pos->closeVolume += qty;
        pos->closeAmount += price * qty * mult;
        pos->frozen -= qty;
        pos->frozenAmount -= o.unitAmount * qty;
        o.closeFrozen[d] -= qty;
        if (pos->qty <= 0 || pos->lots.empty()) pos->sumOpen = pos->sumBase = pos->margin = 0;
        if (pos->frozen <= 0) pos->frozenAmount = 0;
    }
    pos->fee += fee;

    r.QtyLeft -= qty;
    o.filledQty += qty;
    o.filledAmount += price * qty;
    r.AvgPrice = o.filledAmount / static_cast<double>(o.filledQty);
    SimCopy(r.ModifyDate, now.date);
    SimCopy(r.ModifyTime, now.time);
    if (r.QtyLeft <= 0) {
        r.OrderStatus = 'F';
        o.working = false;
        if (r.OCFlag == 'O' && --a.workingOpen == 0) a.frozenMargin = a.frozenFee = 0;
    }

    a.trades.emplace_back();
    stKVEXTrade& t = a.trades.back();
    std::memset(&t, 0, sizeof t);
    SimCopy(t.InvestorID, a.cfg->id);
    SimCopy(t.TradeDate, tradingDay);
    SimCopy(t.MatchID, matchId);
    SimCopy(t.OrderID, r.OrderID);
    SimCopy(t.InstrumentID, c.id);
    t.BSFlag = r.BSFlag;
    t.OCFlag = r.OCFlag;
    t.Price = price;
    t.Qty = qty;
    SimCopy(t.MatchDate, now.date);
    SimCopy(t.MatchTime, now.time);
    t.FeeRate = feeRate;
    t.Margin = margin;
    SimCopy(t.ExchangeID, c.exchange);
    SimCopy(t.AccountID, a.cfg->id);
    SimCopy(t.OrderSysID, r.OrderSysID);
    SimCopy(t.OrderRef, r.OrderRef);
    SimCopy(t.ClientID, r.ClientID);
    SimCopy(t.InvestorUnit, r.InvestorUnit);

    if (sink) sink->OnTrade(a.cfg->id.c_str(), t);
    ReportOrder(o);
    ReportPosi(a, *pos);
    ReportFund(a);
}

// Fills o against the client orders of one level in time order; false when
// nothing was filled.
bool CSimExchange::Impl::MatchLevel(OrderState& o, Level& lv, const SimTime& now)
{
    InstrumentState& ins = instr[o.instr];
    bool filled = false;
    while (o.working && lv.head < lv.q.size()) {
        OrderState& rest = orders[lv.q[lv.head]];
        if (!rest.working) {
            ++lv.head;
            continue;
        }
        const int qty = std::min(MaxFill(o), MaxFill(rest));
        if (qty <= 0) break;  // cannot happen for working orders
        const double price = Px(ins, rest.key);
        char matchId[31];
        NextMatchId(matchId);
        Fill(o, price, qty, matchId, now);
        Fill(rest, price, qty, matchId, now);
        lv.live -= qty;
        if (!rest.working) {
            rest.resting = false;
            ++lv.head;
        }
        const bool opens = o.rec.OCFlag == 'O', restOpens = rest.rec.OCFlag == 'O';
        const int oi = opens && restOpens ? qty : (!opens && !restOpens ? -qty : 0);
        RecordTrade(ins, price, qty, o.rec.BSFlag, oi, now);
        filled = true;
    }
    return filled;
}

void CSimExchange::Impl::Match(OrderState& o, const SimTime& now)
{
    InstrumentState& ins = instr[o.instr];
    const bool buy = o.rec.BSFlag == 'B';
    const bool isLimit = o.rec.PriceType == 'L';
    while (o.working) {
        // Best client level on the other side.
        Level* lv = nullptr;
        int64_t clientKey = 0;
        if (buy) {
            while (!ins.asks.empty() && ins.asks.begin()->second.live <= 0)
                ins.asks.erase(ins.asks.begin());
            if (!ins.asks.empty()) {
                lv = &ins.asks.begin()->second;
                clientKey = ins.asks.begin()->first;
            }
        } else {
            while (!ins.bids.empty() && ins.bids.begin()->second.live <= 0)
                ins.bids.erase(ins.bids.begin());
            if (!ins.bids.empty()) {
                lv = &ins.bids.begin()->second;
                clientKey = ins.bids.begin()->first;
            }
        }
        // Best synthetic level on the other side.
        const SimLevel* syn = buy ? ins.market->Asks() : ins.market->Bids();
        int si = -1;
        for (int i = 0; i < kSimDepth; ++i)
            if (syn[i].qty > 0) {
                si = i;
                break;
            }
        const int64_t synKey = si >= 0 ? Key(ins, syn[si].price) : 0;
        if (!lv && si < 0) break;
        bool useClient;
        if (lv && si >= 0)
            useClient = buy ? clientKey <= synKey : clientKey >= synKey;
        else
            useClient = lv != nullptr;
        const int64_t bestKey = useClient ? clientKey : synKey;
        if (isLimit && (buy ? bestKey > o.key : bestKey < o.key)) break;
        if (useClient) {
            const bool filled = MatchLevel(o, *lv, now);
            const bool emptied = lv->head >= lv->q.size() || lv->live <= 0;
            if (emptied) {
                if (buy)
                    ins.asks.erase(ins.asks.begin());
                else
                    ins.bids.erase(ins.bids.begin());
            }
            if (!filled && !emptied) break;  // no progress: never spin
            continue;
        }
        const double price = syn[si].price;
        const int want = MaxFill(o);
        const int got = ins.market->Take(buy ? 'S' : 'B', price, want);
        if (got <= 0) break;  // the market would not give it: stop rather than spin
        char matchId[31];
        NextMatchId(matchId);
        Fill(o, price, got, matchId, now);
        RecordTrade(ins, price, got, o.rec.BSFlag, o.rec.OCFlag == 'O' ? got : -got, now);
    }
}

void CSimExchange::Impl::Rest(OrderState& o)
{
    InstrumentState& ins = instr[o.instr];
    Level& lv = o.rec.BSFlag == 'B' ? ins.bids[o.key] : ins.asks[o.key];
    if (lv.q.empty()) lv.price = Px(ins, o.key);
    lv.q.push_back(o.idx);
    lv.live += o.rec.QtyLeft;
    o.resting = true;
}

void CSimExchange::Impl::Unrest(OrderState& o)
{
    if (!o.resting) return;
    InstrumentState& ins = instr[o.instr];
    if (o.rec.BSFlag == 'B') {
        auto it = ins.bids.find(o.key);
        if (it != ins.bids.end() && (it->second.live -= o.rec.QtyLeft) <= 0) ins.bids.erase(it);
    } else {
        auto it = ins.asks.find(o.key);
        if (it != ins.asks.end() && (it->second.live -= o.rec.QtyLeft) <= 0) ins.asks.erase(it);
    }
    o.resting = false;
}

// Cancels the rest of a working order: releases what it froze, reports C and,
// for an open order, the fund.
void CSimExchange::Impl::Finish(OrderState& o, const SimTime& now)
{
    Account& a = accounts[o.acc];
    Unrest(o);
    o.working = false;
    stKVEXOrder& r = o.rec;
    const bool opens = r.OCFlag == 'O';
    if (opens) {
        a.frozenMargin -= o.frozenMargin;
        a.frozenFee -= o.frozenFee;
        o.frozenMargin = o.frozenFee = 0;
        if (--a.workingOpen == 0) a.frozenMargin = a.frozenFee = 0;
        r.FrozenMargin = 0;
    } else {
        const char posDir = r.BSFlag == 'B' ? 'S' : 'B';
        for (int d = 0; d < 2; ++d) {
            if (!o.closeFrozen[d]) continue;
            if (Position* p = FindPos(a, o.instr, posDir, d)) {
                p->frozen -= o.closeFrozen[d];
                p->frozenAmount -= o.unitAmount * o.closeFrozen[d];
                if (p->frozen <= 0) p->frozenAmount = 0;
            }
            o.closeFrozen[d] = 0;
        }
    }
    r.OrderStatus = 'C';
    SimCopy(r.ModifyDate, now.date);
    SimCopy(r.ModifyTime, now.time);
    ReportOrder(o);
    if (opens) ReportFund(a);
}

// Fills the resting client orders that the synthetic depth crosses, at their
// own prices.
void CSimExchange::Impl::Cross(int instrIdx, const SimTime& now)
{
    InstrumentState& ins = instr[instrIdx];
    for (int side = 0; side < 2; ++side) {
        const bool buy = side == 0;  // resting client buys against synthetic asks
        for (;;) {
            Level* lv = nullptr;
            int64_t key = 0;
            if (buy) {
                if (ins.bids.empty()) break;
                lv = &ins.bids.begin()->second;
                key = ins.bids.begin()->first;
            } else {
                if (ins.asks.empty()) break;
                lv = &ins.asks.begin()->second;
                key = ins.asks.begin()->first;
            }
            while (lv->head < lv->q.size() && lv->live > 0) {
                OrderState& o = orders[lv->q[lv->head]];
                if (!o.working) {
                    ++lv->head;
                    continue;
                }
                // Best synthetic level the order reaches.
                const SimLevel* syn = buy ? ins.market->Asks() : ins.market->Bids();
                int si = -1;
                for (int i = 0; i < kSimDepth; ++i)
                    if (syn[i].qty > 0) {
                        si = i;
                        break;
                    }
                if (si < 0) break;
                const int64_t synKey = Key(ins, syn[si].price);
                if (buy ? synKey > key : synKey < key) break;
                const int got = ins.market->Take(buy ? 'S' : 'B', syn[si].price, MaxFill(o));
                if (got <= 0) break;
                const double price = Px(ins, o.key);
                char matchId[31];
                NextMatchId(matchId);
                Fill(o, price, got, matchId, now);
                lv->live -= got;
                if (!o.working) {
                    o.resting = false;
                    ++lv->head;
                }
                RecordTrade(ins, price, got, buy ? 'S' : 'B',
                            o.rec.OCFlag == 'O' ? got : -got, now);
            }
            const bool empty = lv->head >= lv->q.size() || lv->live <= 0;
            if (empty) {
                if (buy)
                    ins.bids.erase(ins.bids.begin());
                else
                    ins.asks.erase(ins.asks.begin());
                continue;
            }
            break;  // the best level is left and not crossed any more
        }
    }
}

SimResult CSimExchange::Impl::Cancel(const char* investor, stKVEXOrderCancelReq& req,
                                     const SimTime& now)
{
    auto ai = accountIndex.find(View(investor));
    if (ai == accountIndex.end()) return kSimLoginFailed;
    const int accIdx = ai->second;
    OrderState* o = nullptr;
    if (req.OrderSysID[0]) {
        std::string_view id = View(req.OrderSysID);
        if (id.size() != 12) return kSimOrderNotFound;
        int64_t n = 0;
        for (char ch : id) {
            if (ch < '0' || ch > '9') return kSimOrderNotFound;
            n = n * 10 + (ch - '0');
        }
        n -= kSysIdBase;
        if (n < 1 || n > static_cast<int64_t>(orders.size())) return kSimOrderNotFound;
        o = &orders[static_cast<size_t>(n - 1)];
    } else {
        const int ii = FindInstrument(View(req.InstrumentID));
        if (ii < 0 || !req.OrderRef[0]) return kSimOrderNotFound;
        auto it = byRef.find(RefKey{req.SessionID, accIdx, ii, std::string(View(req.OrderRef))});
        if (it == byRef.end()) return kSimOrderNotFound;
        o = &orders[it->second];
    }
    if (o->acc != accIdx) return kSimOrderNotFound;
    if (!o->working) return kSimOrderFinished;
    SimCopy(req.OrderID, o->rec.OrderID);
    SimCopy(req.OrderSysID, o->rec.OrderSysID);
    Finish(*o, now);
    return kSimSuccess;
}

void CSimExchange::Impl::FillQuot(size_t index, stKVEXQuot& q, const SimTime& now) const
{
    std::memset(&q, 0, sizeof q);
    if (index >= instr.size()) return;
    const InstrumentState& ins = instr[index];
    ins.market->FillQuot(q, now);
    // Merge each side's synthetic levels (best first) with the clients' levels.
    for (int side = 0; side < 2; ++side) {
        const bool bid = side == 0;
        const QuotPrice* px = bid ? kBidPrice : kAskPrice;
        const QuotQty* qt = bid ? kBidQty : kAskQty;
        SimLevel syn[kSimDepth];
        int ns = 0;
        for (int i = 0; i < kSimDepth; ++i)
            if (q.*qt[i] > 0) syn[ns++] = SimLevel{q.*px[i], q.*qt[i]};
        SimLevel client[kSimDepth];
        int nc = 0;
        auto collect = [&](const auto& book) {
            for (auto it = book.begin(); it != book.end() && nc < kSimDepth; ++it)
                if (it->second.live > 0)
                    client[nc++] = SimLevel{it->second.price, Clamp32(it->second.live)};
        };
        if (bid)
            collect(ins.bids);
        else
            collect(ins.asks);
        SimLevel out[kSimDepth] = {};
        int n = 0, i = 0, j = 0;
        while (n < kSimDepth && (i < ns || j < nc)) {
            if (j >= nc) {
                out[n++] = syn[i++];
                continue;
            }
            if (i >= ns) {
                out[n++] = client[j++];
                continue;
            }
            const int64_t ks = Key(ins, syn[i].price), kc = Key(ins, client[j].price);
            if (ks == kc) {
                int64_t sum = static_cast<int64_t>(syn[i].qty) + client[j].qty;
                out[n++] = SimLevel{syn[i].price, Clamp32(sum)};
                ++i;
                ++j;
            } else if (bid ? ks > kc : ks < kc) {
                out[n++] = syn[i++];
            } else {
                out[n++] = client[j++];
            }
        }
        for (int k = 0; k < kSimDepth; ++k) {
            q.*px[k] = out[k].price;
            q.*qt[k] = out[k].qty;
        }
    }
}

// ---------------------------------------------------------------------------

CSimExchange::CSimExchange(const SimConfig& config, uint64_t seed, const std::string& tradingDay,
                           CSimEventSink* sink)
    : m_impl(new Impl(config, seed, tradingDay, sink))
{
}

CSimExchange::~CSimExchange() = default;

const SimConfig& CSimExchange::Config() const { return m_impl->config; }
const std::string& CSimExchange::TradingDay() const { return m_impl->tradingDay; }

const AccountConfig* CSimExchange::FindAccount(const char* investor) const
{
    const Account* a = m_impl->FindAccount(investor);
    return a ? a->cfg : nullptr;
}

SimResult CSimExchange::CheckLogin(const char* investor, const char* password) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a || !password || a->cfg->password != password) return kSimLoginFailed;
    return kSimSuccess;
}

SimResult CSimExchange::ChangePassword(const char* investor, const char* oldPassword,
                                       const char* newPassword)
{
    Account* a = m_impl->FindAccount(investor);
    if (!a) return kSimLoginFailed;
    if (!oldPassword || a->cfg->password != oldPassword) return kSimWrongPassword;
    if (!newPassword || !newPassword[0]) return kSimBadPassword;
    try {
        a->cfg->password = newPassword;
    } catch (...) {
        return kSimBadRequest;
    }
    return kSimSuccess;
}

SimResult CSimExchange::InsertOrder(const char* investor, int64_t sessionId,
                                    stKVEXInputOrder& order, const SimTime& now)
{
    uint32_t booked = 0;
    const SimResult result = m_impl->Book(investor, sessionId, order, now, booked);
    if (result.ok()) m_impl->Work(booked, now);
    return result;
}

SimResult CSimExchange::BookOrder(const char* investor, int64_t sessionId,
                                  stKVEXInputOrder& order, const SimTime& now, uint32_t& booked)
{
    return m_impl->Book(investor, sessionId, order, now, booked);
}

void CSimExchange::WorkOrder(uint32_t booked, const SimTime& now) { m_impl->Work(booked, now); }

SimResult CSimExchange::CancelOrder(const char* investor, stKVEXOrderCancelReq& req,
                                    const SimTime& now)
{
    try {
        return m_impl->Cancel(investor, req, now);
    } catch (...) {
        return kSimBadRequest;
    }
}

void CSimExchange::Tick(const SimTime& now)
{
    try {
        for (InstrumentState& in : m_impl->instr) in.market->Step(now);
        for (size_t i = 0; i < m_impl->instr.size(); ++i) m_impl->Cross(static_cast<int>(i), now);
    } catch (...) {
    }
}

void CSimExchange::AnnounceMarketStatus()
{
    if (!m_impl->sink) return;
    for (const ExchangeConfig& e : m_impl->config.exchanges) {
        stKVEXMarketStatusNty n;
        std::memset(&n, 0, sizeof n);
        n.MarketStatus = '2';
        SimCopy(n.MarketStatusDesc, kSimTextContinuousTrading);
        SimCopy(n.ExchangeID, e.id);
        m_impl->sink->OnMarketStatus(n);
    }
}

size_t CSimExchange::InstrumentCount() const { return m_impl->instr.size(); }

int CSimExchange::FindInstrument(const char* instrumentId) const
{
    return m_impl->FindInstrument(View(instrumentId));
}

const CSimMarket& CSimExchange::Market(size_t index) const
{
    if (index >= m_impl->instr.size()) return *m_impl->nullMarket;
    return *m_impl->instr[index].market;
}

void CSimExchange::FillQuot(size_t index, stKVEXQuot& quot, const SimTime& now) const
{
    m_impl->FillQuot(index, quot, now);
}

void CSimExchange::QueryOrders(const char* investor, const char* instrument,
                               const char* exchange, std::vector<stKVEXOrder>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        for (uint32_t idx : a->orders) {
            const OrderState& o = m_impl->orders[idx];
            const InstrumentConfig& c = *m_impl->instr[o.instr].cfg;
            if (Matches(instrument, c.id) && Matches(exchange, c.exchange)) out.push_back(o.rec);
        }
    } catch (...) {
    }
}

void CSimExchange::QueryTrades(const char* investor, const char* instrument,
                               const char* exchange, std::vector<stKVEXTrade>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        for (const stKVEXTrade& t : a->trades) {
            if ((!instrument || !instrument[0] || View(t.InstrumentID) == instrument) &&
                (!exchange || !exchange[0] || View(t.ExchangeID) == exchange))
                out.push_back(t);
        }
    } catch (...) {
    }
}

void CSimExchange::QueryPositions(const char* investor, const char* instrument,
                                  const char* exchange, std::vector<stKVEXPosi>& out,
                                  const SimTime& now) const
{
    (void)now;
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        for (int p : a->slots) {
            if (p < 0) continue;
            const Position& pos = a->positions[p];
            const InstrumentConfig& c = *m_impl->instr[pos.instr].cfg;
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            out.emplace_back();
            m_impl->MakePosi(*a, pos, out.back());
        }
    } catch (...) {
    }
}

void CSimExchange::QueryPositionDetails(const char* investor, const char* instrument,
                                        const char* exchange, std::vector<stKVEXPosiDetail>& out,
                                        const SimTime& now) const
{
    (void)now;
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        for (int p : a->slots) {
            if (p < 0) continue;
            const Position& pos = a->positions[p];
            const InstrumentConfig& c = *m_impl->instr[pos.instr].cfg;
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            for (const Lot& l : pos.lots) {
                out.emplace_back();
                m_impl->MakeDetail(*a, pos, l, out.back());
            }
        }
    } catch (...) {
    }
}

void CSimExchange::QueryFund(const char* investor, std::vector<stKVEXFund>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        out.emplace_back();
        m_impl->MakeFund(*a, out.back());
    } catch (...) {
    }
}

namespace {
// Decimal places of a tick: 1 -> 0, 0.5 -> 1, 0.02 -> 2.
double TickDecimals(double tick)
{
    int d = 0;
    double t = tick;
    while (d < 8 && std::fabs(t - std::round(t)) > 1e-9 * std::max(1.0, std::fabs(t))) {
        t *= 10;
        ++d;
    }
    return d;
}
}  // namespace

void CSimExchange::QueryInstruments(const char* instrument, const char* exchange,
                                    std::vector<stKVEXInstrument>& out) const
{
    try {
        for (const InstrumentConfig& c : m_impl->config.instruments) {
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            out.emplace_back();
            stKVEXInstrument& r = out.back();
            std::memset(&r, 0, sizeof r);
            SimCopy(r.InstrumentID, c.id);
            SimCopy(r.InstrumentName, c.name);
            r.FeeType = c.feeType;
            r.FeeRate = c.openFee;
            r.MarginRateType = c.marginType;
            r.MarginRate = c.longMarginRate;
            r.DailyPriceLimit = c.limitRate;
            r.TradeUnit = c.multiplier;
            r.MinMovement = c.tick;
            r.PriceScale = TickDecimals(c.tick);
            r.PriceCoefficient = 1;
            r.InstrumentStatus = '2';
            r.Currency = 'C';  // CNY; the member holds one character
            r.PriceMultiply = 1;
            SimCopy(r.GoodsName, c.product);
            SimCopy(r.ExchangeID, c.exchange);
            r.InstrumentType = c.type;
            SimCopy(r.UnderlyingInstrID, c.underlying);
            r.StrikePrice = c.strike;
            r.OptionsType = c.optionType;
            r.CloseFeeRate = c.closeFee;
            r.CloseTodayFeeRate = c.closeTodayFee;
            SimCopy(r.ExpiredDate, c.expireDate);
            SimCopy(r.OpenDate, c.openDate);
            SimCopy(r.DeliveryDate, c.deliveryDate);
            r.ShortAllowed = 1;
        }
    } catch (...) {
    }
}

void CSimExchange::QueryExchanges(const char* exchange, std::vector<stKVEXExchange>& out) const
{
    try {
        for (const ExchangeConfig& e : m_impl->config.exchanges) {
            if (!Matches(exchange, e.id)) continue;
            out.emplace_back();
            stKVEXExchange& r = out.back();
            std::memset(&r, 0, sizeof r);
            SimCopy(r.ExchangeID, e.id);
            SimCopy(r.ExchangeName, e.name);
        }
    } catch (...) {
    }
}

void CSimExchange::QueryProducts(const char* exchange, char instrumentType, const char* product,
                                 std::vector<stKVEXProduct>& out) const
{
    try {
        for (const ProductConfig& p : m_impl->config.products) {
            if (!Matches(exchange, p.exchange) || !Matches(product, p.id)) continue;
            if (instrumentType != 0 && instrumentType != p.type) continue;
            out.emplace_back();
            stKVEXProduct& r = out.back();
            std::memset(&r, 0, sizeof r);
            SimCopy(r.ExchangeID, p.exchange);
            r.InstrumentType = p.type;
            SimCopy(r.ProductID, p.id);
            SimCopy(r.ProductName, p.name);
        }
    } catch (...) {
    }
}

void CSimExchange::QueryFeeRates(const char* investor, const char* exchange,
                                 const char* instrument,
                                 std::vector<stKVEXInvestorFeeRate>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        for (const InstrumentConfig& c : m_impl->config.instruments) {
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            out.emplace_back();
            stKVEXInvestorFeeRate& r = out.back();
            std::memset(&r, 0, sizeof r);
            SimCopy(r.InvestorID, a->cfg->id);
            SimCopy(r.ExchangeID, c.exchange);
            SimCopy(r.InstrumentID, c.id);
            r.FeeType = c.feeType;
            r.FeeRate = c.openFee;
            r.CloseFeeRate = c.closeFee;
            r.CloseTodayFeeRate = c.closeTodayFee;
        }
    } catch (...) {
    }
}

void CSimExchange::QueryMarginRates(const char* investor, const char* exchange,
                                    const char* instrument,
                                    std::vector<stKVEXInvestorMarginRate>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    try {
        for (const InstrumentConfig& c : m_impl->config.instruments) {
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            out.emplace_back();
            stKVEXInvestorMarginRate& r = out.back();
            std::memset(&r, 0, sizeof r);
            SimCopy(r.InvestorID, a->cfg->id);
            SimCopy(r.ExchangeID, c.exchange);
            SimCopy(r.InstrumentID, c.id);
            r.MarginRateType = c.marginType;
            r.LongMarginRate = c.longMarginRate;
            r.ShortMarginRate = c.shortMarginRate;
        }
    } catch (...) {
    }
}

void CSimExchange::QueryExchangeMarginRates(const char* exchange, const char* instrument,
                                            std::vector<stKVEXExchangeMarginRate>& out) const
{
    try {
        for (const InstrumentConfig& c : m_impl->config.instruments) {
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            out.emplace_back();
            stKVEXExchangeMarginRate& r = out.back();
            std::memset(&r, 0, sizeof r);
            SimCopy(r.ExchangeID, c.exchange);
            SimCopy(r.InstrumentID, c.id);
            r.MarginRateType = c.marginType;
            r.LongMarginRate = c.longMarginRate;
            r.ShortMarginRate = c.shortMarginRate;
        }
    } catch (...) {
    }
}

void CSimExchange::QueryQuotes(const char* instrument, const char* exchange,
                               std::vector<stKVEXQuot>& out, const SimTime& now) const
{
    try {
        for (size_t i = 0; i < m_impl->instr.size(); ++i) {
            const InstrumentConfig& c = *m_impl->instr[i].cfg;
            if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
            out.emplace_back();
            m_impl->FillQuot(i, out.back(), now);
        }
    } catch (...) {
    }
}

}  // namespace kvexsim
