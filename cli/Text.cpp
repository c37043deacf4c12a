/*
 * Converts GBK text from fixed-width record members into UTF-8, and measures and cuts UTF-8 text
 * by terminal columns. Width and truncation walk the text one code point at a time with
 * NextCodePoint and count two columns for each code point IsWide accepts. Two formatters turn
 * doubles into short decimal or money text, and IsUnsetPrice recognises sentinel prices.
 */
#include "cli/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zenka {

std::string GbkToUtf8(const char* text, size_t n)
{
    // Reading stops at the first NUL or after n bytes, so a member that fills its array without a
    // terminator is still read within bounds.
    const size_t len = strnlen(text, n);
    std::string out;
    // The reserve assumes each two-byte GBK character becomes three UTF-8 bytes; for example, 10
    // input bytes reserve 15.
    out.reserve(len * 3 / 2);
    size_t i = 0;
    // Fast path and the common case: ASCII only.
    while (i < len && static_cast<unsigned char>(text[i]) < 0x80) out += text[i++];
    // Text that is entirely ASCII returns here without opening a converter.
    if (i == len) return out;

    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep ASCII, mark the rest.
        for (; i < len; ++i)
            out += static_cast<unsigned char>(text[i]) < 0x80 ? std::string(1, text[i])
                                                              : std::string("\xEF\xBF\xBD");
        return out;
    }
    while (i < len) {
        char buf[256];
        char* in = const_cast<char*>(text + i);
        size_t inLeft = len - i;
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // Output is appended even when iconv stops early, so every character converted before an
        // error is kept.
        out.append(buf, static_cast<size_t>(o - buf));
        i = static_cast<size_t>(in - text);
        // E2BIG only means the 256-byte buffer filled up, so the loop goes on from the new
        // position; any other error gets one replacement and skips one byte.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or truncated sequence: one replacement, skip a byte.
            out += "\xEF\xBF\xBD";
            ++i;
            // Resets the converter's shift state so the byte after the skipped one is read from a
            // clean state.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

namespace {

// Code points inside these ranges count as two columns; every other code point, including
// combining marks, counts as one.
bool IsWide(unsigned cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
           (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// The code point at s[i] and the length of its UTF-8 sequence.
unsigned NextCodePoint(const std::string& s, size_t i, size_t& len)
{
    // The lead byte picks the length and its payload bits. For example, E4 B8 AD gives len 3 and
    // cp 0x4, then 0x138, then 0x4E2D. Continuation bytes past the end of s are not read.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned cp = c;
    len = 1;
    if (c >= 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else if (c >= 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xC0) {
        len = 2;
        cp = c & 0x1F;
    }
    for (size_t k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

}  // namespace

std::string TruncateToWidth(const std::string& s, size_t width)
{
    size_t used = 0;
    for (size_t i = 0; i < s.size();) {
        size_t len = 1;
        const size_t w = IsWide(NextCodePoint(s, i, len)) ? 2 : 1;
        // The text is cut before the first character that would pass the width, so a multibyte
        // sequence is never split. For example, two wide characters at width 3 keep only the first
        // one.
        if (used + w > width) return s.substr(0, i);
        used += w;
        i += len;
    }
    return s;
}

size_t DisplayWidth(const std::string& s)
{
    size_t width = 0;
    for (size_t i = 0; i < s.size();) {
        size_t len = 1;
        width += IsWide(NextCodePoint(s, i, len)) ? 2 : 1;
        i += len;
    }
    return width;
}

std::string FormatNumber(double value)
{
    if (!std::isfinite(value)) return "-";
    char buf[64];
    // %.6f rounds to six decimals before the trailing zeros are removed: "638.540000" becomes
    // "638.54", and "3310.000000" loses its dot to become "3310".
    std::snprintf(buf, sizeof buf, "%.6f", value);
    char* dot = std::strchr(buf, '.');
    if (dot) {
        char* end = buf + std::strlen(buf) - 1;
        while (end > dot && *end == '0') *end-- = '\0';
        if (end == dot) *end = '\0';
    }
    // A tiny negative value rounds to "-0.000000", which is trimmed to "-0" and shown as "0".
    if (std::strcmp(buf, "-0") == 0) return "0";
    return buf;
}

std::string FormatMoney(double value)
{
    if (!std::isfinite(value)) return "-";
    char buf[64];
    // Formats the magnitude only and adds the sign at the end, so the minus never takes part in
    // the digit grouping.
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(value));
    std::string digits(buf);
    const size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string grouped;
    for (size_t k = 0; k < whole.size(); ++k) {
        // A comma goes before each digit that has a multiple of three digits after it. For
        // "1000000" (size 7) that is k=1 and k=4, giving "1,000,000".
        if (k > 0 && (whole.size() - k) % 3 == 0) grouped += ',';
        grouped += whole[k];
    }
    // A negative amount that rounds to 0.00 is shown without a minus.
    const bool negative = value < 0 && digits != "0.00";
    return (negative ? "-" : "") + grouped + digits.substr(dot);
}

bool IsUnsetPrice(double value)
{
    // The cut is half of DBL_MAX, so values near the largest double count as unset as well as the
    // exact maximum.
    return !std::isfinite(value) || value >= DBL_MAX / 2 || value <= -DBL_MAX / 2;
}

}  // namespace zenka
