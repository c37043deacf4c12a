// The local wall clock as the interface writes it, read once per record.
#ifndef FACADE_ORVUCLOCK_H
#define FACADE_ORVUCLOCK_H

#include <cstring>
#include <ctime>

namespace orvu {

// YYYYMMDD and HH:MM:SS, each NUL-terminated.
struct stLocalClock {
    char date[9];
    char time[9];
};

inline void PutDigits(char* out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

inline stLocalClock LocalClock()
{
    stLocalClock c;
    std::memset(&c, 0, sizeof c);
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    std::memset(&tm, 0, sizeof tm);
    localtime_r(&now, &tm);
    PutDigits(c.date, (tm.tm_year + 1900) % 10000, 4);
    PutDigits(c.date + 4, tm.tm_mon + 1, 2);
    PutDigits(c.date + 6, tm.tm_mday, 2);
    PutDigits(c.time, tm.tm_hour, 2);
    c.time[2] = ':';
    PutDigits(c.time + 3, tm.tm_min, 2);
    c.time[5] = ':';
    PutDigits(c.time + 6, tm.tm_sec, 2);
    return c;
}

}  // namespace orvu

#endif
