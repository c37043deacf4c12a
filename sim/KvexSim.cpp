/*
 * Runs a simulated server with trade and quote listeners on one io_context, driven by a single
 * network thread. Start checks the options and may load a recording to replay, or a journal that
 * fixes the day, seed and start minute. It then binds both ports, builds the CSimExchange and
 * links both servers to it, carries the journal's day out again, and queues the accept loops and
 * the first tick before the thread starts. The market moves either by Tick on a timer or, in
 * replay mode, by PumpReplay handing recorded quotes on at their recorded pace once the first
 * subscription starts it. Other threads act only through posted work: Stop posts Shutdown and
 * joins, and RunOnNetwork posts and waits.
 */
#include "sim/KvexSim.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <exception>
#include <future>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "sim/SimCalendar.h"
#include "sim/SimClock.h"
#include "sim/SimExchange.h"
#include "sim/SimJournal.h"
#include "sim/SimLog.h"
#include "sim/SimQuoteServer.h"
#include "sim/SimReplay.h"
#include "sim/SimTradeServer.h"

namespace kvexsim {

namespace {

using boost::asio::ip::tcp;

// Distinct values given to the trade and quote servers' constructors.
const uint32_t kTradeFront = 1;
const uint32_t kQuoteFront = 2;

// Replay: the time between the first subscription and the first quote, for the
// client's other subscriptions to come in; quotes handed on per turn of the
// loop at full speed; the wait while a subscriber catches up.
const int kReplayGraceMs = 200;
const size_t kReplayBatch = 1024;
const int kReplayBackoffMs = 1;
// The longest wait for a quote (a day): a gap beyond it is cut to it.
const double kReplayMaxWaitNs = 86400e9;

}  // namespace

// Holds all state behind CKvexSim. Apart from replayed and the fields fixed in Start, it is
// touched only on the network thread once that thread runs.
struct CKvexSim::Impl {
    explicit Impl(const SimOptions& o)
        : options(o),
          tradeAcceptor(io),
          quoteAcceptor(io),
          tickTimer(io),
          replayTimer(io),
          trade(io, o.heartbeat, kTradeFront, sessionCounter, o.logEvents),
          quote(io, o.heartbeat, kQuoteFront, sessionCounter, o.logEvents)
    {}

    SimOptions options;
    std::string tradingDay;
    std::string error;
    unsigned short tradePort = 0;
    unsigned short quotePort = 0;
    // Raised by the journal replay in Start, so new sessions are numbered after the journal's.
    uint32_t sessionCounter = 0;
    bool started = false;
    // Handlers check it so that nothing is re-armed or started once Shutdown has run.
    bool stopping = false;  // network thread only, once the stop has begun

    // Every member that takes io is declared after it, so io is built before them and destroyed
    // after them.
    boost::asio::io_context io;
    tcp::acceptor tradeAcceptor;
    tcp::acceptor quoteAcceptor;
    boost::asio::steady_timer tickTimer;
    boost::asio::steady_timer replayTimer;
    // Replay state, network thread only.
    std::unique_ptr<CSimReplaySource> replay;
    bool replayStarted = false;
    // Wraps back to 0 when replayLoop is set.
    size_t replayNext = 0;  // next entry to hand on
    // The entry received at replayBaseNs is due at replayBase; the others by
    // their distance from it, divided by the speed.
    std::chrono::steady_clock::time_point replayBase;
    int64_t replayBaseNs = 0;
    // Atomic because ReplayedCount reads it from other threads.
    std::atomic<uint64_t> replayed{0};
    CSimTradeServer trade;
    CSimQuoteServer quote;
    std::unique_ptr<CSimJournal> journal;
    std::unique_ptr<CSimExchange> exchange;
    // Runs io.run() until no work is left.
    std::thread thread;

    bool Listen(tcp::acceptor& acceptor, const tcp::endpoint& endpoint, unsigned short& port)
    {
        // Each step runs only if the earlier ones succeeded. A requested port of 0 gets a port
        // from the system, and port is set to the one actually bound.
        boost::system::error_code ec;
        acceptor.open(endpoint.protocol(), ec);
        if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(boost::asio::socket_base::max_listen_connections, ec);
        if (!ec) port = acceptor.local_endpoint(ec).port();
        if (ec) {
            // The message names the requested port, not the bound one.
            error = "cannot listen on " + options.bind + ":" + std::to_string(endpoint.port()) +
                    ": " + ec.message();
            return false;
        }
        return true;
    }

    template <class Server>
    void AcceptNext(tcp::acceptor& acceptor, Server& server)
    {
        acceptor.async_accept(
            [this, &acceptor, &server](const boost::system::error_code& ec, tcp::socket socket) {
                // An abort means Shutdown closed the acceptor, and it ends the loop.
                if (stopping || ec == boost::asio::error::operation_aborted) return;
                if (!ec) {
                    boost::system::error_code ignored;
                    socket.set_option(tcp::no_delay(true), ignored);
                    server.Accept(std::move(socket));
                }
                // Re-armed also after any other accept error, so one failed accept does not stop
                // the listener.
                AcceptNext(acceptor, server);
            });
    }

    void Tick()
    {
        const SimTime now = SimNow();
        // A step that fails is logged and the market goes on with the next one.
        try {
            exchange->Tick(now);
        } catch (const std::exception& e) {
            SimLog(options.logEvents, "kvexsim: market step failed: %s", e.what());
        }
        // Flows and quotes are pushed even after a failed step.
        trade.PumpFlows();
        quote.PushQuotes(now);
    }

    void StartReplay()
    {
        // Runs only once; calls for later subscriptions return here.
        if (replayStarted || stopping) return;
        replayStarted = true;
        // Example: with the first subscription at t, entry 0 is due at t + 200 ms, and at speed 1
        // an entry received 1 s after it is due at t + 1.2 s.
        replayBase = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplayGraceMs);
        // The base is entry 0's receive time, so lags are measured from it.
        replayBaseNs = replay->RecvNs(0);
        replayTimer.expires_at(replayBase);
        replayTimer.async_wait([this](const boost::system::error_code& ec) {
            if (!ec) PumpReplay();
        });
    }

    void WaitReplay(std::chrono::steady_clock::time_point when)
    {
        replayTimer.expires_at(when);
        replayTimer.async_wait([this](const boost::system::error_code& ec) {
            if (!ec) PumpReplay();
        });
    }

    // Hands on every recorded quote that is due (at most a batch), then waits
    // for the next one.
    void PumpReplay()
    {
        // A PumpReplay already posted can still run after Shutdown; this return covers it.
        if (stopping) return;
        typedef std::chrono::steady_clock Clock;
        const Clock::time_point wall = Clock::now();
        const SimTime now = SimNow();
        const size_t count = replay->Count();
        const double speed = options.replaySpeed;
        size_t done = 0;
        stKVEXQuot quot;
        for (;;) {
            if (replayNext == count) {
                if (!options.replayLoop) break;
                replayNext = 0;
                // When the recording loops, entry 0 is due at once and the later entries follow
                // from now.
                replayBase = wall;
                replayBaseNs = replay->RecvNs(0);
            }
            // Speed 0 means no pacing: every entry is due at once, and only the batch limit and
            // backlog stop the loop.
            if (speed > 0) {
                // In doubles: receive times from a damaged file may be anything.
                const double lag = static_cast<double>(replay->RecvNs(replayNext)) -
                                   static_cast<double>(replayBaseNs);
                // Example at speed 2: an entry received 3 s after the base has a lag of 3e9 ns and
                // a wait of 1.5e9 ns, so it is due 1.5 s after replayBase; an earlier receive time
                // gives a negative lag, clamped to 0.
                const double wait = std::min(std::max(lag / speed, 0.0), kReplayMaxWaitNs);
                const Clock::time_point due =
                    replayBase + std::chrono::nanoseconds(static_cast<int64_t>(wait));
                if (due > wall) {
                    WaitReplay(due);
                    break;
                }
            }
            const uint32_t index = replay->InstrumentOf(replayNext);
            // While this instrument's subscriber is backlogged, the same entry is tried again
            // after 1 ms, so no quote is skipped.
            if (quote.Backlogged(index)) {
                WaitReplay(wall + std::chrono::milliseconds(kReplayBackoffMs));
                break;
            }
            replay->Get(replayNext, quot);
            try {
                // A quote that fails is logged, and it is still pushed and counted.
                exchange->ReplayQuote(index, quot, now);
            } catch (const std::exception& e) {
                SimLog(options.logEvents, "kvexsim: replayed quote failed: %s", e.what());
            }
            quote.PushInstrument(index, now);
            ++replayNext;
            replayed.fetch_add(1, std::memory_order_relaxed);
            if (++done == kReplayBatch) {
                // Behind whatever I/O is ready.
                boost::asio::post(io, [this] { PumpReplay(); });
                break;
            }
        }
        // Pushes gathered in the loop go out together, also when the loop stopped to wait.
        quote.FlushPushes();
        // Trade flows are pumped only when at least one quote moved the market.
        if (done > 0) trade.PumpFlows();
    }

    void ScheduleTick()
    {
        if (stopping) return;
        if (replay) return;  // the recorded quotes move the market
        if (options.tickMs == 0) {
            // As fast as possible, but behind whatever I/O is ready.
            boost::asio::post(io, [this] {
                if (stopping) return;
                Tick();
                ScheduleTick();
            });
            return;
        }
        // Each tick is armed after the previous one finished, so ticks are spaced tickMs apart
        // rather than kept on a fixed grid.
        tickTimer.expires_after(std::chrono::milliseconds(options.tickMs));
        tickTimer.async_wait([this](const boost::system::error_code& ec) {
            // A cancelled timer from Shutdown ends the chain.
            if (stopping || ec) return;
            Tick();
            ScheduleTick();
        });
    }

    void Shutdown()
    {
        // Set first, so accept, timer and tick handlers completing because of the cancellations
        // below return without re-arming.
        stopping = true;
        boost::system::error_code ignored;
        tradeAcceptor.close(ignored);
        quoteAcceptor.close(ignored);
        tickTimer.cancel();
        replayTimer.cancel();
        // With the acceptors closed, the timers cancelled and the sessions dropped, io runs out of
        // work and the network thread's run returns.
        trade.DropAll("server stopped");
        quote.DropAll("server stopped");
    }

    // Runs fn on the network thread and waits until it is done.
    template <class Fn>
    void RunOnNetwork(Fn fn)
    {
        // Before Start or after Stop no thread would run fn, so it is skipped instead of waiting
        // forever.
        if (!started || !thread.joinable()) return;
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        // Capturing by reference holds because the caller blocks on the future until the lambda
        // has run; it must not be called on the network thread, which would wait behind its own
        // work.
        boost::asio::post(io, [&] {
            // Once the stop has begun, fn is skipped, but the promise is still fulfilled so the
            // caller returns.
            if (!stopping) fn();
            done.set_value();
        });
        finished.wait();
    }
};

CKvexSim::CKvexSim(const SimOptions& options) : m_impl(new Impl(options))
{
    // Without a given day the current simulated date is used; a recording or a journal may replace
    // it in Start.
    m_impl->tradingDay = options.tradingDay.empty() ? SimNow().date : options.tradingDay;
}

// Stop does nothing if the simulator never started.
CKvexSim::~CKvexSim() { Stop(); }

int CKvexSim::Start()
{
    Impl& d = *m_impl;
    // Every -1 from Start leaves its cause in error.
    if (d.started) {
        d.error = "already started";
        return -1;
    }
    int64_t day = 0;
    if (!SimParseDate(d.tradingDay, day)) {
        d.error = "trading day must be YYYY-MM-DD: " + d.tradingDay;
        return -1;
    }
    const std::string problem = CheckSimConfig(d.options.config);
    if (!problem.empty()) {
        d.error = "configuration: " + problem;
        return -1;
    }
    if (!d.options.replay.empty()) {
        if (!d.options.journal.empty()) {
            d.error = "a replay cannot be journaled: give --replay or --journal, not both";
            return -1;
        }
        // !(x >= 0) rejects negative speeds and NaN, and isfinite rejects infinity; 0 passes and
        // means an unpaced replay.
        if (!(d.options.replaySpeed >= 0) || !std::isfinite(d.options.replaySpeed)) {
            d.error = "replay speed must be a number above 0, or max";
            return -1;
        }
        d.replay.reset(new CSimReplaySource);
        if (!d.replay->Open(d.options.replay, d.options.config, d.error)) return -1;
        // The recording's configuration and day replace the options' values and are checked again,
        // just as the options were.
        d.options.config = d.replay->Config();
        if (!d.replay->TradingDay().empty()) d.tradingDay = d.replay->TradingDay();
        const std::string bad = CheckSimConfig(d.options.config);
        if (!bad.empty()) {
            d.error = "replay of " + d.options.replay + ": configuration: " + bad;
            return -1;
        }
        if (!SimParseDate(d.tradingDay, day)) {
            d.error = "replay of " + d.options.replay + ": bad trading day " + d.tradingDay;
            return -1;
        }
    }
    // The day: from the journal when it holds one, else as the options say.
    uint64_t seed = d.options.seed;
    // A negative startMinute means the current simulated minute.
    int startMinute = d.options.startMinute >= 0 ? d.options.startMinute : SimNow().seconds / 60;
    if (!d.options.journal.empty()) {
        d.journal.reset(new CSimJournal);
        // The journal is opened against the configuration's digest.
        if (!d.journal->Open(d.options.journal, SimConfigDigest(d.options.config), d.error))
            return -1;
        // A journal that holds a day overrides the day, seed and start minute; an empty journal
        // records the choices made above.
        if (d.journal->HasDay()) {
            const SimJournalHeader& h = d.journal->Header();
            d.tradingDay = h.tradingDay;
            seed = h.seed;
            startMinute = h.startMinute;
            if (!SimParseDate(d.tradingDay, day)) {
                d.error = "journal " + d.options.journal + ": bad trading day";
                return -1;
            }
        } else {
            try {
                d.journal->StartDay(d.tradingDay, seed, startMinute);
            } catch (const std::exception& e) {
                d.error = e.what();
                return -1;
            }
        }
    }
    // The calendar shift uses the final trading day, so it follows the journal or the recording.
    if (d.options.calendar) SimShiftCalendar(d.options.config, SimCalendarShift(d.tradingDay));
    boost::system::error_code ec;
    const boost::asio::ip::address address = boost::asio::ip::make_address(d.options.bind, ec);
    if (ec) {
        d.error = "bad bind address " + d.options.bind + ": " + ec.message();
        return -1;
    }
    if (!d.Listen(d.tradeAcceptor, tcp::endpoint(address, d.options.tradePort), d.tradePort) ||
        !d.Listen(d.quoteAcceptor, tcp::endpoint(address, d.options.quotePort), d.quotePort)) {
        // If either listener fails, both are closed, so no port is left open.
        d.tradeAcceptor.close(ec);
        d.quoteAcceptor.close(ec);
        return -1;
    }

    // The exchange takes the seed, day and start minute settled above, and reports to the trade
    // server.
    d.exchange.reset(new CSimExchange(d.options.config, seed, d.tradingDay, &d.trade, startMinute));
    d.trade.SetExchange(d.exchange.get());
    d.quote.SetExchange(d.exchange.get());
    if (d.replay) {
        d.exchange->SetReplay();
        // The quote server calls back into StartReplay, which begins the paced replay.
        d.quote.SetReplay([&d] { d.StartReplay(); });
    }
    d.exchange->AnnounceMarketStatus();
    if (d.journal) {
        // The day so far, carried out again before any client is served; new
        // sessions are numbered after the journal's.
        try {
            // The journal's entries are carried out before any accept is queued, so the first
            // client already sees the restored day.
            d.sessionCounter = std::max(d.sessionCounter, d.journal->Replay(*d.exchange));
        } catch (const std::exception& e) {
            d.error = "journal " + d.options.journal + ": replay failed: " + e.what();
            d.tradeAcceptor.close(ec);
            d.quoteAcceptor.close(ec);
            return -1;
        }
        d.exchange->SetJournal(d.journal.get());
        SimLog(d.options.logEvents, "kvexsim: journal %s: %zu entries replayed",
               d.options.journal.c_str(), d.journal->EntriesRead());
    }

    // The accepts and the first tick are queued before the thread starts, so io.run() has work
    // from the start.
    d.AcceptNext(d.tradeAcceptor, d.trade);
    d.AcceptNext(d.quoteAcceptor, d.quote);
    d.ScheduleTick();
    d.started = true;
    SimLog(d.options.logEvents, "kvexsim: trade %s:%u quote %s:%u trading day %s seed %llu",
           d.options.bind.c_str(), d.tradePort, d.options.bind.c_str(), d.quotePort,
           d.tradingDay.c_str(), static_cast<unsigned long long>(seed));
    if (d.replay)
        SimLog(
            d.options.logEvents,
            "kvexsim: replaying %s: %zu quotes of %zu instrument(s), from the first subscription",
            d.options.replay.c_str(), d.replay->Count(), d.replay->Config().instruments.size());
    // The thread holds d by reference; Stop joins it, and the destructor calls Stop, so Impl
    // cannot go away while the thread runs.
    d.thread = std::thread([&d] { d.io.run(); });
    return 0;
}

void CKvexSim::Stop()
{
    Impl& d = *m_impl;
    // The thread is not joinable when the simulator never started or has already stopped, so
    // repeated calls and the destructor's call do nothing.
    if (!d.thread.joinable()) return;
    // Everything is closed on the network thread; its loop then runs out of work
    // once the last cancelled operation has finished.
    boost::asio::post(d.io, [&d] { d.Shutdown(); });
    // Returns once Shutdown has run and io.run() has run out of work.
    d.thread.join();
    SimLog(d.options.logEvents, "kvexsim: stopped");
}

const std::string& CKvexSim::BindAddress() const { return m_impl->options.bind; }
// After Start this is the port actually bound, also when 0 was requested.
unsigned short CKvexSim::TradePort() const { return m_impl->tradePort; }
unsigned short CKvexSim::QuotePort() const { return m_impl->quotePort; }
const std::string& CKvexSim::TradingDay() const { return m_impl->tradingDay; }
const std::string& CKvexSim::Error() const { return m_impl->error; }

void CKvexSim::DropConnections()
{
    Impl& d = *m_impl;
    // Runs on the network thread and waits for it; before Start it does nothing.
    d.RunOnNetwork([&d] {
        d.trade.DropAll("dropped by the operator");
        d.quote.DropAll("dropped by the operator");
    });
}

uint64_t CKvexSim::ReplayedCount() { return m_impl->replayed.load(std::memory_order_relaxed); }

void CKvexSim::TickNow()
{
    Impl& d = *m_impl;
    // One market step outside the schedule, also in replay mode, where ScheduleTick never ticks.
    d.RunOnNetwork([&d] { d.Tick(); });
}

}  // namespace kvexsim
