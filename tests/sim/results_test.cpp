// The simulator's result texts are GBK bytes: each is compared byte for byte
// with the GBK form of its readable text.
#include <iconv.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "sim/SimResults.h"

namespace {

// Converts UTF-8 to GBK with iconv and, when iconv can't be opened or a character won't convert,
// returns a readable marker instead of the bytes, so the failed comparison shows that marker.
std::string Gbk(const std::string& utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv unavailable";
    // A GBK character takes one or two bytes, and its UTF-8 form takes at least as many, so the
    // output fits. For example, the 15 UTF-8 bytes of 合约不存在 become 10 GBK bytes in a 34-byte
    // buffer.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = &out[0];
    size_t outLeft = out.size();
    // iconv moves in and o forward and counts down inLeft and outLeft as it converts.
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return "not convertible";
    // Keeps only the bytes written: buffer size minus what is left unused.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(SimResults, TextsAreTheGbkOfTheirReadableTextAndCodesAreDistinct)
{
    using namespace kvexsim;
    // Each result is paired with the UTF-8 form of the text it must carry in GBK.
    const struct {
        SimResult result;
        const char* utf8;
    } results[] = {
        {kSimSuccess, "操作成功！"},
        {kSimNotLoggedIn, "not logged in"},
        {kSimNotSupported, "模拟系统不支持该业务"},
        {kSimBadRequest, "请求内容不完整或格式错误"},
        {kSimServerError, "服务器内部错误"},
        {kSimLoginFailed, "投资者代码或密码错误"},
        {kSimWrongInvestor, "投资者代码与登录不符"},
        {kSimWrongPassword, "原密码错误"},
        {kSimBadPassword, "新密码不能为空"},
        {kSimUnknownInstrument, "合约不存在"},
        {kSimWrongExchange, "交易所代码与合约不符"},
        {kSimBadQty, "报单数量必须大于零"},
        {kSimBadCode, "买卖、开平或价格类型代码错误"},
        {kSimPriceNotOnTick, "报单价格不是最小变动价位的整数倍"},
        {kSimPriceOutOfLimits, "报单价格超出涨跌停板"},
        {kSimNoFunds, "可用资金不足"},
        {kSimNoPosition, "可平仓位不足"},
        {kSimCloseTodayNotAllowed, "该交易所不支持平今指令"},
        {kSimOrderNotFound, "报单不存在"},
        {kSimOrderFinished, "报单已全部成交或已撤销"},
    };
    std::set<int> codes;
    for (const auto& r : results) {
        EXPECT_EQ(std::string(r.result.text), Gbk(r.utf8)) << r.utf8;
        EXPECT_EQ(r.result.ok(), r.result.code == 0);
        // set::insert gives false for a code already seen, so two results sharing a code fail
        // here.
        EXPECT_TRUE(codes.insert(r.result.code).second) << "code " << r.result.code << " twice";
    }
    EXPECT_EQ(std::string(kSimTextContinuousTrading), Gbk("连续交易"));
}

// The shared table the readers' programs take their English texts from: every
// code once, each with an English text, the server's rows the very ones kvexsim
// answers with.
TEST(SimResults, SharedTableGivesEveryCodeOnceWithAnEnglishText)
{
    std::set<int> codes;
    for (const KVEXResultCode& row : kKVEXResultCodes) {
        EXPECT_TRUE(codes.insert(row.code).second) << "code " << row.code << " twice";
        // ASSERT stops the test before a null en is turned into a std::string.
        ASSERT_NE(row.en, nullptr);
        EXPECT_GT(std::string(row.en).size(), 3u) << row.name;
        // The lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(KVEXFindResultCode(row.code), &row);
    }
    EXPECT_EQ(std::string(KVEXResultTextEn(kvexsim::kSimNoPosition.code)),
              "not enough closable position");
    EXPECT_EQ(std::string(KVEXFindResultCode(27)->gbk), kvexsim::kSimNoPosition.text);
    EXPECT_EQ(std::string(KVEXResultTextEn(99)), "not supported by this interface");
    EXPECT_EQ(KVEXResultTextEn(5), nullptr);
    EXPECT_EQ(KVEXResultTextEn(-1), nullptr);
}

}  // namespace
