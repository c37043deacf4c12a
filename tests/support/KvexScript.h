// Test support shared by the test folders: KVEX messages written and read byte
// by byte, independent of the project's codec (so a fault there cannot hide in
// the expectation), and a scripted KVEX server on loopback that records every
// request and answers it with what the test's script returns.
//
//   Field/Text/Char/I16/I32/I64/Dbl/List/RspInfo/Api/Frame   build
//   ReadBe/Find/Numbers/Records/ParseApi/FlowEntries          read
//   ScriptedServer                                            serve
#ifndef TESTS_SUPPORT_KVEXSCRIPT_H
#define TESTS_SUPPORT_KVEXSCRIPT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvexscript {

inline std::string Be(uint64_t v, int bytes)
{
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// One field: number, empty attribute part, value length, value.
inline std::string Field(uint16_t no, const std::string& value)
{
    return Be(no, 2) + Be(0, 2) + Be(value.size(), 4) + value;
}
inline std::string Text(uint16_t no, const std::string& v) { return Field(no, v); }
inline std::string Char(uint16_t no, char c) { return Field(no, std::string(1, c)); }
inline std::string I16(uint16_t no, int16_t v)
{
    return Field(no, Be(static_cast<uint16_t>(v), 2));
}
inline std::string I32(uint16_t no, int32_t v)
{
    return Field(no, Be(static_cast<uint32_t>(v), 4));
}
inline std::string I64(uint16_t no, int64_t v)
{
    return Field(no, Be(static_cast<uint64_t>(v), 8));
}
inline std::string Dbl(uint16_t no, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Field(no, Be(bits, 8));
}

// A list: each record prefixed with its length.
inline std::string List(uint16_t no, const std::vector<std::string>& records)
{
    std::string value;
    for (const std::string& r : records) value += Be(r.size(), 4) + r;
    return Field(no, value);
}

// The result part of an answer (field set 1025).
inline std::string RspInfo(int16_t no, const std::string& desc)
{
    return Field(1025, I16(1026, no) + Text(1027, desc));
}

// A whole API package: head 1009 (service, request id, end flag) and body 1010.
inline std::string Api(uint16_t service, uint32_t requestId, uint32_t endFlag,
                       const std::string& body)
{
    return Field(1009, I16(1008, static_cast<int16_t>(service)) +
                           I32(1003, static_cast<int32_t>(requestId)) +
                           I32(1004, static_cast<int32_t>(endFlag))) +
           Field(1010, body);
}

inline std::string Frame(const std::string& message) { return Be(message.size(), 4) + message; }

inline uint64_t ReadBe(const std::string& s, size_t pos, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(s[pos + i]);
    return v;
}

// Value of the first field numbered no in a run of fields; found tells whether it was.
inline std::string Find(const std::string& fields, uint16_t no, bool* found = nullptr)
{
    size_t pos = 0;
    while (pos + 8 <= fields.size()) {
        uint16_t n = static_cast<uint16_t>(ReadBe(fields, pos, 2));
        size_t attr = ReadBe(fields, pos + 2, 2);
        if (pos + 8 + attr > fields.size()) break;
        size_t len = ReadBe(fields, pos + 4 + attr, 4);
        size_t start = pos + 8 + attr;
        if (start + len > fields.size()) break;
        if (n == no) {
            if (found) *found = true;
            return fields.substr(start, len);
        }
        pos = start + len;
    }
    if (found) *found = false;
    return std::string();
}

// Numbers of the fields of a run, in order (a field cut short ends the run).
inline std::vector<uint16_t> Numbers(const std::string& fields)
{
    std::vector<uint16_t> out;
    size_t pos = 0;
    while (pos + 8 <= fields.size()) {
        const size_t attr = ReadBe(fields, pos + 2, 2);
        if (pos + 8 + attr > fields.size()) break;
        const size_t len = ReadBe(fields, pos + 4 + attr, 4);
        if (pos + 8 + attr + len > fields.size()) break;
        out.push_back(static_cast<uint16_t>(ReadBe(fields, pos, 2)));
        pos += 8 + attr + len;
    }
    return out;
}

// The records of a list's value, each without its length word (a record cut
// short ends the list).
inline std::vector<std::string> Records(const std::string& list)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos + 4 <= list.size()) {
        const size_t len = ReadBe(list, pos, 4);
        if (pos + 4 + len > list.size()) break;
        out.push_back(list.substr(pos + 4, len));
        pos += 4 + len;
    }
    return out;
}

// The entries of a flow subscription list (1014) or of its answer (1016): each
// record's FlowID (1002) and PkgNo (1005), both four-byte numbers (a value of
// another width reads as 0).
inline std::vector<std::pair<int32_t, int32_t>> FlowEntries(const std::string& list)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const std::string& r : Records(list)) {
        const std::string flow = Find(r, 1002), pkg = Find(r, 1005);
        out.emplace_back(static_cast<int32_t>(flow.size() == 4 ? ReadBe(flow, 0, 4) : 0),
                         static_cast<int32_t>(pkg.size() == 4 ? ReadBe(pkg, 0, 4) : 0));
    }
    return out;
}

// A request as the server received it.
struct Request {
    uint16_t service = 0;
    uint32_t requestId = 0;
    uint32_t endFlag = 0;
    std::string body;  // value of the ApiBody field
};

inline Request ParseApi(const std::string& message)
{
    Request r;
    std::string head = Find(message, 1009);
    r.service = static_cast<uint16_t>(ReadBe(Find(head, 1008) + std::string(2, '\0'), 0, 2));
    r.requestId = static_cast<uint32_t>(ReadBe(Find(head, 1003) + std::string(4, '\0'), 0, 4));
    r.endFlag = static_cast<uint32_t>(ReadBe(Find(head, 1004) + std::string(4, '\0'), 0, 4));
    r.body = Find(message, 1010);
    return r;
}

// A server on 127.0.0.1 with an ephemeral port. It accepts one connection at a
// time; for each request frame (heartbeats included) it calls the script, whose
// returned bytes are sent back (no script: nothing is answered, the test pushes
// what it wants). OnAccept's bytes are sent right after a connect. The script
// and OnAccept run on the server's thread.
class ScriptedServer {
public:
    typedef std::function<std::string(const Request&)> Script;

    explicit ScriptedServer(Script script = nullptr,
                            std::function<std::string()> onAccept = nullptr)
        : m_script(std::move(script)),
          m_onAccept(std::move(onAccept))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Loop(); });
    }

    ~ScriptedServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    unsigned short Port() const { return m_port; }

    // Sends bytes to the current connection from the test thread.
    void Push(const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_conn >= 0) SendAll(m_conn, bytes);
    }

    // Closes the current connection (the client sees the peer go away).
    void Drop()
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_conn >= 0) ::shutdown(m_conn, SHUT_RDWR);
    }

    // Requests received so far (heartbeats excluded).
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    int Accepted() const { return m_accepted; }

    // Waits until n connections have been accepted. A client may see its connect
    // complete before the server has accepted it; bytes pushed before then would
    // have no connection to go to.
    bool WaitAccepted(int n, int ms = 5000)
    {
        for (int waited = 0; m_accepted < n; waited += 5) {
            if (waited >= ms) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Waits until n requests (heartbeats excluded) have arrived.
    bool WaitRequests(size_t n, int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms),
                             [&] { return m_requests.size() >= n; });
    }

    // Takes the first request of this service not taken before, waiting for it.
    bool TakeRequest(uint16_t service, Request& out, int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (size_t i = 0; i < m_requests.size(); ++i)
                if (m_requests[i].service == service && !m_taken[i]) {
                    m_taken[i] = true;
                    out = m_requests[i];
                    return true;
                }
            return false;
        });
    }

    // Waits until as many connections have been accepted and closed.
    bool WaitSessions(int connects, int disconnects, int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms),
                             [&] { return m_accepted >= connects && m_closed >= disconnects; });
    }
    int Closed() const { return m_closed; }

private:
    static void SendAll(int fd, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    void Loop()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            {
                std::lock_guard<std::mutex> lock(m_sendMutex);
                m_conn = fd;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_accepted;
                m_cv.notify_all();
            }
            if (m_onAccept) Push(m_onAccept());
            Serve(fd);
            {
                std::lock_guard<std::mutex> lock(m_sendMutex);
                m_conn = -1;
            }
            ::close(fd);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_closed;
                m_cv.notify_all();
            }
        }
    }

    void Serve(int fd)
    {
        std::string in;
        char buf[65536];
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<size_t>(n));
            while (in.size() >= 4) {
                size_t len = ReadBe(in, 0, 4);
                if (in.size() < 4 + len) break;
                Request r = ParseApi(in.substr(4, len));
                in.erase(0, 4 + len);
                if (r.service != 0) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(r);
                    m_taken.push_back(false);
                    m_cv.notify_all();
                }
                std::string reply = m_script ? m_script(r) : std::string();
                if (!reply.empty()) Push(reply);
            }
        }
    }

    Script m_script;
    std::function<std::string()> m_onAccept;
    int m_listen = -1;
    int m_conn = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_closed{0};
    std::mutex m_sendMutex;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Request> m_requests;
    std::vector<bool> m_taken;  // by request, taken by TakeRequest
    std::thread m_thread;
};

}  // namespace kvexscript

#endif
