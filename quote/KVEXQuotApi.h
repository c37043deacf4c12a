// The KVEX quote client: its request interface, its callback interface and the
// table of the client's own result texts.
//
// The market-data facade creates one client with CKVEXQuotApi::CreateKVEXQuotApi,
// registers its CKVEXQuotSpi and the server addresses, then calls Run. Requests
// are encoded and written on the caller's own thread (what the socket does not
// take at once is queued for the network thread) and return 0, or -1 while no
// connection is up (nothing is sent and no callback follows). Every callback runs
// on the client's network thread; the records it receives live only during the
// call. Objects are given back with Release, never deleted.
#ifndef QUOTE_KVEXQUOTAPI_H
#define QUOTE_KVEXQUOTAPI_H

#include <cstdint>

#include "session/KVEXErrorInfo.h"

struct stKVEXRspInfo;
struct stKVEXLoginReq;
struct stKVEXLoginRsp;
struct stKVEXLogoutReq;
struct stKVEXLogoutRsp;
struct stKVEXQuotSubscribeReq;
struct stKVEXQuotSubscribeRsp;
struct stKVEXQuotUnSubscribeReq;
struct stKVEXQuotUnSubscribeRsp;
struct stKVEXQuot;
struct stKVEXMinDataQueryReq;
struct stKVEXMinData;
struct stKVEXDayDataQueryReq;
struct stKVEXDayData;
struct stKVEXTradeDetailDataQueryReq;
struct stKVEXTradeDetailData;

// Callbacks of the quote client. Response callbacks receive the answer's record
// (null when the answer carries none; login and logout always get both pointers,
// all-zero for a missing part), its result (null when absent), the request id of
// the answer's head and an end flag that is 0 on the last callback of an answer.
class CKVEXQuotSpi {
public:
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnLoginRsp(stKVEXLoginRsp* /*pLoginRsp*/, stKVEXRspInfo* /*pRspInfo*/,
                            unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnLogoutRsp(stKVEXLogoutRsp* /*pLogoutRsp*/, stKVEXRspInfo* /*pRspInfo*/,
                             unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnQuotSubscribeRsp(stKVEXQuotSubscribeRsp* /*pRsp*/, stKVEXRspInfo* /*pRspInfo*/,
                                    unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnQuotUnSubscribeRsp(stKVEXQuotUnSubscribeRsp* /*pRsp*/,
                                      stKVEXRspInfo* /*pRspInfo*/, unsigned int /*nRequestID*/,
                                      unsigned int /*nEndFlag*/)
    {}
    // A pushed quote; never null, members missing from the package are zero.
    virtual void OnQuotNty(stKVEXQuot* /*pQuot*/) {}
    virtual void OnMinDataQueryRsp(stKVEXMinData* /*pMinData*/, stKVEXRspInfo* /*pRspInfo*/,
                                   unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnDayDataQueryRsp(stKVEXDayData* /*pDayData*/, stKVEXRspInfo* /*pRspInfo*/,
                                   unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnMin5DataQueryRsp(stKVEXMinData* /*pMinData*/, stKVEXRspInfo* /*pRspInfo*/,
                                    unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnMin15DataQueryRsp(stKVEXMinData* /*pMinData*/, stKVEXRspInfo* /*pRspInfo*/,
                                     unsigned int /*nRequestID*/, unsigned int /*nEndFlag*/)
    {}
    virtual void OnTradeDetailDataQueryRsp(stKVEXTradeDetailData* /*pData*/,
                                           stKVEXRspInfo* /*pRspInfo*/, unsigned int /*nRequestID*/,
                                           unsigned int /*nEndFlag*/)
    {}
};

// Requests of the quote client.
class CKVEXQuotApi {
public:
    // Allocates a new client. The caller gives it back with Release.
    static CKVEXQuotApi* CreateKVEXQuotApi();

    // Stops the client and frees it. No callback runs after it returns; called
    // from inside a callback, the free waits until the network thread has left.
    virtual void Release() = 0;
    virtual void RegisterSpi(CKVEXQuotSpi* pSpi) = 0;
    // Starts connecting (the first address is resolved on the caller's thread)
    // and the network thread. Returns 0 (also without any address: the client then
    // never connects), or -1 when the client was run before.
    virtual int Run() = 0;
    // Stops the network thread and closes the session without OnDisconnected.
    // A stopped client cannot be run again. Returns 0.
    virtual int Stop() = 0;
    // Appends "host:port" to the list of servers read by Run. Returns 0.
    virtual int SetServerAddress(const char* pszAddress) = 0;
    // Text of a result code of this client; never null.
    virtual const char* GetErrorMessage(int nCode) = 0;
    virtual int LoginReq(stKVEXLoginReq* pReq, unsigned int nRequestID) = 0;
    virtual int LogoutReq(stKVEXLogoutReq* pReq, unsigned int nRequestID) = 0;
    // One instrument per request.
    virtual int QuotSubscribeReq(stKVEXQuotSubscribeReq* pReq, unsigned int nRequestID) = 0;
    virtual int QuotUnSubscribeReq(stKVEXQuotUnSubscribeReq* pReq, unsigned int nRequestID) = 0;
    virtual int MinDataQueryReq(stKVEXMinDataQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int DayDataQueryReq(stKVEXDayDataQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int Min5DataQueryReq(stKVEXMinDataQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int Min15DataQueryReq(stKVEXMinDataQueryReq* pReq, unsigned int nRequestID) = 0;
    virtual int TradeDetailDataQueryReq(stKVEXTradeDetailDataQueryReq* pReq,
                                        unsigned int nRequestID) = 0;

protected:
    // Release frees the object; delete from outside would bypass it (and from
    // inside a callback make the network thread wait for itself).
    virtual ~CKVEXQuotApi() {}
    CKVEXQuotApi() {}
    CKVEXQuotApi(const CKVEXQuotApi&) = delete;
    CKVEXQuotApi& operator=(const CKVEXQuotApi&) = delete;
};

#endif
