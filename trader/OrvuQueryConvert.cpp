// Conversions of the query answers and requests; see OrvuQueryConvert.h.
#include "trader/OrvuQueryConvert.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Instrument types of the back end as product classes. The instrument record
// passes the bond-like types through, the product record folds them into 4.
const stOrvuCode kInstrumentClass[] = {{'F', '1'}, {'O', '2'}, {'S', '4'},
                                       {'B', 'B'}, {'D', 'D'}, {'E', 'E'}};
// Unlike kInstrumentClass, this table folds B, D and E into class 4 and has no row for S. A
// product of type S therefore maps to the zero-byte fallback, while the instrument table gives it
// 4.
const stOrvuCode kProductClass[] = {{'F', '1'}, {'O', '2'}, {'B', '4'}, {'D', '4'}, {'E', '4'}};

// Product classes a product query asks for by back-end instrument type. The
// classes 3 to 6 have no type on the back end and are refused; any other class
// (none included) is sent without a type.
const stOrvuCode kQueryProductType[] = {{'1', 'F'}, {'2', 'O'}};
// Classes with no back-end instrument type, tested one character at a time with strchr.
const char kRefusedProductClasses[] = "3456";

// Long and short: positions name them 2 and 3, position details 0 and 1.
const stOrvuCode kPositionDirection[] = {{'B', '2'}};  // otherwise 3
const stOrvuCode kDetailDirection[] = {{'B', '0'}};    // otherwise 1
const stOrvuCode kPositionDate[] = {{'1', '1'}};       // today; otherwise 2 (earlier)
const stOrvuCode kOptionsType[] = {{'C', '1'}};        // call; otherwise 2 (put)

// INT_MAX, 2147483647, stands for no limit in the instrument's order-volume bounds and in the
// max-order-volume answer.
const int kNoVolumeLimit = INT_MAX;

using orvu::Zero;

// The three members every query by instrument sends.
template <class Req, class Qry>
void FillInstrumentQuery(const char* investor, const Qry& from, Req& to)
{
    // Zeroing first sends every member this helper does not set as empty. Req and Qry need only
    // ExchangeID and InstrumentID, plus InvestorID on Req, so this one template serves all nine
    // instrument queries below.
    Zero(to);
    orvu::CopyCText(to.InvestorID, investor);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
}

}  // namespace

void OrvuConvertPosition(const stKVEXPosi& from, const stOrvuKeptIdentity& kept,
                         CZenkaOrvuInvestorPositionField& to)
{
    Zero(to);
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    // InvestorID comes from the kept user id, not from the back-end record.
    orvu::CopyCText(to.InvestorID, kept.UserID);
    to.PositionDirection = OrvuMapCode(kPositionDirection, from.BSFlag, '3');
    to.HedgeFlag = '1';
    to.PositionDate = OrvuMapCode(kPositionDate, from.PositionDate, '2');
    to.PreQty = from.PreQty;
    to.Qty = from.Qty;
    to.LongFrozen = from.LongFrozen;
    to.ShortFrozen = from.ShortFrozen;
    to.LongFrozenAmount = from.LongFrozenAmount;
    to.ShortFrozenAmount = from.ShortFrozenAmount;
    to.OpenVolume = from.OpenVolume;
    to.CloseVolume = from.CloseVolume;
    to.OpenAmount = from.OpenAmount;
    to.CloseAmount = from.CloseAmount;
    to.Cost = from.Cost;
    to.PreMargin = from.PreMargin;
    to.Margin = from.Margin;
    to.FrozenMargin = from.FrozenMargin;
    to.FrozenCash = from.FrozenCash;
    to.CashIn = from.CashIn;
    to.ClosedPL = from.ClosedPL;
    to.FloatingPL = from.FloatingPL;
    to.PreSettle = from.PreSettle;
    to.SettlePrice = from.SettlePrice;
    orvu::CopyCText(to.TradingDay, kept.TradingDay);
    to.OpenCost = from.OpenCost;
    // ExchangeMargin takes the same Margin value; no separate exchange figure is read.
    to.ExchangeMargin = from.Margin;
    to.CloseProfitByDate = from.CloseProfitByDate;
    to.CloseProfitByTrade = from.CloseProfitByTrade;
    to.TodayQty = from.TodayQty;
    // The position rule applies: R fills the by-money member, A the by-volume one, and any other
    // type leaves both at the zero set by Zero.
    OrvuSplitPositionRate(from.MarginRateType, from.MarginRate, to.MarginRateByMoney,
                          to.MarginRateByVolume);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    to.PositionCostOffset = from.PositionCostOffset;
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
}

void OrvuConvertPositionDetail(const stKVEXPosiDetail& from, const stOrvuKeptIdentity& kept,
                               CZenkaOrvuInvestorPositionDetailField& to)
{
    Zero(to);
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    orvu::CopyCText(to.InvestorID, kept.UserID);
    to.HedgeFlag = '1';
    // Details use 0 and 1 for direction, unlike the 2 and 3 that positions use.
    to.Direction = OrvuMapCode(kDetailDirection, from.BSFlag, '1');
    // CopyDate turns the back end's YYYY-MM-DD into YYYYMMDD.
    orvu::CopyDate(to.OpenDate, from.CreateTradeDate);
    orvu::CopyText(to.MatchID, from.MatchID);
    to.QtyLeft = from.QtyLeft;
    to.CreatePrice = from.CreatePrice;
    orvu::CopyCText(to.TradingDay, kept.TradingDay);
    // TradeType is fixed at 0 for every detail.
    to.TradeType = '0';
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    to.CloseProfitByDate = from.CloseProfitByDate;
    to.CloseProfitByTrade = from.CloseProfitByTrade;
    to.PositionProfitByDate = from.PositionProfitByDate;
    to.PositionProfitByTrade = from.PositionProfitByTrade;
    to.Margin = from.Margin;
    to.ExchangeMargin = from.Margin;
    OrvuSplitPositionRate(from.MarginRateType, from.MarginRate, to.MarginRateByMoney,
                          to.MarginRateByVolume);
    to.PreSettle = from.PreSettle;
    to.SettlePrice = from.SettlePrice;
    to.CloseVolume = from.CloseVolume;
    to.CloseAmount = from.CloseAmount;
    to.TimeFirstVolume = from.TimeFirstVolume;
    orvu::CopyText(to.InvestorUnit, from.InvestorUnit);
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
}

void OrvuConvertTradingAccount(const stKVEXFund& from, const stOrvuKeptIdentity& kept,
                               CZenkaOrvuTradingAccountField& to)
{
    Zero(to);
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    // AccountID is the kept user id; the back-end fund record supplies only amounts.
    orvu::CopyCText(to.AccountID, kept.UserID);
    to.LastBalance = from.LastBalance;
    to.InAmount = from.InAmount;
    to.OutAmount = from.OutAmount;
    to.FrozenMargin = from.FrozenMargin;
    to.FrozenCash = from.FrozenCash;
    to.FeeFrozen = from.FeeFrozen;
    to.Margin = from.Margin;
    to.CashIn = from.CashIn;
    to.Fee = from.Fee;
    to.ClosedPL = from.ClosedPL;
    to.FloatingPL = from.FloatingPL;
    to.FloatBalance = from.FloatBalance;
    to.FreeBalance = from.FreeBalance;
    orvu::CopyCText(to.TradingDay, kept.TradingDay);
    // ReservedAmount is fixed at zero and CurrencyID at CNY; neither is read from the back end.
    to.ReservedAmount = 0.0;
    orvu::CopyText(to.CurrencyID, "CNY");
}

void OrvuConvertInstrument(const stKVEXInstrument& from, CZenkaOrvuInstrumentField& to)
{
    Zero(to);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.InstrumentName, from.InstrumentName);
    // The fallback is a zero byte, so an unlisted instrument type leaves ProductClass empty.
    to.ProductClass = OrvuMapCode(kInstrumentClass, from.InstrumentType, '\0');
    // Both order-volume bands span 1 to INT_MAX; no per-instrument limit is read.
    to.MaxOrderVolume1 = kNoVolumeLimit;
    to.MinOrderVolume1 = 1;
    to.MaxOrderVolume2 = kNoVolumeLimit;
    to.MinOrderVolume2 = 1;
    to.TradeUnit = from.TradeUnit;
    to.MinMovement = from.MinMovement;
    orvu::CopyDate(to.OpenDate, from.OpenDate);
    // CreateDate copies the already converted OpenDate, so both are YYYYMMDD; ExpiredDate2 and
    // ExpiredDate3 likewise copy the converted ExpiredDate.
    orvu::CopyText(to.CreateDate, to.OpenDate);
    orvu::CopyDate(to.ExpiredDate, from.ExpiredDate);
    orvu::CopyText(to.ExpiredDate2, to.ExpiredDate);
    orvu::CopyText(to.ExpiredDate3, to.ExpiredDate);
    // YYYYMMDD as a number: year and month of delivery (0 without a date).
    const long expiry = std::strtol(to.ExpiredDate2, nullptr, 10);
    // Dividing by 10000 leaves the four-digit year, and the hundreds pair taken modulo 100 is the
    // month. An empty date parses to 0, giving 0 for both.
    to.DeliveryYear = static_cast<int>(expiry / 10000);
    to.DeliveryMonth = static_cast<int>((expiry / 100) % 100);
    to.PhaseCode = '1';
    to.TradingFlag = 1;
    to.PositionKind = '2';
    to.PositionDateKind = '1';
    // Long and short both take the single back-end MarginRate.
    to.LongMarginRate = from.MarginRate;
    to.ShortMarginRate = from.MarginRate;
    to.MarginSideRule = '0';
    to.StrikePrice = from.StrikePrice;
    // Only C maps to call; any other options type, empty included, becomes 2.
    to.OptionsType = OrvuMapCode(kOptionsType, from.OptionsType, '2');
    to.CombinationKind = '0';
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
    orvu::CopyText(to.ExchangeInstrumentID, from.InstrumentID);
    // ProductID is filled from GoodsName; UnderlyingInstrID is copied as it stands.
    orvu::CopyText(to.ProductID, from.GoodsName);
    orvu::CopyText(to.UnderlyingInstrID, from.UnderlyingInstrID);
}

void OrvuConvertExchange(const stKVEXExchange& from, CZenkaOrvuExchangeField& to)
{
    Zero(to);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.ExchangeName, from.ExchangeName);
    // ExchangeProperty is fixed at 0.
    to.ExchangeProperty = '0';
}

void OrvuConvertProduct(const stKVEXProduct& from, CZenkaOrvuProductField& to)
{
    Zero(to);
    orvu::CopyText(to.ProductName, from.ProductName);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    // Uses the product table, so B, D and E all arrive as class 4 and S as an empty class.
    to.ProductClass = OrvuMapCode(kProductClass, from.InstrumentType, '\0');
    orvu::CopyText(to.ProductID, from.ProductID);
    orvu::CopyText(to.ExchangeProductID, from.ProductID);
}

void OrvuConvertCommissionRate(const stKVEXInvestorFeeRate& from, const stOrvuKeptIdentity& kept,
                               CZenkaOrvuInstrumentCommissionRateField& to)
{
    Zero(to);
    to.RateScope = '1';
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    // InvestorID is the back end's, unlike positions and accounts, which take the kept user id.
    orvu::CopyText(to.InvestorID, from.InvestorID);
    // One FeeType governs all three rates: with R each lands in its by-money member, with any
    // other type in its by-volume member. Example: type R and FeeRate 0.0001 gives
    // OpenRatioByMoney 0.0001 and OpenRatioByVolume 0.
    OrvuSplitRate(from.FeeType, from.FeeRate, to.OpenRatioByMoney, to.OpenRatioByVolume);
    OrvuSplitRate(from.FeeType, from.CloseFeeRate, to.CloseRatioByMoney, to.CloseRatioByVolume);
    OrvuSplitRate(from.FeeType, from.CloseTodayFeeRate, to.CloseTodayRatioByMoney,
                  to.CloseTodayRatioByVolume);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
}

void OrvuConvertMarginRate(const stKVEXInvestorMarginRate& from, const stOrvuKeptIdentity& kept,
                           CZenkaOrvuInstrumentMarginRateField& to)
{
    Zero(to);
    to.HedgeFlag = '1';
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    orvu::CopyText(to.InvestorID, from.InvestorID);
    to.RateScope = '1';
    // Unlike OrvuSplitPositionRate, any type other than R goes to the by-volume member, so no rate
    // is dropped.
    OrvuSplitRate(from.MarginRateType, from.LongMarginRate, to.LongMarginRatioByMoney,
                  to.LongMarginRatioByVolume);
    OrvuSplitRate(from.MarginRateType, from.ShortMarginRate, to.ShortMarginRatioByMoney,
                  to.ShortMarginRatioByVolume);
    // Relative is fixed at 0.
    to.Relative = 0;
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
}

void OrvuConvertExchangeMarginRate(const stKVEXExchangeMarginRate& from,
                                   CZenkaOrvuExchangeMarginRateField& to)
{
    Zero(to);
    to.HedgeFlag = '1';
    // The same split as for investor margin rates, with no broker or investor identity attached.
    OrvuSplitRate(from.MarginRateType, from.LongMarginRate, to.LongMarginRatioByMoney,
                  to.LongMarginRatioByVolume);
    OrvuSplitRate(from.MarginRateType, from.ShortMarginRate, to.ShortMarginRatioByMoney,
                  to.ShortMarginRatioByVolume);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.InstrumentID, from.InstrumentID);
}

void OrvuMakeInvestor(const stOrvuKeptIdentity& kept, CZenkaOrvuInvestorField& to)
{
    Zero(to);
    orvu::CopyCText(to.InvestorID, kept.UserID);
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    // InvestorName is also filled with the kept user id.
    orvu::CopyCText(to.InvestorName, kept.UserID);
    to.Active = 1;
}

void OrvuMakeMaxOrderVolume(const CZenkaOrvuQryMaxOrderVolumeField& request,
                            CZenkaOrvuQryMaxOrderVolumeField& to)
{
    Zero(to);
    orvu::CopyText(to.BrokerID, request.BrokerID);
    orvu::CopyText(to.InvestorID, request.InvestorID);
    to.Direction = request.Direction;
    to.OffsetFlag = request.OffsetFlag;
    to.HedgeFlag = request.HedgeFlag;
    // MaxVolume is always INT_MAX; the answer only echoes the request's identity, codes and
    // instrument.
    to.MaxVolume = kNoVolumeLimit;
    orvu::CopyText(to.ExchangeID, request.ExchangeID);
    orvu::CopyText(to.InvestorUnit, request.InvestorUnit);
    orvu::CopyText(to.InstrumentID, request.InstrumentID);
}

void OrvuMakeBrokerTradingParams(const stOrvuKeptIdentity& kept,
                                 CZenkaOrvuBrokerTradingParamsField& to)
{
    Zero(to);
    orvu::CopyCText(to.BrokerID, kept.BrokerID);
    orvu::CopyCText(to.InvestorID, kept.UserID);
    // Fixed parameter codes and currency RMB, set without reading anything from the back end.
    to.ParamCode1 = '4';
    to.ParamCode2 = '2';
    orvu::CopyText(to.CurrencyID, "RMB");
    to.ParamCode3 = '4';
}

void OrvuMakeOrderQuery(const char* investor, const CZenkaOrvuQryOrderField& from,
                        stKVEXOrderQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakeTradeQuery(const char* investor, const CZenkaOrvuQryTradeField& from,
                        stKVEXTradeQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakePositionQuery(const char* investor, const CZenkaOrvuQryInvestorPositionField& from,
                           stKVEXPosiQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakePositionDetailQuery(const char* investor,
                                 const CZenkaOrvuQryInvestorPositionDetailField& from,
                                 stKVEXPosiDetailQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakeFundQuery(const char* investor, stKVEXFundQueryReq& to)
{
    // Only the investor is sent, since the fund query takes no filter here.
    Zero(to);
    orvu::CopyCText(to.InvestorID, investor);
}

void OrvuMakeInstrumentQuery(const char* investor, const CZenkaOrvuQryInstrumentField& from,
                             stKVEXInstrumentQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakeExchangeQuery(const CZenkaOrvuQryExchangeField& from, stKVEXExchangeQueryReq& to)
{
    // No investor is set; the exchange query carries only the exchange filter.
    Zero(to);
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
}

bool OrvuMakeProductQuery(const CZenkaOrvuQryProductField& from, stKVEXProductQueryReq& to)
{
    // The output is zeroed even when the query is refused, so a caller never sees stale data.
    Zero(to);
    // The zero-byte test comes first because strchr also matches the terminator and would refuse
    // an empty class.
    if (from.ProductClass != '\0' && std::strchr(kRefusedProductClasses, from.ProductClass))
        return false;
    // Classes 1 and 2 become F and O. Any other accepted class, the empty one included, leaves
    // InstrumentType zero, so the query is not narrowed by type.
    to.InstrumentType = OrvuMapCode(kQueryProductType, from.ProductClass, '\0');
    orvu::CopyText(to.ExchangeID, from.ExchangeID);
    orvu::CopyText(to.ProductID, from.ProductID);
    return true;
}

void OrvuMakeCommissionRateQuery(const char* investor,
                                 const CZenkaOrvuQryInstrumentCommissionRateField& from,
                                 stKVEXInvestorFeeRateQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakeMarginRateQuery(const char* investor,
                             const CZenkaOrvuQryInstrumentMarginRateField& from,
                             stKVEXInvestorMarginRateQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakeExchangeMarginRateQuery(const char* investor,
                                     const CZenkaOrvuQryExchangeMarginRateField& from,
                                     stKVEXExchangeMarginRateQueryReq& to)
{
    FillInstrumentQuery(investor, from, to);
}

void OrvuMakeQuotQuery(const char* investor, const CZenkaOrvuQryDepthMarketDataField& from,
                       stKVEXQuotQueryReq& to)
{
    // Market-data queries reuse the same investor, exchange and instrument triple as the others.
    FillInstrumentQuery(investor, from, to);
}
