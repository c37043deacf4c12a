// The market-data interface of libzenkaquote: log in to a quote front,
// subscribe to instruments and receive their depth quotes.
//
//     class MySpi : public CZenkaOrvuMdSpi { ... };   // override what you need
//     CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
//     MySpi spi;
//     api->RegisterSpi(&spi);
//     api->RegisterFront(const_cast<char*>("tcp://127.0.0.1:17002"));
//     api->Init();
//     ... OnFrontConnected: ReqUserLogin; OnRspUserLogin: SubscribeMarketData ...
//     api->Release();
//
// Threads. The library runs one network thread per API object, started by Init.
// Every callback of CZenkaOrvuMdSpi runs on that thread, one at a time, in the
// order the server's messages arrive; a slow callback delays everything after it
// on the connection. The application serialises its own calls into one object.
// Records handed to a callback are valid only during the call.
//
// Results. Requests return at once: 0 when the request was handed to the
// connection, -1 when no session with the front is connected (nothing is sent and
// no answer follows), -3 for an operation this library does not support (nothing
// is sent, no answer follows).
//
// Connection. After a lost connection the library reconnects by itself and
// reports OnFrontDisconnected, then OnFrontConnected again; the new session knows
// nothing of the old one, so the application logs in and subscribes again.
//
// C++11, no dependencies beyond the language.
#ifndef ZENKA_ORVU_MD_API_H
#define ZENKA_ORVU_MD_API_H

#include "ZenkaOrvuFields.h"

// Records of callbacks this library never makes; declared for the interface only.
struct CZenkaOrvuMulticastInstrumentField;
struct CZenkaOrvuForQuoteRspField;

// Callbacks of the market-data interface. Derive from it and override what you
// need; every callback does nothing by default. The library calls
// OnFrontConnected, OnFrontDisconnected, OnRspUserLogin, OnRspUserLogout,
// OnRspSubMarketData, OnRspUnSubMarketData and OnRtnDepthMarketData, all on the
// API object's network thread. Answers come with bIsLast true. An exception
// thrown by a callback is caught by the library and the session goes on.
class CZenkaOrvuMdSpi
{
public:
    // A session with the front is up: log in now.
    virtual void OnFrontConnected() {}

    // The session is lost (nReason is always 0). The library reconnects by itself.
    virtual void OnFrontDisconnected(int nReason) { (void)nReason; }

    // Not called by this library.
    virtual void OnHeartBeatWarning(int nTimeLapse) { (void)nTimeLapse; }

    // Answer to ReqUserLogin. pRspUserLogin carries the trading day (also given by
    // GetTradingDay from now on), the user and the session; pRspInfo is never null,
    // ErrorID 0 is success.
    virtual void OnRspUserLogin(CZenkaOrvuRspUserLoginField* pRspUserLogin,
                                CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast)
    {
        (void)pRspUserLogin; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Answer to ReqUserLogout, naming the user that was logged out.
    virtual void OnRspUserLogout(CZenkaOrvuUserLogoutField* pUserLogout,
                                 CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast)
    {
        (void)pUserLogout; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Not called by this library (ReqQryMulticastInstrument is not supported).
    virtual void OnRspQryMulticastInstrument(CZenkaOrvuMulticastInstrumentField* pInstrument,
                                             CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                             bool bIsLast)
    {
        (void)pInstrument; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Not called by this library.
    virtual void OnRspError(CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast)
    {
        (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Answer to the subscription of one instrument (one per instrument). ErrorID is
    // the server's result (0: quotes of the instrument follow). nRequestID is 0.
    // Either pointer is null when the server's answer lacks that part.
    virtual void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField* pSpecificInstrument,
                                    CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                    bool bIsLast)
    {
        (void)pSpecificInstrument; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Answer to the unsubscription of one instrument, as OnRspSubMarketData.
    virtual void OnRspUnSubMarketData(CZenkaOrvuSpecificInstrumentField* pSpecificInstrument,
                                      CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                      bool bIsLast)
    {
        (void)pSpecificInstrument; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Not called by this library (SubscribeForQuoteRsp is not supported).
    virtual void OnRspSubForQuoteRsp(CZenkaOrvuSpecificInstrumentField* pSpecificInstrument,
                                     CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                     bool bIsLast)
    {
        (void)pSpecificInstrument; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // Not called by this library (UnSubscribeForQuoteRsp is not supported).
    virtual void OnRspUnSubForQuoteRsp(CZenkaOrvuSpecificInstrumentField* pSpecificInstrument,
                                       CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                       bool bIsLast)
    {
        (void)pSpecificInstrument; (void)pRspInfo; (void)nRequestID; (void)bIsLast;
    }

    // One quote of a subscribed instrument, as the server pushed it: the quote's own
    // trading day and update date and time, prices, the day's counts and the depth
    // levels 1 to 5.
    virtual void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* pDepthMarketData)
    {
        (void)pDepthMarketData;
    }

    // Not called by this library.
    virtual void OnRtnForQuoteRsp(CZenkaOrvuForQuoteRspField* pForQuoteRsp)
    {
        (void)pForQuoteRsp;
    }

    virtual ~CZenkaOrvuMdSpi() {}
};

// The market-data API object. Create it with CreateOrvuMdApi and give it back
// with Release; never delete it.
class CZenkaOrvuMdApi
{
public:
    // A new API object. The arguments are accepted for compatibility and ignored:
    // the library writes no files and speaks TCP only.
    static CZenkaOrvuMdApi* CreateOrvuMdApi(const char* pszFlowPath = "",
                                            const bool bIsUsingUdp = false,
                                            const bool bIsMulticast = false);

    // The interface version, "V6_6_9". Needs no object.
    static const char* GetApiVersion();

    // Stops the network thread, closes the session and frees the object. Once it
    // returns no callback is running or will start, so the Spi may be destroyed.
    // It waits for a callback in progress to return, so do not call it while
    // holding something that callback waits for. May also be called from inside a
    // callback: the object is then freed when that callback returns, and no
    // further callback is made.
    virtual void Release() = 0;

    // Starts the network thread and the first connection attempt (the first front
    // address is resolved on the caller's thread). Call once, after registering
    // the Spi and the fronts.
    virtual void Init() = 0;

    // Returns 0 at once; the object has no thread of its own to wait for.
    virtual int Join() = 0;

    // The trading day of the last login answer, YYYYMMDD, or "" before the first
    // one. The pointer stays valid for the object's life; the text changes when a
    // login answer brings another day, written in one piece, so a reader copying it
    // while a login completes gets the old day or the new one.
    virtual const char* GetTradingDay() = 0;

    // Adds a front address "tcp://host:port": the first six characters (the
    // scheme) are skipped unread. Null or shorter addresses are ignored. Register
    // every front before Init; the library tries them in order.
    virtual void RegisterFront(char* pszFrontAddress) = 0;

    // Accepted and ignored.
    virtual void RegisterNameServer(char* pszNsAddress) = 0;

    // Accepted and ignored.
    virtual void RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField* pRuvoUserInfo) = 0;

    // Sets the callback object (null: no callbacks; answers and quotes arriving
    // meanwhile are dropped). Not owned by the library. Once it returns no callback
    // is running on the previous object or will start on it (it waits for one in
    // progress), unless it is called from inside that very callback; so after
    // RegisterSpi(nullptr) the old object may be deleted.
    virtual void RegisterSpi(CZenkaOrvuMdSpi* pSpi) = 0;

    // Subscribes to the quotes of nCount instruments, one request per instrument in
    // array order (codes of up to 15 characters; longer ones are cut). Null entries
    // are skipped. Each instrument is answered by OnRspSubMarketData, and its quotes
    // then arrive by OnRtnDepthMarketData. Returns 0 when every instrument was
    // handed to the connection (also when there is none to send); -1 when no
    // session is connected (log in first): that instrument and the ones after it
    // were not sent and get no answer. Note that the result is not always 0: a
    // program that subscribes before its session is up learns it here at once,
    // instead of waiting for quotes that never come.
    virtual int SubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;

    // Cancels subscriptions, as SubscribeMarketData; answered by
    // OnRspUnSubMarketData per instrument. Returns as SubscribeMarketData.
    virtual int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;

    // Not supported: returns -3, sends nothing, no answer follows.
    virtual int SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) = 0;

    // Not supported: returns -3, sends nothing, no answer follows.
    virtual int UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) = 0;

    // Logs in with UserID and Password (up to 20 characters); BrokerID and UserID
    // are kept for the answer and the logout. Answered by OnRspUserLogin. Returns 0
    // or -1 (no session connected).
    virtual int ReqUserLogin(CZenkaOrvuReqUserLoginField* pReqUserLoginField,
                             int nRequestID) = 0;

    // Logs out the user of the last ReqUserLogin (the record is not read).
    // Answered by OnRspUserLogout. Returns 0 or -1 (no session connected).
    virtual int ReqUserLogout(CZenkaOrvuUserLogoutField* pUserLogout, int nRequestID) = 0;

    // Not supported: returns -3, sends nothing, no answer follows.
    virtual int ReqQryMulticastInstrument(
        CZenkaOrvuQryMulticastInstrumentField* pQryMulticastInstrument, int nRequestID) = 0;

protected:
    ~CZenkaOrvuMdApi() {}
};

#endif // ZENKA_ORVU_MD_API_H
