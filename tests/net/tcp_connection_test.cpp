// CTcpConnection on loopback: sending from any thread with the queue behind it,
// disconnection reporting and the exported buffer sizes.
#include <atomic>
#include <thread>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "TCPIP/TcpConnection.h"
#include "tests/support/NetTestUtil.h"

using namespace nettest;

namespace {

class CTestConnection : public CTcpConnection {
public:
    CTestConnection(boost::asio::io_context& io, unsigned int sendsiz, unsigned int recvsiz)
        : CTcpConnection(io, sendsiz, recvsiz)
    {}
    void HandleDisconnected(const char* reason) override
    {
        lastReason = reason;
        ++disconnects;
    }
    int HandleInput(const char* buf, unsigned int len) override
    {
        received.append(buf, len);
        return 0;
    }
    std::atomic<int> disconnects{0};
    std::string lastReason = "unset";
    std::string received;
};

// A connection whose socket is connected to a blocking peer socket.
struct Pair {
    explicit Pair(boost::asio::io_context& io, unsigned int sendsiz = 0, unsigned int recvsiz = 0)
        : conn(std::make_shared<CTestConnection>(io, sendsiz, recvsiz)),
          peer(listener.io)
    {
        conn->Socket().connect(listener.acceptor.local_endpoint());
        peer = listener.Accept();
    }
    Listener listener;
    std::shared_ptr<CTestConnection> conn;
    tcp::socket peer;
};

std::string Pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return s;
}

}  // namespace

// With nothing queued, Send writes on the caller's own thread: the peer has the
// bytes although no thread runs the io_context, and nothing stays queued.
TEST(TcpConnection, SendWritesOnTheCallersThreadWhenNothingIsQueued)
{
    boost::asio::io_context io;
    Pair p(io, 16, 64);
    p.conn->HandleConnected();
    std::string data = Pattern(100, 0);  // more than the 16-byte queue
    p.conn->Send(data.data(), 40);
    p.conn->Send(data.data() + 40, 10, data.data() + 50, 50);  // head and body, one piece
    EXPECT_EQ(p.conn->GetSendLen(), 0u);
    EXPECT_EQ(p.conn->GetSendSize(), 16u);
    EXPECT_EQ(ReadExactly(p.peer, 100), data);
    p.conn->Disconnect();
}

// What a full socket does not take is queued (the ring grows past its 16 bytes
// only because it must) and written by the network thread as the peer reads;
// later sends go behind it, so the peer reads one unbroken stream in order.
TEST(TcpConnection, FullSocketQueuesTheRestForTheNetworkThread)
{
    Loop loop;
    Pair p(loop.io, 16, 64);
    boost::asio::socket_base::send_buffer_size small(4096);
    p.conn->Socket().set_option(small);
    loop.Start();
    loop.Call([&] {
        p.conn->HandleConnected();
        return 0;
    });
    std::string all;
    for (int i = 0; i < 40; ++i) {  // 40 x 64 KiB: far more than the socket holds
        std::string piece = Pattern(64 << 10, static_cast<unsigned>(i));
        p.conn->Send(piece.data(), static_cast<unsigned>(piece.size()));
        all += piece;
    }
    EXPECT_GT(p.conn->GetSendLen(), 0u);
    EXPECT_GT(p.conn->GetSendSize(), 16u);
    EXPECT_EQ(ReadExactly(p.peer, all.size()), all);
    EXPECT_TRUE(WaitFor([&] { return p.conn->GetSendLen() == 0; }, std::chrono::seconds(5)));
    loop.Call([&] {
        p.conn->Disconnect();
        return 0;
    });
}

// Several threads and the network thread send at once through a 16-byte ring:
// every piece arrives whole, each thread's pieces in the order it sent them.
TEST(TcpConnection, SendersOnSeveralThreadsNeverInterleave)
{
    Loop loop;
    Pair p(loop.io, 16, 64);
    loop.Start();
    loop.Call([&] {
        p.conn->HandleConnected();
        return 0;
    });
    const int kThreads = 4, kPieces = 3000;
    // A piece: 'T', thread, sequence (4 digits), 'a'..: length from the sequence.
    auto piece = [](int thread, int seq) {
        std::string s = "<" + std::to_string(thread) + ":" + std::to_string(seq) + ":";
        s += std::string(static_cast<size_t>(seq % 50), static_cast<char>('a' + thread));
        return s + ">";
    };
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < kPieces; ++i) {
                const std::string s = piece(t, i);
                if (t == 0)  // thread 0's pieces go out from the network thread
                    boost::asio::post(loop.io, [&p, s] {
                        p.conn->Send(s.data(), static_cast<unsigned>(s.size()));
                    });
                else
                    p.conn->Send(s.data(), static_cast<unsigned>(s.size()));
            }
        });
    size_t total = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPieces; ++i) total += piece(t, i).size();
    const std::string stream = ReadExactly(p.peer, total);
    for (auto& t : senders) t.join();
    int next[kThreads] = {};
    size_t at = 0;
    while (at < stream.size()) {
        ASSERT_EQ(stream[at], '<') << "at " << at;
        const size_t colon = stream.find(':', at);
        const int t = std::stoi(stream.substr(at + 1, colon - at - 1));
        ASSERT_TRUE(t >= 0 && t < kThreads);
        const std::string expected = piece(t, next[t]++);
        ASSERT_EQ(stream.compare(at, expected.size(), expected), 0) << "thread " << t;
        at += expected.size();
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPieces);
    loop.Call([&] {
        p.conn->Disconnect();
        return 0;
    });
}

TEST(TcpConnection, ReceivesAndReportsPeerCloseOnce)
{
    Loop loop;
    Pair p(loop.io, 0, 8);  // an 8-byte receive buffer makes several reads
    loop.Start();
    loop.Call([&] {
        p.conn->HandleConnected();
        return 0;
    });
    std::string data = Pattern(100, 3);
    boost::asio::write(p.peer, boost::asio::buffer(data));
    p.peer.close();
    ASSERT_TRUE(WaitFor([&] { return p.conn->disconnects.load() > 0; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loop.Call([&] {
        EXPECT_EQ(p.conn->received, data);
        EXPECT_EQ(p.conn->disconnects.load(), 1);
        EXPECT_EQ(p.conn->lastReason, "");
        EXPECT_TRUE(p.conn->IsDead());
        EXPECT_FALSE(p.conn->IsConnected());
        EXPECT_STREQ(p.conn->RemoteIP(), "127.0.0.1");
        return 0;
    });
}

// A reset while a large write waits for room fails the write and the pending
// read; the subclass hears of it once.
TEST(TcpConnection, WriteAndReadErrorGiveOneDisconnection)
{
    Loop loop;
    Pair p(loop.io, 1 << 16, 1024);
    loop.Start();
    std::string big(8 << 20, 'x');
    loop.Call([&] {
        p.conn->HandleConnected();
        p.conn->Send(big.data(), static_cast<unsigned>(big.size()));
        return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(p.conn->GetSendLen(), 0u);  // queued: the socket is full
    SetLingerReset(p.peer);
    p.peer.close();
    ASSERT_TRUE(WaitFor([&] { return p.conn->disconnects.load() > 0; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(p.conn->disconnects.load(), 1);
    // Bytes given to a dead connection are not queued.
    const unsigned before = p.conn->GetSendLen();
    p.conn->Send("abc", 3);
    EXPECT_EQ(p.conn->GetSendLen(), before);
}

// Disconnect reports the end once, with its reason; the pending read ends as
// cancelled and reaches no hook, and the object lives until that handler has gone.
TEST(TcpConnection, DisconnectReportsOnceAndCancelsThePendingRead)
{
    Loop loop;
    Pair p(loop.io);
    loop.Start();
    std::weak_ptr<CTestConnection> weak = p.conn;
    loop.Call([&] {
        p.conn->HandleConnected();
        p.conn->Disconnect("closing");
        p.conn->Disconnect("again");
        EXPECT_EQ(p.conn->disconnects.load(), 1);
        EXPECT_EQ(p.conn->lastReason, "closing");
        p.conn.reset();  // only the pending read holds it now
        return 0;
    });
    ASSERT_TRUE(WaitFor([&] { return weak.expired(); }, std::chrono::seconds(5)));
    boost::system::error_code ec;
    char c;
    EXPECT_EQ(p.peer.read_some(boost::asio::buffer(&c, 1), ec), 0u);
    EXPECT_EQ(ec, boost::asio::error::eof);
}

// The peer address is kept whole, also in its longer IPv6 forms (a v4-mapped
// address has 16 characters).
TEST(TcpConnection, KeepsTheWholeIPv6PeerAddress)
{
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v6::any(), 0));
    auto conn = std::make_shared<CTestConnection>(io, 0, 64);
    boost::system::error_code ec;
    conn->Socket().connect(tcp::endpoint(boost::asio::ip::make_address("::ffff:127.0.0.1"),
                                         acceptor.local_endpoint().port()),
                           ec);
    if (ec) GTEST_SKIP() << "no IPv6 here: " << ec.message();
    tcp::socket peer(io);
    acceptor.accept(peer);
    conn->HandleConnected();
    EXPECT_STREQ(conn->RemoteIP(), "::ffff:127.0.0.1");
    conn->Disconnect();
}

// The sizes come from the exported variables unless given. This executable is
// linked normally, so its writes land in its own copy of the variables; the
// library reads them only because the two stay interposable.
TEST(TcpConnection, LibrarySeesSizesWrittenByTheApplication)
{
    boost::asio::io_context io;
    CTestConnection given(io, 16, 32);
    EXPECT_EQ(given.GetSendSize(), 16u);
    EXPECT_EQ(given.GetRecvSize(), 32u);
    int snd = nTcpSndSiz, rcv = nTcpRcvSiz;
    EXPECT_EQ(snd, 10485760);
    EXPECT_EQ(rcv, 1048576);
    nTcpRcvSiz = 4096;  // written by the application, read by the library
    nTcpSndSiz = -1;    // nonsense falls back to the default
    CTestConnection defaults(io, 0, 0);
    EXPECT_EQ(defaults.GetRecvSize(), 4096u);
    EXPECT_EQ(defaults.GetSendSize(), 10485760u);
    nTcpSndSiz = snd;
    nTcpRcvSiz = rcv;
}
