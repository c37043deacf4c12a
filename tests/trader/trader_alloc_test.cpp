// Orders in bursts allocate nothing: 1,000 ReqOrderInsert calls back to back on
// a trader logged in a moment ago (cold) and again on the same trader (warm),
// and the order events they bring, make no heap allocation on any thread. The
// server is a raw loopback socket served from prepared bytes, so that it
// allocates nothing either; every allocation of the process is counted.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuTraderApi.h"
#include "tests/support/AllocCount.h"
#include "tests/support/KvexScript.h"

namespace {

using namespace kvexscript;

// Orders per burst; the server prepares events for two bursts.
const int kBurst = 1000;

// The service number of a package, read in place (no allocation): the head is
// the first field, its service the first field inside it.
int ServiceOf(const unsigned char* p, size_t len)
{
    // The length is big-endian in bytes 2-3, and the head's value starts after the 8-byte field
    // header. Each step checks len before reading, so a short package gives -1. Example: with attr
    // 0 the head sits at 8, and the service needs len of at least 18.
    if (len < 8) return -1;
    const size_t attr = (p[2] << 8) | p[3];
    const size_t at = 8 + attr;  // the head's value
    if (len < at + 10) return -1;
    const unsigned char* f = p + at;
    const size_t fattr = (f[2] << 8) | f[3];
    if (len < at + 8 + fattr + 2) return -1;
    return (f[8 + fattr] << 8) | f[9 + fattr];
}

// Answers the login with a prepared answer and every order with the next of the
// prepared order events (private flow, package numbers 1, 2, ...).
class CPreparedServer {
public:
    // Port 0, from the value-initialized address, lets the system pick a free port, and
    // getsockname reads it back. Every reply is framed here, so Serve only sends bytes already
    // made.
    CPreparedServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 4);
        socklen_t n = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        m_login =
            Frame(Api(117, 1, 0,
                      RspInfo(0, "") +
                          Field(1033, Text(1034, "u1") + Text(1081, "2025-03-14") + I64(1638, 5))));
        // Event i carries package number i and order text i, for 1 through 2 * kBurst.
        for (int i = 1; i <= 2 * kBurst; ++i)
            m_events.push_back(
                Frame(Api(1, 124, static_cast<uint32_t>(i),
                          Field(1148, Text(1056, std::to_string(i)) + Text(1046, "rb2505")))));
        // The thread starts last, once every member it reads is set.
        m_thread = std::thread([this] { Serve(); });
    }
    ~CPreparedServer()
    {
        // Shutting the listening socket wakes an accept that no client reached. The stop flag ends
        // the poll loop within one 50 ms timeout.
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    std::string Front() const { return "tcp://127.0.0.1:" + std::to_string(m_port); }
    int Orders() const { return m_orders.load(); }

private:
    void Serve()
    {
        // A single connection is served.
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) return;
        // The 1 MiB buffer is allocated before any request, outside the measured bursts.
        std::vector<unsigned char> buf(1 << 20);
        size_t have = 0;
        size_t next = 0;
        while (!m_stop.load()) {
            pollfd p{fd, POLLIN, 0};
            // The 50 ms timeout makes the loop recheck m_stop.
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, buf.data() + have, buf.size() - have, 0);
            if (n <= 0) break;
            have += static_cast<size_t>(n);
            size_t at = 0;
            // Each frame is a 4-byte big-endian length and then its body. A partial frame waits
            // for more bytes.
            while (have - at >= 4) {
                const size_t len = (size_t(buf[at]) << 24) | (size_t(buf[at + 1]) << 16) |
                                   (size_t(buf[at + 2]) << 8) | buf[at + 3];
                if (have - at - 4 < len) break;
                const int service = ServiceOf(buf.data() + at + 4, len);
                if (service == 116) Write(fd, m_login);
                // Orders past the prepared events get no answer, and m_orders does not count them.
                if (service == 122 && next < m_events.size()) {
                    Write(fd, m_events[next++]);
                    ++m_orders;
                }
                at += 4 + len;
            }
            // The unparsed tail moves to the front, so have always counts bytes from the buffer's
            // start.
            std::memmove(buf.data(), buf.data() + at, have - at);
            have -= at;
        }
        ::close(fd);
    }
    static void Write(int fd, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. The
            // loop resends what a partial send left.
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    int m_listen;
    unsigned short m_port = 0;
    std::string m_login;
    std::vector<std::string> m_events;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_orders{0};
    std::thread m_thread;
};

// Counts what arrives; allocates nothing.
class CCountingSpi : public CZenkaOrvuTraderSpi {
public:
    // Only atomics are touched, so the callbacks themselves allocate nothing.
    void OnFrontConnected() override { connected = true; }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        loggedIn = true;
    }
    void OnRtnOrder(CZenkaOrvuOrderField*) override { ++orders; }
    std::atomic<bool> connected{false}, loggedIn{false};
    std::atomic<int> orders{0};
};

// Polls about every millisecond for up to 5000 steps and returns the flag's final value.
bool WaitUntil(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 5000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

// The same wait for up to 10000 steps, for a cumulative order count.
bool WaitOrders(const CCountingSpi& spi, int n)
{
    for (int i = 0; i < 10000 && spi.orders.load() < n; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return spi.orders.load() >= n;
}

TEST(TraderAllocations, OrderBurstsAndTheirEventsAllocateNothing)
{
    // ALLOCOUNT_AVAILABLE is false where allocations cannot be counted, and then the test is
    // skipped.
    if (!ALLOCOUNT_AVAILABLE) GTEST_SKIP() << "a sanitizer build brings its own allocator";
    CPreparedServer server;
    CCountingSpi spi;
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    std::string front = server.Front();
    api->RegisterFront(&front[0]);
    api->Init();
    ASSERT_TRUE(WaitUntil(spi.connected));
    CZenkaOrvuReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    std::strcpy(login.UserID, "u1");
    std::strcpy(login.Password, "p");
    // Connection and login happen before the first count is read, so their allocations are not
    // measured.
    ASSERT_EQ(0, api->ReqUserLogin(&login, 1));
    ASSERT_TRUE(WaitUntil(spi.loggedIn));

    CZenkaOrvuInputOrderField order;
    std::memset(&order, 0, sizeof order);
    std::strcpy(order.InstrumentID, "rb2505");
    std::strcpy(order.ExchangeID, "SHFE");
    order.Direction = '0';
    order.OffsetFlags[0] = '0';
    order.PriceType = '2';
    order.LimitPrice = 3300;
    order.Volume = 1;
    order.TimeCondition = '3';
    order.VolumeCondition = '1';
    const char* burst[] = {"cold", "warm"};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(burst[b]);
        // AllocCount covers the whole process, so the window includes the network thread decoding
        // events. Waiting for (b + 1) * kBurst events in total keeps each burst's events inside
        // its own window.
        const uint64_t before = AllocCount();
        for (int i = 0; i < kBurst; ++i) ASSERT_EQ(0, api->ReqOrderInsert(&order, 100 + i));
        ASSERT_TRUE(WaitOrders(spi, (b + 1) * kBurst));
        EXPECT_EQ(AllocCount() - before, 0u) << "allocations for " << kBurst << " orders";
    }
    // Every order reached the server and got its event: 2 * kBurst.
    EXPECT_EQ(server.Orders(), 2 * kBurst);
    api->Release();
}

}  // namespace
