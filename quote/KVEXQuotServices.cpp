// The quote services' dispatcher, generated from the service table.
#include "quote/KVEXQuotServices.h"

int CKVEXQuotServices::HandlePackage(CServerConnection&, CAPIPackage& package)
{
    if (IsShutdown()) return 0;
    switch (package.GetServiceNo()) {
        KVEX_QUOTE_SERVICES(KVEX_SERVICE_ANSWER_CASE)
        KVEX_QUOTE_PUSHED(KVEX_SERVICE_PUSHED_CASE)
    default:
        return 0;  // heartbeat (0) and unknown services
    }
}
