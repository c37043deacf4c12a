// The trader object: lifecycle and threads, delivery, the connection callbacks,
// session requests and orders.
#include "trader/OrvuTraderApiImpl.h"

#include <cstring>

#include "ZenkaOrvuExtensions.h"
#include "facade/OrvuClock.h"
#include "facade/OrvuText.h"
#include "trader/OrvuOrderConvert.h"

using orvu::CopyCText;
using orvu::CopyDate;
using orvu::CopyText;
using orvu::LocalClock;
using orvu::stLocalClock;

namespace {

const char kApiVersion[] = "V6_7_2";

CZenkaOrvuRspInfoField NotSupported()
{
    CZenkaOrvuRspInfoField info;
    std::memset(&info, 0, sizeof info);
    info.ErrorID = 99;
    CopyText(info.ErrorMsg, "Not supported");
    return info;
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

// Only objects of this library have a network thread to set; an application's
// own implementation of the interface (a test double) gets -1.
extern "C" int ZenkaTraderApiSetBusyPoll(CZenkaOrvuTraderApi* api, int on)
{
    COrvuTraderApiImpl* impl = dynamic_cast<COrvuTraderApiImpl*>(api);
    return impl ? impl->SetBusyPoll(on != 0) : -1;
}

COrvuTraderApiImpl::COrvuTraderApiImpl()
    : m_NotSupportedRspInfo(NotSupported()),
      m_nIdentity(0),
      m_nSession(0),
      m_nPrivateResumeMode(0),
      m_nPublicResumeMode(0),
      m_pTradeApi(new BackEnd([this] { OnBackEndGone(); })),
      m_spi(m_pTradeApi->DeliveryLock()),
      m_io(m_ioContext),
      m_bInitCalled(false),
      m_bReleased(false)
{
    std::memset(m_identity, 0, sizeof m_identity);
    std::memset(&m_UserPasswordUpdate, 0, sizeof m_UserPasswordUpdate);
    m_pTradeApi->RegisterSpi(this);
}

COrvuTraderApiImpl::~COrvuTraderApiImpl()
{
    std::lock_guard<std::mutex> posting(m_posting);  // a post still returning
}

int32_t COrvuTraderApiImpl::FrontID() const { return OrvuFrontIDOf(Session()); }
int32_t COrvuTraderApiImpl::SessionID() const { return OrvuSessionIDOf(Session()); }

// ---------------------------------------------------------------------------
// Lifecycle

void COrvuTraderApiImpl::Init()
{
    if (m_bReleased.load() || m_bInitCalled.exchange(true)) return;
    m_io.Start();
    m_pTradeApi->Run();
}

int COrvuTraderApiImpl::SetBusyPoll(bool on)
{
    // The back end refuses once its Run, a little after Init, has been called;
    // the flag refuses from Init on.
    if (m_bReleased.load() || m_bInitCalled.load()) return -1;
    return m_pTradeApi->SetBusyPoll(on);
}

int COrvuTraderApiImpl::Join()
{
    // Inside a callback the io thread could be waiting for this very callback.
    if (m_spi.InCallback()) return -1;
    return m_io.WaitEnded();
}

void COrvuTraderApiImpl::Release()
{
    if (m_bReleased.exchange(true)) return;
    m_spi.Set(nullptr);  // waits for a callback in progress on another thread
    if (m_spi.InCallback() && !m_io.OnThread()) {
        // Inside a back-end callback on the network thread, where waiting for
        // the io thread could wait for a callback that waits for this one. The
        // back end ends once the network thread has left its loop; its end
        // (OnBackEndGone) joins the io thread and frees this object.
        m_io.Stop();
        m_pTradeApi->Release();
        return;
    }
    // An application thread: the io thread is joined, then the back end is
    // released (stops and joins the network thread), and its end frees this
    // object, all before Release returns. The io thread (inside one of its
    // callbacks): the same, by the io thread once it has left its loop.
    m_io.Release([this] { m_pTradeApi->Release(); });
}

void COrvuTraderApiImpl::OnBackEndGone()
{
    m_io.Stop();
    m_io.Finish();  // joins the io thread, or lets it go when this is the io thread
    delete this;
}

const char* COrvuTraderApiImpl::GetTradingDay() { return TradingDay(); }

void COrvuTraderApiImpl::RegisterFront(char* pszFrontAddress)
{
    // "tcp://host:port": the six-character scheme is skipped unread.
    if (!pszFrontAddress || std::strlen(pszFrontAddress) < 6) return;
    m_pTradeApi->SetServerAddress(pszFrontAddress + 6);
}

void COrvuTraderApiImpl::RegisterNameServer(char*) {}

void COrvuTraderApiImpl::RegisterSpi(CZenkaOrvuTraderSpi* pSpi) { m_spi.Set(pSpi); }

void COrvuTraderApiImpl::SubscribePrivateTopic(ZENKA_TE_RESUME_TYPE nResumeType)
{
    m_nPrivateResumeMode.store(BackEndResumeMode(nResumeType));
}

void COrvuTraderApiImpl::SubscribePublicTopic(ZENKA_TE_RESUME_TYPE nResumeType)
{
    m_nPublicResumeMode.store(BackEndResumeMode(nResumeType));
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
        m_tradingDay.Set("");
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
    if (!HasSpi()) return;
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
        CopyText(login.MaxOrderRef, "1");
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
            if (m_tradingDay.Is(day))
                m_pTradeApi->FlowSubscribeReq(2, 2);
            else
                m_pTradeApi->FlowSubscribeReq(static_cast<unsigned int>(privateMode),
                                              static_cast<unsigned int>(publicMode));
        }
        m_tradingDay.Set(day);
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
    if (!HasSpi()) return;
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
    if (!HasSpi()) return;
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
    if (!HasSpi() || !pRspInfo || pRspInfo->RspNo == 0 || !pRsp) return;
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
    if (!HasSpi() || !pRspInfo || pRspInfo->RspNo == 0) return;
    CZenkaOrvuRspInfoField info;
    OrvuRspInfoFromKVEX(pRspInfo, info);
    CZenkaOrvuInputOrderActionField action;
    if (pRsp) OrvuOrderActionFromKVEX(*pRsp, Identity().BrokerID, action);
    CallSpi(&CZenkaOrvuTraderSpi::OnRspOrderAction, pRsp ? &action : nullptr, &info,
            static_cast<int>(nRequestID), true);
}

void COrvuTraderApiImpl::OnOrderNty(stKVEXOrder* pNty)
{
    if (!HasSpi() || !pNty) return;
    CZenkaOrvuOrderField order;
    OrvuOrderFromKVEX(*pNty, Identity().BrokerID, TradingDay(), order);
    CallSpi(&CZenkaOrvuTraderSpi::OnRtnOrder, &order);
}

void COrvuTraderApiImpl::OnTradeNty(stKVEXTrade* pNty)
{
    if (!HasSpi() || !pNty) return;
    CZenkaOrvuTradeField trade;
    OrvuTradeFromKVEX(*pNty, Identity().BrokerID, TradingDay(), trade);
    CallSpi(&CZenkaOrvuTraderSpi::OnRtnTrade, &trade);
}
