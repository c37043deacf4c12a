// Record sets: length-prefixed records in a list field.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BML/BMLRecordSet.h"
#include "BMLTestUtil.h"

namespace {

TEST(BMLRecordSet, FlowSubscriptionList)
{
    char buf[128];
    CBMLPackage pkg;
    pkg.Init(buf, sizeof buf, 0, nullptr);
    CBMLRecordSet set;
    // PutRecordSet writes the list's 8-byte header; each Insert then appends a four-byte
    // big-endian record length followed by the record's fields.
    ASSERT_EQ(0, pkg.PutRecordSet(1014, &set));
    CKVEXFieldsFlowSubscribeReq req;
    req.m_record.FlowID = 1;
    req.m_record.PkgNo = 0;
    ASSERT_EQ(0, set.Insert(&req));
    // One record is two 12-byte int fields, 24 bytes, plus its 4-byte prefix: FieldLength 0x1C =
    // 28 and a package of 8 + 28 = 36.
    ASSERT_EQ(36u, pkg.GetLength());
    EXPECT_EQ(ToHex(Hex("03 F6 00 00 00 00 00 1C 00 00 00 18"
                        " 03 EA 00 00 00 00 00 04 00 00 00 01"
                        " 03 ED 00 00 00 00 00 04 00 00 00 00")),
              ToHex(buf, 36));
    EXPECT_EQ(28u, set.GetLength());
    // The set's buffer starts just past the list header, and its length counts prefixes and
    // records.
    EXPECT_EQ(buf + 8, set.GetBuffer());
}

TEST(BMLRecordSet, ListInsideAnApiStyleNestingReachesTheOutermostLength)
{
    char buf[256];
    CBMLPackage outer, body;
    outer.Init(buf, sizeof buf, 0, nullptr);
    ASSERT_EQ(0, outer.PutPackage(1010, &body));
    // The list sits in body inside outer, so each Insert has to raise three lengths.
    std::shared_ptr<CBMLRecordSet> set = body.PutRecordSet(1014);
    CKVEXFieldsFlowSubscribeReq req;
    for (int flow = 1; flow <= 2; ++flow) {
        req.m_record.FlowID = flow;
        ASSERT_EQ(0, set->Insert(&req));
    }
    // Two 28-byte records give the list FieldLength 56 (0x38), body 64 (0x40) and outer 8 + 64 =
    // 72.
    EXPECT_EQ(8u + 8 + 2 * 28, outer.GetLength());
    EXPECT_EQ(ToHex(Hex("03 F2 00 00 00 00 00 40 03 F6 00 00 00 00 00 38")), ToHex(buf, 16));

    CBMLPackage r;
    r.Init(buf, 0, outer.GetLength(), nullptr);
    std::shared_ptr<CBMLPackage> b = r.GetPackage(1010);
    ASSERT_TRUE(b);
    std::shared_ptr<CBMLRecordSet> list = b->GetRecordSet(1014);
    EXPECT_EQ(2u, list->GetCount());
    // Fetch fills rsp from one record at a time, in the order they were inserted.
    CKVEXFieldsFlowSubscribeRsp rsp;
    ASSERT_TRUE(list->Fetch(&rsp));
    EXPECT_EQ(1, rsp.m_record.FlowID);
    EXPECT_TRUE(list->HasNext());
    ASSERT_TRUE(list->Fetch(&rsp));
    EXPECT_EQ(2, rsp.m_record.FlowID);
    EXPECT_FALSE(list->HasNext());
    EXPECT_FALSE(list->Fetch(&rsp));
}

TEST(BMLRecordSet, EmptyList)
{
    char buf[64];
    CBMLPackage pkg;
    pkg.Init(buf, sizeof buf, 0, nullptr);
    CBMLRecordSet set;
    ASSERT_EQ(0, pkg.PutRecordSet(1016, &set));
    // An empty list is a bare header: number 1016 as 03 F8 and FieldLength 0.
    EXPECT_EQ(ToHex(Hex("03 F8 00 00 00 00 00 00")), ToHex(buf, 8));

    CBMLPackage r;
    r.Init(buf, 0, 8, nullptr);
    CBMLRecordSet list;
    ASSERT_EQ(0, r.GetRecordSet(1016, &list));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_FALSE(list.HasNext());
    EXPECT_FALSE(list.Fetch());
    EXPECT_EQ(-1, list.Insert()) << "a list read out of a message has no window";
}

TEST(BMLRecordSet, CountsCompleteRecordsOnly)
{
    // Records of 24, 40 and 12 bytes, then a prefix of 100 with only 20 bytes after it.
    Bytes list = Concat({Hex("00 00 00 18"), Bytes(24, 0), Hex("00 00 00 28"), Bytes(40, 0),
                         Hex("00 00 00 0C"), Bytes(12, 0)});
    CBMLRecordSet set;
    // Init over bare list content with no field header, size 0 and the list bytes as the length.
    set.Init(list.data(), 0, list.size(), nullptr);
    EXPECT_EQ(3u, set.GetCount());
    const unsigned int lengths[] = {24, 40, 12};
    for (unsigned int len : lengths) {
        ASSERT_TRUE(set.Fetch());
        // After each Fetch m_length is that record's prefix value and m_size is 0, and Fetch
        // leaves the count alone.
        EXPECT_EQ(len, set.m_length);
        EXPECT_EQ(0u, set.m_size);
        EXPECT_EQ(3u, set.GetCount());
    }
    EXPECT_FALSE(set.Fetch());

    // A fourth prefix of 100 with only 20 bytes after it is not counted, and Fetch refuses it
    // without moving the cursor.
    Bytes cut = Concat({list, Hex("00 00 00 64"), Bytes(20, 0)});
    // The exact-size heap copy means reading that record would leave the allocation.
    std::unique_ptr<char[]> exact(new char[cut.size()]);
    std::memcpy(exact.get(), cut.data(), cut.size());
    set.Init(exact.get(), 0, cut.size(), nullptr);
    EXPECT_EQ(3u, set.GetCount());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(set.Fetch());
    int cursor = set.m_recordset_cursor;
    EXPECT_FALSE(set.Fetch());
    EXPECT_EQ(cursor, set.m_recordset_cursor) << "stays on the cut record";

    // A prefix cut short, and a prefix near 4G.
    for (const char* tail : {"00 00", "FF FF FF FC 00"}) {
        // A zero-length record counts as one; a two-byte remnant of a prefix, or a prefix of
        // 0xFFFFFFFC with one byte after it, does not.
        Bytes bad = Concat({Hex("00 00 00 00"), Hex(tail)});
        set.Init(bad.data(), 0, bad.size(), nullptr);
        EXPECT_EQ(1u, set.GetCount());
        EXPECT_TRUE(set.Fetch());
        EXPECT_FALSE(set.Fetch());
    }
}

TEST(BMLRecordSet, InsertThatDoesNotFitChangesNothing)
{
    char buf[80];
    std::memset(buf, 0, sizeof buf);
    CBMLPackage outer, body;
    // Size 68: 16 header bytes, one 28-byte record, and 24 more, four short of a second record.
    outer.Init(buf, 8 + 8 + 4 + 24 + 4 + 20, 0, nullptr);  // room for one record of 24, not two
    outer.PutPackage(1010, &body);
    CBMLRecordSet set;
    ASSERT_EQ(0, body.PutRecordSet(1014, &set));
    CKVEXFieldsFlowSubscribeReq req;
    ASSERT_EQ(0, set.Insert(&req));
    Bytes before(buf, buf + sizeof buf);
    unsigned int outerLen = outer.GetLength(), bodyLen = body.GetLength();
    EXPECT_EQ(-1, set.Insert(&req));
    EXPECT_EQ(outerLen, outer.GetLength());
    EXPECT_EQ(bodyLen, body.GetLength());
    EXPECT_EQ(28u, set.GetLength());
    // The first 48 bytes cover both headers, the record and the 4 bytes where a second prefix
    // would start, so a refused Insert writes not even a partial prefix.
    EXPECT_EQ(ToHex(before.data(), 48), ToHex(buf, 48)) << "every length word unchanged";
}

TEST(BMLRecordSet, EmptyRecordAndWindowExhaustion)
{
    char buf[32];
    CBMLPackage pkg;
    // Size 19: the header, two bare 4-byte prefixes and 3 spare bytes.
    pkg.Init(buf, 8 + 4 + 4 + 3, 0, nullptr);
    CBMLRecordSet set;
    ASSERT_EQ(0, pkg.PutRecordSet(1014, &set));
    // Insert with no field set writes just a zero prefix.
    ASSERT_EQ(0, set.Insert());
    EXPECT_EQ(ToHex(Hex("03 F6 00 00 00 00 00 04 00 00 00 00")), ToHex(buf, 12));
    EXPECT_EQ(12u, pkg.GetLength());
    ASSERT_EQ(0, set.Insert());  // the second empty record uses the last 4 bytes of room
    EXPECT_EQ(16u, pkg.GetLength());
    EXPECT_EQ(-1, set.Insert()) << "3 bytes left: no window";
    EXPECT_EQ(16u, pkg.GetLength());
}

TEST(BMLRecordSet, MissingFieldKeepsThePreviousRecordsValue)
{
    // The second record, 12 bytes, carries only field 03 EA, so the PkgNo member keeps the 5 read
    // from the first.
    Bytes list = Concat({Hex("00 00 00 18 03 EA 00 00 00 00 00 04 00 00 00 01"
                             " 03 ED 00 00 00 00 00 04 00 00 00 05"),
                         Hex("00 00 00 0C 03 EA 00 00 00 00 00 04 00 00 00 02")});
    CBMLRecordSet set;
    set.Init(list.data(), 0, list.size(), nullptr);
    CKVEXFieldsFlowSubscribeRsp rsp;
    ASSERT_TRUE(set.Fetch(&rsp));
    ASSERT_TRUE(set.Fetch(&rsp));
    EXPECT_EQ(2, rsp.m_record.FlowID);
    EXPECT_EQ(5, rsp.m_record.PkgNo);
}

TEST(BMLRecordSet, OverAPackagesOwnContent)
{
    // Guard bytes before a top-level package: a list made over its content must
    // not write a length word in front of it.
    char buf[80];
    std::memset(buf, 0x55, sizeof buf);
    CBMLPackage pkg;
    pkg.Init(buf + 8, sizeof buf - 8, 0, nullptr);
    {
        // Built over pkg's own content, the set writes no list header; its records become pkg's
        // content and its length pkg's length.
        CBMLRecordSet set(pkg);
        CKVEXFieldsFlowSubscribeReq req;
        req.m_record.FlowID = 3;
        ASSERT_EQ(0, set.Insert(&req));
        EXPECT_EQ(28u, set.GetLength());
    }
    // The set is gone after the block, yet pkg keeps the 28 bytes written through it.
    EXPECT_EQ(28u, pkg.GetLength());
    EXPECT_EQ(ToHex(Bytes(8, 0x55)), ToHex(buf, 8));

    // Over a nested package: the package's own FieldLength follows the list.
    char msg[80];
    CBMLPackage outer;
    outer.Init(msg, sizeof msg, 0, nullptr);
    std::shared_ptr<CBMLPackage> nested = outer.PutPackage(1014);
    // Built from the shared_ptr, the set writes straight into nested, whose FieldLength 0x1C is
    // followed by the 0x18 prefix.
    CBMLRecordSet set(nested);
    CKVEXFieldsFlowSubscribeReq req;
    ASSERT_EQ(0, set.Insert(&req));
    EXPECT_EQ(36u, outer.GetLength());
    EXPECT_EQ("03 F6 00 00 00 00 00 1C 00 00 00 18", ToHex(msg, 12));
    // Reset detaches the set, leaving it with no buffer and no package.
    set.Reset();
    EXPECT_EQ(nullptr, set.GetBuffer());
    EXPECT_FALSE(set.m_pPackage);
}

}  // namespace
