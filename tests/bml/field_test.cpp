// One field: encoding, decoding and their limits.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "BML/BMLField.h"
#include "BMLTestUtil.h"

namespace {

// Tests bind each field straight to its table entry by address, so pos must be one of the KVEXPOS_
// indexes into kvex_rulearray.
BML_FIELD_RULE* Rule(unsigned pos) { return &kvex_rulearray[pos]; }

// m_siz is sizeof the bound object, so for an array it is the whole array (16 for Storage::text),
// not the string length; the text tests rely on this to cap how far Pack reads.
template <typename T>
CBMLField Bind(unsigned pos, T& value)
{
    CBMLField f;
    f.m_rule = Rule(pos);
    f.m_dat = &value;
    f.m_siz = sizeof value;
    return f;
}

// One member per value kind, so a zeroed Storage can be packed from a single member and compared
// whole with memcmp after the round trip, the members not set staying zero on both sides.
struct Storage {
    char text[16];
    char ch;
    int32_t i;
    int16_t s;
    double d;
};

struct PackCase {
    const char* what;
    unsigned pos;
    void (*set)(Storage&);
    const char* bytes;
};

// Picks the member from the rule type: 'C' with a nonzero maxlen binds the text array, 'C' with
// maxlen 0 the single char, 'I' the int32, 'S' the int16, and every other type the double, so it
// only suits rules of those kinds.
CBMLField BindFor(unsigned pos, Storage& st)
{
    switch (kvex_rulearray[pos].type) {
    case 'C':
        return kvex_rulearray[pos].maxlen ? Bind(pos, st.text) : Bind(pos, st.ch);
    case 'I':
        return Bind(pos, st.i);
    case 'S':
        return Bind(pos, st.s);
    default:
        return Bind(pos, st.d);
    }
}

// Each expected wire is an 8-byte header, two bytes of field number, two of attribute length and a
// big-endian four-byte FieldLength, then the value: 5 as an int gives FieldLength 4 and 00 00 00
// 05, 12 bytes in all, while text carries only its characters, so "abc" has FieldLength 3 and no
// terminator.
const PackCase kPackCases[] = {
    {"text", KVEXPOS_InstrumentID, [](Storage& s) { std::strcpy(s.text, "abc"); },
     "04 16 00 00 00 00 00 03 61 62 63"},
    {"char", KVEXPOS_BSFlag, [](Storage& s) { s.ch = '0'; }, "04 15 00 00 00 00 00 01 30"},
    {"int", KVEXPOS_Qty, [](Storage& s) { s.i = 5; }, "04 18 00 00 00 00 00 04 00 00 00 05"},
    {"short", KVEXPOS_RspNo, [](Storage& s) { s.s = -1; }, "04 02 00 00 00 00 00 02 FF FF"},
    {"double", KVEXPOS_Price, [](Storage& s) { s.d = 1.5; },
     "04 17 00 00 00 00 00 08 3F F8 00 00 00 00 00 00"},
    {"empty text", KVEXPOS_InvestorID, [](Storage& s) { s.text[0] = 0; },
     "04 0A 00 00 00 00 00 00"},
};

TEST(BMLField, PacksWorkedExamplesAndReadsThemBack)
{
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(c.what);
        Storage in{};
        c.set(in);
        CBMLField f = BindFor(c.pos, in);
        char buf[64];
        int n = f.Pack(buf, sizeof buf);
        Bytes want = Hex(c.bytes);
        ASSERT_EQ(static_cast<int>(want.size()), n);
        EXPECT_EQ(ToHex(want), ToHex(buf, n));

        Storage out{};
        CBMLField g = BindFor(c.pos, out);
        // A header-only wire is the empty-text case; UnPack refuses a FieldLength of 0, so that
        // case cannot round trip and is checked for -1 instead.
        if (want.size() == 8) {
            EXPECT_EQ(-1, g.UnPack(buf, n)) << "a field with no value is refused";
        } else {
            // On success UnPack returns the bytes it consumed, header included, which must equal
            // what Pack wrote.
            EXPECT_EQ(n, g.UnPack(buf, n));
            EXPECT_EQ(0, std::memcmp(&in, &out, sizeof in));
        }
    }
}

TEST(BMLField, TextIsCutToMaxlenOnlyWhenLonger)
{
    char exact[16] = "123456789012345";  // 15 = maxlen
    char buf[64];
    EXPECT_EQ(8 + 15, Bind(KVEXPOS_InstrumentID, exact).Pack(buf, sizeof buf));

    // Twenty-five characters against a maxlen of 15: only the first 15 are written and FieldLength
    // says 15.
    char longer[40] = "0123456789012345678901234";
    CBMLField f = Bind(KVEXPOS_InstrumentID, longer);
    ASSERT_EQ(8 + 15, f.Pack(buf, sizeof buf));
    EXPECT_EQ(0, std::memcmp(buf + 8, longer, 15));

    // Storage without a terminator is read only up to its own end.
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    ASSERT_EQ(8 + 4, Bind(KVEXPOS_InstrumentID, unterminated).Pack(buf, sizeof buf));
    EXPECT_EQ(ToHex(Hex("04 16 00 00 00 00 00 04 77 78 79 7A")), ToHex(buf, 12));
}

TEST(BMLField, TextIsCutToTheStorage)
{
    // 20 bytes into a 16-byte member of a 30-byte rule: 15 bytes and the NUL.
    Bytes wire = Concat({Hex("04 20 00 00 00 00 00 14"), Bytes(20, 'q')});
    char member[16];
    // Filling with 'x' means a missing terminator would show up as extra characters in the string
    // comparison below.
    std::memset(member, 'x', sizeof member);
    CBMLField f = Bind(KVEXPOS_OrderID, member);
    // Checking maxlen shows the cut to 15 comes from the 16-byte member, not from the rule.
    ASSERT_EQ(30u, f.m_rule->maxlen);
    // The 28 returned is the 8-byte header plus all 20 value bytes, so the caller moves past the
    // whole field even though only 15 were kept.
    EXPECT_EQ(28, f.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(std::string(15, 'q'), std::string(member));
}

TEST(BMLField, SkipsAttributesAndCountsThem)
{
    // After the field number comes an attribute length of 4, then those 4 attribute bytes, and
    // only then the FieldLength; the 16 returned counts the attributes too.
    Bytes wire = Hex("04 18 00 04 AA BB CC DD 00 00 00 04 00 00 00 09");
    int32_t v = 0;
    CBMLField f = Bind(KVEXPOS_Qty, v);
    EXPECT_EQ(16, f.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(9, v);
}

TEST(BMLField, NumberIsReadAtItsTypeWidth)
{
    // A double whose header says 4 bytes still takes 8 when they are there.
    Bytes wire = Hex("04 17 00 00 00 00 00 04 3F F8 00 00 00 00 00 00");
    double d = 0;
    CBMLField f = Bind(KVEXPOS_Price, d);
    // Returns 16, not 12: the value is taken at the double's own 8 bytes and the FieldLength of 4
    // is ignored.
    EXPECT_EQ(16, f.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(1.5, d);
    d = 2;
    // With 15 bytes the 8-byte value no longer fits, so UnPack fails and d keeps the 2 set just
    // before.
    EXPECT_EQ(-1, f.UnPack(wire.data(), 15));
    EXPECT_EQ(2, d);

    Bytes minInt = Hex("04 18 00 00 00 00 00 04 80 00 00 00");
    int32_t i = 0;
    CBMLField g = Bind(KVEXPOS_Qty, i);
    EXPECT_EQ(12, g.UnPack(minInt.data(), minInt.size()));
    // 80 00 00 00 read big-endian into a signed 32-bit member gives INT32_MIN, so the sign comes
    // from the top bit on the wire.
    EXPECT_EQ(INT32_MIN, i);
}

TEST(BMLField, PackRoomLimits)
{
    char text[16] = "abc";
    CBMLField f = Bind(KVEXPOS_InstrumentID, text);
    char buf[16];
    std::memset(buf, 0x55, sizeof buf);
    // Room 7 is under the 8-byte header, so Pack fails before writing anything, as the unchanged
    // 0x55 fill shows.
    EXPECT_EQ(-1, f.Pack(buf, 7));
    EXPECT_EQ(ToHex(Bytes(16, 0x55)), ToHex(buf, 16)) << "nothing written";
    EXPECT_EQ(-1, f.Pack(buf, 8));
    EXPECT_EQ("04 16 00 00", ToHex(buf, 4)) << "header written, not counted";
    // Eleven is exactly the 8 header bytes plus "abc".
    EXPECT_EQ(11, f.Pack(buf, 11));

    int32_t i = 1;
    int16_t s = 1;
    double d = 1;
    // Each number needs 8 plus its width, 12, 10 and 16 bytes, so one byte less fails.
    EXPECT_EQ(-1, Bind(KVEXPOS_Qty, i).Pack(buf, 11));
    EXPECT_EQ(-1, Bind(KVEXPOS_RspNo, s).Pack(buf, 9));
    EXPECT_EQ(-1, Bind(KVEXPOS_Price, d).Pack(buf, 15));
}

TEST(BMLField, UnPackFailuresLeaveTheMemberAlone)
{
    struct Case {
        const char* what;
        const char* bytes;
    };
    // Every case must return -1 and leave "keep": a header under 8 bytes, an attribute length of 8
    // reaching past 11 bytes, FieldLength 0, FieldLength 4 with 3 bytes, and FieldLength
    // 0xFFFFFFFF, which any change to the bounds check has to keep refusing even where header size
    // plus FieldLength would overflow a 32-bit sum.
    const Case cases[] = {
        {"short header", "04 16 00 00 00 00 00"},
        {"attributes past the end", "04 16 00 08 00 00 00 03 61 62 63"},
        {"zero FieldLength", "04 16 00 00 00 00 00 00"},
        {"value past the end", "04 16 00 00 00 00 00 04 61 62 63"},
        {"FieldLength near 4G", "04 16 00 00 FF FF FF FF 61 62 63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes wire = Hex(c.bytes);
        char member[16] = "keep";
        CBMLField f = Bind(KVEXPOS_InstrumentID, member);
        EXPECT_EQ(-1, f.UnPack(wire.data(), wire.size()));
        EXPECT_STREQ("keep", member);
    }
}

TEST(BMLField, FloatAndUnknownTypes)
{
    // A rule built in place with type 'F' shows a float packs to the 8 header bytes plus 4; the
    // bits are compared with memcmp rather than by value.
    BML_FIELD_RULE floatRule{1999, "TestFloat", 'F', 0, 0, ""};
    float in = 3.1415926f, out = 0;
    CBMLField f;
    f.m_rule = &floatRule;
    f.m_dat = &in;
    f.m_siz = sizeof in;
    char buf[16];
    ASSERT_EQ(12, f.Pack(buf, sizeof buf));
    f.m_dat = &out;
    ASSERT_EQ(12, f.UnPack(buf, 12));
    EXPECT_EQ(0, std::memcmp(&in, &out, 4));

    // An unknown type letter makes both Pack and UnPack return -1.
    BML_FIELD_RULE badRule{1999, "TestBad", 'X', 0, 0, ""};
    f.m_rule = &badRule;
    EXPECT_EQ(-1, f.Pack(buf, sizeof buf));
    EXPECT_EQ(-1, f.UnPack(buf, 12));
}

TEST(BMLField, RawValues)
{
    // A package rule is raw: the bytes and their count come from the caller.
    char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned int count = 3;
    CBMLField f;
    // With m_len set, Pack writes *m_len bytes from m_dat, here 3, and field 1001 shows as 03 E9
    // in the header.
    f.m_rule = &kvex_rulearray[KVEXPOS_Body];
    f.m_dat = data;
    f.m_siz = sizeof data;
    f.m_len = &count;
    char buf[32];
    ASSERT_EQ(11, f.Pack(buf, sizeof buf));
    EXPECT_EQ("03 E9 00 00 00 00 00 03 01 02 03", ToHex(buf, 11));

    // A count larger than the storage is refused rather than read past it.
    count = 9;
    EXPECT_EQ(-1, f.Pack(buf, sizeof buf));

    // The raw option on a text rule: at most maxlen and the storage are stored.
    BML_FIELD_RULE raw{1999, "TestRaw", 'C', 4, BML_FLAG_RAW, ""};
    f.m_rule = &raw;
    Bytes wire = Hex("07 CF 00 00 00 00 00 06 AA BB CC DD EE FF");
    char got[8] = {};
    f.m_dat = got;
    // Clearing count shows that the 4 checked below is written by UnPack through m_len.
    count = 0;
    // UnPack consumes the whole 14-byte field but stores only 4 bytes, the rule's limit.
    EXPECT_EQ(14, f.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(4u, count);
    EXPECT_EQ("AA BB CC DD 00", ToHex(got, 5));

    // Fixed length: exactly maxlen bytes, both ways.
    f.m_opflags = BML_OPT_FIXED;
    // With BML_OPT_FIXED a 6-byte value no longer matches the fixed length of 4 and is refused;
    // field 1999 appears as 07 CF in the header.
    EXPECT_EQ(-1, f.UnPack(wire.data(), wire.size()));
    Bytes four = Hex("07 CF 00 00 00 00 00 04 01 02 03 04");
    EXPECT_EQ(12, f.UnPack(four.data(), four.size()));
    EXPECT_EQ(12, f.Pack(buf, sizeof buf));
    EXPECT_EQ(ToHex(four), ToHex(buf, 12));
    f.m_siz = 3;  // storage smaller than the fixed length
    EXPECT_EQ(-1, f.Pack(buf, sizeof buf));
    EXPECT_EQ(-1, f.UnPack(four.data(), four.size()));
}

}  // namespace
