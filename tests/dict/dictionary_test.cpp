// The exported dictionary of the library under test, and the record mechanism
// built on it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "BML/KVEXDictionary.h"
#include "session/KVEXCommonRecords.h"

namespace {

// One expected dictionary entry: pos indexes kvex_rulearray, and the other members must equal that
// rule's no, name, type, maxlen and flags.
struct RuleCase {
    unsigned pos;
    uint16_t no;
    const char* name;
    char type;
    uint32_t maxlen;
    int32_t flags;
};

#ifdef KVEX_DICT_QUOTE
// kvex_rulecount and KVEX_RULE_COUNT must both equal this. The quote dictionary (KVEX_DICT_QUOTE)
// expects 409 rules and the other build expects 463.
const int kCount = 409;
#else
const int kCount = 463;
#endif

// Samples at positions 0 to 369 that both builds share. Package and record-set entries are 'C'
// rules with maxlen 0.
const RuleCase kCommon[] = {
    {0, 1000, "Head", 'C', 0, BML_FLAG_PACKAGE},
    {6, 1008, "ServiceNo", 'S', 0, 0},
    {10, 1014, "FlowSubscribeReqList", 'C', 0, BML_FLAG_RECORDSET},
    {23, 1027, "RspDesc", 'C', 256, 0},
    {36, 1046, "InstrumentID", 'C', 15, 0},
    {37, 1047, "Price", 'D', 0, 0},
    {59, 1086, "PreOI", 'L', 0, 0},
    {89, 1261, "HisPosiDetailQueryReq", 'C', 0, BML_FLAG_PACKAGE},
    {259, 1638, "SysMode", 'C', 0, 0},
    {369, 1630, "PlateName", 'C', 30, 0},
};

#ifdef KVEX_DICT_QUOTE
// Positions from 370 on differ between builds. The last sample sits at 408, which is kCount - 1.
const RuleCase kTail[] = {
    {370, 1631, "PreBuyQty", 'I', 0, 0},        {375, 1636, "TodaySellQtyFrozen", 'I', 0, 0},
    {376, 1637, "ExchangeID", 'C', 16, 0},      {377, 1638, "SessionID", 'L', 0, 0},
    {386, 1647, "ClosedTradeDate", 'C', 10, 0}, {388, 1649, "ClosedMatchID", 'C', 30, 0},
    {389, 1686, "AccountID", 'C', 30, 0},       {408, 1803, "Exchange", 'C', 0, BML_FLAG_PACKAGE},
};
#else
// In this build SessionID is at 374 rather than 377, and FrozenCash closes the table at 462, which
// is kCount - 1.
const RuleCase kTail[] = {
    {370, 1631, "PreQty", 'I', 0, 0},      {372, 1635, "TodayQtyFrozen", 'I', 0, 0},
    {373, 1637, "ExchangeID", 'C', 16, 0}, {374, 1638, "SessionID", 'L', 0, 0},
    {383, 1686, "AccountID", 'C', 30, 0},  {402, 1803, "Exchange", 'C', 0, BML_FLAG_PACKAGE},
    {403, 1804, "PreClosedPL", 'D', 0, 0}, {462, 1923, "FrozenCash", 'D', 0, 0},
};
#endif

void ExpectRule(const RuleCase& c)
{
    const BML_FIELD_RULE& r = kvex_rulearray[c.pos];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.no, c.no);
    EXPECT_STREQ(r.name, c.name);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.maxlen, c.maxlen);
    EXPECT_EQ(r.flags, c.flags);
}

TEST(Dictionary, CountAndSampledEntries)
{
    EXPECT_EQ(kvex_rulecount, kCount);
    EXPECT_EQ(static_cast<int>(KVEX_RULE_COUNT), kCount);
    for (const RuleCase& c : kCommon) ExpectRule(c);
    for (const RuleCase& c : kTail) ExpectRule(c);
}

// Names must be unique, but a number may belong to several rules, as 1638 does for SysMode and
// SessionID. shared counts each repeated number once: its second rule fails numbers.insert and
// passes counted.insert, and a third rule fails both.
TEST(Dictionary, NamesUniqueNumbersShared)
{
    std::set<std::string> names;
    std::set<uint16_t> numbers;
    int shared = 0;
    std::set<uint16_t> counted;
    for (int i = 0; i < kvex_rulecount; ++i) {
        EXPECT_TRUE(names.insert(kvex_rulearray[i].name).second) << kvex_rulearray[i].name;
        if (!numbers.insert(kvex_rulearray[i].no).second &&
            counted.insert(kvex_rulearray[i].no).second)
            ++shared;
        const BML_FIELD_RULE& r = kvex_rulearray[i];
        // Any rule with flags set, whether package or record set, must be a 'C' with no length.
        if (r.flags != 0) {
            EXPECT_EQ(r.type, 'C');
            EXPECT_EQ(r.maxlen, 0u);
        }
    }
#ifdef KVEX_DICT_QUOTE
    EXPECT_EQ(shared, 38);
#else
    EXPECT_EQ(shared, 32);
#endif
}

// The descriptions are compared byte for byte, so the dictionary text must keep its encoding
// exactly.
TEST(Dictionary, FramingDescriptionsAreGbk)
{
    EXPECT_STREQ(kvex_rulearray[KVEXPOS_Head].desc, "\xB1\xA8\xCE\xC4\xCD\xB7");
    EXPECT_STREQ(kvex_rulearray[KVEXPOS_RspDesc].desc, "\xD3\xA6\xB4\xF0\xC3\xE8\xCA\xF6");
#ifdef KVEX_DICT_QUOTE
    EXPECT_STREQ(kvex_rulearray[KVEXPOS_QtyFrozen].desc,
                 "\xB6\xB3\xBD\xE1\xB3\xD6\xB2\xD6\xC1\xBF");
#else
    EXPECT_STREQ(kvex_rulearray[KVEXPOS_QtyFrozen].desc, "\xB6\xB3\xBD\xE1\xC1\xBF");
#endif
}

// The field array follows the record's member order, RspNo then RspDesc. RspDesc holds 257 bytes,
// its rule's maxlen of 256 plus a terminator.
TEST(Records, BindingLayoutFollowsTheMemberList)
{
    CKVEXFieldsRspInfo b;
    EXPECT_EQ(b.m_fieldsize, 2u);
    EXPECT_EQ(b.GetAddress(), reinterpret_cast<char*>(&b.m_record));
    EXPECT_EQ(sizeof b.m_record.RspDesc, 257u);
    EXPECT_EQ(b.m_fieldarray[0].rule, &kvex_rulearray[KVEXPOS_RspNo]);
    EXPECT_EQ(b.m_fieldarray[1].dat, static_cast<void*>(b.m_record.RspDesc));
    EXPECT_EQ(b.m_fieldarray[1].siz, 257u);
    EXPECT_EQ(b.m_fieldarray[1].opflags, 0u);
    EXPECT_EQ(b.m_fieldarray[1].len, nullptr);

    // ApiHead begins with rule 1008, ServiceNo, an 'S' field stored in 2 bytes.
    CKVEXFieldsApiHead h;
    EXPECT_EQ(h.GetAddress(), reinterpret_cast<char*>(&h.m_record));
    EXPECT_EQ(h.m_fieldarray[0].rule->no, 1008);
    EXPECT_EQ(h.m_fieldarray[0].siz, 2u);
}

}  // namespace
