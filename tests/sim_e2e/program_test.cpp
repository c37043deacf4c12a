// The kvexsim program as a user runs it: the address line first on standard
// output, service on the printed ports, a clean exit on SIGTERM and SIGINT,
// usage on --help and a failure for options it does not know, and a journaled
// trading day that goes on after the program was killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RawClient.h"

#ifndef KVEXSIM_PATH
#error "KVEXSIM_PATH names the kvexsim program under test"
#endif

namespace {

// kvexsim's first line: "trade=HOST:PORT quote=HOST:PORT", dotted hosts.
struct AddressLine {
    std::string tradeHost, quoteHost;
    int tradePort = 0, quotePort = 0;
};

bool ParseAddressLine(const std::string& line, AddressLine& a)
{
    char trade[64], quote[64];
    int tp = 0, qp = 0, used = 0;
    if (std::sscanf(line.c_str(), "trade=%63[0-9.]:%d quote=%63[0-9.]:%d%n", trade, &tp, quote, &qp,
                    &used) != 4 ||
        static_cast<size_t>(used) != line.size())
        return false;
    a.tradeHost = trade;
    a.quoteHost = quote;
    a.tradePort = tp;
    a.quotePort = qp;
    return true;
}

const int kWaitMs = 5000;

// The program as a child with its standard output and error on pipes. The
// destructor kills a child that is still running.
class CChild {
public:
    explicit CChild(const std::vector<std::string>& args)
    {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // As from a shell: default signal handling, nothing blocked.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            ::close(out[1]);
            ::close(err[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(KVEXSIM_PATH));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(KVEXSIM_PATH, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    ~CChild()
    {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) ::close(m_out);
        if (m_err >= 0) ::close(m_err);
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The next line of standard output without its newline; false on end of
    // output or after ms.
    bool ReadLine(std::string& line, int ms = kWaitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const size_t nl = m_stdout.find('\n');
            if (nl != std::string::npos) {
                line = m_stdout.substr(0, nl);
                m_stdout.erase(0, nl + 1);
                return true;
            }
            if (!ReadSome(m_out, m_stdout, end)) return false;
        }
    }

    // Everything on standard output and error until both close (bounded).
    void ReadToEnd(std::string& out, std::string& err, int ms = kWaitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (ReadSome(m_out, m_stdout, end)) {}
        while (ReadSome(m_err, m_stderr, end)) {}
        out = m_stdout;
        err = m_stderr;
    }

    // Waits for the exit; false when still running after ms. status is the
    // waitpid status.
    bool WaitExit(int& status, int ms = kWaitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_exited = true;
                return true;
            }
            if (r < 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    // Appends what one read gives; false at end of output or after end.
    static bool ReadSome(int fd, std::string& to, std::chrono::steady_clock::time_point end)
    {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              end - std::chrono::steady_clock::now())
                                              .count());
        if (fd < 0 || left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        to.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_exited = false;
    std::string m_stdout;
    std::string m_stderr;
};

TEST(SimProgram, ServesOnThePrintedPortsAndExitsCleanlyOnSignal)
{
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        CChild sim({"--trade-port", "0", "--quote-port", "0"});
        ASSERT_TRUE(sim.Started());
        std::string line;
        ASSERT_TRUE(sim.ReadLine(line)) << "no address line";
        AddressLine a;
        ASSERT_TRUE(ParseAddressLine(line, a)) << "first line: '" << line << "'";
        const int tradePort = a.tradePort, quotePort = a.quotePort;
        EXPECT_NE(0, tradePort);
        EXPECT_NE(0, quotePort);
        EXPECT_NE(tradePort, quotePort);

        // Both services answer a login of a built-in account.
        sime2e::CRawClient trade(a.tradeHost, static_cast<unsigned short>(tradePort));
        sime2e::CRawClient quote(a.quoteHost, static_cast<unsigned short>(quotePort));
        ASSERT_TRUE(trade.Connected());
        ASSERT_TRUE(quote.Connected());
        EXPECT_EQ(0, trade.Login("10001", "123456"));
        EXPECT_EQ(0, quote.Login("10001", "123456"));
        EXPECT_NE(0, trade.Login("10001", "wrong", 2));

        // A signal ends it with status 0, connected clients or not.
        ASSERT_EQ(0, ::kill(sim.Pid(), sig));
        int status = 0;
        ASSERT_TRUE(sim.WaitExit(status)) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(0, WEXITSTATUS(status));
        EXPECT_TRUE(trade.WaitClosed(kWaitMs));
    }
}

TEST(SimProgram, HelpAndBadArguments)
{
    {
        CChild help({"--help"});
        ASSERT_TRUE(help.Started());
        int status = 0;
        std::string out, err;
        help.ReadToEnd(out, err);
        ASSERT_TRUE(help.WaitExit(status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_NE(std::string::npos, out.find("--trade-port")) << "usage: " << out;
        EXPECT_NE(std::string::npos, out.find("--quote-port")) << "usage: " << out;
    }
    const std::vector<std::vector<std::string>> bad = {
        {"--no-such-option"},
        {"--trade-port"},
        {"--trade-port", "not-a-port"},
        {"--trade-port", "70000"},
        {"--replay", "/nonexistent/day.cap"},
        {"--replay", "/etc/hostname"},
        {"--speed", "2"},
        {"--loop"},
        {"--replay", "x.cap", "--speed", "0"},
        {"--replay", "x.cap", "--speed", "fast"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.size() > 1 ? args[0] + " " + args[1] : args[0]);
        CChild sim(args);
        ASSERT_TRUE(sim.Started());
        int status = 0;
        ASSERT_TRUE(sim.WaitExit(status)) << "still running";
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_NE(0, WEXITSTATUS(status));
        std::string out, err;
        sim.ReadToEnd(out, err, 1000);
        EXPECT_FALSE(out.empty() && err.empty()) << "no word of what was wrong";
    }
}

// The trade address of a started child, from its address line.
bool TradeAddress(CChild& sim, std::string& host, unsigned short& port)
{
    std::string line;
    if (!sim.ReadLine(line)) return false;
    AddressLine a;
    if (!ParseAddressLine(line, a)) return false;
    host = a.tradeHost;
    port = static_cast<unsigned short>(a.tradePort);
    return true;
}

// A trade client on a plain socket that keeps the private-flow packages it
// reads on the way to the answers it waits for.
class CFlowClient {
public:
    CFlowClient(const std::string& host, unsigned short port) : c(host, port) {}

    // The answer with this service and request id; flow packages met on the way
    // are kept in order.
    bool Answer(uint16_t service, uint32_t requestId, kvexscript::Request& out)
    {
        for (;;) {
            if (c.ReadPackage(out, kWaitMs) != sime2e::CRawClient::kFrame) return false;
            if (out.service == 1) flow.push_back(out);
            if (out.service == service && out.requestId == requestId) return true;
        }
    }
    // Flow packages until n are kept (false after the time limit).
    bool FlowUntil(size_t n)
    {
        while (flow.size() < n) {
            kvexscript::Request p;
            if (c.ReadPackage(p, kWaitMs) != sime2e::CRawClient::kFrame) return false;
            if (p.service == 1) flow.push_back(p);
        }
        return true;
    }
    // Logs in and subscribes the private flow from its start.
    bool Start()
    {
        using namespace kvexscript;
        kvexscript::Request a;
        return c.Login("10001", "123456") == 0 &&
               c.Send(Frame(Api(3, 2, 0, List(1014, {I32(1002, 1) + I32(1005, 0)})))) &&
               Answer(4, 2, a);
    }
    // Enters an order; its answer's RspNo and OrderID.
    int Order(uint32_t id, char bs, double price, const std::string& ref, std::string& orderId)
    {
        using namespace kvexscript;
        kvexscript::Request a;
        if (!c.Send(
                Frame(Api(122, id, 0,
                          Field(1043, Text(1034, "10001") + Text(1046, "rb2505") + Char(1045, bs) +
                                          Char(1049, 'O') + Char(1059, 'L') + Dbl(1047, price) +
                                          I32(1048, 1) + Text(1639, ref))))) ||
            !Answer(123, id, a))
            return -1000;
        orderId = Find(Find(a.body, 1043), 1056);
        return sime2e::CRawClient::RspNo(a);
    }

    sime2e::CRawClient c;
    std::vector<kvexscript::Request> flow;
};

// kvexsim with a journal (built-in configuration: rb2505 limits 3069 to 3531),
// killed with SIGKILL in the middle of a trading day with the market stepping
// every millisecond, and started again on the same journal: the day goes on. The private flow replayed from its start is the
// flow as it was, byte for byte, and new orders and packages are numbered after
// the old ones. A part entry left at the end by a crash is dropped.
TEST(SimProgram, AJournaledDayGoesOnAfterSigkill)
{
    const std::string journal =
        ::testing::TempDir() + "kvexsim-journal-" + std::to_string(::getpid()) + ".bin";
    ::unlink(journal.c_str());
    // The instruments as written (rb2505), whatever today is.
    const std::vector<std::string> args = {"--trade-port", "0", "--quote-port", "0",
                                           "--tick-ms",    "1", "--journal",    journal,
                                           "--no-calendar"};
    std::vector<kvexscript::Request> before;
    {
        CChild sim(args);
        ASSERT_TRUE(sim.Started());
        std::string host;
        unsigned short port = 0;
        ASSERT_TRUE(TradeAddress(sim, host, port));
        CFlowClient c(host, port);
        ASSERT_TRUE(c.Start());
        std::string id1, id2;
        ASSERT_EQ(c.Order(10, 'B', 3531, "fill", id1), 0);  // fills at once (upper limit)
        ASSERT_EQ(c.Order(11, 'B', 3069, "rest", id2), 0);  // rests (lower limit)
        EXPECT_EQ(id1, "1");
        EXPECT_EQ(id2, "2");
        ASSERT_TRUE(c.FlowUntil(6));  // fill: order, trade, order, position, fund; rest: order
        // The resting order cancelled by its exchange number.
        const std::string sysId = kvexscript::Find(kvexscript::Find(c.flow[5].body, 1148), 1701);
        ASSERT_FALSE(sysId.empty());
        using namespace kvexscript;
        ASSERT_TRUE(
            c.c.Send(Frame(Api(127, 12, 0, Field(1065, Text(1034, "10001") + Text(1701, sysId))))));
        Request a;
        ASSERT_TRUE(c.Answer(128, 12, a));
        ASSERT_EQ(sime2e::CRawClient::RspNo(a), 0);
        ASSERT_TRUE(c.FlowUntil(7));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // steps go on meanwhile
        before = c.flow;
        ASSERT_EQ(0, ::kill(sim.Pid(), SIGKILL));
        int status = 0;
        ASSERT_TRUE(sim.WaitExit(status));
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    {
        // A write cut short by a crash leaves part of an entry at the end: it is
        // dropped when the journal is read.
        const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "\x40\x00\x00\x00\x01\x02", 6), 6);
        ::close(fd);
    }
    {
        CChild sim(args);
        ASSERT_TRUE(sim.Started());
        std::string host;
        unsigned short port = 0;
        ASSERT_TRUE(TradeAddress(sim, host, port)) << "restart on the journal";
        CFlowClient c(host, port);
        ASSERT_TRUE(c.Start());
        ASSERT_TRUE(c.FlowUntil(before.size()));
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE("flow package " + std::to_string(i + 1));
            EXPECT_EQ(c.flow[i].endFlag, i + 1);
            EXPECT_EQ(c.flow[i].requestId, before[i].requestId);
            EXPECT_TRUE(c.flow[i].body == before[i].body) << "not the package sent before";
        }
        std::string id3;
        ASSERT_EQ(c.Order(20, 'B', 3531, "after", id3), 0);
        EXPECT_EQ(id3, "3") << "orders numbered on from the journaled day";
        ASSERT_TRUE(c.FlowUntil(before.size() + 5));
        EXPECT_EQ(c.flow[before.size()].endFlag, before.size() + 1);
    }
    // A third start replays the day with the order entered after the restart.
    {
        CChild sim(args);
        std::string host;
        unsigned short port = 0;
        ASSERT_TRUE(TradeAddress(sim, host, port));
        CFlowClient c(host, port);
        ASSERT_TRUE(c.Start());
        EXPECT_TRUE(c.FlowUntil(before.size() + 5));
    }
    ::unlink(journal.c_str());
}

}  // namespace
