// The shape both KVEX message layouts share: a head package with a fixed set of
// fields, followed by a body package. CAPIPackage (head 1009 ApiHead, body 1010
// ApiBody) and CKVEXPackage (head 1000 Head, body 1001 Body) are this template
// with their own head.
//
// After either Init the inherited package part is the body, so PutFields,
// PutRecordSet, GetFields, GetRecordSet and the typed accessors work on the body,
// while GetBuffer/GetLength give the whole message. The message never owns its
// bytes.
//
// Derived gives its head binding (of type HeadFields, whose record holds the head
// values) as HeadFields(); HeadValueLength is the packed length of the head's
// fields, which is fixed.
#ifndef SESSION_KVEXENVELOPE_H
#define SESSION_KVEXENVELOPE_H

#include <cstdint>
#include <cstring>

#include "BML/BMLPackage.h"
#include "BML/BMLWire.h"
#include "BML/KVEXFastFields.h"

template <class Derived, class HeadFields, uint16_t HeadNo, uint16_t BodyNo,
          unsigned int HeadValueLength>
class CKVEXEnvelope : public CBMLPackage {
public:
    // Bytes before the body's value: the head field and the body's header.
    enum {
        kHeadValueLength = HeadValueLength,
        kBodyOffset = BML_HEADER_SIZE + HeadValueLength + BML_HEADER_SIZE
    };

    CKVEXEnvelope() : m_package_buffer(nullptr), m_package_length(0), m_package_size(0) {}

    using CBMLPackage::Init;

    // Opens a received message of len bytes. Returns 0. A missing head gives head
    // values 0; a missing or malformed body leaves the body unset, so every read
    // from it fails.
    int Init(const char* buf, unsigned int len)
    {
        m_package_buffer = const_cast<char*>(buf);
        m_package_size = 0;
        m_package_length = buf ? len : 0;
        std::memset(&Head().m_record, 0, sizeof Head().m_record);
        CBMLPackage::Init(m_package_buffer, 0, m_package_length, nullptr);
        KVEXGetRecord<HeadFields>(*this, HeadNo, Head().m_record);  // compiled codec
        CBMLPackage body;
        GetPackage(BodyNo, &body);
        CBMLPackage::Init(body.m_buffer, 0, body.m_length, nullptr);
        return 0;
    }

    // Rewrites the end flag in the head of a message being built, in place.
    void SetEndFlag(unsigned int EndFlag)
    {
        CBMLPackage whole;
        whole.Init(m_package_buffer, m_package_size, m_package_length, nullptr);
        CBMLPackage head;
        if (whole.CBMLPackage::GetPackage(HeadNo, &head) != 0) return;
        // Only a head of the fixed layout is rewritten.
        if (head.m_length != HeadValueLength) return;
        Head().m_record.EndFlag = static_cast<int32_t>(EndFlag);
        Head().Pack(head.m_buffer, head.m_length);
    }

    // Keeps the body's length word right while the body grows (the package part
    // has no enclosing package to do it).
    int LengthPlus(unsigned int n) override
    {
        CBMLPackage::LengthPlus(n);
        if (m_package_length >= kBodyOffset) BMLPut32(m_buffer - 4, m_length);
        m_package_length += n;
        return 0;
    }
    char* GetBuffer() override { return m_package_buffer; }
    unsigned int GetLength() override { return m_package_length; }

    char* m_package_buffer;         // start of the whole message; not owned
    unsigned int m_package_length;  // length of the whole message
    unsigned int m_package_size;    // capacity; 0 for a received message

protected:
    // Starts a message to send in buf (capacity siz) with the head values already
    // in Head(). Returns 0. If the head and the body header do not fit, the body
    // is left unset and every write fails.
    int InitToSend(char* buf, unsigned int siz)
    {
        m_package_buffer = buf;
        m_package_size = siz;
        m_package_length = 0;
        CBMLPackage::Init(buf, siz, 0, nullptr);
        CBMLPackage body;
        if (KVEXPutRecord<HeadFields>(*this, HeadNo, Head().m_record) < 0 ||
            PutPackage(BodyNo, &body) != 0 ||
            m_package_length != kBodyOffset) {
            // The body length word is kept only behind a complete head: without
            // one the message cannot grow.
            CBMLPackage::Init(nullptr, 0, 0, nullptr);
            return 0;
        }
        CBMLPackage::Init(body.m_buffer, body.m_size, 0, nullptr);
        return 0;
    }

private:
    HeadFields& Head() { return static_cast<Derived*>(this)->HeadFields(); }
};

#endif
