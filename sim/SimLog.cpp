/*
 * Stamps the message with the local wall-clock time to the millisecond, builds the whole line in a
 * fixed buffer and hands it to standard error in a single write.
 */
#include "sim/SimLog.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace kvexsim {

void SimLog(bool enabled, const char* format, ...)
{
    if (!enabled) return;
    char line[1024];
    timeval tv;
    gettimeofday(&tv, nullptr);
    std::tm tm;
    localtime_r(&tv.tv_sec, &tm);
    int n = std::snprintf(line, sizeof line, "%02d:%02d:%02d.%03d ", tm.tm_hour, tm.tm_min,
                          tm.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    va_list args;
    va_start(args, format);
    // One byte is held back from vsnprintf so the newline still fits after a message that is cut
    // short.
    int m = std::vsnprintf(line + n, sizeof line - n - 1, format, args);
    va_end(args);
    if (m < 0) m = 0;
    // On truncation vsnprintf reports the full length, so only the characters actually stored are
    // counted: with the 13-character stamp, at most 1009.
    size_t len = static_cast<size_t>(n) + (static_cast<size_t>(m) < sizeof line - n - 1
                                               ? static_cast<size_t>(m)
                                               : sizeof line - n - 2);
    line[len++] = '\n';
    ssize_t rc = ::write(2, line, len);
    (void)rc;
}

}  // namespace kvexsim
