// Ratios between benchmarks of one run.
//
// Absolute times drift on a shared machine; what a benchmark program states is
// how its rows compare with the baselines measured in the same run. RunWithRatios
// runs the program's benchmarks as BENCHMARK_MAIN would, remembers each one's
// CPU time per iteration (the median when repetitions are asked for), then prints
// the requested ratios as a small table. When ZENKA_BENCH_RATIOS names a file,
// the table is appended to it as well (./run bench shows that file at the end).
#ifndef BENCH_COMMON_BENCHRATIOS_H
#define BENCH_COMMON_BENCHRATIOS_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    std::string label;      // what the ratio says, e.g. "decode: compiled / protobuf"
    std::string numerator;  // benchmark names
    std::string denominator;
    std::string goal;  // optional: the goal it is held to, e.g. "<= 0.33"
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    m_time[name] = run.GetAdjustedCPUTime();
                    m_median[name] = true;
                }
            } else if (!m_median[name]) {
                m_time[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of a benchmark in this run, or a negative value.
    double Time(const std::string& name) const
    {
        auto it = m_time.find(name);
        return it == m_time.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> m_time;
    std::map<std::string, bool> m_median;
};

// Prints a finished table, and appends it to $ZENKA_BENCH_RATIOS when set.
inline void AppendRatioTable(const std::string& table)
{
    std::fputs(table.c_str(), stdout);
    std::fflush(stdout);
    if (const char* path = std::getenv("ZENKA_BENCH_RATIOS")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fputs(table.c_str(), f);
            std::fclose(f);
        }
    }
}

// A table of ratios the program works out itself (latencies, rates), in the
// layout of PrintRatios: Finish prints it and appends it as above.
class RatioTable {
public:
    explicit RatioTable(const std::string& title) : m_text("\n" + title + "\n") {}
    // "label  a/b  (a vs b) goal"; left out when a side was not measured.
    void Row(const char* label, double a, double b, const char* goal)
    {
        if (a <= 0 || b <= 0) return;
        char line[256];
        std::snprintf(line, sizeof line, "  %-46s %7.2f  (%.1f vs %.1f) %s\n", label, a / b, a, b,
                      goal);
        m_text += line;
    }
    // "label  value  text".
    void Value(const char* label, double value, const std::string& text)
    {
        char line[320];
        std::snprintf(line, sizeof line, "  %-46s %7.2f  %s\n", label, value, text.c_str());
        m_text += line;
    }
    void Finish() const { AppendRatioTable(m_text); }

private:
    std::string m_text;
};

inline void PrintRatios(const RatioReporter& reporter, const char* title,
                        const std::vector<BenchRatio>& ratios)
{
    std::string table = std::string("\n") + title + " (same run, CPU time ratios)\n";
    char line[256];
    for (const BenchRatio& r : ratios) {
        const double a = reporter.Time(r.numerator), b = reporter.Time(r.denominator);
        if (a < 0 || b <= 0) continue;  // filtered out of this run
        std::snprintf(line, sizeof line, "  %-46s %7.2f  %s\n", r.label.c_str(), a / b,
                      r.goal.empty() ? "" : ("goal " + r.goal).c_str());
        table += line;
    }
    AppendRatioTable(table);
}

// The body of main: runs the benchmarks, then prints the ratios.
inline int RunWithRatios(int argc, char** argv, const char* title,
                         const std::vector<BenchRatio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter, title, ratios);
    benchmark::Shutdown();
    return 0;
}

#endif
