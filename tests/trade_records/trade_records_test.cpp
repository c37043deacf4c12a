// The trade records and their bindings: the main records against the field
// numbers written out by hand from the record tables (tests/support/KvexGolden.h,
// read with the codec-independent reader of tests/support/KvexScript.h), every
// record's values through a round trip driven by its own member list, and the
// trade client's result texts.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/KvexGolden.h"
#include "tests/support/KvexScript.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

namespace {

// ---------------------------------------------------------------------------
// Distinct member values. Every member takes the next value of one counter;
// texts are filled to their maximum, or, with bOver, to the last byte of their
// array with no terminator, which packing must cut to the maximum.

struct Filler {
    unsigned k;
    bool bOver;
};

int Sign(unsigned k) { return (k & 1) ? -1 : 1; }

void Fill(char& v, Filler& f) { v = static_cast<char>(0x21 + f.k++ % 94); }
void Fill(int16_t& v, Filler& f)
{
    v = static_cast<int16_t>(Sign(f.k) * (f.k * 97 + 1));
    ++f.k;
}
void Fill(int32_t& v, Filler& f)
{
    v = Sign(f.k) * static_cast<int32_t>(f.k * 100003 + 7);
    ++f.k;
}
void Fill(int64_t& v, Filler& f)
{
    v = Sign(f.k) * ((static_cast<int64_t>(f.k) + 1) << 33 | f.k);
    ++f.k;
}
void Fill(double& v, Filler& f)
{
    v = Sign(f.k) * (f.k + 1) * 1.25;
    ++f.k;
}
template <size_t N>
void Fill(char (&v)[N], Filler& f)
{
    // Letters with GBK lead/trail bytes mixed in: texts travel byte for byte.
    for (size_t i = 0; i < N; ++i)
        v[i] = static_cast<char>(i % 3 == 2 ? 0xB0 + (f.k + i) % 16 : 'a' + (f.k + i) % 26);
    if (!f.bOver) v[N - 1] = '\0';
    ++f.k;
}

// Value bytes a member takes on the wire.
template <class T>
uint32_t Width(const T&)
{
    return sizeof(T);
}
template <size_t N>
uint32_t Width(const char (&)[N])
{
    return N - 1;
}

template <class T>
void Check(const T& out, const T& in, const char* name)
{
    EXPECT_EQ(out, in) << name;
}
template <size_t N>
void Check(const char (&out)[N], const char (&in)[N], const char* name)
{
    EXPECT_EQ(std::string(out, N), std::string(in, N - 1) + '\0') << name;
}

uint16_t Get16(const char* p)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) << 8 |
                                 static_cast<unsigned char>(p[1]));
}
uint32_t Get32(const char* p) { return static_cast<uint32_t>(Get16(p)) << 16 | Get16(p + 2); }

// ---------------------------------------------------------------------------
// The main records on the wire, field number by field number, against the
// hand-written goldens: a member missing, added, moved or bound to another rule
// in a member list fails here, with either codec (the binding and the compiled
// steps), whatever the round trip below makes of it.

template <class Binding>
void ExpectGoldenNumbers(const std::vector<uint16_t>& golden,
                         void (*fill)(typename Binding::Record&, Filler&))
{
    Binding b;
    Filler f{1, false};
    fill(b.m_record, f);
    std::vector<char> buf(32768);
    int n = b.Pack(buf.data(), static_cast<unsigned>(buf.size()));
    ASSERT_GT(n, 0);
    EXPECT_EQ(kvexscript::Numbers(std::string(buf.data(), static_cast<size_t>(n))), golden)
        << "binding";
    n = Binding::PackRecord(b.m_record, buf.data(), static_cast<unsigned>(buf.size()));
    ASSERT_GT(n, 0);
    EXPECT_EQ(kvexscript::Numbers(std::string(buf.data(), static_cast<size_t>(n))), golden)
        << "compiled codec";
}

// The number of a dictionary rule.
unsigned RuleNo(unsigned pos) { return kvex_rulearray[pos].no; }

#define FILL_(m) Fill(r.m, f);
#define GOLDEN_CASE_(Name, set, golden) \
    {#Name, RuleNo(KVEXPOS_##Name), kvexgolden::set, [] { \
         ExpectGoldenNumbers<CKVEXFields##Name>( \
             kvexgolden::golden, [](stKVEX##Name& r, Filler& f) { KVEX_REC_##Name(FILL_) }); \
     }},

TEST(Records, MainRecordsCarryTheTablesFieldNumbers)
{
    const struct {
        const char* name;
        unsigned setNo;        // the field set's number in the dictionary
        uint16_t goldenSetNo;  // and in the tables
        void (*run)();
        // clang-format off
    } cases[] = {GOLDEN_CASE_(LoginReq, kSetLoginReq, kLoginReq)
                 GOLDEN_CASE_(LoginRsp, kSetLoginRsp, kLoginRsp)
                 GOLDEN_CASE_(InputOrder, kSetInputOrder, kInputOrder)
                 GOLDEN_CASE_(Order, kSetOrder, kOrder)
                 GOLDEN_CASE_(Trade, kSetTrade, kTrade)
                 GOLDEN_CASE_(Posi, kSetPosi, kPosi)
                 GOLDEN_CASE_(Fund, kSetFund, kFund)};
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.setNo, c.goldenSetNo);
        c.run();
    }
    {
        // The trade service carries quotes only as the records of list 1139.
        SCOPED_TRACE("Quot");
        ExpectGoldenNumbers<CKVEXFieldsQuot>(kvexgolden::kQuot,
                                             [](stKVEXQuot& r, Filler& f) { KVEX_REC_Quot(FILL_) });
    }
    const struct {
        const char* name;
        unsigned no;
        uint16_t golden;
    } lists[] = {{"OrderList", RuleNo(KVEXPOS_OrderList), kvexgolden::kListOrder},
                 {"TradeList", RuleNo(KVEXPOS_TradeList), kvexgolden::kListTrade},
                 {"PosiList", RuleNo(KVEXPOS_PosiList), kvexgolden::kListPosi},
                 {"FundList", RuleNo(KVEXPOS_FundList), kvexgolden::kListFund},
                 {"QuotList", RuleNo(KVEXPOS_QuotList), kvexgolden::kListQuot}};
    for (const auto& l : lists) EXPECT_EQ(l.no, l.golden) << l.name;
}

// ---------------------------------------------------------------------------
// Every record's values through a round trip.

// Steps through packed fields, expecting them in member order.
struct Walker {
    const char* buf;
    unsigned len;
    unsigned pos;
    void Next(unsigned rulePos, uint32_t width, const char* name)
    {
        ASSERT_LE(pos + 8, len) << name;
        EXPECT_EQ(Get16(buf + pos), kvex_rulearray[rulePos].no) << name;
        EXPECT_EQ(Get16(buf + pos + 2), 0u) << name;
        EXPECT_EQ(Get32(buf + pos + 4), width) << name;
        pos += 8 + Get32(buf + pos + 4);
    }
};

// Fills a record through its binding, packs it, checks every field in member
// order, unpacks it into a fresh binding and compares every member.
template <class Binding>
void RoundTrip(bool bOver, void (*fill)(typename Binding::Record&, Filler&),
               void (*walk)(const typename Binding::Record&, Walker&),
               void (*check)(const typename Binding::Record&, const typename Binding::Record&))
{
    Binding src;
    Filler f{1, bOver};
    fill(src.m_record, f);
    const typename Binding::Record in = src.m_record;

    std::vector<char> buf(32768);
    const int n = src.Pack(buf.data(), static_cast<unsigned>(buf.size()));
    ASSERT_GT(n, 0);
    Walker w{buf.data(), static_cast<unsigned>(n), 0};
    walk(in, w);
    EXPECT_EQ(w.pos, static_cast<unsigned>(n));

    Binding dst;
    ASSERT_EQ(dst.UnPack(buf.data(), static_cast<unsigned>(n)), 0);
    check(dst.m_record, in);
    EXPECT_EQ(static_cast<void*>(dst.GetAddress()), static_cast<void*>(&dst.m_record));
}

#define WALK_(m) w.Next(KVEXPOS_##m, Width(in.m), #m);
#define CHECK_(m) Check(out.m, in.m, #m);
#define ROUND_TRIP_CASE_(Name) \
    {#Name, [](bool bOver) { \
         RoundTrip<CKVEXFields##Name>( \
             bOver, [](stKVEX##Name& r, Filler& f) { KVEX_REC_##Name(FILL_) }, \
             [](const stKVEX##Name& in, Walker& w) { KVEX_REC_##Name(WALK_) }, \
             [](const stKVEX##Name& out, const stKVEX##Name& in) { KVEX_REC_##Name(CHECK_) }); \
     }},

struct RecordCase {
    const char* name;
    void (*run)(bool bOver);
};

const RecordCase kRecords[] = {KVEX_TRADE_RECORDS(ROUND_TRIP_CASE_)};

class RecordRoundTrip : public ::testing::TestWithParam<std::tuple<RecordCase, bool>> {};

TEST_P(RecordRoundTrip, EveryMemberComesBackInOrder)
{
    std::get<0>(GetParam()).run(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Trade, RecordRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kRecords), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RecordCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_OverMax" : "_AtMax");
                         });

// ---------------------------------------------------------------------------
// Members that share a field number: both fields go out under that number in
// member order, and come back into their own members.

struct SharedField {
    unsigned index;     // position among the packed fields
    std::string value;  // value bytes
};

template <class Binding>
void ExpectSharedNumber(Binding& src, uint16_t no, const std::vector<SharedField>& expected,
                        void (*check)(const typename Binding::Record&,
                                      const typename Binding::Record&))
{
    char buf[4096];
    const int n = src.Pack(buf, sizeof buf);
    ASSERT_GT(n, 0);
    std::vector<SharedField> found;
    unsigned index = 0;
    for (int pos = 0; pos + 8 <= n; ++index) {
        const uint32_t len = Get32(buf + pos + 4);
        if (Get16(buf + pos) == no) found.push_back({index, std::string(buf + pos + 8, len)});
        pos += 8 + static_cast<int>(len);
    }
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].index, expected[i].index);
        EXPECT_EQ(found[i].value, expected[i].value);
    }
    Binding dst;
    ASSERT_EQ(dst.UnPack(buf, static_cast<unsigned>(n)), 0);
    check(dst.m_record, src.m_record);
}

TEST(Records, SharedFieldNumbersKeepMemberOrder)
{
    {
        SCOPED_TRACE("LoginRsp SysMode/SessionID 1638");
        CKVEXFieldsLoginRsp b;
        b.m_record.SysMode = 'A';
        b.m_record.SessionID = (int64_t{7} << 32) | 5;
        ExpectSharedNumber(b, 1638, {{4, "A"}, {8, std::string("\0\0\0\x07\0\0\0\x05", 8)}},
                           [](const stKVEXLoginRsp& out, const stKVEXLoginRsp& in) {
                               EXPECT_EQ(out.SysMode, in.SysMode);
                               EXPECT_EQ(out.SessionID, in.SessionID);
                           });
    }
    {
        SCOPED_TRACE("Quot AskQty5/ExchangeID 1637");
        CKVEXFieldsQuot b;
        b.m_record.AskQty5 = 77;
        std::strcpy(b.m_record.ExchangeID, "DCE");
        ExpectSharedNumber(b, 1637, {{38, std::string("\0\0\0\x4D", 4)}, {60, "DCE"}},
                           [](const stKVEXQuot& out, const stKVEXQuot& in) {
                               EXPECT_EQ(out.AskQty5, in.AskQty5);
                               EXPECT_STREQ(out.ExchangeID, in.ExchangeID);
                           });
    }
    {
        SCOPED_TRACE("Instrument OverNightFeeType/FeeFlag 1616");
        CKVEXFieldsInstrument b;
        b.m_record.OverNightFeeType = 'A';
        b.m_record.FeeFlag = 'B';
        ExpectSharedNumber(b, 1616, {{15, "A"}, {17, "B"}},
                           [](const stKVEXInstrument& out, const stKVEXInstrument& in) {
                               EXPECT_EQ(out.OverNightFeeType, in.OverNightFeeType);
                               EXPECT_EQ(out.FeeFlag, in.FeeFlag);
                           });
    }
}

// ---------------------------------------------------------------------------
// Result texts, compared byte for byte with the GBK form of the readable text.

std::string Gbk(const char* utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv unavailable";
    std::string in(utf8);
    std::string out(in.size() * 2 + 4, '\0');
    char* pin = &in[0];
    char* pout = &out[0];
    size_t inleft = in.size(), outleft = out.size();
    const size_t rc = iconv(cd, &pin, &inleft, &pout, &outleft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return "conversion failed";
    out.resize(out.size() - outleft);
    return out;
}

TEST(ErrorTexts, CodesAndGbkMessages)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "操作成功！"}, {-1, "操作失败！"}, {5, "未知错误编码"}, {1, "未知错误编码"}};
    for (const Case& c : cases) EXPECT_EQ(GetErrorMessage(c.code), Gbk(c.text)) << c.code;

    EXPECT_EQ(APIErrorInfoArray[0].code, 0);
    EXPECT_EQ(APIErrorInfoArray[1].code, -1);
    EXPECT_EQ(sizeof APIErrorInfoArray[0].message, 256u);
    EXPECT_EQ(APIErrorInfoArray[0].message, Gbk("操作成功！"));
    EXPECT_EQ(APIErrorInfoArray[1].message, Gbk("操作失败！"));
}

}  // namespace
