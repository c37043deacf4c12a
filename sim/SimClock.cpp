/*
 * Converts between YYYY-MM-DD text and day numbers counted from 1970-01-01, and gives weekdays.
 * SimParseDate and SimFormatDate go through DaysFromCivil and CivilFromDays; SimPreviousWeekday
 * parses, steps back over weekend days and formats again.
 */
#include "sim/SimClock.h"

#include <algorithm>
#include <cstdlib>

namespace kvexsim {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so February and its leap day fall at the end of a year, and
    // January and February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    // Rounds the 400-year era down for day numbers before the era's start, since integer division
    // rounds toward zero.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

bool SimParseDate(const std::string& text, int64_t& days)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const int y = std::atoi(text.substr(0, 4).c_str());
    const int m = std::atoi(text.substr(5, 2).c_str());
    const int d = std::atoi(text.substr(8, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    return true;
}

void SimFormatDate(char (&dst)[11], int64_t days)
{
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    // Clamping the year keeps it to the four digits the text has room for.
    Digits(dst, std::max(0, std::min(y, 9999)), 4);
    dst[4] = '-';
    Digits(dst + 5, m, 2);
    dst[7] = '-';
    Digits(dst + 8, d, 2);
    dst[10] = '\0';
}

int SimWeekDay(int64_t days)
{
    // The remainder is negative before 1970, so 7 is added before the last modulo: day -1 gives
    // (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

std::string SimPreviousWeekday(const std::string& date)
{
    int64_t days = 0;
    if (!SimParseDate(date, days)) return std::string();
    // Steps back at least one day, then on past Sunday (0) and Saturday (6): from a Monday it
    // skips Sunday and Saturday and stops on Friday.
    do {
        --days;
    } while (SimWeekDay(days) == 0 || SimWeekDay(days) == 6);
    char text[11];
    SimFormatDate(text, days);
    return text;
}

}  // namespace kvexsim
