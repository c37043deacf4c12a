// The built-in instruments on any trading day: their months move with the day,
// each expires after it, and the accounts' positions and the option's
// underlying move with them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/KvexSim.h"
#include "sim/SimCalendar.h"

namespace {

using kvexsim::SimConfig;

// The expected shifts match the months from March 2025 to the day's month, rounded up to an even
// count; the day of the month plays no part. For example, 2025-04 is 1 month on and gives 2,
// 2026-12 is 21 months on and gives 22, and 2024-12 is -3 months and gives -2.
TEST(SimCalendar, ShiftIsEvenAndCoversTheMonthsSinceTheBuiltInSet)
{
    struct Case {
        const char* day;
        int months;
    };
    const Case cases[] = {
        {"2025-03-01", 0},  {"2025-03-31", 0},  {"2025-04-01", 2},
        {"2025-05-20", 2},  {"2026-12-13", 22}, {"2025-02-28", 0},
        {"2025-01-10", -2}, {"2024-12-31", -2}, {"2035-07-04", 124},
    };
    for (const Case& c : cases) EXPECT_EQ(kvexsim::SimCalendarShift(c.day), c.months) << c.day;
}

// Ids shift their four- or three-digit year-month code and carry over year ends, so rb2511 plus 2
// is rb2601. An option keeps its strike, and an id without such a code comes back unchanged. Dates
// clamp the day to the new month's last day, leap years included, and text that is not a date
// passes through as it is.
TEST(SimCalendar, IdsAndDatesMove)
{
    struct Case {
        const char* from;
        int months;
        const char* to;
    };
    const Case ids[] = {
        {"rb2505", 2, "rb2507"},     {"rb2511", 2, "rb2601"},
        {"SR509", 4, "SR601"},       {"m2509-C-3000", 22, "m2707-C-3000"},
        {"IF2506", -6, "IF2412"},    {"sc2506", 0, "sc2506"},
        {"nodigits", 2, "nodigits"}, {"x12345", 2, "x12345"},  // no month code
    };
    for (const Case& c : ids) EXPECT_EQ(kvexsim::SimShiftInstrumentId(c.from, c.months), c.to);
    const Case dates[] = {
        {"2025-05-15", 2, "2025-07-15"},
        {"2025-01-31", 1, "2025-02-28"},
        {"2024-01-31", 1, "2024-02-29"},
        {"2025-11-30", 2, "2026-01-30"},
        {"", 2, ""},
        {"soon", 2, "soon"},
    };
    for (const Case& c : dates) EXPECT_EQ(kvexsim::SimShiftDate(c.from, c.months), c.to);
}

// On every month's first and last day over ten years, every built-in
// instrument is open before the day and expires after it; ids stay unique and
// each position names an instrument of the set.
TEST(SimCalendar, BuiltInInstrumentsAreTradableOnAnyDay)
{
    // The 28th serves as the late day because every month has one.
    for (int y = 2024; y <= 2034; ++y)
        for (int m = 1; m <= 12; ++m)
            for (const char* d : {"01", "28"}) {
                char day[16];
                std::snprintf(day, sizeof day, "%04d-%02d-%s", y, m, d);
                SCOPED_TRACE(day);
                SimConfig config = kvexsim::DefaultSimConfig();
                kvexsim::SimShiftCalendar(config, kvexsim::SimCalendarShift(day));
                // An empty message from CheckSimConfig means the shifted set is consistent.
                EXPECT_EQ(kvexsim::CheckSimConfig(config), "");
                std::set<std::string> ids;
                for (const auto& in : config.instruments) {
                    // Plain string comparison orders these dates correctly because all of them are
                    // zero-padded YYYY-MM-DD.
                    EXPECT_GT(in.expireDate, std::string(day)) << in.id;
                    EXPECT_LE(in.openDate, std::string(day)) << in.id;
                    ids.insert(in.id);
                }
                for (const auto& in : config.instruments) {
                    // Only instruments that carry an underlying, the options, must point at an id
                    // that is still in the shifted set.
                    if (!in.underlying.empty()) {
                        EXPECT_TRUE(ids.count(in.underlying)) << in.id;
                    }
                }
                for (const auto& a : config.accounts)
                    for (const auto& p : a.positions) EXPECT_TRUE(ids.count(p.instrument));
            }
}

TEST(SimCalendar, NamesCarryTheNewMonthAndMarch2025KeepsTheSetAsWritten)
{
    SimConfig config = kvexsim::DefaultSimConfig();
    const SimConfig written = config;
    // A day in March 2025 gives a shift of 0, so the set must come back exactly as written.
    kvexsim::SimShiftCalendar(config, kvexsim::SimCalendarShift("2025-03-14"));
    for (size_t i = 0; i < config.instruments.size(); ++i) {
        EXPECT_EQ(config.instruments[i].id, written.instruments[i].id);
        EXPECT_EQ(config.instruments[i].expireDate, written.instruments[i].expireDate);
    }
    // A further 22 months, applied on top of the already shifted set, moves rb2505 to rb2703: May
    // 2025 plus 22 months is March 2027. The expiry and delivery dates move with it.
    kvexsim::SimShiftCalendar(config, 22);
    for (const auto& in : config.instruments)
        if (in.id == "rb2703") {
            EXPECT_EQ(in.name, "\xC2\xDD\xCE\xC6\xB8\xD6"
                               "2703");  // 螺纹钢2703 in GBK
            EXPECT_EQ(in.expireDate, "2027-03-15");
            EXPECT_EQ(in.deliveryDate, "2027-03-21");
        }
}

}  // namespace
