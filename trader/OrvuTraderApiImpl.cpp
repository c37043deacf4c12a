// The trader object: lifecycle and threads, delivery, the connection callbacks,
// session requests and orders.
#include "trader/OrvuTraderApiImpl.h"

#include <ctime>
#include <cstring>
#include <functional>

#include <boost/asio/error.hpp>

#include "mdapi/OrvuDepthMarketData.h"  // orvu::CopyText, CopyCText, CopyDate
#include "trade/KVEXTradeApiImp.h"
#include "trader/OrvuOrderConvert.h"

using orvu::CopyCText;
using orvu::CopyDate;
using orvu::CopyText;

namespace {

const char kApiVersion[] = "V6_7_2";

// The back-end trade client, telling its owner when it is gone: from Release on
// an application thread that is at once; from Release inside one of its
// callbacks, once its network thread has left the callback and its loop.
class COrvuTradeBackEnd : public CKVEXTradeApiImp {
public:
    explicit COrvuTradeBackEnd(std::function<void()> onGone) : m_onGone(std::move(onGone)) {}

protected:
    ~COrvuTradeBackEnd() override
    {
        if (m_onGone) m_onGone();
    }

private:
    std::function<void()> m_onGone;
};

CZenkaOrvuRspInfoField NotSupported()
{
    CZenkaOrvuRspInfoField info;
    std::memset(&info, 0, sizeof info);
    info.ErrorID = 99;
    CopyCText(info.ErrorMsg, "Not supported");
    return info;
}

// The local wall clock as YYYYMMDD and HH:MM:SS, read once.
struct stLocalClock {
    char date[9];
    char time[9];
};

void PutDigits(char* out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

stLocalClock LocalClock()
{
    stLocalClock c;
    std::memset(&c, 0, sizeof c);
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    std::memset(&tm, 0, sizeof tm);
    localtime_r(&now, &tm);
    PutDigits(c.date, (tm.tm_year + 1900) % 10000, 4);
    PutDigits(c.date + 4, tm.tm_mon + 1, 2);
    PutDigits(c.date + 6, tm.tm_mday, 2);
    PutDigits(c.time, tm.tm_hour, 2);
    c.time[2] = ':';
    PutDigits(c.time + 3, tm.tm_min, 2);
    c.time[5] = ':';
    PutDigits(c.time + 6, tm.tm_sec, 2);
    return c;
}

// ZENKA_TE_RESUME_TYPE as the back end's resume mode: 0 from the start, 1
// after the last package, 2 new only; anything else: do not subscribe (0).
int BackEndResumeMode(ZENKA_TE_RESUME_TYPE type)
{
    static const int kModes[] = {1, 2, 3};
    const int t = static_cast<int>(type);
    return t >= 0 && t < 3 ? kModes[t] : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Factory

CZenkaOrvuTraderApi* CZenkaOrvuTraderApi::CreateOrvuTraderApi(const char*)
{
    return new COrvuTraderApiImpl();
}

const char* CZenkaOrvuTraderApi::GetApiVersion() { return kApiVersion; }

COrvuTraderApiImpl::COrvuTraderApiImpl()
    : m_NotSupportedRspInfo(NotSupported()),
      m_nIdentity(0),
      m_nTradingDay(2),
      m_nLastDaySlot(1),
      m_nSession(0),
      m_nPrivateResumeMode(0),
      m_nPublicResumeMode(0),
      m_pTradeApi(nullptr),
      m_pSpi(nullptr),
      m_bInitCalled(false),
      m_bReleased(false),
      m_bReleasedOnIoThread(false),
      m_ioThreadId(),
      m_pJoinState(std::make_shared<stJoinState>()),
      m_nHolds(2)
{
    std::memset(m_identity, 0, sizeof m_identity);
    std::memset(m_szTradingDay, 0, sizeof m_szTradingDay);
    std::memset(&m_UserPasswordUpdate, 0, sizeof m_UserPasswordUpdate);
    m_pTradeApi = new COrvuTradeBackEnd([this] { DropHold(); });
    m_pTradeApi->RegisterSpi(this);
}

COrvuTraderApiImpl::~COrvuTraderApiImpl()
{
    // The io thread has been joined, or has detached itself and runs this.
    m_pTimer.reset();
}

int32_t COrvuTraderApiImpl::FrontID() const { return OrvuFrontIDOf(Session()); }
int32_t COrvuTraderApiImpl::SessionID() const { return OrvuSessionIDOf(Session()); }

// ---------------------------------------------------------------------------
// Lifecycle

void COrvuTraderApiImpl::Init()
{
    {
        std::lock_guard<std::mutex> lock(m_lifeMutex);
        if (m_bInitCalled || m_bReleased.load()) return;
        m_bInitCalled = true;
        m_pTimer.reset(
            new boost::asio::deadline_timer(m_ioContext, boost::posix_time::milliseconds(1000)));
        m_pTimer->expires_from_now(boost::posix_time::seconds(1));
        m_pTimer->async_wait([this](const boost::system::error_code& e) { OnTime(e); });
        m_pThread.reset(new std::thread(&COrvuTraderApiImpl::IoLoop, this));
    }
    m_pTradeApi->Run();
}

void COrvuTraderApiImpl::OnTime(const boost::system::error_code& error)
{
    if (error == boost::asio::error::operation_aborted) return;
    m_pTimer->expires_from_now(boost::posix_time::seconds(1));
    m_pTimer->async_wait([this](const boost::system::error_code& e) { OnTime(e); });
}

void COrvuTraderApiImpl::IoLoop()
{
    m_ioThreadId.store(std::this_thread::get_id());
    {
        std::lock_guard<std::mutex> lock(m_lifeMutex);
    }  // m_pThread is set
    for (;;) {
        try {
            m_ioContext.run();
            break;
        } catch (...) {
            // Whatever escaped a handler ends that handler only.
        }
    }
    m_ioThreadId.store(std::thread::id());
    if (m_bReleasedOnIoThread.load()) {
        // Released from a callback of this thread: nobody joins it.
        {
            std::lock_guard<std::mutex> lock(m_lifeMutex);
            m_pThread->detach();
        }
        MarkIoEnded();
        DropHold();  // may free this object: touch no member after it
    }
}

void COrvuTraderApiImpl::MarkIoEnded()
{
    std::shared_ptr<stJoinState> state = m_pJoinState;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->bEnded = true;
    }
    state->cv.notify_all();
}

void COrvuTraderApiImpl::DropHold()
{
    if (m_nHolds.fetch_sub(1) == 1) delete this;
}

int COrvuTraderApiImpl::Join()
{
    if (OnIoThread()) return -1;
    std::shared_ptr<stJoinState> state;
    {
        std::lock_guard<std::mutex> lock(m_lifeMutex);
        if (!m_bInitCalled) return -1;
        state = m_pJoinState;
    }
    // Only the shared state is touched from here on: Release may free the
    // object meanwhile.
    std::unique_lock<std::mutex> lock(state->mutex);
    state->cv.wait(lock, [&] { return state->bEnded; });
    return 0;
}

void COrvuTraderApiImpl::Release()
{
    if (m_bReleased.exchange(true)) return;
    m_pSpi.store(nullptr);
    const bool onIoThread = OnIoThread();
    if (onIoThread) m_bReleasedOnIoThread.store(true);
    m_ioContext.stop();
    if (!onIoThread) {
        std::thread* thread;
        {
            std::lock_guard<std::mutex> lock(m_lifeMutex);
            thread = m_pThread.get();
        }
        if (thread && thread->joinable()) thread->join();
        MarkIoEnded();
        DropHold();
    }
    // Waits for a back-end callback in progress on another thread and stops the
    // network thread; the back end's end drops the last hold, at once or once
    // its network thread has left the callback this is called from.
    m_pTradeApi->Release();  // may free this object: touch no member after it
}

const char* COrvuTraderApiImpl::GetTradingDay() { return TradingDay(); }

void COrvuTraderApiImpl::RegisterFront(char* pszFrontAddress)
{
    // "tcp://host:port": the six-character scheme is skipped unread.
    if (!pszFrontAddress || std::strlen(pszFrontAddress) < 6) return;
    m_pTradeApi->SetServerAddress(pszFrontAddress + 6);
}

void COrvuTraderApiImpl::RegisterNameServer(char*) {}

void COrvuTraderApiImpl::RegisterSpi(CZenkaOrvuTraderSpi* pSpi)
{
    m_pSpi.store(pSpi, std::memory_order_release);
}

void COrvuTraderApiImpl::SubscribePrivateTopic(ZENKA_TE_RESUME_TYPE nResumeType)
{
    m_nPrivateResumeMode.store(BackEndResumeMode(nResumeType));
}

void COrvuTraderApiImpl::SubscribePublicTopic(ZENKA_TE_RESUME_TYPE nResumeType)
{
    m_nPublicResumeMode.store(BackEndResumeMode(nResumeType));
}

void COrvuTraderApiImpl::SetTradingDay(const char* pszDay)
{
    if (pszDay[0] == '\0') {
        m_nTradingDay.store(2, std::memory_order_release);
        return;
    }
    // A day one of the slots holds already is published again, not rewritten:
    // a reader may be looking at it.
    for (const int slot : {m_nLastDaySlot, 1 - m_nLastDaySlot}) {
        if (std::strncmp(m_szTradingDay[slot], pszDay, sizeof m_szTradingDay[slot]) == 0) {
            m_nLastDaySlot = slot;
            m_nTradingDay.store(slot, std::memory_order_release);
            return;
        }
    }
    // A new day goes to the slot not published last.
    const int slot = 1 - m_nLastDaySlot;
    std::memset(m_szTradingDay[slot], 0, sizeof m_szTradingDay[slot]);
    CopyCText(m_szTradingDay[slot], pszDay);
    m_nLastDaySlot = slot;
    m_nTradingDay.store(slot, std::memory_order_release);
}

// ---------------------------------------------------------------------------
// Connection

void COrvuTraderApiImpl::OnConnected() { CallSpi(&CZenkaOrvuTraderSpi::OnFrontConnected); }

void COrvuTraderApiImpl::OnDisconnected() { CallSpi(&CZenkaOrvuTraderSpi::OnFrontDisconnected, 0); }

// ---------------------------------------------------------------------------
// Session requests

int COrvuTraderApiImpl::ReqUserLogin(CZenkaOrvuReqUserLoginField* p, int nRequestID)
{
    if (!p) return -1;
    const int current = m_nIdentity.load(std::memory_order_relaxed);
    stOrvuIdentity next;
    std::memset(&next, 0, sizeof next);
    CopyText(next.BrokerID, p->BrokerID);
    CopyText(next.UserID, p->UserID);
    CopyText(next.InvestorID, p->UserID);
    // Another user: this login counts as the first of the day.
    if (std::strncmp(next.UserID, m_identity[current].UserID, sizeof next.UserID) != 0)
        m_nTradingDay.store(2, std::memory_order_release);
    // Published again when a slot holds it already, else written to the slot
    // not published (readers on the other threads use the published one).
    if (std::memcmp(&next, &m_identity[current], sizeof next) != 0) {
        if (std::memcmp(&next, &m_identity[1 - current], sizeof next) != 0)
            m_identity[1 - current] = next;
        m_nIdentity.store(1 - current, std::memory_order_release);
    }

    stKVEXLoginReq req;
    std::memset(&req, 0, sizeof req);
    CopyText(req.InvestorID, p->UserID);
    CopyText(req.InvestorPassword, p->Password);
    return m_pTradeApi->LoginReq(&req, static_cast<unsigned int>(nRequestID));
}

void COrvuTraderApiImpl::OnLoginRsp(stKVEXLoginRsp* pRsp, stKVEXRspInfo* pRspInfo,
                                    unsigned int nRequestID, unsigned int)
{
    if (!Spi()) return;
    char day[9];
    std::memset(day, 0, sizeof day);
    CZenkaOrvuRspUserLoginField login;
    CZenkaOrvuRspUserLoginField* pLogin = nullptr;
    if (pRsp) {
        CopyDate(day, pRsp->TradeDate);
        const stOrvuIdentity& me = Identity();
        const stLocalClock now = LocalClock();
        std::memset(&login, 0, sizeof login);
        CopyText(login.TradingDay, day);
        CopyText(login.LoginTime, now.time);
        CopyText(login.BrokerID, me.BrokerID);
        CopyText(login.UserID, me.UserID);
        CopyText(login.SystemName, pRsp->SysName);
        login.FrontID = OrvuFrontIDOf(pRsp->SessionID);
        login.SessionID = OrvuSessionIDOf(pRsp->SessionID);
        CopyCText(login.MaxOrderRef, "1");
        CopyText(login.ExchangeTime1, now.time);
        CopyText(login.ExchangeTime2, now.time);
        CopyText(login.ExchangeTime3, now.time);
        CopyText(login.ExchangeTime4, now.time);
        CopyText(login.ExchangeTime5, now.time);
        m_nSession.store(pRsp->SessionID, std::memory_order_release);
        pLogin = &login;
    }
    CZenkaOrvuRspInfoField info;
    OrvuRspInfoFromKVEX(pRspInfo, info);
    if (info.ErrorID == 0) {
        const int privateMode = m_nPrivateResumeMode.load();
        const int publicMode = m_nPublicResumeMode.load();
        if (privateMode != 0 || publicMode != 0) {
            // The same day again (a re-login, after a reconnection say): both
            // flows resume after the last package received.
            if (std::strncmp(day, TradingDay(), sizeof day) == 0)
                m_pTradeApi->FlowSubscribeReq(2, 2);
            else
                m_pTradeApi->FlowSubscribeReq(static_cast<unsigned int>(privateMode),
                                              static_cast<unsigned int>(publicMode));
        }
        SetTradingDay(day);
    }
    CallSpi(&CZenkaOrvuTraderSpi::OnRspUserLogin, pLogin, &info, static_cast<int>(nRequestID),
            true);
}

int COrvuTraderApiImpl::ReqUserLogout(CZenkaOrvuUserLogoutField*, int nRequestID)
{
    stKVEXLogoutReq req;
    std::memset(&req, 0, sizeof req);
    CopyText(req.InvestorID, Identity().UserID);
    return m_pTradeApi->LogoutReq(&req, static_cast<unsigned int>(nRequestID));
}

void COrvuTraderApiImpl::OnLogoutRsp(stKVEXLogoutRsp* pRsp, stKVEXRspInfo* pRspInfo,
                                     unsigned int nRequestID, unsigned int)
{
    if (!Spi()) return;
    CZenkaOrvuUserLogoutField logout;
    std::memset(&logout, 0, sizeof logout);
    CopyText(logout.UserID, Identity().UserID);
    CZenkaOrvuRspInfoField info;
    OrvuRspInfoFromKVEX(pRspInfo, info);
    CallSpi(&CZenkaOrvuTraderSpi::OnRspUserLogout, pRsp ? &logout : nullptr,
            pRspInfo ? &info : nullptr, static_cast<int>(nRequestID), true);
}

int COrvuTraderApiImpl::ReqUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField* p, int nRequestID)
{
    if (!p) return -1;
    stKVEXChangePasswordReq req;
    std::memset(&req, 0, sizeof req);
    CopyText(req.InvestorID, Identity().UserID);
    CopyText(req.InvestorOldPassword, p->OldPassword);
    CopyText(req.InvestorNewPassword, p->NewPassword);
    {
        std::lock_guard<std::mutex> lock(m_passwordMutex);
        m_UserPasswordUpdate = *p;
    }
    return m_pTradeApi->ChangePasswordReq(&req, static_cast<unsigned int>(nRequestID));
}

void COrvuTraderApiImpl::OnChangePasswordRsp(stKVEXChangePasswordRsp* pRsp, stKVEXRspInfo* pRspInfo,
                                             unsigned int nRequestID, unsigned int)
{
    if (!Spi()) return;
    CZenkaOrvuUserPasswordUpdateField update;
    std::memset(&update, 0, sizeof update);
    if (pRsp) {
        CopyText(update.UserID, Identity().UserID);
        std::lock_guard<std::mutex> lock(m_passwordMutex);
        CopyText(update.OldPassword, m_UserPasswordUpdate.OldPassword);
        CopyText(update.NewPassword, m_UserPasswordUpdate.NewPassword);
    }
    CZenkaOrvuRspInfoField info;
    OrvuRspInfoFromKVEX(pRspInfo, info);
    CallSpi(&CZenkaOrvuTraderSpi::OnRspUserPasswordUpdate, pRsp ? &update : nullptr,
            pRspInfo ? &info : nullptr, static_cast<int>(nRequestID), true);
}

int COrvuTraderApiImpl::ReqAuthenticate(CZenkaOrvuReqAuthenticateField* p, int nRequestID)
{
    if (!p) return -1;
    const CZenkaOrvuReqAuthenticateField copy = *p;
    PostCall([this, copy, nRequestID] { HandleReqAuthenticate(copy, nRequestID); });
    return 0;
}

void COrvuTraderApiImpl::HandleReqAuthenticate(const CZenkaOrvuReqAuthenticateField& req,
                                               int nRequestID)
{
    CZenkaOrvuRspAuthenticateField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    CopyText(rsp.BrokerID, req.BrokerID);
    CopyText(rsp.UserID, req.UserID);
    CopyText(rsp.UserProductInfo, req.UserProductInfo);
    CZenkaOrvuRspInfoField info;
    std::memset(&info, 0, sizeof info);
    PostRsp(&CZenkaOrvuTraderSpi::OnRspAuthenticate, &rsp, &info, nRequestID, true);
}

int COrvuTraderApiImpl::ReqUserAuthMethod(CZenkaOrvuReqUserAuthMethodField*, int nRequestID)
{
    CZenkaOrvuRspUserAuthMethodField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.AuthMethods = 0;
    PostRsp(&CZenkaOrvuTraderSpi::OnRspUserAuthMethod, &rsp, nullptr, nRequestID, true);
    return 0;
}

int COrvuTraderApiImpl::ReqSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* p,
                                                 int nRequestID)
{
    if (!p) return -1;
    const stOrvuIdentity& me = Identity();
    const stLocalClock now = LocalClock();
    CZenkaOrvuSettlementInfoConfirmField rsp = *p;  // echoes what it does not set
    std::memset(rsp.BrokerID, 0, sizeof rsp.BrokerID);
    CopyText(rsp.BrokerID, me.BrokerID);
    std::memset(rsp.InvestorID, 0, sizeof rsp.InvestorID);
    CopyText(rsp.InvestorID, me.InvestorID);
    std::memset(rsp.AccountID, 0, sizeof rsp.AccountID);
    CopyText(rsp.AccountID, p->AccountID);
    std::memset(rsp.ConfirmDate, 0, sizeof rsp.ConfirmDate);
    CopyText(rsp.ConfirmDate, now.date);
    std::memset(rsp.ConfirmTime, 0, sizeof rsp.ConfirmTime);
    CopyText(rsp.ConfirmTime, now.time);
    CZenkaOrvuRspInfoField info;
    std::memset(&info, 0, sizeof info);
    PostRsp(&CZenkaOrvuTraderSpi::OnRspSettlementInfoConfirm, &rsp, &info, nRequestID, true);
    return 0;
}

int COrvuTraderApiImpl::ReqQrySettlementInfoConfirm(CZenkaOrvuQrySettlementInfoConfirmField*,
                                                    int nRequestID)
{
    const stOrvuIdentity& me = Identity();
    const stLocalClock now = LocalClock();
    CZenkaOrvuSettlementInfoConfirmField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    CopyText(rsp.BrokerID, me.BrokerID);
    CopyText(rsp.InvestorID, me.InvestorID);
    CopyText(rsp.ConfirmDate, now.date);
    CopyText(rsp.ConfirmTime, now.time);
    CZenkaOrvuRspInfoField info;
    std::memset(&info, 0, sizeof info);
    PostRsp(&CZenkaOrvuTraderSpi::OnRspQrySettlementInfoConfirm, &rsp, &info, nRequestID, true);
    return 0;
}

// ---------------------------------------------------------------------------
// Orders

int COrvuTraderApiImpl::ReqOrderInsert(CZenkaOrvuInputOrderField* p, int nRequestID)
{
    if (!p) return -1;
    stKVEXInputOrder req;
    OrvuInputOrderToKVEX(*p, Session(), req);
    return m_pTradeApi->OrderInsertReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuTraderApiImpl::ReqOrderAction(CZenkaOrvuInputOrderActionField* p, int nRequestID)
{
    if (!p) return -1;
    stKVEXOrderCancelReq req;
    OrvuOrderActionToKVEX(*p, req);
    return m_pTradeApi->OrderCancelReq(&req, static_cast<unsigned int>(nRequestID));
}

void COrvuTraderApiImpl::OnOrderInsertRsp(stKVEXInputOrder* pRsp, stKVEXRspInfo* pRspInfo,
                                          unsigned int nRequestID, unsigned int)
{
    // An accepted order is not answered: it shows in OnRtnOrder.
    if (!Spi() || !pRspInfo || pRspInfo->RspNo == 0 || !pRsp) return;
    CZenkaOrvuRspInfoField info;
    OrvuRspInfoFromKVEX(pRspInfo, info);
    CZenkaOrvuInputOrderField order;
    OrvuInputOrderFromKVEX(*pRsp, Identity().BrokerID, TradingDay(), order);
    CallSpi(&CZenkaOrvuTraderSpi::OnRspOrderInsert, &order, &info, static_cast<int>(nRequestID),
            true);
}

void COrvuTraderApiImpl::OnOrderCancelRsp(stKVEXOrderCancelRsp* pRsp, stKVEXRspInfo* pRspInfo,
                                          unsigned int nRequestID, unsigned int)
{
    // A successful cancellation shows only in the next OnRtnOrder.
    if (!Spi() || !pRspInfo || pRspInfo->RspNo == 0) return;
    CZenkaOrvuRspInfoField info;
    OrvuRspInfoFromKVEX(pRspInfo, info);
    CZenkaOrvuInputOrderActionField action;
    if (pRsp) OrvuOrderActionFromKVEX(*pRsp, Identity().BrokerID, action);
    CallSpi(&CZenkaOrvuTraderSpi::OnRspOrderAction, pRsp ? &action : nullptr, &info,
            static_cast<int>(nRequestID), true);
}

void COrvuTraderApiImpl::OnOrderNty(stKVEXOrder* pNty)
{
    if (!Spi() || !pNty) return;
    CZenkaOrvuOrderField order;
    OrvuOrderFromKVEX(*pNty, Identity().BrokerID, TradingDay(), order);
    CallSpi(&CZenkaOrvuTraderSpi::OnRtnOrder, &order);
}

void COrvuTraderApiImpl::OnTradeNty(stKVEXTrade* pNty)
{
    if (!Spi() || !pNty) return;
    CZenkaOrvuTradeField trade;
    OrvuTradeFromKVEX(*pNty, Identity().BrokerID, TradingDay(), trade);
    CallSpi(&CZenkaOrvuTraderSpi::OnRtnTrade, &trade);
}
