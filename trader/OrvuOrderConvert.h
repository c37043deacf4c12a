// Orders and trades between the interface records and the KVEX back-end
// records: one function per record and direction, used by every path that
// builds the record (pushed events, refusals and query answers alike).
//
// Codes: the interface writes direction, offset and price type as digits, the
// back end as letters; the tables are in OrvuOrderConvert.cpp, each written
// once. Order-status texts are GBK, also written once there.
//
// Every function fills a record it first zeroes in full. Texts are cut to the
// destination width minus one and never read beyond the source array, so an
// unterminated text on either side is safe. Dates come as YYYY-MM-DD and go out
// as YYYYMMDD; times are copied (at most 8 characters).
//
// pszBrokerID and pszTradingDay are the broker id and trading day kept by the
// login (null reads as empty). Nothing here allocates or keeps state.
#ifndef TRADER_ORVUORDERCONVERT_H
#define TRADER_ORVUORDERCONVERT_H

#include <cstddef>
#include <cstdint>

#include "ZenkaOrvuTraderApi.h"
#include "facade/OrvuConvert.h"
#include "trade/KVEXFieldDefine.h"

// The 64-bit back-end session id and its two interface halves: FrontID the
// upper 32 bits, SessionID the lower 32 bits (taken unsigned when joined), so
// that a split and joined id comes back bit for bit.
inline int64_t OrvuJoinSessionID(int32_t nFrontID, int32_t nSessionID)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nFrontID)) << 32) |
                                static_cast<uint64_t>(static_cast<uint32_t>(nSessionID)));
}
inline int32_t OrvuFrontIDOf(int64_t nSession)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(nSession) >> 32));
}
inline int32_t OrvuSessionIDOf(int64_t nSession)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(nSession)));
}

// An order id read as a signed decimal number: leading blanks and one sign
// allowed, reading stops at the first non-digit or after max bytes, 0 when no
// digit comes first; kept modulo 2^32.
int32_t OrvuOrderSequence(const char* pszOrderID, size_t max);

// Code tables, interface to back end. bShfeOrIne: the order's exchange is
// "SHFE" or "INE" (exactly), the only ones that take close-today (T).
char OrvuBSFlagOf(char direction);
char OrvuKVEXPriceTypeOf(char priceType);
char OrvuOCFlagOf(char offset, const char* pszExchangeID, size_t max);

// Code tables, back end to interface.
char OrvuDirectionOf(char bsFlag);
char OrvuOffsetFlagOf(char ocFlag);
char OrvuPriceTypeOf(char kvexPriceType);

// Interface OrderStatus and its GBK text for a back-end order.
struct stOrvuOrderStatus {
    char status;
    const char* text;
};
stOrvuOrderStatus OrvuOrderStatusOf(char kvexStatus, int32_t nQty, int32_t nQtyLeft);

// Requests, interface to back end.
//  - an order entry, sent with the session id of the last login (nSessionID)
//    and fixed conditions (P, 5, 0.0);
//  - a cancellation (ActionFlag is not read), sent with the session the
//    caller names by FrontID and SessionID.
void OrvuInputOrderToKVEX(const CZenkaOrvuInputOrderField& in, int64_t nSessionID,
                          stKVEXInputOrder& out);
void OrvuOrderActionToKVEX(const CZenkaOrvuInputOrderActionField& in, stKVEXOrderCancelReq& out);

// Answers and events, back end to interface.
//  - the echo of a refused order entry (OnRspOrderInsert);
//  - the echo of a refused cancellation (OnRspOrderAction);
//  - an order (OnRtnOrder, OnRspQryOrder);
//  - a trade (OnRtnTrade, OnRspQryTrade).
void OrvuInputOrderFromKVEX(const stKVEXInputOrder& in, const char* pszBrokerID,
                            const char* pszTradingDay, CZenkaOrvuInputOrderField& out);
void OrvuOrderActionFromKVEX(const stKVEXOrderCancelRsp& in, const char* pszBrokerID,
                             CZenkaOrvuInputOrderActionField& out);
void OrvuOrderFromKVEX(const stKVEXOrder& in, const char* pszBrokerID, const char* pszTradingDay,
                       CZenkaOrvuOrderField& out);
void OrvuTradeFromKVEX(const stKVEXTrade& in, const char* pszBrokerID, const char* pszTradingDay,
                       CZenkaOrvuTradeField& out);

// A back-end result as the interface's response information:
// OrvuRspInfoFromKVEX, facade/OrvuConvert.h.

#endif
