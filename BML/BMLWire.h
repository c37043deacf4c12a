// Byte-order helpers and the per-value encoder/decoder shared by the codec classes.
// Internal to the codec: not part of any public interface.
#ifndef BML_BMLWIRE_H
#define BML_BMLWIRE_H

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BML/BML.h"

// Size of the header every field written by this codec has: FieldNo, AttrLength
// and FieldLength, with no attribute bytes.
const unsigned int BML_HEADER_SIZE = 8;

inline uint16_t BMLGet16(const char* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return ntohs(v);
}

inline uint32_t BMLGet32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

inline uint64_t BMLGet64(const char* p)
{
    return (static_cast<uint64_t>(BMLGet32(p)) << 32) | BMLGet32(p + 4);
}

inline void BMLPut16(char* p, uint16_t v)
{
    v = htons(v);
    std::memcpy(p, &v, 2);
}

inline void BMLPut32(char* p, uint32_t v)
{
    v = htonl(v);
    std::memcpy(p, &v, 4);
}

inline void BMLPut64(char* p, uint64_t v)
{
    BMLPut32(p, static_cast<uint32_t>(v >> 32));
    BMLPut32(p + 4, static_cast<uint32_t>(v));
}

// Wire width of a numeric type letter, 0 for 'C', -1 for an unknown letter.
inline int BMLTypeWidth(char type)
{
    switch (type) {
    case 'C': return 0;
    case 'D': case 'L': return 8;
    case 'I': case 'F': return 4;
    case 'S': return 2;
    default: return -1;
    }
}

// True when a 'C' value is copied as raw bytes (raw, package or record-set rule,
// or the raw option of the binding).
inline bool BMLIsRaw(const BML_FIELD_RULE* rule, unsigned int opflags)
{
    return rule->flags < 0 || (rule->flags & (BML_FLAG_PACKAGE | BML_FLAG_RECORDSET)) != 0 ||
           (opflags & BML_OPT_RAW) != 0;
}

// Encodes the value held at dat (capacity siz) by the rule into out, which has room
// for room bytes. Returns the value length or -1. Never reads more than siz bytes
// from dat nor writes more than room bytes to out.
int BMLEncodeValue(const BML_FIELD_RULE* rule, const void* dat, unsigned int siz,
                   unsigned int opflags, const unsigned int* len, char* out, unsigned int room);

// Decodes the value of a field whose FieldLength is fieldLength and whose value
// starts at val with avail bytes readable, into dat (capacity siz). Returns the
// bytes the value occupies (fieldLength for 'C', the type width for numbers) or -1.
// Every check comes before the copy; never writes more than siz bytes to dat.
int BMLDecodeValue(const BML_FIELD_RULE* rule, void* dat, unsigned int siz,
                   unsigned int opflags, unsigned int* len, const char* val,
                   uint32_t fieldLength, size_t avail);

#endif
