// COrvuTraderApiImpl: account and reference queries.
//
// Server queries send the back-end query record built from the application's
// filters and the identity kept by the login (never the one in the caller's
// record) and return what the back end returns. Their answers come back one
// back-end callback per record; each becomes one application callback on the
// back end's network thread, with bIsLast set exactly on the last one and a
// null record for an answer without records.
//
// The investor, the largest order volume, the broker's trading parameters and a
// refused product query are answered by the object itself on its io thread.
#include <cstring>

#include "facade/OrvuDepthMarketData.h"
#include "trader/OrvuOrderConvert.h"
#include "trader/OrvuQueryConvert.h"
#include "trader/OrvuTraderApiImpl.h"

namespace {

// The caller's query record, or an empty one in place of a null pointer.
template <class T>
const T& Query(const T* p)
{
    // Built once per record type, on first use, and shared by every call that passes a null
    // pointer, so a missing filter reads as an all-default query record and the returned reference
    // stays valid for the life of the program.
    static const T kEmpty = T();
    return p ? *p : kEmpty;
}

// Broker and user come from the login identity and the trading day from the object. Each call
// reads them afresh, so a record converted after the trading day changes carries the new day.
stOrvuKeptIdentity Kept(const COrvuTraderApiImpl& api)
{
    const stOrvuIdentity& identity = api.Identity();
    return stOrvuKeptIdentity{identity.BrokerID, identity.UserID, api.TradingDay()};
}

// One back-end answer callback as one application callback: the record
// converted by convert (null stays null), the result converted (null stays
// null), bIsLast on the back end's last callback. Records live on this stack.
template <class KvexRecord, class Record, class Convert>
void Answer(COrvuTraderApiImpl& api,
            void (CZenkaOrvuTraderSpi::*callback)(Record*, CZenkaOrvuRspInfoField*, int, bool),
            const KvexRecord* pRecord, const stKVEXRspInfo* pRspInfo, unsigned int nRequestID,
            unsigned int nEndFlag, Convert convert)
{
    // With no application callback object registered, the answer is dropped before any conversion
    // work is done.
    if (!api.HasSpi()) return;
    // The converted record lives in this stack frame, so the pointer handed to the application is
    // only valid until its callback returns. pOut stays null when the back end sent no record,
    // which is how an answer without records reaches the application.
    Record record;
    Record* pOut = nullptr;
    if (pRecord) {
        convert(*pRecord, record);
        pOut = &record;
    }
    // Response information follows the same rule: it is converted only when the back end supplied
    // it, and otherwise the application sees a null pointer.
    CZenkaOrvuRspInfoField rspInfo;
    CZenkaOrvuRspInfoField* pOutInfo = nullptr;
    if (pRspInfo) {
        OrvuRspInfoFromKVEX(pRspInfo, rspInfo);
        pOutInfo = &rspInfo;
    }
    // An end flag of 0 marks the back end's last callback, and any other value means more follow.
    // For example, three records with flags 1, 1, 0 arrive with bIsLast false, false, true. The
    // request id was cast to unsigned when it was sent and is cast back here.
    api.CallSpi(callback, pOut, pOutInfo, static_cast<int>(nRequestID), nEndFlag == 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Account queries

int COrvuTraderApiImpl::ReqQryOrder(CZenkaOrvuQryOrderField* p, int nRequestID)
{
    stKVEXOrderQueryReq req;
    // The investor comes from the login identity rather than the caller's record. A null filter
    // becomes the empty record from Query, so the request is still sent.
    OrvuMakeOrderQuery(Identity().InvestorID, Query(p), req);
    // The back end's return value is passed straight to the caller. Answers arrive later through
    // OnOrderQueryRsp with the same request id.
    return TradeApi()->OrderQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

// This follows the same pattern as the order query, and its answers come back through
// OnTradeQueryRsp.
int COrvuTraderApiImpl::ReqQryTrade(CZenkaOrvuQryTradeField* p, int nRequestID)
{
    stKVEXTradeQueryReq req;
    OrvuMakeTradeQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->TradeQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

// Position answers come back through OnPosiQueryRsp, which stamps each record with the identity
// from Kept.
int COrvuTraderApiImpl::ReqQryInvestorPosition(CZenkaOrvuQryInvestorPositionField* p,
                                               int nRequestID)
{
    stKVEXPosiQueryReq req;
    OrvuMakePositionQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->PosiQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

// Detail answers come back through OnPosiDetailQueryRsp. The caller's filter is applied as in the
// other account queries.
int COrvuTraderApiImpl::ReqQryInvestorPositionDetail(CZenkaOrvuQryInvestorPositionDetailField* p,
                                                     int nRequestID)
{
    stKVEXPosiDetailQueryReq req;
    OrvuMakePositionDetailQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->PosiDetailQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

// The caller's record is ignored entirely, because the fund query is built from the investor
// alone.
int COrvuTraderApiImpl::ReqQryTradingAccount(CZenkaOrvuQryTradingAccountField*, int nRequestID)
{
    stKVEXFundQueryReq req;
    OrvuMakeFundQuery(Identity().InvestorID, req);
    return TradeApi()->FundQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryInvestor(CZenkaOrvuQryInvestorField*, int nRequestID)
{
    // Nothing is sent to the server; the investor record is built from the login identity and
    // trading day.
    CZenkaOrvuInvestorField investor;
    OrvuMakeInvestor(Kept(*this), investor);
    // A value-initialized record has every field zeroed, so the application sees ErrorID 0,
    // meaning success. PostRsp copies both records, so these stack locals may go out of scope once
    // it returns.
    const CZenkaOrvuRspInfoField success = CZenkaOrvuRspInfoField();
    PostRsp(&CZenkaOrvuTraderSpi::OnRspQryInvestor, &investor, &success, nRequestID);
    return 0;
}

int COrvuTraderApiImpl::ReqQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField* p, int nRequestID)
{
    CZenkaOrvuQryMaxOrderVolumeField answer;
    // The answer is derived from the caller's query record, or from an all-default record when the
    // pointer is null.
    OrvuMakeMaxOrderVolume(Query(p), answer);
    // Unlike the investor answer, this one carries null response information rather than a success
    // record.
    PostRsp(&CZenkaOrvuTraderSpi::OnRspQryMaxOrderVolume, &answer,
            static_cast<const CZenkaOrvuRspInfoField*>(nullptr), nRequestID);
    return 0;
}

void COrvuTraderApiImpl::OnOrderQueryRsp(stKVEXOrder* p, stKVEXRspInfo* pInfo,
                                         unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryOrder, p, pInfo, nRequestID, nEndFlag,
           [this](const stKVEXOrder& in, CZenkaOrvuOrderField& out) {
               OrvuOrderFromKVEX(in, Identity().BrokerID, TradingDay(), out);
           });
}

void COrvuTraderApiImpl::OnTradeQueryRsp(stKVEXTrade* p, stKVEXRspInfo* pInfo,
                                         unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryTrade, p, pInfo, nRequestID, nEndFlag,
           [this](const stKVEXTrade& in, CZenkaOrvuTradeField& out) {
               OrvuTradeFromKVEX(in, Identity().BrokerID, TradingDay(), out);
           });
}

void COrvuTraderApiImpl::OnPosiQueryRsp(stKVEXPosi* p, stKVEXRspInfo* pInfo,
                                        unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryInvestorPosition, p, pInfo, nRequestID, nEndFlag,
           [this](const stKVEXPosi& in, CZenkaOrvuInvestorPositionField& out) {
               // Kept is rebuilt for every position record that arrives.
               OrvuConvertPosition(in, Kept(*this), out);
           });
}

void COrvuTraderApiImpl::OnPosiDetailQueryRsp(stKVEXPosiDetail* p, stKVEXRspInfo* pInfo,
                                              unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryInvestorPositionDetail, p, pInfo, nRequestID,
           nEndFlag,
           [this](const stKVEXPosiDetail& in, CZenkaOrvuInvestorPositionDetailField& out) {
               OrvuConvertPositionDetail(in, Kept(*this), out);
           });
}

void COrvuTraderApiImpl::OnFundQueryRsp(stKVEXFund* p, stKVEXRspInfo* pInfo,
                                        unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryTradingAccount, p, pInfo, nRequestID, nEndFlag,
           [this](const stKVEXFund& in, CZenkaOrvuTradingAccountField& out) {
               OrvuConvertTradingAccount(in, Kept(*this), out);
           });
}

// ---------------------------------------------------------------------------
// Reference queries

int COrvuTraderApiImpl::ReqQryInstrument(CZenkaOrvuQryInstrumentField* p, int nRequestID)
{
    stKVEXInstrumentQueryReq req;
    // The instrument query carries the login investor alongside the caller's filter.
    OrvuMakeInstrumentQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->InstrumentQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryExchange(CZenkaOrvuQryExchangeField* p, int nRequestID)
{
    stKVEXExchangeQueryReq req;
    // Only the exchange query is built without an investor.
    OrvuMakeExchangeQuery(Query(p), req);
    return TradeApi()->ExchangeQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryProduct(CZenkaOrvuQryProductField* p, int nRequestID)
{
    stKVEXProductQueryReq req;
    // When the filter cannot be expressed as a back-end query, nothing is sent and the request is
    // refused locally. It returns 0, and a null product with the not-supported response
    // information is answered later on the io thread.
    if (!OrvuMakeProductQuery(Query(p), req)) {
        PostRsp(&CZenkaOrvuTraderSpi::OnRspQryProduct,
                static_cast<const CZenkaOrvuProductField*>(nullptr), &m_NotSupportedRspInfo,
                nRequestID);
        return 0;
    }
    // Otherwise the back end's return value is passed through, and the answers arrive through
    // OnProductQueryRsp.
    return TradeApi()->ProductQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryInstrumentCommissionRate(
    CZenkaOrvuQryInstrumentCommissionRateField* p, int nRequestID)
{
    stKVEXInvestorFeeRateQueryReq req;
    OrvuMakeCommissionRateQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->InvestorFeeRateQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryInstrumentMarginRate(CZenkaOrvuQryInstrumentMarginRateField* p,
                                                   int nRequestID)
{
    stKVEXInvestorMarginRateQueryReq req;
    OrvuMakeMarginRateQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->InvestorMarginRateQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryExchangeMarginRate(CZenkaOrvuQryExchangeMarginRateField* p,
                                                 int nRequestID)
{
    stKVEXExchangeMarginRateQueryReq req;
    OrvuMakeExchangeMarginRateQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->ExchangeMarginRateQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryDepthMarketData(CZenkaOrvuQryDepthMarketDataField* p, int nRequestID)
{
    stKVEXQuotQueryReq req;
    OrvuMakeQuotQuery(Identity().InvestorID, Query(p), req);
    return TradeApi()->QuotQueryReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqQryBrokerTradingParams(CZenkaOrvuQryBrokerTradingParamsField*,
                                                  int nRequestID)
{
    CZenkaOrvuBrokerTradingParamsField params;
    // Built locally from the kept identity. No server round trip is made, and the caller's filter
    // is ignored.
    OrvuMakeBrokerTradingParams(Kept(*this), params);
    const CZenkaOrvuRspInfoField success = CZenkaOrvuRspInfoField();
    PostRsp(&CZenkaOrvuTraderSpi::OnRspQryBrokerTradingParams, &params, &success, nRequestID);
    return 0;
}

void COrvuTraderApiImpl::OnInstrumentQueryRsp(stKVEXInstrument* p, stKVEXRspInfo* pInfo,
                                              unsigned int nRequestID, unsigned int nEndFlag)
{
    // Converters that need no identity or trading day are passed directly in place of a lambda.
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryInstrument, p, pInfo, nRequestID, nEndFlag,
           OrvuConvertInstrument);
}

void COrvuTraderApiImpl::OnExchangeQueryRsp(stKVEXExchange* p, stKVEXRspInfo* pInfo,
                                            unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryExchange, p, pInfo, nRequestID, nEndFlag,
           OrvuConvertExchange);
}

void COrvuTraderApiImpl::OnProductQueryRsp(stKVEXProduct* p, stKVEXRspInfo* pInfo,
                                           unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryProduct, p, pInfo, nRequestID, nEndFlag,
           OrvuConvertProduct);
}

void COrvuTraderApiImpl::OnInvestorFeeRateQueryRsp(stKVEXInvestorFeeRate* p, stKVEXRspInfo* pInfo,
                                                   unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryInstrumentCommissionRate, p, pInfo, nRequestID,
           nEndFlag,
           [this](const stKVEXInvestorFeeRate& in, CZenkaOrvuInstrumentCommissionRateField& out) {
               // The commission rate is stamped with the kept broker, user and trading day for
               // each record.
               OrvuConvertCommissionRate(in, Kept(*this), out);
           });
}

void COrvuTraderApiImpl::OnInvestorMarginRateQueryRsp(stKVEXInvestorMarginRate* p,
                                                      stKVEXRspInfo* pInfo, unsigned int nRequestID,
                                                      unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryInstrumentMarginRate, p, pInfo, nRequestID,
           nEndFlag,
           [this](const stKVEXInvestorMarginRate& in, CZenkaOrvuInstrumentMarginRateField& out) {
               // Margin-rate records receive the same identity stamping as commission rates.
               OrvuConvertMarginRate(in, Kept(*this), out);
           });
}

void COrvuTraderApiImpl::OnExchangeMarginRateQueryRsp(stKVEXExchangeMarginRate* p,
                                                      stKVEXRspInfo* pInfo, unsigned int nRequestID,
                                                      unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryExchangeMarginRate, p, pInfo, nRequestID, nEndFlag,
           OrvuConvertExchangeMarginRate);
}

void COrvuTraderApiImpl::OnQuotQueryRsp(stKVEXQuot* p, stKVEXRspInfo* pInfo,
                                        unsigned int nRequestID, unsigned int nEndFlag)
{
    Answer(*this, &CZenkaOrvuTraderSpi::OnRspQryDepthMarketData, p, pInfo, nRequestID, nEndFlag,
           [this](const stKVEXQuot& in, CZenkaOrvuDepthMarketDataField& out) {
               // The queried quote takes the current trading day from this object at conversion
               // time.
               orvu::DepthMarketDataFromQueriedQuot(in, TradingDay(), out);
           });
}
