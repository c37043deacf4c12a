// The quote client object: the quote services with their Spi, and the client
// core (io_context, network thread, connector to one KVEX quote server).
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
#ifndef QUOTE_KVEXQUOTAPIIMP_H
#define QUOTE_KVEXQUOTAPIIMP_H

#include "quote/KVEXQuotApi.h"
#include "quote/KVEXQuotServices.h"
#include "session/KVEXClientCore.h"

class CKVEXQuotApiImp : public CKVEXQuotApi {
public:
    // heartbeat: seconds of silence after which a session is dropped.
    explicit CKVEXQuotApiImp(unsigned short heartbeat = 120);

    void Release() override;
    void RegisterSpi(CKVEXQuotSpi* pSpi) override;
    int Run() override;
    int Stop() override;
    int SetServerAddress(const char* pszAddress) override;
    const char* GetErrorMessage(int nCode) override;
#define KVEX_QUOTE_REQUEST_DECL_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(stKVEX##ReqRec* pReq, unsigned int nRequestID) override;
    KVEX_QUOTE_SERVICES(KVEX_QUOTE_REQUEST_DECL_)
#undef KVEX_QUOTE_REQUEST_DECL_

protected:
    ~CKVEXQuotApiImp() override;

private:
    CKVEXQuotServices m_services;  // outlives the core and everything queued in it
    CKVEXClientCore m_core;
};

#endif
