// zenka watch INSTRUMENT: a full-screen view of one instrument that updates in
// place: five price levels each side with their volumes, the account's working
// orders at their prices, last price and volume, and the position with its
// profit or loss at the last price. Keys buy or sell one lot at the best
// price, cancel every working order, or quit.
//
// Drawn with curses. Every way out (q, Ctrl-C, a lost connection) restores
// the terminal before anything is printed.
#include <curses.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/MdClient.h"
#include "cli/Text.h"
#include "cli/TraderClient.h"
#include "cli/Trading.h"
#include "common/OrvuClosePlan.h"

namespace zenka {

namespace {

using Clock = std::chrono::steady_clock;

// The signal handler's only action is to set this flag; the main loop checks it on each pass.
volatile sig_atomic_t g_watchStop = 0;

void OnWatchStop(int) { g_watchStop = 1; }

// The screen for as long as the object lives. Standard error is parked on
// /dev/null meanwhile, so that no message lands in the middle of the screen;
// what went wrong is reported once the screen is gone.
class CScreen {
public:
    // stderr is flushed before it is redirected, so messages still in the buffer reach the real
    // terminal.
    CScreen()
    {
        std::fflush(stderr);
        m_stderr = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // stderr is redirected only if a copy was saved, so the destructor restores it only when
        // there is something to restore.
        if (m_stderr >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
        initscr();
        cbreak();
        noecho();
        keypad(stdscr, TRUE);
        idlok(stdscr, FALSE);  // redraw lines in place, never scroll them
        curs_set(0);
        timeout(100);  // getch waits at most this many milliseconds
    }
    // The screen ends first and stderr is restored after, so messages printed after the screen is
    // gone reach the terminal.
    ~CScreen()
    {
        endwin();
        if (m_stderr >= 0) {
            ::dup2(m_stderr, STDERR_FILENO);
            ::close(m_stderr);
        }
    }
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

private:
    int m_stderr = -1;
};

// What the screen shows, kept up to date from the two servers.
struct WatchState {
    std::string instrument, exchange;
    // The contract multiplier from TradeUnit; it scales the profit-or-loss figure.
    int multiplier = 1;
    double tick = 0;
    CZenkaOrvuDepthMarketDataField quote;
    bool haveQuote = false;
    // Keyed by OrderSysID, so a new event for the same order replaces the old entry instead of
    // adding another.
    std::map<std::string, CZenkaOrvuOrderField> working;  // by OrderSysID
    int longToday = 0, longOlder = 0, shortToday = 0, shortOlder = 0;
    double longCost = 0, shortCost = 0;  // open cost of the lots held
    std::string message;                 // the last thing done or refused
};

bool SamePrice(double a, double b, double tick)
{
    // Prices match within half a tick: with tick 0.2, 100.0 matches 100.08 but not 100.2. Without
    // a tick, only a near-exact match counts.
    return std::fabs(a - b) < (tick > 0 ? tick / 2 : 1e-9);
}

// Reads the account's position in the instrument.
int RefreshPosition(CTraderClient& client, WatchState& st)
{
    std::vector<CZenkaOrvuInvestorPositionField> positions;
    if (int s = QueryPositions(client, st.instrument, positions)) return s;
    // Totals are reset before summing, because the query returns the whole position again each
    // time.
    st.longToday = st.longOlder = st.shortToday = st.shortOlder = 0;
    st.longCost = st.shortCost = 0;
    for (const auto& p : positions) {
        if (Raw(p.InstrumentID) != st.instrument) continue;
        // The code counts PositionDate '1' as today, direction '2' as long and '3' as short; rows
        // with any other direction are skipped.
        const bool today = p.PositionDate == '1';
        if (p.PositionDirection == '2') {
            (today ? st.longToday : st.longOlder) += p.Qty;
            st.longCost += p.OpenCost;
        } else if (p.PositionDirection == '3') {
            (today ? st.shortToday : st.shortOlder) += p.Qty;
            st.shortCost += p.OpenCost;
        }
    }
    return kExitOk;
}

int RefreshOrders(CTraderClient& client, WatchState& st)
{
    std::vector<CZenkaOrvuOrderField> orders;
    if (int s = QueryOrders(client, st.instrument, orders)) return s;
    // The map is rebuilt from the query, so orders that have ended since the last refresh drop
    // out.
    st.working.clear();
    for (const auto& o : orders)
        if (Raw(o.InstrumentID) == st.instrument && IsWorking(o.OrderStatus))
            st.working[Raw(o.OrderSysID)] = o;
    return kExitOk;
}

// The account's working volume at a price on one side, as "B2" or "S1".
std::string MineAt(const WatchState& st, double price, char direction)
{
    // Adds VolumeLeft over the working orders on that side at that price. For example, two buys of
    // 1 and 2 lots at the level give "B3".
    int volume = 0;
    for (const auto& w : st.working)
        if (w.second.Direction == direction && SamePrice(w.second.LimitPrice, price, st.tick))
            volume += w.second.VolumeLeft;
    if (volume == 0) return "";
    return (direction == '0' ? "B" : "S") + std::to_string(volume);
}

void Line(int row, const std::string& text, int attr = A_NORMAL)
{
    // Rows below the bottom of the screen are skipped, and clrtoeol removes what was left from the
    // previous draw.
    if (row >= LINES) return;
    move(row, 0);
    clrtoeol();
    attron(attr);
    addnstr(text.c_str(), static_cast<int>(text.size()));
    attroff(attr);
}

std::string Pad(const std::string& s, size_t width, bool right)
{
    // Padding counts display columns, so wide characters line up; text longer than the width is
    // not cut.
    const size_t w = DisplayWidth(s);
    const std::string pad(width > w ? width - w : 0, ' ');
    return right ? pad + s : s + pad;
}

void Draw(const Options& options, const WatchState& st)
{
    // The whole screen is cleared and rebuilt; refresh at the end sends only the changes to the
    // terminal.
    erase();
    int row = 0;
    Line(row++, "zenka watch " + st.instrument + " (" + st.exchange + ")  account " + options.user,
         A_BOLD);
    const CZenkaOrvuDepthMarketDataField& q = st.quote;
    if (!st.haveQuote) {
        Line(row++, "waiting for the first quote...");
    } else {
        Line(row++, "last " + FormatNumber(q.LastPrice) + "  volume " + std::to_string(q.Volume) +
                        "  high " + FormatNumber(q.HighestPrice) + "  low " +
                        FormatNumber(q.LowestPrice) + "  at " + Utf8(q.UpdateTime));
    }
    ++row;
    Line(row++,
         Pad("mine", 6, true) + "  " + Pad("bid qty", 8, true) + "  " + Pad("price", 10, true) +
             "  " + Pad("ask qty", 8, true) + "  " + Pad("mine", 6, false),
         A_UNDERLINE);
    const double askPrice[5] = {q.AskPrice1, q.AskPrice2, q.AskPrice3, q.AskPrice4, q.AskPrice5};
    const int askQty[5] = {q.AskVolume1, q.AskVolume2, q.AskVolume3, q.AskVolume4, q.AskVolume5};
    const double bidPrice[5] = {q.BidPrice1, q.BidPrice2, q.BidPrice3, q.BidPrice4, q.BidPrice5};
    const int bidQty[5] = {q.BidVolume1, q.BidVolume2, q.BidVolume3, q.BidVolume4, q.BidVolume5};
    // Collects the prices actually shown, so that working orders at other prices can be listed on
    // their own line.
    std::vector<double> shown;
    // Asks are printed from level five down to level one, so the best ask sits right above the
    // best bid. A level with no price or no volume shows "-".
    for (int i = 4; i >= 0; --i) {  // asks, the best lowest
        const bool set = st.haveQuote && !IsUnsetPrice(askPrice[i]) && askQty[i] > 0;
        if (set) shown.push_back(askPrice[i]);
        // Each row shows the account's buy volume at that price on the left and its sell volume on
        // the right.
        Line(row++, Pad(set ? MineAt(st, askPrice[i], '0') : "", 6, true) + "  " +
                        Pad("", 8, true) + "  " +
                        Pad(set ? FormatNumber(askPrice[i]) : "-", 10, true) + "  " +
                        Pad(set ? std::to_string(askQty[i]) : "", 8, true) + "  " +
                        Pad(set ? MineAt(st, askPrice[i], '1') : "", 6, false));
    }
    for (int i = 0; i < 5; ++i) {  // bids, the best highest
        const bool set = st.haveQuote && !IsUnsetPrice(bidPrice[i]) && bidQty[i] > 0;
        if (set) shown.push_back(bidPrice[i]);
        Line(row++, Pad(set ? MineAt(st, bidPrice[i], '0') : "", 6, true) + "  " +
                        Pad(set ? std::to_string(bidQty[i]) : "", 8, true) + "  " +
                        Pad(set ? FormatNumber(bidPrice[i]) : "-", 10, true) + "  " +
                        Pad("", 8, true) + "  " +
                        Pad(set ? MineAt(st, bidPrice[i], '1') : "", 6, false));
    }
    // Working orders at prices the ten levels do not show.
    std::string away;
    for (const auto& w : st.working) {
        bool inView = false;
        for (double p : shown) inView |= SamePrice(p, w.second.LimitPrice, st.tick);
        if (inView) continue;
        if (!away.empty()) away += ", ";
        away += std::string(w.second.Direction == '0' ? "B" : "S") +
                std::to_string(w.second.VolumeLeft) + " at " + FormatNumber(w.second.LimitPrice);
    }
    ++row;
    Line(row++, "working orders: " + std::to_string(st.working.size()) +
                    (away.empty() ? "" : "; away from the book: " + away));

    // Position and its profit or loss at the last price.
    const int longQty = st.longToday + st.longOlder, shortQty = st.shortToday + st.shortOlder;
    std::string position = "position: ";
    if (longQty == 0 && shortQty == 0) position += "flat";
    const bool priced = st.haveQuote && !IsUnsetPrice(q.LastPrice);
    // P/L is sign × (last × qty × multiplier − cost). For a long of 2 lots at last 100, multiplier
    // 10 and cost 1900, that is 2000 − 1900, giving "100.00"; a short with the same numbers gives
    // "-100.00".
    const auto side = [&](const char* name, int qty, int today, double cost, double sign) {
        std::string text = std::string(name) + " " + std::to_string(qty) + " (today " +
                           std::to_string(today) + ")";
        if (priced)
            text += ", P/L " + FormatMoney(sign * (q.LastPrice * qty * st.multiplier - cost));
        return text;
    };
    if (longQty) position += side("long", longQty, st.longToday, st.longCost, 1);
    if (longQty && shortQty) position += "; ";
    if (shortQty) position += side("short", shortQty, st.shortToday, st.shortCost, -1);
    Line(row++, position);
    ++row;
    Line(row++, st.message);
    Line(row++, "keys: b buy 1 at the ask   s sell 1 at the bid   c cancel all   q quit",
         A_REVERSE);
    refresh();
}

// One lot at the best price of the other side: a close of the opposite
// position when there is one to close, otherwise an open.
void Trade(const Options& options, CTraderClient& client, WatchState& st, char direction)
{
    const CZenkaOrvuDepthMarketDataField& q = st.quote;
    // A buy takes the best ask and a sell the best bid; without a usable price or volume there,
    // only a message is set.
    const double price = direction == '0' ? q.AskPrice1 : q.BidPrice1;
    const int depth = direction == '0' ? q.AskVolume1 : q.BidVolume1;
    const char* verb = direction == '0' ? "buy" : "sell";
    if (!st.haveQuote || IsUnsetPrice(price) || depth <= 0) {
        st.message = std::string("no price to ") + verb + " at";
        return;
    }
    // A buy closes the short position and a sell closes the long one.
    const int today = direction == '0' ? st.shortToday : st.longToday;
    const int older = direction == '0' ? st.shortOlder : st.longOlder;
    OrvuCloseLeg legs[2];
    char offset = orvu_code::Offset::OPEN;
    // Asks for a plan to close one lot. Only when exactly one leg comes back is its offset used;
    // any other result opens a new position.
    if (OrvuPlanClose(st.exchange.c_str(), today, older, 1, legs) == 1) offset = legs[0].offset;
    std::string ref;
    // Numbering the order runs a query of the account's orders, so the key press waits for that
    // round trip.
    if (NextOrderRef(client, ref) != kExitOk) {
        st.message = "cannot number the order";
        return;
    }
    if (!SendOrder(options, client, st.instrument, st.exchange, direction, offset, 1, price, ref)) {
        st.message = "connection lost";
        return;
    }
    // The label follows the offset characters '0' and '3' that this message checks for.
    st.message = std::string(verb) + " 1 at " + FormatNumber(price) + " (" +
                 (offset == '0'   ? "open"
                  : offset == '3' ? "close-today"
                                  : "close") +
                 ") sent";
}

}  // namespace

int CmdWatch(const Options& options)
{
    // Arguments and the terminal are checked before connecting to anything.
    if (options.args.size() != 1) return Fail(options, kExitUsage, "watch takes one INSTRUMENT");
    if (options.json) return Fail(options, kExitUsage, "watch is a screen; it has no --json");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return Fail(options, kExitUsage, "watch needs a terminal (standard input and output)");

    WatchState st;
    // The quote is zeroed so Draw can read it before the first quote arrives.
    std::memset(&st.quote, 0, sizeof st.quote);
    st.instrument = options.args[0];

    CTraderClient trader(options);
    if (int s = trader.Open(true)) return s;
    CZenkaOrvuInstrumentField info;
    bool known = false;
    if (int s = InstrumentOf(trader, st.instrument, info, known)) return s;
    if (!known) return Fail(options, kExitRefused, "unknown instrument " + st.instrument);
    st.exchange = Raw(info.ExchangeID);
    // A TradeUnit of zero or less falls back to 1.
    st.multiplier = info.TradeUnit > 0 ? info.TradeUnit : 1;
    st.tick = info.MinMovement;
    // The starting snapshot comes from queries; later events update it. Because the map is keyed
    // by OrderSysID, an order reported both ways is kept only once.
    if (int s = RefreshOrders(trader, st)) return s;
    if (int s = RefreshPosition(trader, st)) return s;

    CMdClient md(options);
    if (int s = md.Open()) return s;
    if (int s = md.Subscribe({st.instrument})) return s;

    // The handlers are installed after both connections are open, so an interrupt while connecting
    // keeps its default effect.
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnWatchStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    std::string lost;  // the server that went away, reported once the screen is gone
    {
        // The screen lives in its own scope, so the terminal is restored before the final Fail
        // prints anything.
        CScreen screen;
        unsigned long long quotesSeen = 0;
        size_t eventsSeen = 0;
        // Drawing happens only after something has changed.
        bool dirty = true;
        while (!g_watchStop) {
            if (dirty) Draw(options, st);
            dirty = false;
            const int key = getch();  // waits up to 100 ms
            if (key == 'q' || key == 'Q') break;
            if (key == 'b' || key == 'B' || key == 's' || key == 'S') {
                Trade(options, trader, st, key == 'b' || key == 'B' ? '0' : '1');
                dirty = true;
            } else if (key == 'c' || key == 'C') {
                // Cancels go out for every order currently in the map. Their results arrive later
                // as order events, and the return of SendCancel is not checked here.
                for (const auto& w : st.working) SendCancel(options, trader, w.first, st.exchange);
                st.message = "cancel sent for " + std::to_string(st.working.size()) + " order(s)";
                dirty = true;
            } else if (key == KEY_RESIZE) {
                dirty = true;
            }

            // A deadline of now turns this into a check for a lost connection, without waiting.
            if (md.WaitQuotes(quotesSeen, Clock::now()) == CMdClient::kLost) {
                lost = options.mdFront;
                break;
            }
            // Each matching quote overwrites the last one, so the newest quote of the instrument
            // is what gets shown.
            for (const auto& q : md.QuotesSince(quotesSeen, quotesSeen))
                if (Raw(q.InstrumentID) == st.instrument) {
                    st.quote = q;
                    st.haveQuote = true;
                    dirty = true;
                }

            // As with the quotes, this wait only checks for a lost trader connection.
            if (trader.WaitEvents(eventsSeen, Clock::now()) == CTraderClient::kLost) {
                lost = options.front;
                break;
            }
            CZenkaOrvuRspInfoField refusal;
            if (trader.InsertRefused(refusal)) {
                st.message =
                    "order refused: " + RefusalText(refusal.ErrorID, Utf8(refusal.ErrorMsg));
                // Clearing the refusal keeps the same message from being set again on every pass.
                trader.ClearInsertRefused();
                dirty = true;
            }
            bool traded = false;
            const std::vector<OrderEvent> events = trader.EventsFrom(eventsSeen);
            // The position moves ahead by the number of events copied, so no event is handled
            // twice.
            eventsSeen += events.size();
            for (const OrderEvent& e : events) {
                if (e.isTrade) {
                    traded |= Raw(e.trade.InstrumentID) == st.instrument;
                    continue;
                }
                const CZenkaOrvuOrderField& o = e.order;
                if (Raw(o.InstrumentID) != st.instrument) continue;
                const std::string id = Raw(o.OrderSysID);
                // A working order is added or replaced; an order in any other state is removed.
                if (IsWorking(o.OrderStatus))
                    st.working[id] = o;
                else
                    st.working.erase(id);
                dirty = true;
            }
            if (traded) {
                // A trade leads to a fresh position query, and a failure of that query is treated
                // as a lost trader connection.
                if (RefreshPosition(trader, st) != kExitOk) {
                    lost = options.front;
                    break;
                }
                dirty = true;
            }
        }
    }
    // The lost connection is reported only after the screen has been torn down.
    if (!lost.empty()) return Fail(options, kExitConnection, "connection to " + lost + " lost");
    return kExitOk;
}

}  // namespace zenka
