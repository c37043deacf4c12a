// The session core: framing fed straight into HandleInput, and heartbeats on a
// loopback socket.
#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "session/ServerConnection.h"
#include "tests/support/NetTestUtil.h"
#include "tests/net/SessionTestUtil.h"

using namespace nettest;

namespace {

const char kTooLarge[] = "Disconnect because package is too large!";
const char kBusiness[] = "Disconnect because of an error in business processing!";
const char kTimeout[] = "Disconnect because of heartbeat timeout!";

// The heartbeat frame, byte for byte.
const unsigned char kHeartbeatFrame[54] = {
    0x00, 0x00, 0x00, 0x32, 0x03, 0xF1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x03, 0xF0,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x03, 0xEB, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x03, 0xEC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
    0x00, 0x00, 0x00, 0x00, 0x03, 0xF2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

std::string HeartbeatFrame()
{
    return std::string(reinterpret_cast<const char*>(kHeartbeatFrame), sizeof(kHeartbeatFrame));
}

struct FramingCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<size_t> countsAfter;    // messages handled after each read
    std::vector<std::string> messages;  // every message, whole
    const char* reason;                 // disconnection reason, or null
    int dispatcherResult;
    unsigned short firstService;  // as read from the first message's head
};

std::vector<FramingCase> FramingCases()
{
    const std::string a = PackageFrame(117, 1), b = PackageFrame(123, 2), c = PackageFrame(4, 3);
    const std::string big = RawFrame(8188, 'x');
    std::vector<FramingCase> cases;
    cases.push_back({"length split 1 + 3",
                     {a.substr(0, 1), a.substr(1, 3), a.substr(4)},
                     {0, 0, 1},
                     {a.substr(4)},
                     nullptr,
                     0,
                     117});
    cases.push_back({"two frames and 3 bytes of a third",
                     {a + b + c.substr(0, 3), c.substr(3)},
                     {2, 3},
                     {a.substr(4), b.substr(4), c.substr(4)},
                     nullptr,
                     0,
                     117});
    cases.push_back({"8188 whole and split",
                     {big, big.substr(0, 5000), big.substr(5000)},
                     {1, 1, 2},
                     {big.substr(4), big.substr(4)},
                     nullptr,
                     0,
                     0});
    cases.push_back({"8189 drops before its bytes arrive",
                     {a + LengthPrefix(8189) + b},
                     {1},
                     {a.substr(4)},
                     kTooLarge,
                     0,
                     117});
    cases.push_back({"8189 in a held length",
                     {a + LengthPrefix(8189).substr(0, 2), LengthPrefix(8189).substr(2) + b},
                     {1, 1},
                     {a.substr(4)},
                     kTooLarge,
                     0,
                     117});
    cases.push_back(
        {"zero-length frame", {LengthPrefix(0) + a}, {2}, {"", a.substr(4)}, nullptr, 0, 0});
    cases.push_back({"dispatcher refuses", {a + b}, {1}, {a.substr(4)}, kBusiness, -1, 117});
    return cases;
}

}  // namespace

TEST(SessionFraming, CutsFramesAcrossReads)
{
    for (const FramingCase& tc : FramingCases()) {
        SCOPED_TRACE(tc.name);
        boost::asio::io_context io;
        CRecordingHandler handler;
        handler.result = tc.dispatcherResult;
        auto session = CServerConnection::Create(io, &handler, 2, 64, 64);
        for (size_t i = 0; i < tc.reads.size(); ++i) {
            // A scratch copy, overwritten afterwards: nothing may point into it.
            std::string scratch = tc.reads[i];
            int rc = session->HandleInput(scratch.data(), static_cast<unsigned>(scratch.size()));
            std::fill(scratch.begin(), scratch.end(), '\x5a');
            bool last = i + 1 == tc.reads.size();
            EXPECT_EQ(rc, tc.reason && last ? -1 : 0) << "read " << i;
            EXPECT_EQ(handler.MessageCount(), tc.countsAfter[i]) << "read " << i;
        }
        ASSERT_EQ(handler.messages.size(), tc.messages.size());
        for (size_t i = 0; i < tc.messages.size(); ++i)
            EXPECT_EQ(handler.messages[i].bytes, tc.messages[i]) << "message " << i;
        EXPECT_EQ(handler.messages[0].service, tc.firstService);
        if (tc.reason) {
            EXPECT_EQ(handler.reasons, std::vector<std::string>{tc.reason});
            EXPECT_TRUE(session->IsDead());
        } else {
            EXPECT_TRUE(handler.reasons.empty());
        }
    }
}

// 10,000 frames of random sizes, cut at random points, reach the dispatcher
// once each, whole and in order.
TEST(SessionFraming, RandomCutsDeliverEveryFrameOnceInOrder)
{
    std::mt19937 rng(20261211);
    std::vector<std::string> frames;
    std::string stream;
    for (int i = 0; i < 10000; ++i) {
        unsigned int n = rng() % 8189;
        std::string body(n, '\0');
        for (char& ch : body) ch = static_cast<char>(rng());
        frames.push_back(body);
        stream += LengthPrefix(n) + body;
    }

    boost::asio::io_context io;
    CRecordingHandler handler;
    auto session = CServerConnection::Create(io, &handler, 2, 64, 64);
    std::vector<char> scratch;
    size_t pos = 0;
    while (pos < stream.size()) {
        size_t n = rng() % 3 == 0 ? 1 + rng() % 8 : 1 + rng() % 20000;
        n = std::min(n, stream.size() - pos);
        scratch.assign(stream.begin() + pos, stream.begin() + pos + n);
        ASSERT_EQ(session->HandleInput(scratch.data(), static_cast<unsigned>(n)), 0);
        std::fill(scratch.begin(), scratch.end(), '\0');
        pos += n;
    }
    ASSERT_EQ(handler.messages.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(handler.messages[i].bytes, frames[i]) << "frame " << i;
    EXPECT_TRUE(handler.reasons.empty());
}

namespace {

// A blocking peer that records each frame it receives with its arrival time.
class CFramePeer {
public:
    struct Frame {
        double at;          // seconds since start
        std::string bytes;  // length prefix included
    };
    explicit CFramePeer(tcp::socket& socket) : m_socket(socket), m_start(Clock::now())
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CFramePeer()
    {
        boost::system::error_code ec;
        m_socket.shutdown(tcp::socket::shutdown_both, ec);
        if (m_thread.joinable()) m_thread.join();
    }
    double Now() const { return std::chrono::duration<double>(Clock::now() - m_start).count(); }
    std::vector<Frame> Frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    double ClosedAt()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closedAt;
    }

private:
    void Run()
    {
        for (;;) {
            std::string head = ReadExactly(m_socket, 4);
            if (head.size() < 4) break;
            unsigned int n =
                (static_cast<unsigned char>(head[2]) << 8) | static_cast<unsigned char>(head[3]);
            std::string body = ReadExactly(m_socket, n);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.push_back({Now(), head + body});
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closedAt = Now();
    }
    tcp::socket& m_socket;
    Clock::time_point m_start;
    std::mutex m_mutex;
    std::vector<Frame> m_frames;
    double m_closedAt = -1;
    std::thread m_thread;
};

// A session started on the accepting side of a loopback connection, with a
// blocking peer on the other side.
struct AcceptedSession {
    AcceptedSession(Loop& loop, CSessionHandler* handler, unsigned short heartbeat)
        : peer(listener.io)
    {
        peer.connect(listener.acceptor.local_endpoint());
        tcp::socket accepted(loop.io);
        listener.acceptor.accept(accepted);
        session = loop.Call([&] {
            return CServerConnection::StartAccepted(loop.io, std::move(accepted), handler,
                                                    heartbeat);
        });
    }
    Listener listener;
    tcp::socket peer;
    std::shared_ptr<CServerConnection> session;
};

}  // namespace

// A silent peer gets a heartbeat after half the heartbeat time and is dropped
// after the whole of it, although the session itself keeps sending.
TEST(SessionHeartbeat, SilentPeerGetsHeartbeatThenIsDropped)
{
    Loop loop;
    loop.Start();
    CRecordingHandler handler;
    AcceptedSession s(loop, &handler, 2);
    CFramePeer peer(s.peer);
    EXPECT_EQ(handler.Connects(), 1);
    ASSERT_TRUE(WaitFor([&] { return peer.ClosedAt() >= 0; }, std::chrono::seconds(5)));
    std::vector<CFramePeer::Frame> frames = peer.Frames();
    ASSERT_GE(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, HeartbeatFrame());
    EXPECT_NEAR(frames[0].at, 1.0, 0.4);
    EXPECT_NEAR(peer.ClosedAt(), 2.0, 0.4);
    // The session closes its socket first and tells its handler right after.
    EXPECT_TRUE(WaitFor([&] { return !handler.Reasons().empty(); }, std::chrono::seconds(2)));
    EXPECT_EQ(handler.Reasons(), std::vector<std::string>{kTimeout});
    EXPECT_TRUE(handler.messages.empty());
}

// While requests go out no heartbeat is sent; frames from the peer, even
// empty ones, keep the session alive; a heartbeat follows half the heartbeat
// time after the last request.
TEST(SessionHeartbeat, RequestsPostponeHeartbeatsAndInputKeepsAlive)
{
    Loop loop;
    loop.Start();
    CRecordingHandler handler;
    AcceptedSession s(loop, &handler, 2);
    CFramePeer peer(s.peer);
    const std::string empty = LengthPrefix(0);
    double lastRequest = 0;
    for (int i = 0; i < 8; ++i) {  // 8 x 0.4 s: well past the 2 s receive timeout
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        boost::asio::write(s.peer, boost::asio::buffer(empty));
        if (i < 6) {
            int rc = loop.Call([&] {
                CAPIPackage package;
                package.Init(116, i, 0, s.session->OutBuffer(), CServerConnection::kOutCapacity);
                return s.session->SendPackage(package);
            });
            EXPECT_EQ(rc, 0);
            lastRequest = peer.Now();
        }
    }
    ASSERT_TRUE(WaitFor([&] { return peer.Frames().size() >= 7; }, std::chrono::seconds(3)));
    std::vector<CFramePeer::Frame> frames = peer.Frames();
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(frames[i].bytes, PackageFrame(116, i)) << i;
    EXPECT_EQ(frames[6].bytes, HeartbeatFrame());
    EXPECT_NEAR(frames[6].at - lastRequest, 1.0, 0.4);
    EXPECT_TRUE(handler.Reasons().empty());
    EXPECT_EQ(handler.MessageCount(), 8u);
    loop.Call([&] {
        s.session->Disconnect("test over");
        return 0;
    });
}

// Ended through the base class, a session still cancels its timers and tells its
// handler: nothing keeps it alive afterwards, although its heartbeat is long.
TEST(SessionDisconnect, EndedThroughTheBaseClassLikeAnyOtherWay)
{
    Loop loop;
    loop.Start();
    CRecordingHandler handler;
    AcceptedSession s(loop, &handler, 600);
    std::weak_ptr<CServerConnection> weak = s.session;
    loop.Call([&] {
        CTcpConnection& base = *s.session;
        base.Disconnect();
        s.session.reset();
        return 0;
    });
    EXPECT_EQ(handler.Reasons(), std::vector<std::string>{""});
    EXPECT_TRUE(WaitFor([&] { return weak.expired(); }, std::chrono::seconds(5)));
    EXPECT_EQ(ReadExactly(s.peer, 1), "");  // end of stream
}

// Requests from several threads at once, while the network thread sends
// heartbeats of its own, reach the peer as whole frames: every frame is a
// heartbeat or one thread's message, and each thread's messages come in the
// order it sent them.
TEST(SessionSending, FramesFromSeveralThreadsAndHeartbeatsStayWholeAndInOrder)
{
    Loop loop;
    loop.Start();
    CRecordingHandler handler;
    AcceptedSession s(loop, &handler, 600);
    CFramePeer peer(s.peer);
    const int kThreads = 3, kMessages = 2000;
    auto message = [](int thread, int seq) {
        std::string m = std::to_string(thread) + ":" + std::to_string(seq) + ":";
        return m + std::string(static_cast<size_t>(seq % 300), static_cast<char>('a' + thread));
    };
    std::atomic<bool> sending{true};
    std::atomic<int> heartbeats{0};
    std::function<void()> beat = [&] {
        if (!sending.load()) return;
        s.session->SendHeartbeatMessage();
        ++heartbeats;
        boost::asio::post(loop.io, beat);
    };
    boost::asio::post(loop.io, beat);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kMessages; ++i) {
                const std::string m = message(t, i);
                ASSERT_EQ(s.session->SendMessage(m.data(), static_cast<unsigned>(m.size())), 0);
            }
        });
    for (auto& t : threads) t.join();
    loop.Call([&] {
        sending = false;
        return 0;
    });
    ASSERT_TRUE(WaitFor(
        [&] {
            return peer.Frames().size() >= size_t(kThreads) * kMessages + size_t(heartbeats.load());
        },
        std::chrono::seconds(10)));
    int next[kThreads] = {};
    size_t beats = 0;
    for (const CFramePeer::Frame& f : peer.Frames()) {
        if (f.bytes == HeartbeatFrame()) {
            ++beats;
            continue;
        }
        const std::string body = f.bytes.substr(4);
        const int t = body[0] - '0';
        ASSERT_TRUE(t >= 0 && t < kThreads) << body.substr(0, 20);
        ASSERT_EQ(f.bytes, LengthPrefix(static_cast<unsigned>(body.size())) + message(t, next[t]))
            << "thread " << t << " message " << next[t];
        ++next[t];
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kMessages);
    EXPECT_EQ(beats, size_t(heartbeats.load()));
    EXPECT_GT(beats, 0u);
    loop.Call([&] {
        s.session->Disconnect("test over");
        return 0;
    });
}
