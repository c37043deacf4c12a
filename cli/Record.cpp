/*
 * Records live quotes into a capture file and exports a capture file as CSV. TakeRecordOptions
 * strips --out and --csv from argv and keeps a copy in a global that CmdRecord and CmdExport read
 * later, so it must run before either command. While recording, the market-data library's thread
 * hands each quote to CRecordSink, which appends it under a mutex. Meanwhile the main thread waits
 * in 100 ms steps and flushes the sink until a signal, the duration or a failure stops it. Export
 * reads every whole entry back and formats it with CsvRow under a fixed header.
 */
#include "cli/Record.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "capture/ZenkaCapture.h"
#include "cli/MdClient.h"
#include "cli/Output.h"

namespace zenka {

namespace {

// Set by the SIGINT/SIGTERM handler and polled by the recording loop; sig_atomic_t keeps that
// write signal-safe.
volatile sig_atomic_t g_recordStop = 0;
RecordOptions g_recordOptions;  // as taken from the command line

void OnRecordStop(int) { g_recordStop = 1; }

// Where the quotes go: the capture file and what it needs from the login.
// Outlives the client, so a callback that comes while the client is being
// destroyed still finds it.
class CRecordSink {
public:
    void SetTradingDay(const char* day, size_t max)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The login field may fill its array with no terminator, so the copy stops at the array's
        // size.
        m_tradingDay.assign(day, strnlen(day, max));
    }
    std::string TradingDay()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tradingDay;
    }
    void Append(const CZenkaOrvuDepthMarketDataField& quote, int64_t recvNs)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Quotes that come before Start or after Finish are dropped.
        if (m_writing) m_writer.Append(quote, recvNs);
    }
    bool Start(const std::string& path, const std::vector<std::string>& instruments,
               std::string& error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string day = m_tradingDay;
        // Only a day of exactly 8 characters goes to the writer. Any other length, including none
        // when no login reply has come, is passed as empty.
        if (day.size() != 8) day.clear();
        m_writing = m_writer.Open(path, day, instruments, error);
        return m_writing;
    }
    // Writes out what is buffered; false with the reason once writing failed.
    bool Flush(std::string& error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writer.Flush()) return true;
        error = m_writer.Error();
        return false;
    }
    bool Finish(uint64_t& count, std::string& error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clearing the flag first stops the library thread from appending to a writer that is
        // being closed. The count is taken before closing.
        m_writing = false;
        count = m_writer.Count();
        if (m_writer.Close()) return true;
        error = m_writer.Error();
        return false;
    }

private:
    std::mutex m_mutex;
    std::string m_tradingDay;
    bool m_writing = false;
    CCaptureWriter m_writer;
};

// The market-data client with every quote going to the sink as it arrives, on
// the library's thread, allocating nothing.
class CRecordClient : public CMdClient {
public:
    CRecordClient(const Options& options, CRecordSink& sink) : CMdClient(options), m_sink(sink) {}

    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* pRspUserLogin,
                        CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override
    {
        if (pRspUserLogin)
            m_sink.SetTradingDay(pRspUserLogin->TradingDay, sizeof pRspUserLogin->TradingDay);
        CMdClient::OnRspUserLogin(pRspUserLogin, pRspInfo, nRequestID, bIsLast);
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* quote) override
    {
        // The receive time is taken here, as soon as the quote is delivered.
        if (quote) m_sink.Append(*quote, CaptureNowNs());
    }

private:
    CRecordSink& m_sink;
};

// The shortest text that reads back as the same double.
void PutNumber(std::string& line, double v)
{
    char buf[32];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, so only the characters up to r.ptr are appended.
    line.append(buf, r.ptr);
}
void PutNumber(std::string& line, long long v)
{
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, r.ptr);
}
// A text field; quoted when it holds a comma, a quote or a line break.
void PutText(std::string& line, const char* text)
{
    if (std::strpbrk(text, ",\"\r\n") == nullptr) {
        line += text;
        return;
    }
    line += '"';
    // Each quote inside is doubled, so a"b is written as "a""b".
    for (const char* p = text; *p; ++p) {
        if (*p == '"') line += '"';
        line += *p;
    }
    line += '"';
}

// Forty columns, in the order CsvRow writes them; the two must be changed together.
const char kCsvHeader[] =
    "ReceiveTimeNs,TradingDay,ExchangeID,InstrumentID,UpdateDate,UpdateTime,LastPrice,"
    "PreSettlementPrice,PreClosePrice,PreOpenInterest,OpenPrice,HighestPrice,LowestPrice,"
    "Volume,Turnover,OpenInterest,ClosePrice,SettlementPrice,UpperLimitPrice,LowerLimitPrice,"
    "BidPrice1,BidVolume1,AskPrice1,AskVolume1,BidPrice2,BidVolume2,AskPrice2,AskVolume2,"
    "BidPrice3,BidVolume3,AskPrice3,AskVolume3,BidPrice4,BidVolume4,AskPrice4,AskVolume4,"
    "BidPrice5,BidVolume5,AskPrice5,AskVolume5";

void CsvRow(const CaptureQuote& e, std::string& line)
{
    const CZenkaOrvuDepthMarketDataField& q = e.quote;
    // The caller's string is reused for every row, so clearing it keeps its buffer.
    line.clear();
    PutNumber(line, static_cast<long long>(e.recvNs));
    for (const char* t : {q.TradingDay, q.ExchangeID, q.InstrumentID, q.UpdateDate, q.UpdateTime}) {
        line += ',';
        PutText(line, t);
    }
    const double before[] = {q.LastPrice, q.PreSettlementPrice, q.PreClosePrice, q.PreOpenInterest,
                             q.OpenPrice, q.HighestPrice,       q.LowestPrice};
    for (double v : before) {
        line += ',';
        PutNumber(line, v);
    }
    line += ',';
    // Volume is written as an integer between the two groups of real numbers, matching its place
    // in the header.
    PutNumber(line, static_cast<long long>(q.Volume));
    const double after[] = {q.Turnover,        q.OpenInterest,    q.ClosePrice,
                            q.SettlementPrice, q.UpperLimitPrice, q.LowerLimitPrice};
    for (double v : after) {
        line += ',';
        PutNumber(line, v);
    }
    const double bidPx[] = {q.BidPrice1, q.BidPrice2, q.BidPrice3, q.BidPrice4, q.BidPrice5};
    const double askPx[] = {q.AskPrice1, q.AskPrice2, q.AskPrice3, q.AskPrice4, q.AskPrice5};
    const int bidQty[] = {q.BidVolume1, q.BidVolume2, q.BidVolume3, q.BidVolume4, q.BidVolume5};
    const int askQty[] = {q.AskVolume1, q.AskVolume2, q.AskVolume3, q.AskVolume4, q.AskVolume5};
    // Each level gives four columns in the order bid price, bid volume, ask price, ask volume, for
    // levels 1 to 5.
    for (int i = 0; i < 5; ++i) {
        line += ',';
        PutNumber(line, bidPx[i]);
        line += ',';
        PutNumber(line, static_cast<long long>(bidQty[i]));
        line += ',';
        PutNumber(line, askPx[i]);
        line += ',';
        PutNumber(line, static_cast<long long>(askQty[i]));
    }
    line += '\n';
}

}  // namespace

std::vector<char*> TakeRecordOptions(int argc, char** argv, RecordOptions& options)
{
    std::vector<char*> rest;
    bool onlyArgs = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (i == 0 || onlyArgs) {
            rest.push_back(argv[i]);
            continue;
        }
        // "--" itself falls through to the last branch and is passed on in rest, and every later
        // argument goes there unread.
        if (std::strcmp(arg, "--") == 0) onlyArgs = true;
        if (std::strcmp(arg, "--csv") == 0) {
            options.csv = options.given = true;
        } else if (std::strcmp(arg, "--out") == 0) {
            // --out as the last argument sets outMissing instead of reading past argv.
            if (i + 1 < argc)
                options.out = argv[++i];
            else
                options.outMissing = true;
            options.given = true;
        } else if (std::strncmp(arg, "--out=", 6) == 0) {
            options.out = arg + 6;
            // "--out=" with nothing after it counts as a missing file.
            options.outMissing = options.out.empty();
            options.given = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    // rest ends with a null pointer like argv. For example, zenka record X --out q.cap gives
    // zenka, record, X and the null pointer, with out set to q.cap.
    rest.push_back(nullptr);
    // The commands read this copy, not the caller's struct.
    g_recordOptions = options;
    return rest;
}

int CmdRecord(const Options& options)
{
    const RecordOptions& record = g_recordOptions;
    // Checks run in this order. A missing instrument is reported before a missing or empty --out,
    // and --csv is refused only after both.
    if (options.args.empty())
        return Fail(options, kExitUsage, "record takes at least one INSTRUMENT (and --out FILE)");
    if (record.outMissing) return Fail(options, kExitUsage, "--out takes a FILE");
    if (record.out.empty()) return Fail(options, kExitUsage, "record needs --out FILE");
    if (record.csv) return Fail(options, kExitUsage, "--csv goes with export, not record");
    for (const std::string& id : options.args)
        if (id.size() > 80)
            return Fail(options, kExitUsage, "instrument id longer than 80 characters: " + id);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnRecordStop;
    sigemptyset(&sa.sa_mask);
    // The handlers are installed before connecting, so Ctrl-C during the remaining setup sets the
    // stop flag, which ends the loop at once, instead of ending the process.
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    // The sink is declared before the client, so it is destroyed after it, as CRecordSink
    // requires.
    CRecordSink sink;
    CRecordClient client(options, sink);
    if (int s = client.Open()) return s;
    std::string error;
    // The file exists before the first quote can arrive.
    if (!sink.Start(record.out, options.args, error))
        return Fail(options, kExitFailure, "cannot record: " + error);
    // If subscribing fails, the file already created is closed before the client's status is
    // returned.
    if (int s = client.Subscribe(options.args)) {
        uint64_t count = 0;
        sink.Finish(count, error);
        return s;
    }
    if (!options.json)
        std::fprintf(stderr, "zenka: recording %zu instrument(s) to %s%s\n", options.args.size(),
                     record.out.c_str(), options.duration >= 0 ? "" : " until Ctrl-C");

    typedef std::chrono::steady_clock Clock;
    // A duration of 2.5 gives an end 2500 ms away. A negative duration never ends on its own, only
    // through the stop flag or a failure.
    const Clock::time_point end =
        options.duration >= 0
            ? Clock::now() +
                  std::chrono::milliseconds(static_cast<long long>(options.duration * 1000))
            : Clock::time_point::max();
    int status = kExitOk;
    std::string why;
    while (!g_recordStop && Clock::now() < end) {
        // Waits in short steps: a lost connection or a full disk stops at once.
        const Clock::time_point step = std::min(end, Clock::now() + std::chrono::milliseconds(100));
        // A lost connection is reported as a connection failure, ahead of any write error in the
        // same step.
        if (client.WaitQuotes(~0ULL, step) == CMdClient::kLost) {
            status = kExitConnection;
            why = "connection to " + options.mdFront + " lost";
            break;
        }
        // Flushing once per step finds a write error soon after it happens.
        if (!sink.Flush(error)) {
            status = kExitFailure;
            why = "writing " + record.out + " failed: " + error;
            break;
        }
    }
    uint64_t count = 0;
    // Finish runs on every path out of the loop. Its error replaces the status only when nothing
    // failed earlier, so the first reason is kept.
    if (!sink.Finish(count, error) && status == kExitOk) {
        status = kExitFailure;
        why = "writing " + record.out + " failed: " + error;
    }
    // The count taken by Finish is reported even on failure.
    if (status != kExitOk)
        return Fail(options, status,
                    why + " (" + std::to_string(count) + " quotes kept in " + record.out + ")");
    if (options.json) {
        Json done = Json::object();
        done["recorded"] = count;
        done["file"] = record.out;
        done["TradingDay"] = sink.TradingDay();
        std::printf("%s\n", JsonLine(done).c_str());
    } else {
        std::printf("recorded %llu quotes to %s\n", static_cast<unsigned long long>(count),
                    record.out.c_str());
    }
    std::fflush(stdout);
    return kExitOk;
}

int CmdExport(const Options& options)
{
    const RecordOptions& record = g_recordOptions;
    // Export needs exactly one capture file and --csv. --out is optional, and only a dangling
    // --out is an error.
    if (options.args.size() != 1)
        return Fail(options, kExitUsage, "export takes one capture FILE (and --csv)");
    if (!record.csv) return Fail(options, kExitUsage, "export needs a format: --csv");
    if (record.outMissing) return Fail(options, kExitUsage, "--out takes a FILE");
    CCaptureReader reader;
    std::string error;
    if (!reader.Open(options.args[0], error)) return Fail(options, kExitFailure, error);
    FILE* out = stdout;
    // Without --out the CSV goes to standard output, which is flushed but not closed.
    if (!record.out.empty() && !(out = std::fopen(record.out.c_str(), "w")))
        return Fail(options, kExitFailure,
                    "cannot create " + record.out + ": " + std::strerror(errno));
    std::fputs(kCsvHeader, out);
    std::fputc('\n', out);
    std::string line;
    CaptureQuote entry;
    for (size_t i = 0; i < reader.Count(); ++i) {
        reader.Get(i, entry);
        CsvRow(entry, line);
        std::fwrite(line.data(), 1, line.size(), out);
    }
    // fflush and ferror together catch a write error from any earlier fwrite, since none is
    // checked one by one.
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    if (out != stdout) std::fclose(out);
    if (!ok) return Fail(options, kExitFailure, "writing the CSV failed");
    // Bytes after the last whole entry only produce a warning, after a successful export, and do
    // not change the exit status.
    if (reader.TrailingBytes() > 0)
        std::fprintf(stderr,
                     "zenka: %s: %llu bytes after the last whole quote ignored (a cut "
                     "last entry)\n",
                     options.args[0].c_str(),
                     static_cast<unsigned long long>(reader.TrailingBytes()));
    return kExitOk;
}

}  // namespace zenka
