#include "cli/Commands.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/MdClient.h"
#include "cli/Records.h"
#include "cli/Text.h"
#include "cli/TraderClient.h"

namespace zenka {

namespace {

using Clock = std::chrono::steady_clock;

template <size_t N>
void CopyText(char (&to)[N], const std::string& from)
{
    std::snprintf(to, N, "%s", from.c_str());
}

template <size_t N>
std::string Raw(const char (&member)[N])
{
    return std::string(member, strnlen(member, N));
}

// ---------------------------------------------------------------------------
// Queries

template <class R, class Q>
int RunQuery(const Options& options, const char* what, int (CZenkaOrvuTraderApi::*request)(Q*, int),
             const Q& filter, std::vector<R>& records)
{
    CTraderClient client(options);
    if (int status = client.Open(false)) return status;
    CZenkaOrvuTraderApi* api = client.Api();
    return client.Query<R>(
        what,
        [&](int id) {
            Q q = filter;
            return (api->*request)(&q, id);
        },
        records);
}

template <class Q>
Q Zeroed()
{
    Q q;
    std::memset(&q, 0, sizeof q);
    return q;
}

// ---------------------------------------------------------------------------
// Stop on Ctrl-C

volatile sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

void CatchStopSignals()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void PrintLine(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

std::vector<size_t> StreamWidths(const std::vector<std::string>& titles,
                                 const std::vector<size_t>& hints)
{
    std::vector<size_t> widths;
    for (size_t i = 0; i < titles.size(); ++i)
        widths.push_back(std::max(DisplayWidth(titles[i]), i < hints.size() ? hints[i] : 0));
    return widths;
}

template <class R>
std::vector<size_t> Hints(const std::vector<Column<R>>& columns)
{
    std::vector<size_t> hints;
    for (const Column<R>& c : columns) hints.push_back(c.width);
    return hints;
}

template <class R>
std::vector<Cell> HeaderCells(const std::vector<Column<R>>& columns, const R& sample)
{
    std::vector<Cell> header;
    for (const Column<R>& c : columns) {
        Cell h = TextCell(c.title);
        h.right = c.get(sample).right;
        header.push_back(h);
    }
    return header;
}

// ---------------------------------------------------------------------------
// Order events

// Prints an order's events as a streamed table or JSON lines.
class CEventPrinter {
public:
    explicit CEventPrinter(bool json) : m_json(json)
    {
        const auto& columns = EventColumns();
        m_widths = StreamWidths(Titles(columns), Hints(columns));
    }
    void Order(const CZenkaOrvuOrderField& o)
    {
        if (m_json) return PrintLine(JsonLine(ToJson(OrderColumns(), o, "order")));
        Row(OrderRow(o));
    }
    void Trade(const CZenkaOrvuTradeField& t)
    {
        if (m_json) return PrintLine(JsonLine(ToJson(TradeColumns(), t, "trade")));
        Row(TradeRow(t));
    }

private:
    void Row(const EventRow& row)
    {
        const auto& columns = EventColumns();
        if (!m_header) {
            PrintLine(FixedRow(HeaderCells(columns, row), m_widths));
            m_header = true;
        }
        PrintLine(FixedRow(Cells(columns, row), m_widths));
    }

    bool m_json;
    bool m_header = false;
    std::vector<size_t> m_widths;
};

bool IsFinal(char status)
{
    return status == '0' || status == '5' || status == '4' || status == '2';
}

// How long an order that rests in the book is watched for more events
// before the command ends.
const auto kRestingQuiet = std::chrono::milliseconds(500);

bool ParseCount(const std::string& text, long long& value)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::atoll(text.c_str());
    return value > 0;
}

bool ParsePrice(const std::string& text, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value) && value > 0;
}

int Usage(const Options& options, const std::string& message)
{
    return Fail(options, kExitUsage, message);
}

}  // namespace

// ---------------------------------------------------------------------------

int CmdOrders(const Options& options)
{
    std::vector<CZenkaOrvuOrderField> records;
    if (int s = RunQuery(options, "order", &CZenkaOrvuTraderApi::ReqQryOrder,
                         Zeroed<CZenkaOrvuQryOrderField>(), records))
        return s;
    PrintRecords(stdout, options.json, OrderColumns(), records);
    return kExitOk;
}

int CmdTrades(const Options& options)
{
    std::vector<CZenkaOrvuTradeField> records;
    if (int s = RunQuery(options, "trade", &CZenkaOrvuTraderApi::ReqQryTrade,
                         Zeroed<CZenkaOrvuQryTradeField>(), records))
        return s;
    PrintRecords(stdout, options.json, TradeColumns(), records);
    return kExitOk;
}

int CmdPositions(const Options& options)
{
    std::vector<CZenkaOrvuInvestorPositionField> records;
    if (int s = RunQuery(options, "position", &CZenkaOrvuTraderApi::ReqQryInvestorPosition,
                         Zeroed<CZenkaOrvuQryInvestorPositionField>(), records))
        return s;
    PrintRecords(stdout, options.json, PositionColumns(), records);
    return kExitOk;
}

int CmdFunds(const Options& options)
{
    std::vector<CZenkaOrvuTradingAccountField> records;
    if (int s = RunQuery(options, "funds", &CZenkaOrvuTraderApi::ReqQryTradingAccount,
                         Zeroed<CZenkaOrvuQryTradingAccountField>(), records))
        return s;
    if (records.empty()) return Fail(options, kExitRefused, "no funds record in the answer");
    for (const auto& r : records) PrintRecordVertical(stdout, options.json, FundColumns(), r);
    return kExitOk;
}

int CmdInstruments(const Options& options)
{
    if (options.args.size() > 1) return Usage(options, "instruments takes at most one EXCHANGE");
    auto filter = Zeroed<CZenkaOrvuQryInstrumentField>();
    if (!options.args.empty()) CopyText(filter.ExchangeID, options.args[0]);
    std::vector<CZenkaOrvuInstrumentField> records;
    if (int s = RunQuery(options, "instrument", &CZenkaOrvuTraderApi::ReqQryInstrument, filter,
                         records))
        return s;
    PrintRecords(stdout, options.json, InstrumentColumns(), records);
    return kExitOk;
}

// ---------------------------------------------------------------------------

int CmdOrder(const Options& options, char direction)
{
    const char* name = direction == '0' ? "buy" : "sell";
    if (options.args.size() < 2 || options.args.size() > 3)
        return Usage(options, std::string(name) + " takes INSTRUMENT QTY [PRICE]");
    const std::string& instrument = options.args[0];
    long long qty = 0;
    if (!ParseCount(options.args[1], qty))
        return Usage(options, "QTY must be a whole number above 0, not '" + options.args[1] + "'");
    double price = 0;
    const bool market = options.args.size() == 2;
    if (!market && !ParsePrice(options.args[2], price))
        return Usage(options, "PRICE must be a number above 0, not '" + options.args[2] + "'");

    CTraderClient client(options);
    if (int s = client.Open(true)) return s;
    CZenkaOrvuTraderApi* api = client.Api();

    // The exchange of the instrument: it decides how a close-today is sent.
    std::string exchange = options.exchange;
    if (exchange.empty()) {
        auto filter = Zeroed<CZenkaOrvuQryInstrumentField>();
        CopyText(filter.InstrumentID, instrument);
        std::vector<CZenkaOrvuInstrumentField> found;
        if (int s = client.Query<CZenkaOrvuInstrumentField>(
                "instrument",
                [&](int id) {
                    auto q = filter;
                    return api->ReqQryInstrument(&q, id);
                },
                found))
            return s;
        for (const auto& f : found)
            if (Raw(f.InstrumentID) == instrument) exchange = Raw(f.ExchangeID);
        if (exchange.empty())
            return Fail(options, kExitRefused, "unknown instrument " + instrument);
    }

    const CZenkaOrvuRspUserLoginField& login = client.LoginAnswer();
    const std::string ref = "1";
    auto order = Zeroed<CZenkaOrvuInputOrderField>();
    CopyText(order.BrokerID, options.broker);
    CopyText(order.InvestorID, options.user);
    CopyText(order.UserID, options.user);
    CopyText(order.OrderRef, ref);
    CopyText(order.InstrumentID, instrument);
    CopyText(order.ExchangeID, exchange);
    order.Direction = direction;
    order.OffsetFlags[0] = options.offset;
    order.HedgeFlags[0] = '1';
    order.PriceType = market ? '1' : '2';
    order.LimitPrice = price;
    order.Volume = static_cast<int>(qty);
    order.TimeCondition = market ? '1' : '3';  // market: immediate or cancel; limit: for the day
    order.VolumeCondition = '1';
    order.MinVolume = 1;
    order.RequestID = client.NextRequestId();
    if (api->ReqOrderInsert(&order, order.RequestID) != 0)
        return Fail(options, kExitConnection, "connection to " + options.front + " lost");

    CEventPrinter printer(options.json);
    std::string sysId;
    std::vector<CZenkaOrvuTradeField> pendingTrades;  // trades seen before their order
    long long tradedSeen = 0;
    char status = 0;
    long long volumeTraded = 0;
    size_t seen = 0;
    auto deadline = client.Deadline();
    Clock::time_point quietUntil = Clock::time_point::max();
    for (;;) {
        const auto until = std::min(deadline, quietUntil);
        const CTraderClient::WaitResult r = client.WaitEvents(seen, until);
        CZenkaOrvuRspInfoField info;
        if (client.InsertRefused(info)) return Fail(options, kExitRefused, "order refused", &info);
        if (r == CTraderClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.front + " lost");
        const std::vector<OrderEvent> events = client.EventsFrom(seen);
        seen += events.size();
        for (const OrderEvent& e : events) {
            if (!e.isTrade) {
                const CZenkaOrvuOrderField& o = e.order;
                if (o.FrontID != login.FrontID || o.SessionID != login.SessionID ||
                    Raw(o.OrderRef) != ref)
                    continue;
                sysId = Raw(o.OrderSysID);
                status = o.OrderStatus;
                volumeTraded = o.VolumeTraded;
                printer.Order(o);
            } else {
                pendingTrades.push_back(e.trade);
            }
            if (sysId.empty()) continue;
            for (auto it = pendingTrades.begin(); it != pendingTrades.end();) {
                if (Raw(it->OrderSysID) == sysId) {
                    printer.Trade(*it);
                    tradedSeen += it->Volume;
                    it = pendingTrades.erase(it);
                } else {
                    ++it;
                }
            }
        }
        const bool tradesIn = tradedSeen >= volumeTraded;
        if (status && IsFinal(status) && tradesIn) return kExitOk;
        if (status && !IsFinal(status) && !events.empty())
            quietUntil = Clock::now() + kRestingQuiet;
        if (r == CTraderClient::kTimedOut) {
            if (status && tradesIn && Clock::now() >= quietUntil) return kExitOk;  // resting
            if (Clock::now() >= deadline)
                return Fail(options, kExitTimeout,
                            status ? "the order's trades did not arrive in time"
                                   : "no answer to the order in time");
        }
    }
}

int CmdCancel(const Options& options)
{
    if (options.args.size() != 1) return Usage(options, "cancel takes ORDERSYSID");
    const std::string& sysId = options.args[0];
    CTraderClient client(options);
    if (int s = client.Open(true)) return s;
    const CZenkaOrvuRspUserLoginField& login = client.LoginAnswer();

    auto action = Zeroed<CZenkaOrvuInputOrderActionField>();
    CopyText(action.BrokerID, options.broker);
    CopyText(action.InvestorID, options.user);
    CopyText(action.UserID, options.user);
    CopyText(action.OrderSysID, sysId);
    CopyText(action.ExchangeID, options.exchange);
    action.FrontID = login.FrontID;
    action.SessionID = login.SessionID;
    action.ActionFlag = '0';
    if (client.Api()->ReqOrderAction(&action, client.NextRequestId()) != 0)
        return Fail(options, kExitConnection, "connection to " + options.front + " lost");

    CEventPrinter printer(options.json);
    size_t seen = 0;
    const auto deadline = client.Deadline();
    for (;;) {
        const CTraderClient::WaitResult r = client.WaitEvents(seen, deadline);
        CZenkaOrvuRspInfoField info;
        if (client.ActionRefused(info))
            return Fail(options, kExitRefused, "cancel of " + sysId + " refused", &info);
        if (r == CTraderClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.front + " lost");
        if (r == CTraderClient::kTimedOut)
            return Fail(options, kExitTimeout, "no answer to the cancel in time");
        const std::vector<OrderEvent> events = client.EventsFrom(seen);
        seen += events.size();
        for (const OrderEvent& e : events) {
            if (e.isTrade || Raw(e.order.OrderSysID) != sysId) continue;
            printer.Order(e.order);
            if (IsFinal(e.order.OrderStatus)) return kExitOk;
        }
    }
}

// ---------------------------------------------------------------------------

int CmdQuotes(const Options& options)
{
    if (options.args.empty()) return Usage(options, "quotes takes at least one INSTRUMENT");
    CatchStopSignals();
    CMdClient client(options);
    if (int s = client.Open()) return s;
    if (int s = client.Subscribe(options.args)) return s;

    const auto& columns = QuoteColumns();
    const bool live = !options.json && isatty(STDOUT_FILENO);
    const std::vector<size_t> widths = StreamWidths(Titles(columns), Hints(columns));
    CZenkaOrvuDepthMarketDataField blank;
    std::memset(&blank, 0, sizeof blank);
    const std::vector<Cell> header = HeaderCells(columns, blank);

    // Latest quote per instrument, shown in the order of the command line.
    // Lines are cut to the terminal's width: a wrapped line would move the
    // table on each redraw.
    std::map<std::string, CZenkaOrvuDepthMarketDataField> latest;
    size_t drawnLines = 0;
    const auto draw = [&] {
        winsize ws;
        std::memset(&ws, 0, sizeof ws);
        const size_t width =
            ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 ? ws.ws_col - 1 : 1000;
        const auto line = [&](const std::vector<Cell>& cells) {
            return "\r" + TruncateToWidth(FixedRow(cells, widths), width) + "\x1b[K\n";
        };
        std::string out;
        if (drawnLines) out += "\x1b[" + std::to_string(drawnLines) + "A";
        out += line(header);
        size_t lines = 1;
        for (const std::string& id : options.args) {
            auto it = latest.find(id.substr(0, 15));
            if (it != latest.end()) {
                out += line(Cells(columns, it->second));
            } else {  // no quote yet
                std::vector<Cell> waiting(columns.size(), TextCell("-"));
                for (size_t i = 0; i < waiting.size(); ++i) waiting[i].right = header[i].right;
                waiting[0] = TextCell(id);
                out += line(waiting);
            }
            ++lines;
        }
        drawnLines = lines;
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
    };
    if (!options.json && !live) PrintLine(FixedRow(header, widths));

    const auto start = Clock::now();
    const auto end =
        options.duration >= 0
            ? start + std::chrono::milliseconds(static_cast<long long>(options.duration * 1000))
            : Clock::time_point::max();
    const auto kRedraw = std::chrono::milliseconds(200);
    auto nextDraw = start;
    bool dirty = live;
    unsigned long long seen = 0;
    long long printed = 0;
    while (!g_stop) {
        const auto now = Clock::now();
        if (now >= end) break;
        auto until = std::min(end, now + std::chrono::milliseconds(100));
        if (dirty) until = std::min(until, std::max(now, nextDraw));
        const CMdClient::WaitResult r = client.WaitQuotes(seen, until);
        if (r == CMdClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.mdFront + " lost");
        const std::vector<CZenkaOrvuDepthMarketDataField> quotes = client.QuotesSince(seen, seen);
        bool done = false;
        for (const auto& q : quotes) {
            if (options.json)
                PrintLine(JsonLine(ToJson(columns, q)));
            else if (live) {
                latest[Raw(q.InstrumentID)] = q;
                dirty = true;
            } else
                PrintLine(FixedRow(Cells(columns, q), widths));
            if (options.count > 0 && ++printed >= options.count) {
                done = true;
                break;
            }
        }
        if (live && dirty && (done || Clock::now() >= nextDraw)) {
            draw();
            dirty = false;
            nextDraw = Clock::now() + kRedraw;
        }
        if (done) break;
    }
    if (live && dirty) draw();
    return kExitOk;
}

}  // namespace zenka
