// The order and trade conversions on their own: the code tables both ways, the
// order-status table with its GBK texts (checked against iconv), order
// sequences and the session-id halves.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

#include "trader/OrvuOrderConvert.h"

namespace {

// Converts UTF-8 to GBK with iconv, so the expected status texts do not come from the library
// under test. The result is the bytes written, from out up to pout, at most 63 of them. If no
// converter opens, it returns a marker text in place of a conversion, and the comparison's failure
// message shows it.
std::string Gbk(const std::string& utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv unavailable";
    std::string in = utf8;
    char out[64] = {0};
    char* pin = &in[0];
    char* pout = out;
    // One byte of out stays unused, so the buffer always keeps a trailing zero.
    size_t inLeft = in.size(), outLeft = sizeof out - 1;
    iconv(cd, &pin, &inLeft, &pout, &outLeft);
    iconv_close(cd);
    return std::string(out, pout);
}

TEST(OrderConvert, CodeTablesBothWays)
{
    // Only '0' maps to 'B'; every other byte, unknown ones and NUL included, maps to 'S'. For the
    // price type, only '1' gives 'M' and everything else gives 'L'.
    EXPECT_EQ('B', OrvuBSFlagOf('0'));
    for (char c : {'1', '2', 'x', '\0'}) EXPECT_EQ('S', OrvuBSFlagOf(c));
    EXPECT_EQ('M', OrvuKVEXPriceTypeOf('1'));
    for (char c : {'2', '3', '\0'}) EXPECT_EQ('L', OrvuKVEXPriceTypeOf(c));

    struct Offset {
        char offset;
        const char* exchange;
        char expected;
    };
    // Offset '3' becomes 'T' only on exactly "SHFE" or "INE": case and the whole name count, so
    // "shfe" and "SHFEX" give 'C'. Offset '0' gives 'O' on any exchange, and every other offset
    // gives 'C'.
    const Offset offsets[] = {
        {'0', "SHFE", 'O'}, {'0', "DCE", 'O'},  {'3', "SHFE", 'T'},  {'3', "INE", 'T'},
        {'3', "DCE", 'C'},  {'3', "shfe", 'C'}, {'3', "SHFEX", 'C'}, {'3', "", 'C'},
        {'1', "SHFE", 'C'}, {'2', "SHFE", 'C'}, {'4', "INE", 'C'},
    };
    for (const Offset& o : offsets) {
        // The 9-byte zeroed array with a copy of at most 8 bytes always ends in NUL. Passing its
        // size lets the function bound what it reads.
        char exchange[9] = {0};
        std::strncpy(exchange, o.exchange, 8);
        EXPECT_EQ(o.expected, OrvuOCFlagOf(o.offset, exchange, sizeof exchange))
            << o.offset << " on " << o.exchange;
    }

    // The reverse tables: 'B' gives '0' and anything else '1'; 'T', 'C' and 'O' give '3', '1' and
    // '0', and unknown bytes fall back to '0'.
    EXPECT_EQ('0', OrvuDirectionOf('B'));
    EXPECT_EQ('1', OrvuDirectionOf('S'));
    EXPECT_EQ('1', OrvuDirectionOf('?'));
    EXPECT_EQ('3', OrvuOffsetFlagOf('T'));
    EXPECT_EQ('1', OrvuOffsetFlagOf('C'));
    EXPECT_EQ('0', OrvuOffsetFlagOf('O'));
    EXPECT_EQ('0', OrvuOffsetFlagOf('\0'));
    EXPECT_EQ('1', OrvuPriceTypeOf('M'));
    EXPECT_EQ('2', OrvuPriceTypeOf('L'));
}

TEST(OrderConvert, OrderStatusTableWithGbkTexts)
{
    struct Row {
        char kvex;
        int qty, qtyLeft;
        char status;
        const char* utf8;
    };
    // 'I' gives '3' while qtyLeft equals qty, and '1' once part is filled. 'C' gives '5' whether
    // or not anything was filled. The unknown 'X' gives 'a'.
    const Row rows[] = {
        {'I', 5, 5, '3', "已报入"}, {'I', 5, 2, '1', "部分成交"}, {'F', 5, 0, '0', "全部成交"},
        {'C', 5, 2, '5', "已撤消"}, {'C', 5, 5, '5', "已撤消"},   {'X', 5, 5, 'a', "已受理"},
    };
    for (const Row& r : rows) {
        const stOrvuOrderStatus s = OrvuOrderStatusOf(r.kvex, r.qty, r.qtyLeft);
        EXPECT_EQ(r.status, s.status) << r.kvex;
        EXPECT_EQ(Gbk(r.utf8), s.text) << r.kvex;
    }
}

TEST(OrderConvert, OrderSequenceAndSessionHalves)
{
    struct Seq {
        const char* id;
        int32_t expected;
    };
    // Leading zeros, spaces and a sign are accepted, and parsing stops at the first non-digit. No
    // digits gives 0. 4294967297 is 2^32 + 1 and comes out as 1, so the value wraps modulo 2^32.
    const Seq seqs[] = {{"000123", 123}, {"  -7", -7}, {"+12ab", 12},
                        {"abc", 0},      {"", 0},      {"4294967297", 1}};
    for (const Seq& s : seqs) EXPECT_EQ(s.expected, OrvuOrderSequence(s.id, 31)) << s.id;
    // With length 2, only "12" is read, even though no NUL follows the digits.
    char unterminated[3] = {'1', '2', '3'};
    EXPECT_EQ(12, OrvuOrderSequence(unterminated, 2));

    // The front id is the high 32 bits and the session id the low 32. The round trip must hold for
    // 0, -1, INT64_MIN, and a low half with its top bit set (0x80000001), which must not spill
    // into the high half.
    const int64_t ids[] = {0, (int64_t{7} << 32) | 3, (int64_t{1} << 32) | 0x80000001LL, -1,
                           INT64_MIN};
    for (int64_t id : ids) EXPECT_EQ(id, OrvuJoinSessionID(OrvuFrontIDOf(id), OrvuSessionIDOf(id)));
    EXPECT_EQ(7, OrvuFrontIDOf((int64_t{7} << 32) | 3));
    EXPECT_EQ(3, OrvuSessionIDOf((int64_t{7} << 32) | 3));
}

TEST(OrderConvert, RecordsAreBoundedAndZeroed)
{
    stKVEXOrder in;
    // Every text member comes out cut to its room less one byte and terminated. The 0x55 fill
    // shows that each checked member is written.
    std::memset(&in, 'Z', sizeof in);  // no text terminated
    in.OrderStatus = 'F';
    in.Qty = 3;
    in.QtyLeft = 0;
    CZenkaOrvuOrderField out;
    std::memset(&out, 0x55, sizeof out);
    OrvuOrderFromKVEX(in, "B1", "20250314", out);
    EXPECT_EQ(std::string(12, 'Z'), out.InvestorID);
    EXPECT_EQ(std::string(16, 'Z'), out.InstrumentID);  // the whole source array
    EXPECT_EQ(std::string(31, 'Z'), out.StatusMsg);     // the server's text, as far as it goes
    EXPECT_STREQ("", out.InsertDate);                   // not a date: left empty
    EXPECT_STREQ("B1", out.BrokerID);
    // With Qty 3 and QtyLeft 0, the fully filled order reports 3 traded.
    EXPECT_EQ(3, out.VolumeTraded);

    CZenkaOrvuRspInfoField info;
    stKVEXRspInfo rsp;
    std::memset(&rsp, 'x', sizeof rsp);
    // -1 comes out as 65535, the same bits read as an unsigned 16-bit number.
    rsp.RspNo = -1;
    OrvuRspInfoFromKVEX(&rsp, info);
    EXPECT_EQ(65535, info.ErrorID);
    EXPECT_EQ(std::string(80, 'x'), info.ErrorMsg);
    // A null answer resets info, clearing what the call before wrote.
    OrvuRspInfoFromKVEX(static_cast<const stKVEXRspInfo*>(nullptr), info);
    EXPECT_EQ(0, info.ErrorID);
    EXPECT_STREQ("", info.ErrorMsg);
}

// A text too long for its member is cut at the last whole GBK character that
// fits, never in the middle of one; a text that fits, or is cut between
// characters, is kept byte for byte.
TEST(OrderConvert, LongTextsAreCutAtAWholeGbkCharacter)
{
    // A lead byte followed by a trail byte, which the cutter must keep or drop as a pair.
    const std::string han = "\xED\xB4";  // one two-byte character
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    // Traced: "a" plus 40 pairs is 81 bytes and byte 80 would be a lead byte, so 79 are kept. "ab"
    // plus 40 pairs cut at 80 ends exactly after the 39th pair.
    const struct {
        const char* name;
        std::string text;
        std::string expected;  // in an 81-byte member (80 characters of room)
    } cases[] = {
        {"lead byte would be the 80th", "a" + repeat(han, 40), "a" + repeat(han, 39)},
        {"cut falls between characters", "ab" + repeat(han, 40), "ab" + repeat(han, 39)},
        {"fits exactly", repeat(han, 40), repeat(han, 40)},
        {"ASCII cut at 80", std::string(90, 'x'), std::string(80, 'x')},
        {"short text unchanged", "ab" + han, "ab" + han},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stKVEXRspInfo rsp;
        std::memset(&rsp, 0, sizeof rsp);
        // The zeroed RspDesc must keep a NUL after the text.
        ASSERT_LT(c.text.size(), sizeof rsp.RspDesc);
        std::memcpy(rsp.RspDesc, c.text.data(), c.text.size());
        CZenkaOrvuRspInfoField info;
        OrvuRspInfoFromKVEX(&rsp, info);
        EXPECT_EQ(c.expected, info.ErrorMsg);

        // The same expectation through CopyCText into an 81-byte member, so both paths cut alike.
        char member[81];
        std::memset(member, 0, sizeof member);
        orvu::CopyCText(member, c.text.c_str());
        EXPECT_EQ(c.expected, member);
    }
    // A source array without its NUL, cut the same way (a 30-byte name into 21).
    char name[30];
    // 29 bytes are "a" plus 14 pairs; the last byte repeats han's second byte, so no NUL ends the
    // array. Into 20 bytes of room: "a" plus 9 pairs is 19 bytes, and byte 20 would start a pair,
    // so the cut falls at 19.
    std::memcpy(name, ("a" + repeat(han, 15)).data(), sizeof name - 1);
    name[29] = '\xB4';
    char into[21];
    std::memset(into, 0, sizeof into);
    orvu::CopyText(into, name);
    EXPECT_EQ("a" + repeat(han, 9), into);
}

}  // namespace
