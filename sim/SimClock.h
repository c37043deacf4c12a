// Wall-clock time of the simulator, in the forms the records carry.
#ifndef SIM_SIMCLOCK_H
#define SIM_SIMCLOCK_H

#include <cstdio>
#include <ctime>

namespace kvexsim {

struct SimTime {
    int seconds;    // seconds since local midnight
    char date[11];  // YYYY-MM-DD (calendar date)
    char time[9];   // HH:MM:SS
};

inline SimTime SimNow()
{
    SimTime t;
    std::time_t now = std::time(nullptr);
    std::tm tm;
    localtime_r(&now, &tm);
    t.seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    std::snprintf(t.date, sizeof t.date, "%04d-%02d-%02d", (tm.tm_year + 1900) % 10000,
                  (tm.tm_mon + 1) % 100, tm.tm_mday % 100);
    std::snprintf(t.time, sizeof t.time, "%02d:%02d:%02d", tm.tm_hour % 100, tm.tm_min % 100,
                  tm.tm_sec % 100);
    return t;
}

}  // namespace kvexsim

#endif
