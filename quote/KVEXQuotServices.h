// The quote services of a KVEX session: the handler that a quote client gives its
// connector (request builders, dispatcher, answer handlers and the Spi), generated
// from the table of quote/KVEXQuotServiceTable.h.
#ifndef QUOTE_KVEXQUOTSERVICES_H
#define QUOTE_KVEXQUOTSERVICES_H

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "quote/KVEXQuotServiceTable.h"
#include "session/KVEXServicesBase.h"

// The quote side of every session of one client. Requests are built, and every
// package is handled, on the client's network thread; only the Spi slot and the
// shutdown switch are touched from other threads.
class CKVEXQuotServices : public CKVEXServicesBase<CKVEXQuotSpi> {
public:
    // Request builders, one per row, named like the operation.
    KVEX_QUOTE_SERVICES(KVEX_SERVICE_BUILDER)

    // The dispatcher: routes by service number; service 0 and unknown numbers
    // are ignored. Always 0: no quote package drops the session.
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
};

#endif
