// The market-data API object.
#include "mdapi/OrvuMdApiImpl.h"

#include <cstring>

#include "ZenkaOrvuExtensions.h"
#include "facade/OrvuClock.h"
#include "facade/OrvuConvert.h"
#include "facade/OrvuDepthMarketData.h"
#include "facade/OrvuText.h"
#include "quote/KVEXFieldDefine.h"

using orvu::Zero;

CZenkaOrvuMdApi* CZenkaOrvuMdApi::CreateOrvuMdApi(const char*, const bool, const bool)
{
    return new COrvuMdApiImpl();
}

const char* CZenkaOrvuMdApi::GetApiVersion() { return "V6_6_9"; }

// Only objects of this library have a network thread to set; an application's
// own implementation of the interface (a test double) gets -1.
extern "C" int ZenkaMdApiSetBusyPoll(CZenkaOrvuMdApi* api, int on)
{
    COrvuMdApiImpl* impl = dynamic_cast<COrvuMdApiImpl*>(api);
    return impl ? impl->SetBusyPoll(on != 0) : -1;
}

COrvuMdApiImpl::COrvuMdApiImpl()
    : m_pQuotApi(new BackEnd([this] { OnBackEndGone(); })),
      m_spi(m_pQuotApi->DeliveryLock()),
      m_bReleased(false)
{
    m_pQuotApi->RegisterSpi(this);
    Zero(m_szBrokerID);
    Zero(m_szUserID);
}

COrvuMdApiImpl::~COrvuMdApiImpl() {}

// ---------------------------------------------------------------------------
// Lifecycle

void COrvuMdApiImpl::Release()
{
    if (m_bReleased) return;
    m_bReleased = true;
    m_spi.Set(nullptr);  // waits for a callback in progress on another thread
    // From an application thread this stops the client and joins its network
    // thread, and the client's end frees this object before it returns; from the
    // network thread it stops the loop, and the end comes once the thread has
    // left it.
    m_pQuotApi->Release();
}

void COrvuMdApiImpl::OnBackEndGone() { delete this; }

void COrvuMdApiImpl::Init() { m_pQuotApi->Run(); }

// Init is the quote client's Run, which closes the choice.
int COrvuMdApiImpl::SetBusyPoll(bool on) { return m_pQuotApi->SetBusyPoll(on); }

int COrvuMdApiImpl::Join() { return 0; }

const char* COrvuMdApiImpl::GetTradingDay() { return m_tradingDay.Get(); }

void COrvuMdApiImpl::RegisterFront(char* pszFrontAddress)
{
    // The scheme ("tcp://") is skipped unread; a shorter text has no address.
    if (!pszFrontAddress) return;
    for (int i = 0; i < 6; ++i)
        if (pszFrontAddress[i] == '\0') return;
    m_pQuotApi->SetServerAddress(pszFrontAddress + 6);
}

void COrvuMdApiImpl::RegisterNameServer(char*) {}

void COrvuMdApiImpl::RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) {}

void COrvuMdApiImpl::RegisterSpi(CZenkaOrvuMdSpi* pSpi) { m_spi.Set(pSpi); }

// ---------------------------------------------------------------------------
// Login and logout

int COrvuMdApiImpl::ReqUserLogin(CZenkaOrvuReqUserLoginField* pReqUserLoginField, int nRequestID)
{
    if (!pReqUserLoginField) return -1;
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
    stKVEXLogoutReq req;
    Zero(req);
    orvu::CopyText(req.InvestorID, m_szUserID);
    return m_pQuotApi->LogoutReq(&req, static_cast<unsigned int>(nRequestID));
}

void COrvuMdApiImpl::OnLoginRsp(stKVEXLoginRsp* pLoginRsp, stKVEXRspInfo* pRspInfo,
                                unsigned int nRequestID, unsigned int)
{
    // With an Spi registered, every answer with a record sets the day, a failed
    // login's included; without one the answer changes nothing.
    m_spi.With([&](CZenkaOrvuMdSpi* spi) {
        if (pLoginRsp) {
            char day[9];
            Zero(day);
            orvu::CopyDate(day, pLoginRsp->TradeDate);
            m_tradingDay.Set(day);
        }
        CZenkaOrvuRspInfoField info;
        OrvuRspInfoFromKVEX(pRspInfo, info);

        CZenkaOrvuRspUserLoginField login;
        Zero(login);
        CZenkaOrvuRspUserLoginField* pLogin = nullptr;
        if (pLoginRsp) {
            orvu::CopyDate(login.TradingDay, pLoginRsp->TradeDate);
            orvu::CopyText(login.BrokerID, m_szBrokerID);
            orvu::CopyText(login.UserID, m_szUserID);
            orvu::CopyText(login.LoginTime, orvu::LocalClock().time);
            orvu::CopyText(login.MaxOrderRef, "1");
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
    m_spi.With([&](CZenkaOrvuMdSpi* spi) {
        CZenkaOrvuUserLogoutField logout;
        Zero(logout);
        orvu::CopyText(logout.UserID, m_szUserID);
        CZenkaOrvuRspInfoField info;
        OrvuRspInfoFromKVEX(pRspInfo, info);
        spi->OnRspUserLogout(pLogoutRsp ? &logout : nullptr, pRspInfo ? &info : nullptr,
                             static_cast<int>(nRequestID), true);
    });
}

// ---------------------------------------------------------------------------
// Connection

void COrvuMdApiImpl::OnConnected()
{
    m_spi.With([](CZenkaOrvuMdSpi* spi) { spi->OnFrontConnected(); });
}

void COrvuMdApiImpl::OnDisconnected()
{
    m_spi.With([](CZenkaOrvuMdSpi* spi) { spi->OnFrontDisconnected(0); });
}

// ---------------------------------------------------------------------------
// Subscriptions and quotes

template <class Req>
int COrvuMdApiImpl::SendPerInstrument(char* ppInstrumentID[], int nCount,
                                      int (CKVEXQuotApi::*send)(Req*, unsigned int))
{
    if (!ppInstrumentID) return 0;
    // The answer to one instrument may release this object from its callback
    // while the next are still being sent: the release waits for this call.
    const auto held = m_pQuotApi->HoldRequests();
    Req req;
    Zero(req);  // InvestorID stays empty
    for (int i = 0; i < nCount; ++i) {
        if (!ppInstrumentID[i]) continue;
        Zero(req.InstrumentID);
        orvu::CopyCText(req.InstrumentID, ppInstrumentID[i]);
        if ((m_pQuotApi->*send)(&req, 0) != 0) return -1;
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
        m_spi.With([&](CZenkaOrvuMdSpi* spi) { \
            CZenkaOrvuSpecificInstrumentField instrument; \
            Zero(instrument); \
            if (pRsp) orvu::CopyText(instrument.InstrumentID, pRsp->InstrumentID); \
            CZenkaOrvuRspInfoField info; \
            OrvuRspInfoFromKVEX(pRspInfo, info); \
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
    m_spi.With([pQuot](CZenkaOrvuMdSpi* spi) {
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
