// The shared code lists and the close planner.
#include <string>

#include <gtest/gtest.h>

#include "common/OrvuClosePlan.h"
#include "common/OrvuCodes.h"

namespace {

TEST(ClosePlan, SplitsOnlyWhereTheExchangeKeepsTodayApart)
{
    const char C = orvu_code::Offset::CLOSE, T = orvu_code::Offset::CLOSE_TODAY;
    const struct {
        const char* exchange;
        int today, older, volume;
        int legs;
        OrvuCloseLeg first, second;
    } cases[] = {
        {"SHFE", 2, 0, 1, 1, {T, 1}, {}},      // bought today, close one
        {"SHFE", 2, 3, 3, 1, {C, 3}, {}},      // older lots first
        {"SHFE", 2, 3, 4, 2, {C, 3}, {T, 1}},  // then today's
        {"INE", 1, 1, 2, 2, {C, 1}, {T, 1}},
        {"DCE", 2, 3, 4, 1, {C, 4}, {}},  // one plain close elsewhere
        {"CFFEX", 2, 0, 2, 1, {C, 2}, {}},
        {"SHFE", 2, 3, 6, 0, {}, {}},  // more than held: nothing
        {"DCE", 0, 0, 1, 0, {}, {}},
        {"SHFE", 2, 3, 0, 0, {}, {}},       // nothing asked
        {"SHFE", -1, 2, 2, 1, {C, 2}, {}},  // negative counts read as 0
    };
    for (const auto& c : cases) {
        OrvuCloseLeg legs[2] = {};
        const int n = OrvuPlanClose(c.exchange, c.today, c.older, c.volume, legs);
        SCOPED_TRACE(std::string(c.exchange) + " volume " + std::to_string(c.volume));
        ASSERT_EQ(n, c.legs);
        if (n > 0) {
            EXPECT_EQ(legs[0].offset, c.first.offset);
            EXPECT_EQ(legs[0].volume, c.first.volume);
        }
        if (n > 1) {
            EXPECT_EQ(legs[1].offset, c.second.offset);
            EXPECT_EQ(legs[1].volume, c.second.volume);
        }
    }
    EXPECT_FALSE(OrvuExchangeSplitsToday(nullptr));
}

// Within each list, codes and names are distinct (words may repeat: two partly
// filled states read the same).
TEST(OrvuCodes, EachListHasDistinctCodesAndNames)
{
#define ORVU_TEST_ROW_(NAME, code, word) {#NAME, code, word},
#define ORVU_TEST_LIST_(Type, LIST) \
    { \
        const struct { \
            const char* name; \
            char code; \
            const char* word; \
        } rows[] = {LIST(ORVU_TEST_ROW_)}; \
        for (const auto& a : rows) \
            for (const auto& b : rows) \
                if (&a != &b) { \
                    EXPECT_NE(a.code, b.code) << #Type << " " << a.name; \
                    EXPECT_STRNE(a.name, b.name) << #Type; \
                } \
    }
    ORVU_CODE_LISTS(ORVU_TEST_LIST_)
#undef ORVU_TEST_LIST_
#undef ORVU_TEST_ROW_
    EXPECT_EQ(orvu_code::Offset::CLOSE_TODAY, '3');
    EXPECT_EQ(orvu_code::OrderStatus::ALL_TRADED, '0');
}

}  // namespace
