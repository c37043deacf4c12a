// The market-data API object: the CZenkaOrvuMdApi that applications call and the
// CKVEXQuotSpi that the quote client calls back.
//
// It has no thread of its own: requests run on the caller's thread and go straight
// to the quote client, which writes them from there; every application callback
// is made on the quote client's network thread, from the client's callback, with
// a record built on the stack, under the client's delivery lock
// (session/KVEXLifetime.h).
//
// Lifetimes. The object owns its quote client (created by the constructor, given
// back by Release). RegisterSpi(p): once it returns, no callback is running on the
// old Spi or will start on it, unless it was called from inside that callback.
// Release clears the Spi with the same promise and releases the client. From an
// application thread the client stops at once and this object is freed before
// Release returns; from inside a callback the client ends once the network thread
// has left the callback and its loop, and frees this object then. Either way no
// callback reaches the application after Release returns.
//
// The application's callback is the boundary: an exception it throws is caught
// there and the session goes on.
#ifndef MDAPI_ORVUMDAPIIMPL_H
#define MDAPI_ORVUMDAPIIMPL_H

#include "ZenkaOrvuMdApi.h"
#include "facade/OrvuBackEnd.h"
#include "facade/OrvuTradingDay.h"
#include "quote/KVEXQuotApiImp.h"
#include "session/KVEXLifetime.h"

class COrvuMdApiImpl final : public CZenkaOrvuMdApi, public CKVEXQuotSpi {
public:
    COrvuMdApiImpl();

    // CZenkaOrvuMdApi, in slot order.
    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterNameServer(char* pszNsAddress) override;
    void RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField* pRuvoUserInfo) override;
    void RegisterSpi(CZenkaOrvuMdSpi* pSpi) override;
    int SubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override;
    int ReqUserLogin(CZenkaOrvuReqUserLoginField* pReqUserLoginField, int nRequestID) override;
    int ReqUserLogout(CZenkaOrvuUserLogoutField* pUserLogout, int nRequestID) override;
    int ReqQryMulticastInstrument(CZenkaOrvuQryMulticastInstrumentField* pQryMulticastInstrument,
                                  int nRequestID) override;

    // ZenkaMdApiSetBusyPoll (include/ZenkaOrvuExtensions.h): before Init, the
    // quote client's network thread busy-polls (true) or blocks (false). 0, or
    // -1 once Init has been called.
    int SetBusyPoll(bool on);

    // CKVEXQuotSpi (network thread). The history-query answers keep their empty
    // defaults: this object never asks for them.
    void OnConnected() override;
    void OnDisconnected() override;
    void OnLoginRsp(stKVEXLoginRsp* pLoginRsp, stKVEXRspInfo* pRspInfo, unsigned int nRequestID,
                    unsigned int nEndFlag) override;
    void OnLogoutRsp(stKVEXLogoutRsp* pLogoutRsp, stKVEXRspInfo* pRspInfo, unsigned int nRequestID,
                     unsigned int nEndFlag) override;
    void OnQuotSubscribeRsp(stKVEXQuotSubscribeRsp* pRsp, stKVEXRspInfo* pRspInfo,
                            unsigned int nRequestID, unsigned int nEndFlag) override;
    void OnQuotUnSubscribeRsp(stKVEXQuotUnSubscribeRsp* pRsp, stKVEXRspInfo* pRspInfo,
                              unsigned int nRequestID, unsigned int nEndFlag) override;
    void OnQuotNty(stKVEXQuot* pQuot) override;

private:
    ~COrvuMdApiImpl();

    // The quote client has gone (no callback of it runs any more): frees this.
    void OnBackEndGone();

    // Hands one request per instrument to the quote client; see SubscribeMarketData.
    template <class Req>
    int SendPerInstrument(char* ppInstrumentID[], int nCount,
                          int (CKVEXQuotApi::*send)(Req*, unsigned int));

    char m_szUserID[16];           // UserID of the last ReqUserLogin
    char m_szBrokerID[11];         // BrokerID of the last ReqUserLogin
    COrvuTradingDay m_tradingDay;  // of the last login answer, "" before it
    typedef COrvuBackEnd<CKVEXQuotApiImp> BackEnd;
    BackEnd* m_pQuotApi;  // created first: the Spi slot shares its delivery lock
    CKVEXSpiSlot<CZenkaOrvuMdSpi> m_spi;
    bool m_bReleased;  // set by Release; requests after it find no client
};

#endif
