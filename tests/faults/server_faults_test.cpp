// Servers that misbehave, met through the trader interface: one that accepts
// and closes at once, one that never answers a connect, one that stops in the
// middle of a frame, one that sends a frame over the largest size, and an
// application whose callbacks are slow. Each ends as the library documents it
// (ServerConnector.h, ServerConnection.h, ZenkaOrvuTraderApi.h), in bounded
// time and with bounded CPU.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sim/KvexSim.h"
#include "tests/faults/FaultApp.h"
#include "tests/support/NetTestUtil.h"
#include "tests/support/SimE2E.h"

namespace {

using faults::CStreamApp;
typedef std::chrono::steady_clock Clock;

// CPU seconds this process has used.
double CpuSeconds()
{
    rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A loopback server that hands every accepted socket to onAccept (on its
// thread) and keeps it open until it is destroyed.
class CBadServer {
public:
    explicit CBadServer(std::function<void(int fd)> onAccept) : m_onAccept(std::move(onAccept))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 16);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_listen, POLLIN, 0};
                if (::poll(&p, 1, 50) != 1) continue;
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd < 0) continue;
                ++accepted;
                m_fds.push_back(fd);
                m_onAccept(fd);
            }
        });
    }
    ~CBadServer()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_fds) ::close(fd);
        ::close(m_listen);
    }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

    std::atomic<int> accepted{0};

private:
    std::function<void(int)> m_onAccept;
    int m_listen;
    unsigned short m_port;
    std::atomic<bool> m_stop{false};
    std::vector<int> m_fds;  // server thread only until it is joined
    std::thread m_thread;
};

void SendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string LengthWord(uint32_t n)
{
    std::string s(4, '\0');
    s[0] = static_cast<char>(n >> 24);
    s[1] = static_cast<char>(n >> 16);
    s[2] = static_cast<char>(n >> 8);
    s[3] = static_cast<char>(n);
    return s;
}

// Release of a trader that returns within a second.
template <class App>
void ReleaseQuickly(std::unique_ptr<App>& app)
{
    const Clock::time_point t0 = Clock::now();
    app.reset();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(1)) << "Release hung";
}

// Accepts and closes at once: the connector reconnects once at once, then
// waits its retry delay whenever a session is lost again shortly after it was
// made. In 3 seconds that is a handful of attempts, not thousands.
TEST(FaultServer, AcceptAndCloseIsRetriedWithBackOff)
{
    CBadServer server([](int fd) { ::shutdown(fd, SHUT_RDWR); });
    const double cpu0 = CpuSeconds();
    std::unique_ptr<CStreamApp> app(new CStreamApp(server.HostPort(), "10001", -1));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const int attempts = server.accepted.load();
    const double cpu = CpuSeconds() - cpu0;
    std::printf("[ counts   ] accept-and-close: %d connections in 3 s, %d OnFrontConnected, "
                "%d OnFrontDisconnected, %.3f s CPU\n",
                attempts, app->connects.load(), app->disconnects.load(), cpu);
    EXPECT_GE(attempts, 2) << "reconnects after a lost session";
    EXPECT_LE(attempts, 10) << "no back-off";
    EXPECT_LT(cpu, 0.5);
    EXPECT_EQ(0, app->logins.load());
    ReleaseQuickly(app);
}

// A front whose connect is never answered (a full accept queue) holds the
// rotation only for the attempt's time limit; the next front is then tried
// and the application logs in there.
TEST(FaultServer, UnansweredConnectGivesWayToTheNextFront)
{
    nettest::BlackHole hole;
    kvexsim::CKvexSim sim(sime2e::TestOptions());
    ASSERT_EQ(0, sim.Start()) << sim.Error();

    const double cpu0 = CpuSeconds();
    const Clock::time_point t0 = Clock::now();
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    struct Spi : CZenkaOrvuTraderSpi {
        std::atomic<int> connected{0};
        void OnFrontConnected() override { ++connected; }
    } spi;
    api->RegisterSpi(&spi);
    std::string first = "tcp://" + hole.Address();
    std::string second = "tcp://127.0.0.1:" + std::to_string(sim.TradePort());
    api->RegisterFront(&first[0]);
    api->RegisterFront(&second[0]);
    api->Init();
    while (spi.connected == 0 && Clock::now() - t0 < std::chrono::seconds(15))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double waited = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = CpuSeconds() - cpu0;
    std::printf("[ counts   ] unanswered connect: next front connected after %.2f s, %.3f s CPU\n",
                waited, cpu);
    EXPECT_EQ(1, spi.connected);
    EXPECT_LT(waited, 10.0) << "the attempt on the silent front has no time limit";
    EXPECT_LT(cpu, 0.5);
    const Clock::time_point r0 = Clock::now();
    api->Release();
    EXPECT_LT(Clock::now() - r0, std::chrono::seconds(1));
}

// Stops in the middle of a frame: the part is held, nothing reaches the
// application, the network thread waits without spinning, and Release ends
// it at once. (The session itself is dropped once nothing has arrived for the
// heartbeat time; the session tests show that with a short heartbeat.)
TEST(FaultServer, FrameCutShortIsHeldWithoutSpinning)
{
    CBadServer server([](int fd) { SendAll(fd, LengthWord(100) + std::string(30, '\x01')); });
    const double cpu0 = CpuSeconds();
    std::unique_ptr<CStreamApp> app(new CStreamApp(server.HostPort(), "10001", -1));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu = CpuSeconds() - cpu0;
    std::printf("[ counts   ] cut frame: %d connections, %d OnFrontDisconnected, %.3f s CPU\n",
                server.accepted.load(), app->disconnects.load(), cpu);
    EXPECT_EQ(1, server.accepted.load());
    EXPECT_EQ(1, app->connects.load());
    EXPECT_EQ(0, app->disconnects.load());
    EXPECT_EQ(0, app->logins.load());
    EXPECT_EQ(0u, app->EventCount());
    EXPECT_LT(cpu, 0.5);
    ReleaseQuickly(app);
}

// A frame longer than 8188 bytes drops the session at once (reason 0 for the
// application), before any of it is read as a package; the reconnections that
// follow are held back like any session lost shortly after it was made.
TEST(FaultServer, OversizedFrameDropsTheSession)
{
    CBadServer server([](int fd) { SendAll(fd, LengthWord(8189) + std::string(8189, 'x')); });
    const double cpu0 = CpuSeconds();
    std::unique_ptr<CStreamApp> app(new CStreamApp(server.HostPort(), "10001", -1));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double cpu = CpuSeconds() - cpu0;
    std::printf("[ counts   ] oversized frame: %d connections in 3 s, %d OnFrontDisconnected, "
                "%.3f s CPU\n",
                server.accepted.load(), app->disconnects.load(), cpu);
    EXPECT_GE(app->disconnects.load(), 1);
    EXPECT_GE(server.accepted.load(), 2);
    EXPECT_LE(server.accepted.load(), 10);
    EXPECT_EQ(0, app->logins.load());
    EXPECT_EQ(0u, app->EventCount());
    EXPECT_LT(cpu, 0.5);
    ReleaseQuickly(app);
}

// Callbacks that take their time: requests still return at once, every event
// arrives once and in flow order, only later; Release made during a slow
// callback waits for it and no callback follows.
TEST(FaultServer, SlowCallbacksDelayButLoseNothing)
{
    kvexsim::SimOptions options = sime2e::TestOptions();
    options.tickMs = 2;
    kvexsim::CKvexSim sim(options);
    ASSERT_EQ(0, sim.Start()) << sim.Error();
    const std::string hostPort = "127.0.0.1:" + std::to_string(sim.TradePort());

    std::unique_ptr<CStreamApp> app(new CStreamApp(hostPort, "10001", ZENKA_RESUME_FROM_LAST));
    ASSERT_TRUE(app->WaitLoggedIn(5000));
    app->slowMs = 40;
    const int orders = 20;
    const Clock::time_point t0 = Clock::now();
    for (int n = 1; n <= orders; ++n) ASSERT_TRUE(app->SendOrder(n, "rb2505", "SHFE"));
    ASSERT_TRUE(app->SendResting(orders + 1, "rb2505", "SHFE", 3330));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500)) << "requests waited on callbacks";
    size_t at = 0;
    ASSERT_TRUE(app->WaitRef(std::to_string(orders + 1), 20000, at));

    std::vector<std::string> flow;
    {
        CStreamApp reader(hostPort, "10001", ZENKA_RESUME_FROM_START);
        size_t end = 0;
        ASSERT_TRUE(reader.WaitRef(std::to_string(orders + 1), 10000, end));
        flow = reader.Events();
        flow.resize(end + 1);
    }
    std::vector<std::string> delivered = app->Events();
    delivered.resize(at + 1);
    const faults::Counts c = faults::Compare(flow, delivered);
    faults::Print("slow callbacks", c, app->OrdersSeen(), 0, app->logins.load());
    EXPECT_EQ(0u, c.lost);
    EXPECT_EQ(0u, c.repeated);
    EXPECT_TRUE(c.inOrder);

    // Release while a 1-second callback runs.
    app->slowMs = 1000;
    const size_t before = app->EventCount();
    ASSERT_TRUE(app->SendOrder(orders + 2, "rb2505", "SHFE"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // inside the callback by now
    const Clock::time_point r0 = Clock::now();
    app.reset();
    const double released = std::chrono::duration<double>(Clock::now() - r0).count();
    std::printf("[ counts   ] Release during a 1 s callback returned after %.2f s\n", released);
    EXPECT_LT(released, 2.0) << "Release hung behind a slow callback";
    EXPECT_GE(before, delivered.size());
}

}  // namespace
