// Pieces of placing and cancelling orders that more than one command uses
// (buy and sell, cancel, watch), and the small record helpers under them.
#ifndef ZENKA_CLI_TRADING_H
#define ZENKA_CLI_TRADING_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ZenkaOrvuTraderApi.h"
#include "cli/TraderClient.h"

namespace zenka {

// A fixed-width text member up to its first NUL, as it is (no conversion).
template <size_t N>
std::string Raw(const char (&member)[N])
{
    return std::string(member, strnlen(member, N));
}

template <class Q>
Q Zeroed()
{
    Q q;
    std::memset(&q, 0, sizeof q);
    return q;
}

// The account's orders and positions, all or of one instrument (empty: all).
// kExitOk or the reported failure.
int QueryOrders(CTraderClient& client, const std::string& instrument,
                std::vector<CZenkaOrvuOrderField>& out);
int QueryPositions(CTraderClient& client, const std::string& instrument,
                   std::vector<CZenkaOrvuInvestorPositionField>& out);

// Order statuses: an order still in the book, and one that will not change.
bool IsWorking(char status);
bool IsFinal(char status);

// The next order reference of the account: one above the highest of today's
// orders, so that every order has its own. kExitOk or the reported failure.
int NextOrderRef(CTraderClient& client, std::string& ref);

// The lots of the position a close would take (a sell closes the long
// position, a buy the short one), opened today and earlier; lots frozen by
// working close orders are left out. kExitOk or the reported failure.
int ClosableLots(CTraderClient& client, const std::string& instrument, char direction, int& today,
                 int& older);

// The exchange of an instrument, looked up on the server; empty when the
// server does not know the instrument. kExitOk or the reported failure.
int InstrumentOf(CTraderClient& client, const std::string& instrument,
                 CZenkaOrvuInstrumentField& found, bool& known);

// Sends a cancel of one order of the account; false on a lost connection.
bool SendCancel(const Options& options, CTraderClient& client, const std::string& sysId,
                const std::string& exchange);

// Sends an order without waiting for its answer; false on a lost connection.
// price 0 is a market order.
bool SendOrder(const Options& options, CTraderClient& client, const std::string& instrument,
               const std::string& exchange, char direction, char offset, int volume, double price,
               const std::string& ref);

}  // namespace zenka

#endif
