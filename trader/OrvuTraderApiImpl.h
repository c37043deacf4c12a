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
// functions in OrvuOrderConvert.h.
//
// Threads. Application threads call the operations. The back end's network
// thread makes every back-end callback; answers to them go to the application
// directly on that thread (CallSpi). Answers the object makes itself go through
// its own io thread (PostRsp / PostCall): they arrive after the request has
// returned, in posting order; answers posted before Init wait until Init starts
// the io thread.
//
// Lifetimes.
//  - Init starts the io thread (with a 1-second keep-alive timer) and the back
//    end. A second Init does nothing.
//  - Join waits until the io thread has left its loop, which happens only when
//    Release stops it, and returns 0; also when Release is called on another
//    thread while Join waits. Join before Init returns -1 at once (there is no
//    thread to wait for), and so does Join on the io thread itself.
//  - Release clears the Spi, stops and joins the io thread, releases the back
//    end and frees the object. Answers still queued are discarded (their copies
//    freed). Called on the io thread or the network thread from inside a
//    callback, it stops everything the same way but the object is freed only
//    once that thread has left the callback and its loop. No callback reaches
//    the application after Release returns to its caller.
//  - An exception thrown by an application callback is caught where the
//    library calls it, on both threads; everything goes on as if the callback
//    had returned.
//
// State read on several threads: the Spi pointer, the kept session id and the
// resume modes are atomics. The kept identity and the trading day are each
// kept in two slots published through an atomic index. A value one slot holds
// already is published again; a new value is written to the slot not
// published, so a reader never sees a half-written text, and a pointer it got
// stays whole until two further new values (two new trading days) arrive.
#ifndef TRADER_ORVUTRADERAPIIMPL_H
#define TRADER_ORVUTRADERAPIIMPL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "ZenkaOrvuTraderApi.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"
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

    // The application's callback object now (null: none registered).
    CZenkaOrvuTraderSpi* Spi() const { return m_pSpi.load(std::memory_order_acquire); }

    // (a) Direct delivery, on the thread that runs it (the back end's network
    // thread for answers to back-end callbacks): calls (spi->*callback)(args...)
    // on the Spi registered at this moment, does nothing when none is, and
    // catches whatever the application throws. Skip the conversion as well
    // when Spi() is null:
    //     if (!Spi()) return;
    //     CZenkaOrvuOrderField order;
    //     OrvuOrderFromKVEX(*pNty, Identity().BrokerID, TradingDay(), order);
    //     CallSpi(&CZenkaOrvuTraderSpi::OnRtnOrder, &order);
    // Records passed may live on the caller's stack: the call is synchronous.
    // When the application releases the object from inside this call, the
    // object stays alive until the back-end callback has returned.
    template <class... Params, class... Args>
    void CallSpi(void (CZenkaOrvuTraderSpi::*callback)(Params...), Args&&... args)
    {
        CZenkaOrvuTraderSpi* spi = Spi();
        if (!spi) return;
        try {
            (spi->*callback)(std::forward<Args>(args)...);
        } catch (...) {
            // The application's exception ends its callback only.
        }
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
        if (!Spi()) return;
        struct Answer {
            Record record;
            CZenkaOrvuRspInfoField rspInfo;
        };
        std::shared_ptr<Answer> answer = std::make_shared<Answer>();
        const bool hasRecord = pRecord != nullptr;
        const bool hasInfo = pRspInfo != nullptr;
        if (hasRecord) answer->record = *pRecord;
        if (hasInfo) answer->rspInfo = *pRspInfo;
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
        boost::asio::post(m_ioContext, std::forward<Call>(call));
    }

    // ---- State kept by the login, readable on any thread ----

    // Identity of the last ReqUserLogin (all empty before it).
    const stOrvuIdentity& Identity() const
    {
        return m_identity[m_nIdentity.load(std::memory_order_acquire)];
    }
    // Trading day of the last successful login, YYYYMMDD ("" before it).
    const char* TradingDay() const
    {
        return m_szTradingDay[m_nTradingDay.load(std::memory_order_acquire)];
    }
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

    struct stJoinState {
        std::mutex mutex;
        std::condition_variable cv;
        bool bEnded = false;
    };

    void IoLoop();
    void OnTime(const boost::system::error_code& error);
    bool OnIoThread() const { return std::this_thread::get_id() == m_ioThreadId.load(); }
    void MarkIoEnded();
    void DropHold();                         // frees the object with the last hold
    void SetTradingDay(const char* pszDay);  // network thread only

    // Kept identity: two slots, the published one read through m_nIdentity;
    // written by ReqUserLogin only when the identity changes.
    stOrvuIdentity m_identity[2];
    std::atomic<int> m_nIdentity;
    // Trading day: slots 0 and 1 written by the login answer (a new day only,
    // into the slot not published last), slot 2 always empty; m_nTradingDay
    // publishes one.
    char m_szTradingDay[3][9];
    std::atomic<int> m_nTradingDay;
    int m_nLastDaySlot;  // network thread only
    std::atomic<int64_t> m_nSession;
    std::atomic<int> m_nPrivateResumeMode;
    std::atomic<int> m_nPublicResumeMode;
    // The last ReqUserPasswordUpdate record, for its answer.
    std::mutex m_passwordMutex;
    CZenkaOrvuUserPasswordUpdateField m_UserPasswordUpdate;

    boost::asio::io_context m_ioContext;
    std::unique_ptr<std::thread> m_pThread;
    std::unique_ptr<boost::asio::deadline_timer> m_pTimer;
    CKVEXTradeApi* m_pTradeApi;
    std::atomic<CZenkaOrvuTraderSpi*> m_pSpi;

    std::mutex m_lifeMutex;  // Init, Join and the io thread's start against each other
    bool m_bInitCalled;
    std::atomic<bool> m_bReleased;
    std::atomic<bool> m_bReleasedOnIoThread;
    std::atomic<std::thread::id> m_ioThreadId;
    std::shared_ptr<stJoinState> m_pJoinState;  // shared with waiting Joins
    // Two holds on the object once released: the io side (dropped by Release
    // after joining the io thread, or by the io thread when released on it)
    // and the back end (dropped when the back-end client is destroyed, after
    // its network thread has left every callback).
    std::atomic<int> m_nHolds;
};

#endif
