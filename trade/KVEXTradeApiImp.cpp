// The trade client object.
#include "trade/KVEXTradeApiImp.h"

CKVEXTradeApi* CKVEXTradeApi::CreateKVEXTradeApi() { return new CKVEXTradeApiImp(); }

int CKVEXTradeApiImp::FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode)
{
    return m_core.Post([this, nPrivateMode, nPublicMode](CServerConnection& session) {
        m_services.FlowSubscribeReq(session, nPrivateMode, nPublicMode);
    });
}
