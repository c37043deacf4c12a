// The API package: head and body of one message.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BMLTestUtil.h"
#include "session/APIPackage.h"

namespace {

const char* kHeartbeat = "03 F1 00 00 00 00 00 22"
                         " 03 F0 00 00 00 00 00 02 00 00"
                         " 03 EB 00 00 00 00 00 04 00 00 00 00"
                         " 03 EC 00 00 00 00 00 04 00 00 00 00"
                         " 03 F2 00 00 00 00 00 00";

const char* kLogout = "03 F1 00 00 00 00 00 22 03 F0 00 00 00 00 00 02 00 76"
                      " 03 EB 00 00 00 00 00 04 00 00 00 07 03 EC 00 00 00 00 00 04 00 00 00 00"
                      " 03 F2 00 00 00 00 00 13"
                      " 04 0D 00 00 00 00 00 0B"
                      " 04 0A 00 00 00 00 00 03 61 62 63";

TEST(APIPackage, HeartbeatIsFiftyBytes)
{
    // Head size: an 8-byte head header plus three head fields of 10, 12 and 12 bytes is 42, and
    // the 8-byte header of the empty body brings it to 50, all written by Init with service,
    // request ID and end flag 0.
    char buf[8188];
    CAPIPackage pkg;
    ASSERT_EQ(0, pkg.Init(0, 0, 0, buf, sizeof buf));
    ASSERT_EQ(50u, pkg.GetLength());
    EXPECT_EQ(buf, pkg.GetBuffer());
    EXPECT_EQ(ToHex(Hex(kHeartbeat)), ToHex(buf, 50));
    // m_length counts only the body contents after its 8-byte header, so a message with nothing
    // put in it gives 0.
    EXPECT_EQ(0u, pkg.m_length) << "the package part is the empty body";
}

TEST(APIPackage, LogoutRequestIsSixtyNineBytes)
{
    char buf[8188];
    CAPIPackage pkg;
    // From here on the tests use the kLogout layout: service 118 (0x76) sits at offsets 16-17,
    // request ID 7 at 26-29, end flag at 38-41, and the body header starts at offset 42.
    pkg.Init(118, 7, 0, buf, sizeof buf);
    CKVEXFieldsTestCodecLogout logout;
    std::strcpy(logout.m_record.InvestorID, "abc");
    // The returned 11 is the record's content: one 8-byte field header plus the 3 bytes of "abc",
    // with no terminating zero written to the wire.
    EXPECT_EQ(11, pkg.PutFields(&logout, 1037));
    ASSERT_EQ(69u, pkg.GetLength());
    EXPECT_EQ(ToHex(Hex(kLogout)), ToHex(buf, 69));
    // The body holds 19 bytes, the record's 8-byte header plus its 11 bytes, so the total is 50 +
    // 19 = 69.
    EXPECT_EQ(19u, pkg.m_length);
}

TEST(APIPackage, SetEndFlagChangesOnlyTheEndFlagBytes)
{
    char buf[8188];
    CAPIPackage pkg;
    pkg.Init(118, 7, 0, buf, sizeof buf);
    CKVEXFieldsTestCodecLogout logout;
    std::strcpy(logout.m_record.InvestorID, "abc");
    pkg.PutFields(&logout, 1037);
    Bytes before(buf, buf + 69);
    pkg.SetEndFlag(1);
    Bytes want = before;
    // Offset 41 is the low byte of the 4-byte end flag value at 38-41; SetEndFlag must patch it in
    // place and leave the length unchanged.
    want[41] = 1;
    EXPECT_EQ(ToHex(want), ToHex(buf, 69));
    EXPECT_EQ(69u, pkg.GetLength());
    EXPECT_EQ(1u, pkg.GetEndFlag());
}

TEST(APIPackage, OpensAReceivedMessage)
{
    Bytes wire = Hex(kLogout);
    wire[16] = 0x00;
    wire[17] = 0x75;  // service 117
    // Rename the body record 1037 -> 1033 (LoginRsp) so it is read by number only.
    wire[51] = 0x09;
    CAPIPackage pkg;
    ASSERT_EQ(0, pkg.Init(wire.data(), wire.size()));
    EXPECT_EQ(117, pkg.GetServiceNo());
    EXPECT_EQ(7u, pkg.GetRequestID());
    EXPECT_EQ(0u, pkg.GetEndFlag());
    EXPECT_EQ(wire.size(), pkg.GetLength());
    CKVEXFieldsTestCodecLogout rec;
    EXPECT_EQ(0, pkg.GetFields(&rec, 1033));
    EXPECT_STREQ("abc", rec.m_record.InvestorID);
    // A package opened on received bytes refuses every put and returns -1.
    EXPECT_EQ(-1, pkg.PutFieldAsInt(1003, 1)) << "a received message is read only";
}

TEST(APIPackage, ReceivedMessageWithoutHeadOrBody)
{
    // Only a body: head values 0, body readable.
    Bytes bodyOnly = Hex("03 F2 00 00 00 00 00 0C 03 EB 00 00 00 00 00 04 00 00 00 2A");
    CAPIPackage pkg;
    // This first Init stores head values, and the received Init after it must reset them to 0 when
    // the message has no head.
    pkg.Init(118, 5, 3, nullptr, 0);  // values from an earlier use must not survive
    pkg.Init(bodyOnly.data(), bodyOnly.size());
    EXPECT_EQ(0, pkg.GetServiceNo());
    EXPECT_EQ(0u, pkg.GetRequestID());
    EXPECT_EQ(0u, pkg.GetEndFlag());
    EXPECT_EQ(42, pkg.GetFieldAsInt(1003));

    // Only a head: every body read fails.
    Bytes headOnly = Hex(kHeartbeat);
    // Cutting at 42 keeps the whole head but drops the body header, so an int read falls back to 0
    // and a record read returns -1.
    headOnly.resize(42);
    pkg.Init(headOnly.data(), headOnly.size());
    EXPECT_EQ(0, pkg.GetFieldAsInt(1003));
    CKVEXFieldsTestCodecLogout rec;
    EXPECT_EQ(-1, pkg.GetFields(&rec));

    // A body whose FieldLength claims more than the message: body left unset.
    Bytes overlong = Hex(kLogout);
    // At 60 bytes the body header at offset 42 still claims 19 bytes, but only 10 remain after it,
    // so the head is read and the body is rejected.
    overlong.resize(60);
    pkg.Init(overlong.data(), overlong.size());
    EXPECT_EQ(118, pkg.GetServiceNo());
    EXPECT_EQ(nullptr, pkg.m_buffer);
    EXPECT_EQ(-1, pkg.GetFields(&rec, 1037));
}

TEST(APIPackage, BufferTooSmallForTheHeadTakesNoWrites)
{
    // Every size here is below the 50-byte head, and the 16 bytes of 0x55 after siz catch any
    // write past the given size.
    for (unsigned int siz : {0u, 20u, 49u}) {
        SCOPED_TRACE(siz);
        Bytes buf(siz + 16, 0x55);
        CAPIPackage pkg;
        pkg.Init(1, 2, 0, buf.data(), siz);
        EXPECT_EQ(-1, pkg.PutFieldAsInt(1003, 1));
        EXPECT_EQ(ToHex(Bytes(16, 0x55)), ToHex(buf.data() + siz, 16)) << "nothing past siz";
    }
    // Exactly 50 bytes holds the head, so a later put has no room and fails.
    char buf[50];
    CAPIPackage pkg;
    pkg.Init(1, 2, 0, buf, sizeof buf);
    EXPECT_EQ(50u, pkg.GetLength());
    EXPECT_EQ(-1, pkg.PutFieldAsChar(1045, '0'));
}

}  // namespace

#include "BML/BMLRecordSet.h"

namespace {

// Every reader over every single-byte corruption and every truncation of a
// message with a record and a list. Each copy is an exact-size heap block, so a
// read past its end shows under the sanitizer build (ZENKA_SANITIZE).
void ReadEverything(const char* data, unsigned int len)
{
    CAPIPackage pkg;
    pkg.Init(data, len);
    CKVEXFieldsTestCodecMixed rec;
    pkg.GetFields(&rec, 1043);
    pkg.GetFields(&rec);
    std::shared_ptr<CBMLRecordSet> list = pkg.GetRecordSet(1016);
    CKVEXFieldsFlowSubscribeRsp rsp;
    // The loop stops at the first failed Fetch or once the reported count is used up, so a corrupt
    // list cannot keep it going.
    for (unsigned int n = list->GetCount(); list->Fetch(&rsp) && n > 0; --n) {
        list->HasNext();
    }
    pkg.GetFieldAsString(1027);
    pkg.GetFieldAsDouble(1047);
    pkg.GetFieldAsLong(1086);
    pkg.GetFieldAsChar(1045);
    pkg.GetFieldAsShort(1026);
    std::shared_ptr<CBMLPackage> nested = pkg.GetPackage(1043);
    if (nested) nested->GetFieldAsInt(1048);
}

TEST(APIPackage, CorruptOrCutMessagesAreReadSafely)
{
    char buf[512];
    CAPIPackage out;
    out.Init(123, 9, 0, buf, sizeof buf);
    CKVEXFieldsTestCodecMixed rec;
    std::strcpy(rec.m_record.InstrumentID, "cu2607");
    rec.m_record.Price = 70120;
    ASSERT_GT(out.PutFields(&rec, 1043), 0);
    CBMLRecordSet list;
    ASSERT_EQ(0, out.PutRecordSet(1016, &list));
    CKVEXFieldsFlowSubscribeRsp rsp;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(0, list.Insert(&rsp));
    ASSERT_GT(out.PutFieldAsString(1027, "desc"), 0);
    const unsigned int len = out.GetLength();

    for (unsigned int cut = 0; cut <= len; ++cut) {
        // A zero-length cut still needs a valid pointer, so one byte is allocated and none are
        // copied.
        std::unique_ptr<char[]> copy(new char[cut ? cut : 1]);
        std::memcpy(copy.get(), buf, cut);
        ReadEverything(copy.get(), cut);
    }
    // These values cover zero, one, the largest and smallest signed byte, and all bits set, in
    // every length and number byte.
    const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    for (unsigned int pos = 0; pos < len; ++pos) {
        for (unsigned char v : values) {
            std::unique_ptr<char[]> copy(new char[len]);
            std::memcpy(copy.get(), buf, len);
            copy[pos] = static_cast<char>(v);
            ReadEverything(copy.get(), len);
        }
    }
}

}  // namespace
