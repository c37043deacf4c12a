// Compare rows of one run, not absolute times:
//  - BM_Memcpy vs BM_SessionFraming: cutting 1 MiB of 200-byte frames into
//    packages and dispatching them, against copying the same bytes once.
//  - BM_RawPingPong vs BM_SessionRoundTrip: one request and its echo over
//    loopback, raw blocking sockets against two sessions on one io_context.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>

#include "session/APIPackage.h"
#include "session/ServerConnection.h"

using boost::asio::ip::tcp;

namespace {

const unsigned int kFrameBody = 196;
const size_t kStreamBytes = 1 << 20;

std::string FrameStream()
{
    char body[kFrameBody];
    CAPIPackage package;
    package.Init(122, 7, 0, body, sizeof(body));
    std::string one(4, '\0');
    // The length word is big-endian; the package fits in the 196-byte body buffer, so only its low
    // byte is set and the other three stay zero.
    one[3] = static_cast<char>(package.GetLength());
    one.append(package.GetBuffer(), package.GetLength());
    std::string stream;
    while (stream.size() + one.size() <= kStreamBytes) stream += one;
    return stream;
}

class CCountingHandler : public CSessionHandler {
public:
    int HandlePackage(CServerConnection&, CAPIPackage& package) override
    {
        // Summing service numbers gives the dispatch a result the compiler must keep; with service
        // 122 the count grows by 122 per package.
        count += package.GetServiceNo();
        return 0;
    }
    unsigned long count = 0;
};

// Copies the same whole-frame stream as the framing benchmark below, so the two rows compare the
// session's work per byte against a single copy.
void BM_Memcpy(benchmark::State& state)
{
    std::string stream = FrameStream();
    std::vector<char> out(stream.size());
    for (auto _ : state) {
        std::memcpy(out.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Memcpy);

void BM_SessionFraming(benchmark::State& state)
{
    std::string stream = FrameStream();
    boost::asio::io_context io;
    CCountingHandler handler;
    auto session = CServerConnection::Create(io, &handler, 0, 64, 64);
    // 65536 is not a multiple of 200, so the 328th frame straddles the first and second reads; the
    // last of the 16 reads carries 65360 bytes.
    const size_t read = 65536;  // reads cut frames at arbitrary points
    for (auto _ : state) {
        // Every iteration feeds the whole stream; the session must carry a partial frame over to
        // the next call to rebuild it.
        for (size_t pos = 0; pos < stream.size(); pos += read) {
            size_t n = std::min(read, stream.size() - pos);
            session->HandleInput(stream.data() + pos, static_cast<unsigned int>(n));
        }
    }
    benchmark::DoNotOptimize(handler.count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_SessionFraming);

const int kTrips = 1000;  // round trips per iteration, so thread hand-offs are amortised

void BM_RawPingPong(benchmark::State& state)
{
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    tcp::socket client(io), server(io);
    client.connect(acceptor.local_endpoint());
    acceptor.accept(server);
    // The echo thread blocks until exactly 54 bytes arrive and writes them back; any short read or
    // error ends its loop.
    std::thread echo([&] {
        char buf[54];
        boost::system::error_code ec;
        while (boost::asio::read(server, boost::asio::buffer(buf), ec) == sizeof(buf))
            boost::asio::write(server, boost::asio::buffer(buf), ec);
    });
    char buf[54] = {};
    for (auto _ : state) {
        // One iteration is kTrips strictly sequential round trips: each write waits for the full
        // 54-byte echo before the next.
        for (int i = 0; i < kTrips; ++i) {
            boost::asio::write(client, boost::asio::buffer(buf));
            boost::asio::read(client, boost::asio::buffer(buf));
        }
    }
    // Closing the client makes the echo thread's read fail, which is what lets the join return.
    client.close();
    echo.join();
    state.SetItemsProcessed(state.iterations() * kTrips);
}
BENCHMARK(BM_RawPingPong)->UseRealTime();

// The server side echoes every package.
class CEchoHandler : public CSessionHandler {
public:
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override
    {
        return session.SendMessage(package.GetBuffer(), package.GetLength());
    }
};

// The client side sends the next heartbeat-sized request when the echo
// arrives, kTrips times, then wakes the benchmark thread.
class CPingHandler : public CSessionHandler {
public:
    int HandlePackage(CServerConnection& session, CAPIPackage&) override
    {
        // The first request is posted by the benchmark thread, so 999 more requests here make
        // kTrips round trips in all; only the last one takes the lock and signals.
        if (++answers < kTrips) return session.SendHeartbeatMessage();
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        cv.notify_one();
        return 0;
    }
    int answers = 0;
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
};

void BM_SessionRoundTrip(benchmark::State& state)
{
    boost::asio::io_context clientIo, serverIo;
    // Work guards keep run() from returning while no work is queued, before the first request of
    // each iteration is posted.
    auto clientWork = boost::asio::make_work_guard(clientIo);
    auto serverWork = boost::asio::make_work_guard(serverIo);
    tcp::acceptor acceptor(serverIo, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    tcp::socket client(clientIo), server(serverIo);
    client.connect(acceptor.local_endpoint());
    acceptor.accept(server);
    CEchoHandler echo;
    CPingHandler ping;
    auto serverSession = CServerConnection::StartAccepted(serverIo, std::move(server), &echo, 0);
    auto clientSession = CServerConnection::StartAccepted(clientIo, std::move(client), &ping, 0);
    std::thread serverLoop([&] { serverIo.run(); });
    std::thread clientLoop([&] { clientIo.run(); });
    for (auto _ : state) {
        // Reset before the post, so the client's loop thread sees a fresh count when the first
        // echo arrives.
        ping.answers = 0;
        ping.done = false;
        boost::asio::post(clientIo, [&] { clientSession->SendHeartbeatMessage(); });
        std::unique_lock<std::mutex> lock(ping.mutex);
        ping.cv.wait(lock, [&] { return ping.done; });
    }
    // Each disconnect runs on its own session's loop thread; dropping the guards then lets both
    // run() calls return so the joins finish.
    boost::asio::post(clientIo, [&] { clientSession->Disconnect("done"); });
    boost::asio::post(serverIo, [&] { serverSession->Disconnect("done"); });
    clientWork.reset();
    serverWork.reset();
    clientLoop.join();
    serverLoop.join();
    state.SetItemsProcessed(state.iterations() * kTrips);
}
BENCHMARK(BM_SessionRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
