// Packages: appending fields, nesting with live lengths, finding and reading fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BML/BMLPackage.h"
#include "BML/BMLRecordSet.h"
#include "BMLTestUtil.h"

namespace {

// Reads a big-endian 32-bit word, the form FieldLength takes at offset 4 of a header without
// attributes, so tests can check lengths straight in the buffer.
uint32_t Word(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
}

TEST(BMLPackage, PutFieldsAsNestedPackage)
{
    char buf[100];
    CBMLPackage pkg;
    // Init takes buffer, size, current length and enclosing package; size minus length is the free
    // room, and a reader is opened with size 0 and the content length.
    pkg.Init(buf, sizeof buf, 0, nullptr);
    CKVEXFieldsTestCodecHead head;
    head.m_record.RequestID = 7;
    // PutFields wraps the record in field 1000 and returns its content size, 24 for two 12-byte
    // int fields, while the package grows by 32 with the wrapper's header.
    EXPECT_EQ(24, pkg.PutFields(&head, 1000));
    ASSERT_EQ(32u, pkg.GetLength());
    EXPECT_EQ(ToHex(Hex("03 E8 00 00 00 00 00 18"
                        " 03 EB 00 00 00 00 00 04 00 00 00 07"
                        " 03 EC 00 00 00 00 00 04 00 00 00 00")),
              ToHex(buf, 32));

    CBMLPackage reader;
    reader.Init(buf, 0, 32, nullptr);
    CKVEXFieldsTestCodecHead out;
    EXPECT_EQ(0, reader.GetFields(&out, 1000));
    EXPECT_EQ(7, out.m_record.RequestID);
    EXPECT_EQ(-1, reader.GetFields(&out, 1001)) << "absent record";
}

TEST(BMLPackage, PutPackageNeedsRoomForTheHeader)
{
    char buf[40];
    CBMLPackage pkg, nested;
    pkg.Init(buf, 17, 10, nullptr);  // free room 7
    // A nested package needs 8 bytes for its header; with 7 the call fails and the length stays
    // 10.
    EXPECT_EQ(-1, pkg.PutPackage(1000, &nested));
    EXPECT_EQ(10u, pkg.GetLength());
    EXPECT_FALSE(pkg.PutPackage(1000));

    pkg.Init(buf, 18, 10, nullptr);  // free room 8
    // With exactly 8 the header fits but the nested package gets no room of its own, m_size 0, so
    // any non-empty write fails while a zero-length PutBuffer still returns 0.
    ASSERT_EQ(0, pkg.PutPackage(1000, &nested));
    EXPECT_EQ(18u, pkg.GetLength());
    EXPECT_EQ(0u, nested.m_size);
    EXPECT_EQ(-1, nested.PutFieldAsChar(1045, '0'));
    EXPECT_EQ(-1, nested.PutBuffer("x", 1));
    EXPECT_EQ(0, nested.PutBuffer("", 0));

    // A package never given Init has no buffer, and the nesting and field-set calls return -1 on
    // it even with a null field set.
    CBMLPackage unset;
    EXPECT_EQ(-1, unset.PutPackage(1000, &nested));
    EXPECT_EQ(-1, unset.PutFieldSet(1000, nullptr));
    EXPECT_EQ(-1, unset.GetFieldSet(1000, nullptr));
}

TEST(BMLPackage, NestedWritesUpdateEveryEnclosingLength)
{
    char buf[200];
    CBMLPackage outer, mid, inner;
    outer.Init(buf, sizeof buf, 0, nullptr);
    outer.PutFieldAsInt(1003, 1);  // 12 bytes before the nesting
    ASSERT_EQ(0, outer.PutPackage(1009, &mid));
    ASSERT_EQ(0, mid.PutPackage(1010, &inner));
    // Offsets: the int field fills 0 to 12, the middle header 12 to 20 with its FieldLength at 16,
    // the inner header 20 to 28 with its FieldLength at 24; each write is 8 plus 4, 2 or 8.
    const int sizes[] = {12, 10, 16};
    unsigned int innerLen = 0;
    for (int i = 0; i < 3; ++i) {
        int n = i == 0   ? inner.PutFieldAsInt(1003, 5)
                : i == 1 ? inner.PutFieldAsShort(1008, 6)
                         : inner.PutFieldAsDouble(1047, 1.5);
        ASSERT_EQ(sizes[i], n);
        innerLen += n;
        // Every inner write raises both enclosing FieldLengths: after the int and short the inner
        // one is 22, the middle one 30 and the outer length 12 + 16 + 22 = 50.
        EXPECT_EQ(innerLen, Word(buf + 12 + 8 + 4)) << "inner FieldLength";
        EXPECT_EQ(innerLen + 8, Word(buf + 12 + 4)) << "middle FieldLength";
        EXPECT_EQ(12 + 16 + innerLen, outer.GetLength());
    }
    // And it reads back through two levels.
    CBMLPackage r;
    r.Init(buf, 0, outer.GetLength(), nullptr);
    // Reading goes by search, so the double and short are found though asked for in the opposite
    // order to writing.
    std::shared_ptr<CBMLPackage> m = r.GetPackage(1009);
    ASSERT_TRUE(m);
    std::shared_ptr<CBMLPackage> in = m->GetPackage(1010);
    ASSERT_TRUE(in);
    EXPECT_EQ(1.5, in->GetFieldAsDouble(1047));
    EXPECT_EQ(6, in->GetFieldAsShort(1008));
}

TEST(BMLPackage, SharedPointerSlotsWrite)
{
    char buf[64];
    CBMLPackage pkg;
    pkg.Init(buf, sizeof buf, 0, nullptr);
    // The shared_ptr form links the nested package to pkg through m_UpPackage, which is how a
    // 9-byte char write reaches the 1001 header and pkg's length of 8 + 9 = 17.
    std::shared_ptr<CBMLPackage> nested = pkg.PutPackage(1001);
    ASSERT_TRUE(nested);
    EXPECT_EQ(&pkg, nested->m_UpPackage);
    EXPECT_EQ(9, nested->PutFieldAsChar(1045, '1'));
    EXPECT_EQ(17u, pkg.GetLength());
    EXPECT_EQ(ToHex(Hex("03 E9 00 00 00 00 00 09 04 15 00 00 00 00 00 01 31")), ToHex(buf, 17));

    CBMLPackage unset;
    // On a package without a buffer PutRecordSet still returns an object, so callers must test
    // Insert's result, which is -1 here.
    std::shared_ptr<CBMLRecordSet> set = unset.PutRecordSet(1014);
    ASSERT_TRUE(set) << "returned even when it could not be opened";
    EXPECT_EQ(-1, set->Insert());
    EXPECT_FALSE(unset.GetPackage(1001));
    // GetRecordSet likewise returns an object on a package without a buffer, while GetPackage
    // returns null.
    EXPECT_TRUE(unset.GetRecordSet(1014));
}

TEST(BMLPackage, SecondViewReportsGrowthToItsPackage)
{
    // Over a top-level buffer: nothing may be written in front of it.
    char buf[64];
    std::memset(buf, 0x55, sizeof buf);
    CBMLPackage top;
    // Starting top 8 bytes into buf leaves the 0x55 guard bytes in front to show any write there.
    top.Init(buf + 8, sizeof buf - 8, 0, nullptr);
    top.PutFieldAsChar(1045, '0');
    // A view made from &top starts at top's current length, 9, and its writes grow top itself,
    // here to 9 + 12 = 21.
    CBMLPackage view(&top);
    EXPECT_EQ(9u, view.GetLength());
    EXPECT_EQ(12, view.PutFieldAsInt(1003, 1));
    EXPECT_EQ(21u, top.GetLength());
    EXPECT_EQ(ToHex(Bytes(8, 0x55)), ToHex(buf, 8));

    // Over a nested package: its FieldLength follows.
    char msg[64];
    CBMLPackage outer, nested;
    outer.Init(msg, sizeof msg, 0, nullptr);
    outer.PutPackage(1001, &nested);
    CBMLPackage view2(&nested);
    // Over a nested package the view's 12-byte write raises nested to 12, outer to 8 + 12 = 20,
    // and the 1001 header's FieldLength to 0C.
    EXPECT_EQ(12, view2.PutFieldAsInt(1003, 1));
    EXPECT_EQ(12u, nested.GetLength());
    EXPECT_EQ(20u, outer.GetLength());
    EXPECT_EQ("03 E9 00 00 00 00 00 0C", ToHex(msg, 8));
}

TEST(BMLPackage, TypedFieldsRoundTrip)
{
    char buf[256];
    CBMLPackage pkg;
    pkg.Init(buf, sizeof buf, 0, nullptr);
    // Each typed put returns 8 plus the value width: 1 for char, 2 for short, 4 for int and float,
    // 8 for long and double.
    EXPECT_EQ(9, pkg.PutFieldAsChar(1, 'x'));
    EXPECT_EQ(10, pkg.PutFieldAsShort(2, -2));
    EXPECT_EQ(12, pkg.PutFieldAsInt(3, -3));
    EXPECT_EQ(12, pkg.PutFieldAsFloat(4, 0.25f));
    EXPECT_EQ(16, pkg.PutFieldAsLong(5, -5000000000LL));
    EXPECT_EQ(16, pkg.PutFieldAsDouble(6, -0.5));
    // Strings are written by their length, not up to a NUL, so the embedded 00 and FF bytes are
    // kept and no terminator follows; an empty string is a bare header.
    EXPECT_EQ(8 + 5, pkg.PutFieldAsString(7, std::string("a\0b\xff"
                                                         "c",
                                                         5)));
    EXPECT_EQ(8, pkg.PutFieldAsString(8, ""));
    // Field number 0x10003 is stored as 00 03, so the package now holds two fields numbered 3,
    // read back in turn below.
    EXPECT_EQ(12, pkg.PutFieldAsInt(0x10003, 9)) << "low 16 bits are the number";
    // buf + GetLength() - 12 is the start of the last field written.
    EXPECT_EQ("00 03 00 00 00 00 00 04 00 00 00 09", ToHex(buf + pkg.GetLength() - 12, 12));

    CBMLPackage r;
    r.Init(buf, 0, pkg.GetLength(), nullptr);
    EXPECT_EQ(std::string("a\0b\xff"
                          "c",
                          5),
              r.GetFieldAsString(7));
    EXPECT_EQ(-5000000000LL, r.GetFieldAsLong(5));
    EXPECT_EQ(-0.5, r.GetFieldAsDouble(6));
    EXPECT_EQ(0.25f, r.GetFieldAsFloat(4));
    EXPECT_EQ('x', r.GetFieldAsChar(1));
    EXPECT_EQ(-2, r.GetFieldAsShort(2));
    EXPECT_EQ(-3, r.GetFieldAsInt(3));
    // The second read of number 3 continues from the cursor and finds the field written as
    // 0x10003.
    EXPECT_EQ(9, r.GetFieldAsInt(3)) << "the second field 3";

    // No room: the header is checked first, then the value.
    CBMLPackage small;
    small.Init(buf, 15, 0, nullptr);
    // Room 15 is under a double's 16 bytes, so nothing is kept and the length stays 0; a string
    // needs 8 plus its length, so 7 characters fit exactly and 8 do not.
    EXPECT_EQ(-1, small.PutFieldAsDouble(6, 1));
    EXPECT_EQ(0u, small.GetLength());
    EXPECT_EQ(-1, small.PutFieldAsString(7, std::string(8, 'a')));
    EXPECT_EQ(15, small.PutFieldAsString(7, std::string(7, 'a')));
}

TEST(BMLPackage, RepeatedNumbersAreReadInTurn)
{
    char buf[64];
    CBMLPackage pkg;
    pkg.Init(buf, sizeof buf, 0, nullptr);
    // Fields lie at 0 (1003 = 1), 12 (1004 = 2) and 24 (1003 = 3); reads of 1003 return 1, then 3,
    // then 1 again as the search wraps to the start.
    pkg.PutFieldAsInt(1003, 1);
    pkg.PutFieldAsInt(1004, 2);
    pkg.PutFieldAsInt(1003, 3);
    EXPECT_EQ(1, pkg.GetFieldAsInt(1003));
    EXPECT_EQ(3, pkg.GetFieldAsInt(1003));
    EXPECT_EQ(1, pkg.GetFieldAsInt(1003));

    // A cursor of 12 starts the search at the 1004 field.
    pkg.m_cursor = 12;
    EXPECT_EQ(-1, pkg.FindPos(1005));
    EXPECT_EQ(12u, pkg.m_cursor) << "cursor unchanged by a failed search";
    // FindPos leaves the cursor on the field it finds, so a second search for the same number
    // stops at 24 again.
    EXPECT_EQ(24, pkg.FindPos(1003));
    EXPECT_EQ(24, pkg.FindPos(1003)) << "found again at the cursor";
    pkg.m_cursor = 12;

    CBMLField f;
    int32_t v = 0;
    f.m_rule = &kvex_rulearray[KVEXPOS_EndFlag];
    f.m_dat = &v;
    f.m_siz = 4;
    // v comes out as 2, the value of the field at offset 12, and the cursor moves to 24, just past
    // it.
    EXPECT_EQ(0, pkg.GetField(&f));
    EXPECT_EQ(2, v);
    EXPECT_EQ(24u, pkg.m_cursor);
}

TEST(BMLPackage, GetterFailuresLeaveTheCursor)
{
    // Char with FieldLength 2, then a string with FieldLength 0.
    Bytes wire = Hex("04 15 00 00 00 00 00 02 31 32 04 16 00 00 00 00 00 00 03 EB 00 00 00 00 00 "
                     "04 00 00 00 01");
    CBMLPackage r;
    r.Init(wire.data(), 0, wire.size(), nullptr);
    // A char field with FieldLength 2 is refused: 0 is returned and the cursor stays at 0.
    EXPECT_EQ(0, r.GetFieldAsChar(1045));
    EXPECT_EQ(0u, r.m_cursor);
    // An empty string field yields "" with the cursor moved to 10, the offset of that field.
    EXPECT_EQ("", r.GetFieldAsString(1046));
    EXPECT_EQ(10u, r.m_cursor);
    EXPECT_EQ(1, r.GetFieldAsInt(1003));
    EXPECT_EQ(0u, r.m_cursor) << "back to 0 at the end";
}

TEST(BMLPackage, GetterFailureValues)
{
    struct Case {
        const char* what;
        const char* bytes;  // field 1 of a package, or null for an unset package
        int asChar, asShort, asInt, asLong;
        float asFloat;
        double asDouble;
    };
    // Failure values differ by getter: with no buffer, a header past the end or a too-short value,
    // short and float return -1 and double may too, while a missing field or fewer than 8 bytes
    // give 0 from every getter, so a return value alone does not tell a stored 0 or -1 from a
    // failure.
    const Case cases[] = {
        {"no buffer", nullptr, 0, -1, 0, 0, -1.0f, -1.0},
        {"not found", "00 02 00 00 00 00 00 01 41", 0, 0, 0, 0, 0.0f, 0.0},
        {"under 8 bytes", "00 01 00 00 00 00 00", 0, 0, 0, 0, 0.0f, 0.0},
        {"header past the end", "00 01 00 04 00 00 00 01", 0, -1, 0, 0, -1.0f, -1.0},
        {"value too short", "00 01 00 00 00 00 00 01 41", 0, -1, 0, 0, -1.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes wire = c.bytes ? Hex(c.bytes) : Bytes();
        CBMLPackage r;
        if (c.bytes) r.Init(wire.data(), 0, wire.size(), nullptr);
        // A one-byte value is a valid char, so the char and string getters are skipped for that
        // case.
        const bool oneByteValue = std::string(c.what) == "value too short";
        if (!oneByteValue) {
            EXPECT_EQ(c.asChar, r.GetFieldAsChar(1));
            EXPECT_EQ("", r.GetFieldAsString(1));
        }
        EXPECT_EQ(c.asShort, r.GetFieldAsShort(1));
        EXPECT_EQ(c.asInt, r.GetFieldAsInt(1));
        EXPECT_EQ(c.asLong, r.GetFieldAsLong(1));
        EXPECT_EQ(c.asFloat, r.GetFieldAsFloat(1));
        EXPECT_EQ(c.asDouble, r.GetFieldAsDouble(1));
    }
}

TEST(BMLPackage, GetPackageLeavesTheCursorOnTheNestedField)
{
    char buf[128];
    CBMLPackage pkg, nested;
    pkg.Init(buf, sizeof buf, 0, nullptr);
    pkg.PutFieldAsInt(1003, 1);
    CKVEXFieldsTestCodecHead head;
    pkg.PutFields(&head, 1000);
    pkg.PutFieldAsInt(1004, 2);
    pkg.PutFieldAsInt(1003, 3);

    CBMLPackage r;
    // Layout: 1003 at 0, the 32-byte field 1000 at 12, 1004 at 44 and 1003 at 56.
    r.Init(buf, 0, pkg.GetLength(), nullptr);
    ASSERT_EQ(0, r.GetPackage(1000, &nested));
    EXPECT_EQ(12u, r.m_cursor);
    EXPECT_EQ(24u, nested.GetLength());
    // Because the search resumes from offset 12, the 1003 found is the one at 56 holding 3, not
    // the one at 0.
    EXPECT_EQ(3, r.GetFieldAsInt(1003)) << "search starts at the nested field";
    EXPECT_EQ(-1, nested.PutFieldAsInt(1003, 1)) << "a package read out of a message is read only";
    CBMLPackage other;
    EXPECT_EQ(-1, nested.PutPackage(1000, &other));
}

// A nested field whose FieldLength runs past the end of the package holding it.
// The message ends with a trailing field after the nested one, so that the
// over-long nested package would otherwise swallow it.
class OverlongNested : public ::testing::Test {
protected:
    // The wire goes into a heap block of exactly 32 bytes, so field 1000, claiming 40 bytes after
    // its header, would end 16 bytes past the allocation.
    void SetUp() override
    {
        // Outer package: field 1000 claiming 40 bytes while only 24 follow.
        Bytes wire = Hex("03 E8 00 00 00 00 00 28"
                         " 03 EB 00 00 00 00 00 04 00 00 00 07"
                         " 03 EC 00 00 00 00 00 04 00 00 00 00");
        m_len = wire.size();
        m_data.reset(new char[m_len]);
        std::memcpy(m_data.get(), wire.data(), m_len);
        m_pkg.Init(m_data.get(), 0, m_len, nullptr);
    }
    std::unique_ptr<char[]> m_data;
    size_t m_len = 0;
    CBMLPackage m_pkg;
};

TEST_F(OverlongNested, IsRejectedEverywhere)
{
    CBMLPackage nested;
    EXPECT_EQ(-1, m_pkg.GetPackage(1000, &nested));
    // A refused GetPackage leaves the target unopened, with no buffer.
    EXPECT_EQ(nullptr, nested.m_buffer);
    EXPECT_FALSE(m_pkg.GetPackage(1000));
    CKVEXFieldsTestCodecHead head;
    EXPECT_EQ(-1, m_pkg.GetFields(&head, 1000));
    CBMLRecordSet set;
    EXPECT_EQ(-1, m_pkg.GetRecordSet(1000, &set));
    EXPECT_FALSE(set.Fetch());
    // The shared_ptr form returns an empty set rather than null, so its count is 0.
    EXPECT_EQ(0u, m_pkg.GetRecordSet(1000)->GetCount());
    EXPECT_EQ("", m_pkg.GetFieldAsString(1000));
    EXPECT_EQ(0, m_pkg.GetFieldAsLong(1000));
    CBMLField f;
    char text[64];
    f.m_rule = &kvex_rulearray[KVEXPOS_Head];
    f.m_dat = text;
    f.m_siz = sizeof text;
    unsigned int n = 0;
    f.m_len = &n;
    EXPECT_EQ(-1, m_pkg.GetField(&f));
    // FindPos matches the number alone, so it reports offset 0 where every opening call above
    // failed.
    EXPECT_EQ(0, m_pkg.FindPos(1000)) << "found, but never opened";
}

TEST_F(OverlongNested, InnerPackageOfAnOuterOneThatIsTooShort)
{
    // The outer field 1000 is fine for its own package but the package it sits in
    // was cut: read through a window that ends 4 bytes early.
    m_data[7] = 0x18;
    CBMLPackage cut;
    cut.Init(m_data.get(), 0, m_len - 4, nullptr);
    EXPECT_FALSE(cut.GetPackage(1000));
    cut.Init(m_data.get(), 0, m_len, nullptr);
    std::shared_ptr<CBMLPackage> whole = cut.GetPackage(1000);
    ASSERT_TRUE(whole);
    EXPECT_EQ(7, whole->GetFieldAsInt(1003));
}

}  // namespace
