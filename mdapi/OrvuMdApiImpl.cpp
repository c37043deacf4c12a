// The market-data API object.
#include "mdapi/OrvuMdApiImpl.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "mdapi/OrvuDepthMarketData.h"
#include "quote/KVEXFieldDefine.h"

namespace {

// A result of the quote client as the interface gives it: RspNo read as unsigned
// 16-bit, RspDesc cut to the member. into must be zeroed.
void FillRspInfo(const stKVEXRspInfo& from, CZenkaOrvuRspInfoField& into)
{
    into.ErrorID = static_cast<uint16_t>(from.RspNo);
    orvu::CopyText(into.ErrorMsg, from.RspDesc);
}

// The local wall-clock time as HH:MM:SS.
void LocalTime(char (&out)[9])
{
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    std::memset(&tm, 0, sizeof tm);
    localtime_r(&now, &tm);
    std::snprintf(out, sizeof out, "%02u:%02u:%02u", static_cast<unsigned>(tm.tm_hour) % 100u,
                  static_cast<unsigned>(tm.tm_min) % 100u, static_cast<unsigned>(tm.tm_sec) % 100u);
}

template <class T>
void Zero(T& record)
{
    std::memset(&record, 0, sizeof record);
}

}  // namespace

CZenkaOrvuMdApi* CZenkaOrvuMdApi::CreateOrvuMdApi(const char*, const bool, const bool)
{
    return new COrvuMdApiImpl();
}

const char* CZenkaOrvuMdApi::GetApiVersion() { return "V6_6_9"; }

COrvuMdApiImpl::COrvuMdApiImpl()
    : m_pQuotApi(CKVEXQuotApi::CreateKVEXQuotApi()),
      m_pSpi(nullptr),
      m_callbackThread(),
      m_nCallbackDepth(0),
      m_bReleased(false)
{
    m_pQuotApi->RegisterSpi(this);
    Zero(m_szTradingDay);
    Zero(m_szBrokerID);
    Zero(m_szUserID);
}

COrvuMdApiImpl::~COrvuMdApiImpl() {}

template <class Call>
void COrvuMdApiImpl::Deliver(const Call& call)
{
    CZenkaOrvuMdSpi* spi = m_pSpi.load(std::memory_order_acquire);
    if (!spi) return;
    // Only this thread compares the id with its own, so it needs no ordering (a
    // sequentially consistent store here cost more than the rest of a quote's
    // delivery).
    if (m_nCallbackDepth++ == 0)
        m_callbackThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    try {
        call(spi);
    } catch (...) {
        // The application's failure ends its callback only.
    }
    if (--m_nCallbackDepth == 0) {
        m_callbackThread.store(std::thread::id(), std::memory_order_relaxed);
        if (m_bReleased) delete this;  // released from inside the callback
    }
}

// ---------------------------------------------------------------------------
// Lifecycle

void COrvuMdApiImpl::Release()
{
    m_pSpi.store(nullptr, std::memory_order_release);
    CKVEXQuotApi* api = m_pQuotApi;
    m_pQuotApi = nullptr;
    // From another thread this waits for a callback in progress and joins the
    // network thread; from the network thread it stops the loop only.
    if (api) api->Release();
    if (m_callbackThread.load() == std::this_thread::get_id()) {
        m_bReleased = true;  // Deliver frees the object on the way out
        return;
    }
    delete this;
}

void COrvuMdApiImpl::Init()
{
    if (m_pQuotApi) m_pQuotApi->Run();
}

int COrvuMdApiImpl::Join() { return 0; }

const char* COrvuMdApiImpl::GetTradingDay() { return m_szTradingDay; }

void COrvuMdApiImpl::RegisterFront(char* pszFrontAddress)
{
    // The scheme ("tcp://") is skipped unread; a shorter text has no address.
    if (!pszFrontAddress || !m_pQuotApi) return;
    for (int i = 0; i < 6; ++i)
        if (pszFrontAddress[i] == '\0') return;
    m_pQuotApi->SetServerAddress(pszFrontAddress + 6);
}

void COrvuMdApiImpl::RegisterNameServer(char*) {}

void COrvuMdApiImpl::RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) {}

void COrvuMdApiImpl::RegisterSpi(CZenkaOrvuMdSpi* pSpi)
{
    m_pSpi.store(pSpi, std::memory_order_release);
}

// ---------------------------------------------------------------------------
// Login and logout

int COrvuMdApiImpl::ReqUserLogin(CZenkaOrvuReqUserLoginField* pReqUserLoginField, int nRequestID)
{
    if (!pReqUserLoginField || !m_pQuotApi) return -1;
    Zero(m_szBrokerID);
    Zero(m_szUserID);
    orvu::CopyText(m_szBrokerID, pReqUserLoginField->BrokerID);
    orvu::CopyText(m_szUserID, pReqUserLoginField->UserID);

    stKVEXLoginReq req;
    Zero(req);
    orvu::CopyText(req.InvestorID, pReqUserLoginField->UserID);
    orvu::CopyText(req.InvestorPassword, pReqUserLoginField->Password);
    return m_pQuotApi->LoginReq(&req, static_cast<unsigned int>(nRequestID));
}

int COrvuMdApiImpl::ReqUserLogout(CZenkaOrvuUserLogoutField*, int nRequestID)
{
    if (!m_pQuotApi) return -1;
    stKVEXLogoutReq req;
    Zero(req);
    orvu::CopyText(req.InvestorID, m_szUserID);
    return m_pQuotApi->LogoutReq(&req, static_cast<unsigned int>(nRequestID));
}

void COrvuMdApiImpl::OnLoginRsp(stKVEXLoginRsp* pLoginRsp, stKVEXRspInfo* pRspInfo,
                                unsigned int nRequestID, unsigned int)
{
    Deliver([&](CZenkaOrvuMdSpi* spi) {
        CZenkaOrvuRspInfoField info;
        Zero(info);
        if (pRspInfo) FillRspInfo(*pRspInfo, info);

        CZenkaOrvuRspUserLoginField login;
        Zero(login);
        CZenkaOrvuRspUserLoginField* pLogin = nullptr;
        if (pLoginRsp) {
            // Every answer with a record sets the day, a failed login's included.
            // Written only when it changes, since GetTradingDay may read it.
            char day[sizeof m_szTradingDay];
            Zero(day);
            orvu::CopyDate(day, pLoginRsp->TradeDate);
            if (std::memcmp(day, m_szTradingDay, sizeof day) != 0)
                std::memcpy(m_szTradingDay, day, sizeof day);

            orvu::CopyText(login.TradingDay, m_szTradingDay);
            orvu::CopyText(login.BrokerID, m_szBrokerID);
            orvu::CopyText(login.UserID, m_szUserID);
            LocalTime(login.LoginTime);
            orvu::CopyCText(login.MaxOrderRef, "1");
            orvu::CopyText(login.SystemName, pLoginRsp->SysName);
            orvu::CopyText(login.ExchangeTime1, login.LoginTime);
            orvu::CopyText(login.ExchangeTime2, login.LoginTime);
            orvu::CopyText(login.ExchangeTime3, login.LoginTime);
            orvu::CopyText(login.ExchangeTime4, login.LoginTime);
            orvu::CopyText(login.ExchangeTime5, login.LoginTime);
            const uint64_t session = static_cast<uint64_t>(pLoginRsp->SessionID);
            login.FrontID = static_cast<int>(static_cast<uint32_t>(session >> 32));
            login.SessionID = static_cast<int>(static_cast<uint32_t>(session));
            pLogin = &login;
        }
        spi->OnRspUserLogin(pLogin, &info, static_cast<int>(nRequestID), true);
    });
}

void COrvuMdApiImpl::OnLogoutRsp(stKVEXLogoutRsp* pLogoutRsp, stKVEXRspInfo* pRspInfo,
                                 unsigned int nRequestID, unsigned int)
{
    Deliver([&](CZenkaOrvuMdSpi* spi) {
        CZenkaOrvuUserLogoutField logout;
        Zero(logout);
        orvu::CopyText(logout.UserID, m_szUserID);
        CZenkaOrvuRspInfoField info;
        Zero(info);
        if (pRspInfo) FillRspInfo(*pRspInfo, info);
        spi->OnRspUserLogout(pLogoutRsp ? &logout : nullptr, pRspInfo ? &info : nullptr,
                             static_cast<int>(nRequestID), true);
    });
}

// ---------------------------------------------------------------------------
// Connection

void COrvuMdApiImpl::OnConnected()
{
    Deliver([](CZenkaOrvuMdSpi* spi) { spi->OnFrontConnected(); });
}

void COrvuMdApiImpl::OnDisconnected()
{
    Deliver([](CZenkaOrvuMdSpi* spi) { spi->OnFrontDisconnected(0); });
}

// ---------------------------------------------------------------------------
// Subscriptions and quotes

template <class Req>
int COrvuMdApiImpl::SendPerInstrument(char* ppInstrumentID[], int nCount,
                                      int (CKVEXQuotApi::*send)(Req*, unsigned int))
{
    if (!ppInstrumentID) return 0;
    Req req;
    Zero(req);  // InvestorID stays empty
    for (int i = 0; i < nCount; ++i) {
        if (!ppInstrumentID[i]) continue;
        Zero(req.InstrumentID);
        orvu::CopyCText(req.InstrumentID, ppInstrumentID[i]);
        if (!m_pQuotApi || (m_pQuotApi->*send)(&req, 0) != 0) return -1;
    }
    return 0;
}

int COrvuMdApiImpl::SubscribeMarketData(char* ppInstrumentID[], int nCount)
{
    return SendPerInstrument(ppInstrumentID, nCount, &CKVEXQuotApi::QuotSubscribeReq);
}

int COrvuMdApiImpl::UnSubscribeMarketData(char* ppInstrumentID[], int nCount)
{
    return SendPerInstrument(ppInstrumentID, nCount, &CKVEXQuotApi::QuotUnSubscribeReq);
}

// The answers of both: the instrument and the server's result, or null for a part
// the answer lacks.
#define ORVU_MD_SUBSCRIPTION_ANSWER_(BackEnd, Rsp, Callback) \
    void COrvuMdApiImpl::BackEnd(stKVEX##Rsp* pRsp, stKVEXRspInfo* pRspInfo, \
                                 unsigned int nRequestID, unsigned int) \
    { \
        Deliver([&](CZenkaOrvuMdSpi* spi) { \
            CZenkaOrvuSpecificInstrumentField instrument; \
            Zero(instrument); \
            if (pRsp) orvu::CopyText(instrument.InstrumentID, pRsp->InstrumentID); \
            CZenkaOrvuRspInfoField info; \
            Zero(info); \
            if (pRspInfo) FillRspInfo(*pRspInfo, info); \
            spi->Callback(pRsp ? &instrument : nullptr, pRspInfo ? &info : nullptr, \
                          static_cast<int>(nRequestID), true); \
        }); \
    }
ORVU_MD_SUBSCRIPTION_ANSWER_(OnQuotSubscribeRsp, QuotSubscribeRsp, OnRspSubMarketData)
ORVU_MD_SUBSCRIPTION_ANSWER_(OnQuotUnSubscribeRsp, QuotUnSubscribeRsp, OnRspUnSubMarketData)
#undef ORVU_MD_SUBSCRIPTION_ANSWER_

void COrvuMdApiImpl::OnQuotNty(stKVEXQuot* pQuot)
{
    if (!pQuot) return;
    Deliver([pQuot](CZenkaOrvuMdSpi* spi) {
        CZenkaOrvuDepthMarketDataField depth;
        orvu::DepthMarketDataFromPushedQuot(*pQuot, depth);
        spi->OnRtnDepthMarketData(&depth);
    });
}

// ---------------------------------------------------------------------------
// Operations the quote service cannot serve: -3, nothing sent, no answer.

#define ORVU_MD_REFUSED(X) \
    X(SubscribeForQuoteRsp, (char**, int)) \
    X(UnSubscribeForQuoteRsp, (char**, int)) \
    X(ReqQryMulticastInstrument, (CZenkaOrvuQryMulticastInstrumentField*, int))
#define ORVU_MD_REFUSE_(Op, Params) \
    int COrvuMdApiImpl::Op Params { return -3; }
ORVU_MD_REFUSED(ORVU_MD_REFUSE_)
#undef ORVU_MD_REFUSE_
#undef ORVU_MD_REFUSED
