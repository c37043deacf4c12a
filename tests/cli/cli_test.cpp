// The zenka program as a user runs it, against kvexsim in this process on free
// ports: every command's output as a table (checked by its columns) and as
// JSON lines (parsed), orders that fill, rest, are cancelled or are refused,
// the exit statuses of each failure, a server that never answers, and quotes
// written to a pipe (plain lines, no terminal).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/KvexSim.h"

#ifndef ZENKA_PATH
#error "ZENKA_PATH names the zenka program under test"
#endif

namespace {

using Json = nlohmann::json;

struct Result {
    int status = -1;  // exit status; -1 when killed or not exited in time
    std::string out, err;
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::vector<Json> JsonLines() const
    {
        std::vector<Json> objects;
        for (const std::string& l : Lines()) objects.push_back(Json::parse(l));  // throws if bad
        return objects;
    }
};

// Runs zenka with args and extra environment, its output on pipes; kills it
// after limitMs.
Result RunZenka(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                int limitMs = 20000)
{
    Result r;
    int out[2], err[2];
    // Close-on-exec: a zenka started meanwhile on another thread must not
    // hold these pipes open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        ::close(out[1]);
        ::close(err[1]);
        ::unsetenv("ZENKA_USER");
        ::unsetenv("ZENKA_PASSWORD");
        ::unsetenv("ZENKA_FRONT");
        ::unsetenv("ZENKA_MD_FRONT");
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(ZENKA_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ZENKA_PATH, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        if (::poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    if (open > 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    if (open == 0 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

// Splits a table line at runs of two or more blanks.
std::vector<std::string> Columns(const std::string& line)
{
    std::vector<std::string> cols;
    const char* blank = " \t\r\n";
    const size_t end = line.find_last_not_of(blank);
    if (end == std::string::npos) return cols;
    const auto isBlank = [&](size_t k) { return std::strchr(blank, line[k]) != nullptr; };
    size_t i = line.find_first_not_of(blank);
    for (;;) {
        size_t j = i;
        while (j <= end && !(isBlank(j) && j + 1 <= end && isBlank(j + 1))) ++j;
        cols.push_back(line.substr(i, j - i));
        if (j > end) break;
        i = line.find_first_not_of(blank, j);
    }
    return cols;
}

// The rows of a table as maps from column title to text.
std::vector<std::map<std::string, std::string>> Table(const Result& r)
{
    std::vector<std::map<std::string, std::string>> rows;
    const std::vector<std::string> lines = r.Lines();
    if (lines.empty()) return rows;
    const std::vector<std::string> header = Columns(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Columns(lines[i]);
        std::map<std::string, std::string> row;
        for (size_t k = 0; k < header.size() && k < cells.size(); ++k) row[header[k]] = cells[k];
        rows.push_back(row);
    }
    return rows;
}

class ZenkaCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kvexsim::SimOptions options;
        options.tickMs = 100;
        options.tradingDay = "2025-03-14";
        s_sim = new kvexsim::CKvexSim(options);
        ASSERT_EQ(s_sim->Start(), 0) << s_sim->Error();
    }
    static void TearDownTestSuite()
    {
        delete s_sim;
        s_sim = nullptr;
    }

    // The connection options of the simulator and an account.
    static std::vector<std::string> Args(const std::string& user, std::vector<std::string> more)
    {
        std::vector<std::string> args = {
            "--front",    "tcp://127.0.0.1:" + std::to_string(s_sim->TradePort()),
            "--md-front", "tcp://127.0.0.1:" + std::to_string(s_sim->QuotePort()),
            "--user",     user,
            "--password", "123456",
            "--timeout",  "5"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    static kvexsim::CKvexSim* s_sim;
};

kvexsim::CKvexSim* ZenkaCli::s_sim = nullptr;

// Each query command: the table's header has the expected columns and every
// row fills them; --json gives one parsed object per record with the keys.
TEST_F(ZenkaCli, QueriesAsTableAndJson)
{
    struct Case {
        std::vector<std::string> command;
        std::vector<std::string> titles;  // some of the table's columns
        std::vector<std::string> keys;    // some of the JSON keys
        size_t minRecords;
    };
    const Case cases[] = {
        {{"instruments"},
         {"Instrument", "Exchange", "Name", "Tick"},
         {"InstrumentID", "ExchangeID", "InstrumentName", "MinMovement"},
         10},
        {{"instruments", "SHFE"}, {"Instrument", "Exchange"}, {"InstrumentID", "ExchangeID"}, 3},
        {{"positions"},
         {"Instrument", "Side", "Qty"},
         {"InstrumentID", "PositionDirection", "Qty"},
         3},
        {{"orders"}, {"Order", "Instrument", "Status"}, {"OrderSysID", "OrderStatus"}, 0},
        {{"trades"}, {"Trade", "Order", "Price"}, {"MatchID", "Price", "Volume"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0] + (c.command.size() > 1 ? " " + c.command[1] : ""));
        const Result table = RunZenka(Args("10002", c.command));
        ASSERT_EQ(table.status, 0) << table.err;
        const std::vector<std::string> header = Columns(table.Lines().at(0));
        for (const std::string& t : c.titles)
            EXPECT_NE(std::find(header.begin(), header.end(), t), header.end()) << t;
        const auto rows = Table(table);
        EXPECT_GE(rows.size(), c.minRecords);

        std::vector<std::string> args = c.command;
        args.push_back("--json");
        const Result json = RunZenka(Args("10002", args));
        ASSERT_EQ(json.status, 0) << json.err;
        const std::vector<Json> objects = json.JsonLines();
        EXPECT_EQ(objects.size(), rows.size());
        for (const Json& o : objects)
            for (const std::string& k : c.keys) EXPECT_TRUE(o.contains(k)) << k;
    }
}

TEST_F(ZenkaCli, InstrumentNamesAndPositionsShowTheServersValues)
{
    const Result shfe = RunZenka(Args("10001", {"instruments", "SHFE", "--json"}));
    ASSERT_EQ(shfe.status, 0) << shfe.err;
    std::map<std::string, Json> byId;
    for (const Json& o : shfe.JsonLines()) byId[o["InstrumentID"]] = o;
    ASSERT_EQ(byId.size(), 3u);
    EXPECT_EQ(byId["rb2505"]["ExchangeID"], "SHFE");
    EXPECT_EQ(byId["rb2505"]["InstrumentName"], "螺纹钢2505");  // GBK on the wire, UTF-8 here
    EXPECT_EQ(byId["au2506"]["MinMovement"], 0.02);

    // Account 10002 holds rb2505 long 5, m2509 short 2 and IF2506 long 1 from
    // earlier days.
    const auto rows = Table(RunZenka(Args("10002", {"positions"})));
    std::map<std::string, std::map<std::string, std::string>> pos;
    for (const auto& r : rows) pos[r.at("Instrument")] = r;
    ASSERT_TRUE(pos.count("rb2505"));
    EXPECT_EQ(pos["rb2505"]["Side"], "long");
    EXPECT_EQ(pos["rb2505"]["Qty"], "5");
    ASSERT_TRUE(pos.count("m2509"));
    EXPECT_EQ(pos["m2509"]["Side"], "short");
    EXPECT_EQ(pos["m2509"]["Qty"], "2");
}

TEST_F(ZenkaCli, FundsAsFieldValueTableAndJson)
{
    const Result table = RunZenka(Args("10001", {"funds"}));
    ASSERT_EQ(table.status, 0) << table.err;
    std::map<std::string, std::string> fields;
    for (const auto& r : Table(table))
        fields[r.at("Field")] = r.count("Value") ? r.at("Value") : "";
    EXPECT_EQ(fields["Account"], "10001");
    EXPECT_EQ(fields["Currency"], "CNY");
    EXPECT_TRUE(fields.count("Available"));
    EXPECT_TRUE(fields.count("Margin"));

    const Result json = RunZenka(Args("10001", {"funds", "--json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<Json> objects = json.JsonLines();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["AccountID"], "10001");
    EXPECT_TRUE(objects[0]["FreeBalance"].is_number());
    EXPECT_EQ(objects[0]["TradingDay"], "20250314");
}

// A market buy fills: its events end with the order filled and a trade of the
// whole quantity; a close-today sell (SHFE) takes one lot back; the trade then
// shows in trades and the rest in positions.
TEST_F(ZenkaCli, MarketBuyFillsAndShowsInTradesAndPositions)
{
    const Result buy = RunZenka(Args("10001", {"buy", "cu2505", "2", "--json"}));
    ASSERT_EQ(buy.status, 0) << buy.err << buy.out;
    std::string sysId;
    int traded = 0;
    std::string lastStatus;
    for (const Json& e : buy.JsonLines()) {
        if (e["event"] == "order") {
            sysId = e["OrderSysID"];
            lastStatus = e["OrderStatus"];
            EXPECT_EQ(e["InstrumentID"], "cu2505");
            EXPECT_EQ(e["Direction"], "buy");
            EXPECT_EQ(e["PriceType"], "market");
        } else {
            ASSERT_EQ(e["event"], "trade");
            EXPECT_EQ(e["OrderSysID"], sysId);
            traded += e["Volume"].get<int>();
        }
    }
    EXPECT_EQ(lastStatus, "filled");
    EXPECT_EQ(traded, 2);

    const Result table = RunZenka(Args("10001", {"sell", "cu2505", "1", "--close-today"}));
    ASSERT_EQ(table.status, 0) << table.err;
    const auto events = Table(table);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().at("Event"), "order");
    EXPECT_EQ(events.back().at("Side"), "sell");
    EXPECT_EQ(events.back().at("Offset"), "close-today");
    EXPECT_EQ(events.back().at("Status").substr(0, 6), "filled");
    bool sawTrade = false;
    for (const auto& e : events) sawTrade |= e.at("Event") == "trade";
    EXPECT_TRUE(sawTrade);

    bool found = false;
    for (const Json& t : RunZenka(Args("10001", {"trades", "--json"})).JsonLines())
        found |= t["OrderSysID"] == sysId;
    EXPECT_TRUE(found);
    int longQty = 0;
    for (const Json& p : RunZenka(Args("10001", {"positions", "--json"})).JsonLines())
        if (p["InstrumentID"] == "cu2505" && p["PositionDirection"] == "long")
            longQty += p["Qty"].get<int>();
    EXPECT_EQ(longQty, 1);
}

// A limit buy far under the market rests; cancel ends it; a second cancel is
// refused by the server with its code and text.
TEST_F(ZenkaCli, RestingOrderIsCancelledAndASecondCancelRefused)
{
    const Result buy = RunZenka(Args("10001", {"buy", "rb2505", "1", "3080", "--json"}));
    ASSERT_EQ(buy.status, 0) << buy.err;
    const std::vector<Json> events = buy.JsonLines();
    ASSERT_FALSE(events.empty());
    const Json& last = events.back();
    EXPECT_EQ(last["OrderStatus"], "queued");
    EXPECT_EQ(last["LimitPrice"], 3080.0);
    EXPECT_EQ(last["StatusMsg"], "已报入");
    const std::string sysId = last["OrderSysID"];

    const Result orders = RunZenka(Args("10001", {"orders"}));
    bool listed = false;
    for (const auto& r : Table(orders))
        if (r.at("Order") == sysId) listed = r.at("Status") == "queued";
    EXPECT_TRUE(listed);

    const Result cancel = RunZenka(Args("10001", {"cancel", sysId}));
    ASSERT_EQ(cancel.status, 0) << cancel.err;
    const auto rows = Table(cancel);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().at("Order"), sysId);
    EXPECT_EQ(rows.back().at("Status").substr(0, 9), "cancelled");

    const Result again = RunZenka(Args("10001", {"cancel", sysId, "--json"}));
    EXPECT_EQ(again.status, 5);
    EXPECT_EQ(again.err, "zenka: cancel of " + sysId +
                             " refused: the order is already filled or cancelled (31, "
                             "报单已全部成交或已撤销)\n");
    const std::vector<Json> error = again.JsonLines();
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(error[0]["ErrorID"], 31);
    EXPECT_EQ(error[0]["ErrorMsg"], "报单已全部成交或已撤销");
    EXPECT_EQ(error[0]["ErrorText"], "the order is already filled or cancelled");
}

// Refusals: each a single line saying in plain words what the server's code
// means, then the code and the server's own text as UTF-8; exit status 5
// (login: 4).
TEST_F(ZenkaCli, RefusalsSayTheCodeInPlainWordsBesideTheServersText)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {Args("10001", {"buy", "rb2505", "1", "9999"}), 5,
         "zenka: order refused: the price is outside the daily limits (25, 报单价格超出涨跌停板)"},
        {Args("10001", {"sell", "rb2505", "1", "3300.5"}), 5,
         "zenka: order refused: the price is not a whole number of ticks (24, "
         "报单价格不是最小变动价位的整数倍)"},
        {Args("10001", {"sell", "rb2505", "1", "--close-today"}), 5,
         "zenka: order refused: not enough closable position (27, 可平仓位不足)"},
        // --close looks at the position first and sends nothing it cannot close.
        {Args("10001", {"sell", "m2509", "1", "--close"}), 5,
         "zenka: cannot close 1 lot of m2509: 0 closable long (0 today, 0 older)"},
        {Args("10002", {"sell", "rb2505", "6", "--close"}), 5,
         "zenka: cannot close 6 lots of rb2505: 5 closable long (0 today, 5 older)"},
        {Args("10001", {"buy", "xx9999", "1"}), 5, "zenka: unknown instrument xx9999"},
        {Args("10001", {"cancel", "999999999999"}), 5,
         "zenka: cancel of 999999999999 refused: no such order (30, 报单不存在)"},
        {Args("10001", {"quotes", "xx9999", "--count", "1"}), 5,
         "zenka: subscription to xx9999 refused: unknown instrument (20, 合约不存在)"},
        {Args("10001", {"instruments", "NOPE"}), 5,
         "zenka: no instruments on exchange NOPE (zenka instruments lists every exchange's)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunZenka(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.line + "\n");
        EXPECT_EQ(r.out, "");
    }
    std::vector<std::string> wrong = Args("10001", {"funds"});
    wrong[7] = "bad";  // the password
    const Result login = RunZenka(wrong);
    EXPECT_EQ(login.status, 4);
    EXPECT_EQ(login.err, "zenka: login of 10001 refused: wrong investor id or password (10, "
                         "投资者代码或密码错误)\n");
}

// --close closes what the account holds: on SHFE older lots by a plain close
// and today's by a close-today (two orders when it takes both); on DCE one
// plain close. Afterwards the position is what is left.
TEST_F(ZenkaCli, CloseSplitsIntoOlderAndTodayWhereTheExchangeKeepsThemApart)
{
    struct Case {
        const char* user;
        std::vector<std::string> open;     // an order first, or empty
        std::vector<std::string> close;    // the --close order
        std::vector<std::string> offsets;  // of the orders it sends, in order
        std::string instrument, side;
        int left;  // the position afterwards
    };
    const Case cases[] = {
        // Bought today only: the close goes out as close-today.
        {"10001",
         {"buy", "rb2505", "2"},
         {"sell", "rb2505", "1", "--close"},
         {"close-today"},
         "rb2505",
         "long",
         1},
        // 5 older lots and 2 of today: 6 = 5 plain close + 1 close-today.
        {"10002",
         {"buy", "rb2505", "2"},
         {"sell", "rb2505", "6", "--close"},
         {"close", "close-today"},
         "rb2505",
         "long",
         1},
        // DCE does not tell the days apart: one plain close of older lots.
        {"10002", {}, {"buy", "m2509", "1", "--close"}, {"close"}, "m2509", "short", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close[1] + " " + c.close[2] + " for " + c.user);
        if (!c.open.empty()) {
            ASSERT_EQ(RunZenka(Args(c.user, c.open)).status, 0);
        }
        std::vector<std::string> close = c.close;
        close.push_back("--json");
        const Result r = RunZenka(Args(c.user, close));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> offsets;  // of each order, once
        std::map<std::string, std::string> finalStatus;
        std::set<std::string> refs;
        int traded = 0;
        for (const Json& e : r.JsonLines()) {
            if (e["event"] == "trade") {
                traded += e["Volume"].get<int>();
                continue;
            }
            const std::string id = e["OrderSysID"];
            if (!finalStatus.count(id)) offsets.push_back(e["Offset"]);
            finalStatus[id] = e["OrderStatus"];
            refs.insert(e["OrderRef"].get<std::string>());
        }
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(refs.size(), c.offsets.size());  // each order its own reference
        for (const auto& f : finalStatus) EXPECT_EQ(f.second, "filled") << f.first;
        EXPECT_EQ(traded, std::stoi(c.close[2]));

        int left = 0;
        for (const Json& p : RunZenka(Args(c.user, {"positions", "--json"})).JsonLines())
            if (p["InstrumentID"] == c.instrument && p["PositionDirection"] == c.side)
                left += p["Qty"].get<int>();
        EXPECT_EQ(left, c.left);
    }
}

// Lots already taken by a working close order are not closable again: with 2
// of 10002's 5 older rb2505 lots in a resting close, a close of 4 is refused
// before sending and a close of 3 goes out whole.
TEST_F(ZenkaCli, CloseLeavesOutLotsOfWorkingCloseOrders)
{
    const Result resting = RunZenka(Args("10002", {"sell", "rb2505", "2", "3500", "--close"}));
    ASSERT_EQ(resting.status, 0) << resting.err;
    const Result tooMany = RunZenka(Args("10002", {"sell", "rb2505", "4", "--close"}));
    EXPECT_EQ(tooMany.status, 5);
    EXPECT_EQ(tooMany.err,
              "zenka: cannot close 4 lots of rb2505: 3 closable long (0 today, 3 older)\n");
    const Result rest = RunZenka(Args("10002", {"sell", "rb2505", "3", "--close", "--json"}));
    ASSERT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(rest.JsonLines().back()["OrderStatus"], "filled");
    EXPECT_EQ(rest.JsonLines().back()["Offset"], "close");
}

// Two resting orders, each with its own reference; cancel --all ends both,
// and once nothing works it has nothing to do.
TEST_F(ZenkaCli, CancelAllEndsEveryWorkingOrder)
{
    std::set<std::string> ids, refs;
    for (const char* price : {"3080", "3081"}) {
        const Result buy = RunZenka(Args("10001", {"buy", "rb2505", "1", price, "--json"}));
        ASSERT_EQ(buy.status, 0) << buy.err;
        const Json last = buy.JsonLines().back();
        ASSERT_EQ(last["OrderStatus"], "queued");
        ids.insert(last["OrderSysID"].get<std::string>());
        refs.insert(last["OrderRef"].get<std::string>());
    }
    EXPECT_EQ(refs, (std::set<std::string>{"1", "2"}));

    const Result all = RunZenka(Args("10001", {"cancel", "--all", "--json"}));
    ASSERT_EQ(all.status, 0) << all.err;
    std::map<std::string, std::string> status;
    for (const Json& e : all.JsonLines()) status[e["OrderSysID"]] = e["OrderStatus"];
    ASSERT_EQ(status.size(), 2u);
    for (const std::string& id : ids) EXPECT_EQ(status[id], "cancelled") << id;

    const Result none = RunZenka(Args("10001", {"cancel", "--all"}));
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "zenka: no working orders to cancel\n");
}

TEST_F(ZenkaCli, CredentialsFromTheEnvironment)
{
    std::vector<std::string> args = Args("x", {"funds", "--json"});
    args.erase(args.begin() + 4, args.begin() + 8);  // no --user, no --password
    const Result r = RunZenka(args, {"ZENKA_USER=10002", "ZENKA_PASSWORD=123456"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.JsonLines().at(0)["AccountID"], "10002");

    const Result none = RunZenka(args);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "zenka: no user: give --user or set ZENKA_USER\n");
}

// Quotes written to a pipe: one header line and one plain line per update, no
// terminal control; with --json one parsed object per update; both end by
// themselves after --count updates or --duration.
TEST_F(ZenkaCli, QuotesWithoutTerminalArePlainLines)
{
    const Result lines = RunZenka(Args("10001", {"quotes", "rb2505", "cu2505", "--count", "6"}));
    ASSERT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(lines.out.find('\x1b'), std::string::npos);
    const auto rows = Table(lines);
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& r : rows) {
        EXPECT_TRUE(r.at("Instrument") == "rb2505" || r.at("Instrument") == "cu2505");
        EXPECT_NE(r.at("Last"), "-");
        EXPECT_EQ(r.at("Time").size(), 8u);
    }

    const Result json = RunZenka(Args("10001", {"quotes", "au2506", "--count", "3", "--json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<Json> quotes = json.JsonLines();
    ASSERT_EQ(quotes.size(), 3u);
    for (const Json& q : quotes) {
        EXPECT_EQ(q["InstrumentID"], "au2506");
        EXPECT_TRUE(q["LastPrice"].is_number());
        // Five levels each side, prices falling away from the middle.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            ASSERT_TRUE(q["BidPrice" + n].is_number()) << n;
            ASSERT_TRUE(q["AskPrice" + n].is_number()) << n;
            EXPECT_GT(q["BidVolume" + n].get<int>(), 0) << n;
            EXPECT_GT(q["AskVolume" + n].get<int>(), 0) << n;
            if (i > 1) {
                const std::string m = std::to_string(i - 1);
                EXPECT_LT(q["BidPrice" + n].get<double>(), q["BidPrice" + m].get<double>());
                EXPECT_GT(q["AskPrice" + n].get<double>(), q["AskPrice" + m].get<double>());
            }
        }
    }

    const auto start = std::chrono::steady_clock::now();
    const Result timed = RunZenka(Args("10001", {"quotes", "rb2505", "--duration", "1"}));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(timed.status, 0) << timed.err;
    EXPECT_GE(Table(timed).size(), 1u);
    EXPECT_LT(took, std::chrono::seconds(8));
}

// A listening socket that accepts and never answers: the login times out
// (status 6); a port nobody listens on: no connection (status 3); both within
// the --timeout.
TEST(ZenkaCliNoServer, SilentServerTimesOutAndClosedPortFailsToConnect)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string silent = "tcp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    for (const char* command : {"funds", "quotes"}) {
        SCOPED_TRACE(command);
        const Result r = RunZenka({"--front", silent, "--md-front", silent, "--user", "10001",
                                   "--password", "123456", "--timeout", "1", command, "rb2505"},
                                  {}, 8000);
        EXPECT_EQ(r.status, 6);
        EXPECT_EQ(r.err, "zenka: no answer to the login within 1 s\n");
    }

    // The same port once closed: nobody listens there any more. With a long
    // --timeout it still fails at once, with the reason.
    ::close(fd);
    const auto start = std::chrono::steady_clock::now();
    const Result closed = RunZenka(
        {"--front", silent, "--user", "10001", "--password", "123456", "--timeout", "30", "orders"},
        {}, 8000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(closed.status, 3);
    EXPECT_EQ(closed.err, "zenka: cannot connect to " + silent +
                              ": connection refused (nothing listens on that port)\n");
}

// A host name that does not resolve fails with that reason, not after the
// --timeout (a resolver with no network may itself take a few seconds).
TEST(ZenkaCliNoServer, NameThatDoesNotResolveSaysSo)
{
    const Result r = RunZenka({"--md-front", "tcp://no-such-host.invalid:17002", "--user", "10001",
                               "--password", "123456", "--timeout", "60", "quotes", "rb2505"},
                              {}, 30000);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err.rfind("zenka: cannot connect to tcp://no-such-host.invalid:17002: the name "
                          "no-such-host.invalid does not resolve (",
                          0),
              0u)
        << r.err;
}

// A market that stands still (no steps during the test), so that another
// account's order meets a resting order at a known price.
class ZenkaCliStillMarket : public ZenkaCli {
protected:
    static void SetUpTestSuite()
    {
        kvexsim::SimOptions options;
        options.tickMs = 3600 * 1000;
        options.tradingDay = "2025-03-14";
        s_sim = new kvexsim::CKvexSim(options);
        ASSERT_EQ(s_sim->Start(), 0) << s_sim->Error();
    }
};

// events follows the account's flow: 10001's order resting at the best bid is
// filled by a sell of 10002, and 10001's events show the fill (the order
// filled and its trade at that price). Events that happen while the command
// starts are not lost: --replay gives the day's events first.
TEST_F(ZenkaCliStillMarket, EventsShowTheFillOfARestingOrderByAnotherAccount)
{
    const Result quote = RunZenka(Args("10001", {"quotes", "i2509", "--count", "1", "--json"}));
    ASSERT_EQ(quote.status, 0) << quote.err;
    const double bid = quote.JsonLines().at(0)["BidPrice1"];
    const std::string price = quote.JsonLines().at(0)["BidPrice1"].dump();

    const Result buy = RunZenka(Args("10001", {"buy", "i2509", "1", price, "--json"}));
    ASSERT_EQ(buy.status, 0) << buy.err;
    ASSERT_EQ(buy.JsonLines().back()["OrderStatus"], "queued");
    const std::string sysId = buy.JsonLines().back()["OrderSysID"];

    Result events, tableEvents;
    std::thread follower([&] {
        events = RunZenka(Args("10001", {"events", "--replay", "--duration", "3", "--json"}));
    });
    std::thread tableFollower([&] {
        tableEvents = RunZenka(Args("10001", {"events", "--duration", "3"}));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const Result sell = RunZenka(Args("10002", {"sell", "i2509", "1", price}));
    follower.join();
    tableFollower.join();
    ASSERT_EQ(sell.status, 0) << sell.err;
    ASSERT_EQ(events.status, 0) << events.err;

    std::string lastStatus;
    int traded = 0;
    for (const Json& e : events.JsonLines()) {
        if (e["OrderSysID"] != sysId) continue;
        if (e["event"] == "trade") {
            traded += e["Volume"].get<int>();
            EXPECT_EQ(e["Price"].get<double>(), bid);
            EXPECT_EQ(e["Direction"], "buy");
        } else {
            lastStatus = e["OrderStatus"];
        }
    }
    EXPECT_EQ(lastStatus, "filled");
    EXPECT_EQ(traded, 1);

    // The same as a table, following from its start only.
    ASSERT_EQ(tableEvents.status, 0) << tableEvents.err;
    bool sawTrade = false;
    for (const auto& row : Table(tableEvents))
        sawTrade |= row.at("Event") == "trade" && row.at("Order") == sysId;
    EXPECT_TRUE(sawTrade) << tableEvents.out;
}

// kvexsim with its calendar on a day long after the built-in set was
// written: what instruments lists expires after the trading day, and the
// contracts trade, with 10002's earlier positions in them.
TEST(ZenkaCliCalendar, InstrumentsFollowTheTradingDay)
{
    kvexsim::SimOptions options;
    options.tickMs = 100;
    options.tradingDay = "2026-12-13";
    options.calendar = true;
    kvexsim::CKvexSim sim(options);
    ASSERT_EQ(sim.Start(), 0) << sim.Error();
    const std::vector<std::string> connect = {"--front",
                                              "tcp://127.0.0.1:" + std::to_string(sim.TradePort()),
                                              "--password", "123456", "--user"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), connect.begin(), connect.end());
        return RunZenka(args);
    };
    const Result instruments = run({"10002", "instruments", "--json"});
    ASSERT_EQ(instruments.status, 0) << instruments.err;
    std::set<std::string> ids;
    for (const Json& i : instruments.JsonLines()) {
        EXPECT_GT(i["ExpiredDate"].get<std::string>(), "20261213") << i["InstrumentID"];
        ids.insert(i["InstrumentID"].get<std::string>());
    }
    EXPECT_EQ(ids.count("rb2505"), 0u);
    ASSERT_EQ(ids.count("rb2703"), 1u);
    EXPECT_EQ(run({"10001", "buy", "rb2703", "1"}).status, 0);
    bool held = false;
    for (const Json& p : run({"10002", "positions", "--json"}).JsonLines())
        held |= p["InstrumentID"] == "rb2703" && p["Qty"] == 5;
    EXPECT_TRUE(held);
}

// Without a password on a terminal, zenka asks for one and does not echo it.
TEST_F(ZenkaCli, PasswordIsAskedOnATerminalWithoutEcho)
{
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string front = "tcp://127.0.0.1:" + std::to_string(s_sim->TradePort());
        ::unsetenv("ZENKA_PASSWORD");
        ::execl(ZENKA_PATH, ZENKA_PATH, "--front", front.c_str(), "--user", "10001", "funds",
                "--json", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    const auto readUntil = [&](const std::string& text, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p = {master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, static_cast<size_t>(n));
        }
        return seen.find(text) != std::string::npos;
    };
    ASSERT_TRUE(readUntil("password for 10001: ", 10000)) << seen;
    ASSERT_EQ(::write(master, "123456\n", 7), 7);
    EXPECT_TRUE(readUntil("\"AccountID\":\"10001\"", 10000)) << seen;
    EXPECT_EQ(seen.find("123456"), std::string::npos) << seen;
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 100 && !exited; ++i) {
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(master);
    EXPECT_TRUE(exited && WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
}

#ifdef ZENKA_HAVE_WATCH
// What a terminal of 40 rows and 100 columns shows after the bytes a program
// wrote to it: text, line feeds, cursor addressing and erasing, the control
// sequences curses uses on a vt100; colours and modes are skipped.
class CTerminal {
public:
    static const int kRows = 40, kCols = 100;
    CTerminal() : m_cells(kRows, std::string(kCols, ' ')) {}

    void Feed(const std::string& bytes)
    {
        for (char c : bytes) Put(c);
    }
    // Every row, right blanks cut.
    std::string Row(int r) const
    {
        std::string line = m_cells[r];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }
    // The first row from row `from` on that contains text, or -1.
    int Find(const std::string& text, int from = 0) const
    {
        for (int r = from; r < kRows; ++r)
            if (m_cells[r].find(text) != std::string::npos) return r;
        return -1;
    }
    std::string Screen() const
    {
        std::string all;
        for (int r = 0; r < kRows; ++r) all += Row(r) + "\n";
        return all;
    }

private:
    void Put(char c)
    {
        if (m_state == kEscape) {
            if (c == '[') {
                m_state = kCsi;
                m_params.clear();
            } else if (c == '(' || c == ')') {
                m_state = kCharset;
            } else {
                m_state = kText;  // ESC 7, ESC =, ESC >, ...
            }
            return;
        }
        if (m_state == kCharset) {
            m_state = kText;
            return;
        }
        if (m_state == kCsi) {
            if ((c >= '0' && c <= '9') || c == ';' || c == '?') {
                m_params += c;
                return;
            }
            Csi(c);
            m_state = kText;
            return;
        }
        switch (c) {
        case '\x1b':
            m_state = kEscape;
            break;
        case '\r':
            m_col = 0;
            break;
        case '\n':
            m_row = std::min(m_row + 1, kRows - 1);
            break;
        case '\b':
            m_col = std::max(m_col - 1, 0);
            break;
        case '\t':
            m_col = std::min((m_col / 8 + 1) * 8, kCols - 1);
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) break;
            if (m_col < kCols) m_cells[m_row][m_col] = c;
            m_col = std::min(m_col + 1, kCols - 1);
        }
    }
    int Param(size_t i, int otherwise) const
    {
        std::vector<std::string> parts;
        std::stringstream in(m_params);
        for (std::string p; std::getline(in, p, ';');) parts.push_back(p);
        if (i >= parts.size() || parts[i].empty() || parts[i][0] == '?') return otherwise;
        return std::stoi(parts[i]);
    }
    void Csi(char final)
    {
        switch (final) {
        case 'H':
        case 'f':
            m_row = std::min(std::max(Param(0, 1) - 1, 0), kRows - 1);
            m_col = std::min(std::max(Param(1, 1) - 1, 0), kCols - 1);
            break;
        case 'A':
            m_row = std::max(m_row - Param(0, 1), 0);
            break;
        case 'B':
            m_row = std::min(m_row + Param(0, 1), kRows - 1);
            break;
        case 'C':
            m_col = std::min(m_col + Param(0, 1), kCols - 1);
            break;
        case 'D':
            m_col = std::max(m_col - Param(0, 1), 0);
            break;
        case 'K': {
            const int mode = Param(0, 0);
            const int from = mode == 0 ? m_col : 0, to = mode == 1 ? m_col + 1 : kCols;
            for (int k = from; k < to; ++k) m_cells[m_row][k] = ' ';
            break;
        }
        case 'J': {
            const int mode = Param(0, 0);
            if (mode == 2) {
                for (auto& line : m_cells) line.assign(kCols, ' ');
                break;
            }
            for (int k = m_col; k < kCols; ++k) m_cells[m_row][k] = ' ';
            for (int r = m_row + 1; r < kRows; ++r) m_cells[r].assign(kCols, ' ');
            break;
        }
        default:
            break;  // colours, modes, scroll regions
        }
    }

    enum State { kText, kEscape, kCsi, kCharset };
    State m_state = kText;
    std::string m_params;
    std::vector<std::string> m_cells;
    int m_row = 0, m_col = 0;
};

// zenka on a pseudo-terminal: what it drew, keys sent to it, and how it left
// the terminal.
class CPtyZenka {
public:
    explicit CPtyZenka(const std::vector<std::string>& args)
    {
        winsize ws;
        std::memset(&ws, 0, sizeof ws);
        ws.ws_row = CTerminal::kRows;
        ws.ws_col = CTerminal::kCols;
        m_pid = ::forkpty(&m_master, nullptr, nullptr, &ws);
        if (m_pid == 0) {
            ::setenv("TERM", "vt100", 1);
            std::vector<char*> argv{const_cast<char*>(ZENKA_PATH)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ZENKA_PATH, argv.data());
            ::_exit(127);
        }
    }
    ~CPtyZenka()
    {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0) ::close(m_master);
    }
    bool Started() const { return m_pid > 0 && m_master >= 0; }

    // Reads output until done() or ms pass; true when done().
    template <class Pred>
    bool ReadUntil(Pred done, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            pollfd p = {m_master, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) return done();  // the program closed the terminal
            m_raw.append(buf, static_cast<size_t>(n));
            m_screen.Feed(std::string(buf, static_cast<size_t>(n)));
        }
        return true;
    }
    bool Shows(const std::string& text, int ms)
    {
        return ReadUntil([&] { return m_screen.Find(text) >= 0; }, ms);
    }
    void Key(char key) { ASSERT_EQ(::write(m_master, &key, 1), 1); }

    // Waits for the exit: its status, or -1.
    int Wait(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            ReadUntil([] { return false; }, 50);
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                ReadUntil([] { return false; }, 100);
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }
    // The terminal is back to lines typed with echo.
    bool TerminalRestored() const
    {
        termios t;
        if (::tcgetattr(m_master, &t) != 0) return false;
        return (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
    }
    const CTerminal& Screen() const { return m_screen; }
    const std::string& Raw() const { return m_raw; }

private:
    pid_t m_pid = -1;
    int m_master = -1;
    bool m_exited = false;
    std::string m_raw;
    CTerminal m_screen;
};

std::string Number(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// watch draws the five levels each side at their prices (the market stands
// still, so they are the quote's), buys one lot at the ask on 'b' (it fills:
// the position shows long 1), shows a resting order at its price, cancels it
// on 'c', and on 'q' quits with the terminal as it was.
TEST_F(ZenkaCliStillMarket, WatchDrawsTheBookTradesAndQuitsCleanly)
{
    const Result quote = RunZenka(Args("10001", {"quotes", "i2509", "--count", "1", "--json"}));
    ASSERT_EQ(quote.status, 0) << quote.err;
    const Json q = quote.JsonLines().at(0);

    CPtyZenka watch(Args("10001", {"watch", "i2509"}));
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.Shows("keys: b buy 1", 10000)) << watch.Raw();
    ASSERT_TRUE(watch.Shows(Number(q["BidPrice5"].get<double>()), 5000)) << watch.Screen().Screen();
    const CTerminal& screen = watch.Screen();
    // Under the ladder's header, asks above bids, each price on its own row
    // with its volume, best prices in the middle.
    const int header = screen.Find("bid qty");
    ASSERT_GE(header, 0) << screen.Screen();
    int row = header + 1;
    for (const char* side : {"Ask", "Bid"})
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(side[0] == 'A' ? 5 - i : i + 1);
            const std::string price = Number(q[side + std::string("Price") + n].get<double>());
            const std::string qty = std::to_string(q[side + std::string("Volume") + n].get<int>());
            const std::string line = screen.Row(row++);
            const auto at = line.find(" " + price);
            ASSERT_NE(at, std::string::npos) << side << n << "\n" << screen.Screen();
            EXPECT_NE(side[0] == 'A' ? line.find(qty, at) : line.rfind(qty, at), std::string::npos)
                << side << n << ": " << line;
        }
    EXPECT_GE(screen.Find("position: flat"), 0) << screen.Screen();

    watch.Key('b');
    EXPECT_TRUE(watch.Shows("position: long 1 (today 1)", 10000)) << screen.Screen();

    // A resting order of the account, placed elsewhere, shows at its price.
    const std::string bid2 = Number(q["BidPrice2"].get<double>());
    ASSERT_EQ(RunZenka(Args("10001", {"buy", "i2509", "2", bid2})).status, 0);
    ASSERT_TRUE(watch.Shows("B2", 10000)) << screen.Screen();
    EXPECT_EQ(screen.Find("B2"), screen.Find(" " + bid2 + " ", header + 1)) << screen.Screen();
    EXPECT_GE(screen.Find("working orders: 1"), 0) << screen.Screen();
    watch.Key('c');
    EXPECT_TRUE(watch.Shows("working orders: 0", 10000)) << screen.Screen();

    watch.Key('q');
    EXPECT_EQ(watch.Wait(10000), 0);
    EXPECT_TRUE(watch.TerminalRestored());
}

// A lost connection ends watch with the terminal restored and the reason
// printed after it.
TEST(ZenkaCliWatch, LostConnectionLeavesTheTerminalClean)
{
    kvexsim::SimOptions options;
    options.tickMs = 100;
    options.tradingDay = "2025-03-14";
    std::unique_ptr<kvexsim::CKvexSim> sim(new kvexsim::CKvexSim(options));
    ASSERT_EQ(sim->Start(), 0) << sim->Error();
    const std::string front = "tcp://127.0.0.1:" + std::to_string(sim->TradePort());
    CPtyZenka watch({"--front", front, "--md-front",
                     "tcp://127.0.0.1:" + std::to_string(sim->QuotePort()), "--user", "10001",
                     "--password", "123456", "watch", "rb2505"});
    ASSERT_TRUE(watch.Shows("keys: b buy 1", 10000)) << watch.Raw();
    sim.reset();
    EXPECT_EQ(watch.Wait(10000), 3);
    EXPECT_TRUE(watch.TerminalRestored());
    EXPECT_NE(watch.Raw().find(" lost"), std::string::npos) << watch.Raw();
}
#endif

TEST(ZenkaCliUsage, BadCommandLinesExitWithStatus2)
{
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--user", "1", "frobnicate"}, "zenka: unknown command frobnicate (zenka --help)"},
        {{"--user", "1", "--bogus", "funds"}, "zenka: unknown option --bogus (zenka --help)"},
        {{"--user", "1", "buy", "rb2505"}, "zenka: buy takes INSTRUMENT QTY [PRICE]"},
        {{"--user", "1", "buy", "rb2505", "0"},
         "zenka: QTY must be a whole number above 0, not '0'"},
        {{"--user", "1", "sell", "rb2505", "1", "abc"},
         "zenka: PRICE must be a number above 0, not 'abc'"},
        {{"--user", "1", "cancel"}, "zenka: cancel takes ORDERSYSID, or --all"},
        {{"--user", "1", "quotes"}, "zenka: quotes takes at least one INSTRUMENT"},
        {{"--user", "1", "--timeout", "0", "funds"},
         "zenka: --timeout takes a number of seconds above 0"},
        {{"--user", "1", "--front", "127.0.0.1:1", "funds"},
         "zenka: server address '127.0.0.1:1' is not tcp://HOST:PORT"},
        {{"--user", "1", "--open", "--close-today", "buy", "rb2505", "1"},
         "zenka: --open and --close-today contradict each other: give one"},
        {{"--user", "1", "sell", "rb2505", "1", "--close", "--close-today"},
         "zenka: --close and --close-today contradict each other: give one"},
        {{"--user", "1", "cancel", "--all", "100"}, "zenka: cancel takes ORDERSYSID, or --all"},
        {{"--user", "1", "events", "rb2505"}, "zenka: events takes no arguments"},
#ifdef ZENKA_HAVE_WATCH
        {{"--user", "1", "watch", "rb2505"},
         "zenka: watch needs a terminal (standard input and output)"},
#endif
        // No password and no terminal to ask on (standard input is not one).
        {{"--user", "1", "funds"},
         "zenka: no password: give --password, set ZENKA_PASSWORD, or run on a terminal to be "
         "asked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunZenka(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.line + "\n");
    }
    const Result help = RunZenka({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"exit status", "cancel ORDERSYSID | --all", "events",
                             "today's by a close-today", "--replay"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;

    const Result version = RunZenka({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("zenka " ZENKA_VERSION " (trader API ", 0), 0u) << version.out;
}

}  // namespace
