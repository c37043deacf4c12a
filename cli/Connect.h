// What the zenka program does before it hands a server address to a library:
// a quick look at the address (does the name resolve, does anything listen),
// so that a wrong address fails at once with its reason instead of after the
// whole --timeout; and the password, asked on the terminal when none is given.
#ifndef ZENKA_CLI_CONNECT_H
#define ZENKA_CLI_CONNECT_H

#include <string>

#include "cli/Common.h"

namespace zenka {

// Resolves the host of a tcp://HOST:PORT address and opens (and closes) one
// TCP connection to it. Returns kExitOk, or reports the reason ("cannot
// resolve", "connection refused", ...) and returns kExitConnection.
int ProbeFront(const Options& options, const std::string& front);

// The password to log in with: --password or $ZENKA_PASSWORD, else asked once
// on the terminal without echo. Without one and without a terminal, reports
// a usage error and returns kExitUsage.
int LoginPassword(const Options& options, std::string& password);

// Both of the above, in that order: what every client does before it logs in.
int PrepareLogin(const Options& options, const std::string& front, std::string& password);

}  // namespace zenka

#endif
