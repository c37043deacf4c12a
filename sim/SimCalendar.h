// The built-in instruments on any trading day. The built-in set is written as
// of March 2025 (rb2505, m2509, SR509, ...). On another trading day every
// instrument moves by the same whole number of months, an even one so that
// each product keeps the months it lists (odd months stay odd): the ids, the
// names, the open, expiry and delivery dates, the options' underlyings and the
// accounts' earlier positions all move together. So each instrument is still
// the contract it was relative to the day (rb two months ahead, m six), and
// every one expires after the trading day.
#ifndef SIM_SIMCALENDAR_H
#define SIM_SIMCALENDAR_H

#include <string>

#include "sim/SimConfig.h"

namespace kvexsim {

// The months the built-in set moves on tradingDay (YYYY-MM-DD): 0 in March
// 2025, even, and at least the months from March 2025 to the day.
int SimCalendarShift(const std::string& tradingDay);

// A date YYYY-MM-DD moved by months (the day kept, or the month's last day);
// an empty or malformed date is returned as it is.
std::string SimShiftDate(const std::string& date, int months);

// An instrument id with its contract month moved: the first run of four digits
// (YYMM, "rb2505") or three digits (YMM, CZCE's "SR509") after the product
// letters. An id with no such run is returned as it is.
std::string SimShiftInstrumentId(const std::string& id, int months);

// Moves every instrument of config by months, as above.
void SimShiftCalendar(SimConfig& config, int months);

}  // namespace kvexsim

#endif
