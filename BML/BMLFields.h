// A field set: the members of a plain record bound to dictionary rules, written as
// and read from a run of BML fields.
#ifndef BML_BMLFIELDS_H
#define BML_BMLFIELDS_H

#include <cstdint>

#include "BML/BML.h"

class CBMLFields {
public:
    CBMLFields() : m_fieldarray(nullptr), m_fieldsize(0), none(0) {}

    // Writes every bound member, in binding order, as consecutive fields at buf
    // (room siz). Returns the bytes written or -1.
    int Pack(char* buf, unsigned int siz) const;

    // Reads the members from the len bytes of fields at buf, matching by position
    // first and by search second. A missing field leaves its member as it was.
    // Returns 0 or -1.
    int UnPack(const char* buf, unsigned int len);

    // Offset of the first field numbered no in the len bytes at buf, or -1.
    static int FindPos(const char* buf, unsigned int len, uint16_t no);

    // The bound record, which directly follows the binding array.
    char* GetAddress()
    {
        return reinterpret_cast<char*>(m_fieldarray) + m_fieldsize * sizeof(BML_FIELD_INFO);
    }

    BML_FIELD_INFO* m_fieldarray;
    unsigned int m_fieldsize;
    uint64_t none;
};

#endif
