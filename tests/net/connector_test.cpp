// The server connector on loopback: address parsing, the order and timing of
// attempts, reconnection after a loss, and stopping in every state.
#include <atomic>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/ServerConnector.h"
#include "tests/support/NetTestUtil.h"
#include "tests/net/SessionTestUtil.h"

using namespace nettest;

namespace {

// Index and time (seconds since creation) of each attempt.
class CAttemptLog {
public:
    CAttemptLog() : m_start(Clock::now()) {}
    std::function<void(size_t)> Observer()
    {
        return [this](size_t index) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_attempts.push_back({index, Now()});
        };
    }
    double Now() const { return std::chrono::duration<double>(Clock::now() - m_start).count(); }
    struct Attempt {
        size_t index;
        double at;
    };
    std::vector<Attempt> Attempts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_attempts;
    }
    size_t Count() { return Attempts().size(); }

private:
    Clock::time_point m_start;
    std::mutex m_mutex;
    std::vector<Attempt> m_attempts;
};

std::string ClosedAddress() { return "127.0.0.1:" + std::to_string(ClosedPort()); }

}  // namespace

TEST(ConnectorAddress, ParsesHostAndPort)
{
    struct Case {
        std::string address;
        bool ok;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"127.0.0.1:17001", true, "127.0.0.1", "17001"},
        // The port as atol reads it: blanks and a sign first, digits up to
        // the first other character.
        {"host:17001 ", true, "host", "17001"},
        {"host: 17001", true, "host", "17001"},
        {"host:\t+17001", true, "host", "17001"},
        {"host:12x", true, "host", "12"},
        {"host:0017001", true, "host", "17001"},
        {"host:65535", true, "host", "65535"},
        {"a:b:1", false, "", ""},  // the port is what follows the first colon
        {"noport", false, "", ""},
        {"host:", false, "", ""},
        {"host:   ", false, "", ""},
        {"host:x1", false, "", ""},
        {"host:0", false, "", ""},
        {"host:-1", false, "", ""},
        {"host:65536", false, "", ""},
        {"host:82537", false, "", ""},  // no wrapping to 17001
        {"host:99999999999999999999999", false, "", ""},
        {std::string(127, 'h') + ":1", true, nullptr, "1"},
        {std::string(128, 'h') + ":1", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string host = "unset", port = "unset";
        ASSERT_EQ(CServerConnector::ParseAddress(c.address, host, port), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host ? std::string(c.host) : c.address.substr(0, 127));
        EXPECT_EQ(port, c.port);
    }
}

TEST(Connector, EmptyAddressListDoesNothing)
{
    boost::asio::io_context io;
    CRecordingHandler handler;
    CServerConnector connector(io, {}, 0, 0, 2, &handler);
    EXPECT_EQ(connector.AsyncConnect(), -1);
    EXPECT_EQ(io.poll(), 0u);
}

// A and B refuse, C listens: A, B one second later, C one second after that.
// When the session with C is lost (a reset while a large write is in flight,
// so the write and the read both fail), the application hears once and the
// next attempt goes to A at once.
TEST(Connector, RotatesAddressesAndRestartsAtFirstAfterLoss)
{
    Listener c;
    CRecordingHandler handler;
    CAttemptLog log;
    Loop loop;
    auto* connector = new CServerConnector(loop.io, {ClosedAddress(), ClosedAddress(), c.Address()},
                                           0, 0, 2, &handler);
    connector->SetAttemptObserver(log.Observer());
    EXPECT_EQ(connector->AsyncConnect(), 0);  // on this thread, before the loop runs
    loop.Start();
    tcp::socket server = c.Accept();
    ASSERT_TRUE(WaitFor([&] { return handler.Connects() == 1; }, std::chrono::seconds(5)));
    std::vector<CAttemptLog::Attempt> a = log.Attempts();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].index, 0u);
    EXPECT_EQ(a[1].index, 1u);
    EXPECT_EQ(a[2].index, 2u);
    EXPECT_LT(a[0].at, 0.2);
    EXPECT_NEAR(a[1].at - a[0].at, 1.0, 0.3);
    EXPECT_NEAR(a[2].at - a[1].at, 1.0, 0.3);
    std::shared_ptr<CServerConnection> session = connector->GetConnection();  // any thread
    ASSERT_TRUE(session);
    EXPECT_STREQ(session->RemoteIP(), "127.0.0.1");

    std::string big(8 << 20, 'x');
    loop.Call([&] { return session->Send(big.data(), static_cast<unsigned>(big.size())); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double lost = log.Now();
    SetLingerReset(server);
    server.close();
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 4; }, std::chrono::seconds(2)));
    EXPECT_EQ(log.Attempts()[3].index, 0u);
    EXPECT_LT(log.Attempts()[3].at - lost, 0.3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(handler.Reasons(), std::vector<std::string>{""});
    EXPECT_FALSE(connector->GetConnection());
    EXPECT_TRUE(session->IsDead());
    loop.Call([&] {
        delete connector;
        return 0;
    });
}

// Addresses that cannot be used are failed attempts, one second apart, and no
// exception leaves AsyncConnect or the network thread.
TEST(Connector, SkipsUnresolvableAndMalformedAddresses)
{
    Listener good;
    CRecordingHandler handler;
    CAttemptLog log;
    Loop loop;
    std::string blanks = "127.0.0.1: " + std::to_string(good.Port()) + " ";
    CServerConnector connector(loop.io, {"nohost.invalid:1", "noport", blanks}, 0, 0, 2, &handler);
    connector.SetAttemptObserver(log.Observer());
    EXPECT_EQ(connector.AsyncConnect(), 0);
    loop.Start();
    tcp::socket server = good.Accept();
    ASSERT_TRUE(WaitFor([&] { return handler.Connects() == 1; }, std::chrono::seconds(5)));
    std::vector<CAttemptLog::Attempt> a = log.Attempts();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_NEAR(a[2].at - a[0].at, 2.0, 0.3);
    loop.Join();  // the connector is destroyed after its loop stopped
}

// An attempt that gets no answer (a listener whose queue is full drops the
// connection request) ends after the attempt time, and the next address is tried.
TEST(Connector, AttemptWithoutAnswerGivesWayToTheNextAddress)
{
    BlackHole hole;
    Listener good;
    CRecordingHandler handler;
    CAttemptLog log;
    Loop loop;
    CServerConnector connector(loop.io, {hole.Address(), good.Address()}, 0, 0, 2, &handler);
    CConnectorTimes times;
    times.attempt = std::chrono::milliseconds(100);
    times.retry = std::chrono::milliseconds(10);
    connector.SetTimes(times);
    connector.SetAttemptObserver(log.Observer());
    connector.AsyncConnect();
    loop.Start();
    tcp::socket server = good.Accept();
    ASSERT_TRUE(WaitFor([&] { return handler.Connects() == 1; }, std::chrono::seconds(5)));
    std::vector<CAttemptLog::Attempt> a = log.Attempts();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].index, 0u);
    EXPECT_EQ(a[1].index, 1u);
    loop.Join();
}

namespace {

// Accepts one connection per entry of holds and closes it after that time.
struct ClosingServer {
    explicit ClosingServer(std::vector<std::chrono::milliseconds> holds)
        : count(holds.size()),
          thread([this, holds] {
              for (std::chrono::milliseconds hold : holds) {
                  tcp::socket s = listener.Accept();
                  ++accepted;
                  std::this_thread::sleep_for(hold);
                  s.close();
              }
          })
    {}
    // Connections the client did not make are made here, so the thread ends.
    ~ClosingServer()
    {
        for (size_t i = accepted; i < count; ++i) {
            tcp::socket s(listener.io);
            boost::system::error_code ec;
            s.connect(listener.acceptor.local_endpoint(), ec);
        }
        thread.join();
    }
    Listener listener;
    const size_t count;
    std::atomic<size_t> accepted{0};
    std::thread thread;
};

}  // namespace

// After a lost session the connector reconnects at once; when the session
// made that way is lost again shortly after it was made, it waits the retry
// delay (here far longer than the test) before the next attempt. A session
// that lasted makes the next loss immediate again.
TEST(Connector, SessionsLostShortlyAfterReconnectingWaitTheRetryDelay)
{
    using std::chrono::milliseconds;
    const milliseconds now(0), lasting(800);
    struct Case {
        const char* name;
        std::vector<milliseconds> holds;  // how long the server keeps each session
        size_t attempts;                  // attempts made once the last one was lost
    };
    const Case cases[] = {
        {"closed at once, twice", {now, now}, 2},
        {"closed at once, lasted, closed at once", {now, lasting, now}, 3},
        {"lasted twice", {lasting, lasting}, 3},  // the third stays connected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHandler handler;
        CAttemptLog log;
        Loop loop;
        ClosingServer server(c.holds);
        auto* connector =
            new CServerConnector(loop.io, {server.listener.Address()}, 0, 0, 2, &handler);
        CConnectorTimes times;
        times.retry = std::chrono::hours(1);
        times.stable = milliseconds(400);
        connector->SetTimes(times);
        connector->SetAttemptObserver(log.Observer());
        connector->AsyncConnect();
        loop.Start();
        ASSERT_TRUE(WaitFor([&] { return handler.Reasons().size() == c.holds.size(); },
                            std::chrono::seconds(10)));
        std::this_thread::sleep_for(milliseconds(200));
        EXPECT_EQ(log.Count(), c.attempts);
        loop.Call([&] {
            delete connector;
            return 0;
        });
    }
}

// Destroying the connector closes a live session without telling the
// application and without reconnecting.
TEST(Connector, DestructionWhileConnectedIsSilent)
{
    Listener c;
    CRecordingHandler handler;
    CAttemptLog log;
    Loop loop;
    auto* connector = new CServerConnector(loop.io, {c.Address()}, 0, 0, 2, &handler);
    connector->SetAttemptObserver(log.Observer());
    connector->AsyncConnect();
    loop.Start();
    tcp::socket server = c.Accept();
    ASSERT_TRUE(WaitFor([&] { return handler.Connects() == 1; }, std::chrono::seconds(5)));
    std::weak_ptr<CServerConnection> session = connector->GetConnection();
    loop.Call([&] {
        delete connector;
        return 0;
    });
    EXPECT_EQ(ReadExactly(server, 1), "");  // end of stream
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(handler.Reasons().empty());
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(session.expired());
}

namespace {

enum class Phase { Connecting, Connected, RetryPending };
enum class Where { OnNetworkThread, AfterLoopStopped };

struct LifetimeCase {
    const char* name;
    Phase phase;
    Where where;
};

}  // namespace

// Destroying the connector in any state, on the network thread or after its
// loop stopped, leaves no handler that touches freed memory (run this binary
// under valgrind or AddressSanitizer), and nothing is reported or retried after.
TEST(ConnectorLifetime, DestructionInEveryState)
{
    const LifetimeCase cases[] = {
        {"connecting, network thread", Phase::Connecting, Where::OnNetworkThread},
        {"connecting, loop stopped", Phase::Connecting, Where::AfterLoopStopped},
        {"connected, network thread", Phase::Connected, Where::OnNetworkThread},
        {"connected, loop stopped", Phase::Connected, Where::AfterLoopStopped},
        {"retry pending, network thread", Phase::RetryPending, Where::OnNetworkThread},
        {"retry pending, loop stopped", Phase::RetryPending, Where::AfterLoopStopped},
    };
    for (const LifetimeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Listener listener;
        CRecordingHandler handler;
        CAttemptLog log;
        Loop loop;
        std::string address =
            tc.phase == Phase::RetryPending ? ClosedAddress() : listener.Address();
        auto* connector = new CServerConnector(loop.io, {address}, 0, 0, 2, &handler);
        connector->SetAttemptObserver(log.Observer());
        if (tc.phase == Phase::Connecting) {
            if (tc.where == Where::OnNetworkThread) {
                loop.Start();
                loop.Call([&] {
                    connector->AsyncConnect();
                    delete connector;
                    return 0;
                });
            } else {
                connector->AsyncConnect();
                delete connector;
            }
        } else {
            connector->AsyncConnect();
            loop.Start();
            if (tc.phase == Phase::Connected)
                ASSERT_TRUE(
                    WaitFor([&] { return handler.Connects() == 1; }, std::chrono::seconds(5)));
            else
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(200));  // refused, timer armed
            if (tc.where == Where::OnNetworkThread) {
                loop.Call([&] {
                    delete connector;
                    return 0;
                });
            } else {
                loop.Join();
                delete connector;
            }
        }
        if (tc.where == Where::AfterLoopStopped) {
            loop.Join();
            loop.io.restart();
            loop.io.run_for(std::chrono::milliseconds(1200));  // pending handlers run now
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        }
        EXPECT_EQ(handler.Connects(), tc.phase == Phase::Connected ? 1 : 0);
        EXPECT_TRUE(handler.Reasons().empty());
        EXPECT_EQ(log.Count(), 1u);
    }
}

// The application may release the client from inside a callback: the
// connector is destroyed on the network thread while its session is starting.
TEST(ConnectorLifetime, DestructionFromInsideOnConnected)
{
    struct CDeletingHandler : CRecordingHandler {
        void OnConnected(CServerConnection& session) override
        {
            CRecordingHandler::OnConnected(session);
            delete connector;
            connector = nullptr;
        }
        CServerConnector* connector = nullptr;
    };
    Listener listener;
    CDeletingHandler handler;
    Loop loop;
    handler.connector = new CServerConnector(loop.io, {listener.Address()}, 0, 0, 2, &handler);
    handler.connector->AsyncConnect();
    loop.Start();
    tcp::socket server = listener.Accept();
    EXPECT_EQ(ReadExactly(server, 1), "");
    EXPECT_EQ(handler.Connects(), 1);
    EXPECT_TRUE(handler.Reasons().empty());
}
