// Extensions of the two interface objects that their classes do not declare:
// plain functions with C linkage, so that their exported names are the names
// below, exported by the library of the object they act on.
//
// Busy-polling receive. By default an API object's network thread sleeps until
// its socket has data, and the kernel wakes it when data arrives. Switched on,
// the thread never sleeps: it polls its socket (and its timers) without
// blocking, over and over, and so sees a message as soon as it is there,
// without the wake-up. It keeps a whole core busy for as long as the object
// lives, until Release, whether messages come or not: meant for an
// application that gives that thread a core of its own (pinned, isolated).
//
// Everything else stays as it is: the same callbacks on the same network
// thread, the same Release from any thread or from inside a callback, Join,
// reconnection after a lost connection, heartbeats. The trader object's own
// thread for the answers it makes itself keeps sleeping when it has nothing to
// do; only the network thread polls.
//
//     CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
//     ZenkaMdApiSetBusyPoll(api, 1);   // before Init
//     api->RegisterSpi(&spi);
//     api->RegisterFront(front);
//     api->Init();
//
// C++11, no dependencies beyond the language.
#ifndef ZENKA_ORVU_EXTENSIONS_H
#define ZENKA_ORVU_EXTENSIONS_H

#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"

extern "C" {

// Chooses how the network thread of a market-data object (one from
// CZenkaOrvuMdApi::CreateOrvuMdApi) waits for its socket: on non-zero it
// busy-polls, on 0 it sleeps (the default). Call it before Init; the last call
// before Init counts. Returns 0, or -1 and changes nothing when api is null,
// is not an object of this library, or Init has already been called (the
// running thread cannot change its way). Defined in libzenkaquote.
int ZenkaMdApiSetBusyPoll(CZenkaOrvuMdApi* api, int on);

// The same for a trader object (one from CZenkaOrvuTraderApi::
// CreateOrvuTraderApi) and the network thread of its connection to the trade
// front. Defined in libzenkatrade.
int ZenkaTraderApiSetBusyPoll(CZenkaOrvuTraderApi* api, int on);

}  // extern "C"

#endif
