// Text helpers of the zenka program: GBK texts of the server and the
// libraries as UTF-8, the width of a text on a terminal, and number formats.
#ifndef ZENKA_CLI_TEXT_H
#define ZENKA_CLI_TEXT_H

#include <cstddef>
#include <string>

namespace zenka {

// The GBK bytes of a fixed-width record member (at most n bytes, up to the
// first NUL) as UTF-8. Plain ASCII passes unchanged; a byte sequence that is
// not GBK becomes U+FFFD, so the result is always valid UTF-8.
std::string GbkToUtf8(const char* text, size_t n);

template <size_t N>
std::string Utf8(const char (&member)[N])
{
    return GbkToUtf8(member, N);
}

// Columns that a UTF-8 text takes on a terminal: East Asian wide and full-width
// characters take two.
size_t DisplayWidth(const std::string& utf8);

// The longest start of a UTF-8 text that takes at most width columns.
std::string TruncateToWidth(const std::string& utf8, size_t width);

// A price or a rate: the shortest decimal form of up to 6 decimals, with no
// trailing zeros ("3310", "638.54", "0.0001").
std::string FormatNumber(double value);

// An amount of money: two decimals with thousands separators ("1,000,000.00").
std::string FormatMoney(double value);

// True for the values a server uses for "no price" (the largest double, or
// not a number).
bool IsUnsetPrice(double value);

}  // namespace zenka

#endif
