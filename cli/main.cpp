// zenka: a command-line client of the zenka trading libraries, to look at an
// account or a market and to place and cancel orders without writing code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"
#include "common/KVEXResultCodes.h"
#include "cli/Commands.h"
#include "cli/Common.h"
#include "cli/Output.h"
#include "cli/Record.h"
#include "cli/Text.h"

namespace zenka {

namespace {

// Which server a command talks to.
enum Servers { kTrade = 1, kQuote = 2 };

// Every command, in the order --help lists them: add a row (and its Cmd
// function) to add a command.
struct Command {
    const char* name;
    const char* synopsis;  // the arguments, for --help
    const char* help;      // what it does; "\n" starts another line of help
    int servers;           // kTrade, kQuote, both, or 0 (a local file)
    // The command's body: it gets the parsed options and returns the process exit status. The buy
    // and sell rows wrap CmdOrder with '0' or '1', the BUY and SELL direction codes.
    int (*run)(const Options&);
};

// Main scans these rows in order and runs the first whose name matches. The watch row exists only
// when ZENKA_HAVE_WATCH is defined. A row's servers bits decide which addresses Main checks and
// whether a user is required.
const Command kCommands[] = {
    {"quotes", "INSTRUMENT...",
     "live quotes (a table refreshed in place on a terminal,\n"
     "one line per update otherwise) until Ctrl-C, --count\n"
     "or --duration",
     kQuote, CmdQuotes},
    {"buy", "INSTRUMENT QTY [PRICE]",
     "place an order (no PRICE: a market order) and print\n"
     "its events until it is filled, cancelled or rests in\n"
     "the book",
     kTrade, [](const Options& o) { return CmdOrder(o, '0'); }},
    {"sell", "INSTRUMENT QTY [PRICE]", "the same, selling", kTrade,
     [](const Options& o) { return CmdOrder(o, '1'); }},
    {"cancel", "ORDERSYSID | --all",
     "cancel one order, or every working order of the\n"
     "account, and print the final states",
     kTrade, CmdCancel},
    {"events", "",
     "follow the account's order and trade events until\n"
     "Ctrl-C, --count or --duration",
     kTrade, CmdEvents},
#ifdef ZENKA_HAVE_WATCH
    {"watch", "INSTRUMENT",
     "a full-screen view of one instrument: five levels each\n"
     "side, your working orders at their prices, last price\n"
     "and volume, your position and its P/L at the last price;\n"
     "keys b and s buy or sell one lot at the best price\n"
     "(closing an opposite position first), c cancels all, q quits",
     kTrade | kQuote, CmdWatch},
#endif
    {"orders", "", "today's orders", kTrade, CmdOrders},
    {"trades", "", "today's trades", kTrade, CmdTrades},
    {"positions", "", "positions", kTrade, CmdPositions},
    {"funds", "", "the trading account's funds", kTrade, CmdFunds},
    {"instruments", "[EXCHANGE]", "instruments, of one exchange or all", kTrade, CmdInstruments},
    {"record", "INSTRUMENT... --out FILE",
     "every quote with its arrival time into a capture\n"
     "file, until Ctrl-C or --duration",
     kQuote, CmdRecord},
    {"export", "FILE --csv [--out CSV]", "a capture file as CSV, one row per quote", 0,
     CmdExport},
};

// Printed as is after the command list. Parse does not read it, so a new option must be added in
// both places. --out and --csv appear here although Parse has no branch for them, because
// TakeRecordOptions removes them before Parse runs.
const char kOptions[] =
    "options:\n"
    "  --front tcp://HOST:PORT    trade server (default tcp://127.0.0.1:17001, or $ZENKA_FRONT)\n"
    "  --md-front tcp://HOST:PORT quote server (default tcp://127.0.0.1:17002, or\n"
    "                             $ZENKA_MD_FRONT)\n"
    "  --user ID                  investor id (or $ZENKA_USER)\n"
    "  --password TEXT            password (or $ZENKA_PASSWORD; without either, asked on\n"
    "                             the terminal without echo)\n"
    "  --broker ID                broker id (or $ZENKA_BROKER; default empty)\n"
    "  --json                     one JSON object per line instead of tables (a failure\n"
    "                             also as {\"error\": ..., \"status\": N, \"ErrorID\": ...})\n"
    "  --timeout SECONDS          limit of every wait on a server (default 10)\n"
    "  --open                     buy/sell: open a position (the default)\n"
    "  --close                    buy/sell: close a position. On SHFE and INE, which keep\n"
    "                             today's lots apart from older ones, the close is split:\n"
    "                             older lots by a plain close, then today's by a close-today\n"
    "                             (two orders when it takes both); elsewhere one plain close\n"
    "  --close-today              buy/sell: close today's lots only (SHFE and INE)\n"
    "                             (one of --open, --close, --close-today at most)\n"
    "  --exchange ID              buy/sell/cancel: the exchange (default: looked up)\n"
    "  --all                      cancel: every working order\n"
    "  --replay                   events: first the day's events so far, then new ones\n"
    "  --count N                  quotes, events: stop after N updates or events\n"
    "  --duration SECONDS         quotes, events, record: stop after this time\n"
    "  --out FILE                 record: the capture file; export: the CSV file\n"
    "                             (default standard output)\n"
    "  --csv                      export: as CSV\n"
    "  --help, --version\n"
    "\n"
    "exit status: 0 done, 1 other failure, 2 usage, 3 connection failed or lost,\n"
    "4 login refused, 5 refused by the server, 6 no answer in time.\n"
    "A refusal shows the server's code in plain words with the code and the\n"
    "server's own text, for example\n"
    "  zenka: order refused: not enough closable position (27, 可平仓位不足)\n"
    "Texts of the server are shown as UTF-8.\n";

// Builds the whole text in one string and writes it with a single fputs. Every help line is padded
// to column 29, and the first line starts with the name and synopsis.
void PrintUsage(FILE* out)
{
    // The command table is listed first, then the shared option text.
    std::string text = "usage: zenka [options] COMMAND [arguments]\n\ncommands:\n";
    for (const Command& c : kCommands) {
        std::string head = std::string("  ") + c.name;
        if (*c.synopsis) head += std::string(" ") + c.synopsis;
        std::string help = c.help;
        size_t start = 0;
        bool first = true;
        for (;;) {
            const size_t nl = help.find('\n', start);
            // When no newline is left, npos is passed as the length, so substr takes the rest of
            // the help text.
            const std::string part = help.substr(start, nl == std::string::npos ? nl : nl - start);
            std::string lead = first ? head : "";
            // A head of 29 characters or more goes on its own line, and the help starts below it.
            // For example, "  record INSTRUMENT... --out FILE" is 33 characters. Using >= instead
            // of > keeps a head of exactly 29 from touching its help text.
            if (first && lead.size() >= 29) {
                text += lead + "\n";
                lead.clear();
            }
            // Pads with spaces to column 29. The lead is empty on every line after the first.
            lead.resize(29, ' ');
            text += lead + part + "\n";
            first = false;
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    text += "\n";
    text += kOptions;
    std::fputs(text.c_str(), out);
}

// Accepts only text that strtod consumes entirely, from 0 up to one year (31,536,000 seconds). NaN
// fails the >= 0 test, and infinity fails the upper bound.
bool ParseSeconds(const std::string& text, double& value)
{
    // strtod on an empty string would leave end at the terminator and pass the check, so empty
    // text is rejected here first.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && value >= 0 && value <= 86400.0 * 365;
}

// A variable set to the empty string counts as unset, so it does not override a default.
const char* Env(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Returns 0 to go on, -1 after printing help or the version (Main then exits 0), or the usage
// status from Fail. Environment values are read first so that options on the command line override
// them.
int Parse(int argc, char** argv, Options& o)
{
    if (const char* v = Env("ZENKA_FRONT")) o.front = v;
    if (const char* v = Env("ZENKA_MD_FRONT")) o.mdFront = v;
    if (const char* v = Env("ZENKA_USER")) o.user = v;
    if (const char* v = Env("ZENKA_PASSWORD")) {
        o.password = v;
        o.passwordGiven = true;
    }
    if (const char* v = Env("ZENKA_BROKER")) o.broker = v;

    bool onlyArgs = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A word is positional after "--", or when it is shorter than two characters, does not
        // start with '-', or starts with a single dash other than "-h". So "-" and "-1.5" become
        // arguments. The first positional word is the command.
        if (onlyArgs || arg.size() < 2 || arg[0] != '-' || (arg[1] != '-' && arg != "-h")) {
            if (o.command.empty())
                o.command = arg;
            else
                o.args.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyArgs = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // "--name=value" is split at the first '='. A flag that takes no value ignores one given
        // this way, so "--json=x" acts as "--json".
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Uses the attached value, or else consumes the next word even if it looks like an option.
        // It fails only when no word follows.
        const auto take = [&](std::string& to) {
            if (!hasValue) {
                if (i + 1 >= argc) return false;
                value = argv[++i];
            }
            to = value;
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return -1;
        } else if (arg == "--version") {
            std::printf("zenka %s (trader API %s, market-data API %s)\n", ZENKA_VERSION,
                        CZenkaOrvuTraderApi::GetApiVersion(), CZenkaOrvuMdApi::GetApiVersion());
            return -1;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--open" || arg == "--close" || arg == "--close-today") {
            // Repeating the same offset flag is accepted; only two different ones conflict.
            if (!o.offsetFlag.empty() && o.offsetFlag != arg)
                return Fail(o, kExitUsage,
                            o.offsetFlag + " and " + arg + " contradict each other: give one");
            o.offsetFlag = arg;
            // These are the OPEN, CLOSE and CLOSE_TODAY offset codes.
            o.offset = arg == "--open" ? '0' : arg == "--close" ? '1' : '3';
        } else if (arg == "--all") {
            o.all = true;
        } else if (arg == "--replay") {
            o.replay = true;
        } else if (arg == "--front") {
            if (!take(o.front)) return Fail(o, kExitUsage, "--front takes tcp://HOST:PORT");
        } else if (arg == "--md-front") {
            if (!take(o.mdFront)) return Fail(o, kExitUsage, "--md-front takes tcp://HOST:PORT");
        } else if (arg == "--user") {
            if (!take(o.user)) return Fail(o, kExitUsage, "--user takes an investor id");
        } else if (arg == "--password") {
            if (!take(o.password)) return Fail(o, kExitUsage, "--password takes a password");
            o.passwordGiven = true;
        } else if (arg == "--broker") {
            if (!take(o.broker)) return Fail(o, kExitUsage, "--broker takes a broker id");
        } else if (arg == "--exchange") {
            if (!take(o.exchange)) return Fail(o, kExitUsage, "--exchange takes an exchange id");
        } else if (arg == "--timeout") {
            // ParseSeconds allows 0, so the timeout needs its own check for a value above 0.
            if (!take(text) || !ParseSeconds(text, o.timeout) || o.timeout <= 0)
                return Fail(o, kExitUsage, "--timeout takes a number of seconds above 0");
        } else if (arg == "--duration") {
            if (!take(text) || !ParseSeconds(text, o.duration))
                return Fail(o, kExitUsage, "--duration takes a number of seconds");
        } else if (arg == "--count") {
            // Digits only and at most 12 of them, so atoll cannot overflow. The assignment inside
            // the test stores the count, and the <= 0 test rejects "0".
            if (!take(text) || text.empty() ||
                text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12 ||
                (o.count = std::atoll(text.c_str())) <= 0)
                return Fail(o, kExitUsage, "--count takes a whole number above 0");
        } else {
            return Fail(o, kExitUsage, "unknown option " + arg + " (zenka --help)");
        }
    }
    return 0;
}

// Every address must be tcp://HOST:PORT: the libraries skip the first six
// characters unread and split the rest at the colon.
bool ValidFront(const std::string& front)
{
    if (front.compare(0, 6, "tcp://") != 0) return false;
    const size_t colon = front.rfind(':');
    if (colon == std::string::npos || colon <= 6 || colon + 1 >= front.size()) return false;
    const std::string port = front.substr(colon + 1);
    return port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
           std::atoi(port.c_str()) > 0 && std::atoi(port.c_str()) < 65536;
}

}  // namespace

// Puts the English text first and then the code and the server's text in parentheses. Code 27 with
// its server text gives "not enough closable position (27, 可平仓位不足)". An unknown code 42 with no
// text gives "the server's error 42 (42)".
std::string RefusalText(int code, const std::string& serverText)
{
    const char* en = KVEXResultTextEn(code);
    std::string text = en ? en : "the server's error " + std::to_string(code);
    text += " (" + std::to_string(code);
    if (!serverText.empty()) text += ", " + serverText;
    return text + ")";
}

// Returns status so callers can write return Fail(...). When info is given, the server's code and
// its English text are added to the message.
int Fail(const Options& options, int status, const std::string& what,
         const CZenkaOrvuRspInfoField* info)
{
    std::string line = what;
    if (info) line += ": " + RefusalText(info->ErrorID, Utf8(info->ErrorMsg));
    // Flushing stdout first keeps the error line after any output already written.
    std::fflush(stdout);
    std::fprintf(stderr, "zenka: %s\n", line.c_str());
    // In JSON mode the failure also goes to stdout as one object. ErrorText is null for a code the
    // table does not know.
    if (options.json) {
        Json error = Json::object();
        error["error"] = what;
        error["status"] = status;
        if (info) {
            error["ErrorID"] = info->ErrorID;
            error["ErrorMsg"] = Utf8(info->ErrorMsg);
            const char* en = KVEXResultTextEn(info->ErrorID);
            error["ErrorText"] = en ? Json(en) : Json(nullptr);
        }
        std::printf("%s\n", JsonLine(error).c_str());
        std::fflush(stdout);
    }
    return status;
}

// Returns the process exit status.
int Main(int argc, char** argv)
{
    Options o;
    RecordOptions record;
    // Record and export options are taken out before Parse sees the rest. Parse gets the vector's
    // size minus one as argc, so the vector's last element is not read as an argument.
    std::vector<char*> args = TakeRecordOptions(argc, argv, record);
    const int parsed = Parse(static_cast<int>(args.size()) - 1, args.data(), o);
    // Help or the version was printed, which counts as success.
    if (parsed < 0) return kExitOk;
    if (parsed > 0) return parsed;
    if (o.command.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }

    // record.given means one of --out or --csv was on the command line.
    if (record.given && o.command != "record" && o.command != "export")
        return Fail(o, kExitUsage, "--out and --csv go with record and export");
    for (const Command& c : kCommands) {
        if (o.command != c.name) continue;
        // Only the addresses the command uses are checked, so export needs no valid address.
        for (const std::string* front : {&o.front, &o.mdFront}) {
            const int server = front == &o.front ? kTrade : kQuote;
            if ((c.servers & server) && !ValidFront(*front))
                return Fail(o, kExitUsage,
                            "server address '" + *front + "' is not tcp://HOST:PORT");
        }
        // A command on no server (export) needs no user.
        if (c.servers && o.user.empty())
            return Fail(o, kExitUsage, "no user: give --user or set ZENKA_USER");
        // Only the first row with a matching name runs.
        return c.run(o);
    }
    // Reached when no row matches the command word.
    return Fail(o, kExitUsage, "unknown command " + o.command + " (zenka --help)");
}

}  // namespace zenka

// The process exit status is whatever Main returns.
int main(int argc, char** argv) { return zenka::Main(argc, argv); }
