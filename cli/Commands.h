// The commands of the zenka program. Each connects, does its work, prints
// on standard output and returns an exit status (Common.h).
#ifndef ZENKA_CLI_COMMANDS_H
#define ZENKA_CLI_COMMANDS_H

#include "cli/Common.h"

namespace zenka {

int CmdQuotes(const Options& options);
int CmdOrder(const Options& options, char direction);  // '0' buy, '1' sell
int CmdCancel(const Options& options);
int CmdOrders(const Options& options);
int CmdTrades(const Options& options);
int CmdPositions(const Options& options);
int CmdFunds(const Options& options);
int CmdInstruments(const Options& options);
int CmdEvents(const Options& options);
int CmdWatch(const Options& options);  // built with curses only (ZENKA_HAVE_WATCH)

}  // namespace zenka

#endif
