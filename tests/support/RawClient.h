// A KVEX client on a plain socket for the tests that must send what no client
// library would (bad frames, silence, arbitrary packages) or that talk to the
// kvexsim program: frames written and read byte by byte with the helpers of
// tests/support/KvexScript.h, every read bounded in time.
#ifndef TESTS_SIM_E2E_RAWCLIENT_H
#define TESTS_SIM_E2E_RAWCLIENT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

#include "tests/support/KvexScript.h"

namespace sime2e {

class CRawClient {
public:
    enum Result { kFrame, kClosed, kTimeout };

    CRawClient(const std::string& host, unsigned short port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        if (m_fd < 0 || ::inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1 ||
            ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (m_fd >= 0) ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CRawClient()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    bool Connected() const { return m_fd >= 0; }

    // Sends all bytes; false once the connection is gone.
    bool Send(const std::string& bytes)
    {
        size_t done = 0;
        while (m_fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return m_fd >= 0;
    }

    // The next whole frame's message (without its length prefix).
    Result Read(std::string& message, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (m_in.size() >= 4) {
                const size_t len = kvexscript::ReadBe(m_in, 0, 4);
                if (m_in.size() >= 4 + len) {
                    message = m_in.substr(4, len);
                    m_in.erase(0, 4 + len);
                    return kFrame;
                }
            }
            if (m_closed || m_fd < 0) return kClosed;
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  end - std::chrono::steady_clock::now())
                                                  .count());
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, left > 0 ? left : 0) <= 0) {
                if (left <= 0) return kTimeout;
                continue;
            }
            char buf[65536];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                m_closed = true;
            } else {
                m_in.append(buf, static_cast<size_t>(n));
            }
        }
    }

    // The next package that is not a heartbeat.
    Result ReadPackage(kvexscript::Request& package, int ms, int* heartbeats = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  end - std::chrono::steady_clock::now())
                                                  .count());
            std::string message;
            const Result r = Read(message, left > 0 ? left : 0);
            if (r != kFrame) return r;
            package = kvexscript::ParseApi(message);
            if (package.service != 0) return kFrame;
            if (heartbeats) ++*heartbeats;
        }
    }

    // Reads and drops whatever arrives until the server closes the connection;
    // false when it is still open after ms.
    bool WaitClosed(int ms, int* heartbeats = nullptr)
    {
        kvexscript::Request package;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  end - std::chrono::steady_clock::now())
                                                  .count());
            const Result r = ReadPackage(package, left > 0 ? left : 0, heartbeats);
            if (r == kClosed) return true;
            if (r == kTimeout) return false;
        }
    }

    // Drops what has arrived so far without waiting; returns how many frames.
    int Drain()
    {
        int n = 0;
        std::string message;
        while (Read(message, 0) == kFrame) ++n;
        return n;
    }

    // Logs in (trade and quote services alike) and returns the answer's RspNo,
    // or -1000 when no answer came.
    int Login(const std::string& investor, const std::string& password, uint32_t requestId = 1)
    {
        using namespace kvexscript;
        if (!Send(Frame(
                Api(116, requestId, 0, Field(1032, Text(1034, investor) + Text(1035, password))))))
            return -1000;
        for (;;) {
            Request answer;
            if (ReadPackage(answer, 5000) != kFrame) return -1000;
            if (answer.service == 117 && answer.requestId == requestId) return RspNo(answer);
        }
    }

    // RspNo of an answer's result part; -1000 without one.
    static int RspNo(const kvexscript::Request& answer)
    {
        bool found = false;
        const std::string info = kvexscript::Find(answer.body, 1025, &found);
        if (!found) return -1000;
        const std::string no = kvexscript::Find(info, 1026, &found);
        if (!found || no.size() != 2) return -1000;
        return static_cast<int16_t>(kvexscript::ReadBe(no, 0, 2));
    }

    static std::string Heartbeat() { return kvexscript::Frame(kvexscript::Api(0, 0, 0, "")); }

private:
    int m_fd = -1;
    bool m_closed = false;
    std::string m_in;
};

}  // namespace sime2e

#endif
