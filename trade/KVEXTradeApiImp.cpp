// The trade client object.
#include "trade/KVEXTradeApiImp.h"

CKVEXTradeApi* CKVEXTradeApi::CreateKVEXTradeApi() { return new CKVEXTradeApiImp(); }

CKVEXTradeApiImp::CKVEXTradeApiImp(unsigned short heartbeat) : m_core(m_services, heartbeat) {}

CKVEXTradeApiImp::~CKVEXTradeApiImp() {}

void CKVEXTradeApiImp::Release()
{
    m_services.RegisterSpi(nullptr);
    m_core.Release([this] { delete this; });
}

void CKVEXTradeApiImp::RegisterSpi(CKVEXTradeSpi* pSpi) { m_services.RegisterSpi(pSpi); }

int CKVEXTradeApiImp::Run() { return m_core.Run(); }

int CKVEXTradeApiImp::Stop() { return m_core.Stop(); }

int CKVEXTradeApiImp::SetServerAddress(const char* pszAddress)
{
    return m_core.SetServerAddress(pszAddress);
}

const char* CKVEXTradeApiImp::GetErrorMessage(int nCode) { return ::GetErrorMessage(nCode); }

int CKVEXTradeApiImp::FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode)
{
    return m_core.Post([this, nPrivateMode, nPublicMode](CServerConnection& session) {
        m_services.FlowSubscribeReq(session, nPrivateMode, nPublicMode);
    });
}

#define KVEX_TRADE_REQUEST_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb)            \
    int CKVEXTradeApiImp::Op(stKVEX##ReqRec* pReq, unsigned int nRequestID)              \
    {                                                                                    \
        if (!pReq) return -1;                                                            \
        return m_core.Post([this, rec = *pReq, nRequestID](CServerConnection& session) { \
            m_services.Op(session, rec, nRequestID);                                     \
        });                                                                              \
    }
KVEX_TRADE_SERVICES(KVEX_TRADE_REQUEST_)
#undef KVEX_TRADE_REQUEST_
