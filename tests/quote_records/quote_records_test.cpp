// Quote records through their bindings, with the quote library's reader: the
// login and quote records against the field numbers written out by hand from
// the record tables (tests/support/KvexGolden.h), every record's values through
// a round trip, shared numbers, empty and partial fields, the result texts.
#include <arpa/inet.h>
#include <iconv.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "tests/support/KvexGolden.h"
#include "tests/support/KvexScript.h"

namespace {

// One field as it lies on the wire.
struct WireField {
    uint16_t no;
    std::string value;
};

// Splits a run of fields written with an empty attribute part.
std::vector<WireField> Fields(const char* buf, int len)
{
    std::vector<WireField> out;
    int pos = 0;
    while (pos + 8 <= len) {
        uint16_t no, attr;
        uint32_t flen;
        std::memcpy(&no, buf + pos, 2);
        std::memcpy(&attr, buf + pos + 2, 2);
        std::memcpy(&flen, buf + pos + 4, 4);
        EXPECT_EQ(0, ntohs(attr));
        flen = ntohl(flen);
        if (pos + 8 + static_cast<int>(flen) > len) break;
        out.push_back({ntohs(no), std::string(buf + pos + 8, flen)});
        pos += 8 + flen;
    }
    EXPECT_EQ(len, pos) << "fields run exactly to the end";
    return out;
}

// Appends one field with the given number and value bytes.
void PutField(std::string& out, uint16_t no, const std::string& value)
{
    uint16_t n = htons(no), attr = 0;
    uint32_t flen = htonl(static_cast<uint32_t>(value.size()));
    out.append(reinterpret_cast<const char*>(&n), 2);
    out.append(reinterpret_cast<const char*>(&attr), 2);
    out.append(reinterpret_cast<const char*>(&flen), 4);
    out += value;
}

std::string BigEndian32(int32_t v)
{
    uint32_t n = htonl(static_cast<uint32_t>(v));
    return std::string(reinterpret_cast<const char*>(&n), 4);
}

// Fills every bound member with a value derived from its position: texts at full
// width, codes, and numbers that need every byte of their type.
void FillDistinct(CBMLFields& f)
{
    for (unsigned i = 0; i < f.m_fieldsize; ++i) {
        const BML_FIELD_INFO& b = f.m_fieldarray[i];
        switch (b.rule->type) {
        case 'C':
            if (b.rule->maxlen == 0) {
                *static_cast<char*>(b.dat) = static_cast<char>('A' + i % 26);
            } else {
                char* s = static_cast<char*>(b.dat);
                for (unsigned k = 0; k < b.rule->maxlen; ++k)
                    s[k] = static_cast<char>('a' + (i + k) % 26);
                s[b.rule->maxlen] = '\0';
            }
            break;
        case 'D':
            *static_cast<double*>(b.dat) = 1000.25 + i;
            break;
        case 'L':
            *static_cast<int64_t*>(b.dat) = (int64_t{1} << 40) + 7 * i;
            break;
        case 'I':
            *static_cast<int32_t*>(b.dat) = -100000 - static_cast<int32_t>(i);
            break;
        case 'S':
            *static_cast<int16_t*>(b.dat) = static_cast<int16_t>(-300 - i);
            break;
        default:
            FAIL() << "unexpected type " << b.rule->type;
        }
    }
}

// Packs a filled binding and reads it into a fresh one of the same class.
template <class B>
void ExpectRoundTrip(const char* name)
{
    SCOPED_TRACE(name);
    B in;
    FillDistinct(in);
    char buf[8192];
    int len = in.Pack(buf, sizeof buf);
    ASSERT_GT(len, 0);
    EXPECT_EQ(static_cast<size_t>(B::kFieldCount), Fields(buf, len).size());
    B out;
    ASSERT_EQ(0, out.UnPack(buf, len));
    EXPECT_EQ(0, std::memcmp(&in.record(), &out.record(), sizeof(typename B::Record)));
    EXPECT_EQ(out.GetAddress(), reinterpret_cast<char*>(&out.record()));
}

// The field numbers a filled record carries, packed by the binding and by the
// compiled steps, read with the codec-independent reader.
template <class B>
void ExpectGoldenNumbers(const char* name, uint16_t setNo, uint16_t goldenSetNo,
                         const std::vector<uint16_t>& golden)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(goldenSetNo, setNo) << "field set number";
    B b;
    FillDistinct(b);
    char buf[8192];
    int len = b.Pack(buf, sizeof buf);
    ASSERT_GT(len, 0);
    EXPECT_EQ(golden, kvexscript::Numbers(std::string(buf, static_cast<size_t>(len)))) << "binding";
    len = B::PackRecord(b.record(), buf, sizeof buf);
    ASSERT_GT(len, 0);
    EXPECT_EQ(golden, kvexscript::Numbers(std::string(buf, static_cast<size_t>(len))))
        << "compiled codec";
}

// A member missing, added, moved or bound to another rule in the quote
// library's member lists fails here, whatever the round trip makes of it.
TEST(QuoteRecords, MainRecordsCarryTheTablesFieldNumbers)
{
    using namespace kvexgolden;
    ExpectGoldenNumbers<CKVEXFieldsLoginReq>("LoginReq", kvex_rulearray[KVEXPOS_LoginReq].no,
                                             kSetLoginReq, kQuoteLoginReq);
    ExpectGoldenNumbers<CKVEXFieldsLoginRsp>("LoginRsp", kvex_rulearray[KVEXPOS_LoginRsp].no,
                                             kSetLoginRsp, kLoginRsp);
    ExpectGoldenNumbers<CKVEXFieldsQuot>("Quot", kvex_rulearray[KVEXPOS_Quot].no, kSetQuot, kQuot);
}

TEST(QuoteRecords, EveryRecordRoundTrips)
{
    ExpectRoundTrip<CKVEXFieldsRspInfo>("RspInfo");
    ExpectRoundTrip<CKVEXFieldsLoginReq>("LoginReq");
    ExpectRoundTrip<CKVEXFieldsLoginRsp>("LoginRsp");
    ExpectRoundTrip<CKVEXFieldsLogoutReq>("LogoutReq");
    ExpectRoundTrip<CKVEXFieldsLogoutRsp>("LogoutRsp");
    ExpectRoundTrip<CKVEXFieldsQuotSubscribeReq>("QuotSubscribeReq");
    ExpectRoundTrip<CKVEXFieldsQuotSubscribeRsp>("QuotSubscribeRsp");
    ExpectRoundTrip<CKVEXFieldsQuotUnSubscribeReq>("QuotUnSubscribeReq");
    ExpectRoundTrip<CKVEXFieldsQuotUnSubscribeRsp>("QuotUnSubscribeRsp");
    ExpectRoundTrip<CKVEXFieldsQuot>("Quot");
    ExpectRoundTrip<CKVEXFieldsMinDataQueryReq>("MinDataQueryReq");
    ExpectRoundTrip<CKVEXFieldsMinData>("MinData");
    ExpectRoundTrip<CKVEXFieldsDayDataQueryReq>("DayDataQueryReq");
    ExpectRoundTrip<CKVEXFieldsDayData>("DayData");
    ExpectRoundTrip<CKVEXFieldsTradeDetailDataQueryReq>("TradeDetailDataQueryReq");
    ExpectRoundTrip<CKVEXFieldsTradeDetailData>("TradeDetailData");
}

TEST(QuoteRecords, LoginReqWritesOnlyItsFiveFields)
{
    CKVEXFieldsLoginReq f;
    FillDistinct(f);
    char buf[1024];
    int len = f.Pack(buf, sizeof buf);
    ASSERT_GT(len, 0);
    std::vector<WireField> fields = Fields(buf, len);
    ASSERT_EQ(kvexgolden::kQuoteLoginReq.size(), fields.size());
    for (unsigned i = 0; i < fields.size(); ++i)
        EXPECT_EQ(kvexgolden::kQuoteLoginReq[i], fields[i].no) << i;
    EXPECT_EQ(100u, fields[2].value.size()) << "IP is a text of up to 100 bytes";
}

// Members that share a field number are told apart by their order on the wire.
TEST(QuoteRecords, SharedFieldNumbersKeepTheirMembers)
{
    CKVEXFieldsQuot q;
    q.record().AskQty5 = 77;
    std::strcpy(q.record().ExchangeID, "SHFE");
    char buf[4096];
    int len = q.Pack(buf, sizeof buf);
    ASSERT_GT(len, 0);
    std::vector<WireField> fields = Fields(buf, len);
    ASSERT_EQ(61u, fields.size());
    EXPECT_EQ(1637, fields[38].no);
    EXPECT_EQ(BigEndian32(77), fields[38].value);
    EXPECT_EQ(1637, fields[60].no);
    EXPECT_EQ("SHFE", fields[60].value);
    CKVEXFieldsQuot back;
    ASSERT_EQ(0, back.UnPack(buf, len));
    EXPECT_EQ(77, back.record().AskQty5);
    EXPECT_STREQ("SHFE", back.record().ExchangeID);

    CKVEXFieldsLoginRsp rsp;
    rsp.record().SysMode = 'A';
    rsp.record().SessionID = (int64_t{1} << 32) + 5;
    len = rsp.Pack(buf, sizeof buf);
    fields = Fields(buf, len);
    ASSERT_EQ(9u, fields.size());
    EXPECT_EQ(1638, fields[4].no);
    EXPECT_EQ("A", fields[4].value);
    EXPECT_EQ(1638, fields[8].no);
    EXPECT_EQ(8u, fields[8].value.size());
    CKVEXFieldsLoginRsp rspBack;
    ASSERT_EQ(0, rspBack.UnPack(buf, len));
    EXPECT_EQ('A', rspBack.record().SysMode);
    EXPECT_EQ((int64_t{1} << 32) + 5, rspBack.record().SessionID);
}

// The quote reader skips a zero-length field: its member keeps what it held, and
// the members after it are still read in order.
TEST(QuoteRecords, ZeroLengthFieldLeavesMemberAsItWas)
{
    struct Case {
        const char* what;
        uint16_t no;  // field written with no value
    } cases[] = {
        {"text InstrumentID", 1046},
        {"code BSFlag", 1045},
        {"number Qty", 1048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string wire;
        PutField(wire, 1072, "M1");  // MatchID
        PutField(wire, 1046, c.no == 1046 ? "" : "IF2406");
        PutField(wire, 1048, c.no == 1048 ? "" : BigEndian32(9));
        PutField(wire, 1045, c.no == 1045 ? "" : "S");
        CKVEXFieldsTradeDetailData d;
        std::strcpy(d.record().InstrumentID, "KEEP");
        d.record().Qty = 42;
        d.record().BSFlag = 'B';
        ASSERT_EQ(0, d.UnPack(wire.data(), static_cast<unsigned>(wire.size())));
        EXPECT_STREQ("M1", d.record().MatchID);
        EXPECT_STREQ(c.no == 1046 ? "KEEP" : "IF2406", d.record().InstrumentID);
        EXPECT_EQ(c.no == 1048 ? 42 : 9, d.record().Qty);
        EXPECT_EQ(c.no == 1045 ? 'B' : 'S', d.record().BSFlag);
    }

    // A packed empty text is such a field: the login answer keeps its old text.
    CKVEXFieldsLoginRsp src;
    std::strcpy(src.record().InvestorName, "");
    std::strcpy(src.record().SysName, "SYS");
    char buf[2048];
    int len = src.Pack(buf, sizeof buf);
    CKVEXFieldsLoginRsp dst;
    std::strcpy(dst.record().InvestorName, "before");
    ASSERT_EQ(0, dst.UnPack(buf, len));
    EXPECT_STREQ("before", dst.record().InvestorName);
    EXPECT_STREQ("SYS", dst.record().SysName);
}

// A quote carrying only some fields leaves the rest zero; a long text is cut.
TEST(QuoteRecords, PartialQuoteAndOverlongText)
{
    std::string wire;
    PutField(wire, 1046, "ABCDEFGHIJKLMNOPQRST");  // 20 bytes into a 15-character member
    double price = 3.5;
    uint64_t bits;
    std::memcpy(&bits, &price, 8);
    std::string p;
    for (int s = 56; s >= 0; s -= 8) p += static_cast<char>(bits >> s);
    PutField(wire, 1047, p);
    PutField(wire, 1087, std::string("\0\0\0\x01\0\0\0\x02", 8));  // QtyTotal
    CKVEXFieldsQuot q;
    ASSERT_EQ(0, q.UnPack(wire.data(), static_cast<unsigned>(wire.size())));
    stKVEXQuot expected;
    std::memset(&expected, 0, sizeof expected);
    std::memcpy(expected.InstrumentID, "ABCDEFGHIJKLMNO", 15);
    expected.Price = 3.5;
    expected.QtyTotal = (int64_t{1} << 32) + 2;
    EXPECT_EQ(0, std::memcmp(&expected, &q.record(), sizeof expected));
}

std::string Gbk(const char* utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd);
    char in[256], out[256];
    std::strcpy(in, utf8);
    char* pin = in;
    char* pout = out;
    size_t inleft = std::strlen(in), outleft = sizeof out;
    EXPECT_NE(static_cast<size_t>(-1), iconv(cd, &pin, &inleft, &pout, &outleft));
    iconv_close(cd);
    return std::string(out, pout);
}

TEST(QuoteApiErrors, TextsAreGbk)
{
    EXPECT_EQ(Gbk("操作成功！"), GetErrorMessage(0));
    EXPECT_EQ(Gbk("操作失败！"), GetErrorMessage(-1));
    EXPECT_EQ(Gbk("未知错误编码"), GetErrorMessage(5));
    EXPECT_EQ(Gbk("未知错误编码"), GetErrorMessage(1));
    EXPECT_STREQ(APIErrorInfoArray[1].message, GetErrorMessage(-1));
}

}  // namespace
