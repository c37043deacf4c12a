#include "BML/BMLField.h"

#include <climits>

#include "BML/BMLWire.h"

// Lengths supplied by the caller are trusted only as far as the caller's own
// buffers go: a raw length larger than the value storage, a fixed length larger
// than the value storage, a numeric storage narrower than its type and a text
// without a terminator inside its storage are all refused (or cut at the storage
// end for the text), so the codec never reads or writes outside them.

int BMLEncodeValue(const BML_FIELD_RULE* rule, const void* dat, unsigned int siz,
                   unsigned int opflags, const unsigned int* len, char* out, unsigned int room)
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
    case 'D': case 'L': {
        uint64_t v;
        std::memcpy(&v, src, 8);
        BMLPut64(out, v);
        break;
    }
    case 'I': case 'F': {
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

int BMLDecodeValue(const BML_FIELD_RULE* rule, void* dat, unsigned int siz,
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
    case 'D': case 'L': {
        uint64_t v = BMLGet64(val);
        std::memcpy(dst, &v, 8);
        break;
    }
    case 'I': case 'F': {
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

int CBMLField::Pack(char* buf, unsigned int siz) const
{
    if (siz < BML_HEADER_SIZE || !m_rule || !buf) return -1;
    if (siz > static_cast<unsigned int>(INT_MAX)) siz = INT_MAX;
    BMLPut16(buf, m_rule->no);
    BMLPut16(buf + 2, 0);
    int n = BMLEncodeValue(m_rule, m_dat, m_siz, m_opflags, m_len, buf + BML_HEADER_SIZE,
                           siz - BML_HEADER_SIZE);
    if (n < 0) return -1;
    BMLPut32(buf + 4, static_cast<uint32_t>(n));
    return static_cast<int>(BML_HEADER_SIZE) + n;
}

int CBMLField::UnPack(const char* buf, unsigned int len)
{
    if (len < BML_HEADER_SIZE || !m_rule || !buf) return -1;
    uint64_t attr = BMLGet16(buf + 2);
    if (BML_HEADER_SIZE + attr > len) return -1;
    uint32_t fieldLength = BMLGet32(buf + 4 + attr);
    if (fieldLength == 0) return -1;
    size_t valStart = BML_HEADER_SIZE + attr;
    int n = BMLDecodeValue(m_rule, m_dat, m_siz, m_opflags, m_len, buf + valStart, fieldLength,
                           len - valStart);
    if (n < 0) return -1;
    uint64_t consumed = valStart + static_cast<uint64_t>(n);
    return consumed > static_cast<uint64_t>(INT_MAX) ? -1 : static_cast<int>(consumed);
}
