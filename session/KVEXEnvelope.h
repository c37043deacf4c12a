// The shape of a KVEX message: a head package with a fixed set of fields,
// followed by a body package. CAPIPackage (head 1009 ApiHead, body 1010 ApiBody)
// is this template with its head; the protocol's second layout (head 1000 Head,
// body 1001 Body) would be another, but no session sends or expects it, so it
// is not built.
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
    // from it fails. Inlined into every reader whatever the optimisation level:
    // the common layout is a few comparisons; any other takes OpenSearched.
    KVEX_FAST_INLINE int Init(const char* buf, unsigned int len)
    {
        m_package_buffer = const_cast<char*>(buf);
        m_package_size = 0;
        m_package_length = buf ? len : 0;
        if (OpenFixedLayout()) return 0;
        return OpenSearched();
    }

    // Starts a message to send in buf (capacity siz) with the head values already
    // in Head() and rec as the body's field set No, written straight from rec:
    // the bytes and the state of InitToSend followed by KVEXPutRecord<Binding>.
    // 0, or -1 when the record does not fit.
    template <class Binding>
    int InitToSendRecord(char* buf, unsigned int siz, uint16_t No,
                         const typename Binding::Record& rec)
    {
        if (buf && siz >= kBodyOffset + BML_HEADER_SIZE) {
            char* body = buf + kBodyOffset;
            char* nested = body + BML_HEADER_SIZE;
            const int n = Binding::PackRecord(rec, nested, siz - kBodyOffset - BML_HEADER_SIZE);
            if (n >= 0 &&
                HeadFields::PackRecord(Head().m_record, buf + BML_HEADER_SIZE, HeadValueLength) ==
                    static_cast<int>(HeadValueLength)) {
                PutHeader(buf, HeadNo, HeadValueLength);
                const unsigned int bodyLength = BML_HEADER_SIZE + static_cast<unsigned int>(n);
                PutHeader(body - BML_HEADER_SIZE, BodyNo, bodyLength);
                PutHeader(body, No, static_cast<unsigned int>(n));
                m_package_buffer = buf;
                m_package_size = siz;
                m_package_length = kBodyOffset + bodyLength;
                m_buffer = body;
                m_size = siz - kBodyOffset;
                m_length = bodyLength;
                m_cursor = 0;
                m_UpPackage = nullptr;
                return 0;
            }
        }
        InitToSend(buf, siz);
        return KVEXPutRecord<Binding>(*this, No, rec) < 0 ? -1 : 0;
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
            PutPackage(BodyNo, &body) != 0 || m_package_length != kBodyOffset) {
            // The body length word is kept only behind a complete head: without
            // one the message cannot grow.
            CBMLPackage::Init(nullptr, 0, 0, nullptr);
            return 0;
        }
        CBMLPackage::Init(body.m_buffer, body.m_size, 0, nullptr);
        return 0;
    }

private:
    // Init for a message whose head or body is not where OpenFixedLayout looks:
    // found by the package searches.
    __attribute__((noinline)) int OpenSearched()
    {
        std::memset(&Head().m_record, 0, sizeof Head().m_record);
        CBMLPackage::Init(m_package_buffer, 0, m_package_length, nullptr);
        KVEXGetRecord<HeadFields>(*this, HeadNo, Head().m_record);  // compiled codec
        CBMLPackage body;
        GetPackage(BodyNo, &body);
        CBMLPackage::Init(body.m_buffer, 0, body.m_length, nullptr);
        return 0;
    }

    HeadFields& Head() { return static_cast<Derived*>(this)->HeadFields(); }

    static void PutHeader(char* p, uint16_t no, unsigned int length)
    {
        BMLPut16(p, no);
        BMLPut16(p + 2, 0);
        BMLPut32(p + 4, length);
    }

    // Opens a received message whose head is the first field (no attributes, the
    // fixed length) and whose body follows it (no attributes, inside the
    // message): where the searches of the general Init find them. True when done.
    KVEX_FAST_INLINE bool OpenFixedLayout()
    {
        const char* p = m_package_buffer;
        const unsigned int len = m_package_length;
        if (!p || len < kBodyOffset) return false;
        const uint32_t bodyLength = BMLGet32(p + kBodyOffset - 4);
        if (BMLGet16(p) != HeadNo || BMLGet16(p + 2) != 0 || BMLGet32(p + 4) != HeadValueLength ||
            BMLGet16(p + kBodyOffset - 8) != BodyNo || BMLGet16(p + kBodyOffset - 6) != 0 ||
            bodyLength > len - kBodyOffset)
            return false;
        HeadFields::ReadRecord(Head().m_record, p + BML_HEADER_SIZE, HeadValueLength);
        m_buffer = m_package_buffer + kBodyOffset;
        m_size = 0;
        m_length = bodyLength;
        m_cursor = 0;
        m_UpPackage = nullptr;
        return true;
    }
};

#endif
