// Queries: the investor's own orders, trades, positions and fund, and the
// reference data (instruments, exchanges, products, rates, quotes).
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

namespace {

// Appends one zeroed record per configured instrument that the filters
// select (an empty filter selects all) and lets fill complete it.
template <class Rec, class Fill>
void EachInstrument(const std::vector<InstrumentConfig>& instruments, const char* instrument,
                    const char* exchange, std::vector<Rec>& out, Fill fill)
{
    // Records follow the configuration's instrument order; the memset leaves every member the fill
    // does not set at zero.
    for (const InstrumentConfig& c : instruments) {
        if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
        out.emplace_back();
        std::memset(&out.back(), 0, sizeof(Rec));
        fill(c, out.back());
    }
}

}  // namespace

// Calls visit(position) for each held position of the account whose
// instrument the filters select.
template <class Visit>
void CSimExchange::Impl::EachPosition(const Account& a, const char* instrument,
                                      const char* exchange, Visit visit) const
{
    // slots holds indexes into positions; a negative one is an empty slot and is skipped.
    for (int p : a.slots) {
        if (p < 0) continue;
        const Position& pos = a.positions[p];
        const InstrumentConfig& c = *instr[pos.instr].cfg;
        if (Matches(instrument, c.id) && Matches(exchange, c.exchange)) visit(pos);
    }
}

// Appends the account's orders in booking order without clearing out; an unknown investor appends
// nothing.
void CSimExchange::QueryOrders(const char* investor, const char* instrument, const char* exchange,
                               std::vector<stKVEXOrder>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    // Each entry is an index into the exchange-wide orders vector.
    for (uint32_t idx : a->orders) {
        const OrderState& o = m_impl->orders[idx];
        const InstrumentConfig& c = *m_impl->instr[o.instr].cfg;
        if (Matches(instrument, c.id) && Matches(exchange, c.exchange)) out.push_back(o.rec);
    }
}

void CSimExchange::QueryTrades(const char* investor, const char* instrument, const char* exchange,
                               std::vector<stKVEXTrade>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    for (const stKVEXTrade& t : a->trades) {
        // Filters on the trade record's own IDs, a null or empty filter selecting all.
        if ((!instrument || !instrument[0] || View(t.InstrumentID) == instrument) &&
            (!exchange || !exchange[0] || View(t.ExchangeID) == exchange))
            out.push_back(t);
    }
}

void CSimExchange::QueryPositions(const char* investor, const char* instrument,
                                  const char* exchange, std::vector<stKVEXPosi>& out,
                                  const SimTime& now) const
{
    (void)now;
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    m_impl->EachPosition(*a, instrument, exchange, [&](const Position& pos) {
        out.emplace_back();
        m_impl->MakePosi(*a, pos, out.back());
    });
}

void CSimExchange::QueryPositionDetails(const char* investor, const char* instrument,
                                        const char* exchange, std::vector<stKVEXPosiDetail>& out,
                                        const SimTime& now) const
{
    (void)now;
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    m_impl->EachPosition(*a, instrument, exchange, [&](const Position& pos) {
        // One detail record per lot of each selected position.
        for (const Lot& l : pos.lots) {
            out.emplace_back();
            m_impl->MakeDetail(*a, pos, l, out.back());
        }
    });
}

// Appends at most one record, none for an unknown investor.
void CSimExchange::QueryFund(const char* investor, std::vector<stKVEXFund>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    out.emplace_back();
    m_impl->MakeFund(*a, out.back());
}

// Answered from configuration alone, the same for every caller.
void CSimExchange::QueryInstruments(const char* instrument, const char* exchange,
                                    std::vector<stKVEXInstrument>& out) const
{
    EachInstrument(m_impl->config.instruments, instrument, exchange, out,
                   [&](const InstrumentConfig& c, stKVEXInstrument& r) {
                       SimCopy(r.InstrumentID, c.id);
                       SimCopy(r.InstrumentName, c.name);
                       r.FeeType = c.feeType;
                       // One fee and margin rate per instrument: the open fee and the long margin
                       // rate stand for both sides.
                       r.FeeRate = c.openFee;
                       r.MarginRateType = c.marginType;
                       r.MarginRate = c.longMarginRate;
                       r.DailyPriceLimit = c.limitRate;
                       r.TradeUnit = c.multiplier;
                       r.MinMovement = c.tick;
                       // Price scale is the number of decimals of the tick.
                       r.PriceScale = SimTick(c.tick).Decimals();
                       // Constant for every instrument.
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
                   });
}

// Lists the configured exchanges whose id the filter selects.
void CSimExchange::QueryExchanges(const char* exchange, std::vector<stKVEXExchange>& out) const
{
    for (const ExchangeConfig& e : m_impl->config.exchanges) {
        if (!Matches(exchange, e.id)) continue;
        out.emplace_back();
        stKVEXExchange& r = out.back();
        std::memset(&r, 0, sizeof r);
        SimCopy(r.ExchangeID, e.id);
        SimCopy(r.ExchangeName, e.name);
    }
}

void CSimExchange::QueryProducts(const char* exchange, char instrumentType, const char* product,
                                 std::vector<stKVEXProduct>& out) const
{
    for (const ProductConfig& p : m_impl->config.products) {
        if (!Matches(exchange, p.exchange) || !Matches(product, p.id)) continue;
        // An instrument type of 0 selects every type.
        if (instrumentType != 0 && instrumentType != p.type) continue;
        out.emplace_back();
        stKVEXProduct& r = out.back();
        std::memset(&r, 0, sizeof r);
        SimCopy(r.ExchangeID, p.exchange);
        r.InstrumentType = p.type;
        SimCopy(r.ProductID, p.id);
        SimCopy(r.ProductName, p.name);
    }
}

// A known investor is required, yet the rates come from the instrument configuration, so all
// accounts get the same.
void CSimExchange::QueryFeeRates(const char* investor, const char* exchange, const char* instrument,
                                 std::vector<stKVEXInvestorFeeRate>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    EachInstrument(m_impl->config.instruments, instrument, exchange, out,
                   [&](const InstrumentConfig& c, stKVEXInvestorFeeRate& r) {
                       SimCopy(r.InvestorID, a->cfg->id);
                       SimCopy(r.ExchangeID, c.exchange);
                       SimCopy(r.InstrumentID, c.id);
                       r.FeeType = c.feeType;
                       r.FeeRate = c.openFee;
                       r.CloseFeeRate = c.closeFee;
                       r.CloseTodayFeeRate = c.closeTodayFee;
                   });
}

void CSimExchange::QueryMarginRates(const char* investor, const char* exchange,
                                    const char* instrument,
                                    std::vector<stKVEXInvestorMarginRate>& out) const
{
    const Account* a = m_impl->FindAccount(investor);
    if (!a) return;
    EachInstrument(m_impl->config.instruments, instrument, exchange, out,
                   [&](const InstrumentConfig& c, stKVEXInvestorMarginRate& r) {
                       SimCopy(r.InvestorID, a->cfg->id);
                       SimCopy(r.ExchangeID, c.exchange);
                       SimCopy(r.InstrumentID, c.id);
                       r.MarginRateType = c.marginType;
                       r.LongMarginRate = c.longMarginRate;
                       r.ShortMarginRate = c.shortMarginRate;
                   });
}

// Needs no investor; the same rates as the investor query.
void CSimExchange::QueryExchangeMarginRates(const char* exchange, const char* instrument,
                                            std::vector<stKVEXExchangeMarginRate>& out) const
{
    EachInstrument(m_impl->config.instruments, instrument, exchange, out,
                   [&](const InstrumentConfig& c, stKVEXExchangeMarginRate& r) {
                       SimCopy(r.ExchangeID, c.exchange);
                       SimCopy(r.InstrumentID, c.id);
                       r.MarginRateType = c.marginType;
                       r.LongMarginRate = c.longMarginRate;
                       r.ShortMarginRate = c.shortMarginRate;
                   });
}

void CSimExchange::QueryQuotes(const char* instrument, const char* exchange,
                               std::vector<stKVEXQuot>& out, const SimTime& now) const
{
    // Walks the instrument states rather than the configuration, and FillQuot takes the state's
    // index.
    for (size_t i = 0; i < m_impl->instr.size(); ++i) {
        const InstrumentConfig& c = *m_impl->instr[i].cfg;
        if (!Matches(instrument, c.id) || !Matches(exchange, c.exchange)) continue;
        out.emplace_back();
        m_impl->FillQuot(i, out.back(), now);
    }
}

}  // namespace kvexsim
