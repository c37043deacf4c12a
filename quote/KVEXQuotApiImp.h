// The quote client object: CKVEXClientImp (session/KVEXClientImp.h) over the
// quote services.
#ifndef QUOTE_KVEXQUOTAPIIMP_H
#define QUOTE_KVEXQUOTAPIIMP_H

#include "quote/KVEXQuotApi.h"
#include "quote/KVEXQuotServices.h"
#include "session/KVEXClientImp.h"

class CKVEXQuotApiImp : public CKVEXClientImp<CKVEXQuotApi, CKVEXQuotServices> {
public:
    // heartbeat: seconds of silence after which a session is dropped.
    explicit CKVEXQuotApiImp(unsigned short heartbeat = 120) : CKVEXClientImp(heartbeat) {}

    KVEX_QUOTE_SERVICES(KVEX_CLIENT_REQUEST)

protected:
    ~CKVEXQuotApiImp() override {}
};

#endif
