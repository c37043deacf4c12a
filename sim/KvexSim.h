// kvexsim in a process: the KVEX trade and quote services on two TCP ports,
// with the simulated exchange behind them, run by one network thread.
//
//     kvexsim::SimOptions options;          // free ports, built-in accounts
//     kvexsim::CKvexSim sim(options);
//     if (sim.Start() != 0) ... sim.Error() ...
//     connect to sim.BindAddress() : sim.TradePort() / sim.QuotePort()
//     ...
//     sim.Stop();                           // or let the destructor stop it
//
// Everything the simulator does runs on its own thread; the calls below may be
// made from any one controlling thread.
#ifndef SIM_KVEXSIM_H
#define SIM_KVEXSIM_H

#include <cstdint>
#include <memory>
#include <string>

#include "sim/SimConfig.h"

namespace kvexsim {

struct SimOptions {
    std::string bind = "127.0.0.1";  // address both services listen on
    unsigned short tradePort = 0;    // 0 = a free port (the program's default is 17001)
    unsigned short quotePort = 0;    // 0 = a free port (the program's default is 17002)
    uint64_t seed = 1;               // same seed, same market
    unsigned int tickMs = 500;       // market step interval; 0 = as fast as possible
    std::string tradingDay;          // YYYY-MM-DD; empty = today
    int startMinute = -1;            // minute of the day the market is built in; -1 = now
    unsigned short heartbeat = 120;  // seconds: heartbeat after half of it, drop after all of it
    SimConfig config = DefaultSimConfig();
    // The instruments' months follow the trading day in effect (the journal's,
    // when it holds one): sim/SimCalendar.h. For the built-in set; the kvexsim
    // program turns it on unless it is given --config or --no-calendar.
    bool calendar = false;
    bool logEvents = false;  // one line per event on standard error
    // A file journaling the trading day (sim/SimJournal.h); empty = none. A file
    // that holds a day already is replayed at start: its trading day, seed and
    // start minute then stand, and the day goes on where it stopped.
    std::string journal;
    // A capture file to replay instead of the synthetic market (empty = none).
    // Its trading day and instruments replace the ones above (reference data
    // from config, made up for an instrument it lacks); its quotes are pushed
    // in recorded order from the first subscription on (after a short grace for
    // the client's other subscriptions), and orders match against the recorded
    // book of the moment. No quote is skipped for a slow subscriber: the replay
    // waits for it. Not with a journal.
    std::string replay;
    double replaySpeed = 1;   // multiple of the recorded pace; 0 = as fast as possible
    bool replayLoop = false;  // start again from the first quote after the last
};

class CKvexSim {
public:
    explicit CKvexSim(const SimOptions& options);
    ~CKvexSim();  // Stop()
    CKvexSim(const CKvexSim&) = delete;
    CKvexSim& operator=(const CKvexSim&) = delete;

    // Listens on both ports and starts the network thread. 0, or -1 with
    // Error() saying why (nothing is left running then). Once only.
    int Start();
    // Closes every connection and both ports, joins the thread. Idempotent.
    void Stop();

    const std::string& BindAddress() const;
    unsigned short TradePort() const;  // the bound port, valid after Start
    unsigned short QuotePort() const;
    const std::string& TradingDay() const;  // YYYY-MM-DD
    const std::string& Error() const;

    // Test and demo controls, carried out on the network thread; each returns
    // once done.
    // Drops every client connection of both services (the clients reconnect).
    void DropConnections();
    // Moves the market one step now, as the tick timer does.
    void TickNow();
    // Replay: the number of recorded quotes handed to the market so far (every
    // pass counted); 0 without a replay.
    uint64_t ReplayedCount();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kvexsim

#endif
