// The CPU time of threads of this process, read from /proc: for telling a
// thread that sleeps while it has nothing to do from one that spins. The
// threads an API object starts are the ones that appear between two
// snapshots of the process's threads. Linux only.
#ifndef TESTS_SUPPORT_THREADCPU_H
#define TESTS_SUPPORT_THREADCPU_H

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace threadcpu {

// The ids of this process's threads now.
inline std::set<int> Threads()
{
    std::set<int> tids;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return tids;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') tids.insert(std::atoi(e->d_name));
    closedir(dir);
    return tids;
}

// The threads in after that were not in before.
inline std::set<int> Started(const std::set<int>& before, const std::set<int>& after)
{
    std::set<int> out;
    for (int t : after)
        if (!before.count(t)) out.insert(t);
    return out;
}

// User and system time of these threads so far, in milliseconds (a thread
// that has ended counts 0).
inline double CpuMs(const std::set<int>& tids)
{
    static const double tickMs = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    double ms = 0;
    for (int tid : tids) {
        const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f) continue;
        char buf[1024];
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = '\0';
        // "pid (comm) state ..." where comm may hold spaces: fields count from
        // the last ')'; utime and stime are the 14th and 15th fields.
        const char* p = nullptr;
        for (const char* c = buf; *c; ++c)
            if (*c == ')') p = c;
        if (!p) continue;
        unsigned long long utime = 0, stime = 0;
        if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                        &stime) == 2)
            ms += static_cast<double>(utime + stime) * tickMs;
    }
    return ms;
}

// The CPU time these threads take while the caller waits `wall`.
inline double CpuMsDuring(const std::set<int>& tids, std::chrono::milliseconds wall)
{
    const double start = CpuMs(tids);
    std::this_thread::sleep_for(wall);
    return CpuMs(tids) - start;
}

}  // namespace threadcpu

#endif
