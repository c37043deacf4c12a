// The market-data API object: the CZenkaOrvuMdApi that applications call and the
// CKVEXQuotSpi that the quote client calls back.
//
// It has no thread of its own: requests run on the caller's thread and go straight
// to the quote client; every application callback is made on the quote client's
// network thread, from the client's callback, with a record built on the stack.
//
// Lifetimes. The object owns its quote client (created by the constructor, given
// back by Release). Release from an application thread waits until a callback in
// progress has returned (the client's Spi slot), stops the client and frees
// everything before it returns. Release from inside a callback stops the client
// (which frees itself once its thread has left its loop) and frees this object
// when the outermost callback of this object returns. Either way no callback
// reaches the application afterwards.
//
// The application's callback is the boundary: an exception it throws is caught
// there and the session goes on.
#ifndef MDAPI_ORVUMDAPIIMPL_H
#define MDAPI_ORVUMDAPIIMPL_H

#include <atomic>
#include <thread>

#include "ZenkaOrvuMdApi.h"
#include "quote/KVEXQuotApi.h"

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

    // Calls call(spi) with the registered Spi, or nothing without one. Catches
    // what the application throws, and frees the object once the outermost call
    // returns if the application released it meanwhile.
    template <class Call>
    void Deliver(const Call& call);

    // Hands one request per instrument to the quote client; see SubscribeMarketData.
    template <class Req>
    int SendPerInstrument(char* ppInstrumentID[], int nCount,
                          int (CKVEXQuotApi::*send)(Req*, unsigned int));

    char m_szUserID[16];     // UserID of the last ReqUserLogin
    char m_szBrokerID[11];   // BrokerID of the last ReqUserLogin
    char m_szTradingDay[9];  // YYYYMMDD of the last login answer, "" before it
    CKVEXQuotApi* m_pQuotApi;
    std::atomic<CZenkaOrvuMdSpi*> m_pSpi;
    // The network thread while it is inside Deliver, with its depth there; a
    // Release made on that thread sets m_bReleased and leaves the free to Deliver.
    std::atomic<std::thread::id> m_callbackThread;
    int m_nCallbackDepth;
    bool m_bReleased;
};

#endif
