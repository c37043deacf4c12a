// What kvexsim puts on the wire, field by field, against the field numbers of
// the record tables written out by hand (tests/support/KvexGolden.h), read with
// the codec-independent helpers of tests/support/KvexScript.h: the login
// answers of both services, the order-entry answer, the four private-flow
// reports of a fill, the list answers of the queries, and the pushed quote.
// A dictionary member list that drifts from the tables fails here even though
// every round trip through the project's own codec would still agree with
// itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/KvexSim.h"
#include "tests/support/RawClient.h"
#include "tests/support/SimE2E.h"
#include "tests/support/KvexGolden.h"

namespace {

using namespace kvexscript;
using namespace kvexgolden;
using sime2e::CRawClient;

class SimGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sim.reset(new kvexsim::CKvexSim(sime2e::TestOptions()));
        ASSERT_EQ(0, m_sim->Start()) << m_sim->Error();
    }
    void TearDown() override { m_sim->Stop(); }

    // The next package of this service and request id (others are skipped).
    static bool Next(CRawClient& c, uint16_t service, uint32_t requestId, Request& out)
    {
        for (;;) {
            if (c.ReadPackage(out, sime2e::kWaitMs) != CRawClient::kFrame) return false;
            if (out.service == service && out.requestId == requestId) return true;
        }
    }

    std::unique_ptr<kvexsim::CKvexSim> m_sim;
};

// The field numbers of field set no in a package body.
std::vector<uint16_t> SetNumbers(const Request& package, uint16_t no)
{
    bool found = false;
    const std::string set = Find(package.body, no, &found);
    EXPECT_TRUE(found) << "field set " << no << " missing";
    return Numbers(set);
}

TEST_F(SimGolden, TradeAnswersAndFlowReportsCarryTheTablesFields)
{
    CRawClient c("127.0.0.1", m_sim->TradePort());
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Send(
        Frame(Api(116, 1, 0, Field(kSetLoginReq, Text(1034, "10001") + Text(1035, "123456"))))));
    Request p;
    ASSERT_TRUE(Next(c, 117, 1, p));
    ASSERT_EQ(CRawClient::RspNo(p), 0);
    EXPECT_EQ(SetNumbers(p, kSetLoginRsp), kLoginRsp) << "login answer";

    ASSERT_TRUE(c.Send(Frame(Api(3, 2, 0, List(1014, {I32(1002, 1) + I32(1005, 0)})))));
    ASSERT_TRUE(Next(c, 4, 2, p));

    // A buy at the upper limit: filled at once against the best ask.
    ASSERT_TRUE(c.Send(Frame(
        Api(122, 3, 0,
            Field(kSetInputOrder, Text(1034, "10001") + Text(1046, "rb2505") + Char(1045, 'B') +
                                      Char(1049, 'O') + Char(1059, 'L') + Dbl(1047, 3675) +
                                      I32(1048, 1) + Text(1639, "golden"))))));
    ASSERT_TRUE(Next(c, 123, 3, p));
    ASSERT_EQ(CRawClient::RspNo(p), 0);
    EXPECT_EQ(SetNumbers(p, kSetInputOrder), kInputOrder) << "order-entry answer";

    // The private flow: order accepted, trade, order filled, position, fund.
    const struct {
        uint32_t inner;
        uint16_t set;
        const std::vector<uint16_t>* golden;
    } flow[] = {{124, kSetOrder, &kOrder},
                {130, kSetTrade, &kTrade},
                {124, kSetOrder, &kOrder},
                {158, kSetPosi, &kPosi},
                {157, kSetFund, &kFund}};
    for (uint32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE("flow package " + std::to_string(n));
        ASSERT_TRUE(Next(c, 1, flow[n - 1].inner, p));
        EXPECT_EQ(p.endFlag, n);
        EXPECT_EQ(SetNumbers(p, flow[n - 1].set), *flow[n - 1].golden);
    }

    // The list answers: every record of every package.
    const struct {
        uint16_t service;
        uint16_t request;
        uint16_t list;
        const std::vector<uint16_t>* golden;
    } lists[] = {{137, 1147, kListOrder, &kOrder},
                 {139, 1149, kListTrade, &kTrade},
                 {141, 1151, kListPosi, &kPosi},
                 {143, 1164, kListFund, &kFund},
                 {131, 1140, kListQuot, &kQuot}};
    uint32_t id = 10;
    for (const auto& q : lists) {
        SCOPED_TRACE("service " + std::to_string(q.service));
        ASSERT_TRUE(c.Send(Frame(Api(q.service, ++id, 0, Field(q.request, Text(1034, "10001"))))));
        size_t records = 0;
        do {
            ASSERT_TRUE(Next(c, static_cast<uint16_t>(q.service + 1), id, p));
            bool found = false;
            for (const std::string& r : Records(Find(p.body, q.list, &found))) {
                EXPECT_EQ(Numbers(r), *q.golden) << "record " << records;
                ++records;
            }
            EXPECT_TRUE(found);
        } while (p.endFlag != 0);
        EXPECT_GT(records, 0u);
    }
}

TEST_F(SimGolden, QuoteLoginAnswerAndPushedQuoteCarryTheTablesFields)
{
    CRawClient c("127.0.0.1", m_sim->QuotePort());
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Send(Frame(
        Api(116, 1, 0,
            Field(kSetLoginReq, Text(1034, "10001") + Text(1035, "123456") +
                                    Text(1660, "127.0.0.1") + Char(1681, '1') + I32(1682, 1))))));
    Request p;
    ASSERT_TRUE(Next(c, 117, 1, p));
    ASSERT_EQ(CRawClient::RspNo(p), 0);
    EXPECT_EQ(SetNumbers(p, kSetLoginRsp), kLoginRsp);

    ASSERT_TRUE(
        c.Send(Frame(Api(7, 2, 0, Field(1017, Text(1034, "10001") + Text(1046, "rb2505"))))));
    ASSERT_TRUE(Next(c, 8, 2, p));
    ASSERT_EQ(CRawClient::RspNo(p), 0);
    ASSERT_TRUE(Next(c, 125, 0, p));
    EXPECT_EQ(SetNumbers(p, kSetQuot), kQuot);
}

}  // namespace
