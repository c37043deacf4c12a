// Rule and binding types of the BML codec.
//
// A BML message is a sequence of tagged fields. Every field number is described
// by a rule of the library's dictionary (kvex_rulearray); record bindings point
// at rules through BML_FIELD_INFO entries.
#ifndef BML_BML_H
#define BML_BML_H

#include <cstdint>

// One dictionary entry.
struct BML_FIELD_RULE {
    uint16_t no;      // field number, the only part that travels on the wire
    char name[32];    // field name, ASCII
    char type;        // 'C', 'D', 'L', 'I', 'F' or 'S'
    uint32_t maxlen;  // type C: 0 = one character, n = text of at most n bytes
    int32_t flags;    // BML_FLAG_* bits
    char desc[128];   // short description, GBK
};

// Flag bits of BML_FIELD_RULE::flags.
const int32_t BML_FLAG_PACKAGE = 0x20000000;                     // value is a nested package
const int32_t BML_FLAG_RECORDSET = 0x10000000;                   // value is a record set
const int32_t BML_FLAG_RAW = static_cast<int32_t>(0x80000000u);  // value is a raw byte string

// Option bits of CBMLField::m_opflags and BML_FIELD_INFO::opflags.
const unsigned int BML_OPT_RAW = 0x4000;   // treat a C field as raw bytes
const unsigned int BML_OPT_FIXED = 0x800;  // raw value of exactly maxlen bytes

// The binding of one record member to its rule.
struct BML_FIELD_INFO {
    BML_FIELD_RULE* rule;
    void* dat;
    unsigned int siz;
    unsigned int opflags;
    unsigned int* len;
    uint64_t none;
};

class CBMLField;
class CBMLFields;
class CBMLFieldSet;
class CBMLPackage;
class CBMLRecordSet;

#endif
