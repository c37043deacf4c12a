/*
 * Packs a bound record as consecutive fields and unpacks it from a run of fields in any order.
 * Unpacking reads the fields in binding order while they match, and falls back to a search by
 * number from the start (FindPos) when the next field is another one. A cursor that reaches the
 * end wraps to the start, so fields written in a different order are still found.
 */
#include "BML/BMLFields.h"

#include <climits>

#include "BML/BMLWire.h"
#include "BML/KVEXDictionary.h"

int CBMLFields::Pack(char* buf, unsigned int siz) const
{
    if (!buf && m_fieldsize > 0) return -1;
    if (siz > static_cast<unsigned int>(INT_MAX)) siz = INT_MAX;
    unsigned int pos = 0;
    for (unsigned int i = 0; i < m_fieldsize; ++i) {
        const BML_FIELD_INFO& info = m_fieldarray[i];
        // The room left is checked per field before its header is written; any member without a
        // rule stops the whole pack.
        if (siz - pos < BML_HEADER_SIZE || !info.rule) return -1;
        char* p = buf + pos;
        BMLPut16(p, info.rule->no);
        BMLPut16(p + 2, 0);
        int n = BMLEncodeValue(info.rule, info.dat, info.siz, info.opflags, info.len,
                               p + BML_HEADER_SIZE, siz - pos - BML_HEADER_SIZE);
        if (n < 0) return -1;
        BMLPut32(p + 4, static_cast<uint32_t>(n));
        pos += BML_HEADER_SIZE + static_cast<unsigned int>(n);
    }
    return static_cast<int>(pos);
}

int CBMLFields::FindPos(const char* buf, unsigned int len, uint16_t no)
{
    if (!buf || len > static_cast<unsigned int>(INT_MAX)) return -1;
    uint64_t pos = 0;
    while (pos + BML_HEADER_SIZE <= len) {
        // The header is compared before its length words are checked, so a match may be a field
        // whose FieldLength word is cut off.
        if (BMLGet16(buf + pos) == no) return static_cast<int>(pos);
        uint64_t attr = BMLGet16(buf + pos + 2);
        uint64_t word = pos + 4 + attr;
        if (word + 4 > len) break;
        // The next field starts after the value, for example at 0 + 4 + 0 + 4 + 6 = 14 for a field
        // at 0 with no attributes and six value bytes.
        pos = word + 4 + BMLGet32(buf + word);
    }
    return -1;
}

int CBMLFields::UnPack(const char* buf, unsigned int len)
{
    if (!buf) return -1;
    uint64_t pos = 0;
    for (unsigned int i = 0; i < m_fieldsize; ++i) {
        BML_FIELD_INFO& info = m_fieldarray[i];
        if (!info.rule) return -1;
        // Wraps around once the previous member consumed the last field, so the next member can
        // still be found earlier in the buffer.
        if (pos == len) pos = 0;
        if (pos + BML_HEADER_SIZE > len) return -1;
        if (BMLGet16(buf + pos) != info.rule->no) {
            int found = FindPos(buf, len, info.rule->no);
            if (found < 0) {
                // A missing field leaves the member untouched, and the next member is matched
                // against the first field.
                pos = 0;
                continue;
            }
            pos = static_cast<uint64_t>(found);
        }
        uint64_t attr = BMLGet16(buf + pos + 2);
        uint64_t word = pos + 4 + attr;
        if (word + 4 > len) return -1;
        uint32_t fieldLength = BMLGet32(buf + word);
        uint64_t valStart = word + 4;
        // A member whose field carries no value stays as it was where the
        // dictionary says so (the quote library's).
        if (KVEXDict::kEmptyFieldKeepsMember && fieldLength == 0) {
            pos = valStart;
            continue;
        }
        int n = BMLDecodeValue(info.rule, info.dat, info.siz, info.opflags, info.len,
                               buf + valStart, fieldLength, len - valStart);
        if (n < 0) return -1;
        // Continues right after this value; for a numeric value that is the type width, not
        // FieldLength.
        pos = valStart + static_cast<uint64_t>(n);
    }
    return 0;
}
