// The quote client object.
#include "quote/KVEXQuotApiImp.h"

CKVEXQuotApi* CKVEXQuotApi::CreateKVEXQuotApi() { return new CKVEXQuotApiImp(); }
