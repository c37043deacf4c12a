// Loopback plumbing of the end-to-end benchmarks: a clock in nanoseconds, a
// listening socket on a free port, accepting and connecting with Nagle off, sending a whole
// buffer, and a percentile of a set of latencies.
#ifndef BENCH_COMMON_BENCHLOOPBACK_H
#define BENCH_COMMON_BENCHLOOPBACK_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace benchloop {

inline uint64_t Now()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// A socket listening on 127.0.0.1 and a free port (put in port); -1 on failure.
inline int Listen(uint16_t& port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    return fd;
}

inline int Accept(int listener)
{
    int fd = accept(listener, nullptr, nullptr);
    int one = 1;
    if (fd >= 0) setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// A socket connected to 127.0.0.1:port, Nagle off; -1 on failure.
inline int Connect(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline bool SendAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

inline uint32_t Be32(const char* p)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(p[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(p[3]));
}
inline uint16_t Be16(const char* p)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
}
inline void PutBe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (24 - 8 * i));
}

// Cuts a stream into frames (4-byte big-endian length, then the message) and
// hands each whole frame to onFrame(frame, length of the message). Returns when
// the socket ends, stop is set, or a length no frame can have arrives.
template <class OnFrame>
void ReadFrames(int fd, const std::atomic<bool>& stop, OnFrame onFrame)
{
    std::vector<char> buf(1 << 20);
    size_t have = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        ssize_t k = recv(fd, buf.data() + have, buf.size() - have, 0);
        if (k <= 0) return;
        have += static_cast<size_t>(k);
        size_t pos = 0;
        while (have - pos >= 4) {
            const uint32_t len = Be32(buf.data() + pos);
            if (len > buf.size() - 4) return;  // not a framed stream
            if (have - pos < 4 + static_cast<size_t>(len)) break;
            onFrame(buf.data() + pos, len);
            pos += 4 + len;
        }
        std::memmove(buf.data(), buf.data() + pos, have - pos);
        have -= pos;
    }
}

// The p-th fraction (0 to 1) of the latencies in v, in microseconds; reorders v.
inline double Percentile(std::vector<uint64_t>& v, double p)
{
    if (v.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return static_cast<double>(v[i]) / 1000.0;
}

// The p50, p99 and p99.9 of a path's latencies, in microseconds.
struct Latencies {
    double p50 = 0, p99 = 0, p999 = 0;
};

// Those of v (reordered), also shown as the benchmark's counters
// <path>_p50_us, <path>_p99_us and <path>_p99.9_us.
inline Latencies ReportLatencies(benchmark::State& state, const std::string& path,
                                 std::vector<uint64_t>& v)
{
    Latencies l;
    l.p50 = Percentile(v, 0.5);
    l.p99 = Percentile(v, 0.99);
    l.p999 = Percentile(v, 0.999);
    state.counters[path + "_p50_us"] = l.p50;
    state.counters[path + "_p99_us"] = l.p99;
    state.counters[path + "_p99.9_us"] = l.p999;
    return l;
}

}  // namespace benchloop

#endif
