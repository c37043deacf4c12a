// Wall-clock time of the simulator, in the forms the records carry.
#ifndef SIM_SIMCLOCK_H
#define SIM_SIMCLOCK_H

#include <ctime>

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

}  // namespace kvexsim

#endif
