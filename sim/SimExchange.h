// The simulated exchange and broker behind kvexsim's trade and quote services:
// accounts, one order book per instrument over its synthetic market, matching,
// positions and funds, and the queries answered from them.
//
// Network-free and single-threaded: the servers call it on their one network
// thread. What happens to an account (order and trade events, position and fund
// updates) and to the market (status notices) is reported through the
// CSimEventSink, synchronously, before the call that caused it returns and
// after all its bookkeeping is done (a sink that throws leaves consistent books
// and its undelivered reports for the next call); the servers store each
// report as a flow package and send it after their answer to the request.
//
// Matching: an incoming order takes the best opposite prices first; at one
// price clients' resting orders come before the synthetic quantity, then by
// time; fills happen at the resting price. A limit order's remainder rests, a
// market order's remainder is cancelled. After every Tick, resting orders that
// the new market crosses fill. Orders of different sessions and accounts trade
// with each other.
#ifndef SIM_SIMEXCHANGE_H
#define SIM_SIMEXCHANGE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimClock.h"
#include "sim/SimConfig.h"
#include "sim/SimMarket.h"
#include "sim/SimQuoteRecords.h"
#include "sim/SimResults.h"
#include "trade/KVEXFieldDefine.h"

namespace kvexsim {

// Reports of the exchange. investor is the account the report belongs to.
// The trade server stores them as private-flow packages (the market status as
// public-flow packages) under the inner services of the trade service table.
class CSimEventSink {
public:
    virtual ~CSimEventSink() {}
    virtual void OnOrder(const char* investor, const stKVEXOrder& order) = 0;
    virtual void OnTrade(const char* investor, const stKVEXTrade& trade) = 0;
    virtual void OnPosi(const char* investor, const stKVEXPosi& posi) = 0;
    virtual void OnFund(const char* investor, const stKVEXFund& fund) = 0;
    virtual void OnMarketStatus(const stKVEXMarketStatusNty& status) = 0;
};

class CSimJournal;

class CSimExchange {
public:
    // tradingDay is YYYY-MM-DD. seed drives every instrument's market (each
    // instrument gets its own stream derived from seed and its position).
    // startMinute: the minute of the day the markets are built in (-1: now).
    CSimExchange(const SimConfig& config, uint64_t seed, const std::string& tradingDay,
                 CSimEventSink* sink, int startMinute = -1);
    ~CSimExchange();
    CSimExchange(const CSimExchange&) = delete;
    CSimExchange& operator=(const CSimExchange&) = delete;

    const SimConfig& Config() const;
    const std::string& TradingDay() const;

    // Accounts. Passwords changed here hold for the object's life.
    const AccountConfig* FindAccount(const char* investor) const;
    SimResult CheckLogin(const char* investor, const char* password) const;
    SimResult ChangePassword(const char* investor, const char* oldPassword,
                             const char* newPassword);

    // Orders of a logged-in investor from session sessionId. order is the
    // request as received; on success its OrderID is filled in (the answer
    // echoes it; the input record has no OrderSysID) and the order's events
    // follow through the sink:
    // status I with its ids, then fills (trade, order I with QtyLeft or F,
    // position and fund), or C for a market order's remainder. On refusal
    // nothing is reported and nothing changes.
    // Checks: known instrument (and exchange when given), quantity above 0,
    // known codes (BSFlag B/S, OCFlag O/C/T, PriceType L/M), a limit price on a
    // tick and inside the daily limits, funds for margin and fees to open, a
    // position to close (T closes today's and C earlier positions on SHFE and
    // INE; T is refused elsewhere, where C closes any).
    SimResult InsertOrder(const char* investor, int64_t sessionId, stKVEXInputOrder& order,
                          const SimTime& now);
    // InsertOrder in its two steps. BookOrder checks and books the order (or
    // refuses it, changing nothing) and tells its number in booked; WorkOrder
    // then reports it and matches, rests or cancels it. A server answers in
    // between, so that an order once booked is answered as accepted whatever
    // happens while it is worked. WorkOrder works an order once.
    SimResult BookOrder(const char* investor, int64_t sessionId, stKVEXInputOrder& order,
                        const SimTime& now, uint32_t& booked);
    void WorkOrder(uint32_t booked, const SimTime& now);
    // Cancels a working order of the investor named by OrderSysID, or else by
    // SessionID, OrderRef and InstrumentID. Reports the order with status C.
    // Refused for an unknown or finished order. On success req's OrderID and
    // OrderSysID are filled in. With deliver false the reports wait for
    // DeliverReports (a server answers first, so that a cancel done is never
    // answered as refused).
    SimResult CancelOrder(const char* investor, stKVEXOrderCancelReq& req, const SimTime& now,
                          bool deliver = true);
    // Hands the reports not yet delivered to the sink, in the order they
    // happened. Every other call that changes the books delivers its own (and
    // any earlier ones a failing sink did not take) before it returns.
    void DeliverReports();

    // Journals every call below that changes the books before carrying it out
    // (null: none). Set after a journal has been replayed.
    void SetJournal(CSimJournal* journal);

    // Moves every instrument's market one step, then fills the resting orders
    // that the new market crosses.
    void Tick(const SimTime& now);

    // Replay of recorded quotes (CSimMarket::SetReplay): every market stops
    // walking; ReplayQuote hands one recorded quote to instrument index's
    // market, then fills the resting orders of that instrument the recorded
    // book crosses. Tick still crosses but moves no market.
    void SetReplay();
    void ReplayQuote(size_t index, const stKVEXQuot& recorded, const SimTime& now);

    // Market status notices for the public flow (one per exchange), reported
    // through the sink; the server calls it once at start.
    void AnnounceMarketStatus();

    // Instruments.
    size_t InstrumentCount() const;
    int FindInstrument(const char* instrumentId) const;  // index or -1
    const CSimMarket& Market(size_t index) const;
    // The snapshot of instrument index: synthetic depth merged with clients'
    // resting orders, ten levels.
    void FillQuot(size_t index, stKVEXQuot& quot, const SimTime& now) const;

    // Queries of the investor's own business and of reference data. Each
    // appends the matching records to out; an empty filter matches all.
    void QueryOrders(const char* investor, const char* instrument, const char* exchange,
                     std::vector<stKVEXOrder>& out) const;
    void QueryTrades(const char* investor, const char* instrument, const char* exchange,
                     std::vector<stKVEXTrade>& out) const;
    void QueryPositions(const char* investor, const char* instrument, const char* exchange,
                        std::vector<stKVEXPosi>& out, const SimTime& now) const;
    void QueryPositionDetails(const char* investor, const char* instrument, const char* exchange,
                              std::vector<stKVEXPosiDetail>& out, const SimTime& now) const;
    void QueryFund(const char* investor, std::vector<stKVEXFund>& out) const;
    void QueryInstruments(const char* instrument, const char* exchange,
                          std::vector<stKVEXInstrument>& out) const;
    void QueryExchanges(const char* exchange, std::vector<stKVEXExchange>& out) const;
    void QueryProducts(const char* exchange, char instrumentType, const char* product,
                       std::vector<stKVEXProduct>& out) const;
    void QueryFeeRates(const char* investor, const char* exchange, const char* instrument,
                       std::vector<stKVEXInvestorFeeRate>& out) const;
    void QueryMarginRates(const char* investor, const char* exchange, const char* instrument,
                          std::vector<stKVEXInvestorMarginRate>& out) const;
    void QueryExchangeMarginRates(const char* exchange, const char* instrument,
                                  std::vector<stKVEXExchangeMarginRate>& out) const;
    void QueryQuotes(const char* instrument, const char* exchange, std::vector<stKVEXQuot>& out,
                     const SimTime& now) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kvexsim

#endif
