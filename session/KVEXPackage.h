// The second message layout: a head package (1000 Head: RequestID, EndFlag)
// followed by a body package (1001 Body). Same design as CAPIPackage
// (session/KVEXEnvelope.h); no session of either library sends it.
#ifndef SESSION_KVEXPACKAGE_H
#define SESSION_KVEXPACKAGE_H

#include "session/KVEXCommonRecords.h"
#include "session/KVEXEnvelope.h"

class CKVEXPackage;
// The head's two fields always pack to 24 bytes (12 + 12).
typedef CKVEXEnvelope<CKVEXPackage, CKVEXFieldsHead, 1000, 1001, 24> CKVEXPackageEnvelope;

class CKVEXPackage : public CKVEXPackageEnvelope {
public:
    CKVEXPackage() {}

    using CKVEXPackageEnvelope::Init;
    // Starts a message to send in buf (capacity siz), end flag 0. Returns 0.
    int Init(unsigned int RequestID, char* buf, unsigned int siz);

    CKVEXFieldsHead m_Head;  // the head values

private:
    friend CKVEXPackageEnvelope;
    CKVEXFieldsHead& HeadFields() { return m_Head; }
};

#endif
