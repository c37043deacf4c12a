// kvexsim's trade service behind its failure boundary, with failures injected
// into the server: a request whose serving fails is logged and refused while
// the session serves on; an order whose working fails after it was booked keeps
// its answer "accepted", and the reports the failure held back follow on the
// private flow with no gap, at the next request.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>

#include "sim/SimExchange.h"
#include "sim/SimTradeServer.h"
#include "tests/support/RawClient.h"
#include "tests/support/SimE2E.h"

namespace {

using namespace kvexscript;
using boost::asio::ip::tcp;
using sime2e::CRawClient;

// The trade server with two faults a test can switch on: the next trade report
// fails (as a flow that cannot grow would), and every request of one service
// fails before it is answered.
class CFaultyTradeServer : public kvexsim::CSimTradeServer {
public:
    using CSimTradeServer::CSimTradeServer;

    std::atomic<bool> failNextTrade{false};
    std::atomic<unsigned> failService{0};

    void OnTrade(const char* investor, const stKVEXTrade& trade) override
    {
        if (failNextTrade.exchange(false)) throw std::bad_alloc();
        CSimTradeServer::OnTrade(investor, trade);
    }

protected:
    void Serve(Session& s, unsigned short service, unsigned int requestId,
               CAPIPackage& package) override
    {
        if (service == failService) throw std::runtime_error("injected failure");
        CSimTradeServer::Serve(s, service, requestId, package);
    }
};

// The faulty server on a loopback port over the end-to-end configuration, on a
// network thread of its own.
class SimBoundary : public ::testing::Test {
protected:
    SimBoundary()
        : m_work(boost::asio::make_work_guard(m_io)),
          m_acceptor(m_io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)),
          m_server(m_io, 120, 1, m_sessionCounter, false),
          m_exchange(sime2e::TestConfig(), 1, "2025-03-14", &m_server)
    {
        m_server.SetExchange(&m_exchange);
        Accept();
        m_thread = std::thread([this] { m_io.run(); });
    }
    ~SimBoundary() override
    {
        boost::asio::post(m_io, [this] {
            boost::system::error_code ignored;
            m_acceptor.close(ignored);
            m_server.DropAll("stopped");
        });
        m_work.reset();
        m_thread.join();
    }

    void Accept()
    {
        m_acceptor.async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
            if (ec) return;
            m_server.Accept(std::move(socket));
            Accept();
        });
    }

    // The next package of this service (others are kept for later).
    bool Next(CRawClient& c, uint16_t service, Request& out)
    {
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (it->service == service) {
                out = *it;
                m_kept.erase(it);
                return true;
            }
        for (;;) {
            Request r;
            if (c.ReadPackage(r, sime2e::kWaitMs) != CRawClient::kFrame) return false;
            if (r.service == service) {
                out = r;
                return true;
            }
            m_kept.push_back(r);
        }
    }

    unsigned short Port() const { return m_acceptor.local_endpoint().port(); }

    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    tcp::acceptor m_acceptor;
    uint32_t m_sessionCounter = 0;
    CFaultyTradeServer m_server;
    kvexsim::CSimExchange m_exchange;
    std::thread m_thread;
    std::vector<Request> m_kept;
};

std::string TradeQuery(uint32_t requestId)
{
    return Frame(Api(139, requestId, 0, Field(1149, Text(1034, "10001"))));
}

TEST_F(SimBoundary, AFailedRequestIsRefusedAndTheSessionServesOn)
{
    CRawClient c("127.0.0.1", Port());
    ASSERT_EQ(c.Login("10001", "123456"), 0);

    m_server.failService = 139;
    ASSERT_TRUE(c.Send(TradeQuery(7)));
    Request answer;
    ASSERT_TRUE(Next(c, 140, answer));
    EXPECT_EQ(answer.requestId, 7u);
    EXPECT_EQ(CRawClient::RspNo(answer), kvexsim::kSimServerError.code);

    m_server.failService = 0;
    ASSERT_TRUE(c.Send(TradeQuery(8)));
    ASSERT_TRUE(Next(c, 140, answer));
    EXPECT_EQ(answer.requestId, 8u);
    EXPECT_EQ(CRawClient::RspNo(answer), 0);
}

TEST_F(SimBoundary, AnOrderBookedBeforeAFailureStaysAcceptedAndItsReportsFollow)
{
    CRawClient c("127.0.0.1", Port());
    ASSERT_EQ(c.Login("10001", "123456"), 0);
    // The private flow from its start.
    ASSERT_TRUE(c.Send(Frame(Api(3, 2, 0, List(1014, {I32(1002, 1) + I32(1005, 0)})))));
    Request answer;
    ASSERT_TRUE(Next(c, 4, answer));

    // A buy at the upper limit fills at once against the best ask; its trade
    // report fails.
    m_server.failNextTrade = true;
    ASSERT_TRUE(c.Send(Frame(Api(
        122, 3, 0,
        Field(1043, Text(1034, "10001") + Text(1046, "rb2505") + Char(1045, 'B') + Char(1049, 'O') +
                        Char(1059, 'L') + Dbl(1047, 3675) + I32(1048, 1) + Text(1639, "ref1"))))));
    ASSERT_TRUE(Next(c, 123, answer));
    EXPECT_EQ(answer.requestId, 3u);
    EXPECT_EQ(CRawClient::RspNo(answer), 0) << "an order booked is answered as accepted";

    // The next request (any) sends on what the failure held back.
    ASSERT_TRUE(c.Send(TradeQuery(4)));
    ASSERT_TRUE(Next(c, 140, answer));
    EXPECT_EQ(CRawClient::RspNo(answer), 0);
    EXPECT_FALSE(m_server.failNextTrade) << "the trade report was to fail";

    // Order accepted, then trade, order filled, position, fund: numbered 1 to 5.
    const uint32_t inner[] = {124, 130, 124, 158, 157};
    for (uint32_t n = 1; n <= 5; ++n) {
        Request flow;
        ASSERT_TRUE(Next(c, 1, flow)) << "flow package " << n;
        EXPECT_EQ(flow.endFlag, n);
        EXPECT_EQ(flow.requestId, inner[n - 1]) << "flow package " << n;
    }
}

}  // namespace
