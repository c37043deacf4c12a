// Wall-clock time of the simulator, in the forms the records carry.
#ifndef SIM_SIMCLOCK_H
#define SIM_SIMCLOCK_H

#include <cstdint>
#include <ctime>
#include <string>

namespace kvexsim {

struct SimTime {
    int seconds;    // seconds since local midnight
    char date[11];  // YYYY-MM-DD (calendar date)
    char time[9];   // HH:MM:SS
};

// Writes value as exactly n decimal digits (leading zeros).
inline void Digits(char* out, int value, int n)
{
    for (int i = n - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

inline SimTime SimNow()
{
    SimTime t;
    std::time_t now = std::time(nullptr);
    std::tm tm;
    localtime_r(&now, &tm);
    t.seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    Digits(t.date, (tm.tm_year + 1900) % 10000, 4);
    t.date[4] = '-';
    Digits(t.date + 5, tm.tm_mon + 1, 2);
    t.date[7] = '-';
    Digits(t.date + 8, tm.tm_mday, 2);
    t.date[10] = '\0';
    Digits(t.time, tm.tm_hour, 2);
    t.time[2] = ':';
    Digits(t.time + 3, tm.tm_min, 2);
    t.time[5] = ':';
    Digits(t.time + 6, tm.tm_sec, 2);
    t.time[8] = '\0';
    return t;
}

// Calendar dates as day numbers (days since 1970-01-01).
// Reads exactly "YYYY-MM-DD" (month 1-12, day 1-31). False for anything else.
bool SimParseDate(const std::string& text, int64_t& days);
// Writes the day's "YYYY-MM-DD" (years clamped to 0000-9999).
void SimFormatDate(char (&dst)[11], int64_t days);
// 0 = Sunday ... 6 = Saturday.
int SimWeekDay(int64_t days);
// The weekday before a date (the Friday before a Monday); empty when the text is
// no date.
std::string SimPreviousWeekday(const std::string& date);

}  // namespace kvexsim

#endif
