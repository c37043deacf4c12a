// The API package: one KVEX message, a head package (1009 ApiHead: ServiceNo,
// RequestID, EndFlag) followed by a body package (1010 ApiBody). The layout and
// the body handling are CKVEXEnvelope's (session/KVEXEnvelope.h).
#ifndef SESSION_APIPACKAGE_H
#define SESSION_APIPACKAGE_H

#include "session/KVEXCommonRecords.h"
#include "session/KVEXEnvelope.h"

class CAPIPackage;
// The head's three fields always pack to 34 bytes (10 + 12 + 12).
typedef CKVEXEnvelope<CAPIPackage, CKVEXFieldsApiHead, 1009, 1010, 34> CAPIPackageEnvelope;

class CAPIPackage : public CAPIPackageEnvelope {
public:
    CAPIPackage() {}

    using CAPIPackageEnvelope::Init;
    // Starts a message to send in buf (capacity siz). Returns 0. If the head and
    // the body header do not fit, the body is left unset and every write fails.
    int Init(unsigned short ServiceNo, unsigned int RequestID, unsigned int EndFlag, char* buf,
             unsigned int siz);

    // The same with rec written as the body's field set No (the message then
    // holds nothing else): 0, or -1 when the record does not fit.
    template <class Binding>
    int InitRecord(unsigned short ServiceNo, unsigned int RequestID, unsigned int EndFlag,
                   char* buf, unsigned int siz, uint16_t No, const typename Binding::Record& rec)
    {
        SetHead(ServiceNo, RequestID, EndFlag);
        return InitToSendRecord<Binding>(buf, siz, No, rec);
    }

    unsigned short GetServiceNo();
    unsigned int GetRequestID();
    unsigned int GetEndFlag();

    CKVEXFieldsApiHead m_ApiHead;  // the head values

private:
    friend CAPIPackageEnvelope;
    void SetHead(unsigned short ServiceNo, unsigned int RequestID, unsigned int EndFlag)
    {
        m_ApiHead.m_record.ServiceNo = static_cast<int16_t>(ServiceNo);
        m_ApiHead.m_record.RequestID = static_cast<int32_t>(RequestID);
        m_ApiHead.m_record.EndFlag = static_cast<int32_t>(EndFlag);
    }
    CKVEXFieldsApiHead& HeadFields() { return m_ApiHead; }
};

#endif
