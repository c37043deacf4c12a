// A stream of market orders and their fills through the trader interface while
// the connection is lost over and over: by kvexsim dropping its clients (in
// this process), and by the kvexsim program killed with SIGKILL and started
// again on its journal. The application logs in again after every
// OnFrontConnected and resumes its private flow; at the end every order and
// trade event must have reached it exactly once, in flow order. The flow as
// the server keeps it is read back by a fresh trader replaying it from the
// start, up to a resting order sent last as an end marker.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/KvexSim.h"
#include "tests/faults/FaultApp.h"
#include "tests/support/SimE2E.h"

namespace {

using faults::Counts;
using faults::CStreamApp;

// Under ThreadSanitizer, which runs these many times slower, the streams are
// smaller; the checks are the same.
#if defined(__SANITIZE_THREAD__)
const int kOrders = 2000;  // orders the server must have taken
const int kDrops = 20;     // dropped connections
const int kKillEvery = 5;  // batches between two kills
#else
const int kOrders = 10000;
const int kDrops = 100;
const int kKillEvery = 25;
#endif
const int kBatch = 100;  // orders sent between two faults

// The flow up to the marker as the server keeps it, from a trader that
// replays it from the start; empty when it does not arrive in time.
std::vector<std::string> FlowOnServer(const std::string& hostPort, const std::string& marker)
{
    CStreamApp reader(hostPort, "10001", ZENKA_RESUME_FROM_START);
    size_t at = 0;
    if (!reader.WaitRef(marker, 30000, at)) return {};
    std::vector<std::string> flow = reader.Events();
    flow.resize(at + 1);
    return flow;
}

// Sends batches of orders, with a fault after every every-th batch until
// faults were made, until the server has taken kOrders of them (each order
// counted once it has an event). Returns the number of faults made; the
// reference of the marker to send next is put in marker.
int Stream(CStreamApp& app, const std::function<void()>& fault, int faults, int every,
           std::string& marker)
{
    int n = 0, made = 0, batches = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(170);
    while ((made < faults || static_cast<int>(app.OrdersSeen()) < kOrders) &&
           std::chrono::steady_clock::now() < end) {
        const size_t before = app.EventCount();
        for (int i = 0; i < kBatch; ++i)
            if (!app.SendOrder(++n, "rb2505", "SHFE")) {
                ADD_FAILURE() << "order " << n << " not sent: no login";
                return made;
            }
        if (made < faults && ++batches % every == 0) {
            // The fault comes while this batch's events are on their way; the
            // next batch waits until the application has seen the session go.
            app.WaitEvents([&](const std::vector<std::string>& ev) { return ev.size() > before; },
                           5000);
            const int lost = app.disconnects;
            fault();
            ++made;
            EXPECT_TRUE(app.WaitDisconnects(lost + 1, 10000)) << "fault " << made << " unseen";
        } else {
            size_t at = 0;  // the batch is through: its last order, a buy, has an event
            app.WaitRef(std::to_string(n), 5000, at);
        }
    }
    EXPECT_GE(static_cast<int>(app.OrdersSeen()), kOrders) << "the stream did not finish in time";
    EXPECT_EQ(faults, made);
    marker = std::to_string(++n);
    return made;
}

void CheckAndPrint(const char* what, CStreamApp& app, const std::string& hostPort,
                   double restingPrice, const std::function<void()>& fault, int faults, int every)
{
    std::string marker;
    const auto t0 = std::chrono::steady_clock::now();
    const int made = Stream(app, fault, faults, every, marker);
    ASSERT_TRUE(app.SendResting(std::stoi(marker), "rb2505", "SHFE", restingPrice));
    size_t at = 0;
    ASSERT_TRUE(app.WaitRef(marker, 30000, at)) << "the marker never reached the application";

    const std::vector<std::string> flow = FlowOnServer(hostPort, marker);
    ASSERT_FALSE(flow.empty()) << "the flow could not be read back";
    std::vector<std::string> delivered = app.Events();
    delivered.resize(at + 1);
    const Counts c = faults::Compare(flow, delivered);
    faults::Print(what, c, app.OrdersSeen(), made, app.logins.load());
    std::printf("[ counts   ] %s: %.1f s\n", what,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    EXPECT_EQ(0, app.refusedLogins.load());
    EXPECT_EQ(made + 1, app.logins.load()) << "one login per session";
    EXPECT_EQ(0u, c.lost);
    EXPECT_EQ(0u, c.repeated);
    EXPECT_TRUE(c.inOrder) << "events out of flow order";
    EXPECT_EQ(c.expected, c.delivered);
}

// 100 drops (20 under ThreadSanitizer) of every client connection by kvexsim,
// each while order and trade events are on their way. Heavy (about 100 s):
// after the first immediate reconnection, the connector waits its retry delay
// (1 s) after every loss of a session younger than 5 s, which every one of
// these is.
TEST(FaultStream, DroppedConnectionsLoseAndRepeatNothing)
{
    kvexsim::SimOptions options = sime2e::TestOptions();
    options.tickMs = 2;  // the synthetic depth is rebuilt between the orders
    kvexsim::CKvexSim sim(options);
    ASSERT_EQ(0, sim.Start()) << sim.Error();
    const std::string hostPort = "127.0.0.1:" + std::to_string(sim.TradePort());

    CStreamApp app(hostPort, "10001", ZENKA_RESUME_FROM_LAST);
    ASSERT_TRUE(app.WaitLoggedIn(5000));
    CheckAndPrint(
        "dropped connections", app, hostPort, 3330, [&] { sim.DropConnections(); }, kDrops, 1);
    EXPECT_GE(app.disconnects.load(), kDrops);
}

// ---- kvexsim as a child process ----

#ifdef KVEXSIM_PATH

// A loopback port free at the moment (bound once, then released).
unsigned short FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The kvexsim program; Start waits for its address line. Killed at the end.
class CSimProcess {
public:
    explicit CSimProcess(std::vector<std::string> args) : m_args(std::move(args)) {}
    ~CSimProcess() { Kill(); }

    bool Start()
    {
        int out[2];
        if (::pipe(out) != 0) return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv{const_cast<char*>(KVEXSIM_PATH)};
            for (std::string& a : m_args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            ::execv(KVEXSIM_PATH, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line says both ports listen. A restart replays the whole
        // journal first, which a sanitizer build takes many seconds for.
        std::string line;
        char ch;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end && ::read(out[0], &ch, 1) == 1 && ch != '\n')
            line += ch;
        ::close(out[0]);
        return line.compare(0, 6, "trade=") == 0;
    }
    void Kill()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    std::vector<std::string> m_args;
    pid_t m_pid = -1;
};

// kvexsim killed with SIGKILL three times during the stream and started again
// at once on the same journal and ports; the client reconnects by itself.
TEST(FaultStream, KvexsimKilledAndRestartedOnItsJournalLosesAndRepeatsNothing)
{
    const std::string journal =
        ::testing::TempDir() + "faults-journal-" + std::to_string(::getpid()) + ".bin";
    ::unlink(journal.c_str());
    const unsigned short tradePort = FreePort(), quotePort = FreePort();
    ASSERT_NE(tradePort, quotePort);
    CSimProcess sim({"--trade-port", std::to_string(tradePort), "--quote-port",
                     std::to_string(quotePort), "--trading-day", "2025-03-14", "--tick-ms", "2",
                     "--journal", journal});
    ASSERT_TRUE(sim.Start());
    const std::string hostPort = "127.0.0.1:" + std::to_string(tradePort);

    CStreamApp app(hostPort, "10001", ZENKA_RESUME_FROM_LAST);
    ASSERT_TRUE(app.WaitLoggedIn(5000));
    const int kills = 3;
    int restarts = 0;
    // Built-in configuration: rb2505 between 3069 and 3531.
    CheckAndPrint(
        "kvexsim killed and restarted", app, hostPort, 3069,
        [&] {
            sim.Kill();
            restarts += sim.Start();
        },
        kills, kKillEvery);
    EXPECT_EQ(kills, restarts);
    ::unlink(journal.c_str());
}

#endif

}  // namespace
