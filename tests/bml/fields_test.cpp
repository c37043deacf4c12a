// Field sets: records written as runs of fields and read back by position and search.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>

#include "BML/BMLFields.h"
#include "BMLTestUtil.h"

namespace {

// The quote library leaves a member whose field is empty as it was.
const bool kSkipsEmptyFields = std::is_same<KVEXDict, KVEXQuoteDict>::value;

Bytes PackOf(const CBMLFields& f)
{
    char buf[512];
    int n = f.Pack(buf, sizeof buf);
    EXPECT_GT(n, 0);
    return Bytes(buf, buf + (n > 0 ? n : 0));
}

void FillMixed(stKVEXTestCodecMixed& r)
{
    std::strcpy(r.InstrumentID, "IF2606");
    r.BSFlag = 'B';
    r.Qty = -7;
    r.RspNo = 300;
    r.Price = 4012.25;
    r.PreOI = 1234567890123LL;
}

TEST(BMLFields, RoundTripsARecord)
{
    CKVEXFieldsTestCodecMixed in, out;
    FillMixed(in.m_record);
    Bytes wire = PackOf(in);
    EXPECT_EQ(size_t(6 * 8 + 6 + 1 + 4 + 2 + 8 + 8), wire.size());
    ASSERT_EQ(0, out.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(0, std::memcmp(&in.m_record, &out.m_record, sizeof in.m_record));
}

TEST(BMLFields, PackFailsWhenTheRoomRunsOut)
{
    CKVEXFieldsTestCodecMixed in;
    FillMixed(in.m_record);
    size_t full = PackOf(in).size();
    char buf[512];
    for (size_t siz : {size_t(0), size_t(7), size_t(13), full - 1}) {
        SCOPED_TRACE(siz);
        EXPECT_EQ(-1, in.Pack(buf, siz));
    }
    EXPECT_EQ(static_cast<int>(full), in.Pack(buf, full));
}

TEST(BMLFields, EmptyPasswordByLibrary)
{
    CKVEXFieldsTestCodecLogin in;
    std::strcpy(in.m_record.InvestorID, "inv1");
    Bytes wire = PackOf(in);
    EXPECT_EQ(ToHex(Hex("04 0A 00 00 00 00 00 04 69 6E 76 31 04 0B 00 00 00 00 00 00")),
              ToHex(wire));

    CKVEXFieldsTestCodecLogin out;
    std::strcpy(out.m_record.InvestorPassword, "old");
    ASSERT_EQ(0, out.UnPack(wire.data(), wire.size()));
    EXPECT_STREQ("inv1", out.m_record.InvestorID);
    EXPECT_STREQ(kSkipsEmptyFields ? "old" : "", out.m_record.InvestorPassword);
}

TEST(BMLFields, ZeroLengthNumberByLibrary)
{
    // Qty with FieldLength 0 followed by a Price field. The trade library takes
    // Qty from the next 4 bytes (the Price header) and then finds Price by search;
    // the quote library skips the empty field.
    Bytes wire = Hex("04 18 00 00 00 00 00 00 04 17 00 00 00 00 00 08 3F F8 00 00 00 00 00 00");
    CKVEXFieldsTestCodecMixed out;
    out.m_record.Qty = 5;
    ASSERT_EQ(0, out.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(kSkipsEmptyFields ? 5 : 0x04170000, out.m_record.Qty);
    EXPECT_EQ(1.5, out.m_record.Price);

    // A one-character member keeps its value in both libraries.
    Bytes flag = Hex("04 15 00 00 00 00 00 00");
    out.m_record.BSFlag = 'S';
    ASSERT_EQ(0, out.UnPack(flag.data(), flag.size()));
    EXPECT_EQ('S', out.m_record.BSFlag);
}

TEST(BMLFields, FindsFieldsOutOfOrderAndLeavesMissingOnes)
{
    CKVEXFieldsTestCodecMixed in;
    FillMixed(in.m_record);
    // Split the packed record into its fields and reverse them.
    Bytes wire = PackOf(in);
    std::vector<Bytes> fields;
    for (size_t pos = 0; pos < wire.size();) {
        size_t n = 8 + ((unsigned char)wire[pos + 6] << 8 | (unsigned char)wire[pos + 7]);
        fields.emplace_back(wire.begin() + pos, wire.begin() + pos + n);
        pos += n;
    }
    ASSERT_EQ(6u, fields.size());
    Bytes reversed;
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        reversed.insert(reversed.end(), it->begin(), it->end());
    CKVEXFieldsTestCodecMixed out;
    ASSERT_EQ(0, out.UnPack(reversed.data(), reversed.size()));
    EXPECT_EQ(0, std::memcmp(&in.m_record, &out.m_record, sizeof in.m_record));

    // Without the Qty field: Qty is left as it was, the rest is read, result 0.
    Bytes noQty = Concat({fields[0], fields[1], fields[3], fields[4], fields[5]});
    CKVEXFieldsTestCodecMixed partial;
    partial.m_record.Qty = 99;
    ASSERT_EQ(0, partial.UnPack(noQty.data(), noQty.size()));
    EXPECT_EQ(99, partial.m_record.Qty);
    EXPECT_EQ(in.m_record.PreOI, partial.m_record.PreOI);
    EXPECT_STREQ("IF2606", partial.m_record.InstrumentID);

    // Last field cut by two bytes: -1, the members before it keep their new values.
    Bytes cut = wire;
    cut.resize(cut.size() - 2);
    CKVEXFieldsTestCodecMixed broken;
    EXPECT_EQ(-1, broken.UnPack(cut.data(), cut.size()));
    EXPECT_EQ(in.m_record.Price, broken.m_record.Price);
    EXPECT_EQ(0, broken.m_record.PreOI);
}

TEST(BMLFields, IntWithShortFieldLengthIsReadAtFourBytes)
{
    // Qty says 2 bytes: its value is 00 07 + the first 2 bytes of the RspNo header
    // (04 02); RspNo is then found by search.
    Bytes wire = Hex("04 18 00 00 00 00 00 02 00 07 04 02 00 00 00 00 00 02 00 2A");
    struct Binding : CBMLFields {
        BML_FIELD_INFO info[2];
        int32_t qty = 0;
        int16_t rspNo = 0;
        Binding()
        {
            info[0] = {&kvex_rulearray[KVEXPOS_Qty], &qty, 4, 0, nullptr, 0};
            info[1] = {&kvex_rulearray[KVEXPOS_RspNo], &rspNo, 2, 0, nullptr, 0};
            m_fieldarray = info;
            m_fieldsize = 2;
        }
    } b;
    ASSERT_EQ(0, b.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(0x00070402, b.qty);
    EXPECT_EQ(42, b.rspNo);
}

TEST(BMLFields, LongTextIsCutToTheMember)
{
    Bytes wire = Concat({Hex("04 16 00 00 00 00 00 28"), Bytes(40, 'z')});
    CKVEXFieldsTestCodecMixed out;
    ASSERT_EQ(0, out.UnPack(wire.data(), wire.size()));
    EXPECT_EQ(std::string(15, 'z'), out.m_record.InstrumentID);
}

TEST(BMLFields, SharedFieldNumberDecodesInBindingOrder)
{
    CKVEXFieldsTestCodecSameNo in, out;
    in.m_record.SysMode = '2';
    in.m_record.SessionID = 0x0000000700000009LL;
    Bytes wire = PackOf(in);
    EXPECT_EQ(ToHex(Hex("06 66 00 00 00 00 00 01 32 06 66 00 00 00 00 00 08 "
                        "00 00 00 07 00 00 00 09")),
              ToHex(wire));
    ASSERT_EQ(0, out.UnPack(wire.data(), wire.size()));
    EXPECT_EQ('2', out.m_record.SysMode);
    EXPECT_EQ(in.m_record.SessionID, out.m_record.SessionID);
}

TEST(BMLFields, MalformedInputStaysInsideTheBuffer)
{
    struct Case {
        const char* what;
        const char* bytes;
    };
    const Case cases[] = {
        {"header cut", "04 16 00 00 00 00"},
        {"attributes past the end", "04 16 FF FF 00 00 00 01 41"},
        {"text past the end", "04 16 00 00 00 00 00 09 41 42"},
        {"FieldLength near 4G", "04 16 00 00 FF FF FF F8 41 42"},
        {"number cut", "04 18 00 00 00 00 00 04 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes wire = Hex(c.bytes);
        CKVEXFieldsTestCodecMixed out;
        // An exact-size heap copy makes any overread visible to memory checkers.
        std::unique_ptr<char[]> exact(new char[wire.size()]);
        std::memcpy(exact.get(), wire.data(), wire.size());
        EXPECT_EQ(-1, out.UnPack(exact.get(), wire.size()));
        EXPECT_EQ(-1, CBMLFields::FindPos(exact.get(), wire.size(), 0x9999));
    }
    // The search stops at a FieldLength that leaves the buffer.
    Bytes wire = Hex("04 16 00 00 7F FF FF FF 04 18 00 00 00 00 00 04 00 00 00 01");
    EXPECT_EQ(-1, CBMLFields::FindPos(wire.data(), wire.size(), 0x0418));
    EXPECT_EQ(0, CBMLFields::FindPos(wire.data(), wire.size(), 0x0416));
}

TEST(BMLFields, GetAddressFollowsTheBindingArray)
{
    CKVEXFieldsApiHead head;
    ASSERT_EQ(3u, head.m_fieldsize);
    EXPECT_EQ(reinterpret_cast<char*>(head.m_fieldarray + 3), head.GetAddress());
    EXPECT_EQ(reinterpret_cast<char*>(&head.m_record), head.GetAddress());
}

}  // namespace
