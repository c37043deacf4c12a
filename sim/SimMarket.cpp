// The synthetic market of one instrument. Prices are held in whole ticks and
// turned into prices (ticks * tick) only at the edges, so every price handed
// out is a multiple of the tick.
//
// Randomness: three std::mt19937_64 streams derived from the seed (the live
// walk and its depth, the pre-history of the day, the earlier days). The
// engine's output is specified by the standard and integers are derived from
// it here by plain integer arithmetic, so the same seed gives the same market
// on every machine. Every Step draws the same number of values.
#include "sim/SimMarket.h"
#include "sim/SimText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kvexsim {

namespace {

const size_t kMaxDetails = 20000;
const int kPreHistoryMinutes = 120;
const int kPreHistoryTradesPerMinute = 4;
const int kEarlierDays = 20;
const int kMinutesPerDay = 1440;
// Prices beyond this many ticks are not meaningful; keeps the integer
// arithmetic far from overflow whatever the configuration says.
const double kMaxTicks = 1e12;

// Stream separators: each stream gets its own engine seeded from seed ^ salt.
const uint64_t kPreHistorySalt = 0x9E3779B97F4A7C15ULL;
const uint64_t kDaySalt = 0xD1B54A32D192ED03ULL;

// A uniform integer in [0, n) from one raw draw: the high half of raw * n
// (no division, which would cost more than the draw itself).
inline uint64_t Below(uint64_t raw, uint64_t n)
{
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<uint64_t>((static_cast<Wide>(raw) * n) >> 64);
}

// The same from 32 bits of a draw (each half of a draw gives one value).
inline uint32_t Below32(uint32_t raw, uint32_t n)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(raw) * n) >> 32);
}
inline uint32_t High(uint64_t raw) { return static_cast<uint32_t>(raw >> 32); }
inline uint32_t Low(uint64_t raw) { return static_cast<uint32_t>(raw); }

// Whole ticks of a price given in ticks as a double, within the sane range.
int64_t ToTicks(double ticks)
{
    if (!(ticks >= 1)) return 1;  // NaN included
    if (ticks > kMaxTicks) ticks = kMaxTicks;
    return static_cast<int64_t>(ticks);
}

int MinuteOf(int seconds)
{
    int minute = seconds / 60;
    if (seconds < 0) minute = 0;
    return std::min(minute, kMinutesPerDay - 1);
}

int ClampSeconds(int seconds) { return std::max(0, std::min(seconds, kMinutesPerDay * 60 - 1)); }

// Writes value (0..99) as two digits.
char* Put2(char* p, int value)
{
    *p++ = static_cast<char>('0' + value / 10 % 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
}

// "HH:MM:SS" of seconds since midnight.
char* PutTime(char* p, int seconds)
{
    seconds = ClampSeconds(seconds);
    p = Put2(p, seconds / 3600);
    *p++ = ':';
    p = Put2(p, seconds / 60 % 60);
    *p++ = ':';
    return Put2(p, seconds % 60);
}

void FormatTime(char (&dst)[9], int seconds) { *PutTime(dst, seconds) = '\0'; }

// Minute of the day on the local wall clock.
int WallClockMinute()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    if (localtime_r(&now, &tm) == nullptr) return 0;
    return MinuteOf(tm.tm_hour * 3600 + tm.tm_min * 60);
}

template <size_t N>
void FormatMatch(char (&dst)[N], int64_t match)
{
    if (match <= 0) {
        dst[0] = '\0';
        return;
    }
    std::snprintf(dst, N, "%lld", static_cast<long long>(match));
}

// Inclusive range test of a "YYYY-MM-DD[ HH:MM:SS]" value: an empty or null
// bound is open, a shorter bound compares on its own length.
bool InRange(const char* value, const char* from, const char* to, size_t width)
{
    if (from != nullptr && from[0] != '\0') {
        const size_t n = std::min(std::strlen(from), width);
        if (std::strncmp(value, from, n) < 0) return false;
    }
    if (to != nullptr && to[0] != '\0') {
        const size_t n = std::min(std::strlen(to), width);
        if (std::strncmp(value, to, n) > 0) return false;
    }
    return true;
}

}  // namespace

CSimMarket::CSimMarket(const InstrumentConfig& instrument, const std::string& tradingDay,
                       uint64_t seed, int startMinute)
    : m_instrument(instrument),
      m_tradingDay(tradingDay),
      m_upperLimit(0),
      m_lowerLimit(0),
      m_last(0),
      m_bids(),
      m_asks(),
      m_tick(instrument.tick),
      m_upperTicks(1),
      m_lowerTicks(1),
      m_anchorTicks(1),
      m_startTicks(1),
      m_lastTicks(1),
      m_bid1Ticks(1),
      m_ask1Ticks(2),
      m_rng(seed),
      m_traded(false),
      m_openTicks(0),
      m_highTicks(0),
      m_lowTicks(0),
      m_lastQty(0),
      m_bsFlag('B'),
      m_volume(0),
      m_amount(0),
      m_oi(instrument.preOI > 0 ? instrument.preOI : 0),
      m_matchSeq(0),
      m_lastMatch(0),
      m_detailHead(0)
{
    const double tickSize = m_tick.Size();
    double preSettle = instrument.preSettle;
    if (!std::isfinite(preSettle) || preSettle <= 0) preSettle = tickSize;
    double preClose = instrument.preClose;
    if (!std::isfinite(preClose) || preClose <= 0) preClose = preSettle;
    double rate = instrument.limitRate;
    if (!std::isfinite(rate) || rate < 0) rate = 0;

    // A small allowance so that a limit lying on a tick is not lost to the
    // representation error of the division.
    const double eps = 1e-7;
    m_upperTicks = ToTicks(std::floor(preSettle * (1 + rate) / tickSize + eps));
    m_lowerTicks = ToTicks(std::ceil(preSettle * (1 - rate) / tickSize - eps));
    if (m_upperTicks < m_lowerTicks) m_upperTicks = m_lowerTicks;
    m_upperLimit = Px(m_upperTicks);
    m_lowerLimit = Px(m_lowerTicks);
    m_anchorTicks = ClampTicks(ToTicks(std::round(preSettle / tickSize)));
    m_startTicks = ClampTicks(ToTicks(std::round(preClose / tickSize)));
    m_lastTicks = m_startTicks;
    m_last = Px(m_lastTicks);

    m_bars.reserve(kMinutesPerDay);
    LayDayBars(seed);
    LayPreHistory(startMinute >= 0 ? MinuteOf(startMinute * 60) : WallClockMinute(), seed);
    BuildDepth();
}

bool CSimMarket::OnTick(double price) const { return m_tick.OnTick(price); }

bool CSimMarket::InLimits(double price) const
{
    if (!std::isfinite(price)) return false;
    const double tol = m_tick.Tolerance(price);
    return price >= m_lowerLimit - tol && price <= m_upperLimit + tol;
}

int64_t CSimMarket::ClampTicks(int64_t ticks) const
{
    return std::max(m_lowerTicks, std::min(ticks, m_upperTicks));
}

// Five draws: size of the move, its direction, quantity, aggressor coin and
// change of open interest. The direction leans back towards preSettle the
// further the price has gone, so a long run does not settle on a limit.
CSimMarket::WalkMove CSimMarket::DrawMove(std::mt19937_64& rng) const
{
    const uint64_t rSize = rng();
    const uint64_t rSign = rng();
    const uint64_t rQty = rng();
    const uint64_t rCoin = rng();
    const uint64_t rOI = rng();

    const uint64_t s = Below(rSize, 100);
    const int64_t size = s < 40 ? 0 : s < 88 ? 1 : s < 97 ? 2 : 3;
    const int64_t half = std::max<int64_t>(1, (m_upperTicks - m_lowerTicks) / 2);
    const int64_t away = std::max(-half, std::min(m_lastTicks - m_anchorTicks, half));
    const int64_t upPerMille = 500 - 300 * away / half;
    const int64_t move = static_cast<int64_t>(Below(rSign, 1000)) < upPerMille ? size : -size;

    WalkMove w;
    w.ticks = ClampTicks(m_lastTicks + move);
    w.qty = Below32(Low(rQty), 100) < 85 ? 1 + static_cast<int>(Below32(High(rQty), 10))
                                         : 11 + static_cast<int>(Below32(High(rQty), 90));
    if (w.ticks > m_lastTicks) {
        w.bsFlag = 'B';
    } else if (w.ticks < m_lastTicks) {
        w.bsFlag = 'S';
    } else {
        w.bsFlag = (rCoin & 1) != 0 ? 'B' : 'S';
    }
    w.oiChange = static_cast<int>(Below(rOI, 2 * static_cast<uint64_t>(w.qty) + 1)) - w.qty;
    return w;
}

// Best bid at the last price, best ask one tick above; ten levels a side one
// tick apart, deeper levels larger. One draw per level gives both sides'
// quantities. Levels beyond the limits stay empty but still draw, so the
// number of draws is fixed.
void CSimMarket::BuildDepth()
{
    m_bid1Ticks = m_lastTicks;
    m_ask1Ticks = m_lastTicks + 1;
    for (int i = 0; i < kSimDepth; ++i) {
        const uint32_t span = 10 + 29 * static_cast<uint32_t>(i);
        const uint64_t raw = m_rng();
        const int bidQty = 1 + static_cast<int>(Below32(Low(raw), span));
        const int askQty = 1 + static_cast<int>(Below32(High(raw), span));
        const int64_t bid = m_bid1Ticks - i;
        const int64_t ask = m_ask1Ticks + i;
        if (bid >= m_lowerTicks) {
            m_bids[i] = SimLevel{Px(bid), bidQty};
        } else {
            m_bids[i] = SimLevel{0, 0};
        }
        if (ask <= m_upperTicks) {
            m_asks[i] = SimLevel{Px(ask), askQty};
        } else {
            m_asks[i] = SimLevel{0, 0};
        }
    }
}

// The level at exactly price, wherever it lies in the side: the walk lays its
// levels a tick apart, a recorded book may have gaps.
int CSimMarket::Take(char side, double price, int qty)
{
    if (qty <= 0 || !OnTick(price) || !InLimits(price)) return 0;
    SimLevel* levels = side == 'B' ? m_bids : side == 'S' ? m_asks : nullptr;
    if (levels == nullptr) return 0;
    const int64_t ticks = m_tick.Ticks(price);
    SimLevel* level = nullptr;
    for (int i = 0; i < kSimDepth && level == nullptr; ++i)
        if (levels[i].qty > 0 && m_tick.Ticks(levels[i].price) == ticks) level = &levels[i];
    if (level == nullptr) return 0;
    const int taken = std::min(qty, level->qty);
    level->qty -= taken;
    return taken;
}

void CSimMarket::Step(const SimTime& now)
{
    if (m_replay) return;
    const WalkMove w = DrawMove(m_rng);
    ApplyTrade(w.ticks, w.qty, w.bsFlag, w.oiChange, now.seconds, true);
    BuildDepth();
}

void CSimMarket::SetReplay()
{
    m_replay = true;
    m_quoted = false;
    std::memset(&m_recorded, 0, sizeof m_recorded);
    for (int i = 0; i < kSimDepth; ++i) m_bids[i] = m_asks[i] = SimLevel{0, 0};
}

void CSimMarket::Replay(const stKVEXQuot& q)
{
    m_recorded = q;
    m_quoted = true;
    if (std::isfinite(q.HighLimit) && std::isfinite(q.LowLimit) && q.LowLimit > 0 &&
        q.HighLimit >= q.LowLimit) {
        m_upperTicks = m_tick.Ticks(q.HighLimit);
        m_lowerTicks = m_tick.Ticks(q.LowLimit);
        m_upperLimit = q.HighLimit;
        m_lowerLimit = q.LowLimit;
    }
    if (std::isfinite(q.Price) && q.Price > 0) {
        m_last = q.Price;
        m_lastTicks = m_tick.Ticks(q.Price);
    }
    for (int i = 0; i < kSimDepth; ++i) {
        const double bid = q.*kSimQuotBids.price[i], ask = q.*kSimQuotAsks.price[i];
        const int bidQty = q.*kSimQuotBids.qty[i], askQty = q.*kSimQuotAsks.qty[i];
        m_bids[i] = bidQty > 0 && std::isfinite(bid) ? SimLevel{bid, bidQty} : SimLevel{0, 0};
        m_asks[i] = askQty > 0 && std::isfinite(ask) ? SimLevel{ask, askQty} : SimLevel{0, 0};
    }
}

void CSimMarket::RecordTrade(double price, int qty, char bsFlag, int oiChange, const SimTime& now)
{
    if (qty <= 0 || !std::isfinite(price) || price <= 0) return;
    const int64_t ticks = ClampTicks(ToTicks(std::round(price / m_tick.Size())));
    ApplyTrade(ticks, qty, bsFlag, oiChange, now.seconds, true);
}

// A trade of the day. Trades of the pre-history that fall before midnight are
// not kept: they move the price, the open interest and the match numbers (so
// the market continues the same whatever the hour) but count nowhere else.
void CSimMarket::ApplyTrade(int64_t ticks, int qty, char bsFlag, int oiChange, int seconds,
                            bool keep)
{
    m_lastTicks = ticks;
    m_last = Px(ticks);
    m_oi = std::max<int64_t>(0, m_oi + oiChange);
    ++m_matchSeq;
    if (!keep) return;

    m_lastQty = qty;
    m_bsFlag = bsFlag;
    m_lastMatch = m_matchSeq;
    if (!m_traded) {
        m_traded = true;
        m_openTicks = m_highTicks = m_lowTicks = ticks;
    } else {
        m_highTicks = std::max(m_highTicks, ticks);
        m_lowTicks = std::min(m_lowTicks, ticks);
    }
    const double amount = m_last * qty * m_instrument.multiplier;
    m_volume += qty;
    m_amount += amount;
    AddToBar(MinuteOf(seconds), ticks, qty, amount);

    Detail d;
    d.match = m_matchSeq;
    d.ticks = ticks;
    d.qty = qty;
    d.seconds = ClampSeconds(seconds);
    d.bsFlag = bsFlag;
    if (m_details.size() < kMaxDetails) {
        m_details.push_back(d);
    } else {
        m_details[m_detailHead] = d;
        m_detailHead = (m_detailHead + 1) % kMaxDetails;
    }
}

// Bars only move forward: a minute earlier than the last bar's (the clock went
// back) adds to the last bar.
void CSimMarket::AddToBar(int minute, int64_t ticks, int qty, double amount)
{
    if (m_bars.empty() || minute > m_bars.back().minute) {
        MinuteBar bar;
        bar.minute = minute;
        bar.open = bar.high = bar.low = bar.close = ticks;
        bar.volume = 0;
        bar.oi = m_oi;
        bar.amount = 0;
        m_bars.push_back(bar);
    }
    MinuteBar& bar = m_bars.back();
    bar.high = std::max(bar.high, ticks);
    bar.low = std::min(bar.low, ticks);
    bar.close = ticks;
    bar.volume += qty;
    bar.oi = m_oi;
    bar.amount += amount;
}

// The day before construction: a fixed number of walk steps per minute for the
// 120 minutes before the construction minute, on a stream of its own, starting
// at preClose. Always the same number of steps, whatever the hour.
void CSimMarket::LayPreHistory(int constructionMinute, uint64_t seed)
{
    std::mt19937_64 rng(seed ^ kPreHistorySalt);
    for (int k = 0; k < kPreHistoryMinutes; ++k) {
        const int minute = constructionMinute - kPreHistoryMinutes + k;
        for (int j = 0; j < kPreHistoryTradesPerMinute; ++j) {
            const WalkMove w = DrawMove(rng);
            const int seconds = minute * 60 + 5 + j * (60 / kPreHistoryTradesPerMinute);
            ApplyTrade(w.ticks, w.qty, w.bsFlag, w.oiChange, seconds, minute >= 0);
        }
    }
}

// Twenty earlier trading days (weekdays before the trading day), laid down
// backwards from the last one, which closes at preClose with preOI.
void CSimMarket::LayDayBars(uint64_t seed)
{
    int64_t today = 0;
    if (!SimParseDate(m_tradingDay, today)) return;
    int64_t dates[kEarlierDays];
    int64_t day = today;
    for (int i = kEarlierDays - 1; i >= 0; --i) {
        do {
            --day;
        } while (SimWeekDay(day) == 0 || SimWeekDay(day) == 6);
        dates[i] = day;
    }

    std::mt19937_64 rng(seed ^ kDaySalt);
    const int64_t spread = std::max<int64_t>(2, m_startTicks / 100);  // about 1% a day
    const double unit = m_tick.Size() * m_instrument.multiplier;
    int64_t close = m_startTicks;
    int64_t oi = m_instrument.preOI > 0 ? m_instrument.preOI : 0;
    m_days.resize(kEarlierDays);
    for (int i = kEarlierDays - 1; i >= 0; --i) {
        const uint64_t rMove = rng();
        const uint64_t rGap = rng();
        const uint64_t rHigh = rng();
        const uint64_t rLow = rng();
        const uint64_t rVolume = rng();
        const uint64_t rOI = rng();

        const int64_t open = std::max<int64_t>(
            1, close - (static_cast<int64_t>(Below(rMove, 2 * spread + 1)) - spread));
        const int64_t high =
            std::max(open, close) + static_cast<int64_t>(Below(rHigh, spread / 2 + 1));
        const int64_t low = std::max<int64_t>(
            1, std::min(open, close) - static_cast<int64_t>(Below(rLow, spread / 2 + 1)));
        const int64_t volume = 20000 + static_cast<int64_t>(Below(rVolume, 180000));

        quot::stKVEXDayData& rec = m_days[i];
        std::memset(&rec, 0, sizeof rec);
        SimCopy(rec.InstrumentID, m_instrument.id);
        SimFormatDate(rec.Date, dates[i]);
        rec.OpenPrice = Px(open);
        rec.HighestPrice = Px(high);
        rec.LowestPrice = Px(low);
        rec.ClosePrice = Px(close);
        rec.QtyTotal = volume;
        rec.OI = oi;
        rec.Amount = static_cast<double>(volume) * static_cast<double>(open + close) / 2 * unit;
        SimCopy(rec.ExchangeID, m_instrument.exchange);

        // The day before: closes near this day's open, open interest a little
        // different.
        const int64_t gapSpan = spread / 4;
        close = std::max<int64_t>(
            1, open - (static_cast<int64_t>(Below(rGap, 2 * gapSpan + 1)) - gapSpan));
        const int64_t oiSpan = oi / 50 + 100;
        oi = std::max<int64_t>(0, oi - (static_cast<int64_t>(Below(rOI, 2 * oiSpan + 1)) - oiSpan));
    }
}

void CSimMarket::FillQuot(stKVEXQuot& quot, const SimTime& now) const
{
    if (m_replay && m_quoted) {
        quot = m_recorded;
        kSimQuotBids.Put(quot, m_bids);
        kSimQuotAsks.Put(quot, m_asks);
        return;
    }
    std::memset(&quot, 0, sizeof quot);
    FormatMatch(quot.MatchID, m_lastMatch);
    SimCopy(quot.TradeDate, m_tradingDay);
    SimCopy(quot.InstrumentID, m_instrument.id);
    quot.Price = m_last;
    quot.Qty = m_lastQty;
    quot.OpenPrice = m_traded ? Px(m_openTicks) : 0;
    quot.HighestPrice = m_traded ? Px(m_highTicks) : 0;
    quot.LowestPrice = m_traded ? Px(m_lowTicks) : 0;
    quot.HighLimit = m_upperLimit;
    quot.LowLimit = m_lowerLimit;
    quot.OI = m_oi;
    quot.SettlePrice = 0;
    quot.PreClose = m_instrument.preClose > 0 ? m_instrument.preClose : m_instrument.preSettle;
    quot.PreSettle = m_instrument.preSettle;
    quot.PreOI = m_instrument.preOI;
    quot.QtyTotal = m_volume;
    quot.Amount = m_amount;
    SimCopy(quot.ModifyDate, now.date);
    SimCopy(quot.ModifyTime, now.time);

    kSimQuotBids.Put(quot, m_bids);
    kSimQuotAsks.Put(quot, m_asks);

    quot.BSFlag = m_bsFlag;
    SimCopy(quot.ExchangeID, m_instrument.exchange);
}

void CSimMarket::FormatMinBar(const MinuteBar& bar, int minute, quot::stKVEXMinData& rec) const
{
    std::memset(&rec, 0, sizeof rec);
    SimCopy(rec.InstrumentID, m_instrument.id);
    // The trading day (at most 10 characters) and " HH:MM:00".
    SimCopy(rec.DateTime, m_tradingDay);
    const size_t day = std::min<size_t>(std::strlen(rec.DateTime), 10);
    rec.DateTime[day] = ' ';
    *PutTime(rec.DateTime + day + 1, minute * 60) = '\0';
    rec.OpenPrice = Px(bar.open);
    rec.HighestPrice = Px(bar.high);
    rec.LowestPrice = Px(bar.low);
    rec.ClosePrice = Px(bar.close);
    rec.QtyTotal = bar.volume;
    rec.OI = bar.oi;
    rec.Amount = bar.amount;
    SimCopy(rec.ExchangeID, m_instrument.exchange);
}

void CSimMarket::MinBars(int minutes, const char* from, const char* to,
                         std::vector<quot::stKVEXMinData>& out) const
{
    if (minutes != 1 && minutes != 5 && minutes != 15) return;
    quot::stKVEXMinData rec;
    for (size_t i = 0; i < m_bars.size();) {
        // The 1-minute bars of one interval are consecutive: bars are in
        // minute order.
        const int start = m_bars[i].minute / minutes * minutes;
        MinuteBar agg = m_bars[i];
        size_t j = i + 1;
        for (; j < m_bars.size() && m_bars[j].minute / minutes * minutes == start; ++j) {
            const MinuteBar& b = m_bars[j];
            agg.high = std::max(agg.high, b.high);
            agg.low = std::min(agg.low, b.low);
            agg.close = b.close;
            agg.volume += b.volume;
            agg.oi = b.oi;
            agg.amount += b.amount;
        }
        i = j;
        FormatMinBar(agg, start, rec);
        if (InRange(rec.DateTime, from, to, 19)) out.push_back(rec);
    }
}

void CSimMarket::DayBars(const char* from, const char* to,
                         std::vector<quot::stKVEXDayData>& out) const
{
    for (const quot::stKVEXDayData& rec : m_days) {
        if (InRange(rec.Date, from, to, 10)) out.push_back(rec);
    }
    quot::stKVEXDayData today;
    std::memset(&today, 0, sizeof today);
    SimCopy(today.InstrumentID, m_instrument.id);
    SimCopy(today.Date, m_tradingDay);
    if (m_traded) {
        today.OpenPrice = Px(m_openTicks);
        today.HighestPrice = Px(m_highTicks);
        today.LowestPrice = Px(m_lowTicks);
    } else {
        today.OpenPrice = today.HighestPrice = today.LowestPrice = m_last;
    }
    today.ClosePrice = m_last;
    today.QtyTotal = m_volume;
    today.OI = m_oi;
    today.Amount = m_amount;
    SimCopy(today.ExchangeID, m_instrument.exchange);
    if (InRange(today.Date, from, to, 10)) out.push_back(today);
}

void CSimMarket::TradeDetails(const char* tradeDate,
                              std::vector<quot::stKVEXTradeDetailData>& out) const
{
    if (tradeDate != nullptr && tradeDate[0] != '\0' && m_tradingDay != tradeDate) return;
    quot::stKVEXTradeDetailData rec;
    std::memset(&rec, 0, sizeof rec);
    SimCopy(rec.InstrumentID, m_instrument.id);
    SimCopy(rec.Date, m_tradingDay);
    const size_t n = m_details.size();
    for (size_t k = 0; k < n; ++k) {
        const Detail& d = m_details[(m_detailHead + k) % n];
        FormatMatch(rec.MatchID, d.match);
        FormatTime(rec.Time, d.seconds);
        rec.Qty = d.qty;
        rec.Price = Px(d.ticks);
        rec.BSFlag = d.bsFlag;
        out.push_back(rec);
    }
}

}  // namespace kvexsim
