// The synthetic market of one instrument: limits, the seeded walk and its
// depth, the day's statistics, bars, day bars, trade details and the snapshot.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "sim/SimMarket.h"

// Counts heap allocations while g_countAllocs is set (Step, Take and FillQuot
// must not allocate).
namespace {
// Set only around the code under measurement in the allocation test, and read by operator new
// below. The test sets and reads it on one thread, so the relaxed load is enough.
std::atomic<bool> g_countAllocs{false};
// Total of operator new calls made while g_countAllocs was true. The allocation test zeroes it
// before each measured section.
std::atomic<long> g_allocs{0};
}  // namespace

// Replaces the global allocator for the whole test binary so every heap allocation, the market's
// included, can be counted. Allocations are always served by malloc and released by free, whether
// or not counting is on.
void* operator new(std::size_t n)
{
    if (g_countAllocs.load(std::memory_order_relaxed)) g_allocs.fetch_add(1);
    // A zero-byte request is turned into one byte. malloc(0) may return null, which would
    // otherwise throw bad_alloc for a legal request.
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined, the compiler would take free() of a pointer from
// operator new for a mismatch.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
// The sized form also releases through free, so every pointer from the replaced operator new goes
// back to malloc's heap whichever delete the compiler picks.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using kvexsim::CSimMarket;
using kvexsim::InstrumentConfig;
using kvexsim::kSimDepth;
using kvexsim::SimLevel;
using kvexsim::SimTime;
using kvexsim::quot::stKVEXDayData;
using kvexsim::quot::stKVEXMinData;
using kvexsim::quot::stKVEXTradeDetailData;

// The trading day given to most markets here, and the date expected back in quotes, bars, details
// and day bars.
const char kDay[] = "2025-05-07";

// Fixes id, exchange and product so later tests can compare against "xx2509" and "SHFE". A
// preClose of 0 is the case where the day bars test expects the earlier days to close at
// preSettle.
InstrumentConfig Instrument(double tick, double preSettle, double limitRate, int multiplier = 10,
                            double preClose = 0, int64_t preOI = 50000)
{
    InstrumentConfig c;
    c.id = "xx2509";
    c.exchange = "SHFE";
    c.product = "xx";
    c.tick = tick;
    c.preSettle = preSettle;
    c.preClose = preClose;
    c.limitRate = limitRate;
    c.multiplier = multiplier;
    c.preOI = preOI;
    return c;
}

// Builds a SimTime whose seconds and text agree. For example, At(9, 31, 7) gives 34267 seconds and
// "09:31:07". Hours wrap modulo 24, so At(24 * 3600 + 5) reads "00:00:05", and the date is always
// kDay.
SimTime At(int seconds)
{
    SimTime t;
    t.seconds = seconds;
    std::snprintf(t.date, sizeof t.date, "%s", kDay);
    const unsigned u = static_cast<unsigned>(seconds);
    std::snprintf(t.time, sizeof t.time, "%02u:%02u:%02u", u / 3600 % 24, u / 60 % 60, u % 60);
    return t;
}

SimTime At(int h, int m, int s) { return At(h * 3600 + m * 60 + s); }

// Minute of the day from kvexsim::SimNow(). For example, 10:00:59 gives 600.
int WallMinute() { return kvexsim::SimNow().seconds / 60; }

// The pre-history lies on the minutes before construction: builds until the
// wall-clock minute is the same before and after, and returns that minute.
template <class Build>
int BuildInOneMinute(Build build)
{
    // If the minute rolls over during build, the objects are built again (the callers reset their
    // pointers), so the minute returned is the one every market in the batch saw.
    for (;;) {
        const int before = WallMinute();
        build();
        if (WallMinute() == before) return before;
    }
}

// Joins kDay and a time with a space. For example, "23:40" becomes "2025-05-07 23:40", which the
// range bounds use as a prefix.
std::string DayTime(const char* hhmmss) { return std::string(kDay) + " " + hhmmss; }

stKVEXQuot Quot(const CSimMarket& m, const SimTime& now)
{
    stKVEXQuot q;
    m.FillQuot(q, now);
    return q;
}

// Null bounds are passed through unchanged, so callers that give no range ask MinBars for the
// whole history.
std::vector<stKVEXMinData> Bars(const CSimMarket& m, int minutes, const char* from = nullptr,
                                const char* to = nullptr)
{
    std::vector<stKVEXMinData> out;
    m.MinBars(minutes, from, to, out);
    return out;
}

std::vector<stKVEXTradeDetailData> Details(const CSimMarket& m, const char* date = nullptr)
{
    std::vector<stKVEXTradeDetailData> out;
    m.TradeDetails(date, out);
    return out;
}

// atoi stops at the ':', so "2025-05-07 23:45:00" gives 23 * 60 + 45 = 1425. The string must have
// this fixed layout.
int MinuteOf(const char* dateTime)  // "YYYY-MM-DD HH:MM:SS"
{
    return std::atoi(dateTime + 11) * 60 + std::atoi(dateTime + 14);
}

// ---------------------------------------------------------------------------
// Limits

struct LimitCase {
    const char* name;
    double tick, preSettle, rate;
    double upper, lower;
};

TEST(SimMarketLimits, RoundInwardsOntoTicks)
{
    // In the rate-above-1 case, 100 * (1 - 1.5) is -50, so the lower limit is held at one tick
    // (1). The upper is 100 * 2.5 = 250. With tick 5, 12 * 1.9 = 22.8 rounds down to 20.
    const LimitCase cases[] = {
        {"tick 0.2", 0.2, 3887.4, 0.1, 4276.0, 3498.8},  // 4276.14 down, 3498.66 up
        // Limits lying exactly on a tick, where the division lands a hair off.
        {"upper on a tick", 0.2, 324, 0.05, 340.2, 307.8},
        {"lower on a tick", 0.2, 1740, 0.08, 1879.2, 1600.8},
        {"tick 1", 1, 3333, 0.07, 3566, 3100},  // 3566.31 down, 3099.69 up
        {"tick 1 exact", 1, 3500, 0.05, 3675, 3325},
        {"tick 5 floor", 5, 12, 0.9, 20, 5},  // lower never below one tick
        {"rate above 1", 1, 100, 1.5, 250, 1},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSimMarket m(Instrument(c.tick, c.preSettle, c.rate), kDay, 1);
        EXPECT_NEAR(m.UpperLimit(), c.upper, 1e-9);
        EXPECT_NEAR(m.LowerLimit(), c.lower, 1e-9);
        // Both limits must lie on the tick grid even after rounding, including the cases where the
        // product falls exactly on a tick.
        EXPECT_TRUE(m.OnTick(m.UpperLimit()));
        EXPECT_TRUE(m.OnTick(m.LowerLimit()));
        EXPECT_TRUE(m.InLimits(m.UpperLimit()));
        EXPECT_TRUE(m.InLimits(m.LowerLimit()));
        // One tick beyond either limit is refused, so InLimits is inclusive at the limits
        // themselves and at nothing past them.
        EXPECT_FALSE(m.InLimits(m.UpperLimit() + c.tick));
        EXPECT_FALSE(m.InLimits(m.LowerLimit() - c.tick));
        // Half a tick off the grid is rejected, while seven whole ticks above the lower limit is
        // accepted. The grid is thus checked across the range, not only at the limits.
        EXPECT_FALSE(m.OnTick(m.UpperLimit() - c.tick / 2));
        EXPECT_TRUE(m.OnTick(m.LowerLimit() + 7 * c.tick));
    }
}

// ---------------------------------------------------------------------------
// The walk

void ExpectSameQuot(const stKVEXQuot& a, const stKVEXQuot& b, int step)
{
// Compares each member byte for byte. ModifyDate and ModifyTime are skipped because they carry the
// read time, which differs between a and b by design.
#define EXPECT_SAME_MEMBER_(name) \
    if (std::strcmp(#name, "ModifyDate") != 0 && std::strcmp(#name, "ModifyTime") != 0) { \
        EXPECT_EQ(0, std::memcmp(&a.name, &b.name, sizeof a.name)) \
            << #name << " at step " << step; \
    }
    // KVEX_REC_Quot invokes the macro once per stKVEXQuot member, so a member added there is
    // compared here without editing this test.
    KVEX_REC_Quot(EXPECT_SAME_MEMBER_)
#undef EXPECT_SAME_MEMBER_
}

TEST(SimMarketWalk, SameSeedGivesTheSameMarketWhateverTheClock)
{
    const InstrumentConfig instr = Instrument(0.2, 3887.4, 0.1, 300, 3880.0);
    std::unique_ptr<CSimMarket> a, b, other;
    // All three markets are built in one wall-clock minute, so their pre-history covers the same
    // minutes. Any difference must then come from the seed, not the clock.
    BuildInOneMinute([&] {
        a.reset(new CSimMarket(instr, kDay, 42));
        b.reset(new CSimMarket(instr, kDay, 42));
        other.reset(new CSimMarket(instr, kDay, 43));
    });

    int differing = 0;
    // Step 0 compares the state straight after construction, pre-history included, before any live
    // step.
    for (int i = 0; i < 400; ++i) {
        // a and b step at different hours and read at different times.
        const SimTime ta = At(9, 0, i);
        // b runs at 14:30 with three-second strides while a runs at 09:00 with one-second strides.
        // Identical quotes therefore show that the walk's values ignore the time given to Step and
        // FillQuot.
        const SimTime tb = At(14, 30, 3 * i);
        if (i > 0) {
            a->Step(ta);
            b->Step(tb);
            other->Step(ta);
        }
        const stKVEXQuot qa = Quot(*a, ta);
        ExpectSameQuot(qa, Quot(*b, tb), i);
        const stKVEXQuot qo = Quot(*other, ta);
        // Counts the steps where seed 43 shows a different price, quantity or best bid size. More
        // than 100 of the 400 must differ, so the seed really drives the walk.
        if (qo.Price != qa.Price || qo.Qty != qa.Qty || qo.BidQty != qa.BidQty) ++differing;
        // Stops at the first mismatching step so one divergence does not flood the log with
        // hundreds of follow-on failures.
        if (HasFailure()) return;
    }
    EXPECT_GT(differing, 100);

    // The trade details must match too, down to match IDs, so the seed also fixes the IDs and the
    // buy/sell flags.
    const auto da = Details(*a), db = Details(*b);
    ASSERT_EQ(da.size(), db.size());
    for (size_t i = 0; i < da.size(); ++i) {
        EXPECT_STREQ(da[i].MatchID, db[i].MatchID);
        EXPECT_EQ(da[i].Price, db[i].Price);
        EXPECT_EQ(da[i].Qty, db[i].Qty);
        EXPECT_EQ(da[i].BSFlag, db[i].BSFlag);
    }
}

struct WalkCase {
    const char* name;
    double tick, preSettle, rate;
    int steps;
    bool reachesLimits;
};

// Depth around the price: bids falling and asks rising one tick apart, the
// best ask one tick above the best bid, levels present exactly where they lie
// inside the limits.
void ExpectDepthShape(const CSimMarket& m)
{
    // The expected layout puts bids at last - i * tick and asks at last + (i + 1) * tick. With
    // last 1000, tick 1 and limits 998..1002, bids are 1000, 999 and 998 and asks are 1001 and
    // 1002. All other levels must be zero.
    const SimLevel* bids = m.Bids();
    const SimLevel* asks = m.Asks();
    const double tick = m.Tick();
    EXPECT_NEAR(bids[0].price, m.LastPrice(), 1e-9);
    // At the upper limit no ask lies inside the limits, so the one-tick spread is checked only
    // when an ask exists.
    if (asks[0].qty > 0) {
        EXPECT_NEAR(asks[0].price - bids[0].price, tick, 1e-9);
    }
    for (int side = 0; side < 2; ++side) {
        const SimLevel* levels = side == 0 ? bids : asks;
        for (int i = 0; i < kSimDepth; ++i) {
            const double expected =
                side == 0 ? m.LastPrice() - i * tick : m.LastPrice() + (i + 1) * tick;
            if (m.InLimits(expected)) {
                EXPECT_NEAR(levels[i].price, expected, 1e-9) << "side " << side << " level " << i;
                EXPECT_GT(levels[i].qty, 0) << "side " << side << " level " << i;
                EXPECT_TRUE(m.OnTick(levels[i].price));
            } else {
                // A level whose price would fall outside the limits must be zero in both price and
                // quantity, never a clamped price.
                EXPECT_EQ(levels[i].price, 0) << "side " << side << " level " << i;
                EXPECT_EQ(levels[i].qty, 0) << "side " << side << " level " << i;
            }
        }
    }
}

TEST(SimMarketWalk, PricesStayOnTicksInsideTheLimits)
{
    // In the off-tick case, 3512 * 1.004 = 3526.048 rounds down to 3525 and 3512 * 0.996 =
    // 3497.952 rounds up to 3500. The walk then has only six prices and must reach both ends
    // within 3000 steps.
    const WalkCase cases[] = {
        {"index-like tick 0.2", 0.2, 3887.4, 0.1, 3000, false},
        {"tight limit", 1, 1000, 0.002, 3000, true},  // 998..1002: the clamp works
        {"preSettle off the tick", 5, 3512, 0.004, 3000, true},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSimMarket m(Instrument(c.tick, c.preSettle, c.rate), kDay, 7);
        bool sawUpper = false, sawLower = false;
        double prev = m.LastPrice();
        for (int i = 0; i < c.steps; ++i) {
            // Every step uses the same time: per the walk test, the clock does not drive the
            // price.
            m.Step(At(10, 0, 0));
            const double p = m.LastPrice();
            ASSERT_TRUE(m.OnTick(p)) << p << " at step " << i;
            ASSERT_TRUE(m.InLimits(p)) << p << " at step " << i;
            // A single step may move the last price by at most three ticks. The 1e-9 absorbs
            // floating error in the difference.
            ASSERT_LE(std::fabs(p - prev), 3 * c.tick + 1e-9) << "step " << i;
            prev = p;
            // Flags whether the walk ever touched each limit. For the tight cases this proves the
            // clamp lets the price sit exactly on a limit.
            sawUpper |= std::fabs(p - m.UpperLimit()) < 1e-9;
            sawLower |= std::fabs(p - m.LowerLimit()) < 1e-9;
            ExpectDepthShape(m);
            if (HasFailure()) return;
        }
        const stKVEXQuot q = Quot(m, At(10, 0, 0));
        // The day's high and low, which include any pre-history, must also stay within the limits.
        EXPECT_TRUE(m.InLimits(q.HighestPrice) && m.InLimits(q.LowestPrice));
        if (c.reachesLimits) {
            EXPECT_TRUE(sawUpper);
            EXPECT_TRUE(sawLower);
        }
    }
}

// ---------------------------------------------------------------------------
// Depth

TEST(SimMarketDepth, TakeConsumesExactlyUntilTheNextStep)
{
    // A rate of 0.5 puts the limits about 1943.7 away from 3887.4, so all ten levels on both sides
    // exist whatever the step does.
    CSimMarket m(Instrument(0.2, 3887.4, 0.5), kDay, 3);  // wide limits: ten full levels
    m.Step(At(10, 0, 0));
    const double tick = 0.2;
    // Prices and sizes are captured after the step because Step rebuilds the depth, and the takes
    // below must see this exact book.
    const double bid2 = m.Bids()[1].price;
    const int bid2Qty = m.Bids()[1].qty;
    const double ask1 = m.Asks()[0].price;
    const double ask5 = m.Asks()[4].price;
    const int ask5Qty = m.Asks()[4].qty;
    ASSERT_GT(bid2Qty, 1);
    ASSERT_GT(ask5Qty, 1);

    // An incoming sell takes from the bids, an incoming buy from the asks.
    EXPECT_EQ(m.Take('B', bid2, 1), 1);
    // Take's side letter names the book side consumed: 'B' draws from the bids and 'S' from the
    // asks, at the exact level price.
    EXPECT_EQ(m.Bids()[1].qty, bid2Qty - 1);
    // Asking for more than remains fills only what is left (bid2Qty - 1) and returns that count
    // instead of the request.
    EXPECT_EQ(m.Take('B', bid2, bid2Qty + 100), bid2Qty - 1);
    EXPECT_EQ(m.Bids()[1].qty, 0);
    // An emptied level yields nothing and stays at zero rather than being refilled before the next
    // step.
    EXPECT_EQ(m.Take('B', bid2, 5), 0);
    // Taking all but one lot from the fifth ask leaves exactly one, which the snapshot below must
    // report as AskQty5.
    EXPECT_EQ(m.Take('S', ask5, ask5Qty - 1), ask5Qty - 1);
    EXPECT_EQ(m.Asks()[4].qty, 1);

    const double bid1 = m.Bids()[0].price;
    // Each entry must return 0 and leave the book as it is. The "below" and "above" entries lie
    // one level past the tenth (kSimDepth) level.
    const struct {
        const char* what;
        char side;
        double price;
        int qty;
    } refused[] = {
        {"bid price on the ask side", 'S', bid1, 1},
        {"ask price on the bid side", 'B', ask1, 1},
        {"between ticks", 'B', bid1 - tick / 2, 1},
        {"below the tenth level", 'B', bid1 - kSimDepth * tick, 1},
        {"above the tenth ask", 'S', ask1 + kSimDepth * tick, 1},
        {"no quantity", 'B', bid1, 0},
        {"negative quantity", 'B', bid1, -5},
        {"unknown side", 'X', bid1, 1},
        {"not a number", 'B', std::nan(""), 1},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(m.Take(r.side, r.price, r.qty), 0) << r.what;
    }

    // The snapshot reads the depth as the takes left it, not a fresh one, and the untouched best
    // bid is reported as it stands.
    const stKVEXQuot q = Quot(m, At(10, 0, 1));
    EXPECT_EQ(q.BidQty2, 0);
    EXPECT_EQ(q.AskQty5, 1);
    EXPECT_EQ(q.BidQty, m.Bids()[0].qty);

    // The next step rebuilds a full book around the new price, so takes last only until then.
    m.Step(At(10, 0, 2));
    ExpectDepthShape(m);
}

// ---------------------------------------------------------------------------
// The day's statistics

TEST(SimMarketDay, StatisticsAddUpSyntheticAndRecordedTrades)
{
    const int mult = 300;
    CSimMarket m(Instrument(0.2, 3887.4, 0.1, mult, 3880.0, 20000), kDay, 11);
    stKVEXQuot q = Quot(m, At(10, 0, 0));
    // The first snapshot already includes the pre-history's trades, so the running sums start from
    // its totals rather than from zero.
    int64_t volume = q.QtyTotal;
    double amount = q.Amount;
    // Match IDs are decimal strings, compared as numbers to check they rise strictly.
    long long match = std::atoll(q.MatchID);
    double prev = q.Price;

    for (int i = 0; i < 400; ++i) {
        const SimTime now = At(10, 0, i);
        int64_t oiBefore = q.OI;
        // At i = 25, 75, ..., 375 a recorded trade replaces the step: eight client trades in all,
        // with only i = 75 closing more than is open.
        if (i % 50 == 25) {
            // A client's trade; the second one closes more than is open.
            const int oiChange = i == 75 ? -1000000 : -3;
            // The price comes from the third bid, so the recorded trade moves the last price below
            // the walk's current one.
            const double price = m.Bids()[2].price;
            m.RecordTrade(price, 7, 'S', oiChange, now);
            q = Quot(m, now);
            EXPECT_DOUBLE_EQ(q.Price, price);
            EXPECT_EQ(q.Qty, 7);
            EXPECT_EQ(q.BSFlag, 'S');
            // Open interest is held at zero: at i = 75 the change of -1000000 leaves OI at 0
            // instead of going negative.
            EXPECT_EQ(q.OI, std::max<int64_t>(0, oiBefore + oiChange));
        } else {
            m.Step(now);
            q = Quot(m, now);
            // The flag must follow the direction of a price change: 'B' on a rise, 'S' on a fall.
            // An unchanged price is not checked.
            if (q.Price != prev) {
                EXPECT_EQ(q.BSFlag, q.Price > prev ? 'B' : 'S') << "step " << i;
            }
        }
        volume += q.Qty;
        // Amount is price times quantity times multiplier. For example, 3880 * 7 * 300 = 8,148,000
        // for one seven-lot trade.
        amount += q.Price * q.Qty * mult;
        ASSERT_EQ(q.QtyTotal, volume) << "step " << i;
        // The tolerance is relative, because the summed amount grows to many millions and repeated
        // addition gathers rounding error.
        ASSERT_NEAR(q.Amount, amount, 1e-9 * amount) << "step " << i;
        EXPECT_GE(q.HighestPrice, q.Price);
        EXPECT_GE(q.Price, q.LowestPrice);
        EXPECT_GE(q.HighestPrice, q.OpenPrice);
        EXPECT_GE(q.OpenPrice, q.LowestPrice);
        EXPECT_GE(q.OI, 0);
        // Match IDs rise strictly across synthetic steps and recorded trades alike, so both draw
        // from one counter.
        EXPECT_GT(std::atoll(q.MatchID), match) << "step " << i;
        match = std::atoll(q.MatchID);
        prev = q.Price;
    }

    // The bars and the trade details hold the same trades as the statistics.
    int64_t barVolume = 0;
    double barAmount = 0;
    const auto bars = Bars(m, 1);
    for (const stKVEXMinData& b : bars) {
        barVolume += b.QtyTotal;
        barAmount += b.Amount;
    }
    // Summed over all 1-minute bars, volume and amount must equal the day's totals, so every
    // trade, pre-history included, lands in exactly one bar.
    EXPECT_EQ(barVolume, q.QtyTotal);
    EXPECT_NEAR(barAmount, q.Amount, 1e-9 * q.Amount);
    ASSERT_FALSE(bars.empty());
    // The last bar carries the current open interest and last price, including recorded trades.
    EXPECT_EQ(bars.back().OI, q.OI);
    EXPECT_DOUBLE_EQ(bars.back().ClosePrice, q.Price);

    const auto details = Details(m);
    ASSERT_FALSE(details.empty());
    int64_t detailVolume = 0;
    for (const auto& d : details) detailVolume += d.Qty;
    EXPECT_EQ(detailVolume, q.QtyTotal);  // fewer than the cap so far
    const stKVEXTradeDetailData& last = details.back();
    EXPECT_STREQ(last.MatchID, q.MatchID);
    EXPECT_STREQ(last.Date, kDay);
    // Step 399 ran at 10:00:00 plus 399 seconds, so the newest detail is stamped 10:06:39.
    EXPECT_STREQ(last.Time, At(10, 0, 399).time);
    EXPECT_DOUBLE_EQ(last.Price, q.Price);
    EXPECT_EQ(last.Qty, q.Qty);
    EXPECT_EQ(last.BSFlag, q.BSFlag);

    std::vector<stKVEXDayData> days;
    // Asking for today alone must give one day bar that mirrors the live snapshot's open, high,
    // low, close, volume and OI.
    m.DayBars(kDay, kDay, days);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_DOUBLE_EQ(days[0].OpenPrice, q.OpenPrice);
    EXPECT_DOUBLE_EQ(days[0].HighestPrice, q.HighestPrice);
    EXPECT_DOUBLE_EQ(days[0].LowestPrice, q.LowestPrice);
    EXPECT_DOUBLE_EQ(days[0].ClosePrice, q.Price);
    EXPECT_EQ(days[0].QtyTotal, q.QtyTotal);
    EXPECT_EQ(days[0].OI, q.OI);
}

// ---------------------------------------------------------------------------
// Bars

TEST(SimMarketBars, PreHistoryCoversTheTwoHoursBeforeConstruction)
{
    std::unique_ptr<CSimMarket> m;
    const int minute =
        BuildInOneMinute([&] { m.reset(new CSimMarket(Instrument(1, 3500, 0.05), kDay, 5)); });
    // The pre-history spans at most 120 minutes and never crosses midnight. Built at 00:45 it
    // gives 45 bars; built at 10:00 it gives bars for 08:00 through 09:59.
    const int count = std::min(minute, 120);

    const auto bars = Bars(*m, 1);
    ASSERT_EQ(bars.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Bars are oldest first and end at the minute just before construction, with no gaps.
        EXPECT_EQ(MinuteOf(bars[i].DateTime), minute - count + i);
        EXPECT_EQ(std::string(bars[i].DateTime).substr(0, 11), std::string(kDay) + " ");
        // Offset 16 is the seconds part of "YYYY-MM-DD HH:MM:SS", which must always be ":00" for a
        // bar start.
        EXPECT_STREQ(bars[i].DateTime + 16, ":00");
        EXPECT_GT(bars[i].QtyTotal, 0);
    }
    // Built in the first minute after midnight there is no pre-history, so the per-bar checks
    // below have nothing to test.
    if (count == 0) return;

    // Each bar's trade details lie in its minute and add up to its volume.
    std::vector<int64_t> detailVolume(count, 0);
    for (const auto& d : Details(*m)) {
        // d.Time is "HH:MM:SS", so atoi at offsets 0 and 3 yields hour and minute. Subtracting the
        // first bar's minute gives the bar index.
        const int i = (std::atoi(d.Time) * 60 + std::atoi(d.Time + 3)) - (minute - count);
        ASSERT_TRUE(i >= 0 && i < count) << d.Time;
        detailVolume[i] += d.Qty;
    }
    for (int i = 0; i < count; ++i) EXPECT_EQ(detailVolume[i], bars[i].QtyTotal) << i;

    // The live market goes on from the last bar's close.
    const stKVEXQuot q = Quot(*m, At(12, 0, 0));
    // No step has run since construction, so the live price still equals the last pre-history
    // close.
    EXPECT_DOUBLE_EQ(m->LastPrice(), bars.back().ClosePrice);
    // The day's open is the first pre-history bar's open, so the pre-history counts as part of
    // today.
    EXPECT_DOUBLE_EQ(q.OpenPrice, bars.front().OpenPrice);
    EXPECT_EQ(q.OI, bars.back().OI);
}

// Trades from 23:40:00 to 23:59:40, every 20 seconds, and one client trade.
class SimMarketLateBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int minute = BuildInOneMinute(
            [&] { m.reset(new CSimMarket(Instrument(1, 3500, 0.05, 10), kDay, 9)); });
        // If the market was built at 23:41 or later, the pre-history would already occupy minutes
        // from 23:40 on and the per-minute volumes below would not add up.
        if (minute > 23 * 60 + 40) GTEST_SKIP() << "the pre-history reaches 23:40";
        // The loop makes sixty steps at 20-second spacing, three per minute. s / 60 maps each step
        // to minute 0..19 after 23:40.
        for (int s = 0; s < 20 * 60; s += 20) {
            const SimTime now = At(23, 40, s);
            m->Step(now);
            minuteVolume[s / 60] += Quot(*m, now).Qty;
            // At 23:47:20 a 50-lot client trade stamped 23:47:30 is added, so minute 7 holds three
            // synthetic trades and one recorded trade.
            if (s == 7 * 60 + 20) {
                m->RecordTrade(m->LastPrice(), 50, 'B', 10, At(23, 47, 30));
                minuteVolume[7] += 50;
            }
        }
    }

    std::unique_ptr<CSimMarket> m;
    // Expected volume per minute from 23:40 to 23:59, indexed like the loop above.
    int64_t minuteVolume[20] = {};
};

TEST_F(SimMarketLateBars, TradesGoToTheBarOfTheirMinute)
{
    const auto bars = Bars(*m, 1, DayTime("23:40").c_str());
    // Exactly twenty bars from 23:40, one per minute, because the SetUp guard keeps the
    // pre-history earlier.
    ASSERT_EQ(bars.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(MinuteOf(bars[i].DateTime), 23 * 60 + 40 + i);
        EXPECT_EQ(bars[i].QtyTotal, minuteVolume[i]) << bars[i].DateTime;
    }

    // The clock goes back: the trade joins the last bar.
    const size_t before = Bars(*m, 1).size();
    // 00:00:05 sorts before the last bar's minute, so no new bar is opened. The trade is added to
    // the 23:59 bar.
    m->Step(At(0, 0, 5));
    const int qty = Quot(*m, At(0, 0, 5)).Qty;
    const auto after = Bars(*m, 1);
    ASSERT_EQ(after.size(), before);
    EXPECT_EQ(after.back().QtyTotal, minuteVolume[19] + qty);
    EXPECT_DOUBLE_EQ(after.back().ClosePrice, m->LastPrice());
}

TEST_F(SimMarketLateBars, LongerBarsAggregateTheirMinutes)
{
    const auto ones = Bars(*m, 1);
    for (int minutes : {5, 15}) {
        SCOPED_TRACE(minutes);
        size_t next = 0;  // next 1-minute bar to account for
        for (const stKVEXMinData& bar : Bars(*m, minutes)) {
            const int start = MinuteOf(bar.DateTime);
            // Longer bars start on multiples of their length from midnight. For example, 23:45 is
            // minute 1425, which divides by both 5 and 15.
            EXPECT_EQ(start % minutes, 0) << bar.DateTime;
            EXPECT_STREQ(bar.DateTime + 16, ":00");
            ASSERT_LT(next, ones.size());
            EXPECT_DOUBLE_EQ(bar.OpenPrice, ones[next].OpenPrice) << bar.DateTime;
            // low starts far above any price so the first 1-minute bar sets it.
            double high = 0, low = 1e300, amount = 0;
            int64_t volume = 0;
            // Consumes the 1-minute bars whose minute lies in [start, start + minutes), in order.
            // Each must then be used by exactly one longer bar.
            for (; next < ones.size() && MinuteOf(ones[next].DateTime) < start + minutes; ++next) {
                high = std::max(high, ones[next].HighestPrice);
                low = std::min(low, ones[next].LowestPrice);
                volume += ones[next].QtyTotal;
                amount += ones[next].Amount;
            }
            // Close and OI come from the last minute consumed, not from the bar's nominal end.
            const stKVEXMinData& lastOne = ones[next - 1];
            EXPECT_DOUBLE_EQ(bar.HighestPrice, high) << bar.DateTime;
            EXPECT_DOUBLE_EQ(bar.LowestPrice, low) << bar.DateTime;
            EXPECT_DOUBLE_EQ(bar.ClosePrice, lastOne.ClosePrice) << bar.DateTime;
            EXPECT_EQ(bar.QtyTotal, volume) << bar.DateTime;
            EXPECT_NEAR(bar.Amount, amount, 1e-9 * amount) << bar.DateTime;
            EXPECT_EQ(bar.OI, lastOne.OI) << bar.DateTime;
        }
        // Every 1-minute bar was consumed, so the longer bars cover the history without gaps or
        // overlap.
        EXPECT_EQ(next, ones.size());
    }
}

TEST_F(SimMarketLateBars, RangesAreInclusiveAndBoundsComparePrefixes)
{
    const size_t all = Bars(*m, 1).size();
    const std::string d = kDay;
    const struct {
        int minutes;
        std::string from, to;
        bool nullBounds;
        // Bounds compare as prefixes and are inclusive. "... 23:49:00" admits the 23:49 bar, and
        // "... 23:5" admits 23:50 through 23:59: ten bars.
        size_t count;  // SIZE_MAX: every 1-minute bar
        const char* first;
    } cases[] = {
        {1, d + " 23:45:00", d + " 23:49:00", false, 5, "23:45:00"},
        {1, d + " 23:45:00", d + " 23:49:59", false, 5, "23:45:00"},
        {1, d + " 23:5", "", false, 10, "23:50:00"},
        {1, d, d, false, SIZE_MAX, nullptr},
        {1, "", "", true, SIZE_MAX, nullptr},
        {1, "2025", "2025-05", false, SIZE_MAX, nullptr},
        {5, d + " 23:47", d + " 23:59", false, 2, "23:50:00"},
        {5, d + " 23:45:00", d + " 23:45:00", false, 1, "23:45:00"},
        {15, d + " 23:45:00", "", true, 1, "23:45:00"},
        {1, "2025-05-08", "", false, 0, nullptr},
        {1, "", "2025-05-06", false, 0, nullptr},
        {1, d + " 23:50", d + " 23:45", false, 0, nullptr},
        {2, "", "", true, 0, nullptr},
        {0, "", "", true, 0, nullptr},
        {60, "", "", true, 0, nullptr},
        {-5, "", "", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " [" + c.from + "," + c.to + "]");
        // Cases marked nullBounds pass nullptr for an empty bound. The others pass an empty
        // string, and "" must also mean unbounded (as in the "23:5" case).
        const char* from = c.nullBounds && c.from.empty() ? nullptr : c.from.c_str();
        const char* to = c.nullBounds && c.to.empty() ? nullptr : c.to.c_str();
        const auto bars = Bars(*m, c.minutes, from, to);
        EXPECT_EQ(bars.size(), c.count == SIZE_MAX ? all : c.count);
        if (c.first != nullptr && !bars.empty()) {
            EXPECT_EQ(bars[0].DateTime, DayTime(c.first));
        }
    }
}

// ---------------------------------------------------------------------------
// Day bars

int WeekDay(const char* date)  // 0 = Sunday
{
    // mktime normalises the fields and fills in tm_wday. Noon and tm_isdst = -1 keep a
    // daylight-saving shift from moving the date to a neighbouring day.
    std::tm tm = {};
    tm.tm_year = std::atoi(date) - 1900;
    tm.tm_mon = std::atoi(date + 5) - 1;
    tm.tm_mday = std::atoi(date + 8);
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    return tm.tm_wday;
}

TEST(SimMarketDayBars, TwentyEarlierWeekdaysThenToday)
{
    const struct {
        const char* day;
        double preClose;  // 0: the earlier days end at preSettle
        const char* first;
        const char* lastEarlier;
    } cases[] = {
        {"2025-05-07", 3510, "2025-04-09", "2025-05-06"},  // Wednesday
        {"2025-05-05", 0, "2025-04-07", "2025-05-02"},     // Monday: Friday before
        {"2025-01-06", 3490, "2024-12-09", "2025-01-03"},  // across the year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        CSimMarket m(Instrument(1, 3500, 0.05, 10, c.preClose, 77777), c.day, 21);
        // One step gives today's bar a live trade, so its close can be compared with the last
        // price.
        m.Step(At(10, 0, 0));
        std::vector<stKVEXDayData> days;
        m.DayBars(nullptr, nullptr, days);
        // Twenty earlier weekdays plus today, oldest first.
        ASSERT_EQ(days.size(), 21u);
        EXPECT_STREQ(days[0].Date, c.first);
        EXPECT_STREQ(days[19].Date, c.lastEarlier);
        EXPECT_STREQ(days[20].Date, c.day);
        for (size_t i = 0; i < days.size(); ++i) {
            const stKVEXDayData& d = days[i];
            SCOPED_TRACE(d.Date);
            if (i > 0) {
                EXPECT_GT(std::strcmp(d.Date, days[i - 1].Date), 0);
            }
            EXPECT_NE(WeekDay(d.Date), 0);
            EXPECT_NE(WeekDay(d.Date), 6);
            EXPECT_GE(d.HighestPrice, std::max(d.OpenPrice, d.ClosePrice));
            EXPECT_LE(d.LowestPrice, std::min(d.OpenPrice, d.ClosePrice));
            EXPECT_GT(d.LowestPrice, 0);
            EXPECT_TRUE(m.OnTick(d.OpenPrice) && m.OnTick(d.HighestPrice) &&
                        m.OnTick(d.LowestPrice) && m.OnTick(d.ClosePrice));
            EXPECT_GT(d.QtyTotal, 0);
            EXPECT_STREQ(d.InstrumentID, "xx2509");
            EXPECT_STREQ(d.ExchangeID, "SHFE");
        }
        // The day before today closes at preClose, or at preSettle (3500) when preClose is 0. It
        // also carries preOI as its open interest.
        EXPECT_DOUBLE_EQ(days[19].ClosePrice, c.preClose > 0 ? c.preClose : 3500);
        EXPECT_EQ(days[19].OI, 77777);
        EXPECT_DOUBLE_EQ(days[20].ClosePrice, m.LastPrice());
    }
}

TEST(SimMarketDayBars, RangesComparePrefixes)
{
    CSimMarket m(Instrument(1, 3500, 0.05), kDay, 21);
    const struct {
        const char* from;
        const char* to;
        size_t count;
    } cases[] = {
        {"2025-04", "2025-04", 16},  // April's weekdays from the 9th
        {kDay, kDay, 1},             // today
        {"2025-05-06", "", 2},
        {"2025-05-06", "2025-05-06", 1},
        {"2025-05-08", nullptr, 0},
        {nullptr, "2025-04-09", 1},
        {"2025-05-06", "2025-05-01", 0},
    };
    for (const auto& c : cases) {
        std::vector<stKVEXDayData> days;
        m.DayBars(c.from, c.to, days);
        EXPECT_EQ(days.size(), c.count)
            << (c.from ? c.from : "null") << ".." << (c.to ? c.to : "null");
    }
}

// ---------------------------------------------------------------------------
// Trade details

TEST(SimMarketTradeDetails, KeepTheMostRecentTwentyThousandOldestFirst)
{
    CSimMarket m(Instrument(1, 3500, 0.05), kDay, 13);
    // 20500 steps at one time produce more trades than the 20000 details kept, so the oldest ones
    // must have been dropped.
    for (int i = 0; i < 20500; ++i) m.Step(At(10, 0, 0));
    const auto details = Details(m);
    ASSERT_EQ(details.size(), 20000u);
    const long long last = std::atoll(Quot(m, At(10, 0, 0)).MatchID);
    EXPECT_EQ(std::atoll(details.back().MatchID), last);
    for (size_t i = 1; i < details.size(); ++i) {
        // Consecutive details differ by exactly one in match ID: each step made one trade and none
        // were lost inside the kept window.
        ASSERT_EQ(std::atoll(details[i].MatchID), std::atoll(details[i - 1].MatchID) + 1) << i;
    }
    EXPECT_STREQ(details.front().Date, kDay);
    EXPECT_STREQ(details.front().InstrumentID, "xx2509");

    EXPECT_EQ(Details(m, "").size(), 20000u);
    EXPECT_EQ(Details(m, kDay).size(), 20000u);
    EXPECT_TRUE(Details(m, "2025-05-06").empty());
    // Unlike bar ranges, a detail date must match the whole date: "2025-05" finds nothing. An
    // empty string behaves like null.
    EXPECT_TRUE(Details(m, "2025-05").empty());
}

// ---------------------------------------------------------------------------
// The snapshot

TEST(SimMarketQuot, FillsEveryMemberWithinItsBounds)
{
    InstrumentConfig instr = Instrument(0.2, 3887.4, 0.1, 300, 3880.0, 12345);
    // Both strings exceed the quote's fields, so the snapshot and the history must cut them to fit
    // with a terminator.
    instr.id = "IF2506-with-a-far-too-long-identifier";
    instr.exchange = "CFFEX-and-far-too-long-as-well";
    CSimMarket m(instr, kDay, 17);
    m.Step(At(9, 31, 0));
    // Takes more than the fourth bid can hold, which empties it (checked below as bidQty[3] == 0).
    m.Take('B', m.Bids()[3].price, 1000);

    stKVEXQuot q;
    // Filling with 0x5A before FillQuot makes any member it fails to write show up in the string
    // and value checks.
    std::memset(&q, 0x5A, sizeof q);  // nothing may stay unset
    const SimTime now = At(9, 31, 7);
    m.FillQuot(q, now);
    EXPECT_STREQ(q.TradeDate, kDay);
    EXPECT_STREQ(q.InstrumentID, instr.id.substr(0, sizeof q.InstrumentID - 1).c_str());
    EXPECT_STREQ(q.ExchangeID, instr.exchange.substr(0, sizeof q.ExchangeID - 1).c_str());
    EXPECT_STREQ(q.ModifyDate, kDay);
    EXPECT_STREQ(q.ModifyTime, "09:31:07");
    EXPECT_NE(q.MatchID[0], '\0');
    EXPECT_LT(std::strlen(q.MatchID), sizeof q.MatchID);
    EXPECT_DOUBLE_EQ(q.Price, m.LastPrice());
    EXPECT_GT(q.Qty, 0);
    EXPECT_TRUE(q.BSFlag == 'B' || q.BSFlag == 'S');
    // The settlement price stays 0 in the live snapshot.
    EXPECT_EQ(q.SettlePrice, 0);
    EXPECT_DOUBLE_EQ(q.PreClose, 3880.0);
    EXPECT_DOUBLE_EQ(q.PreSettle, 3887.4);
    EXPECT_EQ(q.PreOI, 12345);
    EXPECT_DOUBLE_EQ(q.HighLimit, m.UpperLimit());
    EXPECT_DOUBLE_EQ(q.LowLimit, m.LowerLimit());
    EXPECT_GT(q.OpenPrice, 0);
    EXPECT_GT(q.QtyTotal, 0);
    EXPECT_GT(q.Amount, 0);

    // Gathers the separately named level members into index order so they can be compared with
    // Bids() and Asks() in one loop.
    const double bidPrice[] = {q.BidPrice,  q.BidPrice2, q.BidPrice3, q.BidPrice4, q.BidPrice5,
                               q.BidPrice6, q.BidPrice7, q.BidPrice8, q.BidPrice9, q.BidPrice10};
    const double askPrice[] = {q.AskPrice,  q.AskPrice2, q.AskPrice3, q.AskPrice4, q.AskPrice5,
                               q.AskPrice6, q.AskPrice7, q.AskPrice8, q.AskPrice9, q.AskPrice10};
    const int bidQty[] = {q.BidQty,  q.BidQty2, q.BidQty3, q.BidQty4, q.BidQty5,
                          q.BidQty6, q.BidQty7, q.BidQty8, q.BidQty9, q.BidQty10};
    const int askQty[] = {q.AskQty,  q.AskQty2, q.AskQty3, q.AskQty4, q.AskQty5,
                          q.AskQty6, q.AskQty7, q.AskQty8, q.AskQty9, q.AskQty10};
    for (int i = 0; i < kSimDepth; ++i) {
        EXPECT_EQ(bidPrice[i], m.Bids()[i].price) << i;
        EXPECT_EQ(bidQty[i], m.Bids()[i].qty) << i;
        EXPECT_EQ(askPrice[i], m.Asks()[i].price) << i;
        EXPECT_EQ(askQty[i], m.Asks()[i].qty) << i;
    }
    EXPECT_EQ(bidQty[3], 0);  // taken

    // The history's records are bounded the same way.
    const auto details = Details(m);
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(std::strlen(details.back().InstrumentID), sizeof q.InstrumentID - 1);
    std::vector<stKVEXDayData> days;
    m.DayBars(kDay, kDay, days);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(std::strlen(days[0].ExchangeID), sizeof q.ExchangeID - 1);
}

// A trading day that is not a date still gives bounded records.
TEST(SimMarketQuot, OddTradingDayStaysBounded)
{
    // A day string longer than ten characters is used as is, cut to the ten characters the records
    // hold.
    CSimMarket m(Instrument(1, 3500, 0.05), "not-a-date-at-all-really", 1);
    m.Step(At(10, 0, 0));
    const auto bars = Bars(m, 1);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(std::string(bars.back().DateTime).substr(0, 11), "not-a-date ");
    // DateTime keeps its 19-character layout even when the day is not a date.
    EXPECT_EQ(std::strlen(bars.back().DateTime), 19u);
    std::vector<stKVEXDayData> days;
    m.DayBars(nullptr, nullptr, days);
    ASSERT_EQ(days.size(), 1u);  // no earlier days without a date to count back from
    EXPECT_STREQ(days[0].Date, "not-a-date");
}

// ---------------------------------------------------------------------------
// Odd configurations and inputs

TEST(SimMarketRobustness, OddConfigurationsStillGiveASaneMarket)
{
    // Every case below feeds invalid configuration. The market must still produce finite limits
    // and a positive lower limit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double tick, preSettle, rate;
    } cases[] = {
        {"zero tick", 0, 3500, 0.05},   {"negative tick", -1, 3500, 0.05},
        {"zero preSettle", 1, 0, 0.05}, {"negative rate", 1, 3500, -0.3},
        {"no limit rate", 1, 3500, 0},  {"NaN preSettle", 1, nan, 0.05},
        {"NaN rate", 1, 3500, nan},     {"huge preSettle", 1, 1e300, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimMarket m(Instrument(c.tick, c.preSettle, c.rate), kDay, 2);
        EXPECT_TRUE(std::isfinite(m.UpperLimit()) && std::isfinite(m.LowerLimit()));
        EXPECT_GE(m.UpperLimit(), m.LowerLimit());
        EXPECT_GT(m.LowerLimit(), 0);
        for (int i = 0; i < 50; ++i) {
            m.Step(At(10, 0, i));
            // Each step also sends a NaN price, a negative quantity, a price far above the limits,
            // and takes at NaN or 1e300. After all of that the last price must still lie within
            // the limits.
            m.RecordTrade(nan, 1, 'B', 0, At(10, 0, i));
            m.RecordTrade(m.LastPrice(), -4, 'B', 0, At(10, 0, i));
            m.RecordTrade(1e300, 3, 'B', 0, At(10, 0, i));
            m.Take('B', nan, 1);
            m.Take('S', 1e300, 1);
            ASSERT_TRUE(m.InLimits(m.LastPrice())) << m.LastPrice();
        }
        const stKVEXQuot q = Quot(m, At(10, 1, 0));
        // Price and amount must stay finite, so any rejected trade never entered the totals.
        EXPECT_TRUE(std::isfinite(q.Price) && std::isfinite(q.Amount));
        EXPECT_GE(q.QtyTotal, 0);
    }
}

// ---------------------------------------------------------------------------
// Allocation

TEST(SimMarketAllocation, StepTakeAndQuoteAllocateNothingOnceTheDetailsAreFull)
{
    CSimMarket m(Instrument(1, 3500, 0.05), kDay, 19);
    const SimTime now = At(23, 59, 59);
    // 20100 steps fill the 20000-entry detail store, so later trades replace old ones instead of
    // growing storage.
    for (int i = 0; i < 20100; ++i) m.Step(now);

    stKVEXQuot q;
    g_allocs = 0;
    g_countAllocs = true;
    for (int i = 0; i < 2000; ++i) {
        m.Step(now);
        // Exercises Take, RecordTrade and FillQuot alongside Step, all within the counted section.
        m.Take('S', m.Asks()[1].price, 3);
        m.RecordTrade(m.LastPrice(), 2, 'B', 1, now);
        m.FillQuot(q, now);
    }
    g_countAllocs = false;
    EXPECT_EQ(g_allocs.load(), 0);

    // The counter sees the market's own allocations.
    g_countAllocs = true;
    // Details builds a vector, so a nonzero count here shows the hook really sees the market's
    // allocations and the zero above is meaningful.
    const auto details = Details(m);
    g_countAllocs = false;
    EXPECT_GT(g_allocs.load(), 0);
}

}  // namespace
