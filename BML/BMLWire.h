// Byte-order helpers and the per-value encoder/decoder shared by the codec classes.
// Internal to the codec: not part of any public interface.
#ifndef BML_BMLWIRE_H
#define BML_BMLWIRE_H

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <climits>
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
    case 'C':
        return 0;
    case 'D':
    case 'L':
        return 8;
    case 'I':
    case 'F':
        return 4;
    case 'S':
        return 2;
    default:
        return -1;
    }
}

// True when a 'C' value is copied as raw bytes (raw, package or record-set rule,
// or the raw option of the binding).
inline bool BMLIsRaw(const BML_FIELD_RULE* rule, unsigned int opflags)
{
    return rule->flags < 0 || (rule->flags & (BML_FLAG_PACKAGE | BML_FLAG_RECORDSET)) != 0 ||
           (opflags & BML_OPT_RAW) != 0;
}

// Lengths supplied by the caller are trusted only as far as the caller's own
// buffers go: a raw length larger than the value storage, a fixed length larger
// than the value storage, a numeric storage narrower than its type and a text
// without a terminator inside its storage are all refused (or cut at the storage
// end for the text), so the codec never reads or writes outside them.

// Encodes the value held at dat (capacity siz) by the rule into out, which has room
// for room bytes. Returns the value length or -1. Never reads more than siz bytes
// from dat nor writes more than room bytes to out.
inline int BMLEncodeValue(const BML_FIELD_RULE* rule, const void* dat, unsigned int siz,
                          unsigned int opflags, const unsigned int* len, char* out,
                          unsigned int room)
{
    const char* src = static_cast<const char*>(dat);
    int width = BMLTypeWidth(rule->type);
    if (width < 0) return -1;
    if (width == 0) {
        unsigned int n;
        if (BMLIsRaw(rule, opflags)) {
            if (opflags & BML_OPT_FIXED) {
                n = rule->maxlen;
            } else {
                if (!len) return -1;
                n = *len;
            }
            if (n > siz) return -1;
        } else if (rule->maxlen == 0) {
            if (siz < 1) return -1;
            n = 1;
        } else {
            unsigned int limit = rule->maxlen < siz ? rule->maxlen : siz;
            n = src ? static_cast<unsigned int>(strnlen(src, limit)) : 0;
        }
        if (n > room) return -1;
        if (n > 0) {
            if (!src) return -1;
            std::memcpy(out, src, n);
        }
        return static_cast<int>(n);
    }
    if (room < static_cast<unsigned int>(width) || siz < static_cast<unsigned int>(width) || !src)
        return -1;
    switch (rule->type) {
    case 'D':
    case 'L': {
        uint64_t v;
        std::memcpy(&v, src, 8);
        BMLPut64(out, v);
        break;
    }
    case 'I':
    case 'F': {
        uint32_t v;
        std::memcpy(&v, src, 4);
        BMLPut32(out, v);
        break;
    }
    default: {  // 'S'
        uint16_t v;
        std::memcpy(&v, src, 2);
        BMLPut16(out, v);
        break;
    }
    }
    return width;
}

// Decodes the value of a field whose FieldLength is fieldLength and whose value
// starts at val with avail bytes readable, into dat (capacity siz). Returns the
// bytes the value occupies (fieldLength for 'C', the type width for numbers) or -1.
// Every check comes before the copy; never writes more than siz bytes to dat.
inline int BMLDecodeValue(const BML_FIELD_RULE* rule, void* dat, unsigned int siz,
                          unsigned int opflags, unsigned int* len, const char* val,
                          uint32_t fieldLength, size_t avail)
{
    char* dst = static_cast<char*>(dat);
    int width = BMLTypeWidth(rule->type);
    if (width < 0 || !dst) return -1;
    if (width == 0) {
        if (fieldLength > avail) return -1;
        if (BMLIsRaw(rule, opflags)) {
            if (opflags & BML_OPT_FIXED) {
                if (fieldLength != rule->maxlen || fieldLength > siz) return -1;
                std::memcpy(dst, val, fieldLength);
            } else {
                if (!len) return -1;
                unsigned int n = fieldLength;
                if (rule->maxlen < n) n = rule->maxlen;
                if (siz < n) n = siz;
                *len = n;
                std::memcpy(dst, val, n);
            }
        } else if (rule->maxlen == 0) {
            if (siz < 1) return -1;
            if (fieldLength >= 1) dst[0] = val[0];
        } else {
            if (siz < 1) return -1;
            unsigned int n = fieldLength;
            if (rule->maxlen < n) n = rule->maxlen;
            if (siz - 1 < n) n = siz - 1;
            std::memcpy(dst, val, n);
            dst[n] = '\0';
        }
        return fieldLength > static_cast<uint32_t>(INT_MAX) ? -1 : static_cast<int>(fieldLength);
    }
    if (avail < static_cast<size_t>(width) || siz < static_cast<unsigned int>(width)) return -1;
    switch (rule->type) {
    case 'D':
    case 'L': {
        uint64_t v = BMLGet64(val);
        std::memcpy(dst, &v, 8);
        break;
    }
    case 'I':
    case 'F': {
        uint32_t v = BMLGet32(val);
        std::memcpy(dst, &v, 4);
        break;
    }
    default: {  // 'S'
        uint16_t v = BMLGet16(val);
        std::memcpy(dst, &v, 2);
        break;
    }
    }
    return width;
}

#endif
