#include "sim/SimCalendar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace kvexsim {

namespace {

// The month the built-in set is written for, as year * 12 + month - 1.
const int kBuiltInMonth = 2025 * 12 + 2;

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthDays(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// Where the contract month of an id starts and how many digits it has (3 or
// 4); false when the id has none.
bool FindMonthCode(const std::string& id, size_t& at, size_t& len)
{
    size_t i = 0;
    while (i < id.size() && std::isalpha(static_cast<unsigned char>(id[i]))) ++i;
    if (i == 0) return false;
    size_t j = i;
    while (j < id.size() && std::isdigit(static_cast<unsigned char>(id[j]))) ++j;
    if (j - i != 3 && j - i != 4) return false;
    at = i;
    len = j - i;
    const int month = std::atoi(id.substr(j - 2, 2).c_str());
    return month >= 1 && month <= 12;
}

}  // namespace

int SimCalendarShift(const std::string& tradingDay)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(tradingDay.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return 0;
    const int months = y * 12 + m - 1 - kBuiltInMonth;
    return months + (months & 1);  // up to even (two's complement: -3 -> -2)
}

std::string SimShiftDate(const std::string& date, int months)
{
    int y = 0, m = 0, d = 0;
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 ||
        m > 12)
        return date;
    const int total = y * 12 + m - 1 + months;
    y = total / 12;
    m = total % 12 + 1;
    if (d > MonthDays(y, m)) d = MonthDays(y, m);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string SimShiftInstrumentId(const std::string& id, int months)
{
    size_t at = 0, len = 0;
    if (!FindMonthCode(id, at, len)) return id;
    const std::string code = id.substr(at, len);
    // Four digits: YY of this century; three: the year's last digit, in the
    // decade of the built-in set.
    const int year =
        len == 4 ? 2000 + std::atoi(code.substr(0, 2).c_str()) : 2020 + (code[0] - '0');
    const int total = year * 12 + std::atoi(code.substr(len - 2).c_str()) - 1 + months;
    char buf[32];
    if (len == 4)
        std::snprintf(buf, sizeof buf, "%02d%02d", (total / 12) % 100, total % 12 + 1);
    else
        std::snprintf(buf, sizeof buf, "%d%02d", (total / 12) % 10, total % 12 + 1);
    return id.substr(0, at) + buf + id.substr(at + len);
}

void SimShiftCalendar(SimConfig& config, int months)
{
    if (months == 0) return;
    std::map<std::string, std::string> moved;  // old id -> new id
    for (InstrumentConfig& in : config.instruments) {
        const std::string id = SimShiftInstrumentId(in.id, months);
        size_t at = 0, len = 0;
        // The name carries the same month code ("螺纹钢2505"); its digits are
        // ASCII, which no GBK character contains.
        if (FindMonthCode(in.id, at, len)) {
            const std::string oldCode = in.id.substr(at, len), newCode = id.substr(at, len);
            const size_t inName = in.name.find(oldCode);
            if (inName != std::string::npos) in.name.replace(inName, len, newCode);
        }
        moved[in.id] = id;
        in.id = id;
        in.openDate = SimShiftDate(in.openDate, months);
        in.expireDate = SimShiftDate(in.expireDate, months);
        in.deliveryDate = SimShiftDate(in.deliveryDate, months);
    }
    for (InstrumentConfig& in : config.instruments) {
        const auto it = moved.find(in.underlying);
        if (it != moved.end()) in.underlying = it->second;
    }
    for (AccountConfig& a : config.accounts)
        for (PositionConfig& p : a.positions) {
            const auto it = moved.find(p.instrument);
            if (it != moved.end()) p.instrument = it->second;
        }
}

}  // namespace kvexsim
