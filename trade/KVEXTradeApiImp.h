// The trade client object: the trade services with the state that outlives a
// connection (Spi, trading day, flow positions), and the client core
// (io_context, network thread, connector to one KVEX trade server).
//
// Requests copy their record into a call posted to the network thread and
// return at once: 0 when a session is up, -1 otherwise (nothing is sent, no
// callback follows). Every callback runs on the network thread.
//
// Lifetimes: Run starts the thread (a second Run returns -1 and changes
// nothing); Stop stops the loop, joins the thread and closes the session, and a
// stopped client stays stopped. Release clears the Spi (waiting for a callback
// in progress on another thread), stops and frees the object; called from
// inside a callback it stops the loop and the network thread frees the object
// once it has left the loop. No callback runs after Release returns.
#ifndef TRADE_KVEXTRADEAPIIMP_H
#define TRADE_KVEXTRADEAPIIMP_H

#include "session/KVEXClientCore.h"
#include "trade/KVEXTradeApi.h"
#include "trade/KVEXTradeServices.h"

class CKVEXTradeApiImp : public CKVEXTradeApi {
public:
    // heartbeat: seconds of silence after which a session is dropped (a
    // heartbeat goes out after half of it without output).
    explicit CKVEXTradeApiImp(unsigned short heartbeat = 120);

    void Release() override;
    void RegisterSpi(CKVEXTradeSpi* pSpi) override;
    int Run() override;
    int Stop() override;
    int SetServerAddress(const char* pszAddress) override;
    const char* GetErrorMessage(int nCode) override;
    int FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode) override;
#define KVEX_TRADE_REQUEST_DECL_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(stKVEX##ReqRec* pReq, unsigned int nRequestID) override;
    KVEX_TRADE_SERVICES(KVEX_TRADE_REQUEST_DECL_)
#undef KVEX_TRADE_REQUEST_DECL_

protected:
    ~CKVEXTradeApiImp() override;

private:
    CKVEXTradeServices m_services;  // outlives the core and everything queued in it
    CKVEXClientCore m_core;
};

#endif
