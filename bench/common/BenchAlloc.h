// Heap allocation counting for the benchmark programs: the process-wide counter
// of tests/support/AllocCount.h (include this header in exactly one source file
// of a program; it replaces the allocator of the whole process, the libraries
// loaded with it included), and AllocCounter, which sets a benchmark counter to
// the allocations per iteration of a measured loop.
#ifndef BENCH_COMMON_BENCHALLOC_H
#define BENCH_COMMON_BENCHALLOC_H

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/AllocCount.h"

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

#endif
