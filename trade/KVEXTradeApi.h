// The KVEX trade client: the request interface the trading facade drives, and the
// callback interface through which the client reports connections, answers and
// flow notifications.
//
// Use: CreateKVEXTradeApi, RegisterSpi, SetServerAddress once per server, Run.
// Requests encode their record and write it to the connection on the caller's
// own thread (what the socket does not take at once is queued for the network
// thread), then return 0, or -1 when no connection is up (nothing is sent and no
// callback follows). Requests from several threads never interleave and leave in
// the order their calls took the connection. Every callback runs on the client's network thread; records handed
// to callbacks live only for the duration of the call.
#ifndef TRADE_KVEXTRADEAPI_H
#define TRADE_KVEXTRADEAPI_H

#include <cstdint>

#include "session/KVEXErrorInfo.h"

struct stKVEXRspInfo;
struct stKVEXLoginReq;
struct stKVEXLoginRsp;
struct stKVEXLogoutReq;
struct stKVEXLogoutRsp;
struct stKVEXChangePasswordReq;
struct stKVEXChangePasswordRsp;
struct stKVEXInputOrder;
struct stKVEXOrder;
struct stKVEXOrderCancelReq;
struct stKVEXOrderCancelRsp;
struct stKVEXTrade;
struct stKVEXMarketStatusNty;
struct stKVEXQuotQueryReq;
struct stKVEXQuot;
struct stKVEXOrderQueryReq;
struct stKVEXTradeQueryReq;
struct stKVEXPosiQueryReq;
struct stKVEXPosi;
struct stKVEXFundQueryReq;
struct stKVEXFund;
struct stKVEXInstrumentQueryReq;
struct stKVEXInstrument;
struct stKVEXPosiDetailQueryReq;
struct stKVEXPosiDetail;
struct stKVEXProfitLossStopSetReq;
struct stKVEXProfitLossStopSetRsp;
struct stKVEXBulletinQueryReq;
struct stKVEXBulletin;
struct stKVEXNoticeQueryReq;
struct stKVEXNotice;
struct stKVEXElectronicFundIOReq;
struct stKVEXElectronicFundIORsp;
struct stKVEXElectronicFundIONty;
struct stKVEXFundIODetailQueryReq;
struct stKVEXFundIODetail;
struct stKVEXReportQueryReq;
struct stKVEXReport;
struct stKVEXHisOrderQueryReq;
struct stKVEXHisTradeQueryReq;
struct stKVEXHisBulletinQueryReq;
struct stKVEXHisNoticeQueryReq;
struct stKVEXAccountBindReq;
struct stKVEXAccountBindRsp;
struct stKVEXAccountBindQueryReq;
struct stKVEXAccountBind;
struct stKVEXHisFundQueryReq;
struct stKVEXHisPosiDetailQueryReq;
struct stKVEXProductQueryReq;
struct stKVEXProduct;
struct stKVEXExchangeQueryReq;
struct stKVEXExchange;
struct stKVEXInvestorFeeRateQueryReq;
struct stKVEXInvestorFeeRate;
struct stKVEXInvestorMarginRateQueryReq;
struct stKVEXInvestorMarginRate;
struct stKVEXExchangeMarginRateQueryReq;
struct stKVEXExchangeMarginRate;

// Callbacks of the trade client. Every default body does nothing, so an
// implementer overrides only what it needs.
//
// Answers: On<Operation>Rsp(record, result, nRequestID, nEndFlag). The record is
// null when the answer carries none (a list answer without records makes one
// such call); the result is null when the answer carries none, except for
// OnLoginRsp and OnLogoutRsp, which always get both (all zero when missing).
// nEndFlag is 0 on the last callback of an answer. Notifications: On<Name>Nty
// with a record that is never null.
class CKVEXTradeSpi {
public:
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnLoginRsp(stKVEXLoginRsp*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnLogoutRsp(stKVEXLogoutRsp*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnChangePasswordRsp(stKVEXChangePasswordRsp*, stKVEXRspInfo*, unsigned int,
                                     unsigned int)
    {}
    virtual void OnOrderInsertRsp(stKVEXInputOrder*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnOrderNty(stKVEXOrder*) {}
    virtual void OnOrderCancelRsp(stKVEXOrderCancelRsp*, stKVEXRspInfo*, unsigned int, unsigned int)
    {}
    virtual void OnMarketStatusNty(stKVEXMarketStatusNty*) {}
    virtual void OnTradeNty(stKVEXTrade*) {}
    virtual void OnQuotQueryRsp(stKVEXQuot*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnOrderQueryRsp(stKVEXOrder*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnTradeQueryRsp(stKVEXTrade*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnPosiQueryRsp(stKVEXPosi*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnFundQueryRsp(stKVEXFund*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnInstrumentQueryRsp(stKVEXInstrument*, stKVEXRspInfo*, unsigned int, unsigned int)
    {}
    virtual void OnPosiDetailQueryRsp(stKVEXPosiDetail*, stKVEXRspInfo*, unsigned int, unsigned int)
    {}
    virtual void OnProfitLossStopSetRsp(stKVEXProfitLossStopSetRsp*, stKVEXRspInfo*, unsigned int,
                                        unsigned int)
    {}
    virtual void OnPosiDetailNty(stKVEXPosiDetail*) {}
    virtual void OnFundNty(stKVEXFund*) {}
    virtual void OnPosiNty(stKVEXPosi*) {}
    virtual void OnOrderModifyRsp(stKVEXInputOrder*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnBulletinQueryRsp(stKVEXBulletin*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnNoticeQueryRsp(stKVEXNotice*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnBulletinNty(stKVEXBulletin*) {}
    virtual void OnNoticeNty(stKVEXNotice*) {}
    virtual void OnElectronicFundIORsp(stKVEXElectronicFundIORsp*, stKVEXRspInfo*, unsigned int,
                                       unsigned int)
    {}
    virtual void OnElectronicFundIONty(stKVEXElectronicFundIONty*) {}
    virtual void OnFundIODetailQueryRsp(stKVEXFundIODetail*, stKVEXRspInfo*, unsigned int,
                                        unsigned int)
    {}
    virtual void OnReportQueryRsp(stKVEXReport*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnHisOrderQueryRsp(stKVEXOrder*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnHisTradeQueryRsp(stKVEXTrade*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnHisBulletinQueryRsp(stKVEXBulletin*, stKVEXRspInfo*, unsigned int, unsigned int)
    {}
    virtual void OnHisNoticeQueryRsp(stKVEXNotice*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnAccountBindRsp(stKVEXAccountBindRsp*, stKVEXRspInfo*, unsigned int, unsigned int)
    {}
    virtual void OnAccountBindQueryRsp(stKVEXAccountBind*, stKVEXRspInfo*, unsigned int,
                                       unsigned int)
    {}
    virtual void OnHisFundQueryRsp(stKVEXFund*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnHisPosiDetailQueryRsp(stKVEXPosiDetail*, stKVEXRspInfo*, unsigned int,
                                         unsigned int)
    {}
    virtual void OnAccountBindNty(stKVEXAccountBind*) {}
    virtual void OnProductQueryRsp(stKVEXProduct*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnExchangeQueryRsp(stKVEXExchange*, stKVEXRspInfo*, unsigned int, unsigned int) {}
    virtual void OnInvestorFeeRateQueryRsp(stKVEXInvestorFeeRate*, stKVEXRspInfo*, unsigned int,
                                           unsigned int)
    {}
    virtual void OnInvestorMarginRateQueryRsp(stKVEXInvestorMarginRate*, stKVEXRspInfo*,
                                              unsigned int, unsigned int)
    {}
    virtual void OnExchangeMarginRateQueryRsp(stKVEXExchangeMarginRate*, stKVEXRspInfo*,
                                              unsigned int, unsigned int)
    {}
};

// The request interface. Objects come from CreateKVEXTradeApi and go back through
// Release, never through delete.
class CKVEXTradeApi {
public:
    // A new client (a CKVEXTradeApiImp), owned by the caller until Release.
    static CKVEXTradeApi* CreateKVEXTradeApi();

    // Stops the client if it runs and frees it. No callback runs after it returns;
    // called from inside a callback, the object is freed once the network thread
    // has left its loop.
    virtual void Release() = 0;
    // Sets or clears (null) the callback object.
    virtual void RegisterSpi(CKVEXTradeSpi* pSpi) = 0;
    // Starts connecting to the registered servers and the network thread.
    // Returns 0, or -1 when the client already runs.
    virtual int Run() = 0;
    // Stops the network thread and drops the connection. Returns 0.
    virtual int Stop() = 0;
    // Appends "host:port" to the server list read by Run. Returns 0.
    virtual int SetServerAddress(const char* pszAddress) = 0;
    // Text of a client result code; never null.
    virtual const char* GetErrorMessage(int nCode) = 0;

    virtual int LoginReq(stKVEXLoginReq* pReq, unsigned int nRequestID) = 0;
    virtual int LogoutReq(stKVEXLogoutReq* pReq, unsigned int nRequestID) = 0;
    // Subscribes the private (1) and public (2) flows. Mode 0 leaves a flow alone,
    // 1 asks for it from the start, 2 resumes after the last package handled, any
    // other value asks for new packages only. Called on the network thread (from a
    // callback) it is sent at once, before any later request; from another thread
    // the network thread sends it after what it is doing.
    virtual int FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode) = 0;
    virtual int ChangePasswordReq(stKVEXChangePasswordReq* pReq, unsigned int nRequestID) = 0;
    virtual int OrderInsertReq(stKVEXInputOrder* pReq, unsigned int nRequestID) = 0;
    virtual int OrderCancelReq(stKVEXOrderCancelReq* pReq, unsigned int nRequestID) = 0;
    virtual int QuotQueryReq(stKVEXQuotQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int OrderQueryReq(stKVEXOrderQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int TradeQueryReq(stKVEXTradeQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int PosiQueryReq(stKVEXPosiQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int FundQueryReq(stKVEXFundQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int InstrumentQueryReq(stKVEXInstrumentQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int PosiDetailQueryReq(stKVEXPosiDetailQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int ProfitLossStopSetReq(stKVEXProfitLossStopSetReq* pReq, unsigned int nRequestID) = 0;
    virtual int OrderModifyReq(stKVEXInputOrder* pReq, unsigned int nRequestID) = 0;
    virtual int BulletinQueryReq(stKVEXBulletinQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int NoticeQueryReq(stKVEXNoticeQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int ElectronicFundIOReq(stKVEXElectronicFundIOReq* pReq, unsigned int nRequestID) = 0;
    virtual int FundIODetailQueryReq(stKVEXFundIODetailQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int ReportQueryReq(stKVEXReportQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int HisOrderQueryReq(stKVEXHisOrderQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int HisTradeQueryReq(stKVEXHisTradeQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int HisBulletinQueryReq(stKVEXHisBulletinQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int HisNoticeQueryReq(stKVEXHisNoticeQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int AccountBindReq(stKVEXAccountBindReq* pReq, unsigned int nRequestID) = 0;
    virtual int AccountBindQueryReq(stKVEXAccountBindQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int HisFundQueryReq(stKVEXHisFundQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int HisPosiDetailQueryReq(stKVEXHisPosiDetailQueryReq* pReq,
                                      unsigned int nRequestID) = 0;
    virtual int ProductQueryReq(stKVEXProductQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int ExchangeQueryReq(stKVEXExchangeQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int InvestorFeeRateQueryReq(stKVEXInvestorFeeRateQueryReq* pReq,
                                        unsigned int nRequestID) = 0;
    virtual int InvestorMarginRateQueryReq(stKVEXInvestorMarginRateQueryReq* pReq,
                                           unsigned int nRequestID) = 0;
    virtual int ExchangeMarginRateQueryReq(stKVEXExchangeMarginRateQueryReq* pReq,
                                           unsigned int nRequestID) = 0;

protected:
    CKVEXTradeApi() {}
    virtual ~CKVEXTradeApi() {}

private:
    CKVEXTradeApi(const CKVEXTradeApi&);
    CKVEXTradeApi& operator=(const CKVEXTradeApi&);
};

#endif
