// Conversions of the query answers: one function per interface record, from the
// KVEX record (and the identity kept by the login where the record carries it)
// to the record handed to the application, and the query records sent to the
// server from the application's query records.
//
// Every function zeroes its output in full before filling it. Texts are cut to
// the width of the member minus one and never read beyond the source array, so
// an unterminated text from either side is safe. Dates come as YYYY-MM-DD and go
// out as YYYYMMDD. Texts, dates and code tables are those of facade/
// (orvu::CopyText, CopyCText, CopyDate, OrvuMapCode).
#ifndef TRADER_ORVUQUERYCONVERT_H
#define TRADER_ORVUQUERYCONVERT_H

#include <cstddef>

#include "ZenkaOrvuTraderApi.h"
#include "facade/OrvuConvert.h"
#include "facade/OrvuDepthMarketData.h"
#include "trade/KVEXFieldDefine.h"

// What the login left behind that answers carry: broker, user (also the
// investor) and trading day (YYYYMMDD). Pointers to the facade's kept texts.
struct stOrvuKeptIdentity {
    const char* BrokerID;
    const char* UserID;
    const char* TradingDay;
};

// ---------------------------------------------------------------------------
// Small helpers shared by the conversions.

// Rates travel with a type code: R is a rate of the money, the others an amount
// per lot (by volume). OrvuSplitRate puts a rate in the member its type names;
// the other stays 0.0. Positions know A as by volume and nothing else, so an
// unknown type there fills neither (OrvuSplitPositionRate).
inline void OrvuSplitRate(char type, double rate, double& byMoney, double& byVolume)
{
    (type == 'R' ? byMoney : byVolume) = rate;
}
inline void OrvuSplitPositionRate(char type, double rate, double& byMoney, double& byVolume)
{
    if (type == 'R')
        byMoney = rate;
    else if (type == 'A')
        byVolume = rate;
}

// ---------------------------------------------------------------------------
// Answers from the server.

void OrvuConvertPosition(const stKVEXPosi& from, const stOrvuKeptIdentity& kept,
                         CZenkaOrvuInvestorPositionField& to);
void OrvuConvertPositionDetail(const stKVEXPosiDetail& from, const stOrvuKeptIdentity& kept,
                               CZenkaOrvuInvestorPositionDetailField& to);
void OrvuConvertTradingAccount(const stKVEXFund& from, const stOrvuKeptIdentity& kept,
                               CZenkaOrvuTradingAccountField& to);
void OrvuConvertInstrument(const stKVEXInstrument& from, CZenkaOrvuInstrumentField& to);
void OrvuConvertExchange(const stKVEXExchange& from, CZenkaOrvuExchangeField& to);
void OrvuConvertProduct(const stKVEXProduct& from, CZenkaOrvuProductField& to);
void OrvuConvertCommissionRate(const stKVEXInvestorFeeRate& from, const stOrvuKeptIdentity& kept,
                               CZenkaOrvuInstrumentCommissionRateField& to);
void OrvuConvertMarginRate(const stKVEXInvestorMarginRate& from, const stOrvuKeptIdentity& kept,
                           CZenkaOrvuInstrumentMarginRateField& to);
void OrvuConvertExchangeMarginRate(const stKVEXExchangeMarginRate& from,
                                   CZenkaOrvuExchangeMarginRateField& to);

// ---------------------------------------------------------------------------
// Answers the facade makes itself.

// The investor: the kept user id as id and name, active.
void OrvuMakeInvestor(const stOrvuKeptIdentity& kept, CZenkaOrvuInvestorField& to);
// The largest order volume: the request's identity and instrument repeated, no
// limit of the facade's own (MaxVolume 2147483647).
void OrvuMakeMaxOrderVolume(const CZenkaOrvuQryMaxOrderVolumeField& request,
                            CZenkaOrvuQryMaxOrderVolumeField& to);
// The broker's trading parameters: fixed codes with the kept identity.
void OrvuMakeBrokerTradingParams(const stOrvuKeptIdentity& kept,
                                 CZenkaOrvuBrokerTradingParamsField& to);

// ---------------------------------------------------------------------------
// Queries sent to the server. The investor is always the kept one; the filters
// come from the application's record, empty ones sent empty.

void OrvuMakeOrderQuery(const char* investor, const CZenkaOrvuQryOrderField& from,
                        stKVEXOrderQueryReq& to);
void OrvuMakeTradeQuery(const char* investor, const CZenkaOrvuQryTradeField& from,
                        stKVEXTradeQueryReq& to);
void OrvuMakePositionQuery(const char* investor, const CZenkaOrvuQryInvestorPositionField& from,
                           stKVEXPosiQueryReq& to);
void OrvuMakePositionDetailQuery(const char* investor,
                                 const CZenkaOrvuQryInvestorPositionDetailField& from,
                                 stKVEXPosiDetailQueryReq& to);
void OrvuMakeFundQuery(const char* investor, stKVEXFundQueryReq& to);
void OrvuMakeInstrumentQuery(const char* investor, const CZenkaOrvuQryInstrumentField& from,
                             stKVEXInstrumentQueryReq& to);
void OrvuMakeExchangeQuery(const CZenkaOrvuQryExchangeField& from, stKVEXExchangeQueryReq& to);
// False when the product class is one the server does not know (3 to 6): the
// query is then refused, not sent.
bool OrvuMakeProductQuery(const CZenkaOrvuQryProductField& from, stKVEXProductQueryReq& to);
void OrvuMakeCommissionRateQuery(const char* investor,
                                 const CZenkaOrvuQryInstrumentCommissionRateField& from,
                                 stKVEXInvestorFeeRateQueryReq& to);
void OrvuMakeMarginRateQuery(const char* investor,
                             const CZenkaOrvuQryInstrumentMarginRateField& from,
                             stKVEXInvestorMarginRateQueryReq& to);
void OrvuMakeExchangeMarginRateQuery(const char* investor,
                                     const CZenkaOrvuQryExchangeMarginRateField& from,
                                     stKVEXExchangeMarginRateQueryReq& to);
void OrvuMakeQuotQuery(const char* investor, const CZenkaOrvuQryDepthMarketDataField& from,
                       stKVEXQuotQueryReq& to);

#endif
