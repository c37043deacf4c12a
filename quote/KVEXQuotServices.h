// The quote services of a KVEX session: one table of request/answer services,
// the pushed quote, and the handler that a quote client gives its connector
// (request builders, dispatcher, answer handlers and the Spi).
#ifndef QUOTE_KVEXQUOTSERVICES_H
#define QUOTE_KVEXQUOTSERVICES_H

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "quote/KVEXQuotServiceTable.h"
#include "session/KVEXClientCore.h"
#include "session/KVEXServices.h"
#include "session/ServerConnection.h"

// The quote side of every session of one client. Requests are built, and every
// package is handled, on the client's network thread; only the Spi slot and the
// shutdown switch are touched from other threads.
class CKVEXQuotServices : public CKVEXClientHandler {
public:
    // Request builders, one per row, named like the operation: 0 once sent, -1 on
    // a dead session (nothing is sent).
#define KVEX_QUOTE_BUILDER_DECL_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(CServerConnection& session, const stKVEX##ReqRec& req, unsigned int nRequestID);
    KVEX_QUOTE_SERVICES(KVEX_QUOTE_BUILDER_DECL_)
#undef KVEX_QUOTE_BUILDER_DECL_

    // The dispatcher: routes by service number; service 0 and unknown numbers
    // are ignored. Always 0: no quote package drops the session.
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
    void OnConnected(CServerConnection& session) override;
    void OnDisconnected(CServerConnection& session, const char* reason) override;

    // Replaces or clears the Spi; see CKVEXSpiSlot for the guarantee.
    void RegisterSpi(CKVEXQuotSpi* pSpi) { m_spi.Set(pSpi); }

private:
    CKVEXSpiSlot<CKVEXQuotSpi> m_spi;
};

#endif
