// kvexsim against clients that misbehave, on plain sockets: oversized frames,
// bytes that are no package, silence, and a long run of arbitrary packages
// before and after login. Each drops at most the client that sent it; every
// other client is served on, and the server stops cleanly afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sim/KvexSim.h"
#include "tests/support/RawClient.h"
#include "tests/support/SimE2E.h"

namespace {

using namespace kvexscript;
using sime2e::CRawClient;

// Names a service for SCOPED_TRACE and picks its port.
struct Service {
    const char* name;
    bool trade;  // else quote
};
// Each test below runs once for the trade service and once for the quote service.
const Service kServices[] = {{"trade", true}, {"quote", false}};

class SimRobustness : public ::testing::Test {
protected:
    // heartbeat defaults to 120; SilentClientGetsHeartbeatsThenIsDropped passes 2 so the drop
    // comes within its six-second loop.
    void StartSim(unsigned short heartbeat = 120)
    {
        kvexsim::SimOptions options = sime2e::TestOptions();
        options.heartbeat = heartbeat;
        m_sim.reset(new kvexsim::CKvexSim(options));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    void TearDown() override
    {
        // m_sim is still null when a test fails before calling StartSim.
        if (m_sim) m_sim->Stop();
    }
    unsigned short Port(const Service& s) const
    {
        return s.trade ? m_sim->TradePort() : m_sim->QuotePort();
    }
    std::unique_ptr<CRawClient> Client(const Service& s)
    {
        std::unique_ptr<CRawClient> c(new CRawClient("127.0.0.1", Port(s)));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(c->Connected());
        return c;
    }

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
};

TEST_F(SimRobustness, BadFrameDropsOnlyItsSender)
{
    StartSim();
    struct Bad {
        const char* what;
        std::string bytes;
    };
    // Eight malformed inputs; 8189 is the first length past the 8188 the first case names, and
    // CPackageMaker::Package cuts its own frames to at most 8188.
    const std::vector<Bad> cases = {
        {"frame over 8188 bytes", Be(9000, 4) + std::string(9000, 'x')},
        {"frame of 8189 bytes", Be(8189, 4) + std::string(8189, '\0')},
        {"frame length near 4 GiB", Be(0xFFFFFFF0u, 4) + std::string(64, 'x')},
        {"text instead of frames", "GET / HTTP/1.1\r\nHost: kvex\r\n\r\n"},
        {"frame of bytes that are no package", Frame(std::string(64, '\xFF'))},
        {"field longer than its frame", Frame(Be(1009, 2) + Be(0, 2) + Be(1000, 4) + "abc")},
        {"attribute longer than its frame", Frame(Be(1009, 2) + Be(500, 2) + "abcdefgh")},
        {"service number cut short",
         Frame(Field(1009, Be(1008, 2) + Be(0, 2) + Be(2, 4) + "1") + Field(1010, ""))},
    };
    for (const Service& s : kServices) {
        // Logged in before, and served throughout.
        std::unique_ptr<CRawClient> good = Client(s);
        ASSERT_EQ(0, good->Login("10001", "123456")) << s.name;
        for (const Bad& bad : cases) {
            SCOPED_TRACE(std::string(s.name) + ": " + bad.what);
            std::unique_ptr<CRawClient> sender = Client(s);
            sender->Send(bad.bytes);
            // Up to 5000 ms for the server to close the offending connection.
            EXPECT_TRUE(sender->WaitClosed(5000)) << "the sender was not dropped";
            // The good connection logs in again as another investor; a result of 0 shows its
            // session outlived the bad sender.
            EXPECT_EQ(0, good->Login("10002", "123456", 7)) << "another client lost service";
            // A fresh connection per case; the temporary client is destroyed at the end of the
            // statement.
            EXPECT_EQ(0, Client(s)->Login("10001", "123456")) << "a new client is not served";
        }
    }
}

TEST_F(SimRobustness, SilentClientGetsHeartbeatsThenIsDropped)
{
    StartSim(2);
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<CRawClient> silent = Client(s);
        std::unique_ptr<CRawClient> talking = Client(s);
        ASSERT_EQ(0, talking->Login("10001", "123456"));

        // The silent one hears heartbeats after half the time without output,
        // then is dropped; the other one keeps its session by sending
        // heartbeats of its own.
        int heartbeats = 0;
        bool dropped = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (!dropped && std::chrono::steady_clock::now() < end) {
            dropped = silent->WaitClosed(400, &heartbeats);
            talking->Send(CRawClient::Heartbeat());
            talking->Drain();
        }
        EXPECT_TRUE(dropped);
        EXPECT_GE(heartbeats, 1) << "no heartbeat before the drop";
        // The talking client's session is still answered after the silent one was dropped.
        EXPECT_EQ(0, talking->Login("10002", "123456", 9));
    }
}

// Arbitrary but well-framed packages: every service number the server knows
// and some it does not, bodies of random fields, values at the edges of their
// types, texts longer than their rules allow.
class CPackageMaker {
public:
    // mt19937 with a fixed seed, so each run of the test sends the same packages.
    explicit CPackageMaker(uint32_t seed) : m_random(seed) {}

    std::string Package(const std::vector<uint16_t>& services)
    {
        // Picks one service number from the caller's list.
        const uint16_t service = services[Below(services.size())];
        std::string body;
        // Zero, one or two field sets, all under the set number chosen for the service.
        const size_t sets = Below(3);
        for (size_t k = 0; k < sets; ++k) body += Field(SetNumber(service), Fields());
        // One package in four also carries response info: a random code and up to 299 random
        // bytes.
        if (Below(4) == 0) body += RspInfo(static_cast<int16_t>(m_random()), Bytes(Below(300)));
        // Service 3 always gets a flow list, any other one in eight.
        if (service == 3 || Below(8) == 0) body += FlowList();
        std::string message =
            Api(service, static_cast<uint32_t>(m_random()), static_cast<uint32_t>(Below(3)), body);
        // One package in 50 is cut to a random length from 0 to its whole size.
        if (Below(50) == 0) message.resize(Below(message.size() + 1));  // cut anywhere
        // Capped at 8188 so the frame stays within the size the server accepts and reaches the
        // package parser.
        return Frame(message.size() <= 8188 ? message : message.substr(0, 8188));
    }

private:
    // Below(0) returns 0 instead of taking a modulo by zero.
    size_t Below(size_t n) { return n ? m_random() % n : 0; }

    std::string Bytes(size_t n)
    {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(m_random());
        return s;
    }

    // The request's own field set mostly, some other one otherwise.
    uint16_t SetNumber(uint16_t service)
    {
        static const uint16_t kSets[] = {1013, 1017, 1019, 1032, 1037, 1039, 1043,
                                         1065, 1140, 1147, 1149, 1151, 1164, 1186,
                                         1267, 1277, 1279, 1297, 1606, 1141, 1025};
        // Half the time the switch sees 0 and takes a random set from kSets; otherwise a listed
        // service gets its own set, and an unlisted one still falls to kSets.
        switch (Below(2) ? service : 0) {
        case 7:
            return 1017;
        case 9:
            return 1019;
        case 116:
            return 1032;
        case 118:
            return 1037;
        case 120:
            return 1039;
        case 122:
        case 159:
            return 1043;
        case 127:
            return 1065;
        case 131:
            return 1140;
        case 137:
            return 1147;
        case 150:
        case 192:
        case 194:
            return 1277;
        case 152:
            return 1279;
        case 211:
            return 1606;
        default:
            return kSets[Below(sizeof kSets / sizeof kSets[0])];
        }
    }

    std::string Value()
    {
        static const double kDoubles[] = {std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          -0.0,
                                          1e308,
                                          -1e308,
                                          3500,
                                          3500.5,
                                          4.9e-324};
        // Eight kinds of values, from well-formed ones such as "rb2505" and "10001" to edge values
        // and random bytes.
        switch (Below(8)) {
        case 0:
            return Be(m_random(), 4);  // an I
        case 1:
            // The largest and smallest 32-bit signed values as bit patterns.
            return Be(Below(2) ? 0x7FFFFFFFu : 0x80000000u, 4);
        case 2: {
            double d = kDoubles[Below(sizeof kDoubles / sizeof kDoubles[0])];
            uint64_t bits;
            // The double's raw IEEE bits are copied out with memcpy, so NaN, infinities, -0.0 and
            // the denormal 4.9e-324 are sent exactly.
            std::memcpy(&bits, &d, 8);
            return Be(bits, 8);
        }
        case 3:
            // The literal holds nine letters and an embedded zero byte; Below(10) picks index 0 to
            // 9, so index 9 gives a single zero byte.
            return std::string(1, "BSOCTLMXZ\0"[Below(10)]);  // a one-character code
        case 4:
            return "rb2505";
        case 5:
            // Either 16 characters or 400, far past the 16.
            return std::string(Below(2) ? 16 : 400, 'A');  // at and far over the length
        case 6:
            return "10001";
        default:
            return Bytes(Below(24));
        }
    }

    std::string Fields()
    {
        static const uint16_t kNumbers[] = {
            1002, 1005, 1034, 1035, 1041, 1042, 1045, 1046, 1047, 1048, 1049, 1056, 1059, 1081,
            1283, 1284, 1285, 1286, 1637, 1638, 1639, 1701, 1681, 1682, 1660, 1068, 1014, 1009};
        std::string out;
        // Up to 11 fields, each number drawn from kNumbers, so a number can repeat.
        const size_t n = Below(12);
        for (size_t k = 0; k < n; ++k)
            out += Field(kNumbers[Below(sizeof kNumbers / sizeof kNumbers[0])], Value());
        return out;
    }

    std::string FlowList()
    {
        std::vector<std::string> entries;
        // Zero to three entries of two 32-bit fields each.
        const size_t n = Below(4);
        for (size_t k = 0; k < n; ++k)
            entries.push_back(I32(1002, static_cast<int32_t>(Below(4))) +
                              I32(1005, static_cast<int32_t>(m_random())));
        return List(1014, entries);
    }

    std::mt19937 m_random;
};

TEST_F(SimRobustness, ArbitraryPackagesNeverStopTheServer)
{
    StartSim();
    // Known service numbers of each side, mixed with ones no request uses, such as 999 and 65535.
    const std::vector<uint16_t> trade = {0,   1,   2,   3,   4,   116, 118, 120, 122, 127,
                                         131, 137, 139, 141, 143, 145, 147, 154, 159, 161,
                                         163, 167, 170, 172, 174, 176, 178, 180, 196, 198,
                                         200, 202, 301, 303, 305, 307, 309, 117, 999, 65535};
    const std::vector<uint16_t> quote = {0, 7, 9, 116, 118, 150, 152, 192, 194, 211, 125, 3, 999};
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        // After each package a query that is always answered (refused before a
        // login): its answer shows the package was handled and the session
        // lives on; the end of the connection shows it was dropped.
        const uint16_t probe = s.trade ? 143 : 152;
        // A different fixed seed for each service, so both runs repeat exactly.
        CPackageMaker maker(s.trade ? 11 : 12);
        std::unique_ptr<CRawClient> c;
        int connections = 0;
        for (uint32_t k = 0; k < 2000; ++k) {
            if (!c) {
                c = Client(s);
                // Every other connection logs in first, reaching past the login check.
                if (connections++ % 2 == 0) {
                    ASSERT_EQ(0, c->Login("10001", "123456"));
                }
            }
            const std::string package = maker.Package(s.trade ? trade : quote);
            // The random package and the probe go out in a single send, probe id 1000000 + k.
            c->Send(package + Frame(Api(probe, 1000000 + k, 0, "")));
            Request answer;
            CRawClient::Result r;
            // Frames are read and skipped, answers to the random package included, until the
            // probe's own answer, the end of the connection or a wait of kWaitMs without a frame.
            do {
                r = c->ReadPackage(answer, sime2e::kWaitMs);
            } while (r == CRawClient::kFrame &&
                     !(answer.service == probe + 1 && answer.requestId == 1000000 + k));
            if (r == CRawClient::kClosed) {
                // A dropped connection is allowed; the next package opens a new one.
                c.reset();
                continue;
            }
            // Anything but the probe's answer or a close, such as a wait that ended with nothing,
            // fails the test.
            ASSERT_EQ(CRawClient::kFrame, r) << "no answer after package " << k;
        }
        c.reset();
        // After 2000 packages a new connection still logs in.
        EXPECT_EQ(0, Client(s)->Login("10002", "123456")) << "not served after the run";
    }
    m_sim->Stop();
}

}  // namespace
