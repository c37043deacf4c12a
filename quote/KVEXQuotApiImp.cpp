// The quote client object.
#include "quote/KVEXQuotApiImp.h"

CKVEXQuotApi* CKVEXQuotApi::CreateKVEXQuotApi() { return new CKVEXQuotApiImp(); }

CKVEXQuotApiImp::CKVEXQuotApiImp(unsigned short heartbeat) : m_core(m_services, heartbeat) {}

CKVEXQuotApiImp::~CKVEXQuotApiImp() {}

void CKVEXQuotApiImp::Release()
{
    m_services.RegisterSpi(nullptr);
    m_core.Release([this] { delete this; });
}

void CKVEXQuotApiImp::RegisterSpi(CKVEXQuotSpi* pSpi) { m_services.RegisterSpi(pSpi); }

int CKVEXQuotApiImp::Run() { return m_core.Run(); }

int CKVEXQuotApiImp::Stop() { return m_core.Stop(); }

int CKVEXQuotApiImp::SetServerAddress(const char* pszAddress)
{
    return m_core.SetServerAddress(pszAddress);
}

const char* CKVEXQuotApiImp::GetErrorMessage(int nCode) { return ::GetErrorMessage(nCode); }

#define KVEX_QUOTE_REQUEST_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb)             \
    int CKVEXQuotApiImp::Op(stKVEX##ReqRec* pReq, unsigned int nRequestID)                \
    {                                                                                     \
        if (!pReq) return -1;                                                             \
        return m_core.Post([this, rec = *pReq, nRequestID](CServerConnection& session) {  \
            m_services.Op(session, rec, nRequestID);                                      \
        });                                                                               \
    }
KVEX_QUOTE_SERVICES(KVEX_QUOTE_REQUEST_)
#undef KVEX_QUOTE_REQUEST_
