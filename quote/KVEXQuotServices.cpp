// The quote services, generated from the service table.
#include "quote/KVEXQuotServices.h"

#define KVEX_QUOTE_BUILDER_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb)           \
    int CKVEXQuotServices::Op(CServerConnection& session, const stKVEX##ReqRec& req,     \
                              unsigned int nRequestID)                                    \
    {                                                                                     \
        return KVEXSendRequest<CKVEXFields##ReqRec>(session, Svc, KVEXNO_##ReqSet, req,   \
                                                    nRequestID);                          \
    }
KVEX_QUOTE_SERVICES(KVEX_QUOTE_BUILDER_)
#undef KVEX_QUOTE_BUILDER_

// The shapes of the answer handlers, by the name in the table's first column.
#define KVEX_QUOTE_SHAPE_ONE(Rec, Set, Cb) \
    KVEXHandleOne<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &CKVEXQuotSpi::Cb)
#define KVEX_QUOTE_SHAPE_LIST(Rec, Set, Cb) \
    KVEXHandleList<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &CKVEXQuotSpi::Cb)
#define KVEX_QUOTE_SHAPE_BOTH(Rec, Set, Cb) \
    KVEXHandleBoth<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &CKVEXQuotSpi::Cb)

int CKVEXQuotServices::HandlePackage(CServerConnection&, CAPIPackage& package)
{
    if (IsShutdown()) return 0;
    switch (package.GetServiceNo()) {
#define KVEX_QUOTE_ANSWER_CASE_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    case Svc + 1:                                                                  \
        return KVEX_QUOTE_SHAPE_##Shape(RspRec, RspSet, Cb);
        KVEX_QUOTE_SERVICES(KVEX_QUOTE_ANSWER_CASE_)
#undef KVEX_QUOTE_ANSWER_CASE_
#define KVEX_QUOTE_PUSHED_CASE_(Svc, Rec, Set, Cb) \
    case Svc:                                     \
        return KVEXHandleNty<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &CKVEXQuotSpi::Cb);
        KVEX_QUOTE_PUSHED(KVEX_QUOTE_PUSHED_CASE_)
#undef KVEX_QUOTE_PUSHED_CASE_
    default:
        return 0;  // heartbeat (0) and unknown services
    }
}

void CKVEXQuotServices::OnConnected(CServerConnection&)
{
    if (!IsShutdown()) m_spi.Call(&CKVEXQuotSpi::OnConnected);
}

void CKVEXQuotServices::OnDisconnected(CServerConnection&, const char*)
{
    if (!IsShutdown()) m_spi.Call(&CKVEXQuotSpi::OnDisconnected);
}
