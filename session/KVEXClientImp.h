// A KVEX client object, written once for both libraries: the library's client
// interface Api implemented over its services (a CKVEXServicesBase with the
// request builders of its table) and a client core (io_context, network thread,
// connector to one KVEX server).
//
// Requests copy their record into a call posted to the network thread and return
// at once: 0 when a session is up, -1 otherwise (nothing is sent, no callback
// follows). Every callback runs on the network thread.
//
// Lifetimes: Run starts the thread (a second Run returns -1 and changes nothing);
// Stop stops the loop, joins the thread and closes the session, and a stopped
// client stays stopped. Release clears the Spi (waiting for a callback in
// progress on another thread), stops and frees the object; called from inside a
// callback, it stops the loop and the network thread frees the object once it
// has left the loop. No callback runs after Release returns.
#ifndef SESSION_KVEXCLIENTIMP_H
#define SESSION_KVEXCLIENTIMP_H

#include "session/KVEXClientCore.h"
#include "session/KVEXErrorInfo.h"

template <class Api, class Services>
class CKVEXClientImp : public Api {
public:
    typedef Services ServicesType;

    void Release() override
    {
        m_services.RegisterSpi(nullptr);
        m_core.Release([this] { delete this; });
    }
    void RegisterSpi(typename Services::Spi* pSpi) override { m_services.RegisterSpi(pSpi); }
    int Run() override { return m_core.Run(); }
    int Stop() override { return m_core.Stop(); }
    int SetServerAddress(const char* pszAddress) override
    {
        return m_core.SetServerAddress(pszAddress);
    }
    const char* GetErrorMessage(int nCode) override { return ::GetErrorMessage(nCode); }

protected:
    // heartbeat: seconds of silence after which a session is dropped (a heartbeat
    // goes out after half of it without output).
    explicit CKVEXClientImp(unsigned short heartbeat) : m_core(m_services, heartbeat) {}
    ~CKVEXClientImp() override {}

    // Posts the builder with a copy of *pReq: 0, or -1 for a null record or
    // without a session.
    template <class Rec, int (Services::*Build)(CServerConnection&, const Rec&, unsigned int)>
    int PostRequest(const Rec* pReq, unsigned int nRequestID)
    {
        if (!pReq) return -1;
        return m_core.Post([this, rec = *pReq, nRequestID](CServerConnection& session) {
            (m_services.*Build)(session, rec, nRequestID);
        });
    }

    Services m_services;  // outlives the core and everything queued in it
    CKVEXClientCore m_core;
};

// The request operation of one row of a service table, in a class derived from
// CKVEXClientImp.
#define KVEX_CLIENT_REQUEST(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(stKVEX##ReqRec* pReq, unsigned int nRequestID) override \
    { \
        return PostRequest<stKVEX##ReqRec, &ServicesType::Op>(pReq, nRequestID); \
    }

#endif
