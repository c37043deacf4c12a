/*
 * Translates order and trade records between the interface structures and the KVEX back-end
 * structures, in both directions. Letter and digit codes go through small lookup tables, each with
 * a fallback for unlisted codes. Order status comes from a table keyed by back-end status and by
 * whether any quantity has been filled. Outbound requests carry a session id, either supplied by
 * the caller or joined from FrontID and SessionID. Inbound records split the back end's 64-bit
 * session into those two halves and take broker and trading day from the caller.
 */
#include "trader/OrvuOrderConvert.h"

#include <cstring>

#include "facade/OrvuConvert.h"
#include "facade/OrvuText.h"

using orvu::CopyCText;
using orvu::CopyDate;
using orvu::CopyText;

namespace {

// Interface to back end.
const stOrvuCode kBSFlagOfDirection[] = {{'0', 'B'}};           // else S
const stOrvuCode kPriceTypeToKVEX[] = {{'1', 'M'}};             // else L
// Offset 3 maps to T here, but OrvuOCFlagOf then turns T into C unless the exchange is SHFE or
// INE, so this table alone does not decide the flag.
const stOrvuCode kOCFlagOfOffset[] = {{'0', 'O'}, {'3', 'T'}};  // else C; T on SHFE/INE only

// Back end to interface.
const stOrvuCode kDirectionOfBSFlag[] = {{'B', '0'}};           // else 1
// T and C come back as distinct digits; any other flag, O included, reads as 0, so an unknown
// back-end flag shows as an opening.
const stOrvuCode kOffsetOfOCFlag[] = {{'T', '3'}, {'C', '1'}};  // else 0
const stOrvuCode kPriceTypeFromKVEX[] = {{'M', '1'}};           // else 2

// Order-status texts, GBK.
const char kStatusReported[] = "\xD2\xD1\xB1\xA8\xC8\xEB";            // 已报入
const char kStatusPartFilled[] = "\xB2\xBF\xB7\xD6\xB3\xC9\xBD\xBB";  // 部分成交
const char kStatusAllFilled[] = "\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB";   // 全部成交
const char kStatusCancelled[] = "\xD2\xD1\xB3\xB7\xCF\xFB";           // 已撤消
const char kStatusAccepted[] = "\xD2\xD1\xCA\xDC\xC0\xED";            // 已受理

// Back-end status to interface status; I (working) splits by whether anything
// has been filled.
struct stStatusRow {
    char kvex;
    stOrvuOrderStatus nothingFilled;
    stOrvuOrderStatus someFilled;
};
const stStatusRow kOrderStatus[] = {
    {'I', {'3', kStatusReported}, {'1', kStatusPartFilled}},
    {'F', {'0', kStatusAllFilled}, {'0', kStatusAllFilled}},
    {'C', {'5', kStatusCancelled}, {'5', kStatusCancelled}},
};
// Any back-end status not found in kOrderStatus, including a zero byte, is reported as a with the
// kStatusAccepted text.
const stOrvuOrderStatus kOtherStatus = {'a', kStatusAccepted};

}  // namespace

// Every read checks i < max first, so an id array without a terminator is never read past its end.
// Blanks are space plus the control range tab to carriage return. Example: "  -12" with max 5
// skips two blanks, takes the minus sign, reads 12 and returns -12; "abc" returns 0.
int32_t OrvuOrderSequence(const char* p, size_t max)
{
    if (!p) return 0;
    size_t i = 0;
    while (i < max && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < max && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    // Unsigned arithmetic wraps, so an over-long digit run such as 4294967297 gives 1 rather than
    // signed overflow.
    uint32_t value = 0;  // modulo 2^32, no overflow
    for (; i < max && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(p[i] - '0');
    // Negating in unsigned form keeps the extreme case representable: 2147483648 becomes
    // 0x80000000, which the cast to int32_t reads as -2147483648.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

char OrvuBSFlagOf(char direction) { return OrvuMapCode(kBSFlagOfDirection, direction, 'S'); }
char OrvuKVEXPriceTypeOf(char priceType) { return OrvuMapCode(kPriceTypeToKVEX, priceType, 'L'); }

// The exchange matters only when the table yields T. A null exchange id, or any exchange other
// than SHFE and INE, turns close-today into a plain close C. max bounds strncmp so an unterminated
// id is compared only within its array.
char OrvuOCFlagOf(char offset, const char* pszExchangeID, size_t max)
{
    const char oc = OrvuMapCode(kOCFlagOfOffset, offset, 'C');
    if (oc != 'T') return oc;
    const bool closeToday = pszExchangeID && (strncmp(pszExchangeID, "SHFE", max) == 0 ||
                                              strncmp(pszExchangeID, "INE", max) == 0);
    return closeToday ? 'T' : 'C';
}

char OrvuDirectionOf(char bsFlag) { return OrvuMapCode(kDirectionOfBSFlag, bsFlag, '1'); }
char OrvuOffsetFlagOf(char ocFlag) { return OrvuMapCode(kOffsetOfOCFlag, ocFlag, '0'); }
char OrvuPriceTypeOf(char kvexPriceType)
{
    return OrvuMapCode(kPriceTypeFromKVEX, kvexPriceType, '2');
}

stOrvuOrderStatus OrvuOrderStatusOf(char kvexStatus, int32_t nQty, int32_t nQtyLeft)
{
    for (const stStatusRow& row : kOrderStatus)
        if (row.kvex == kvexStatus) return nQty == nQtyLeft ? row.nothingFilled : row.someFilled;
    return kOtherStatus;
}

void OrvuInputOrderToKVEX(const CZenkaOrvuInputOrderField& in, int64_t nSessionID,
                          stKVEXInputOrder& out)
{
    std::memset(&out, 0, sizeof out);
    CopyText(out.ExchangeID, in.ExchangeID);
    CopyText(out.InvestorID, in.InvestorID);
    CopyText(out.InstrumentID, in.InstrumentID);
    CopyText(out.OrderRef, in.OrderRef);
    out.PriceType = OrvuKVEXPriceTypeOf(in.PriceType);
    out.BSFlag = OrvuBSFlagOf(in.Direction);
    // Only the first offset flag is read. The exchange id and its array size go along so T can be
    // checked against SHFE and INE.
    out.OCFlag = OrvuOCFlagOf(in.OffsetFlags[0], in.ExchangeID, sizeof in.ExchangeID);
    out.Price = in.LimitPrice;
    out.Qty = in.Volume;
    // Every entry goes out with ConditionType P, method 5 and a zero condition price, whatever the
    // interface record holds.
    out.ConditionType = 'P';
    out.ConditionMethod = '5';
    out.ConditionPrice = 0.0;
    // The session comes from the caller here; the cancel path below instead joins FrontID and
    // SessionID from its record.
    out.SessionID = nSessionID;
    out.RequestID = in.RequestID;
    CopyText(out.ClientID, in.ClientID);
    CopyText(out.IPAddress, in.IPAddress);
    CopyText(out.MacAddress, in.MacAddress);
    CopyText(out.InvestorUnit, in.InvestorUnit);
    out.TimeCondition = in.TimeCondition;
    out.VolumeCondition = in.VolumeCondition;
}

void OrvuOrderActionToKVEX(const CZenkaOrvuInputOrderActionField& in, stKVEXOrderCancelReq& out)
{
    std::memset(&out, 0, sizeof out);
    CopyText(out.InvestorID, in.InvestorID);
    CopyText(out.ExchangeID, in.ExchangeID);
    CopyText(out.InstrumentID, in.InstrumentID);
    CopyText(out.OrderSysID, in.OrderSysID);
    CopyText(out.OrderRef, in.OrderRef);
    // FrontID becomes the upper and SessionID the lower 32 bits, the inverse of OrvuFrontIDOf and
    // OrvuSessionIDOf on inbound records.
    out.SessionID = OrvuJoinSessionID(in.FrontID, in.SessionID);
}

void OrvuInputOrderFromKVEX(const stKVEXInputOrder& in, const char* pszBrokerID,
                            const char* pszTradingDay, CZenkaOrvuInputOrderField& out)
{
    std::memset(&out, 0, sizeof out);
    CopyCText(out.BrokerID, pszBrokerID);
    CopyText(out.InvestorID, in.InvestorID);
    CopyText(out.OrderRef, in.OrderRef);
    // UserID repeats the back end's investor id, as in every inbound conversion in this file.
    CopyText(out.UserID, in.InvestorID);
    out.PriceType = OrvuPriceTypeOf(in.PriceType);
    out.Direction = OrvuDirectionOf(in.BSFlag);
    out.OffsetFlags[0] = OrvuOffsetFlagOf(in.OCFlag);
    // HedgeFlag is written as 1 whatever the back end sends; no hedge code is read from the
    // back-end record.
    out.HedgeFlags[0] = '1';
    out.LimitPrice = in.Price;
    out.Volume = in.Qty;
    // Derived from the already converted price type: 1 (from back-end M) gives TimeCondition 1,
    // any other gives 3.
    out.TimeCondition = out.PriceType == '1' ? '1' : '3';
    CopyCText(out.GoodTillDate, pszTradingDay);
    out.VolumeCondition = '1';
    out.MinVolume = 1;
    out.TriggerCondition = '1';
    out.CloseReason = '0';
    out.AutoSuspend = 0;
    out.RequestID = 0;
    out.ForcedByUser = 0;
    CopyText(out.ExchangeID, in.ExchangeID);
    CopyText(out.InstrumentID, in.InstrumentID);
}

void OrvuOrderActionFromKVEX(const stKVEXOrderCancelRsp& in, const char* pszBrokerID,
                             CZenkaOrvuInputOrderActionField& out)
{
    std::memset(&out, 0, sizeof out);
    CopyCText(out.BrokerID, pszBrokerID);
    CopyText(out.InvestorID, in.InvestorID);
    CopyText(out.OrderRef, in.OrderRef);
    // The 64-bit back-end session is split into halves, so a cancel later joined from FrontID and
    // SessionID carries the same bits.
    out.FrontID = OrvuFrontIDOf(in.SessionID);
    out.SessionID = OrvuSessionIDOf(in.SessionID);
    CopyText(out.ExchangeID, in.ExchangeID);
    CopyText(out.OrderSysID, in.OrderSysID);
    // ActionFlag is fixed at 0 for every echoed cancellation.
    out.ActionFlag = '0';
    CopyText(out.UserID, in.InvestorID);
    CopyText(out.InstrumentID, in.InstrumentID);
}

void OrvuOrderFromKVEX(const stKVEXOrder& in, const char* pszBrokerID, const char* pszTradingDay,
                       CZenkaOrvuOrderField& out)
{
    std::memset(&out, 0, sizeof out);
    CopyCText(out.BrokerID, pszBrokerID);
    CopyText(out.InvestorID, in.InvestorID);
    CopyText(out.OrderRef, in.OrderRef);
    CopyText(out.UserID, in.InvestorID);
    out.PriceType = OrvuPriceTypeOf(in.PriceType);
    out.Direction = OrvuDirectionOf(in.BSFlag);
    out.OffsetFlags[0] = OrvuOffsetFlagOf(in.OCFlag);
    out.HedgeFlags[0] = '1';
    out.LimitPrice = in.Price;
    out.Volume = in.Qty;
    // Unlike the refused-entry echo, time and volume conditions are copied from the back-end order
    // rather than derived.
    out.TimeCondition = in.TimeCondition;
    CopyCText(out.GoodTillDate, pszTradingDay);
    out.VolumeCondition = in.VolumeCondition;
    out.MinVolume = 1;
    out.TriggerCondition = '1';
    out.CloseReason = '0';
    out.AutoSuspend = 0;
    out.RequestID = in.RequestID;
    CopyText(out.OrderID, in.OrderID);
    CopyText(out.ExchangeID, in.ExchangeID);
    CopyText(out.ClientID, in.ClientID);
    CopyText(out.AccountID, in.AccountID);
    out.OrderSubmitStatus = in.OrderSubmitStatus;
    CopyCText(out.TradingDay, pszTradingDay);
    CopyText(out.OrderSysID, in.OrderSysID);
    // The status needs both Qty and QtyLeft, so an order still working with part of its quantity
    // filled reports 1, not 3.
    const stOrvuOrderStatus status = OrvuOrderStatusOf(in.OrderStatus, in.Qty, in.QtyLeft);
    out.OrderStatus = status.status;
    // Subtraction in uint32_t wraps instead of overflowing; Qty 10 and QtyLeft 4 gives 6.
    out.VolumeTraded =
        static_cast<int32_t>(static_cast<uint32_t>(in.Qty) - static_cast<uint32_t>(in.QtyLeft));
    out.VolumeLeft = in.QtyLeft;
    CopyDate(out.InsertDate, in.OrderDate);
    CopyText(out.InsertTime, in.OrderTime);
    CopyText(out.UpdateTime, in.ModifyTime);
    out.FrontID = OrvuFrontIDOf(in.SessionID);
    out.SessionID = OrvuSessionIDOf(in.SessionID);
    CopyText(out.UserProductInfo, in.UserProductInfo);
    // The back end's own description takes precedence when non-empty; otherwise the status table's
    // GBK text fills StatusMsg.
    if (in.OrderStatusDesc[0] != '\0')
        CopyText(out.StatusMsg, in.OrderStatusDesc);
    else
        CopyCText(out.StatusMsg, status.text);
    out.ForcedByUser = 0;
    // OrderSequence is the numeric reading of OrderID, bounded by its array size; a non-numeric id
    // gives 0.
    out.OrderSequence = OrvuOrderSequence(in.OrderID, sizeof in.OrderID);
    CopyText(out.InvestorUnit, in.InvestorUnit);
    CopyText(out.MacAddress, in.MacAddress);
    CopyText(out.InstrumentID, in.InstrumentID);
    // InstrumentID and ExchangeInstrumentID both take the back end's single instrument id.
    CopyText(out.ExchangeInstrumentID, in.InstrumentID);
    CopyText(out.IPAddress, in.IPAddress);
}

void OrvuTradeFromKVEX(const stKVEXTrade& in, const char* pszBrokerID, const char* pszTradingDay,
                       CZenkaOrvuTradeField& out)
{
    std::memset(&out, 0, sizeof out);
    CopyCText(out.BrokerID, pszBrokerID);
    CopyText(out.InvestorID, in.InvestorID);
    CopyText(out.OrderRef, in.OrderRef);
    CopyText(out.UserID, in.InvestorID);
    CopyText(out.ExchangeID, in.ExchangeID);
    CopyText(out.MatchID, in.MatchID);
    out.Direction = OrvuDirectionOf(in.BSFlag);
    CopyText(out.OrderSysID, in.OrderSysID);
    CopyText(out.ClientID, in.ClientID);
    out.OffsetFlag = OrvuOffsetFlagOf(in.OCFlag);
    out.HedgeFlag = '1';
    out.Price = in.Price;
    out.Volume = in.Qty;
    CopyDate(out.MatchDate, in.MatchDate);
    CopyText(out.MatchTime, in.MatchTime);
    // TradeType 0 and HedgeFlag 1 are fixed; neither is read from the back-end trade.
    out.TradeType = '0';
    CopyText(out.AccountID, in.AccountID);
    CopyText(out.OrderID, in.OrderID);
    CopyCText(out.TradingDay, pszTradingDay);
    // Parsed the same way as for orders, so a trade and its order report the same OrderSequence.
    out.OrderSequence = OrvuOrderSequence(in.OrderID, sizeof in.OrderID);
    CopyText(out.InvestorUnit, in.InvestorUnit);
    CopyText(out.InstrumentID, in.InstrumentID);
    CopyText(out.ExchangeInstrumentID, in.InstrumentID);
}
