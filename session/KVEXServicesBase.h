// The part of a library's services that has the same shape in both libraries,
// written once: the Spi slot, the connection callbacks, and the macros that turn
// the rows of a service table (trade/KVEXTradeServiceTable.h,
// quote/KVEXQuotServiceTable.h) into request builders and dispatcher cases.
//
// A library's services class derives from CKVEXServicesBase<its Spi>, lists its
// builders with KVEX_<LIB>_SERVICES(KVEX_SERVICE_BUILDER) and dispatches with
// KVEX_SERVICE_ANSWER_CASE and KVEX_SERVICE_PUSHED_CASE inside a switch on the
// service number, in a function where the received package is named package.
#ifndef SESSION_KVEXSERVICESBASE_H
#define SESSION_KVEXSERVICESBASE_H

#include "session/KVEXClientCore.h"
#include "session/KVEXServices.h"
#include "session/ServerConnection.h"

template <class SpiType>
class CKVEXServicesBase : public CKVEXClientHandler {
public:
    typedef SpiType Spi;

    // Replaces or clears the Spi; see CKVEXSpiSlot for the guarantee.
    void RegisterSpi(Spi* pSpi) { m_spi.Set(pSpi); }
    // The lock every callback of the client runs under.
    CKVEXDeliveryLock& DeliveryLock() { return m_spi.Lock(); }

    void OnConnected(CServerConnection&) override
    {
        if (!IsShutdown()) m_spi.Call(&Spi::OnConnected);
    }
    void OnDisconnected(CServerConnection&, const char*) override
    {
        if (!IsShutdown()) m_spi.Call(&Spi::OnDisconnected);
    }

protected:
    CKVEXSpiSlot<Spi> m_spi;
};

// The request builder of one row, as a member of the services: 0 once sent, -1
// on a dead session (nothing is sent) or when the record does not fit.
#define KVEX_SERVICE_BUILDER(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(CServerConnection& session, const stKVEX##ReqRec& req, unsigned int nRequestID) \
    { \
        return KVEXSendRequest<CKVEXFields##ReqRec>(session, Svc, KVEXNO_##ReqSet, req, \
                                                    nRequestID); \
    }

// The handler shapes of session/KVEXServices.h, by the name in a row's first
// column. A library may add shapes of its own (KVEX_SHAPE_<Name>).
#define KVEX_SHAPE_ONE(Rec, Set, Cb) \
    KVEXHandleOne<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &Spi::Cb)
#define KVEX_SHAPE_LIST(Rec, Set, Cb) \
    KVEXHandleList<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &Spi::Cb)
#define KVEX_SHAPE_BOTH(Rec, Set, Cb) \
    KVEXHandleBoth<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &Spi::Cb)

// The dispatcher case of an answer (service number of the request plus one) and
// of a pushed package.
#define KVEX_SERVICE_ANSWER_CASE(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    case Svc + 1: \
        return KVEX_SHAPE_##Shape(RspRec, RspSet, Cb);
#define KVEX_SERVICE_PUSHED_CASE(Svc, Rec, Set, Cb) \
    case Svc: \
        return KVEXHandleNty<CKVEXFields##Rec>(package, KVEXNO_##Set, m_spi, &Spi::Cb);

#endif
