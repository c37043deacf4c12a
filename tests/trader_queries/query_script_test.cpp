// The queries of the trader interface against a scripted KVEX server: what the
// requests carry on the wire, and the conversions kvexsim never produces
// (margin and fee types A and unknown, result codes read as unsigned, answers
// without a result, a result spread over packages).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>

#include "session/KVEXServices.h"
#include "session/ServerConnection.h"
#include "tests/trader_queries/QueryTestSpi.h"
#include "trade/KVEXFieldDefine.h"

namespace {

using boost::asio::ip::tcp;
using querytest::CQuerySpi;
using querytest::Event;
using querytest::Records;
using sime2e::Put;

// A step that writes fields into a package under construction; Join chains several of them, and
// Package pairs one with the end flag of the package it fills.
typedef std::function<void(CAPIPackage&)> Body;

// Returns a step that adds one result record. The code is stored as given, so Rsp(-1) puts the
// signed 16-bit value -1 on the wire. At most one byte less than RspDesc's size is copied from the
// text. Both values are captured by copy, so the step stays valid after the caller's string is
// gone.
Body Rsp(int16_t no, const std::string& desc = "")
{
    return [no, desc](CAPIPackage& p) {
        CKVEXFieldsRspInfo b;
        b.m_record.RspNo = no;
        std::strncpy(b.m_record.RspDesc, desc.c_str(), sizeof b.m_record.RspDesc - 1);
        p.PutFields(&b, KVEXNO_RspInfo);
    };
}

// Returns a step that adds one record list under list number no. The set is attached to the
// package first and filled afterwards. A single binding is reused, and its record is overwritten
// before each Insert. An empty recs vector still attaches an empty list.
template <class Binding>
Body List(uint16_t no, std::vector<typename Binding::Record> recs)
{
    return [no, recs](CAPIPackage& p) {
        CBMLRecordSet list;
        p.PutRecordSet(no, &list);
        Binding b;
        for (const auto& r : recs) {
            b.m_record = r;
            list.Insert(&b);
        }
    };
}

// Runs the parts in their given order on the same package. For example, Join({Rsp(0), List(...)})
// writes the result ahead of the list.
Body Join(std::vector<Body> parts)
{
    return [parts](CAPIPackage& p) {
        for (const Body& b : parts) b(p);
    };
}

// One scripted answer package.
struct Package {
    // Passed to CAPIPackage::Init. The scripts use 1 on every package but the final one and 0 on
    // the final one. That final 0 is the endFlag the tests read back on a single-package answer.
    unsigned int endFlag;
    // May be null. A null body sends a package that carries no fields at all, and
    // ResultCodesAndMissingResults relies on this.
    Body body;
};

// A request as the server received it: service, id and its body's query
// record, whichever of these the service carries.
struct Received {
    // Every query member below is value-initialised to zero. HandlePackage tries all five reads on
    // each request, and the test checks only the member that belongs to the request's service.
    unsigned short service = 0;
    unsigned int requestId = 0;
    stKVEXPosiQueryReq posi{};
    stKVEXFundQueryReq fund{};
    stKVEXProductQueryReq product{};
    stKVEXExchangeQueryReq exchange{};
    stKVEXInvestorFeeRateQueryReq rate{};
};

// A KVEX trade server on 127.0.0.1 that accepts any login (trading day
// 2025-03-14) and answers every other request with the packages scripted for
// its service, in order, under the request's id.
class CScriptedServer : public CSessionHandler {
public:
    // Port 0 lets the system pick a free loopback port, which Port() reads back for the client's
    // front address. The first accept is queued before the thread starts running the io_context.
    CScriptedServer() : m_acceptor(m_io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0))
    {
        Accept();
        m_thread = std::thread([this] { m_io.run(); });
    }
    // The io_context is stopped and its thread joined before the acceptor and the session are
    // touched. This means no handler is still running on the io thread while they are closed.
    ~CScriptedServer() override
    {
        m_io.stop();
        m_thread.join();
        m_acceptor.close();
        if (m_session) m_session->Disconnect("");
    }

    // Only meaningful while the acceptor is open, which covers the whole life of the fixture.
    unsigned short Port() const { return m_acceptor.local_endpoint().port(); }

    // Replaces any earlier script for the same service. It takes the lock because HandlePackage
    // reads the scripts on the io thread.
    void Script(unsigned short service, std::vector<Package> packages)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script[service] = std::move(packages);
    }

    // Requests received so far (login, flows and heartbeats excluded).
    std::vector<Received> Requests()
    {
        // Returns a copy, so the caller can inspect it while the io thread keeps appending.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

    // Called on the io thread for every package the client sends, with the session that received
    // it.
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override
    {
        Received r;
        r.service = package.GetServiceNo();
        r.requestId = package.GetRequestID();
        // Services 0 and 3 are neither recorded nor answered.
        if (r.service == 0 || r.service == 3) return 0;
        // Service 116 gets one package on service 117 under the same id, with end flag 0, login
        // fields and result 0. It is never added to m_received, so Requests() does not count it.
        if (r.service == 116) {
            Send(session, 117, r.requestId, {{0, [](CAPIPackage& p) {
                                                  CKVEXFieldsLoginRsp b;
                                                  std::strcpy(b.m_record.TradeDate, "2025-03-14");
                                                  b.m_record.SessionID = 0x0000000700000009LL;
                                                  p.PutFields(&b, KVEXNO_LoginRsp);
                                                  Rsp(0)(p);
                                              }}});
            return 0;
        }
        // Each read targets its own member and is attempted on every request, whatever its
        // service. RequestsOnTheWire then picks the member that matches each service.
        KVEXReadFields<CKVEXFieldsPosiQueryReq>(package, KVEXNO_PosiQueryReq, r.posi);
        KVEXReadFields<CKVEXFieldsFundQueryReq>(package, KVEXNO_FundQueryReq, r.fund);
        KVEXReadFields<CKVEXFieldsProductQueryReq>(package, KVEXNO_ProductQueryReq, r.product);
        KVEXReadFields<CKVEXFieldsExchangeQueryReq>(package, KVEXNO_ExchangeQueryReq, r.exchange);
        KVEXReadFields<CKVEXFieldsInvestorFeeRateQueryReq>(package, KVEXNO_InvestorFeeRateQueryReq,
                                                           r.rate);
        std::vector<Package> reply;
        {
            // The script is copied under the lock and sent after it is released. For an unscripted
            // service, operator[] inserts an empty vector, so nothing is sent and the client gets
            // no answer.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(r);
            reply = m_script[r.service];
        }
        // The answer service is the request service plus one, for example 141 gives 142. It is
        // sent under the request's own id, which is how the client matches the answer to its
        // request.
        Send(session, r.service + 1, r.requestId, reply);
        return 0;
    }

private:
    // Every package is initialised in the session's one out buffer, limited to kOutCapacity, and
    // is sent before the next one is initialised there.
    void Send(CServerConnection& session, unsigned short service, unsigned int requestId,
              const std::vector<Package>& packages)
    {
        for (const Package& pkg : packages) {
            CAPIPackage p;
            p.Init(service, requestId, pkg.endFlag, session.OutBuffer(),
                   CServerConnection::kOutCapacity);
            if (pkg.body) pkg.body(p);
            session.SendPackage(p);
        }
    }
    // Re-arms itself after each accepted connection. m_session holds only the most recent one. Any
    // error, such as the acceptor being closed, ends the chain.
    void Accept()
    {
        m_acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket s) {
            if (error) return;
            m_session = CServerConnection::StartAccepted(m_io, std::move(s), this, 0);
            Accept();
        });
    }

    // Must stay declared before m_acceptor. Members are built in declaration order, and the
    // acceptor's initialiser uses m_io.
    boost::asio::io_context m_io;
    tcp::acceptor m_acceptor;
    // Kept so the destructor can disconnect the latest client.
    std::shared_ptr<CServerConnection> m_session;
    std::thread m_thread;
    // Guards m_script and m_received, which the test thread and the io thread both use.
    std::mutex m_mutex;
    // Keyed by request service number.
    std::map<unsigned short, std::vector<Package>> m_script;
    std::vector<Received> m_received;
};

// Each test gets its own server, because the member is constructed before SetUp runs. Each test is
// also already logged in as user 10002, with request id 1 used up by the login.
class TraderQueriesScripted : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        api->RegisterSpi(&spi);
        std::string front = "tcp://127.0.0.1:" + std::to_string(server.Port());
        // RegisterFront takes a non-const char*, hence &front[0] on a local string.
        api->RegisterFront(&front[0]);
        api->Init();
        // Login is only sent once the connection is reported, otherwise there is no session to
        // carry it.
        ASSERT_NE(spi.log.WaitFor([](const Event& e) { return e.name == "OnFrontConnected"; }),
                  sime2e::CEventLog::npos);
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.BrokerID, "8888");
        Put(login.UserID, "10002");
        ASSERT_EQ(api->ReqUserLogin(&login, ++lastId), 0);
        ASSERT_EQ(spi.log.WaitAnswer("OnRspUserLogin", lastId).size(), 1u);
    }
    void TearDown() override { api->Release(); }

    // Sends a copy of qry under the next id and returns every callback given that id. EXPECT_EQ is
    // used rather than ASSERT_EQ because ASSERT_* can only return from functions that return void.
    template <class Qry>
    std::vector<Event> Ask(int (CZenkaOrvuTraderApi::*fn)(Qry*, int), Qry qry, const char* callback)
    {
        const int id = ++lastId;
        EXPECT_EQ(0, (api->*fn)(&qry, id));
        return spi.log.WaitAnswer(callback, static_cast<unsigned int>(id));
    }
    // A zero-filled request record, so only the members a test sets carry anything.
    template <class Qry>
    static Qry Empty()
    {
        Qry q;
        std::memset(&q, 0, sizeof q);
        return q;
    }

    CScriptedServer server;
    CQuerySpi spi;
    CZenkaOrvuTraderApi* api = nullptr;
    unsigned int lastId = 0;
};

// The same zero fill, applied to wire records built for the scripts.
template <class R>
R Rec()
{
    R r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// Every position built here has BSFlag 'S' and PositionDate '1'. The first test expects these back
// as PositionDirection '3' and PositionDate '1'.
stKVEXPosi Posi(const char* instrument, char rateType, double rate)
{
    auto p = Rec<stKVEXPosi>();
    std::strcpy(p.InstrumentID, instrument);
    p.BSFlag = 'S';
    p.PositionDate = '1';
    p.MarginRateType = rateType;
    p.MarginRate = rate;
    return p;
}

// Three positions over two packages, the result only in the first: three
// callbacks, the result with the first two only, bIsLast on the third; margin
// types R, A and one the interface does not know.
TEST_F(TraderQueriesScripted, PositionsOverPackagesWithEveryMarginType)
{
    // Service 141 gets two packages. The first has end flag 1 and holds the result plus positions
    // a and b. The second has end flag 0 and holds only position c, with no result. So a and b
    // arrive with result info, and c arrives without it.
    server.Script(
        141, {{1, Join({Rsp(0), List<CKVEXFieldsPosi>(
                                    KVEXNO_PosiList, {Posi("a", 'R', 0.12), Posi("b", 'A', 30)})})},
              {0, List<CKVEXFieldsPosi>(KVEXNO_PosiList, {Posi("c", 'Q', 0.5)})}});
    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPosition,
            Empty<CZenkaOrvuQryInvestorPositionField>(), "OnRspQryInvestorPosition");
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_TRUE(querytest::LastOnlyAtEnd(answer));
    EXPECT_TRUE(answer[0].hasInfo);
    EXPECT_TRUE(answer[1].hasInfo);
    EXPECT_FALSE(answer[2].hasInfo);
    // Margin type R with rate 0.12 goes to MarginRateByMoney. Type A with rate 30 goes to
    // MarginRateByVolume. The unknown type Q sets neither, so both stay 0.
    const auto p = Records<CZenkaOrvuInvestorPositionField>(answer);
    EXPECT_EQ(0.12, p[0].MarginRateByMoney);
    EXPECT_EQ(0.0, p[0].MarginRateByVolume);
    EXPECT_EQ(0.0, p[1].MarginRateByMoney);
    EXPECT_EQ(30.0, p[1].MarginRateByVolume);
    EXPECT_EQ(0.0, p[2].MarginRateByMoney);
    EXPECT_EQ(0.0, p[2].MarginRateByVolume);
    for (const auto& r : p) {
        EXPECT_EQ('3', r.PositionDirection);
        EXPECT_EQ('1', r.PositionDate);
        // The trading day is the one the scripted login answer gave, with its dashes dropped.
        EXPECT_STREQ("20250314", r.TradingDay);
    }
}

// Rates of type A, or of a type not known, are by volume in the rate records.
TEST_F(TraderQueriesScripted, RatesOfTypeAAndUnknownAreByVolume)
{
    // A detail of type A with rate 25 should come back as 25 by volume and 0 by money.
    auto detail = Rec<stKVEXPosiDetail>();
    detail.MarginRateType = 'A';
    detail.MarginRate = 25;
    server.Script(
        147, {{0, Join({Rsp(0), List<CKVEXFieldsPosiDetail>(KVEXNO_PosiDetailList, {detail})})}});
    auto fee = Rec<stKVEXInvestorFeeRate>();
    fee.FeeType = 'A';
    fee.FeeRate = 3;
    // fee2 differs from fee only in its unknown type '?'. Both must still give 3 by volume.
    auto fee2 = fee;
    fee2.FeeType = '?';
    server.Script(305, {{0, Join({Rsp(0), List<CKVEXFieldsInvestorFeeRate>(
                                              KVEXNO_InvestorFeeRateList, {fee, fee2})})}});
    auto margin = Rec<stKVEXInvestorMarginRate>();
    margin.MarginRateType = 'A';
    margin.LongMarginRate = 100;
    margin.ShortMarginRate = 200;
    // margin2 keeps the rates 100 and 200 but has the unknown type 'x'.
    auto margin2 = margin;
    margin2.MarginRateType = 'x';
    server.Script(
        307, {{0, Join({Rsp(0), List<CKVEXFieldsInvestorMarginRate>(KVEXNO_InvestorMarginRateList,
                                                                    {margin, margin2})})}});
    auto exchange = Rec<stKVEXExchangeMarginRate>();
    exchange.MarginRateType = 'A';
    exchange.LongMarginRate = 300;
    exchange.ShortMarginRate = 400;
    server.Script(309, {{0, Join({Rsp(0), List<CKVEXFieldsExchangeMarginRate>(
                                              KVEXNO_ExchangeMarginRateList, {exchange})})}});

    // Services 147, 305, 307 and 309 are scripted above. Each Ask below is a separate request with
    // its own id.
    auto d = Records<CZenkaOrvuInvestorPositionDetailField>(
        Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPositionDetail,
            Empty<CZenkaOrvuQryInvestorPositionDetailField>(), "OnRspQryInvestorPositionDetail"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(25.0, d[0].MarginRateByVolume);
    EXPECT_EQ(0.0, d[0].MarginRateByMoney);

    auto f = Records<CZenkaOrvuInstrumentCommissionRateField>(Ask(
        &CZenkaOrvuTraderApi::ReqQryInstrumentCommissionRate,
        Empty<CZenkaOrvuQryInstrumentCommissionRateField>(), "OnRspQryInstrumentCommissionRate"));
    ASSERT_EQ(f.size(), 2u);
    for (const auto& r : f) {
        EXPECT_EQ(3.0, r.OpenRatioByVolume);
        EXPECT_EQ(0.0, r.OpenRatioByMoney);
    }

    auto m = Records<CZenkaOrvuInstrumentMarginRateField>(
        Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentMarginRate,
            Empty<CZenkaOrvuQryInstrumentMarginRateField>(), "OnRspQryInstrumentMarginRate"));
    ASSERT_EQ(m.size(), 2u);
    for (const auto& r : m) {
        EXPECT_EQ(100.0, r.LongMarginRatioByVolume);
        EXPECT_EQ(200.0, r.ShortMarginRatioByVolume);
        EXPECT_EQ(0.0, r.LongMarginRatioByMoney);
        EXPECT_EQ(0.0, r.ShortMarginRatioByMoney);
    }

    auto x = Records<CZenkaOrvuExchangeMarginRateField>(
        Ask(&CZenkaOrvuTraderApi::ReqQryExchangeMarginRate,
            Empty<CZenkaOrvuQryExchangeMarginRateField>(), "OnRspQryExchangeMarginRate"));
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(300.0, x[0].LongMarginRatioByVolume);
    EXPECT_EQ(400.0, x[0].ShortMarginRatioByVolume);
}

// Results: RspNo read as unsigned 16-bit, RspDesc cut to 80 bytes, with or
// without a record; an answer without a result gives a null pointer.
TEST_F(TraderQueriesScripted, ResultCodesAndMissingResults)
{
    // The description is longer than the 80 bytes expected back. Rsp(-1) sends all bits set, which
    // the client reports as 65535.
    const std::string longText(200, 'e');
    server.Script(143, {{0, Rsp(-1, longText)}});
    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryTradingAccount, Empty<CZenkaOrvuQryTradingAccountField>(),
            "OnRspQryTradingAccount");
    ASSERT_EQ(answer.size(), 1u);
    // The package holds only a result, so the single callback has info but no record.
    EXPECT_FALSE(answer[0].hasRecord);
    EXPECT_TRUE(answer[0].hasInfo);
    EXPECT_EQ(65535, answer[0].rspNo);
    EXPECT_EQ(std::string(80, 'e'), answer[0].rspDesc);

    // Result 1234 and one record travel in one package and arrive in a single callback.
    auto exchange = Rec<stKVEXExchange>();
    std::strcpy(exchange.ExchangeID, "SHFE");
    server.Script(303, {{0, Join({Rsp(1234, "partial"),
                                  List<CKVEXFieldsExchange>(KVEXNO_ExchangeList, {exchange})})}});
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryExchange, Empty<CZenkaOrvuQryExchangeField>(),
                 "OnRspQryExchange");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].hasRecord);
    EXPECT_EQ(1234, answer[0].rspNo);
    EXPECT_EQ("partial", answer[0].rspDesc);

    // Neither record nor result.
    server.Script(145, {{0, nullptr}});
    answer = Ask(&CZenkaOrvuTraderApi::ReqQryInstrument, Empty<CZenkaOrvuQryInstrumentField>(),
                 "OnRspQryInstrument");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_FALSE(answer[0].hasRecord);
    EXPECT_FALSE(answer[0].hasInfo);
    EXPECT_EQ(0u, answer[0].endFlag);
}

// What goes on the wire: the kept investor whatever the caller's record says,
// the filters cut to the back end's members, the product class as a type, and
// nothing at all for a refused product class.
TEST_F(TraderQueriesScripted, RequestsOnTheWire)
{
    // Each service answers with a bare result, so every Ask below returns after one callback.
    // Service 301 serves both product queries.
    server.Script(141, {{0, Rsp(0)}});
    server.Script(143, {{0, Rsp(0)}});
    server.Script(301, {{0, Rsp(0)}});
    server.Script(303, {{0, Rsp(0)}});
    server.Script(305, {{0, Rsp(0)}});

    auto position = Empty<CZenkaOrvuQryInvestorPositionField>();
    // The caller's record names investor 10001, yet the wire record must carry the logged-in
    // 10002.
    querytest::PutCallerInvestor(position.reserved1, "10001");
    // 19 characters are given and 15 are expected on the wire.
    Put(position.InstrumentID, "abcdefghijklmnopqrs");
    Put(position.ExchangeID, "SHFE");
    Ask(&CZenkaOrvuTraderApi::ReqQryInvestorPosition, position, "OnRspQryInvestorPosition");

    auto account = Empty<CZenkaOrvuQryTradingAccountField>();
    Put(account.InvestorID, "10001");
    Ask(&CZenkaOrvuTraderApi::ReqQryTradingAccount, account, "OnRspQryTradingAccount");

    auto refused = Empty<CZenkaOrvuQryProductField>();
    // Class '3' is refused on the client side with result 99. No request for it reaches the
    // server.
    refused.ProductClass = '3';
    std::vector<Event> answer =
        Ask(&CZenkaOrvuTraderApi::ReqQryProduct, refused, "OnRspQryProduct");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(99, answer[0].rspNo);

    auto product = Empty<CZenkaOrvuQryProductField>();
    // Class '2' must go out as InstrumentType 'O'. The same record with class '\0' follows and
    // must go out with '\0'.
    product.ProductClass = '2';
    Put(product.ExchangeID, "DCE");
    // 13 characters are given and 10 are expected on the wire.
    Put(product.ProductID, "abcdefghijklm");
    Ask(&CZenkaOrvuTraderApi::ReqQryProduct, product, "OnRspQryProduct");
    product.ProductClass = '\0';
    Ask(&CZenkaOrvuTraderApi::ReqQryProduct, product, "OnRspQryProduct");

    auto exchange = Empty<CZenkaOrvuQryExchangeField>();
    Put(exchange.ExchangeID, "CZCE");
    Ask(&CZenkaOrvuTraderApi::ReqQryExchange, exchange, "OnRspQryExchange");

    auto fee = Empty<CZenkaOrvuQryInstrumentCommissionRateField>();
    querytest::PutCallerInvestor(fee.reserved1, "10001");
    Put(fee.InstrumentID, "rb2505");
    Put(fee.ExchangeID, "SHFE");
    Ask(&CZenkaOrvuTraderApi::ReqQryInstrumentCommissionRate, fee,
        "OnRspQryInstrumentCommissionRate");

    // Order of arrival: position, fund, the two product queries, exchange, fee rate. That makes
    // six requests.
    const std::vector<Received> r = server.Requests();
    ASSERT_EQ(r.size(), 6u);  // the refused product query sent nothing
    EXPECT_EQ(141, r[0].service);
    EXPECT_STREQ("10002", r[0].posi.InvestorID);
    EXPECT_STREQ("abcdefghijklmno", r[0].posi.InstrumentID);
    EXPECT_STREQ("SHFE", r[0].posi.ExchangeID);
    EXPECT_EQ(143, r[1].service);
    EXPECT_STREQ("10002", r[1].fund.InvestorID);
    EXPECT_EQ(301, r[2].service);
    EXPECT_EQ('O', r[2].product.InstrumentType);
    EXPECT_STREQ("DCE", r[2].product.ExchangeID);
    EXPECT_STREQ("abcdefghij", r[2].product.ProductID);
    EXPECT_EQ(301, r[3].service);
    EXPECT_EQ('\0', r[3].product.InstrumentType);
    EXPECT_EQ(303, r[4].service);
    EXPECT_STREQ("CZCE", r[4].exchange.ExchangeID);
    EXPECT_EQ(305, r[5].service);
    EXPECT_STREQ("10002", r[5].rate.InvestorID);
    EXPECT_STREQ("rb2505", r[5].rate.InstrumentID);
    EXPECT_STREQ("SHFE", r[5].rate.ExchangeID);
}

}  // namespace
