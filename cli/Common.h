// What every command of the zenka program shares: the options, the exit
// statuses and the one-line error report.
#ifndef ZENKA_CLI_COMMON_H
#define ZENKA_CLI_COMMON_H

#include <cstdio>
#include <string>
#include <vector>

struct CZenkaOrvuRspInfoField;

namespace zenka {

// Copies a text into a fixed-width member, cut to fit and NUL-terminated.
template <size_t N>
void CopyText(char (&to)[N], const std::string& from)
{
    std::snprintf(to, N, "%s", from.c_str());
}

// A duration for a message: "2.5 s".
std::string Seconds(double s);

// Exit statuses: what failed, for scripts.
enum ExitStatus {
    kExitOk = 0,
    kExitFailure = 1,     // anything else (a local fault)
    kExitUsage = 2,       // bad command line
    kExitConnection = 3,  // no connection to the server, or lost
    kExitLogin = 4,       // login refused
    kExitRefused = 5,     // a request refused by the server (order, cancel, query)
    kExitTimeout = 6      // the server did not answer in time
};

struct Options {
    std::string front = "tcp://127.0.0.1:17001";
    std::string mdFront = "tcp://127.0.0.1:17002";
    std::string user;
    std::string password;
    bool passwordGiven = false;  // --password given, even empty
    std::string broker;
    bool json = false;
    double timeout = 10.0;  // seconds, for every wait on the server

    // Command and its own arguments and options.
    std::string command;
    std::vector<std::string> args;
    char offset = '0';       // buy/sell: '0' open, '1' close, '3' close today
    std::string offsetFlag;  // buy/sell: the offset option given ("--close"), if any
    bool all = false;        // cancel: every working order
    bool replay = false;     // events: the day's events so far first
    std::string exchange;    // buy/sell: skip the instrument look-up
    long long count = -1;    // quotes, events: stop after this many
    double duration = -1.0;  // quotes, events: stop after this many seconds
};

// Reports a failure as one line on standard error; when the server gave a
// code, its English text, the code and the server's own text follow
// ("zenka: order refused: not enough closable position (27, 可平仓位不足)").
// With --json also as a JSON object on standard output. Returns status.
// A server's result code in plain words: "not enough closable position (27,
// 可平仓位不足)"; serverText is UTF-8 and may be empty.
std::string RefusalText(int code, const std::string& serverText);

int Fail(const Options& options, int status, const std::string& what,
         const CZenkaOrvuRspInfoField* info = nullptr);

}  // namespace zenka

#endif
