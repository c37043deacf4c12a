// CTcpConnection on loopback: the chunked send queue, disconnection reporting
// and the exported buffer sizes.
#include <atomic>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TCPIP/TcpConnection.h"
#include "tests/net/NetTestUtil.h"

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

// Chunk size 16: 10 + 10 bytes fill the first chunk's last 6 bytes and start a
// second chunk; the writes are 10, then 6 up to the chunk end, then 4 from the
// start of the second chunk, which is all that stays allocated.
TEST(TcpConnection, SendQueueWritesPiecesUpToChunkBoundaries)
{
    boost::asio::io_context io;
    Pair p(io, 16, 64);
    p.conn->HandleConnected();
    std::string data = Pattern(20, 0);
    p.conn->Send(data.data(), 10);
    p.conn->Send(data.data() + 10, 10);
    EXPECT_EQ(p.conn->GetSendChunkCount(), 2u);
    EXPECT_EQ(p.conn->GetSendLen(), 20u);
    EXPECT_EQ(p.conn->GetSendPos(), 0u);

    struct State {
        unsigned pos, len;
        size_t chunks;
    };
    const State expected[] = {{10, 10, 2}, {0, 4, 1}, {0, 0, 1}};
    for (const State& e : expected) {
        ASSERT_EQ(io.run_one(), 1u);
        EXPECT_EQ(p.conn->GetSendPos(), e.pos);
        EXPECT_EQ(p.conn->GetSendLen(), e.len);
        EXPECT_EQ(p.conn->GetSendChunkCount(), e.chunks);
    }
    EXPECT_EQ(ReadExactly(p.peer, 20), data);

    // An emptied queue starts again at the start of the one kept chunk.
    p.conn->Send(data.data(), 5);
    EXPECT_EQ(p.conn->GetSendPos(), 0u);
    EXPECT_EQ(p.conn->GetSendLen(), 5u);
    ASSERT_EQ(io.run_one(), 1u);
    EXPECT_EQ(ReadExactly(p.peer, 5), data.substr(0, 5));
    p.conn->Disconnect();
}

// Many sends of random sizes through 16-byte chunks reach the peer as one
// unbroken stream, in order, while writes are in flight.
TEST(TcpConnection, SmallChunksCarryARandomStreamIntact)
{
    Loop loop;
    Pair p(loop.io, 16, 64);
    loop.Start();
    std::mt19937 rng(7);
    std::string all;
    loop.Call([&] {
        p.conn->HandleConnected();
        for (int i = 0; i < 2000; ++i) {
            std::string piece = Pattern(rng() % 70, static_cast<unsigned>(i));
            p.conn->Send(piece.data(), static_cast<unsigned>(piece.size()));
            all += piece;
        }
        return 0;
    });
    EXPECT_EQ(ReadExactly(p.peer, all.size()), all);
    ASSERT_TRUE(WaitFor([&] { return loop.Call([&] { return p.conn->GetSendLen() == 0; }); },
                        std::chrono::seconds(5)));
    EXPECT_EQ(loop.Call([&] { return p.conn->GetSendChunkCount(); }), 1u);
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

// A reset while a large write is blocked fails the write and the pending read;
// the subclass hears of it once.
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
    EXPECT_GT(loop.Call([&] { return p.conn->GetSendLen(); }), 0u);  // the write is in flight
    SetLingerReset(p.peer);
    p.peer.close();
    ASSERT_TRUE(WaitFor([&] { return p.conn->disconnects.load() > 0; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(p.conn->disconnects.load(), 1);
    // Bytes given to a dead connection are not queued.
    loop.Call([&] {
        unsigned before = p.conn->GetSendLen();
        p.conn->Send("abc", 3);
        EXPECT_EQ(p.conn->GetSendLen(), before);
        return 0;
    });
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
