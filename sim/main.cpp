// kvexsim: a KVEX trade and quote server with a matching engine, to develop and
// test against without an exchange account.
#include <signal.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/KvexSim.h"

namespace {

// Printed whole to standard output by --help, and to standard error after the message by Fail on
// every argument error. The two port defaults it names are the ones main sets at 17001 and 17002,
// so changing one means changing the other.
const char kUsage[] =
    "usage: kvexsim [options]\n"
    "  --trade-port N          trade service port (default 17001; 0 = a free port)\n"
    "  --quote-port N          quote service port (default 17002; 0 = a free port)\n"
    "  --bind ADDR             address to listen on (default 127.0.0.1)\n"
    "  --config FILE           JSON configuration (default: the built-in accounts and\n"
    "                          instruments; format in the README)\n"
    "  --seed N                seed of the synthetic market (default 1)\n"
    "  --tick-ms N             market step interval in ms (default 500; 0 = as fast as\n"
    "                          possible)\n"
    "  --trading-day YYYY-MM-DD  trading day (default today); the built-in instruments'\n"
    "                          months follow it, so each expires after it (rb2505 on a\n"
    "                          day in March 2025, rb2507 in May 2025, ...)\n"
    "  --no-calendar           the built-in instruments as written (rb2505, ...), on any\n"
    "                          trading day\n"
    "  --heartbeat S           heartbeat time in seconds (default 120)\n"
    "  --journal FILE          journal of the trading day: every order, cancel, password\n"
    "                          change and market step is appended; at start a journal\n"
    "                          that holds a day is replayed and the day goes on (same\n"
    "                          trading day, seed and flow numbers)\n"
    "  --replay FILE           push the quotes of a capture file (zenka record) instead\n"
    "                          of the synthetic market; its trading day and instruments\n"
    "                          replace the configured ones, orders match against the\n"
    "                          recorded book; quotes start with the first subscription\n"
    "  --speed X|max           replay at X times the recorded pace (default 1), or as\n"
    "                          fast as the subscribers take them\n"
    "  --loop                  replay the capture again from the start after its end\n"
    "  --help                  this text\n"
    "Prints \"trade=HOST:PORT quote=HOST:PORT\" once both ports listen; events go to\n"
    "standard error. SIGINT or SIGTERM stops it.\n";

// A whole decimal number in [min, max].
bool ParseNumber(const char* text, unsigned long long min, unsigned long long max,
                 unsigned long long& value)
{
    // A null text is an option given as the last word, with no value after it. A leading sign is
    // refused because strtoull would take "-1" and wrap it to 18446744073709551615, which would
    // then pass a max of ~0ULL as --seed uses.
    if (!text || !*text || *text == '-' || *text == '+') return false;
    // strtoull leaves errno alone on success, so errno is cleared first. Afterwards ERANGE marks a
    // number too large for 64 bits, such as twenty nines.
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    // *end must be the terminator, so "80x" fails. The range test comes last: a port of 70000
    // parses but fails max 65535.
    return errno == 0 && *end == '\0' && value >= min && value <= max;
}

// Exit status 2 marks bad arguments. It is kept apart from the 1 returned when the configuration
// cannot be loaded or the simulator does not start.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "kvexsim: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    kvexsim::SimOptions options;
    options.tradePort = 17001;
    options.quotePort = 17002;
    options.logEvents = true;
    std::string configPath;
    bool noCalendar = false;
    bool speedGiven = false;

    // An option that takes a value reads it from argv[i + 1], and the ++i at the end of the loop
    // skips that value. The flags --help, --loop and --no-calendar leave the iteration early, so
    // the word after them is read as the next option.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--loop") {
            options.replayLoop = true;
            continue;
        }
        // Read before knowing whether the option wants a value. It is null when the option is the
        // last word, and each branch that needs a value tests for that.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        if (arg == "--trade-port" || arg == "--quote-port") {
            // 0 is let through because it asks for a free port rather than a fixed one.
            if (!ParseNumber(value, 0, 65535, n)) return Fail(arg + " takes a port 0-65535");
            (arg == "--trade-port" ? options.tradePort : options.quotePort) =
                static_cast<unsigned short>(n);
        } else if (arg == "--bind") {
            if (!value) return Fail("--bind takes an address");
            options.bind = value;
        } else if (arg == "--config") {
            if (!value) return Fail("--config takes a file");
            configPath = value;
        } else if (arg == "--seed") {
            if (!ParseNumber(value, 0, ~0ULL, n)) return Fail("--seed takes a number");
            options.seed = n;
        } else if (arg == "--tick-ms") {
            // 86400000 ms is one day (24 × 60 × 60 × 1000). 0 is allowed and means as fast as
            // possible.
            if (!ParseNumber(value, 0, 86400000, n)) return Fail("--tick-ms takes milliseconds");
            options.tickMs = static_cast<unsigned int>(n);
        } else if (arg == "--trading-day") {
            if (!value) return Fail("--trading-day takes YYYY-MM-DD");
            options.tradingDay = value;
        } else if (arg == "--no-calendar") {
            noCalendar = true;
            continue;
        } else if (arg == "--journal") {
            if (!value) return Fail("--journal takes a file");
            options.journal = value;
        } else if (arg == "--replay") {
            if (!value) return Fail("--replay takes a capture file");
            options.replay = value;
        } else if (arg == "--speed") {
            if (!value) return Fail("--speed takes a factor above 0, or max");
            // The word max is stored as speed 0, the value that means as fast as the subscribers
            // take the quotes.
            if (std::strcmp(value, "max") == 0) {
                options.replaySpeed = 0;
            } else {
                errno = 0;
                char* end = nullptr;
                const double x = std::strtod(value, &end);
                // end == value catches text with no number in it. The test !(x > 0) is written
                // this way so that NaN, which compares false with everything, is refused along
                // with 0 and negatives. isfinite refuses "inf", which strtod accepts.
                if (errno != 0 || end == value || *end != '\0' || !(x > 0) || !std::isfinite(x))
                    return Fail(std::string("--speed takes a factor above 0, or max, not ") +
                                value);
                options.replaySpeed = x;
            }
            // Kept apart from replaySpeed so that the check after the loop sees an explicit
            // --speed even when it equals the default.
            speedGiven = true;
        } else if (arg == "--heartbeat") {
            // Unlike the ports, 0 is refused here, because the minimum is 1 second.
            if (!ParseNumber(value, 1, 65535, n)) return Fail("--heartbeat takes 1-65535 seconds");
            options.heartbeat = static_cast<unsigned short>(n);
        } else {
            return Fail("unknown option " + arg);
        }
        // Steps over the value this option just consumed.
        ++i;
    }

    // Checked after the loop so the options may come in any order; "--speed 2 --replay cap" is
    // accepted.
    if (options.replay.empty() && (speedGiven || options.replayLoop))
        return Fail("--speed and --loop go with --replay FILE");

    // A replay brings its own instruments; the calendar moves only the built-in ones.
    options.calendar = configPath.empty() && !noCalendar && options.replay.empty();
    if (!configPath.empty()) {
        std::string error;
        // The configuration is loaded only once all arguments are known. A failure prints the
        // loader's message without the usage text and exits with 1.
        if (!kvexsim::LoadSimConfig(configPath, options.config, error)) {
            std::fprintf(stderr, "kvexsim: %s\n", error.c_str());
            return 1;
        }
    }

    // The signals are taken here, by sigwait; every thread started from now on
    // inherits the mask, so none of them is interrupted by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signals must be blocked before the simulator is built and started, because each thread
    // takes its mask from its creator. A thread started earlier could receive SIGINT and end the
    // process through the default action, without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Ignored so that writing to a client that has gone away fails with EPIPE instead of ending
    // the process.
    signal(SIGPIPE, SIG_IGN);

    kvexsim::CKvexSim sim(options);
    if (sim.Start() != 0) {
        std::fprintf(stderr, "kvexsim: %s\n", sim.Error().c_str());
        return 1;
    }
    // The ports are read back from sim rather than from options, so a port asked for as 0 is shown
    // as whatever Start made of it.
    std::printf("trade=%s:%u quote=%s:%u\n", sim.BindAddress().c_str(), sim.TradePort(),
                sim.BindAddress().c_str(), sim.QuotePort());
    // Standard output going to a pipe is fully buffered, and main now blocks in sigwait. Without
    // this flush, a script waiting for the line would not see it until exit.
    std::fflush(stdout);

    int received = 0;
    // Blocks the main thread until SIGINT or SIGTERM is pending. Both signals are blocked, so
    // sigwait takes them without any handler running.
    sigwait(&stopSignals, &received);
    // Only two signals are in the set, so any value other than SIGINT is SIGTERM.
    std::fprintf(stderr, "kvexsim: %s received, stopping\n",
                 received == SIGINT ? "SIGINT" : "SIGTERM");
    // Stop runs on the main thread after sigwait returns, and main then exits with 0 for either
    // signal.
    sim.Stop();
    return 0;
}
