// The trade client object.
#include "trade/KVEXTradeApiImp.h"

CKVEXTradeApi* CKVEXTradeApi::CreateKVEXTradeApi() { return new CKVEXTradeApiImp(); }

// The subscription reads and sets the flow positions, which only the network
// thread touches. Asked on that thread (the facade asks from its login answer)
// it is sent at once, so that it goes out before any request the application
// makes once it has heard of the login; asked from another thread it is handed
// to the network thread.
int CKVEXTradeApiImp::FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode)
{
    auto subscribe = [this, nPrivateMode, nPublicMode](CServerConnection& session) {
        m_services.FlowSubscribeReq(session, nPrivateMode, nPublicMode);
    };
    return m_core.OnNetworkThread() ? m_core.Request(subscribe) : m_core.Post(subscribe);
}
