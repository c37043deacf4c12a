// The second message layout: a head package (1000 Head: RequestID, EndFlag)
// followed by a body package (1001 Body). Same design as CAPIPackage; no
// session of either library sends it.
#ifndef SESSION_KVEXPACKAGE_H
#define SESSION_KVEXPACKAGE_H

#include "BML/BMLPackage.h"
#include "session/KVEXCommonRecords.h"

class CKVEXPackage : public CBMLPackage {
public:
    // Bytes before the body's value: the 32-byte head field and the body header.
    enum { kBodyOffset = 40, kHeadValueLength = 24 };

    CKVEXPackage();

    using CBMLPackage::Init;
    // Starts a message to send in buf (capacity siz), end flag 0. Returns 0.
    int Init(unsigned int RequestID, char* buf, unsigned int siz);
    // Opens a received message of len bytes. Returns 0.
    int Init(const char* buf, unsigned int len);

    // Rewrites the end flag in the head of a message being built.
    void SetEndFlag(unsigned int EndFlag);

    int LengthPlus(unsigned int n) override;
    char* GetBuffer() override;
    unsigned int GetLength() override;

    char* m_package_buffer;
    unsigned int m_package_length;
    unsigned int m_package_size;
    CKVEXFieldsHead m_Head;
};

#endif
