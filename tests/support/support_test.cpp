// The scripted server of tests/support against a plain socket client: the
// script's answer, requests taken by service in arrival order, a push from the
// test, and connects and closes counted.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RawClient.h"
#include "tests/support/KvexScript.h"

namespace {

using namespace kvexscript;
using sime2e::CRawClient;

TEST(ScriptedServer, AnswersRecordsPushesAndCountsSessions)
{
    ScriptedServer server([](const Request& r) {
        if (r.service != 116) return std::string();
        return Frame(Api(117, r.requestId, 0, RspInfo(0, "ok")));
    });
    {
        CRawClient c("127.0.0.1", server.Port());
        ASSERT_TRUE(c.Connected());
        EXPECT_EQ(c.Login("10001", "pw", 5), 0);
        ASSERT_TRUE(c.Send(Frame(Api(143, 6, 0, Field(1164, Text(1034, "10001")))) +
                           Frame(Api(137, 7, 0, Field(1147, Text(1034, "10001"))))));
        Request r;
        ASSERT_TRUE(server.TakeRequest(137, r));
        EXPECT_EQ(r.requestId, 7u);
        EXPECT_EQ(Find(Find(r.body, 1147), 1034), "10001");
        ASSERT_TRUE(server.TakeRequest(116, r));
        EXPECT_EQ(Numbers(Find(r.body, 1032)), (std::vector<uint16_t>{1034, 1035}));
        EXPECT_FALSE(server.TakeRequest(137, r, 50)) << "taken once";

        server.Push(Frame(Api(1, 124, 1, Field(1148, Text(1056, "9")))));
        Request pushed;
        ASSERT_EQ(c.ReadPackage(pushed, 5000), CRawClient::kFrame);
        EXPECT_EQ(pushed.service, 1);
        EXPECT_EQ(pushed.endFlag, 1u);
        EXPECT_EQ(Find(Find(pushed.body, 1148), 1056), "9");
    }
    EXPECT_TRUE(server.WaitSessions(1, 1));
}

}  // namespace
