// The API package: one KVEX message, a head package (1009 ApiHead: ServiceNo,
// RequestID, EndFlag) followed by a body package (1010 ApiBody).
//
// After either Init the inherited package part is the body, so PutFields,
// PutRecordSet, GetFields, GetRecordSet and the typed accessors work on the body,
// while GetBuffer/GetLength give the whole message to send.
#ifndef SESSION_APIPACKAGE_H
#define SESSION_APIPACKAGE_H

#include "BML/BMLPackage.h"
#include "session/KVEXCommonRecords.h"

class CAPIPackage : public CBMLPackage {
public:
    // Bytes before the body's value: the 42-byte head field and the body header.
    enum { kBodyOffset = 50, kHeadValueLength = 34 };

    CAPIPackage();

    using CBMLPackage::Init;
    // Starts a message to send in buf (capacity siz). Returns 0. If the head and
    // the body header do not fit, the body is left unset and every write fails.
    int Init(unsigned short ServiceNo, unsigned int RequestID, unsigned int EndFlag, char* buf,
             unsigned int siz);
    // Opens a received message of len bytes. Returns 0. A missing head gives head
    // values 0; a missing or malformed body leaves the body unset.
    int Init(const char* buf, unsigned int len);

    unsigned short GetServiceNo();
    unsigned int GetRequestID();
    unsigned int GetEndFlag();

    // Rewrites the end flag in the head of a message being built.
    void SetEndFlag(unsigned int EndFlag);

    int LengthPlus(unsigned int n) override;
    char* GetBuffer() override;
    unsigned int GetLength() override;

    char* m_package_buffer;           // start of the whole message; not owned
    unsigned int m_package_length;    // length of the whole message
    unsigned int m_package_size;      // capacity; 0 for a received message
    CKVEXFieldsApiHead m_ApiHead;     // the head values
};

#endif
