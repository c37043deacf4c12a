#include "sim/SimReplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "sim/SimText.h"
#include "sim/SimTick.h"

namespace kvexsim {

namespace {

// YYYYMMDD as YYYY-MM-DD; anything else as nothing (the client turns a date
// back only from YYYY-MM-DD, and leaves its member empty otherwise).
template <size_t N>
void PutDate(char (&dst)[N], const char* yyyymmdd)
{
    dst[0] = '\0';
    if (std::strlen(yyyymmdd) != 8) return;
    const char dashed[11] = {yyyymmdd[0], yyyymmdd[1], yyyymmdd[2], yyyymmdd[3], '-', yyyymmdd[4],
                             yyyymmdd[5], '-',         yyyymmdd[6], yyyymmdd[7], '\0'};
    SimCopy(dst, dashed);
}

// A count held as a double (open interest) as a whole number; anything that is
// not one a count can be (a damaged file) as 0.
int64_t WholeCount(double v)
{
    return std::isfinite(v) && v >= 0 && v < 9.0e18 ? static_cast<int64_t>(v) : 0;
}

// The largest usual tick every price of the quote lies on.
double GuessTick(const CZenkaOrvuDepthMarketDataField& q)
{
    const double prices[] = {q.LastPrice, q.PreSettlementPrice, q.BidPrice1, q.AskPrice1,
                             q.BidPrice2, q.AskPrice2,          q.BidPrice3, q.AskPrice3};
    static const double kTicks[] = {10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.001};
    for (double tick : kTicks) {
        bool all = true;
        for (double p : prices)
            if (p > 0 && std::isfinite(p)) all = all && SimTick(tick).OnTick(p);
        if (all) return tick;
    }
    return 0.0001;
}

// Reference data for an instrument the configuration does not name: from its
// first recorded quote, a product and an exchange of its own when needed.
InstrumentConfig MadeUpInstrument(const std::string& id, const CZenkaOrvuDepthMarketDataField* q,
                                  SimConfig& config)
{
    InstrumentConfig in;
    in.id = id;
    in.name = id;
    in.exchange = q && q->ExchangeID[0] ? q->ExchangeID : "SIM";
    size_t letters = 0;
    while (letters < id.size() && std::isalpha(static_cast<unsigned char>(id[letters]))) ++letters;
    in.product = letters > 0 ? id.substr(0, letters) : id;
    in.tick = q ? GuessTick(*q) : 1;
    const SimTick tick(in.tick);
    double settle = q ? q->PreSettlementPrice : 0;
    if (!(settle > 0) || !std::isfinite(settle)) settle = q ? q->LastPrice : 0;
    if (!(settle > 0) || !std::isfinite(settle)) settle = q ? q->BidPrice1 : 0;
    in.preSettle = settle > 0 && std::isfinite(settle) ? std::max(tick.Snap(settle), in.tick) : 1;
    if (q && q->PreClosePrice > 0 && std::isfinite(q->PreClosePrice))
        in.preClose = std::max(tick.Snap(q->PreClosePrice), in.tick);
    if (q) in.preOI = WholeCount(q->PreOpenInterest);
    in.limitRate = 0.1;
    in.longMarginRate = in.shortMarginRate = 0.1;

    bool known = false;
    for (const ExchangeConfig& e : config.exchanges) known = known || e.id == in.exchange;
    if (!known) config.exchanges.push_back(ExchangeConfig{in.exchange, in.exchange});
    const ProductConfig* product = nullptr;
    for (const ProductConfig& p : config.products)
        if (p.id == in.product) product = &p;
    if (product && product->exchange != in.exchange) in.product = id;
    if (!product || product->exchange != in.exchange) {
        ProductConfig p;
        p.id = in.product;
        p.name = in.product;
        p.exchange = in.exchange;
        config.products.push_back(p);
    }
    return in;
}

}  // namespace

void SimQuotFromDepth(const CZenkaOrvuDepthMarketDataField& d, stKVEXQuot& q)
{
    std::memset(&q, 0, sizeof q);
    PutDate(q.TradeDate, d.TradingDay);
    SimCopy(q.InstrumentID, d.InstrumentID);
    SimCopy(q.ExchangeID, d.ExchangeID);
    q.Price = d.LastPrice;
    q.BidPrice = d.BidPrice1;
    q.BidQty = d.BidVolume1;
    q.AskPrice = d.AskPrice1;
    q.AskQty = d.AskVolume1;
    q.OpenPrice = d.OpenPrice;
    q.HighestPrice = d.HighestPrice;
    q.LowestPrice = d.LowestPrice;
    q.HighLimit = d.UpperLimitPrice;
    q.LowLimit = d.LowerLimitPrice;
    q.OI = WholeCount(d.OpenInterest);
    q.SettlePrice = d.SettlementPrice;
    q.PreClose = d.PreClosePrice;
    q.PreSettle = d.PreSettlementPrice;
    q.PreOI = WholeCount(d.PreOpenInterest);
    // The day's volume as the client shows it: its lower 32 bits.
    q.QtyTotal = static_cast<int64_t>(static_cast<uint32_t>(d.Volume));
    q.Amount = d.Turnover;
    PutDate(q.ModifyDate, d.UpdateDate);
    SimCopy(q.ModifyTime, d.UpdateTime);
#define SIM_REPLAY_LEVEL_(n) \
    q.BidPrice##n = d.BidPrice##n; \
    q.BidQty##n = d.BidVolume##n; \
    q.AskPrice##n = d.AskPrice##n; \
    q.AskQty##n = d.AskVolume##n;
    SIM_REPLAY_LEVEL_(2) SIM_REPLAY_LEVEL_(3) SIM_REPLAY_LEVEL_(4) SIM_REPLAY_LEVEL_(5)
#undef SIM_REPLAY_LEVEL_
}

bool CSimReplaySource::Open(const std::string& path, const SimConfig& config, std::string& error)
{
    if (!m_reader.Open(path, error)) return false;
    const size_t n = m_reader.Count();
    if (n == 0) {
        error = path + " holds no quotes to replay";
        return false;
    }
    const std::string& day = m_reader.TradingDay();
    m_tradingDay.clear();
    if (day.size() == 8)
        m_tradingDay = day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);

    // The instruments: those the header names, then any other a quote names, in
    // order of appearance; each entry's index found once here.
    std::vector<std::string> ids = m_reader.Instruments();
    std::vector<int64_t> firstEntry(ids.size(), -1);
    std::unordered_map<std::string, uint32_t> index;
    for (size_t i = 0; i < ids.size(); ++i) index.emplace(ids[i], static_cast<uint32_t>(i));
    m_instrumentOf.resize(n);
    zenka::CaptureQuote cq;
    for (size_t i = 0; i < n; ++i) {
        m_reader.Get(i, cq);
        auto it = index.find(cq.quote.InstrumentID);
        if (it == index.end()) {
            it = index.emplace(cq.quote.InstrumentID, static_cast<uint32_t>(ids.size())).first;
            ids.push_back(cq.quote.InstrumentID);
            firstEntry.push_back(-1);
        }
        if (firstEntry[it->second] < 0) firstEntry[it->second] = static_cast<int64_t>(i);
        m_instrumentOf[i] = it->second;
    }

    m_config = config;
    m_config.instruments.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        const InstrumentConfig* known = nullptr;
        for (const InstrumentConfig& c : config.instruments)
            if (c.id == ids[i]) known = &c;
        if (known) {
            m_config.instruments.push_back(*known);
            continue;
        }
        CZenkaOrvuDepthMarketDataField first;
        if (firstEntry[i] >= 0) {
            m_reader.Get(static_cast<size_t>(firstEntry[i]), cq);
            first = cq.quote;
        }
        m_config.instruments.push_back(
            MadeUpInstrument(ids[i], firstEntry[i] >= 0 ? &first : nullptr, m_config));
    }
    // Earlier positions only in instruments the capture has.
    for (AccountConfig& a : m_config.accounts) {
        std::vector<PositionConfig> kept;
        for (const PositionConfig& p : a.positions)
            if (index.count(p.instrument)) kept.push_back(p);
        a.positions.swap(kept);
    }
    // An option whose underlying is not replayed cannot be served.
    for (const InstrumentConfig& in : m_config.instruments)
        if (in.type == 'O' && !index.count(in.underlying)) {
            error =
                path + ": option " + in.id + " is replayed without its underlying " + in.underlying;
            return false;
        }
    return true;
}

void CSimReplaySource::Get(size_t i, stKVEXQuot& quot) const
{
    zenka::CaptureQuote cq;
    m_reader.Get(i, cq);
    SimQuotFromDepth(cq.quote, quot);
}

}  // namespace kvexsim
