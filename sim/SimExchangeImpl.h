// The simulated exchange's state and its implementation object, shared by the
// files that each do one of its jobs:
//
//   SimExchange.cpp     construction, accounts, the market step, the public calls
//   SimPositions.cpp    position, position-detail and fund records
//   SimOrderEntry.cpp   order entry (book, then work), cancels, finishing orders
//   SimFills.cpp        one fill: positions, lots, money, the trade record
//   SimMatching.cpp     matching against clients' orders and the synthetic depth,
//                       resting orders, the book crossed by a moving market
//   SimDepthMerge.cpp   the quote: synthetic depth merged with the clients' book
//   SimQueries.cpp      the investor's own business and the reference data
//
// Bookkeeping choices:
//   - A plain close 'C' on an exchange without close-today (anything but SHFE
//     and INE) closes earlier positions first, then today's.
//   - Position records stay once created, also when closed out (Qty 0): they
//     carry the day's closing volume, amount and profit. Detail lots are the
//     open lots: a lot closed out entirely leaves the detail list.
//   - Prices are keyed in whole ticks (SimTick); orders are kept in arrival
//     order and found by their OrderSysID, which is a number of our own:
//     100000000000 + the order's sequence.
//
// Internal to the simulator library; nothing outside sim/ includes it.
#ifndef SIM_SIMEXCHANGEIMPL_H
#define SIM_SIMEXCHANGEIMPL_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/SimDepth.h"
#include "sim/SimExchange.h"
#include "sim/SimJournal.h"
#include "sim/SimText.h"
#include "sim/SimTick.h"

namespace kvexsim {
namespace engine {

const int kToday = 0;                       // position date class '1'
const int kEarlier = 1;                     // position date class '2'
const int64_t kSysIdBase = 100000000000LL;  // OrderSysID = base + order sequence (12 digits)

template <size_t N>
std::string_view View(const char (&src)[N])
{
    return std::string_view(src, strnlen(src, N));
}
inline std::string_view View(const char* src)
{
    return src ? std::string_view(src) : std::string_view();
}
// An empty or null filter matches everything.
inline bool Matches(const char* filter, const std::string& value)
{
    return !filter || !filter[0] || value == filter;
}

inline uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

inline int32_t Clamp32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// One open lot: an opening fill (or an earlier position from the config).
struct Lot {
    double price = 0;        // open price
    double base = 0;         // price profits of the day count from: preSettle for earlier lots
    int qty = 0;             // opened
    int left = 0;            // still open
    double margin = 0;       // margin of the open part
    double fee = 0;          // open fee
    double closedPL = 0;     // against the open price
    double closeByDate = 0;  // against base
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
    int64_t preQty = 0;       // earlier quantity at the start of the day
    int64_t frozen = 0;       // frozen by working close orders
    double frozenAmount = 0;  // their value at the order prices
    double sumOpen = 0;       // sum of open price * left over the lots
    double sumBase = 0;       // sum of base * left over the lots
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
    uint32_t idx = 0;  // position in arrival order
    int acc = 0;
    int instr = 0;
    int64_t key = 0;  // limit price in ticks
    bool working = false;
    bool resting = false;
    double frozenMargin = 0;  // open orders: still frozen
    double frozenFee = 0;
    int closeFrozen[2] = {0, 0};  // close orders: frozen per date class, earlier used first
    double unitAmount = 0;        // close orders: frozen value per lot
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
    SimTick tick;  // of the configuration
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

// A report taken down for the sink: kind O order, T trade, P position, F fund.
struct PendingReport {
    char kind;
    int acc;
    union {
        stKVEXOrder order;
        stKVEXTrade trade;
        stKVEXPosi posi;
        stKVEXFund fund;
    };
};

}  // namespace engine

using namespace engine;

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
    CSimJournal* journal = nullptr;      // calls that change the books go here first
    std::vector<PendingReport> pending;  // reports not yet handed to the sink
    InstrumentConfig nullInstrument;
    std::unique_ptr<CSimMarket> nullMarket;

    Impl(const SimConfig& cfg, uint64_t seed, const std::string& day, CSimEventSink* s,
         int startMinute);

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
    int64_t Key(const InstrumentState& in, double price) const { return in.tick.Ticks(price); }
    // The price of a key, formed as the market forms its own: a limit accepted
    // a hair off its tick rests and fills at the tick.
    double Px(const InstrumentState& in, int64_t key) const { return in.tick.Price(key); }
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

    // Records of positions and funds (SimPositions.cpp)
    void MakePosi(const Account& a, const Position& p, stKVEXPosi& r) const;
    template <class Visit>
    void EachPosition(const Account& a, const char* instrument, const char* exchange,
                      Visit visit) const;
    void MakeDetail(const Account& a, const Position& p, const Lot& l, stKVEXPosiDetail& r) const;
    void MakeFund(const Account& a, stKVEXFund& r) const;
    double FreeBalance(const Account& a) const
    {
        stKVEXFund f;
        MakeFund(a, f);
        return f.FreeBalance;
    }

    // Reports. Each is taken down as it happens (the record as it stands then)
    // and handed to the sink by Deliver once the call that caused it has done
    // all its bookkeeping, so that a sink that fails cannot leave a fill half
    // booked. Reports a failing sink did not take stay for the next Deliver.
    void ReportOrder(const OrderState& o)
    {
        if (!sink) return;
        PendingReport& e = NewReport('O', o.acc);
        e.order = o.rec;
    }
    void ReportTrade(int acc, const stKVEXTrade& t)
    {
        if (!sink) return;
        PendingReport& e = NewReport('T', acc);
        e.trade = t;
    }
    void ReportPosi(const Account& a, const Position& p)
    {
        if (!sink) return;
        MakePosi(a, p, NewReport('P', AccountIndex(a)).posi);
    }
    void ReportFund(const Account& a)
    {
        if (!sink) return;
        MakeFund(a, NewReport('F', AccountIndex(a)).fund);
    }
    PendingReport& NewReport(char kind, int acc)
    {
        pending.emplace_back();
        PendingReport& e = pending.back();
        e.kind = kind;
        e.acc = acc;
        return e;
    }
    int AccountIndex(const Account& a) const { return static_cast<int>(&a - accounts.data()); }
    // Hands the reports taken down to the sink, in order.
    void Deliver();

    // Order entry and cancels (SimOrderEntry.cpp), fills (SimFills.cpp), matching
    // against the book and the synthetic depth (SimMatching.cpp)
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
    // The synthetic depth merged with the clients' book (SimDepthMerge.cpp)
    void FillQuot(size_t index, stKVEXQuot& q, const SimTime& now) const;
};

}  // namespace kvexsim

#endif
