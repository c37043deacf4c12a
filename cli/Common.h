// What every command of the zenka program shares: the options, the exit
// statuses and the one-line error report.
#ifndef ZENKA_CLI_COMMON_H
#define ZENKA_CLI_COMMON_H

#include <string>
#include <vector>

struct CZenkaOrvuRspInfoField;

namespace zenka {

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
    std::string broker;
    bool json = false;
    double timeout = 10.0;  // seconds, for every wait on the server

    // Command and its own arguments and options.
    std::string command;
    std::vector<std::string> args;
    char offset = '0';       // buy/sell: '0' open, '1' close, '3' close today
    std::string exchange;    // buy/sell: skip the instrument look-up
    long long count = -1;    // quotes: stop after this many updates
    double duration = -1.0;  // quotes: stop after this many seconds
};

// Reports a failure as one line on standard error ("zenka: what: [code] text"
// when the server gave a code), and with --json also as a JSON object on
// standard output; returns status.
int Fail(const Options& options, int status, const std::string& what,
         const CZenkaOrvuRspInfoField* info = nullptr);

}  // namespace zenka

#endif
