// Helpers of the network tests: an io_context on its own thread, a loopback
// listener and blocking peer sockets.
#ifndef TESTS_NET_NETTESTUTIL_H
#define TESTS_NET_NETTESTUTIL_H

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>

namespace nettest {

using boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// An io_context run by one thread until Join().
class Loop {
public:
    Loop() : m_work(boost::asio::make_work_guard(io)) {}
    ~Loop() { Join(); }
    void Start()
    {
        m_thread = std::thread([this] { io.run(); });
    }
    // Runs f on the loop thread and waits for it.
    template <class F>
    auto Call(F f) -> decltype(f())
    {
        std::packaged_task<decltype(f())()> task(f);
        auto result = task.get_future();
        boost::asio::post(io, [&task] { task(); });
        return result.get();
    }
    void Join()
    {
        m_work.reset();
        io.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    boost::asio::io_context io;

private:
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::thread m_thread;
};

// Waits up to timeout for pred to hold, polling.
inline bool WaitFor(std::function<bool()> pred, std::chrono::milliseconds timeout)
{
    auto end = Clock::now() + timeout;
    while (!pred()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A listening socket on 127.0.0.1 with an ephemeral port, served by blocking calls.
class Listener {
public:
    Listener() : acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)) {}
    unsigned short Port() const { return acceptor.local_endpoint().port(); }
    std::string Address() const { return "127.0.0.1:" + std::to_string(Port()); }
    tcp::socket Accept()
    {
        tcp::socket s(io);
        acceptor.accept(s);
        return s;
    }
    boost::asio::io_context io;
    tcp::acceptor acceptor;
};

// A loopback listener whose queue is full: a connection request to it gets no
// answer, so a connect neither succeeds nor fails for a long time.
class BlackHole {
public:
    BlackHole() : acceptor(io), filler(io)
    {
        tcp::endpoint any(boost::asio::ip::address_v4::loopback(), 0);
        acceptor.open(any.protocol());
        acceptor.bind(any);
        acceptor.listen(0);  // room for one connection, never accepted
        filler.connect(acceptor.local_endpoint());
    }
    std::string Address() const
    {
        return "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());
    }
    boost::asio::io_context io;
    tcp::acceptor acceptor;
    tcp::socket filler;
};

// A loopback port that nobody listens on (bound once, then released).
inline unsigned short ClosedPort()
{
    boost::asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    return a.local_endpoint().port();
}

// Reads exactly n bytes; returns fewer on end of stream or error.
inline std::string ReadExactly(tcp::socket& s, size_t n)
{
    std::string out(n, '\0');
    boost::system::error_code ec;
    size_t got = boost::asio::read(s, boost::asio::buffer(&out[0], n), ec);
    out.resize(got);
    return out;
}

// Makes the next close send a reset instead of a normal end of stream.
inline void SetLingerReset(tcp::socket& s)
{
    s.set_option(boost::asio::socket_base::linger(true, 0));
}

}  // namespace nettest

#endif
