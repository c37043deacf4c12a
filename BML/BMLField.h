// One value bound to one dictionary rule, written as and read from one BML field.
//
// Wire layout of a field (big-endian): FieldNo (2), AttrLength (2), AttrLength
// attribute bytes, FieldLength (4), FieldLength value bytes.
#ifndef BML_BMLFIELD_H
#define BML_BMLFIELD_H

#include "BML/BML.h"

class CBMLField {
public:
    CBMLField() : m_dat(nullptr), m_siz(0), m_len(nullptr), m_opflags(0), m_rule(nullptr) {}

    // Writes the field at buf (room siz). Returns 8 + the value length, or -1.
    int Pack(char* buf, unsigned int siz) const;

    // Reads the field starting at buf (len bytes available) as a value of m_rule's
    // type, whatever its FieldNo. Returns the bytes consumed or -1; on failure the
    // value and *m_len are unchanged.
    int UnPack(const char* buf, unsigned int len);

    void* m_dat;             // value storage, not owned
    unsigned int m_siz;      // capacity of m_dat (texts: terminator included)
    unsigned int* m_len;     // raw values: number of bytes held in m_dat
    unsigned int m_opflags;  // BML_OPT_RAW, BML_OPT_FIXED
    BML_FIELD_RULE* m_rule;  // dictionary rule, not owned
};

#endif
