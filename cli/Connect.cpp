#include "cli/Connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace zenka {

namespace {

// Connects one socket to addr within ms; 0 or the errno of the failure
// (ETIMEDOUT when the time ran out).
int TryConnect(const addrinfo& addr, int ms)
{
    // Non-blocking so the connect can be bounded by poll; the socket exists only for the probe and
    // is closed whatever the outcome.
    const int fd =
        ::socket(addr.ai_family, addr.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, addr.ai_protocol);
    if (fd < 0) return errno;
    int error = 0;
    if (::connect(fd, addr.ai_addr, addr.ai_addrlen) != 0) {
        error = errno;
        // EINPROGRESS means the connect goes on in the background: poll waits up to ms for the
        // socket to become writable, retrying after a signal, and SO_ERROR then gives the
        // connect's own result (0 on success).
        if (error == EINPROGRESS) {
            pollfd p = {fd, POLLOUT, 0};
            int n;
            do n = ::poll(&p, 1, ms);
            while (n < 0 && errno == EINTR);
            if (n == 0) {
                error = ETIMEDOUT;
            } else {
                socklen_t len = sizeof error;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
            }
        }
    }
    ::close(fd);
    return error;
}

// Words for the common connect failures; any other errno falls back to strerror.
std::string Reason(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return "connection refused (nothing listens on that port)";
    case ETIMEDOUT:
        return "no answer";
    case ENETUNREACH:
        return "network unreachable";
    case EHOSTUNREACH:
        return "host unreachable";
    default:
        return std::strerror(error);
    }
}

}  // namespace

int ProbeFront(const Options& options, const std::string& front)
{
    // The address was checked to be tcp://HOST:PORT.
    const size_t colon = front.rfind(':');
    std::string host = front.substr(6, colon - 6);
    const std::string port = front.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);

    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port must be a number; no service-name lookup is done.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0 || !found)
        return Fail(options, kExitConnection,
                    "cannot connect to " + front + ": the name " + host + " does not resolve (" +
                        (rc == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(rc)) + ")");

    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long long>(options.timeout * 1000));
    // Starts as ETIMEDOUT so that running out of time before any address is tried reports "no
    // answer"; otherwise the error of the last address tried is reported.
    int error = ETIMEDOUT;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        // All addresses share one deadline: with --timeout 10 and a first address that times out,
        // no time is left and the loop stops without trying the rest.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        error = TryConnect(*a, static_cast<int>(left));
        if (error == 0) break;
    }
    ::freeaddrinfo(found);
    if (error == 0) return kExitOk;
    return Fail(options, kExitConnection, "cannot connect to " + front + ": " + Reason(error));
}

int LoginPassword(const Options& options, std::string& password)
{
    // Asked at most once per run, whichever server comes first.
    static bool asked = false;
    static std::string typed;
    if (!options.password.empty() || options.passwordGiven) {
        password = options.password;
        return kExitOk;
    }
    // A password typed earlier in this run is reused from the statics, even an empty one.
    if (asked) {
        password = typed;
        return kExitOk;
    }
    // The prompt and the reading go through /dev/tty, yet standard input must also be a terminal;
    // if either fails it is a usage error.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0 || !::isatty(STDIN_FILENO)) {
        if (tty >= 0) ::close(tty);
        return Fail(options, kExitUsage,
                    "no password: give --password, set ZENKA_PASSWORD, or run on a terminal to "
                    "be asked");
    }
    // Echo goes off before the prompt shows: what is typed after the prompt
    // is neither echoed nor flushed.
    termios saved;
    const bool haveTermios = ::tcgetattr(tty, &saved) == 0;
    if (haveTermios) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the Enter key, so the next output starts on a new line.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    const std::string prompt = "password for " + options.user + ": ";
    if (::write(tty, prompt.data(), prompt.size()) < 0) { /* the prompt is a courtesy */
    }
    std::string line;
    char c;
    bool ended = false;
    for (;;) {
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // End of input or a read error stops reading; only a newline or carriage return completes
        // a password, which may be empty.
        if (n <= 0) break;
        if (c == '\n' || c == '\r') {
            ended = true;
            break;
        }
        line += c;
    }
    // The saved settings are restored before any failure is reported, so the terminal is not left
    // without echo.
    if (haveTermios) ::tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    if (!ended)
        return Fail(options, kExitUsage, "no password: the terminal closed before one was typed");
    asked = true;
    typed = line;
    password = line;
    return kExitOk;
}

int PrepareLogin(const Options& options, const std::string& front, std::string& password)
{
    // A password that cannot be had is a usage error, told before any wait.
    if (!options.passwordGiven && options.password.empty() && !::isatty(STDIN_FILENO))
        return Fail(options, kExitUsage,
                    "no password: give --password, set ZENKA_PASSWORD, or run on a terminal to "
                    "be asked");
    // The probe comes before the prompt, so no password is asked for an address that cannot be
    // reached.
    if (int s = ProbeFront(options, front)) return s;
    return LoginPassword(options, password);
}

}  // namespace zenka
