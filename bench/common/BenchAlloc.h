// Heap allocation counting for the benchmark programs.
//
// Include this header in exactly one source file of a benchmark program: it
// replaces the global operator new/delete and the C allocator (malloc, calloc,
// realloc, free and the aligned forms) of the whole process, the libraries
// loaded with it included, by versions that count every allocation and pass it
// on to the C library. AllocCount() reads the count; AllocCounter sets a
// benchmark counter to the allocations per iteration of a measured loop.
#ifndef BENCH_COMMON_BENCHALLOC_H
#define BENCH_COMMON_BENCHALLOC_H

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace benchalloc {
inline std::atomic<uint64_t>& Counter()
{
    static std::atomic<uint64_t> count{0};
    return count;
}
inline void Note() { Counter().fetch_add(1, std::memory_order_relaxed); }
}  // namespace benchalloc

// Allocations made so far in the process, on every thread.
inline uint64_t AllocCount() { return benchalloc::Counter().load(std::memory_order_relaxed); }

// Counts the allocations between construction and Report(state, name), and
// reports them per iteration.
class AllocCounter {
public:
    AllocCounter() : m_start(AllocCount()) {}
    void Report(benchmark::State& state, const char* name = "allocs_per_msg") const
    {
        state.counters[name] = benchmark::Counter(static_cast<double>(AllocCount() - m_start),
                                                  benchmark::Counter::kAvgIterations);
    }
    // For loops that handle count messages in all (not one per iteration).
    void Report(benchmark::State& state, double messages, const char* name = "allocs_per_msg") const
    {
        state.counters[name] =
            messages > 0 ? static_cast<double>(AllocCount() - m_start) / messages : 0.0;
    }

private:
    uint64_t m_start;
};

extern "C" {
void* malloc(size_t n)
{
    benchalloc::Note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m)
{
    benchalloc::Note();
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n)
{
    benchalloc::Note();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t a, size_t n)
{
    benchalloc::Note();
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n)
{
    benchalloc::Note();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n)
{
    benchalloc::Note();
    void* p = __libc_memalign(a, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

// operator new goes to the counted malloc above; one allocation, one count.
void* operator new(size_t n)
{
    void* p = malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new(size_t n, std::align_val_t a)
{
    void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1);
    benchalloc::Note();
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }

#endif
