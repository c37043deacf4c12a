/*
 * Implements the command-line commands: queries that print trader records; buy and sell, which
 * send orders and follow their events; cancel; a stream of order events; and a live quote view.
 * Each command opens a CTraderClient or CMdClient and sends its requests. It then waits on the
 * client's event or quote queue, with a seen index that it advances by the number of items it has
 * taken. Output is either JSON lines or fixed-width tables built from column lists. The streaming
 * loops also end on Ctrl-C through the g_stop flag. buy and sell can split a close into legs with
 * OrvuPlanClose and send them one after another.
 */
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
#include "common/OrvuClosePlan.h"
#include "cli/Records.h"
#include "cli/Text.h"
#include "cli/TraderClient.h"
#include "cli/Trading.h"

namespace zenka {

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Queries

template <class R, class Q>
int RunQuery(const Options& options, const char* what, int (CZenkaOrvuTraderApi::*request)(Q*, int),
             const Q& filter, std::vector<R>& records)
{
    // The lambda gives each request a fresh copy of filter, since the request member takes a
    // non-const pointer. A non-zero status from Open or Query is returned unchanged.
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

// ---------------------------------------------------------------------------
// Stop on Ctrl-C

volatile sig_atomic_t g_stop = 0;

// The handler only sets g_stop. The event and quote loops test it between bounded waits, so a
// signal ends them within one wait.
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
    // Flushing after each line makes streamed output appear at once, even when stdout is a pipe.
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
        // The title's alignment is copied from what the column's getter returns for sample, so
        // each title sits on the same side as its values.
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
        // Widths are fixed before any event, from titles and hints alone, because rows are printed
        // as they come and cannot be measured ahead.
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
        // The header is printed once, before the first table row, and that row sets each title's
        // alignment; JSON output never prints it.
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

// How long an order that rests in the book is watched for more events
// before the command ends.
const auto kRestingQuiet = std::chrono::milliseconds(500);

bool ParseCount(const std::string& text, long long& value)
{
    // Only plain digits pass, so signs, spaces and decimals fail. At most 9 digits keeps the value
    // below 1000000000, within int range for the cast in CmdOrder, and 0 is refused by the last
    // check.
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
    // strtod must use up the whole text and give a finite value above 0: "1e3" passes as 1000,
    // while "5x" and "nan" fail.
    return *end == '\0' && std::isfinite(value) && value > 0;
}

int Usage(const Options& options, const std::string& message)
{
    return Fail(options, kExitUsage, message);
}

}  // namespace

// ---------------------------------------------------------------------------
// Trading.h

bool IsWorking(char status) { return status == '1' || status == '3' || status == 'a'; }

bool IsFinal(char status)
{
    // IsFinal and IsWorking test disjoint sets of status codes, and a code in neither set counts
    // as neither. The follow loops below end an order's wait only on IsFinal.
    return status == '0' || status == '5' || status == '4' || status == '2';
}

int QueryOrders(CTraderClient& client, const std::string& instrument,
                std::vector<CZenkaOrvuOrderField>& out)
{
    // An empty instrument leaves the filter's InstrumentID empty; NextOrderRef and cancel --all
    // call it that way.
    CZenkaOrvuTraderApi* api = client.Api();
    return client.Query<CZenkaOrvuOrderField>(
        "order",
        [&](int id) {
            auto q = Zeroed<CZenkaOrvuQryOrderField>();
            CopyText(q.InstrumentID, instrument);
            return api->ReqQryOrder(&q, id);
        },
        out);
}

int QueryPositions(CTraderClient& client, const std::string& instrument,
                   std::vector<CZenkaOrvuInvestorPositionField>& out)
{
    CZenkaOrvuTraderApi* api = client.Api();
    return client.Query<CZenkaOrvuInvestorPositionField>(
        "position",
        [&](int id) {
            auto q = Zeroed<CZenkaOrvuQryInvestorPositionField>();
            CopyText(q.InstrumentID, instrument);
            return api->ReqQryInvestorPosition(&q, id);
        },
        out);
}

int NextOrderRef(CTraderClient& client, std::string& ref)
{
    std::vector<CZenkaOrvuOrderField> orders;
    if (int s = QueryOrders(client, std::string(), orders)) return s;
    long long highest = 0;
    for (const auto& o : orders) {
        const std::string r = Raw(o.OrderRef);
        // Only refs of 1 to 12 digits count, so atoll cannot overflow. With refs "7", "12" and "x"
        // the result is "13"; with none it is "1".
        if (r.empty() || r.size() > 12 || r.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::atoll(r.c_str()));
    }
    ref = std::to_string(highest + 1);
    return kExitOk;
}

int ClosableLots(CTraderClient& client, const std::string& instrument, char direction, int& today,
                 int& older)
{
    std::vector<CZenkaOrvuInvestorPositionField> positions;
    if (int s = QueryPositions(client, instrument, positions)) return s;
    const char side = direction == '1' ? '2' : '3';  // sell: long; buy: short
    today = older = 0;
    for (const auto& p : positions) {
        // Records for other instruments or the other side are skipped, so only exact id matches
        // count.
        if (Raw(p.InstrumentID) != instrument || p.PositionDirection != side) continue;
        // Frozen lots on both sides are taken out of Qty, and the result is floored at 0. A
        // PositionDate of '1' adds to today; any other value adds to older.
        const int free = std::max(0, p.Qty - p.LongFrozen - p.ShortFrozen);
        (p.PositionDate == '1' ? today : older) += free;
    }
    return kExitOk;
}

int InstrumentOf(CTraderClient& client, const std::string& instrument,
                 CZenkaOrvuInstrumentField& found, bool& known)
{
    CZenkaOrvuTraderApi* api = client.Api();
    std::vector<CZenkaOrvuInstrumentField> records;
    if (int s = client.Query<CZenkaOrvuInstrumentField>(
            "instrument",
            [&](int id) {
                auto q = Zeroed<CZenkaOrvuQryInstrumentField>();
                CopyText(q.InstrumentID, instrument);
                return api->ReqQryInstrument(&q, id);
            },
            records))
        return s;
    known = false;
    // The last record whose id matches exactly wins. If none matches, known stays false and found
    // is left as it was.
    for (const auto& r : records)
        if (Raw(r.InstrumentID) == instrument) {
            found = r;
            known = true;
        }
    return kExitOk;
}

bool SendCancel(const Options& options, CTraderClient& client, const std::string& sysId,
                const std::string& exchange)
{
    // The order is named by OrderSysID and exchange, and the action carries this session's FrontID
    // and SessionID from the login answer. The result only says whether the API accepted the
    // request, not whether the cancel succeeded.
    const CZenkaOrvuRspUserLoginField& login = client.LoginAnswer();
    auto action = Zeroed<CZenkaOrvuInputOrderActionField>();
    CopyText(action.BrokerID, options.broker);
    CopyText(action.InvestorID, options.user);
    CopyText(action.UserID, options.user);
    CopyText(action.OrderSysID, sysId);
    CopyText(action.ExchangeID, exchange);
    action.FrontID = login.FrontID;
    action.SessionID = login.SessionID;
    action.ActionFlag = '0';
    return client.Api()->ReqOrderAction(&action, client.NextRequestId()) == 0;
}

bool SendOrder(const Options& options, CTraderClient& client, const std::string& instrument,
               const std::string& exchange, char direction, char offset, int volume, double price,
               const std::string& ref)
{
    // A price of exactly 0 marks a market order, sent immediate-or-cancel; any other price makes a
    // day limit order.
    const bool market = price == 0;
    auto order = Zeroed<CZenkaOrvuInputOrderField>();
    CopyText(order.BrokerID, options.broker);
    CopyText(order.InvestorID, options.user);
    CopyText(order.UserID, options.user);
    CopyText(order.OrderRef, ref);
    CopyText(order.InstrumentID, instrument);
    CopyText(order.ExchangeID, exchange);
    order.Direction = direction;
    order.OffsetFlags[0] = offset;
    order.HedgeFlags[0] = '1';
    order.PriceType = market ? '1' : '2';
    order.LimitPrice = price;
    order.Volume = volume;
    order.TimeCondition = market ? '1' : '3';  // market: immediate or cancel; limit: for the day
    order.VolumeCondition = '1';
    order.MinVolume = 1;
    order.RequestID = client.NextRequestId();
    // The refusal flag is cleared before sending, so a refusal that SendAndFollow sees belongs to
    // this order.
    client.ClearInsertRefused();
    return client.Api()->ReqOrderInsert(&order, order.RequestID) == 0;
}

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
    // An answer with no funds record is reported as a refusal rather than printed as an empty
    // table.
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
    // An empty list fails only when an exchange was given; with no filter, an empty list is
    // printed as it is.
    if (records.empty() && !options.args.empty())
        return Fail(options, kExitRefused,
                    "no instruments on exchange " + options.args[0] +
                        " (zenka instruments lists every exchange's)");
    PrintRecords(stdout, options.json, InstrumentColumns(), records);
    return kExitOk;
}

// ---------------------------------------------------------------------------

namespace {

// One order to send and follow.
struct OrderLeg {
    std::string instrument, exchange;
    char direction = '0';
    char offset = '0';
    int volume = 0;
    double price = 0;  // 0: a market order
    std::string ref;
};

// Sends leg and prints its events until it is final, or rests with no more
// events for a moment. seen is the position in the client's event queue,
// carried from one leg to the next.
int SendAndFollow(const Options& options, CTraderClient& client, const OrderLeg& leg, size_t& seen)
{
    // Events are matched to this leg by the login's FrontID and SessionID plus the leg's ref,
    // since the queue also carries other orders' events.
    const CZenkaOrvuRspUserLoginField& login = client.LoginAnswer();
    if (!SendOrder(options, client, leg.instrument, leg.exchange, leg.direction, leg.offset,
                   leg.volume, leg.price, leg.ref))
        return Fail(options, kExitConnection, "connection to " + options.front + " lost");

    CEventPrinter printer(options.json);
    std::string sysId;
    std::vector<CZenkaOrvuTradeField> pendingTrades;  // trades seen before their order
    // tradedSeen adds up the volume of the trades printed for this order. A final status counts
    // only once tradedSeen reaches the order's VolumeTraded, so a status that arrives ahead of its
    // trades keeps the loop waiting.
    long long tradedSeen = 0;
    char status = 0;
    long long volumeTraded = 0;
    auto deadline = client.Deadline();
    // Until the order is seen resting there is no quiet window, and only the overall deadline
    // bounds each wait.
    Clock::time_point quietUntil = Clock::time_point::max();
    for (;;) {
        const auto until = std::min(deadline, quietUntil);
        const CTraderClient::WaitResult r = client.WaitEvents(seen, until);
        CZenkaOrvuRspInfoField info;
        // A refusal is checked before a lost connection, so an order the server rejected is
        // reported as refused.
        if (client.InsertRefused(info)) return Fail(options, kExitRefused, "order refused", &info);
        if (r == CTraderClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.front + " lost");
        const std::vector<OrderEvent> events = client.EventsFrom(seen);
        // seen moves past every event taken, other orders' events included, so the next leg starts
        // after them.
        seen += events.size();
        for (const OrderEvent& e : events) {
            if (!e.isTrade) {
                const CZenkaOrvuOrderField& o = e.order;
                if (o.FrontID != login.FrontID || o.SessionID != login.SessionID ||
                    Raw(o.OrderRef) != leg.ref)
                    continue;
                sysId = Raw(o.OrderSysID);
                status = o.OrderStatus;
                volumeTraded = o.VolumeTraded;
                printer.Order(o);
            } else {
                pendingTrades.push_back(e.trade);
            }
            // Trades cannot be matched until the order's OrderSysID is known, so until then they
            // wait in pendingTrades; trades of other orders stay there unprinted.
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
        // Each batch of events that arrives while the order is not final moves the quiet window
        // 500 ms ahead. A resting order with VolumeTraded 2 and two 1-lot trades printed returns
        // at the first timed-out wait that comes 500 ms or more after its last event.
        if (status && !IsFinal(status) && !events.empty())
            quietUntil = Clock::now() + kRestingQuiet;
        if (r == CTraderClient::kTimedOut) {
            if (status && tradesIn && Clock::now() >= quietUntil) return kExitOk;  // resting
            // Past the deadline, the message says whether the order was never answered or its
            // trades did not all arrive.
            if (Clock::now() >= deadline)
                return Fail(options, kExitTimeout,
                            status ? "the order's trades did not arrive in time"
                                   : "no answer to the order in time");
        }
    }
}

}  // namespace

int CmdOrder(const Options& options, char direction)
{
    const char* name = direction == '0' ? "buy" : "sell";
    // Two arguments make a market order with price 0; a third gives the limit price.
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

    // The exchange of the instrument: it decides how a close is sent.
    std::string exchange = options.exchange;
    // Without --exchange, the exchange is looked up by an exact match on the instrument id; if
    // several records match, the last one wins.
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

    // The orders: one, or for a close on an exchange that keeps today's lots
    // apart, up to two (older lots first, then today's).
    OrvuCloseLeg legs[2] = {{options.offset, static_cast<int>(qty)}, {0, 0}};
    int count = 1;
    // For a close, qty is planned over the free today and older lots; a count of 0 is reported
    // with those lot counts, and the side named follows ClosableLots' mapping.
    if (options.offset == orvu_code::Offset::CLOSE) {
        int today = 0, older = 0;
        if (int s = ClosableLots(client, instrument, direction, today, older)) return s;
        count = OrvuPlanClose(exchange.c_str(), today, older, static_cast<int>(qty), legs);
        if (count == 0)
            return Fail(options, kExitRefused,
                        "cannot close " + std::to_string(qty) + (qty == 1 ? " lot" : " lots") +
                            " of " + instrument + ": " + std::to_string(today + older) +
                            " closable " + (direction == '1' ? "long" : "short") + " (" +
                            std::to_string(today) + " today, " + std::to_string(older) + " older)");
    }

    std::string ref;
    // One ref is fetched for the whole command, and leg i gets it plus i, so a base of "42" sends
    // the refs "42" and "43".
    if (int s = NextOrderRef(client, ref)) return s;
    size_t seen = 0;
    for (int i = 0; i < count; ++i) {
        OrderLeg leg;
        leg.instrument = instrument;
        leg.exchange = exchange;
        leg.direction = direction;
        leg.offset = legs[i].offset;
        leg.volume = legs[i].volume;
        leg.price = price;
        leg.ref = std::to_string(std::atoll(ref.c_str()) + i);
        // Each leg is followed to its end before the next is sent, and the first leg that fails
        // stops the command.
        if (int s = SendAndFollow(options, client, leg, seen)) return s;
    }
    return kExitOk;
}

int CmdCancel(const Options& options)
{
    // With --all no arguments are allowed; otherwise exactly one ORDERSYSID is.
    if (options.all ? !options.args.empty() : options.args.size() != 1)
        return Usage(options, "cancel takes ORDERSYSID, or --all");
    CTraderClient client(options);
    if (int s = client.Open(true)) return s;

    // The orders to cancel, by OrderSysID, with their exchange.
    std::map<std::string, std::string> targets;
    if (options.all) {
        std::vector<CZenkaOrvuOrderField> orders;
        if (int s = QueryOrders(client, std::string(), orders)) return s;
        for (const auto& o : orders)
            if (IsWorking(o.OrderStatus) && o.OrderSysID[0])
                targets[Raw(o.OrderSysID)] = Raw(o.ExchangeID);
        // Having no working orders is not an error: stdout is flushed first so the note on stderr
        // comes after any earlier output, and the exit is success.
        if (targets.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "zenka: no working orders to cancel\n");
            return kExitOk;
        }
    } else {
        // A single cancel takes its exchange from --exchange, which may be empty.
        targets[options.args[0]] = options.exchange;
    }
    for (const auto& t : targets)
        if (!SendCancel(options, client, t.first, t.second))
            return Fail(options, kExitConnection, "connection to " + options.front + " lost");

    // Each order ends cancelled (or filled just before); a refusal of an
    // order that finished meanwhile is no failure of --all.
    CEventPrinter printer(options.json);
    // open holds the ids still waiting for a final status or a refusal, and the loop runs until it
    // is empty.
    std::map<std::string, bool> open;
    for (const auto& t : targets) open[t.first] = true;
    size_t seen = 0, refusalsSeen = 0;
    int status = kExitOk;
    const auto deadline = client.Deadline();
    while (!open.empty()) {
        const CTraderClient::WaitResult r = client.WaitEvents(seen, deadline, refusalsSeen);
        const std::vector<CTraderClient::ActionRefusal> refusals = client.ActionRefusals();
        for (size_t i = refusalsSeen; i < refusals.size(); ++i) {
            const auto& refusal = refusals[i];
            std::string id = refusal.sysId;
            // When exactly one order is still open, a refusal naming an id that is not open is
            // charged to that order.
            if (!open.count(id) && open.size() == 1) id = open.begin()->first;
            // Under --all, ErrorID 31 only drops the order from open. Any other refusal sets the
            // refused exit status, and the loop goes on for the remaining orders.
            if (options.all && refusal.info.ErrorID == 31) {
                open.erase(id);
                continue;
            }
            status = Fail(options, kExitRefused, "cancel of " + id + " refused", &refusal.info);
            open.erase(id);
        }
        // refusalsSeen marks how many refusals have been handled, so each one is handled once.
        refusalsSeen = refusals.size();
        const std::vector<OrderEvent> events = client.EventsFrom(seen);
        seen += events.size();
        for (const OrderEvent& e : events) {
            if (e.isTrade) continue;
            const std::string id = Raw(e.order.OrderSysID);
            if (!open.count(id)) continue;
            printer.Order(e.order);
            if (IsFinal(e.order.OrderStatus)) open.erase(id);
        }
        // Refusals and events are handled before a lost connection or a timeout is reported, so
        // answers that came with the last wait still count.
        if (open.empty()) break;
        if (r == CTraderClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.front + " lost");
        if (r == CTraderClient::kTimedOut)
            return Fail(options, kExitTimeout, "no answer to the cancel in time");
    }
    return status;
}

int CmdEvents(const Options& options)
{
    if (!options.args.empty()) return Usage(options, "events takes no arguments");
    CatchStopSignals();
    CTraderClient client(options);
    if (int s = client.Open(true, options.replay)) return s;

    CEventPrinter printer(options.json);
    // A negative duration means no time limit; otherwise the seconds become milliseconds, so 2.5
    // gives 2500.
    const auto end = options.duration >= 0
                         ? Clock::now() + std::chrono::milliseconds(
                                              static_cast<long long>(options.duration * 1000))
                         : Clock::time_point::max();
    size_t seen = 0;
    long long printed = 0;
    while (!g_stop && Clock::now() < end) {
        // Waits last at most 100 ms, so a stop signal ends the loop soon after it arrives.
        const auto until = std::min(end, Clock::now() + std::chrono::milliseconds(100));
        const CTraderClient::WaitResult r = client.WaitEvents(seen, until);
        const std::vector<OrderEvent> events = client.EventsFrom(seen);
        seen += events.size();
        for (const OrderEvent& e : events) {
            if (e.isTrade)
                printer.Trade(e.trade);
            else
                printer.Order(e.order);
            // A count above 0 ends the command after that many events, orders and trades alike.
            if (options.count > 0 && ++printed >= options.count) return kExitOk;
        }
        if (r == CTraderClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.front + " lost");
    }
    return kExitOk;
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
    // Live mode, which redraws one row per instrument in place, is used only for table output to a
    // terminal; piped table output gets a row per quote.
    const bool live = !options.json && isatty(STDOUT_FILENO);
    const std::vector<size_t> widths = StreamWidths(Titles(columns), Hints(columns));
    // The zeroed record serves only as the sample that sets the header's alignment.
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
        // From the second draw on, the cursor moves up over the lines drawn last time. Each line
        // starts with a carriage return and clears to its end, so the table is overwritten in
        // place.
        if (drawnLines) out += "\x1b[" + std::to_string(drawnLines) + "A";
        out += line(header);
        size_t lines = 1;
        for (const std::string& id : options.args) {
            // The lookup uses only the first 15 characters of the command-line id.
            auto it = latest.find(id.substr(0, 15));
            if (it != latest.end()) {
                out += line(Cells(columns, it->second));
            } else {  // no quote yet
                // An instrument with no quote yet shows its id and '-' in every other column,
                // aligned like the header.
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
    // Piped table output gets the header once, at the start; JSON output gets none.
    if (!options.json && !live) PrintLine(FixedRow(header, widths));

    const auto start = Clock::now();
    const auto end =
        options.duration >= 0
            ? start + std::chrono::milliseconds(static_cast<long long>(options.duration * 1000))
            : Clock::time_point::max();
    const auto kRedraw = std::chrono::milliseconds(200);
    auto nextDraw = start;
    // In live mode dirty starts true, so the table with its waiting rows is drawn at once.
    bool dirty = live;
    unsigned long long seen = 0;
    long long printed = 0;
    while (!g_stop) {
        const auto now = Clock::now();
        if (now >= end) break;
        auto until = std::min(end, now + std::chrono::milliseconds(100));
        // While a redraw is due, the wait ends no later than the next draw time, and never before
        // now.
        if (dirty) until = std::min(until, std::max(now, nextDraw));
        const CMdClient::WaitResult r = client.WaitQuotes(seen, until);
        if (r == CMdClient::kLost)
            return Fail(options, kExitConnection, "connection to " + options.mdFront + " lost");
        const std::vector<CZenkaOrvuDepthMarketDataField> quotes = client.QuotesSince(seen, seen);
        bool done = false;
        for (const auto& q : quotes) {
            if (options.json)
                PrintLine(JsonLine(QuoteJson(q)));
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
        // Redraws happen at most every 200 ms however fast quotes arrive; quotes in between only
        // update latest. Reaching the count forces a draw at once.
        if (live && dirty && (done || Clock::now() >= nextDraw)) {
            draw();
            dirty = false;
            nextDraw = Clock::now() + kRedraw;
        }
        if (done) break;
    }
    // A stop by signal or by duration still shows the last quotes received.
    if (live && dirty) draw();
    return kExitOk;
}

}  // namespace zenka
