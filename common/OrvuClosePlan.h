// How a trader's "close N lots" becomes orders, written once for the zenka
// command line and the Python module.
//
// SHFE and INE keep the lots opened today apart from the older ones: a
// close-today order (offset CLOSE_TODAY) closes the first, a plain close the
// second, and a close that asks for more than the one kind holds is refused.
// Every other exchange closes either kind with a plain close. So a close of N
// lots is one plain close, or, on SHFE and INE, up to two orders: the older
// lots first (plain close), then today's (close today).
//
// Header only, C++11.
#ifndef COMMON_ORVUCLOSEPLAN_H
#define COMMON_ORVUCLOSEPLAN_H

#include <cstring>

#include "common/OrvuCodes.h"

// Whether the exchange keeps today's position apart from yesterday's.
inline bool OrvuExchangeSplitsToday(const char* exchangeID)
{
    return exchangeID &&
           (std::strcmp(exchangeID, "SHFE") == 0 || std::strcmp(exchangeID, "INE") == 0);
}

// One order of a close: its offset code and lots.
struct OrvuCloseLeg {
    char offset;
    int volume;
};

// The orders that close volume lots of a position of which today lots were
// opened today and older lots earlier (both as closable now, frozen lots left
// out). Fills legs and returns how many (1 or 2); returns 0 when volume is not
// above 0 or above today + older: nothing is to be sent then.
inline int OrvuPlanClose(const char* exchangeID, int today, int older, int volume,
                         OrvuCloseLeg (&legs)[2])
{
    if (today < 0) today = 0;
    if (older < 0) older = 0;
    if (volume <= 0 || volume > today + older) return 0;
    if (!OrvuExchangeSplitsToday(exchangeID)) {
        legs[0] = OrvuCloseLeg{orvu_code::Offset::CLOSE, volume};
        return 1;
    }
    int n = 0;
    const int fromOlder = volume < older ? volume : older;
    if (fromOlder > 0) legs[n++] = OrvuCloseLeg{orvu_code::Offset::CLOSE, fromOlder};
    if (volume > fromOlder)
        legs[n++] = OrvuCloseLeg{orvu_code::Offset::CLOSE_TODAY, volume - fromOlder};
    return n;
}

#endif
