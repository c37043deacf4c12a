// Texts and dates of the interface records, written once for both facades.
//
// Every text is bounded by both the source and the destination member, so a
// source text without its NUL is safe. A text too long for its member is cut at
// the last whole GBK character that fits (a GBK character is one byte below
// 0x81, or a lead byte 0x81 to 0xFE and the byte after it), so a cut never leaves
// half a character behind.
#ifndef FACADE_ORVUTEXT_H
#define FACADE_ORVUTEXT_H

#include <cstddef>
#include <cstring>

namespace orvu {

// Zeroes a whole record (or array).
template <class T>
inline void Zero(T& record)
{
    std::memset(&record, 0, sizeof record);
}

// The length of the longest prefix of src[0..limit) that ends on a GBK
// character boundary: limit itself, or limit - 1 when the last byte that would
// fit is the lead byte of a character that does not.
inline size_t GbkFit(const char* src, size_t limit)
{
    size_t i = 0;
    while (i < limit) {
        const unsigned char c = static_cast<unsigned char>(src[i]);
        const size_t width = c >= 0x81 && c <= 0xFE ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

// Copies src into the zeroed dst: at most N - 1 bytes, never past src's array
// or its NUL, cut at a whole GBK character.
template <size_t N, size_t M>
inline void CopyText(char (&dst)[N], const char (&src)[M])
{
    const size_t limit = N - 1 < M ? N - 1 : M;
    size_t i = 0;
    for (; i < limit && src[i] != '\0'; ++i) dst[i] = src[i];
    // Cut only when src goes on past what fits.
    if (i == limit && i < M && src[i] != '\0') {
        const size_t keep = GbkFit(src, limit);
        for (size_t k = keep; k < limit; ++k) dst[k] = '\0';
    }
}

// Same, from a C string of unknown size (null copies nothing).
template <size_t N>
inline void CopyCText(char (&dst)[N], const char* src)
{
    if (!src) return;
    const size_t len = strnlen(src, N);  // N: longer than fits
    const size_t keep = len < N ? len : GbkFit(src, N - 1);
    std::memcpy(dst, src, keep);
}

// A KVEX date (YYYY-MM-DD) as YYYYMMDD into the zeroed dst: the characters at
// positions 0-3, 5-6 and 8-9. Anything not of that form (empty, short, no dashes
// where they belong) leaves dst empty rather than making up a wrong date.
template <size_t N, size_t M>
inline void CopyDate(char (&dst)[N], const char (&src)[M])
{
    static_assert(N >= 9 && M >= 10, "a whole date fits both sides");
    size_t len = 0;
    while (len < M && src[len] != '\0') ++len;
    if (len != 10 || src[4] != '-' || src[7] != '-') return;
    static const size_t kPick[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (size_t i = 0; i < 8; ++i) dst[i] = src[kPick[i]];
}

}  // namespace orvu

#endif
