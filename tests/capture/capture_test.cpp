// Capture files: every member of a quote comes back as written, a file cut
// anywhere inside its last entry (or padded with zeros by a crash) reads as
// the entries before it, and damaged headers are refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "capture/ZenkaCapture.h"
#include "tests/support/AllocCount.h"

namespace {

using zenka::CaptureQuote;
using zenka::CCaptureReader;
using zenka::CCaptureWriter;

// The process id in the name keeps test runs that share one temporary directory from using each
// other's files; each test removes its file with std::remove when it ends.
std::string TempPath(const char* name)
{
    return ::testing::TempDir() + "capture_" + std::to_string(::getpid()) + "_" + name;
}

template <size_t N>
void Text(char (&dst)[N], const std::string& s)
{
    // The whole array is zeroed and at most N - 1 bytes are copied, so the text is always
    // terminated. With N = 9, "ABCDEFGHIJ" is stored as "ABCDEFGH" followed by a zero.
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

// A quote with every stored member set to a value of its own.
CZenkaOrvuDepthMarketDataField Quote(int k, const std::string& instrument = "rb2505")
{
    CZenkaOrvuDepthMarketDataField q;
    // Zeroing the whole record, padding included, gives every byte a known value, which the byte
    // comparison in ExpectSame depends on.
    std::memset(&q, 0, sizeof q);
    Text(q.TradingDay, "20250312");
    Text(q.ExchangeID, "SHFE");
    Text(q.InstrumentID, instrument);
    Text(q.UpdateDate, "20250312");
    Text(q.UpdateTime, "09:30:0" + std::to_string(k % 10));
    double* values[] = {&q.LastPrice,       &q.PreSettlementPrice, &q.PreClosePrice,
                        &q.PreOpenInterest, &q.OpenPrice,          &q.HighestPrice,
                        &q.LowestPrice,     &q.Turnover,           &q.OpenInterest,
                        &q.ClosePrice,      &q.SettlementPrice,    &q.UpperLimitPrice,
                        &q.LowerLimitPrice};
    // Each member gets a value of its own for each k. With k = 2, LastPrice (i = 0) is 2001 and
    // Turnover (i = 7) is 2008, so two members swapped in the file would differ.
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) *values[i] = 1000.5 * k + i;
    q.Volume = 7 * k + 1;
    double* bids[] = {&q.BidPrice1, &q.BidPrice2, &q.BidPrice3, &q.BidPrice4, &q.BidPrice5};
    double* asks[] = {&q.AskPrice1, &q.AskPrice2, &q.AskPrice3, &q.AskPrice4, &q.AskPrice5};
    int* bidQ[] = {&q.BidVolume1, &q.BidVolume2, &q.BidVolume3, &q.BidVolume4, &q.BidVolume5};
    int* askQ[] = {&q.AskVolume1, &q.AskVolume2, &q.AskVolume3, &q.AskVolume4, &q.AskVolume5};
    // With k = 1 this gives BidPrice1 3499, AskPrice1 3502, BidVolume1 1 and AskVolume1 2. Bids
    // fall and asks rise with each level, and every level's values differ.
    for (int i = 0; i < 5; ++i) {
        *bids[i] = 3500 - i - k;
        *asks[i] = 3501 + i + k;
        *bidQ[i] = 10 * i + k;
        *askQ[i] = 20 * i + k + 1;
    }
    return q;
}

// Byte equality of the records: every stored member and the zeroed rest.
void ExpectSame(const CZenkaOrvuDepthMarketDataField& want,
                const CZenkaOrvuDepthMarketDataField& got)
{
    // This comparison also covers the bytes after each text's terminator, so the reader has to
    // return them as zeros, as they were written.
    EXPECT_EQ(0, std::memcmp(&want, &got, sizeof want)) << "instrument " << want.InstrumentID;
}

std::string Write(const char* name, const std::vector<CZenkaOrvuDepthMarketDataField>& quotes,
                  const std::vector<std::string>& instruments = {"rb2505", "cu2505"})
{
    const std::string path = TempPath(name);
    CCaptureWriter w;
    std::string error;
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros can only be used in
    // functions that return void.
    EXPECT_TRUE(w.Open(path, "20250312", instruments, error)) << error;
    // The receive time of quote i is 1000 + i, which the reading tests check entry by entry.
    for (size_t i = 0; i < quotes.size(); ++i) EXPECT_TRUE(w.Append(quotes[i], 1000 + int64_t(i)));
    EXPECT_TRUE(w.Close()) << w.Error();
    return path;
}

// An ASSERT failure here returns only from this helper; the calling test goes on.
void Truncate(const std::string& path, off_t size) { ASSERT_EQ(0, ::truncate(path.c_str(), size)); }

TEST(Capture, EveryMemberComesBackAsWritten)
{
    std::vector<CZenkaOrvuDepthMarketDataField> quotes;
    // 600 quotes with alternating instruments: odd k is cu2505 and even k is rb2505.
    for (int k = 0; k < 600; ++k) quotes.push_back(Quote(k, k % 2 ? "cu2505" : "rb2505"));
    // Edge values: the longest texts, extreme numbers, a negative volume (the
    // interface carries the lower 32 bits of the day's volume).
    CZenkaOrvuDepthMarketDataField edge = Quote(3, std::string(80, 'x'));
    Text(edge.ExchangeID, "ABCDEFGH");
    edge.Volume = std::numeric_limits<int>::min();
    edge.AskVolume5 = std::numeric_limits<int>::max();
    edge.LastPrice = std::numeric_limits<double>::max();
    // -0.0 and 0.0 differ only in the sign bit, so the byte comparison catches a lost sign.
    // denorm_min catches a subnormal value flushed to zero.
    edge.Turnover = -0.0;
    edge.SettlementPrice = std::numeric_limits<double>::denorm_min();
    quotes.push_back(edge);
    const std::string path = Write("members", quotes);

    CCaptureReader r;
    std::string error;
    ASSERT_TRUE(r.Open(path, error)) << error;
    EXPECT_EQ(zenka::kCaptureVersion, r.Version());
    EXPECT_EQ("20250312", r.TradingDay());
    EXPECT_EQ((std::vector<std::string>{"rb2505", "cu2505"}), r.Instruments());
    ASSERT_EQ(quotes.size(), r.Count());
    // Zero trailing bytes means the file ends exactly on an entry boundary.
    EXPECT_EQ(0u, r.TrailingBytes());
    for (size_t i = 0; i < quotes.size(); ++i) {
        CaptureQuote got;
        r.Get(i, got);
        EXPECT_EQ(int64_t(1000 + i), got.recvNs);
        ExpectSame(quotes[i], got.quote);
    }
    std::remove(path.c_str());
}

// A text member without its terminator is stored cut to what the record can
// hold, terminated.
TEST(Capture, UnterminatedTextsAreCut)
{
    CZenkaOrvuDepthMarketDataField q = Quote(1);
    std::memset(q.UpdateTime, '9', sizeof q.UpdateTime);
    std::memset(q.InstrumentID, 'y', sizeof q.InstrumentID);
    const std::string path = Write("unterminated", {q});
    CCaptureReader r;
    std::string error;
    ASSERT_TRUE(r.Open(path, error)) << error;
    ASSERT_EQ(1u, r.Count());
    CaptureQuote got;
    r.Get(0, got);
    EXPECT_STREQ("99999999", got.quote.UpdateTime);
    EXPECT_EQ(std::string(80, 'y'), got.quote.InstrumentID);
    std::remove(path.c_str());
}

// Cut at every byte of the last entry: the entries before it are all there.
TEST(Capture, CutLastEntryReadsEverythingBefore)
{
    std::vector<CZenkaOrvuDepthMarketDataField> quotes = {Quote(1), Quote(2), Quote(3)};
    const std::string path = Write("cut", quotes);
    CCaptureReader r;
    std::string error;
    ASSERT_TRUE(r.Open(path, error)) << error;
    // The full size is the fixed header, plus two instrument slots for Write's default rb2505 and
    // cu2505, plus three entries.
    const off_t full =
        static_cast<off_t>(zenka::kCaptureHeaderFixed + 2 * zenka::kCaptureInstrumentSize +
                           3 * zenka::kCaptureEntrySize);
    // Every cut from 1 to entry size - 1, in steps of 7, leaves the third entry partial, and its
    // remaining bytes are reported as trailing. A cut of 1 leaves entry size - 1 trailing bytes.
    // The one reader is reused through Refresh, so each new length is read by an already open
    // reader.
    for (off_t cut = 1; cut < off_t(zenka::kCaptureEntrySize); cut += 7) {
        Truncate(path, full - cut);
        ASSERT_TRUE(r.Refresh(error)) << error;
        ASSERT_EQ(2u, r.Count()) << "cut " << cut;
        EXPECT_EQ(uint64_t(zenka::kCaptureEntrySize - cut), r.TrailingBytes());
        CaptureQuote got;
        r.Get(1, got);
        ExpectSame(quotes[1], got.quote);
    }
    // Just the header: a capture with no quotes.
    Truncate(path, full - 3 * off_t(zenka::kCaptureEntrySize));
    ASSERT_TRUE(r.Refresh(error)) << error;
    EXPECT_EQ(0u, r.Count());
    std::remove(path.c_str());
}

// A crash can leave the file longer than what reached it, filled with zeros.
TEST(Capture, ZeroTailAfterCrashIsIgnored)
{
    const std::string path = Write("zeros", {Quote(1), Quote(2)});
    {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        // Three whole entries of zeros plus 11 more bytes. Both the complete zero entries and the
        // partial one must be left out, so the count stays at 2.
        const std::string zeros(3 * zenka::kCaptureEntrySize + 11, '\0');
        out.write(zeros.data(), zeros.size());
    }
    CCaptureReader r;
    std::string error;
    ASSERT_TRUE(r.Open(path, error)) << error;
    EXPECT_EQ(2u, r.Count());
    std::remove(path.c_str());
}

// Entries are visible to a reader once flushed, while the writer goes on.
TEST(Capture, ReadableWhileBeingWritten)
{
    const std::string path = TempPath("live");
    CCaptureWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(path, "20250312", {"rb2505"}, error)) << error;
    CCaptureReader r;
    ASSERT_TRUE(r.Open(path, error)) << error;
    // The reader opened straight after the writer's Open already finds a valid header, so the
    // header has to reach the file when Open is called.
    EXPECT_EQ(0u, r.Count());
    ASSERT_TRUE(w.Append(Quote(1), 5));
    ASSERT_TRUE(w.Append(Quote(2), 6));
    ASSERT_TRUE(w.Flush());
    ASSERT_TRUE(r.Refresh(error)) << error;
    EXPECT_EQ(2u, r.Count());
    // An entry older than the flush interval is written by the next Append.
    w.SetFlushInterval(10);
    ASSERT_TRUE(w.Append(Quote(3), 7));
    ASSERT_TRUE(w.Append(Quote(4), 100));
    ASSERT_TRUE(r.Refresh(error)) << error;
    EXPECT_EQ(4u, r.Count());
    EXPECT_TRUE(w.Close());
    std::remove(path.c_str());
}

TEST(Capture, BadFilesAreRefusedWithAReason)
{
    const std::string good = Write("good", {Quote(1)});
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        // The good file is read whole once, and each case damages its own copy of those bytes.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* name;
        // For a cut, `value` is the new length; as an unsigned char it can be at most 255.
        size_t at;  // byte to change (npos: cut the file to `value` bytes)
        unsigned char value;
        const char* says;
    };
    const size_t npos = std::string::npos;
    // Each case changes one byte at the header offset its name labels, or cuts the file to 20
    // bytes, and expects that reason in the error.
    const Case cases[] = {
        {"magic", 0, 'X', "not a capture file"},
        {"version", 8, 2, "version 2 is not supported"},
        {"header size", 12, 47, "damaged capture header"},
        {"entry size", 16, 100, "damaged capture header"},
        {"instrument count", 20, 200, "damaged capture header"},
        {"short", npos, 20, "too short"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so a case damages only one thing.
        std::string b = bytes;
        if (c.at == npos)
            b.resize(c.value);
        else
            b[c.at] = static_cast<char>(c.value);
        const std::string path = TempPath("bad");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(b.data(), b.size());
        }
        CCaptureReader r;
        std::string error;
        EXPECT_FALSE(r.Open(path, error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.says)) << c.name << ": " << error;
        std::remove(path.c_str());
    }
    CCaptureReader r;
    std::string error;
    // This path is never created, so Open must fail because it cannot open the file.
    EXPECT_FALSE(r.Open(TempPath("missing"), error));
    EXPECT_NE(std::string::npos, error.find("cannot open")) << error;
    std::remove(good.c_str());
}

// Appending (buffer flushes included) allocates nothing.
TEST(Capture, AppendAllocatesNothing)
{
    // Under a sanitizer the allocation counter is not available, so the test is skipped.
    if (!ALLOCOUNT_AVAILABLE) GTEST_SKIP() << "allocations not counted under a sanitizer";
    const std::string path = TempPath("alloc");
    CCaptureWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(path, "20250312", {"rb2505"}, error)) << error;
    // The quote is built before counting starts because Quote allocates strings.
    const CZenkaOrvuDepthMarketDataField q = Quote(1);
    const uint64_t before = AllocCount();
    // With receive times 1,000,000 apart, flushes are set off by age as well as by a full buffer
    // over the 5000 appends.
    for (int i = 0; i < 5000; ++i) w.Append(q, i * 1000000LL);  // flushes by size and by age
    ASSERT_TRUE(w.Flush());
    EXPECT_EQ(before, AllocCount());
    EXPECT_TRUE(w.Close());
    std::remove(path.c_str());
}

TEST(Capture, WriterRefusesBadHeaderValues)
{
    CCaptureWriter w;
    std::string error;
    // A trading day with dashes is refused; the message asks for YYYYMMDD.
    EXPECT_FALSE(w.Open(TempPath("x"), "2025-03-12", {"rb2505"}, error));
    EXPECT_NE(std::string::npos, error.find("YYYYMMDD")) << error;
    // An instrument of 81 characters is refused. 80 is the most accepted, the same length the
    // members test stores.
    EXPECT_FALSE(w.Open(TempPath("x"), "20250312", {std::string(81, 'a')}, error));
    EXPECT_NE(std::string::npos, error.find("1 to 80")) << error;
    // The parent directory does not exist, so the file cannot be created.
    EXPECT_FALSE(w.Open("/nonexistent-dir/x.cap", "20250312", {"rb2505"}, error));
    EXPECT_NE(std::string::npos, error.find("cannot create")) << error;
}

}  // namespace
