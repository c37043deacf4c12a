/*
 * Writes one bound value as a field with no attribute bytes and reads one back, leaving the value
 * coding to BMLEncodeValue and BMLDecodeValue.
 */
#include "BML/BMLField.h"

#include <climits>

#include "BML/BMLWire.h"

int CBMLField::Pack(char* buf, unsigned int siz) const
{
    if (siz < BML_HEADER_SIZE || !m_rule || !buf) return -1;
    // Clamping the room keeps the value length passed on, and so the returned total, within int.
    if (siz > static_cast<unsigned int>(INT_MAX)) siz = INT_MAX;
    BMLPut16(buf, m_rule->no);
    BMLPut16(buf + 2, 0);
    int n = BMLEncodeValue(m_rule, m_dat, m_siz, m_opflags, m_len, buf + BML_HEADER_SIZE,
                           siz - BML_HEADER_SIZE);
    if (n < 0) return -1;
    // FieldLength can only be filled in after encoding, once the value length is known.
    BMLPut32(buf + 4, static_cast<uint32_t>(n));
    return static_cast<int>(BML_HEADER_SIZE) + n;
}

int CBMLField::UnPack(const char* buf, unsigned int len)
{
    if (len < BML_HEADER_SIZE || !m_rule || !buf) return -1;
    uint64_t attr = BMLGet16(buf + 2);
    if (BML_HEADER_SIZE + attr > len) return -1;
    // The check above guarantees this word lies inside len, because BML_HEADER_SIZE already counts
    // the FieldNo, AttrLength and FieldLength words. A zero FieldLength is refused.
    uint32_t fieldLength = BMLGet32(buf + 4 + attr);
    if (fieldLength == 0) return -1;
    size_t valStart = BML_HEADER_SIZE + attr;
    int n = BMLDecodeValue(m_rule, m_dat, m_siz, m_opflags, m_len, buf + valStart, fieldLength,
                           len - valStart);
    if (n < 0) return -1;
    uint64_t consumed = valStart + static_cast<uint64_t>(n);
    return consumed > static_cast<uint64_t>(INT_MAX) ? -1 : static_cast<int>(consumed);
}
