// Layout of the public records, compiled as C++11 with only include/ on the
// include path and warnings as errors: the headers stand on their own.
//
// Every offset and size below was worked out by hand from the record tables
// (member order, widths, reserved rows, natural alignment), not read back from
// the structures. Reserved rows are checked too, so that no padding moves.
// Records with an open tail (only their leading members are fixed) are checked
// up to those members and with a lower bound on their size.
#include "ZenkaOrvuTraderApi.h"
#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuExtensions.h"

#include <cstddef>
#include <type_traits>

// The extension functions keep their signatures (their C names are what the
// libraries export).
static_assert(std::is_same<decltype(&ZenkaMdApiSetBusyPoll), int (*)(CZenkaOrvuMdApi*, int)>::value,
              "ZenkaMdApiSetBusyPoll");
// The trader-side extension is checked the same way as the market-data one above. A change to its
// parameters or return type breaks this build instead of surfacing in a client at link or run
// time.
static_assert(std::is_same<decltype(&ZenkaTraderApiSetBusyPoll),
                           int (*)(CZenkaOrvuTraderApi*, int)>::value,
              "ZenkaTraderApiSetBusyPoll");

// Every int member below is taken as 4 bytes on a 4-byte boundary. For example, FrontID of the
// login answer sits at 88 and SessionID at 92.
static_assert(sizeof(int) == 4, "int32 members are int");
// Doubles are taken as 8 bytes on multiples of 8. LimitPrice of the order input is at 96, the
// first multiple of 8 past HedgeFlags, which starts at 91.
static_assert(sizeof(double) == 8, "double members");

// CZenkaOrvuRspInfoField
static_assert(offsetof(CZenkaOrvuRspInfoField, ErrorID) == 0, "CZenkaOrvuRspInfoField::ErrorID");
// ErrorMsg follows the 4-byte ErrorID with no gap.
static_assert(offsetof(CZenkaOrvuRspInfoField, ErrorMsg) == 4, "CZenkaOrvuRspInfoField::ErrorMsg");
// 88 − 4 leaves 84 bytes for ErrorMsg and any tail padding. The int member keeps the size a
// multiple of 4.
static_assert(sizeof(CZenkaOrvuRspInfoField) == 88, "sizeof CZenkaOrvuRspInfoField");

// CZenkaOrvuRspUserLoginField
static_assert(offsetof(CZenkaOrvuRspUserLoginField, TradingDay) == 0, "CZenkaOrvuRspUserLoginField::TradingDay");
// TradingDay and LoginTime start 9 bytes apart, as do the five exchange times below (109, 118,
// 127, 136, 145).
static_assert(offsetof(CZenkaOrvuRspUserLoginField, LoginTime) == 9, "CZenkaOrvuRspUserLoginField::LoginTime");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, BrokerID) == 18, "CZenkaOrvuRspUserLoginField::BrokerID");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, UserID) == 29, "CZenkaOrvuRspUserLoginField::UserID");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, SystemName) == 45, "CZenkaOrvuRspUserLoginField::SystemName");
// SystemName runs from 45 up to 88, a multiple of 4, where the int FrontID begins. A wider
// SystemName would push FrontID and every member after it.
static_assert(offsetof(CZenkaOrvuRspUserLoginField, FrontID) == 88, "CZenkaOrvuRspUserLoginField::FrontID");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, SessionID) == 92, "CZenkaOrvuRspUserLoginField::SessionID");
// MaxOrderRef starts right after the two ints, at 96, and spans 13 bytes up to ExchangeTime1 at
// 109.
static_assert(offsetof(CZenkaOrvuRspUserLoginField, MaxOrderRef) == 96, "CZenkaOrvuRspUserLoginField::MaxOrderRef");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, ExchangeTime1) == 109, "CZenkaOrvuRspUserLoginField::ExchangeTime1");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, ExchangeTime2) == 118, "CZenkaOrvuRspUserLoginField::ExchangeTime2");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, ExchangeTime3) == 127, "CZenkaOrvuRspUserLoginField::ExchangeTime3");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, ExchangeTime4) == 136, "CZenkaOrvuRspUserLoginField::ExchangeTime4");
static_assert(offsetof(CZenkaOrvuRspUserLoginField, ExchangeTime5) == 145, "CZenkaOrvuRspUserLoginField::ExchangeTime5");
// reserved1 holds the 50 bytes from 154 to the size of 204, which is a multiple of 4 as the int
// members require.
static_assert(offsetof(CZenkaOrvuRspUserLoginField, reserved1) == 154, "CZenkaOrvuRspUserLoginField::reserved1");
static_assert(sizeof(CZenkaOrvuRspUserLoginField) == 204, "sizeof CZenkaOrvuRspUserLoginField");

// CZenkaOrvuSettlementInfoConfirmField
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, BrokerID) == 0, "CZenkaOrvuSettlementInfoConfirmField::BrokerID");
// BrokerID spans 11 bytes (0 to 11) and InvestorID 13 bytes (11 to 24). The order, trade and
// account records below open with the same pair.
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, InvestorID) == 11, "CZenkaOrvuSettlementInfoConfirmField::InvestorID");
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, ConfirmDate) == 24, "CZenkaOrvuSettlementInfoConfirmField::ConfirmDate");
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, ConfirmTime) == 33, "CZenkaOrvuSettlementInfoConfirmField::ConfirmTime");
// ConfirmSequence is an int at 44. ConfirmTime starts at 33, and 44 is a multiple of 4 past it, 11
// bytes on.
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, ConfirmSequence) == 44, "CZenkaOrvuSettlementInfoConfirmField::ConfirmSequence");
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, AccountID) == 48, "CZenkaOrvuSettlementInfoConfirmField::AccountID");
// reserved1 is checked as well, so a change in AccountID's width shows up here. It runs from 61 to
// the record's size of 68.
static_assert(offsetof(CZenkaOrvuSettlementInfoConfirmField, reserved1) == 61, "CZenkaOrvuSettlementInfoConfirmField::reserved1");
static_assert(sizeof(CZenkaOrvuSettlementInfoConfirmField) == 68, "sizeof CZenkaOrvuSettlementInfoConfirmField");

// CZenkaOrvuInputOrderField
static_assert(offsetof(CZenkaOrvuInputOrderField, BrokerID) == 0, "CZenkaOrvuInputOrderField::BrokerID");
static_assert(offsetof(CZenkaOrvuInputOrderField, InvestorID) == 11, "CZenkaOrvuInputOrderField::InvestorID");
static_assert(offsetof(CZenkaOrvuInputOrderField, reserved1) == 24, "CZenkaOrvuInputOrderField::reserved1");
// reserved1 fills the 31 bytes from 24 to 55, where OrderRef begins. OrderRef then spans 13 bytes
// up to UserID at 68, and UserID spans 16 bytes up to 84.
static_assert(offsetof(CZenkaOrvuInputOrderField, OrderRef) == 55, "CZenkaOrvuInputOrderField::OrderRef");
static_assert(offsetof(CZenkaOrvuInputOrderField, UserID) == 68, "CZenkaOrvuInputOrderField::UserID");
// PriceType and Direction are single bytes at 84 and 85. OffsetFlags starts right after at 86 and
// spans 5 bytes to HedgeFlags at 91.
static_assert(offsetof(CZenkaOrvuInputOrderField, PriceType) == 84, "CZenkaOrvuInputOrderField::PriceType");
static_assert(offsetof(CZenkaOrvuInputOrderField, Direction) == 85, "CZenkaOrvuInputOrderField::Direction");
static_assert(offsetof(CZenkaOrvuInputOrderField, OffsetFlags) == 86, "CZenkaOrvuInputOrderField::OffsetFlags");
static_assert(offsetof(CZenkaOrvuInputOrderField, HedgeFlags) == 91, "CZenkaOrvuInputOrderField::HedgeFlags");
// LimitPrice, a double, sits at 96, the first multiple of 8 past HedgeFlags' start at 91.
// HedgeFlags and any padding share those 5 bytes.
static_assert(offsetof(CZenkaOrvuInputOrderField, LimitPrice) == 96, "CZenkaOrvuInputOrderField::LimitPrice");
static_assert(offsetof(CZenkaOrvuInputOrderField, Volume) == 104, "CZenkaOrvuInputOrderField::Volume");
static_assert(offsetof(CZenkaOrvuInputOrderField, TimeCondition) == 108, "CZenkaOrvuInputOrderField::TimeCondition");
static_assert(offsetof(CZenkaOrvuInputOrderField, GoodTillDate) == 109, "CZenkaOrvuInputOrderField::GoodTillDate");
static_assert(offsetof(CZenkaOrvuInputOrderField, VolumeCondition) == 118, "CZenkaOrvuInputOrderField::VolumeCondition");
// VolumeCondition at 118 and the int MinVolume at 120 leave 2 bytes between them, because 120 is
// the first multiple of 4 at or after 119.
static_assert(offsetof(CZenkaOrvuInputOrderField, MinVolume) == 120, "CZenkaOrvuInputOrderField::MinVolume");
static_assert(offsetof(CZenkaOrvuInputOrderField, TriggerCondition) == 124, "CZenkaOrvuInputOrderField::TriggerCondition");
static_assert(offsetof(CZenkaOrvuInputOrderField, reserved2) == 125, "CZenkaOrvuInputOrderField::reserved2");
// reserved2 runs from 125 to 136 (11 bytes), where the int CloseReason starts. AutoSuspend follows
// 4 bytes later at 140.
static_assert(offsetof(CZenkaOrvuInputOrderField, CloseReason) == 136, "CZenkaOrvuInputOrderField::CloseReason");
static_assert(offsetof(CZenkaOrvuInputOrderField, AutoSuspend) == 140, "CZenkaOrvuInputOrderField::AutoSuspend");
static_assert(offsetof(CZenkaOrvuInputOrderField, reserved3) == 144, "CZenkaOrvuInputOrderField::reserved3");
// reserved3's 24 bytes (144 to 168) keep RequestID at 168, its offset in the order record too. The
// leading members of the two records sit at the same offsets up to here.
static_assert(offsetof(CZenkaOrvuInputOrderField, RequestID) == 168, "CZenkaOrvuInputOrderField::RequestID");
static_assert(offsetof(CZenkaOrvuInputOrderField, ForcedByUser) == 172, "CZenkaOrvuInputOrderField::ForcedByUser");
static_assert(offsetof(CZenkaOrvuInputOrderField, reserved4) == 176, "CZenkaOrvuInputOrderField::reserved4");
// ExchangeID starts at 180, after the 4 bytes of reserved4. From here the members run back to back
// with spans of 9, 17, 17, 11, 16 and 21 bytes, reaching InstrumentID at 271.
static_assert(offsetof(CZenkaOrvuInputOrderField, ExchangeID) == 180, "CZenkaOrvuInputOrderField::ExchangeID");
static_assert(offsetof(CZenkaOrvuInputOrderField, InvestorUnit) == 189, "CZenkaOrvuInputOrderField::InvestorUnit");
static_assert(offsetof(CZenkaOrvuInputOrderField, reserved5) == 206, "CZenkaOrvuInputOrderField::reserved5");
static_assert(offsetof(CZenkaOrvuInputOrderField, ClientID) == 223, "CZenkaOrvuInputOrderField::ClientID");
static_assert(offsetof(CZenkaOrvuInputOrderField, reserved6) == 234, "CZenkaOrvuInputOrderField::reserved6");
static_assert(offsetof(CZenkaOrvuInputOrderField, MacAddress) == 250, "CZenkaOrvuInputOrderField::MacAddress");
// InstrumentID spans 81 bytes, 271 to 352, the same span its offsets show in most records here.
static_assert(offsetof(CZenkaOrvuInputOrderField, InstrumentID) == 271, "CZenkaOrvuInputOrderField::InstrumentID");
static_assert(offsetof(CZenkaOrvuInputOrderField, IPAddress) == 352, "CZenkaOrvuInputOrderField::IPAddress");
// IPAddress and tail padding take the 40 bytes from 352 to 392. 392 is 49 × 8, a multiple of 8 as
// the double LimitPrice requires.
static_assert(sizeof(CZenkaOrvuInputOrderField) == 392, "sizeof CZenkaOrvuInputOrderField");

// CZenkaOrvuInputOrderActionField
static_assert(offsetof(CZenkaOrvuInputOrderActionField, BrokerID) == 0, "CZenkaOrvuInputOrderActionField::BrokerID");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, InvestorID) == 11, "CZenkaOrvuInputOrderActionField::InvestorID");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, reserved1) == 24, "CZenkaOrvuInputOrderActionField::reserved1");
// Here reserved1 is only 4 bytes (24 to 28), so OrderRef sits at 28, not at 55 as in the order
// input.
static_assert(offsetof(CZenkaOrvuInputOrderActionField, OrderRef) == 28, "CZenkaOrvuInputOrderActionField::OrderRef");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, reserved2) == 41, "CZenkaOrvuInputOrderActionField::reserved2");
// reserved2 spans 41 to 48 and puts the int FrontID on a multiple of 4. SessionID follows at 52,
// and ExchangeID at 56.
static_assert(offsetof(CZenkaOrvuInputOrderActionField, FrontID) == 48, "CZenkaOrvuInputOrderActionField::FrontID");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, SessionID) == 52, "CZenkaOrvuInputOrderActionField::SessionID");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, ExchangeID) == 56, "CZenkaOrvuInputOrderActionField::ExchangeID");
// OrderSysID spans 21 bytes (65 to 86), and ActionFlag is the single byte at 86.
static_assert(offsetof(CZenkaOrvuInputOrderActionField, OrderSysID) == 65, "CZenkaOrvuInputOrderActionField::OrderSysID");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, ActionFlag) == 86, "CZenkaOrvuInputOrderActionField::ActionFlag");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, reserved3) == 87, "CZenkaOrvuInputOrderActionField::reserved3");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, UserID) == 100, "CZenkaOrvuInputOrderActionField::UserID");
// reserved4 is the long gap of 85 bytes, from 116 to 201, between UserID's 16 bytes and
// InstrumentID.
static_assert(offsetof(CZenkaOrvuInputOrderActionField, reserved4) == 116, "CZenkaOrvuInputOrderActionField::reserved4");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, InstrumentID) == 201, "CZenkaOrvuInputOrderActionField::InstrumentID");
static_assert(offsetof(CZenkaOrvuInputOrderActionField, reserved5) == 282, "CZenkaOrvuInputOrderActionField::reserved5");
// InstrumentID's 81 bytes end at 282, and reserved5 takes the last 38 bytes up to 320.
static_assert(sizeof(CZenkaOrvuInputOrderActionField) == 320, "sizeof CZenkaOrvuInputOrderActionField");

// CZenkaOrvuOrderField
static_assert(offsetof(CZenkaOrvuOrderField, BrokerID) == 0, "CZenkaOrvuOrderField::BrokerID");
// Every offset from BrokerID up to RequestID at 168 equals the one in the order input record, so
// the two blocks can be compared line by line.
static_assert(offsetof(CZenkaOrvuOrderField, InvestorID) == 11, "CZenkaOrvuOrderField::InvestorID");
static_assert(offsetof(CZenkaOrvuOrderField, reserved1) == 24, "CZenkaOrvuOrderField::reserved1");
static_assert(offsetof(CZenkaOrvuOrderField, OrderRef) == 55, "CZenkaOrvuOrderField::OrderRef");
static_assert(offsetof(CZenkaOrvuOrderField, UserID) == 68, "CZenkaOrvuOrderField::UserID");
static_assert(offsetof(CZenkaOrvuOrderField, PriceType) == 84, "CZenkaOrvuOrderField::PriceType");
static_assert(offsetof(CZenkaOrvuOrderField, Direction) == 85, "CZenkaOrvuOrderField::Direction");
static_assert(offsetof(CZenkaOrvuOrderField, OffsetFlags) == 86, "CZenkaOrvuOrderField::OffsetFlags");
static_assert(offsetof(CZenkaOrvuOrderField, HedgeFlags) == 91, "CZenkaOrvuOrderField::HedgeFlags");
static_assert(offsetof(CZenkaOrvuOrderField, LimitPrice) == 96, "CZenkaOrvuOrderField::LimitPrice");
static_assert(offsetof(CZenkaOrvuOrderField, Volume) == 104, "CZenkaOrvuOrderField::Volume");
static_assert(offsetof(CZenkaOrvuOrderField, TimeCondition) == 108, "CZenkaOrvuOrderField::TimeCondition");
static_assert(offsetof(CZenkaOrvuOrderField, GoodTillDate) == 109, "CZenkaOrvuOrderField::GoodTillDate");
static_assert(offsetof(CZenkaOrvuOrderField, VolumeCondition) == 118, "CZenkaOrvuOrderField::VolumeCondition");
static_assert(offsetof(CZenkaOrvuOrderField, MinVolume) == 120, "CZenkaOrvuOrderField::MinVolume");
static_assert(offsetof(CZenkaOrvuOrderField, TriggerCondition) == 124, "CZenkaOrvuOrderField::TriggerCondition");
static_assert(offsetof(CZenkaOrvuOrderField, reserved2) == 125, "CZenkaOrvuOrderField::reserved2");
static_assert(offsetof(CZenkaOrvuOrderField, CloseReason) == 136, "CZenkaOrvuOrderField::CloseReason");
static_assert(offsetof(CZenkaOrvuOrderField, AutoSuspend) == 140, "CZenkaOrvuOrderField::AutoSuspend");
static_assert(offsetof(CZenkaOrvuOrderField, reserved3) == 144, "CZenkaOrvuOrderField::reserved3");
static_assert(offsetof(CZenkaOrvuOrderField, RequestID) == 168, "CZenkaOrvuOrderField::RequestID");
// Past RequestID the record differs from the order input: OrderID at 172 spans 13 bytes up to
// ExchangeID at 185.
static_assert(offsetof(CZenkaOrvuOrderField, OrderID) == 172, "CZenkaOrvuOrderField::OrderID");
static_assert(offsetof(CZenkaOrvuOrderField, ExchangeID) == 185, "CZenkaOrvuOrderField::ExchangeID");
static_assert(offsetof(CZenkaOrvuOrderField, reserved4) == 194, "CZenkaOrvuOrderField::reserved4");
static_assert(offsetof(CZenkaOrvuOrderField, ClientID) == 205, "CZenkaOrvuOrderField::ClientID");
static_assert(offsetof(CZenkaOrvuOrderField, reserved5) == 216, "CZenkaOrvuOrderField::reserved5");
static_assert(offsetof(CZenkaOrvuOrderField, AccountID) == 247, "CZenkaOrvuOrderField::AccountID");
static_assert(offsetof(CZenkaOrvuOrderField, reserved6) == 268, "CZenkaOrvuOrderField::reserved6");
// AccountID spans 21 bytes up to 268, and reserved6 fills 4 bytes so OrderSubmitStatus lands at
// 272. reserved7 then covers 273 to 280, before TradingDay.
static_assert(offsetof(CZenkaOrvuOrderField, OrderSubmitStatus) == 272, "CZenkaOrvuOrderField::OrderSubmitStatus");
static_assert(offsetof(CZenkaOrvuOrderField, reserved7) == 273, "CZenkaOrvuOrderField::reserved7");
static_assert(offsetof(CZenkaOrvuOrderField, TradingDay) == 280, "CZenkaOrvuOrderField::TradingDay");
static_assert(offsetof(CZenkaOrvuOrderField, reserved8) == 289, "CZenkaOrvuOrderField::reserved8");
// OrderSysID at 296 spans 21 bytes, which leaves reserved9 as the single byte at 317 and
// OrderStatus at 318.
static_assert(offsetof(CZenkaOrvuOrderField, OrderSysID) == 296, "CZenkaOrvuOrderField::OrderSysID");
static_assert(offsetof(CZenkaOrvuOrderField, reserved9) == 317, "CZenkaOrvuOrderField::reserved9");
static_assert(offsetof(CZenkaOrvuOrderField, OrderStatus) == 318, "CZenkaOrvuOrderField::OrderStatus");
// The int VolumeTraded sits at 320, two bytes after OrderStatus. VolumeLeft follows at 324.
static_assert(offsetof(CZenkaOrvuOrderField, VolumeTraded) == 320, "CZenkaOrvuOrderField::VolumeTraded");
static_assert(offsetof(CZenkaOrvuOrderField, VolumeLeft) == 324, "CZenkaOrvuOrderField::VolumeLeft");
// InsertDate and InsertTime take 9 bytes each, 328 to 346. reserved10 then spans 18 bytes to
// UpdateTime at 364.
static_assert(offsetof(CZenkaOrvuOrderField, InsertDate) == 328, "CZenkaOrvuOrderField::InsertDate");
static_assert(offsetof(CZenkaOrvuOrderField, InsertTime) == 337, "CZenkaOrvuOrderField::InsertTime");
static_assert(offsetof(CZenkaOrvuOrderField, reserved10) == 346, "CZenkaOrvuOrderField::reserved10");
static_assert(offsetof(CZenkaOrvuOrderField, UpdateTime) == 364, "CZenkaOrvuOrderField::UpdateTime");
// reserved11 covers 47 bytes, 373 to 420, so FrontID and SessionID are ints at 420 and 424.
static_assert(offsetof(CZenkaOrvuOrderField, reserved11) == 373, "CZenkaOrvuOrderField::reserved11");
static_assert(offsetof(CZenkaOrvuOrderField, FrontID) == 420, "CZenkaOrvuOrderField::FrontID");
static_assert(offsetof(CZenkaOrvuOrderField, SessionID) == 424, "CZenkaOrvuOrderField::SessionID");
static_assert(offsetof(CZenkaOrvuOrderField, UserProductInfo) == 428, "CZenkaOrvuOrderField::UserProductInfo");
// UserProductInfo spans 11 bytes to StatusMsg at 439, and StatusMsg spans 81 bytes to the int
// ForcedByUser at 520.
static_assert(offsetof(CZenkaOrvuOrderField, StatusMsg) == 439, "CZenkaOrvuOrderField::StatusMsg");
static_assert(offsetof(CZenkaOrvuOrderField, ForcedByUser) == 520, "CZenkaOrvuOrderField::ForcedByUser");
static_assert(offsetof(CZenkaOrvuOrderField, reserved12) == 524, "CZenkaOrvuOrderField::reserved12");
static_assert(offsetof(CZenkaOrvuOrderField, OrderSequence) == 540, "CZenkaOrvuOrderField::OrderSequence");
// After the int OrderSequence at 540, reserved13 spans 41 bytes from 544 to 585, where
// InvestorUnit begins.
static_assert(offsetof(CZenkaOrvuOrderField, reserved13) == 544, "CZenkaOrvuOrderField::reserved13");
static_assert(offsetof(CZenkaOrvuOrderField, InvestorUnit) == 585, "CZenkaOrvuOrderField::InvestorUnit");
static_assert(offsetof(CZenkaOrvuOrderField, reserved14) == 602, "CZenkaOrvuOrderField::reserved14");
static_assert(offsetof(CZenkaOrvuOrderField, MacAddress) == 635, "CZenkaOrvuOrderField::MacAddress");
// From InstrumentID at 656, the two instrument ids and IPAddress start 81 bytes apart: 656, 737
// and 818.
static_assert(offsetof(CZenkaOrvuOrderField, InstrumentID) == 656, "CZenkaOrvuOrderField::InstrumentID");
static_assert(offsetof(CZenkaOrvuOrderField, ExchangeInstrumentID) == 737, "CZenkaOrvuOrderField::ExchangeInstrumentID");
static_assert(offsetof(CZenkaOrvuOrderField, IPAddress) == 818, "CZenkaOrvuOrderField::IPAddress");
// The last 38 bytes, 818 to 856, hold IPAddress and any padding. 856 is 107 × 8, so the size stays
// a multiple of 8 for the doubles.
static_assert(sizeof(CZenkaOrvuOrderField) == 856, "sizeof CZenkaOrvuOrderField");

// CZenkaOrvuTradeField
static_assert(offsetof(CZenkaOrvuTradeField, BrokerID) == 0, "CZenkaOrvuTradeField::BrokerID");
// Up to UserID at 68 the offsets equal those of the order records. After it, ExchangeID begins at
// 84, right after UserID's 16 bytes.
static_assert(offsetof(CZenkaOrvuTradeField, InvestorID) == 11, "CZenkaOrvuTradeField::InvestorID");
static_assert(offsetof(CZenkaOrvuTradeField, reserved1) == 24, "CZenkaOrvuTradeField::reserved1");
static_assert(offsetof(CZenkaOrvuTradeField, OrderRef) == 55, "CZenkaOrvuTradeField::OrderRef");
static_assert(offsetof(CZenkaOrvuTradeField, UserID) == 68, "CZenkaOrvuTradeField::UserID");
static_assert(offsetof(CZenkaOrvuTradeField, ExchangeID) == 84, "CZenkaOrvuTradeField::ExchangeID");
static_assert(offsetof(CZenkaOrvuTradeField, MatchID) == 93, "CZenkaOrvuTradeField::MatchID");
// MatchID spans 21 bytes (93 to 114). Direction is one byte, and OrderSysID starts right after it
// at 115.
static_assert(offsetof(CZenkaOrvuTradeField, Direction) == 114, "CZenkaOrvuTradeField::Direction");
static_assert(offsetof(CZenkaOrvuTradeField, OrderSysID) == 115, "CZenkaOrvuTradeField::OrderSysID");
static_assert(offsetof(CZenkaOrvuTradeField, reserved2) == 136, "CZenkaOrvuTradeField::reserved2");
static_assert(offsetof(CZenkaOrvuTradeField, ClientID) == 147, "CZenkaOrvuTradeField::ClientID");
static_assert(offsetof(CZenkaOrvuTradeField, reserved3) == 158, "CZenkaOrvuTradeField::reserved3");
// reserved3 covers 32 bytes, 158 to 190. OffsetFlag and HedgeFlag are single bytes at 190 and 191,
// which brings Price to 192, already a multiple of 8, with no padding.
static_assert(offsetof(CZenkaOrvuTradeField, OffsetFlag) == 190, "CZenkaOrvuTradeField::OffsetFlag");
static_assert(offsetof(CZenkaOrvuTradeField, HedgeFlag) == 191, "CZenkaOrvuTradeField::HedgeFlag");
static_assert(offsetof(CZenkaOrvuTradeField, Price) == 192, "CZenkaOrvuTradeField::Price");
static_assert(offsetof(CZenkaOrvuTradeField, Volume) == 200, "CZenkaOrvuTradeField::Volume");
// MatchDate and MatchTime take 9 bytes each (204 to 222), after the int Volume at 200.
static_assert(offsetof(CZenkaOrvuTradeField, MatchDate) == 204, "CZenkaOrvuTradeField::MatchDate");
static_assert(offsetof(CZenkaOrvuTradeField, MatchTime) == 213, "CZenkaOrvuTradeField::MatchTime");
static_assert(offsetof(CZenkaOrvuTradeField, TradeType) == 222, "CZenkaOrvuTradeField::TradeType");
// reserved4 is the single byte at 223, and AccountID spans from 224 to OrderID at 245.
static_assert(offsetof(CZenkaOrvuTradeField, reserved4) == 223, "CZenkaOrvuTradeField::reserved4");
static_assert(offsetof(CZenkaOrvuTradeField, AccountID) == 224, "CZenkaOrvuTradeField::AccountID");
static_assert(offsetof(CZenkaOrvuTradeField, OrderID) == 245, "CZenkaOrvuTradeField::OrderID");
static_assert(offsetof(CZenkaOrvuTradeField, reserved5) == 258, "CZenkaOrvuTradeField::reserved5");
// reserved5 spans 38 bytes, 258 to 296, before TradingDay. reserved6 covers 305 to 312, so the int
// OrderSequence lands at 312.
static_assert(offsetof(CZenkaOrvuTradeField, TradingDay) == 296, "CZenkaOrvuTradeField::TradingDay");
static_assert(offsetof(CZenkaOrvuTradeField, reserved6) == 305, "CZenkaOrvuTradeField::reserved6");
static_assert(offsetof(CZenkaOrvuTradeField, OrderSequence) == 312, "CZenkaOrvuTradeField::OrderSequence");
static_assert(offsetof(CZenkaOrvuTradeField, reserved7) == 316, "CZenkaOrvuTradeField::reserved7");
// reserved7 is the single byte at 316, and InvestorUnit spans 17 bytes, 317 to 334.
static_assert(offsetof(CZenkaOrvuTradeField, InvestorUnit) == 317, "CZenkaOrvuTradeField::InvestorUnit");
static_assert(offsetof(CZenkaOrvuTradeField, InstrumentID) == 334, "CZenkaOrvuTradeField::InstrumentID");
static_assert(offsetof(CZenkaOrvuTradeField, ExchangeInstrumentID) == 415, "CZenkaOrvuTradeField::ExchangeInstrumentID");
// If ExchangeInstrumentID spans the 81 bytes its offsets show elsewhere, it ends at exactly 496
// and the record has no tail padding.
static_assert(sizeof(CZenkaOrvuTradeField) == 496, "sizeof CZenkaOrvuTradeField");

// CZenkaOrvuInvestorPositionField
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved1) == 0, "CZenkaOrvuInvestorPositionField::reserved1");
// This record opens with reserved1 over 31 bytes, so BrokerID is at 31 here, not 0, and InvestorID
// at 42.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, BrokerID) == 31, "CZenkaOrvuInvestorPositionField::BrokerID");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, InvestorID) == 42, "CZenkaOrvuInvestorPositionField::InvestorID");
// PositionDirection, HedgeFlag and PositionDate start at 55, 56 and 57. The int PreQty at 60
// limits PositionDate and any padding to 3 bytes.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, PositionDirection) == 55, "CZenkaOrvuInvestorPositionField::PositionDirection");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, HedgeFlag) == 56, "CZenkaOrvuInvestorPositionField::HedgeFlag");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, PositionDate) == 57, "CZenkaOrvuInvestorPositionField::PositionDate");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, PreQty) == 60, "CZenkaOrvuInvestorPositionField::PreQty");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, Qty) == 64, "CZenkaOrvuInvestorPositionField::Qty");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, LongFrozen) == 68, "CZenkaOrvuInvestorPositionField::LongFrozen");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, ShortFrozen) == 72, "CZenkaOrvuInvestorPositionField::ShortFrozen");
// ShortFrozen is the fourth int from PreQty (60, 64, 68, 72). Four bytes of padding bring the
// double LongFrozenAmount to 80.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, LongFrozenAmount) == 80, "CZenkaOrvuInvestorPositionField::LongFrozenAmount");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, ShortFrozenAmount) == 88, "CZenkaOrvuInvestorPositionField::ShortFrozenAmount");
// OpenVolume and CloseVolume are two ints sharing one 8-byte slot (96 and 100), so OpenAmount
// keeps to the 8-byte grid at 104.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, OpenVolume) == 96, "CZenkaOrvuInvestorPositionField::OpenVolume");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, CloseVolume) == 100, "CZenkaOrvuInvestorPositionField::CloseVolume");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, OpenAmount) == 104, "CZenkaOrvuInvestorPositionField::OpenAmount");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, CloseAmount) == 112, "CZenkaOrvuInvestorPositionField::CloseAmount");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, Cost) == 120, "CZenkaOrvuInvestorPositionField::Cost");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, PreMargin) == 128, "CZenkaOrvuInvestorPositionField::PreMargin");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, Margin) == 136, "CZenkaOrvuInvestorPositionField::Margin");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, FrozenMargin) == 144, "CZenkaOrvuInvestorPositionField::FrozenMargin");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, FrozenCash) == 152, "CZenkaOrvuInvestorPositionField::FrozenCash");
// reserved2 and reserved3 are 8-byte slots at 160 and 176, one on each side of CashIn at 168,
// ahead of ClosedPL at 184.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved2) == 160, "CZenkaOrvuInvestorPositionField::reserved2");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, CashIn) == 168, "CZenkaOrvuInvestorPositionField::CashIn");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved3) == 176, "CZenkaOrvuInvestorPositionField::reserved3");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, ClosedPL) == 184, "CZenkaOrvuInvestorPositionField::ClosedPL");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, FloatingPL) == 192, "CZenkaOrvuInvestorPositionField::FloatingPL");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, PreSettle) == 200, "CZenkaOrvuInvestorPositionField::PreSettle");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, SettlePrice) == 208, "CZenkaOrvuInvestorPositionField::SettlePrice");
// TradingDay starts at 216 and OpenCost at 232, so TradingDay and its padding share 16 bytes.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, TradingDay) == 216, "CZenkaOrvuInvestorPositionField::TradingDay");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, OpenCost) == 232, "CZenkaOrvuInvestorPositionField::OpenCost");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, ExchangeMargin) == 240, "CZenkaOrvuInvestorPositionField::ExchangeMargin");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved4) == 248, "CZenkaOrvuInvestorPositionField::reserved4");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, CloseProfitByDate) == 264, "CZenkaOrvuInvestorPositionField::CloseProfitByDate");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, CloseProfitByTrade) == 272, "CZenkaOrvuInvestorPositionField::CloseProfitByTrade");
// TodayQty at 280 is followed by MarginRateByMoney at 288, so the int and 4 bytes of padding take
// one 8-byte slot.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, TodayQty) == 280, "CZenkaOrvuInvestorPositionField::TodayQty");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, MarginRateByMoney) == 288, "CZenkaOrvuInvestorPositionField::MarginRateByMoney");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, MarginRateByVolume) == 296, "CZenkaOrvuInvestorPositionField::MarginRateByVolume");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved5) == 304, "CZenkaOrvuInvestorPositionField::reserved5");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, ExchangeID) == 324, "CZenkaOrvuInvestorPositionField::ExchangeID");
// ExchangeID spans 324 to 333. reserved6 covers 27 bytes so that PositionCostOffset lands on the
// 8-byte boundary at 360.
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved6) == 333, "CZenkaOrvuInvestorPositionField::reserved6");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, PositionCostOffset) == 360, "CZenkaOrvuInvestorPositionField::PositionCostOffset");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, reserved7) == 368, "CZenkaOrvuInvestorPositionField::reserved7");
static_assert(offsetof(CZenkaOrvuInvestorPositionField, InstrumentID) == 384, "CZenkaOrvuInvestorPositionField::InstrumentID");
// If InstrumentID at 384 takes the 81 bytes it spans elsewhere, it ends at 465, and the size 472
// is the next multiple of 8.
static_assert(sizeof(CZenkaOrvuInvestorPositionField) == 472, "sizeof CZenkaOrvuInvestorPositionField");

// CZenkaOrvuInvestorPositionDetailField
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, reserved1) == 0, "CZenkaOrvuInvestorPositionDetailField::reserved1");
// The opening matches the position record: 31 reserved bytes, then BrokerID at 31 and InvestorID
// at 42.
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, BrokerID) == 31, "CZenkaOrvuInvestorPositionDetailField::BrokerID");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, InvestorID) == 42, "CZenkaOrvuInvestorPositionDetailField::InvestorID");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, HedgeFlag) == 55, "CZenkaOrvuInvestorPositionDetailField::HedgeFlag");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, Direction) == 56, "CZenkaOrvuInvestorPositionDetailField::Direction");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, OpenDate) == 57, "CZenkaOrvuInvestorPositionDetailField::OpenDate");
// MatchID starts at 66, after the 9 bytes of OpenDate. QtyLeft at 88 is an int, so MatchID and
// padding fill 22 bytes.
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, MatchID) == 66, "CZenkaOrvuInvestorPositionDetailField::MatchID");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, QtyLeft) == 88, "CZenkaOrvuInvestorPositionDetailField::QtyLeft");
// CreatePrice, a double at 96, leaves 4 bytes of padding after QtyLeft (92 to 96).
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, CreatePrice) == 96, "CZenkaOrvuInvestorPositionDetailField::CreatePrice");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, TradingDay) == 104, "CZenkaOrvuInvestorPositionDetailField::TradingDay");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, reserved2) == 113, "CZenkaOrvuInvestorPositionDetailField::reserved2");
// TradeType is the single byte at 120, between reserved2 (113 to 120) and reserved3 (121 to 152).
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, TradeType) == 120, "CZenkaOrvuInvestorPositionDetailField::TradeType");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, reserved3) == 121, "CZenkaOrvuInvestorPositionDetailField::reserved3");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, ExchangeID) == 152, "CZenkaOrvuInvestorPositionDetailField::ExchangeID");
// ExchangeID and padding span 16 bytes, 152 to 168. From CloseProfitByDate at 168 to CloseAmount
// at 256, twelve members follow 8 bytes apart.
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, CloseProfitByDate) == 168, "CZenkaOrvuInvestorPositionDetailField::CloseProfitByDate");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, CloseProfitByTrade) == 176, "CZenkaOrvuInvestorPositionDetailField::CloseProfitByTrade");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, PositionProfitByDate) == 184, "CZenkaOrvuInvestorPositionDetailField::PositionProfitByDate");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, PositionProfitByTrade) == 192, "CZenkaOrvuInvestorPositionDetailField::PositionProfitByTrade");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, Margin) == 200, "CZenkaOrvuInvestorPositionDetailField::Margin");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, ExchangeMargin) == 208, "CZenkaOrvuInvestorPositionDetailField::ExchangeMargin");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, MarginRateByMoney) == 216, "CZenkaOrvuInvestorPositionDetailField::MarginRateByMoney");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, MarginRateByVolume) == 224, "CZenkaOrvuInvestorPositionDetailField::MarginRateByVolume");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, PreSettle) == 232, "CZenkaOrvuInvestorPositionDetailField::PreSettle");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, SettlePrice) == 240, "CZenkaOrvuInvestorPositionDetailField::SettlePrice");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, CloseVolume) == 248, "CZenkaOrvuInvestorPositionDetailField::CloseVolume");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, CloseAmount) == 256, "CZenkaOrvuInvestorPositionDetailField::CloseAmount");
// TimeFirstVolume is an int at 264. InvestorUnit starts right after at 268 and spans 17 bytes to
// the one-byte reserved4 at 285.
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, TimeFirstVolume) == 264, "CZenkaOrvuInvestorPositionDetailField::TimeFirstVolume");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, InvestorUnit) == 268, "CZenkaOrvuInvestorPositionDetailField::InvestorUnit");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, reserved4) == 285, "CZenkaOrvuInvestorPositionDetailField::reserved4");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, InstrumentID) == 286, "CZenkaOrvuInvestorPositionDetailField::InstrumentID");
static_assert(offsetof(CZenkaOrvuInvestorPositionDetailField, reserved5) == 367, "CZenkaOrvuInvestorPositionDetailField::reserved5");
// InstrumentID spans 286 to 367, and reserved5 takes the last 81 bytes up to 448.
static_assert(sizeof(CZenkaOrvuInvestorPositionDetailField) == 448, "sizeof CZenkaOrvuInvestorPositionDetailField");

// CZenkaOrvuTradingAccountField
static_assert(offsetof(CZenkaOrvuTradingAccountField, BrokerID) == 0, "CZenkaOrvuTradingAccountField::BrokerID");
static_assert(offsetof(CZenkaOrvuTradingAccountField, AccountID) == 11, "CZenkaOrvuTradingAccountField::AccountID");
// reserved1 takes 24 bytes, 24 to 48, which also puts LastBalance on an 8-byte boundary.
static_assert(offsetof(CZenkaOrvuTradingAccountField, reserved1) == 24, "CZenkaOrvuTradingAccountField::reserved1");
static_assert(offsetof(CZenkaOrvuTradingAccountField, LastBalance) == 48, "CZenkaOrvuTradingAccountField::LastBalance");
static_assert(offsetof(CZenkaOrvuTradingAccountField, reserved2) == 56, "CZenkaOrvuTradingAccountField::reserved2");
// reserved2 covers 56 to 80. From InAmount on, twelve doubles follow 8 bytes apart, up to
// FreeBalance at 168.
static_assert(offsetof(CZenkaOrvuTradingAccountField, InAmount) == 80, "CZenkaOrvuTradingAccountField::InAmount");
static_assert(offsetof(CZenkaOrvuTradingAccountField, OutAmount) == 88, "CZenkaOrvuTradingAccountField::OutAmount");
static_assert(offsetof(CZenkaOrvuTradingAccountField, FrozenMargin) == 96, "CZenkaOrvuTradingAccountField::FrozenMargin");
static_assert(offsetof(CZenkaOrvuTradingAccountField, FrozenCash) == 104, "CZenkaOrvuTradingAccountField::FrozenCash");
static_assert(offsetof(CZenkaOrvuTradingAccountField, FeeFrozen) == 112, "CZenkaOrvuTradingAccountField::FeeFrozen");
static_assert(offsetof(CZenkaOrvuTradingAccountField, Margin) == 120, "CZenkaOrvuTradingAccountField::Margin");
static_assert(offsetof(CZenkaOrvuTradingAccountField, CashIn) == 128, "CZenkaOrvuTradingAccountField::CashIn");
static_assert(offsetof(CZenkaOrvuTradingAccountField, Fee) == 136, "CZenkaOrvuTradingAccountField::Fee");
static_assert(offsetof(CZenkaOrvuTradingAccountField, ClosedPL) == 144, "CZenkaOrvuTradingAccountField::ClosedPL");
static_assert(offsetof(CZenkaOrvuTradingAccountField, FloatingPL) == 152, "CZenkaOrvuTradingAccountField::FloatingPL");
static_assert(offsetof(CZenkaOrvuTradingAccountField, FloatBalance) == 160, "CZenkaOrvuTradingAccountField::FloatBalance");
static_assert(offsetof(CZenkaOrvuTradingAccountField, FreeBalance) == 168, "CZenkaOrvuTradingAccountField::FreeBalance");
static_assert(offsetof(CZenkaOrvuTradingAccountField, reserved3) == 176, "CZenkaOrvuTradingAccountField::reserved3");
// TradingDay at 192 follows reserved3's 16 bytes. reserved4 then runs from 201 to 216, which puts
// ReservedAmount on an 8-byte boundary.
static_assert(offsetof(CZenkaOrvuTradingAccountField, TradingDay) == 192, "CZenkaOrvuTradingAccountField::TradingDay");
static_assert(offsetof(CZenkaOrvuTradingAccountField, reserved4) == 201, "CZenkaOrvuTradingAccountField::reserved4");
static_assert(offsetof(CZenkaOrvuTradingAccountField, ReservedAmount) == 216, "CZenkaOrvuTradingAccountField::ReservedAmount");
static_assert(offsetof(CZenkaOrvuTradingAccountField, reserved5) == 224, "CZenkaOrvuTradingAccountField::reserved5");
// CurrencyID at 256 spans 4 bytes, and reserved6 holds the last 140 bytes, 260 to 400.
static_assert(offsetof(CZenkaOrvuTradingAccountField, CurrencyID) == 256, "CZenkaOrvuTradingAccountField::CurrencyID");
static_assert(offsetof(CZenkaOrvuTradingAccountField, reserved6) == 260, "CZenkaOrvuTradingAccountField::reserved6");
static_assert(sizeof(CZenkaOrvuTradingAccountField) == 400, "sizeof CZenkaOrvuTradingAccountField");

// CZenkaOrvuInvestorField
static_assert(offsetof(CZenkaOrvuInvestorField, InvestorID) == 0, "CZenkaOrvuInvestorField::InvestorID");
// Unlike the other records, InvestorID comes first here with 13 bytes. BrokerID follows at 13 and
// spans 11 bytes to 24.
static_assert(offsetof(CZenkaOrvuInvestorField, BrokerID) == 13, "CZenkaOrvuInvestorField::BrokerID");
static_assert(offsetof(CZenkaOrvuInvestorField, reserved1) == 24, "CZenkaOrvuInvestorField::reserved1");
static_assert(offsetof(CZenkaOrvuInvestorField, InvestorName) == 37, "CZenkaOrvuInvestorField::InvestorName");
static_assert(offsetof(CZenkaOrvuInvestorField, reserved2) == 118, "CZenkaOrvuInvestorField::reserved2");
// Active is an int at 172. reserved2 runs 54 bytes, from 118 to 172, after InvestorName's 81
// bytes.
static_assert(offsetof(CZenkaOrvuInvestorField, Active) == 172, "CZenkaOrvuInvestorField::Active");
static_assert(offsetof(CZenkaOrvuInvestorField, reserved3) == 176, "CZenkaOrvuInvestorField::reserved3");
// reserved3 takes the last 220 bytes, 176 to 396.
static_assert(sizeof(CZenkaOrvuInvestorField) == 396, "sizeof CZenkaOrvuInvestorField");

// CZenkaOrvuQryMaxOrderVolumeField
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, BrokerID) == 0, "CZenkaOrvuQryMaxOrderVolumeField::BrokerID");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, InvestorID) == 11, "CZenkaOrvuQryMaxOrderVolumeField::InvestorID");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, reserved1) == 24, "CZenkaOrvuQryMaxOrderVolumeField::reserved1");
// Direction, OffsetFlag and HedgeFlag are single bytes at 55, 56 and 57. Padding up to 60 puts
// MaxVolume on a 4-byte boundary.
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, Direction) == 55, "CZenkaOrvuQryMaxOrderVolumeField::Direction");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, OffsetFlag) == 56, "CZenkaOrvuQryMaxOrderVolumeField::OffsetFlag");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, HedgeFlag) == 57, "CZenkaOrvuQryMaxOrderVolumeField::HedgeFlag");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, MaxVolume) == 60, "CZenkaOrvuQryMaxOrderVolumeField::MaxVolume");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, ExchangeID) == 64, "CZenkaOrvuQryMaxOrderVolumeField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, InvestorUnit) == 73, "CZenkaOrvuQryMaxOrderVolumeField::InvestorUnit");
static_assert(offsetof(CZenkaOrvuQryMaxOrderVolumeField, InstrumentID) == 90, "CZenkaOrvuQryMaxOrderVolumeField::InstrumentID");
// If InstrumentID at 90 spans 81 bytes, it ends at 171, and the size 172 rounds that up to a
// multiple of 4.
static_assert(sizeof(CZenkaOrvuQryMaxOrderVolumeField) == 172, "sizeof CZenkaOrvuQryMaxOrderVolumeField");

// CZenkaOrvuInstrumentField
static_assert(offsetof(CZenkaOrvuInstrumentField, reserved1) == 0, "CZenkaOrvuInstrumentField::reserved1");
// ExchangeID at 31 spans 9 bytes to InstrumentName at 40, which spans 21 bytes to reserved2 at 61.
static_assert(offsetof(CZenkaOrvuInstrumentField, ExchangeID) == 31, "CZenkaOrvuInstrumentField::ExchangeID");
static_assert(offsetof(CZenkaOrvuInstrumentField, InstrumentName) == 40, "CZenkaOrvuInstrumentField::InstrumentName");
static_assert(offsetof(CZenkaOrvuInstrumentField, reserved2) == 61, "CZenkaOrvuInstrumentField::reserved2");
// ProductClass is the single byte at 123, right before the int DeliveryYear at 124. Seven ints
// then run 4 bytes apart, up to TradeUnit at 148.
static_assert(offsetof(CZenkaOrvuInstrumentField, ProductClass) == 123, "CZenkaOrvuInstrumentField::ProductClass");
static_assert(offsetof(CZenkaOrvuInstrumentField, DeliveryYear) == 124, "CZenkaOrvuInstrumentField::DeliveryYear");
static_assert(offsetof(CZenkaOrvuInstrumentField, DeliveryMonth) == 128, "CZenkaOrvuInstrumentField::DeliveryMonth");
static_assert(offsetof(CZenkaOrvuInstrumentField, MaxOrderVolume1) == 132, "CZenkaOrvuInstrumentField::MaxOrderVolume1");
static_assert(offsetof(CZenkaOrvuInstrumentField, MinOrderVolume1) == 136, "CZenkaOrvuInstrumentField::MinOrderVolume1");
static_assert(offsetof(CZenkaOrvuInstrumentField, MaxOrderVolume2) == 140, "CZenkaOrvuInstrumentField::MaxOrderVolume2");
static_assert(offsetof(CZenkaOrvuInstrumentField, MinOrderVolume2) == 144, "CZenkaOrvuInstrumentField::MinOrderVolume2");
static_assert(offsetof(CZenkaOrvuInstrumentField, TradeUnit) == 148, "CZenkaOrvuInstrumentField::TradeUnit");
// MinMovement, a double, lands at 152 with no padding after TradeUnit.
static_assert(offsetof(CZenkaOrvuInstrumentField, MinMovement) == 152, "CZenkaOrvuInstrumentField::MinMovement");
// Five dates follow 9 bytes apart from 160: 160, 169, 178, 187 and 196. PhaseCode at 205 then has
// up to 3 bytes before the int TradingFlag at 208.
static_assert(offsetof(CZenkaOrvuInstrumentField, CreateDate) == 160, "CZenkaOrvuInstrumentField::CreateDate");
static_assert(offsetof(CZenkaOrvuInstrumentField, OpenDate) == 169, "CZenkaOrvuInstrumentField::OpenDate");
static_assert(offsetof(CZenkaOrvuInstrumentField, ExpiredDate) == 178, "CZenkaOrvuInstrumentField::ExpiredDate");
static_assert(offsetof(CZenkaOrvuInstrumentField, ExpiredDate2) == 187, "CZenkaOrvuInstrumentField::ExpiredDate2");
static_assert(offsetof(CZenkaOrvuInstrumentField, ExpiredDate3) == 196, "CZenkaOrvuInstrumentField::ExpiredDate3");
static_assert(offsetof(CZenkaOrvuInstrumentField, PhaseCode) == 205, "CZenkaOrvuInstrumentField::PhaseCode");
static_assert(offsetof(CZenkaOrvuInstrumentField, TradingFlag) == 208, "CZenkaOrvuInstrumentField::TradingFlag");
// PositionKind and PositionDateKind are single bytes at 212 and 213. Padding up to 216 puts
// LongMarginRate on an 8-byte boundary.
static_assert(offsetof(CZenkaOrvuInstrumentField, PositionKind) == 212, "CZenkaOrvuInstrumentField::PositionKind");
static_assert(offsetof(CZenkaOrvuInstrumentField, PositionDateKind) == 213, "CZenkaOrvuInstrumentField::PositionDateKind");
static_assert(offsetof(CZenkaOrvuInstrumentField, LongMarginRate) == 216, "CZenkaOrvuInstrumentField::LongMarginRate");
static_assert(offsetof(CZenkaOrvuInstrumentField, ShortMarginRate) == 224, "CZenkaOrvuInstrumentField::ShortMarginRate");
// MarginSideRule is the single byte at 232, and reserved3 spans 31 bytes to StrikePrice at 264.
static_assert(offsetof(CZenkaOrvuInstrumentField, MarginSideRule) == 232, "CZenkaOrvuInstrumentField::MarginSideRule");
static_assert(offsetof(CZenkaOrvuInstrumentField, reserved3) == 233, "CZenkaOrvuInstrumentField::reserved3");
static_assert(offsetof(CZenkaOrvuInstrumentField, StrikePrice) == 264, "CZenkaOrvuInstrumentField::StrikePrice");
static_assert(offsetof(CZenkaOrvuInstrumentField, OptionsType) == 272, "CZenkaOrvuInstrumentField::OptionsType");
static_assert(offsetof(CZenkaOrvuInstrumentField, reserved4) == 273, "CZenkaOrvuInstrumentField::reserved4");
// CombinationKind is the single byte at 288, after reserved4's 15 bytes. The four ids that follow
// start 81 bytes apart: 289, 370, 451 and 532.
static_assert(offsetof(CZenkaOrvuInstrumentField, CombinationKind) == 288, "CZenkaOrvuInstrumentField::CombinationKind");
static_assert(offsetof(CZenkaOrvuInstrumentField, InstrumentID) == 289, "CZenkaOrvuInstrumentField::InstrumentID");
static_assert(offsetof(CZenkaOrvuInstrumentField, ExchangeInstrumentID) == 370, "CZenkaOrvuInstrumentField::ExchangeInstrumentID");
static_assert(offsetof(CZenkaOrvuInstrumentField, ProductID) == 451, "CZenkaOrvuInstrumentField::ProductID");
static_assert(offsetof(CZenkaOrvuInstrumentField, UnderlyingInstrID) == 532, "CZenkaOrvuInstrumentField::UnderlyingInstrID");
// If UnderlyingInstrID at 532 spans 81 bytes, it ends at 613, which leaves 3 bytes of padding up
// to 616, a multiple of 8.
static_assert(sizeof(CZenkaOrvuInstrumentField) == 616, "sizeof CZenkaOrvuInstrumentField");

// CZenkaOrvuProductField
static_assert(offsetof(CZenkaOrvuProductField, reserved1) == 0, "CZenkaOrvuProductField::reserved1");
// ProductName spans 21 bytes to ExchangeID at 52, which spans 9 bytes to the one-byte ProductClass
// at 61.
static_assert(offsetof(CZenkaOrvuProductField, ProductName) == 31, "CZenkaOrvuProductField::ProductName");
static_assert(offsetof(CZenkaOrvuProductField, ExchangeID) == 52, "CZenkaOrvuProductField::ExchangeID");
static_assert(offsetof(CZenkaOrvuProductField, ProductClass) == 61, "CZenkaOrvuProductField::ProductClass");
static_assert(offsetof(CZenkaOrvuProductField, reserved2) == 62, "CZenkaOrvuProductField::reserved2");
static_assert(offsetof(CZenkaOrvuProductField, ProductID) == 144, "CZenkaOrvuProductField::ProductID");
static_assert(offsetof(CZenkaOrvuProductField, ExchangeProductID) == 225, "CZenkaOrvuProductField::ExchangeProductID");
static_assert(offsetof(CZenkaOrvuProductField, reserved3) == 306, "CZenkaOrvuProductField::reserved3");
// ProductID and ExchangeProductID start 81 bytes apart (144 and 225), and reserved3 takes the last
// 6 bytes up to 312.
static_assert(sizeof(CZenkaOrvuProductField) == 312, "sizeof CZenkaOrvuProductField");

// CZenkaOrvuExchangeField
static_assert(offsetof(CZenkaOrvuExchangeField, ExchangeID) == 0, "CZenkaOrvuExchangeField::ExchangeID");
static_assert(offsetof(CZenkaOrvuExchangeField, ExchangeName) == 9, "CZenkaOrvuExchangeField::ExchangeName");
static_assert(offsetof(CZenkaOrvuExchangeField, ExchangeProperty) == 70, "CZenkaOrvuExchangeField::ExchangeProperty");
// 71 is odd, so the record's alignment is 1 and it holds no int or double. ExchangeName spans 61
// bytes, and ExchangeProperty is the last single byte at 70.
static_assert(sizeof(CZenkaOrvuExchangeField) == 71, "sizeof CZenkaOrvuExchangeField");

// CZenkaOrvuInstrumentCommissionRateField
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, reserved1) == 0, "CZenkaOrvuInstrumentCommissionRateField::reserved1");
// RateScope is the single byte at 31, right after the 31 reserved bytes, and BrokerID follows at
// 32.
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, RateScope) == 31, "CZenkaOrvuInstrumentCommissionRateField::RateScope");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, BrokerID) == 32, "CZenkaOrvuInstrumentCommissionRateField::BrokerID");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, InvestorID) == 43, "CZenkaOrvuInstrumentCommissionRateField::InvestorID");
// InvestorID spans 13 bytes from 43 to 56, where six doubles begin, 8 bytes apart up to 96.
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, OpenRatioByMoney) == 56, "CZenkaOrvuInstrumentCommissionRateField::OpenRatioByMoney");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, OpenRatioByVolume) == 64, "CZenkaOrvuInstrumentCommissionRateField::OpenRatioByVolume");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, CloseRatioByMoney) == 72, "CZenkaOrvuInstrumentCommissionRateField::CloseRatioByMoney");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, CloseRatioByVolume) == 80, "CZenkaOrvuInstrumentCommissionRateField::CloseRatioByVolume");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, CloseTodayRatioByMoney) == 88, "CZenkaOrvuInstrumentCommissionRateField::CloseTodayRatioByMoney");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, CloseTodayRatioByVolume) == 96, "CZenkaOrvuInstrumentCommissionRateField::CloseTodayRatioByVolume");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, ExchangeID) == 104, "CZenkaOrvuInstrumentCommissionRateField::ExchangeID");
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, reserved2) == 113, "CZenkaOrvuInstrumentCommissionRateField::reserved2");
// If InstrumentID at 131 spans 81 bytes, it ends at 212, and 216 is the next multiple of 8.
static_assert(offsetof(CZenkaOrvuInstrumentCommissionRateField, InstrumentID) == 131, "CZenkaOrvuInstrumentCommissionRateField::InstrumentID");
static_assert(sizeof(CZenkaOrvuInstrumentCommissionRateField) == 216, "sizeof CZenkaOrvuInstrumentCommissionRateField");

// CZenkaOrvuInstrumentMarginRateField
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, reserved1) == 0, "CZenkaOrvuInstrumentMarginRateField::reserved1");
// Here HedgeFlag takes the byte at 31, and RateScope moves to 56, after InvestorID.
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, HedgeFlag) == 31, "CZenkaOrvuInstrumentMarginRateField::HedgeFlag");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, BrokerID) == 32, "CZenkaOrvuInstrumentMarginRateField::BrokerID");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, InvestorID) == 43, "CZenkaOrvuInstrumentMarginRateField::InvestorID");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, RateScope) == 56, "CZenkaOrvuInstrumentMarginRateField::RateScope");
// RateScope at 56 and the first double at 64 leave 8 bytes for RateScope and its padding.
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, LongMarginRatioByMoney) == 64, "CZenkaOrvuInstrumentMarginRateField::LongMarginRatioByMoney");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, LongMarginRatioByVolume) == 72, "CZenkaOrvuInstrumentMarginRateField::LongMarginRatioByVolume");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, ShortMarginRatioByMoney) == 80, "CZenkaOrvuInstrumentMarginRateField::ShortMarginRatioByMoney");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, ShortMarginRatioByVolume) == 88, "CZenkaOrvuInstrumentMarginRateField::ShortMarginRatioByVolume");
// Relative is an int at 96, after the four doubles, and ExchangeID follows at 100.
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, Relative) == 96, "CZenkaOrvuInstrumentMarginRateField::Relative");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, ExchangeID) == 100, "CZenkaOrvuInstrumentMarginRateField::ExchangeID");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, reserved2) == 109, "CZenkaOrvuInstrumentMarginRateField::reserved2");
static_assert(offsetof(CZenkaOrvuInstrumentMarginRateField, InstrumentID) == 126, "CZenkaOrvuInstrumentMarginRateField::InstrumentID");
// If InstrumentID at 126 spans 81 bytes, it ends at 207, and the size 208 adds one byte of
// padding.
static_assert(sizeof(CZenkaOrvuInstrumentMarginRateField) == 208, "sizeof CZenkaOrvuInstrumentMarginRateField");

// CZenkaOrvuExchangeMarginRateField
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, reserved1) == 0, "CZenkaOrvuExchangeMarginRateField::reserved1");
// reserved1 is 42 bytes here, so HedgeFlag is at 42, and padding up to 48 brings the first double
// onto the 8-byte grid.
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, HedgeFlag) == 42, "CZenkaOrvuExchangeMarginRateField::HedgeFlag");
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, LongMarginRatioByMoney) == 48, "CZenkaOrvuExchangeMarginRateField::LongMarginRatioByMoney");
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, LongMarginRatioByVolume) == 56, "CZenkaOrvuExchangeMarginRateField::LongMarginRatioByVolume");
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, ShortMarginRatioByMoney) == 64, "CZenkaOrvuExchangeMarginRateField::ShortMarginRatioByMoney");
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, ShortMarginRatioByVolume) == 72, "CZenkaOrvuExchangeMarginRateField::ShortMarginRatioByVolume");
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, ExchangeID) == 80, "CZenkaOrvuExchangeMarginRateField::ExchangeID");
static_assert(offsetof(CZenkaOrvuExchangeMarginRateField, InstrumentID) == 89, "CZenkaOrvuExchangeMarginRateField::InstrumentID");
// After ExchangeID's 9 bytes at 80, InstrumentID at 89 spanning 81 bytes would end at 170. 176 is
// the next multiple of 8.
static_assert(sizeof(CZenkaOrvuExchangeMarginRateField) == 176, "sizeof CZenkaOrvuExchangeMarginRateField");

// CZenkaOrvuBrokerTradingParamsField
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, BrokerID) == 0, "CZenkaOrvuBrokerTradingParamsField::BrokerID");
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, InvestorID) == 11, "CZenkaOrvuBrokerTradingParamsField::InvestorID");
// ParamCode1 and ParamCode2 are single bytes at 24 and 25, and reserved1 is the single byte at 26.
// CurrencyID spans 4 bytes up to ParamCode3 at 31.
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, ParamCode1) == 24, "CZenkaOrvuBrokerTradingParamsField::ParamCode1");
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, ParamCode2) == 25, "CZenkaOrvuBrokerTradingParamsField::ParamCode2");
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, reserved1) == 26, "CZenkaOrvuBrokerTradingParamsField::reserved1");
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, CurrencyID) == 27, "CZenkaOrvuBrokerTradingParamsField::CurrencyID");
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, ParamCode3) == 31, "CZenkaOrvuBrokerTradingParamsField::ParamCode3");
static_assert(offsetof(CZenkaOrvuBrokerTradingParamsField, reserved2) == 32, "CZenkaOrvuBrokerTradingParamsField::reserved2");
// 45 is odd, so no member needs an alignment above 1. reserved2 fills the 13 bytes from 32 to 45.
static_assert(sizeof(CZenkaOrvuBrokerTradingParamsField) == 45, "sizeof CZenkaOrvuBrokerTradingParamsField");

// CZenkaOrvuDepthMarketDataField
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, TradingDay) == 0, "CZenkaOrvuDepthMarketDataField::TradingDay");
// TradingDay's 9 bytes are followed by reserved1 (9 to 40) and, after ExchangeID, by reserved2 (49
// to 80), which keeps LastPrice on an 8-byte boundary.
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, reserved1) == 9, "CZenkaOrvuDepthMarketDataField::reserved1");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, ExchangeID) == 40, "CZenkaOrvuDepthMarketDataField::ExchangeID");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, reserved2) == 49, "CZenkaOrvuDepthMarketDataField::reserved2");
// From LastPrice at 80 up to ReservedValue2 at 200, sixteen members follow 8 bytes apart, Volume
// and OpenInterest included.
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, LastPrice) == 80, "CZenkaOrvuDepthMarketDataField::LastPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, PreSettlementPrice) == 88, "CZenkaOrvuDepthMarketDataField::PreSettlementPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, PreClosePrice) == 96, "CZenkaOrvuDepthMarketDataField::PreClosePrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, PreOpenInterest) == 104, "CZenkaOrvuDepthMarketDataField::PreOpenInterest");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, OpenPrice) == 112, "CZenkaOrvuDepthMarketDataField::OpenPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, HighestPrice) == 120, "CZenkaOrvuDepthMarketDataField::HighestPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, LowestPrice) == 128, "CZenkaOrvuDepthMarketDataField::LowestPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, Volume) == 136, "CZenkaOrvuDepthMarketDataField::Volume");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, Turnover) == 144, "CZenkaOrvuDepthMarketDataField::Turnover");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, OpenInterest) == 152, "CZenkaOrvuDepthMarketDataField::OpenInterest");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, ClosePrice) == 160, "CZenkaOrvuDepthMarketDataField::ClosePrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, SettlementPrice) == 168, "CZenkaOrvuDepthMarketDataField::SettlementPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, UpperLimitPrice) == 176, "CZenkaOrvuDepthMarketDataField::UpperLimitPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, LowerLimitPrice) == 184, "CZenkaOrvuDepthMarketDataField::LowerLimitPrice");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, ReservedValue1) == 192, "CZenkaOrvuDepthMarketDataField::ReservedValue1");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, ReservedValue2) == 200, "CZenkaOrvuDepthMarketDataField::ReservedValue2");
// UpdateTime gets a 16-byte slot, 208 to 224.
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, UpdateTime) == 208, "CZenkaOrvuDepthMarketDataField::UpdateTime");
// The five depth levels take 32 bytes each: a bid price, bid volume, ask price and ask volume, 8
// bytes apart. Level 1 starts at 224 and level 5 at 352, and 224 + 5 × 32 = 384, where
// ReservedValue3 starts.
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidPrice1) == 224, "CZenkaOrvuDepthMarketDataField::BidPrice1");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidVolume1) == 232, "CZenkaOrvuDepthMarketDataField::BidVolume1");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskPrice1) == 240, "CZenkaOrvuDepthMarketDataField::AskPrice1");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskVolume1) == 248, "CZenkaOrvuDepthMarketDataField::AskVolume1");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidPrice2) == 256, "CZenkaOrvuDepthMarketDataField::BidPrice2");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidVolume2) == 264, "CZenkaOrvuDepthMarketDataField::BidVolume2");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskPrice2) == 272, "CZenkaOrvuDepthMarketDataField::AskPrice2");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskVolume2) == 280, "CZenkaOrvuDepthMarketDataField::AskVolume2");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidPrice3) == 288, "CZenkaOrvuDepthMarketDataField::BidPrice3");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidVolume3) == 296, "CZenkaOrvuDepthMarketDataField::BidVolume3");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskPrice3) == 304, "CZenkaOrvuDepthMarketDataField::AskPrice3");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskVolume3) == 312, "CZenkaOrvuDepthMarketDataField::AskVolume3");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidPrice4) == 320, "CZenkaOrvuDepthMarketDataField::BidPrice4");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidVolume4) == 328, "CZenkaOrvuDepthMarketDataField::BidVolume4");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskPrice4) == 336, "CZenkaOrvuDepthMarketDataField::AskPrice4");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskVolume4) == 344, "CZenkaOrvuDepthMarketDataField::AskVolume4");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidPrice5) == 352, "CZenkaOrvuDepthMarketDataField::BidPrice5");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, BidVolume5) == 360, "CZenkaOrvuDepthMarketDataField::BidVolume5");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskPrice5) == 368, "CZenkaOrvuDepthMarketDataField::AskPrice5");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, AskVolume5) == 376, "CZenkaOrvuDepthMarketDataField::AskVolume5");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, ReservedValue3) == 384, "CZenkaOrvuDepthMarketDataField::ReservedValue3");
// UpdateDate at 392 spans 9 bytes to InstrumentID at 401, which spans 81 bytes to reserved3 at
// 482.
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, UpdateDate) == 392, "CZenkaOrvuDepthMarketDataField::UpdateDate");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, InstrumentID) == 401, "CZenkaOrvuDepthMarketDataField::InstrumentID");
static_assert(offsetof(CZenkaOrvuDepthMarketDataField, reserved3) == 482, "CZenkaOrvuDepthMarketDataField::reserved3");
// reserved3 holds the last 102 bytes, 482 to 584.
static_assert(sizeof(CZenkaOrvuDepthMarketDataField) == 584, "sizeof CZenkaOrvuDepthMarketDataField");

// CZenkaOrvuSpecificInstrumentField
static_assert(offsetof(CZenkaOrvuSpecificInstrumentField, reserved1) == 0, "CZenkaOrvuSpecificInstrumentField::reserved1");
static_assert(offsetof(CZenkaOrvuSpecificInstrumentField, InstrumentID) == 31, "CZenkaOrvuSpecificInstrumentField::InstrumentID");
// 112 = 31 + 81, so reserved1 and InstrumentID fill the record with no padding.
static_assert(sizeof(CZenkaOrvuSpecificInstrumentField) == 112, "sizeof CZenkaOrvuSpecificInstrumentField");

// CZenkaOrvuUserLogoutField
static_assert(offsetof(CZenkaOrvuUserLogoutField, BrokerID) == 0, "CZenkaOrvuUserLogoutField::BrokerID");
static_assert(offsetof(CZenkaOrvuUserLogoutField, UserID) == 11, "CZenkaOrvuUserLogoutField::UserID");
// 27 = 11 + 16, which is BrokerID and UserID back to back with no padding.
static_assert(sizeof(CZenkaOrvuUserLogoutField) == 27, "sizeof CZenkaOrvuUserLogoutField");

// CZenkaOrvuUserPasswordUpdateField
static_assert(offsetof(CZenkaOrvuUserPasswordUpdateField, BrokerID) == 0, "CZenkaOrvuUserPasswordUpdateField::BrokerID");
static_assert(offsetof(CZenkaOrvuUserPasswordUpdateField, UserID) == 11, "CZenkaOrvuUserPasswordUpdateField::UserID");
static_assert(offsetof(CZenkaOrvuUserPasswordUpdateField, OldPassword) == 27, "CZenkaOrvuUserPasswordUpdateField::OldPassword");
// OldPassword and NewPassword both span 41 bytes, 27 to 68 and 68 to 109.
static_assert(offsetof(CZenkaOrvuUserPasswordUpdateField, NewPassword) == 68, "CZenkaOrvuUserPasswordUpdateField::NewPassword");
static_assert(sizeof(CZenkaOrvuUserPasswordUpdateField) == 109, "sizeof CZenkaOrvuUserPasswordUpdateField");

// CZenkaOrvuReqAuthenticateField
static_assert(offsetof(CZenkaOrvuReqAuthenticateField, BrokerID) == 0, "CZenkaOrvuReqAuthenticateField::BrokerID");
static_assert(offsetof(CZenkaOrvuReqAuthenticateField, UserID) == 11, "CZenkaOrvuReqAuthenticateField::UserID");
static_assert(offsetof(CZenkaOrvuReqAuthenticateField, UserProductInfo) == 27, "CZenkaOrvuReqAuthenticateField::UserProductInfo");
// UserProductInfo starts at 27, and 61 bytes run from there to the end at 88.
static_assert(sizeof(CZenkaOrvuReqAuthenticateField) == 88, "sizeof CZenkaOrvuReqAuthenticateField");

// CZenkaOrvuRspAuthenticateField
static_assert(offsetof(CZenkaOrvuRspAuthenticateField, BrokerID) == 0, "CZenkaOrvuRspAuthenticateField::BrokerID");
static_assert(offsetof(CZenkaOrvuRspAuthenticateField, UserID) == 11, "CZenkaOrvuRspAuthenticateField::UserID");
static_assert(offsetof(CZenkaOrvuRspAuthenticateField, UserProductInfo) == 27, "CZenkaOrvuRspAuthenticateField::UserProductInfo");
// Here UserProductInfo spans only 11 bytes, 27 to 38, and reserved1 the remaining 34 bytes up to
// 72.
static_assert(offsetof(CZenkaOrvuRspAuthenticateField, reserved1) == 38, "CZenkaOrvuRspAuthenticateField::reserved1");
static_assert(sizeof(CZenkaOrvuRspAuthenticateField) == 72, "sizeof CZenkaOrvuRspAuthenticateField");

// CZenkaOrvuRspUserAuthMethodField
static_assert(offsetof(CZenkaOrvuRspUserAuthMethodField, AuthMethods) == 0, "CZenkaOrvuRspUserAuthMethodField::AuthMethods");
// The record is a single 4-byte member.
static_assert(sizeof(CZenkaOrvuRspUserAuthMethodField) == 4, "sizeof CZenkaOrvuRspUserAuthMethodField");

// CZenkaOrvuReqUserLoginField
static_assert(offsetof(CZenkaOrvuReqUserLoginField, TradingDay) == 0, "CZenkaOrvuReqUserLoginField::TradingDay");
// TradingDay leads with 9 bytes, then BrokerID at 9 and UserID at 20, which spans 16 bytes to
// Password.
static_assert(offsetof(CZenkaOrvuReqUserLoginField, BrokerID) == 9, "CZenkaOrvuReqUserLoginField::BrokerID");
static_assert(offsetof(CZenkaOrvuReqUserLoginField, UserID) == 20, "CZenkaOrvuReqUserLoginField::UserID");
static_assert(offsetof(CZenkaOrvuReqUserLoginField, Password) == 36, "CZenkaOrvuReqUserLoginField::Password");
// Only the leading members are fixed. 57 = 36 + 21, Password's offset plus the width checked for
// it at the end.
static_assert(sizeof(CZenkaOrvuReqUserLoginField) >= 57, "sizeof CZenkaOrvuReqUserLoginField");

// CZenkaOrvuQryOrderField
static_assert(offsetof(CZenkaOrvuQryOrderField, ExchangeID) == 55, "CZenkaOrvuQryOrderField::ExchangeID");
// Only ExchangeID at 55 and InstrumentID at 120 are fixed. The bound 201 = 120 + 81 says the
// record reaches at least past InstrumentID.
static_assert(offsetof(CZenkaOrvuQryOrderField, InstrumentID) == 120, "CZenkaOrvuQryOrderField::InstrumentID");
static_assert(sizeof(CZenkaOrvuQryOrderField) >= 201, "sizeof CZenkaOrvuQryOrderField");

// CZenkaOrvuQryTradeField
static_assert(offsetof(CZenkaOrvuQryTradeField, ExchangeID) == 55, "CZenkaOrvuQryTradeField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryTradeField, InstrumentID) == 120, "CZenkaOrvuQryTradeField::InstrumentID");
// The offsets and the bound are the same as for the order query.
static_assert(sizeof(CZenkaOrvuQryTradeField) >= 201, "sizeof CZenkaOrvuQryTradeField");

// CZenkaOrvuQryInvestorPositionField
static_assert(offsetof(CZenkaOrvuQryInvestorPositionField, ExchangeID) == 55, "CZenkaOrvuQryInvestorPositionField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryInvestorPositionField, InstrumentID) == 81, "CZenkaOrvuQryInvestorPositionField::InstrumentID");
// InstrumentID is at 81 here, and 162 = 81 + 81.
static_assert(sizeof(CZenkaOrvuQryInvestorPositionField) >= 162, "sizeof CZenkaOrvuQryInvestorPositionField");

// CZenkaOrvuQryInvestorPositionDetailField
static_assert(offsetof(CZenkaOrvuQryInvestorPositionDetailField, ExchangeID) == 55, "CZenkaOrvuQryInvestorPositionDetailField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryInvestorPositionDetailField, InstrumentID) == 81, "CZenkaOrvuQryInvestorPositionDetailField::InstrumentID");
// The offsets and the bound are the same as for the position query.
static_assert(sizeof(CZenkaOrvuQryInvestorPositionDetailField) >= 162, "sizeof CZenkaOrvuQryInvestorPositionDetailField");

// CZenkaOrvuQryInstrumentField
static_assert(offsetof(CZenkaOrvuQryInstrumentField, ExchangeID) == 31, "CZenkaOrvuQryInstrumentField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryInstrumentField, InstrumentID) == 102, "CZenkaOrvuQryInstrumentField::InstrumentID");
// ExchangeID is at 31 and InstrumentID at 102, and 183 = 102 + 81.
static_assert(sizeof(CZenkaOrvuQryInstrumentField) >= 183, "sizeof CZenkaOrvuQryInstrumentField");

// CZenkaOrvuQryExchangeField
static_assert(offsetof(CZenkaOrvuQryExchangeField, ExchangeID) == 0, "CZenkaOrvuQryExchangeField::ExchangeID");
// The record is at least the 9 bytes of ExchangeID at 0.
static_assert(sizeof(CZenkaOrvuQryExchangeField) >= 9, "sizeof CZenkaOrvuQryExchangeField");

// CZenkaOrvuQryProductField
static_assert(offsetof(CZenkaOrvuQryProductField, ProductClass) == 31, "CZenkaOrvuQryProductField::ProductClass");
static_assert(offsetof(CZenkaOrvuQryProductField, ExchangeID) == 32, "CZenkaOrvuQryProductField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryProductField, ProductID) == 41, "CZenkaOrvuQryProductField::ProductID");
// ProductClass is the single byte at 31 and ExchangeID spans 9 bytes to ProductID at 41. The bound
// is 52 = 41 + 11.
static_assert(sizeof(CZenkaOrvuQryProductField) >= 52, "sizeof CZenkaOrvuQryProductField");

// CZenkaOrvuQryInstrumentCommissionRateField
static_assert(offsetof(CZenkaOrvuQryInstrumentCommissionRateField, ExchangeID) == 55, "CZenkaOrvuQryInstrumentCommissionRateField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryInstrumentCommissionRateField, InstrumentID) == 81, "CZenkaOrvuQryInstrumentCommissionRateField::InstrumentID");
// The offsets and the bound 162 = 81 + 81 match the position query.
static_assert(sizeof(CZenkaOrvuQryInstrumentCommissionRateField) >= 162, "sizeof CZenkaOrvuQryInstrumentCommissionRateField");

// CZenkaOrvuQryInstrumentMarginRateField
static_assert(offsetof(CZenkaOrvuQryInstrumentMarginRateField, ExchangeID) == 56, "CZenkaOrvuQryInstrumentMarginRateField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryInstrumentMarginRateField, InstrumentID) == 82, "CZenkaOrvuQryInstrumentMarginRateField::InstrumentID");
// Each member sits one byte later than in the commission query: ExchangeID at 56, InstrumentID at
// 82, and the bound 163.
static_assert(sizeof(CZenkaOrvuQryInstrumentMarginRateField) >= 163, "sizeof CZenkaOrvuQryInstrumentMarginRateField");

// CZenkaOrvuQryExchangeMarginRateField
static_assert(offsetof(CZenkaOrvuQryExchangeMarginRateField, ExchangeID) == 43, "CZenkaOrvuQryExchangeMarginRateField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryExchangeMarginRateField, InstrumentID) == 52, "CZenkaOrvuQryExchangeMarginRateField::InstrumentID");
// ExchangeID spans 9 bytes from 43 to InstrumentID at 52, and 52 + 81 = 133.
static_assert(sizeof(CZenkaOrvuQryExchangeMarginRateField) >= 133, "sizeof CZenkaOrvuQryExchangeMarginRateField");

// CZenkaOrvuQryDepthMarketDataField
static_assert(offsetof(CZenkaOrvuQryDepthMarketDataField, ExchangeID) == 31, "CZenkaOrvuQryDepthMarketDataField::ExchangeID");
static_assert(offsetof(CZenkaOrvuQryDepthMarketDataField, InstrumentID) == 40, "CZenkaOrvuQryDepthMarketDataField::InstrumentID");
// ExchangeID spans 9 bytes from 31 to InstrumentID at 40, and 40 + 81 = 121.
static_assert(sizeof(CZenkaOrvuQryDepthMarketDataField) >= 121, "sizeof CZenkaOrvuQryDepthMarketDataField");

// 21 bytes hold a 20-character password and its terminating zero. With Password at 36, this width
// also gives the login request's bound of 57.
static_assert(sizeof(CZenkaOrvuReqUserLoginField::Password) >= 21,
              "a password of 20 characters fits");
// 38 = 27 + 11 is where reserved1 starts in the authentication answer. 88 − 38 = 50 are the bytes
// of the request past that point.
static_assert(sizeof(CZenkaOrvuReqAuthenticateField) == 88,
              "the authentication request is copied whole: 38 bytes and 50 more");
