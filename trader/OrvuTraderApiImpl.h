// COrvuTraderApiImpl: the trader object that applications get from
// CZenkaOrvuTraderApi::CreateOrvuTraderApi. It is both the interface the
// application calls and the callback interface (CKVEXTradeSpi) of the KVEX
// trade client it drives: each request becomes a back-end request or an answer
// of its own, each back-end callback becomes zero or one application callback.
//
// Sources: OrvuTraderApiImpl.cpp (lifecycle, delivery, session requests,
// orders), OrvuTraderQueries.cpp (account and reference queries),
// OrvuTraderLocal.cpp (requests answered at once or refused, back-end callbacks
// that are dropped). Order, trade and response-info conversions are free
// functions in OrvuOrderConvert.h; the lifetime pieces (Spi slot, io loop) are
// those of session/KVEXLifetime.h.
//
// Threads. Application threads call the operations; requests to the server are
// written on the caller's thread. The back end's network thread makes every
// back-end callback; answers to them go to the application directly on that
// thread (CallSpi). Answers the object makes itself go through its own io
// thread (PostRsp / PostCall): they arrive after the request has returned, in
// posting order; answers posted before Init wait until Init starts the io
// thread. Every application callback, on either thread, runs under the back
// end's delivery lock, so callbacks never overlap and RegisterSpi and Release
// can wait for the one in progress.
//
// Lifetimes.
//  - Init starts the io thread and the back end. A second Init does nothing.
//  - Join waits until the io thread has left its loop, which happens only when
//    Release stops it, and returns 0; also when Release is called on another
//    thread while Join waits. Join before Init returns -1 at once (there is no
//    thread to wait for), and so does Join from inside a callback.
//  - RegisterSpi(p): once it returns, no callback is running on the old Spi or
//    will start on it, unless it was called from inside that callback.
//  - Release clears the Spi (the same promise), stops and joins the io thread,
//    releases the back end and frees the object. Answers still queued are
//    discarded (their copies freed). Called from inside a callback, it waits
//    for nothing: the thread of that callback finishes the job once it has left
//    the callback and its loop. No callback reaches the application after
//    Release returns to its caller.
//  - An exception thrown by an application callback is caught where the
//    library calls it, on both threads; everything goes on as if the callback
//    had returned.
//
// State read on several threads: the kept session id and the resume modes are
// atomics; the trading day is a COrvuTradingDay. The kept identity is kept in
// two slots published through an atomic index: a value one slot holds already
// is published again; a new value is written to the slot not published, so a
// reader never sees a half-written text.
#ifndef TRADER_ORVUTRADERAPIIMPL_H
#define TRADER_ORVUTRADERAPIIMPL_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "ZenkaOrvuTraderApi.h"
#include "facade/OrvuBackEnd.h"
#include "facade/OrvuTradingDay.h"
#include "session/KVEXLifetime.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApiImp.h"
#include "trader/OrvuTraderOpTable.h"

// The identity kept from the last ReqUserLogin: broker, user, and the
// investor (the same UserID).
struct stOrvuIdentity {
    char BrokerID[11];
    char UserID[16];
    char InvestorID[16];
};

// Names T where it would otherwise be deduced (so that nullptr may be passed).
template <class T>
struct stOrvuSame {
    typedef T type;
};

class COrvuTraderApiImpl final : public CZenkaOrvuTraderApi, public CKVEXTradeSpi {
public:
    COrvuTraderApiImpl();

    // ---- Lifecycle and session requests, orders (OrvuTraderApiImpl.cpp) ----
    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterNameServer(char* pszFrontAddress) override;
    void RegisterSpi(CZenkaOrvuTraderSpi* pSpi) override;
    void SubscribePrivateTopic(ZENKA_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(ZENKA_TE_RESUME_TYPE nResumeType) override;
    int ReqAuthenticate(CZenkaOrvuReqAuthenticateField*, int) override;
    int ReqUserLogin(CZenkaOrvuReqUserLoginField*, int) override;
    int ReqUserLogout(CZenkaOrvuUserLogoutField*, int) override;
    int ReqUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField*, int) override;
    int ReqUserAuthMethod(CZenkaOrvuReqUserAuthMethodField*, int) override;
    int ReqOrderInsert(CZenkaOrvuInputOrderField*, int) override;
    int ReqOrderAction(CZenkaOrvuInputOrderActionField*, int) override;
    int ReqSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField*, int) override;
    int ReqQrySettlementInfoConfirm(CZenkaOrvuQrySettlementInfoConfirmField*, int) override;

    // ZenkaTraderApiSetBusyPoll (include/ZenkaOrvuExtensions.h): before Init,
    // the back end's network thread busy-polls (true) or blocks (false); the io
    // thread always blocks. 0, or -1 once Init has been called.
    int SetBusyPoll(bool on);

    // ---- Account and reference queries (OrvuTraderQueries.cpp) ----
    int ReqQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField*, int) override;
    int ReqQryOrder(CZenkaOrvuQryOrderField*, int) override;
    int ReqQryTrade(CZenkaOrvuQryTradeField*, int) override;
    int ReqQryInvestorPosition(CZenkaOrvuQryInvestorPositionField*, int) override;
    int ReqQryTradingAccount(CZenkaOrvuQryTradingAccountField*, int) override;
    int ReqQryInvestor(CZenkaOrvuQryInvestorField*, int) override;
    int ReqQryInstrumentMarginRate(CZenkaOrvuQryInstrumentMarginRateField*, int) override;
    int ReqQryInstrumentCommissionRate(CZenkaOrvuQryInstrumentCommissionRateField*, int) override;
    int ReqQryExchange(CZenkaOrvuQryExchangeField*, int) override;
    int ReqQryProduct(CZenkaOrvuQryProductField*, int) override;
    int ReqQryInstrument(CZenkaOrvuQryInstrumentField*, int) override;
    int ReqQryDepthMarketData(CZenkaOrvuQryDepthMarketDataField*, int) override;
    int ReqQryInvestorPositionDetail(CZenkaOrvuQryInvestorPositionDetailField*, int) override;
    int ReqQryExchangeMarginRate(CZenkaOrvuQryExchangeMarginRateField*, int) override;
    int ReqQryBrokerTradingParams(CZenkaOrvuQryBrokerTradingParamsField*, int) override;

    // ---- Requests answered at once or refused (OrvuTraderLocal.cpp), one list
    // per outcome in OrvuTraderOpTable.h ----
    void RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) override;
#define ORVU_DECLARE_ANSWERED(Request, Record, Answer) int Request(Record*, int) override;
#define ORVU_DECLARE_UNSUPPORTED(Request, Record) int Request(Record*, int) override;
#define ORVU_DECLARE_UNSUPPORTED_NO_ID(Operation, Record) int Operation(Record*) override;
    ORVU_TRADER_REFUSED(ORVU_DECLARE_ANSWERED)
    ORVU_TRADER_EMPTY(ORVU_DECLARE_ANSWERED)
    ORVU_TRADER_UNSUPPORTED(ORVU_DECLARE_UNSUPPORTED)
    ORVU_TRADER_UNSUPPORTED_NO_ID(ORVU_DECLARE_UNSUPPORTED_NO_ID)
#undef ORVU_DECLARE_ANSWERED
#undef ORVU_DECLARE_UNSUPPORTED
#undef ORVU_DECLARE_UNSUPPORTED_NO_ID

    // ---- Back-end callbacks: connection, session, orders (OrvuTraderApiImpl.cpp) ----
    void OnConnected() override;
    void OnDisconnected() override;
    void OnLoginRsp(stKVEXLoginRsp*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnLogoutRsp(stKVEXLogoutRsp*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnChangePasswordRsp(stKVEXChangePasswordRsp*, stKVEXRspInfo*, unsigned int,
                             unsigned int) override;
    void OnOrderInsertRsp(stKVEXInputOrder*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnOrderNty(stKVEXOrder*) override;
    void OnOrderCancelRsp(stKVEXOrderCancelRsp*, stKVEXRspInfo*, unsigned int,
                          unsigned int) override;
    void OnTradeNty(stKVEXTrade*) override;

    // ---- Back-end callbacks: query answers (OrvuTraderQueries.cpp) ----
    void OnQuotQueryRsp(stKVEXQuot*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnOrderQueryRsp(stKVEXOrder*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnTradeQueryRsp(stKVEXTrade*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnPosiQueryRsp(stKVEXPosi*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnFundQueryRsp(stKVEXFund*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnInstrumentQueryRsp(stKVEXInstrument*, stKVEXRspInfo*, unsigned int,
                              unsigned int) override;
    void OnPosiDetailQueryRsp(stKVEXPosiDetail*, stKVEXRspInfo*, unsigned int,
                              unsigned int) override;
    void OnProductQueryRsp(stKVEXProduct*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnExchangeQueryRsp(stKVEXExchange*, stKVEXRspInfo*, unsigned int, unsigned int) override;
    void OnInvestorFeeRateQueryRsp(stKVEXInvestorFeeRate*, stKVEXRspInfo*, unsigned int,
                                   unsigned int) override;
    void OnInvestorMarginRateQueryRsp(stKVEXInvestorMarginRate*, stKVEXRspInfo*, unsigned int,
                                      unsigned int) override;
    void OnExchangeMarginRateQueryRsp(stKVEXExchangeMarginRate*, stKVEXRspInfo*, unsigned int,
                                      unsigned int) override;

    // ---- Back-end callbacks dropped without effect (OrvuTraderLocal.cpp, lists in
    // OrvuTraderOpTable.h) ----
#define ORVU_DECLARE_DROPPED_RSP(Callback, Record) \
    void Callback(Record*, stKVEXRspInfo*, unsigned int, unsigned int) override;
#define ORVU_DECLARE_DROPPED_NTY(Callback, Record) void Callback(Record*) override;
    ORVU_TRADER_DROPPED_RSP(ORVU_DECLARE_DROPPED_RSP)
    ORVU_TRADER_DROPPED_NTY(ORVU_DECLARE_DROPPED_NTY)
#undef ORVU_DECLARE_DROPPED_RSP
#undef ORVU_DECLARE_DROPPED_NTY

    // The second turn of ReqAuthenticate, on the io thread: builds the answer
    // from the request's copy and posts OnRspAuthenticate.
    virtual void HandleReqAuthenticate(const CZenkaOrvuReqAuthenticateField& req, int nRequestID);

    // ---- Delivery to the application, for every source of this class ----

    // Whether a callback object is registered now: lets a caller skip building a
    // record nobody will get.
    bool HasSpi() const { return m_spi.IsSet(); }

    // (a) Direct delivery, on the thread that runs it (the back end's network
    // thread for answers to back-end callbacks): calls (spi->*callback)(args...)
    // on the Spi registered at this moment, under the delivery lock, does nothing
    // when none is, and catches whatever the application throws. Skip the
    // conversion as well when none is registered:
    //     if (!HasSpi()) return;
    //     CZenkaOrvuOrderField order;
    //     OrvuOrderFromKVEX(*pNty, Identity().BrokerID, TradingDay(), order);
    //     CallSpi(&CZenkaOrvuTraderSpi::OnRtnOrder, &order);
    // Records passed may live on the caller's stack: the call is synchronous.
    template <class... Params, class... Args>
    void CallSpi(void (CZenkaOrvuTraderSpi::*callback)(Params...), Args&&... args)
    {
        m_spi.Call(callback, std::forward<Args>(args)...);
    }

    // (b) An answer made by the object itself, delivered on the io thread after
    // the request has returned: OnRsp<X>(record, rspInfo, nRequestID, bIsLast).
    // The record and the response information are COPIED now (null stays
    // null), so the caller's records and any member may change at once; the
    // application gets pointers to the copies, valid during its callback. Not
    // posted at all when no Spi is registered now; at delivery it goes to the
    // Spi registered then (none: dropped), exceptions caught as in CallSpi.
    // Posted before Init: delivered once Init starts the io thread. Discarded,
    // copies freed, by Release.
    template <class Record>
    void PostRsp(void (CZenkaOrvuTraderSpi::*callback)(Record*, CZenkaOrvuRspInfoField*, int, bool),
                 const typename stOrvuSame<Record>::type* pRecord,
                 const CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast = true)
    {
        if (!HasSpi()) return;
        struct Answer {
            Record record;
            CZenkaOrvuRspInfoField rspInfo;
        };
        std::shared_ptr<Answer> answer = std::make_shared<Answer>();
        const bool hasRecord = pRecord != nullptr;
        const bool hasInfo = pRspInfo != nullptr;
        if (hasRecord) answer->record = *pRecord;
        if (hasInfo) answer->rspInfo = *pRspInfo;
        std::lock_guard<std::mutex> posting(m_posting);
        boost::asio::post(m_ioContext,
                          [this, callback, answer, hasRecord, hasInfo, nRequestID, bIsLast] {
                              CallSpi(callback, hasRecord ? &answer->record : nullptr,
                                      hasInfo ? &answer->rspInfo : nullptr, nRequestID, bIsLast);
                          });
    }

    // Any other work for the io thread (runs in posting order with the
    // answers). call must carry copies of what it needs and must reach the
    // application only through CallSpi or PostRsp.
    template <class Call>
    void PostCall(Call&& call)
    {
        std::lock_guard<std::mutex> posting(m_posting);
        boost::asio::post(m_ioContext, std::forward<Call>(call));
    }

    // ---- State kept by the login, readable on any thread ----

    // Identity of the last ReqUserLogin (all empty before it).
    const stOrvuIdentity& Identity() const
    {
        return m_identity[m_nIdentity.load(std::memory_order_acquire)];
    }
    // Trading day of the last successful login, YYYYMMDD ("" before it).
    const char* TradingDay() const { return m_tradingDay.Get(); }
    // The 64-bit back-end session id of the last login answer and its halves.
    int64_t Session() const { return m_nSession.load(std::memory_order_acquire); }
    int32_t FrontID() const;
    int32_t SessionID() const;

    // The back-end trade client (valid for the object's whole life).
    CKVEXTradeApi* TradeApi() const { return m_pTradeApi; }

    // ErrorID 99, "Not supported": the answer of every refused request.
    const CZenkaOrvuRspInfoField m_NotSupportedRspInfo;

    // ---- Sections added by the other sources ----

private:
    ~COrvuTraderApiImpl();
    COrvuTraderApiImpl(const COrvuTraderApiImpl&) = delete;
    COrvuTraderApiImpl& operator=(const COrvuTraderApiImpl&) = delete;

    // The back end has gone (no callback of it runs any more): the io thread is
    // finished and the object freed.
    void OnBackEndGone();

    // Kept identity: two slots, the published one read through m_nIdentity;
    // written by ReqUserLogin only when the identity changes.
    stOrvuIdentity m_identity[2];
    std::atomic<int> m_nIdentity;
    COrvuTradingDay m_tradingDay;
    std::atomic<int64_t> m_nSession;
    std::atomic<int> m_nPrivateResumeMode;
    std::atomic<int> m_nPublicResumeMode;
    // The last ReqUserPasswordUpdate record, for its answer.
    std::mutex m_passwordMutex;
    CZenkaOrvuUserPasswordUpdateField m_UserPasswordUpdate;

    typedef COrvuBackEnd<CKVEXTradeApiImp> BackEnd;
    BackEnd* m_pTradeApi;  // created first: the Spi slot shares its delivery lock
    CKVEXSpiSlot<CZenkaOrvuTraderSpi> m_spi;
    boost::asio::io_context m_ioContext;
    // Held while a call is handed to m_ioContext. The io thread may run the
    // call, and an answer that releases this object may end it, before post()
    // has returned on the posting thread (asio wakes the io thread after
    // unlocking its queue): the destructor waits for that post to return.
    std::mutex m_posting;
    CKVEXLoopThread m_io;  // the io thread; goes before the io_context
    std::atomic<bool> m_bInitCalled;
    std::atomic<bool> m_bReleased;
};

#endif
