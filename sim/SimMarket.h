// The synthetic market of one instrument: a seeded random walk of the price in
// whole ticks inside the daily limits, ten levels of synthetic bids and asks
// around it, the day's statistics, and the day's history (bars and trade
// details) that the quote service answers from.
//
// Same instrument, trading day and seed: same sequence of prices and depth.
// Single-threaded: the simulator calls it on its one network thread.
#ifndef SIM_SIMMARKET_H
#define SIM_SIMMARKET_H

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "sim/SimClock.h"
#include "sim/SimConfig.h"
#include "sim/SimDepth.h"
#include "sim/SimQuoteRecords.h"
#include "sim/SimTick.h"

namespace kvexsim {

class CSimMarket {
public:
    // startMinute is the minute of the day the market is built in (its history
    // of the day reaches up to it); -1 = now on the wall clock.
    CSimMarket(const InstrumentConfig& instrument, const std::string& tradingDay, uint64_t seed,
               int startMinute = -1);

    const InstrumentConfig& Instrument() const { return m_instrument; }
    double Tick() const { return m_instrument.tick; }
    double UpperLimit() const { return m_upperLimit; }  // on a tick
    double LowerLimit() const { return m_lowerLimit; }  // on a tick
    double PreSettle() const { return m_instrument.preSettle; }
    double LastPrice() const { return m_last; }
    // The price positions are valued at (floating profit, margin of open positions).
    double MarkPrice() const { return m_last; }
    bool OnTick(double price) const;    // price is a whole number of ticks
    bool InLimits(double price) const;  // LowerLimit <= price <= UpperLimit

    // Synthetic depth, best first (bids falling, asks rising); a level with qty
    // 0 is empty. Quantities shrink as orders take them until the next Step.
    const SimLevel* Bids() const { return m_bids; }
    const SimLevel* Asks() const { return m_asks; }
    // Takes up to qty of the synthetic quantity at exactly price: side 'B'
    // takes from the bids (an incoming sell), 'S' from the asks (an incoming
    // buy). Returns the quantity taken.
    int Take(char side, double price, int qty);

    // One step: the price walks by whole ticks inside the limits, the synthetic
    // depth is rebuilt around it, and a synthetic trade adds to the day's
    // volume, turnover and open interest, to the bar of the current minute and
    // to the trade details.
    void Step(const SimTime& now);
    // A trade in this instrument outside the synthetic flow (clients' orders):
    // counts into last price, high/low, volume, turnover, open interest, the
    // bars and the trade details. bsFlag is the aggressor's side.
    void RecordTrade(double price, int qty, char bsFlag, int oiChange, const SimTime& now);

    // Replay of recorded quotes instead of the walk. After SetReplay the market
    // has no depth and Step does nothing; each Replay takes a recorded quote:
    // its levels stand in for the synthetic depth (shrinking as orders take
    // them, until the next recorded quote), its limits (when it has both) and
    // its last price become the market's, and FillQuot gives the recorded
    // quote back with that depth. Clients' trades still count into the bars
    // and trade details, not into the recorded statistics.
    void SetReplay();
    void Replay(const stKVEXQuot& recorded);
    // Whether there is a quote to show: always for the walk; for a replay once
    // the first recorded quote has come.
    bool Quoted() const { return !m_replay || m_quoted; }

    // The snapshot with the synthetic depth (merging clients' resting orders in
    // is the exchange's business). Every member set; ExchangeID and the dates
    // included.
    void FillQuot(stKVEXQuot& quot, const SimTime& now) const;

    // History of the day (and of the synthetic days before it, for day bars).
    // Ranges are inclusive; an empty bound is open. Bars of `minutes` = 1, 5
    // or 15; DateTime is "YYYY-MM-DD HH:MM:SS".
    void MinBars(int minutes, const char* from, const char* to,
                 std::vector<quot::stKVEXMinData>& out) const;
    void DayBars(const char* from, const char* to, std::vector<quot::stKVEXDayData>& out) const;
    // Trade details of the given trading day (empty = this trading day).
    void TradeDetails(const char* tradeDate, std::vector<quot::stKVEXTradeDetailData>& out) const;

private:
    // Implementation's own members below (private to CSimMarket).

    // One trade of the walk before it is applied.
    struct WalkMove {
        int64_t ticks;  // new price in ticks, inside the limits
        int qty;
        char bsFlag;
        int oiChange;
    };
    // One-minute bar; prices in ticks.
    struct MinuteBar {
        int minute;  // minute of the trading day's clock, 0..1439
        int64_t open, high, low, close;
        int64_t volume;
        int64_t oi;  // open interest at the bar's close
        double amount;
    };
    // A kept trade detail, formatted when asked for.
    struct Detail {
        int64_t match;
        int64_t ticks;
        int32_t qty;
        int32_t seconds;
        char bsFlag;
    };

    double Px(int64_t ticks) const { return m_tick.Price(ticks); }
    int64_t ClampTicks(int64_t ticks) const;
    WalkMove DrawMove(std::mt19937_64& rng) const;
    void BuildDepth();
    void ApplyTrade(int64_t ticks, int qty, char bsFlag, int oiChange, int seconds, bool keep);
    void AddToBar(int minute, int64_t ticks, int qty, double amount);
    void LayPreHistory(int constructionMinute, uint64_t seed);
    void LayDayBars(uint64_t seed);
    void FormatMinBar(const MinuteBar& bar, int minute, quot::stKVEXMinData& rec) const;

    InstrumentConfig m_instrument;
    std::string m_tradingDay;
    double m_upperLimit;
    double m_lowerLimit;
    double m_last;
    SimLevel m_bids[kSimDepth];
    SimLevel m_asks[kSimDepth];

    SimTick m_tick;        // the tick used for arithmetic (above 0)
    int64_t m_upperTicks;  // limits in ticks
    int64_t m_lowerTicks;
    int64_t m_anchorTicks;  // preSettle in ticks: the walk leans back towards it
    int64_t m_startTicks;   // preClose (or preSettle) in ticks
    int64_t m_lastTicks;
    int64_t m_bid1Ticks;  // depth as built by the last Step
    int64_t m_ask1Ticks;
    std::mt19937_64 m_rng;  // live walk and depth

    // The day's statistics.
    bool m_traded;  // a trade of the day has been laid down
    int64_t m_openTicks;
    int64_t m_highTicks;
    int64_t m_lowTicks;
    int m_lastQty;
    char m_bsFlag;
    int64_t m_volume;
    double m_amount;
    int64_t m_oi;
    int64_t m_matchSeq;   // last match number drawn
    int64_t m_lastMatch;  // match number of the last trade of the day (0: none)

    std::vector<MinuteBar> m_bars;            // in minute order
    std::vector<Detail> m_details;            // ring once full
    size_t m_detailHead;                      // oldest detail once the ring is full
    std::vector<quot::stKVEXDayData> m_days;  // earlier synthetic days, oldest first

    bool m_replay = false;  // SetReplay called
    bool m_quoted = false;  // a recorded quote has come
    stKVEXQuot m_recorded;  // the last recorded quote
};

}  // namespace kvexsim

#endif
