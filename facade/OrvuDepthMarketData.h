// A KVEX quote record as a CZenkaOrvuDepthMarketDataField, written once for both
// libraries. Each library has its own stKVEXQuot (bound to its own dictionary),
// so the conversion is a template over the record type; the members it reads
// have the same names and types in both.
//
// The two libraries fill the record alike except in two places, which is why
// there are two entry points:
//   - a pushed quote (market-data library) takes its trading day from the quote's
//     TradeDate and carries the depth levels 1 to 5;
//   - a queried snapshot (trader library) takes the trading day kept by the login
//     and carries level 1 only.
// Both start from a record zeroed in full; texts are copied as facade/OrvuText.h
// copies them.
#ifndef FACADE_ORVUDEPTHMARKETDATA_H
#define FACADE_ORVUDEPTHMARKETDATA_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ZenkaOrvuFields.h"
#include "facade/OrvuText.h"

namespace orvu {

// The members both libraries fill the same way: everything except TradingDay and
// the levels 2 to 5 (both stay zero). out must be zeroed.
template <class Quot>
inline void FillDepthMarketDataCommon(const Quot& q, CZenkaOrvuDepthMarketDataField& out)
{
    CopyText(out.ExchangeID, q.ExchangeID);
    out.LastPrice = q.Price;
    out.PreSettlementPrice = q.PreSettle;
    out.PreClosePrice = q.PreClose;
    out.PreOpenInterest = static_cast<double>(static_cast<uint64_t>(q.PreOI));
    out.OpenPrice = q.OpenPrice;
    out.HighestPrice = q.HighestPrice;
    out.LowestPrice = q.LowestPrice;
    out.Volume = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(q.QtyTotal)));
    out.Turnover = q.Amount;
    out.OpenInterest = static_cast<double>(static_cast<uint64_t>(q.OI));
    out.ClosePrice = q.Price;
    out.SettlementPrice = q.SettlePrice;
    out.UpperLimitPrice = q.HighLimit;
    out.LowerLimitPrice = q.LowLimit;
    out.ReservedValue1 = 0.0;
    out.ReservedValue2 = 0.0;
    CopyText(out.UpdateTime, q.ModifyTime);
    out.BidPrice1 = q.BidPrice;
    out.BidVolume1 = q.BidQty;
    out.AskPrice1 = q.AskPrice;
    out.AskVolume1 = q.AskQty;
    out.ReservedValue3 = 0.0;
    CopyDate(out.UpdateDate, q.ModifyDate);
    CopyText(out.InstrumentID, q.InstrumentID);
}

// Levels 2 to 5, one row per level.
#define ORVU_DEPTH_LEVELS_2_TO_5(L) L(2) L(3) L(4) L(5)
#define ORVU_DEPTH_LEVEL_(n) \
    out.BidPrice##n = q.BidPrice##n; \
    out.BidVolume##n = q.BidQty##n; \
    out.AskPrice##n = q.AskPrice##n; \
    out.AskVolume##n = q.AskQty##n;

// A pushed quote (market-data library): the quote's own TradeDate as the trading
// day, levels 1 to 5. Levels 6 to 10, MatchID, Qty and BSFlag are not passed on.
template <class Quot>
inline void DepthMarketDataFromPushedQuot(const Quot& q, CZenkaOrvuDepthMarketDataField& out)
{
    std::memset(&out, 0, sizeof out);
    FillDepthMarketDataCommon(q, out);
    CopyDate(out.TradingDay, q.TradeDate);
    ORVU_DEPTH_LEVELS_2_TO_5(ORVU_DEPTH_LEVEL_)
}

#undef ORVU_DEPTH_LEVEL_
#undef ORVU_DEPTH_LEVELS_2_TO_5

// A queried snapshot (trader library): pszTradingDay, the day kept by the login
// (YYYYMMDD, null or empty for none), as the trading day; level 1 only.
template <class Quot>
inline void DepthMarketDataFromQueriedQuot(const Quot& q, const char* pszTradingDay,
                                           CZenkaOrvuDepthMarketDataField& out)
{
    std::memset(&out, 0, sizeof out);
    FillDepthMarketDataCommon(q, out);
    CopyCText(out.TradingDay, pszTradingDay);
}

}  // namespace orvu

#endif
