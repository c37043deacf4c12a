// A KVEX client object, written once for both libraries: the library's client
// interface Api implemented over its services (a CKVEXServicesBase with the
// request builders of its table) and a client core (io_context, network thread,
// connector to one KVEX server).
//
// Requests are encoded and written on the caller's own thread (CKVEXClientCore::
// Request) and return at once: 0 when a session is up, -1 otherwise (nothing is
// sent, no callback follows). Every callback runs on the network thread.
//
// Lifetimes: Run starts the thread (a second Run returns -1 and changes nothing);
// Stop stops the loop, joins the thread and closes the session, and a stopped
// client stays stopped. Release clears the Spi (waiting for a callback in
// progress on another thread), stops and frees the object; called from inside a
// callback, it stops the loop and the network thread frees the object once it
// has left the loop. No callback runs after Release returns. The rules are those
// of session/KVEXLifetime.h.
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
    // Before Run: the network thread busy-polls (true) or blocks (false, the
    // default). 0, or -1 once Run has been called.
    int SetBusyPoll(bool on) { return m_core.SetBusyPoll(on); }
    // Keeps the object's end waiting while a facade call sends several
    // requests (CKVEXClientCore::HoldRequests).
    CKVEXClientCore::CRequestInProgress HoldRequests() { return m_core.HoldRequests(); }
    int Stop() override { return m_core.Stop(); }
    int SetServerAddress(const char* pszAddress) override
    {
        return m_core.SetServerAddress(pszAddress);
    }
    const char* GetErrorMessage(int nCode) override { return ::GetErrorMessage(nCode); }

    // The lock every callback of this client runs under (session/KVEXLifetime.h),
    // for a facade whose own callbacks are to run under it too.
    CKVEXDeliveryLock& DeliveryLock() { return m_services.DeliveryLock(); }

protected:
    // heartbeat: seconds of silence after which a session is dropped (a heartbeat
    // goes out after half of it without output).
    explicit CKVEXClientImp(unsigned short heartbeat) : m_core(m_services, heartbeat) {}
    ~CKVEXClientImp() override {}

    // Builds and sends the request on the caller's thread: 0, or -1 for a null
    // record or without a session.
    template <class Rec, int (Services::*Build)(CServerConnection&, const Rec&, unsigned int)>
    int SendRequest(const Rec* pReq, unsigned int nRequestID)
    {
        if (!pReq) return -1;
        return m_core.Request([this, pReq, nRequestID](CServerConnection& session) {
            (m_services.*Build)(session, *pReq, nRequestID);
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
        return SendRequest<stKVEX##ReqRec, &ServicesType::Op>(pReq, nRequestID); \
    }

#endif
