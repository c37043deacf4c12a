// The field numbers of the main KVEX records, member by member in member
// order, written out by hand from the record tables: what a packed record must
// carry on the wire. A member list in the dictionary that drifts from the
// tables (a member missing, added, moved or bound to another field) fails any
// test that compares a packed record with these, whatever the codec does.
//
// Two members may share a number (LoginRsp's SysMode and SessionID, Quot's
// AskQty5 and ExchangeID); only their position tells them apart, so both stand
// here in their places.
#ifndef TESTS_SUPPORT_KVEXGOLDEN_H
#define TESTS_SUPPORT_KVEXGOLDEN_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#include <cstdint>
#include <vector>

namespace kvexgolden {

// Field sets and lists the records travel in.
const uint16_t kSetLoginReq = 1032;
const uint16_t kSetLoginRsp = 1033;
const uint16_t kSetInputOrder = 1043;
const uint16_t kSetOrder = 1148;
const uint16_t kSetTrade = 1150;
const uint16_t kSetPosi = 1152;
const uint16_t kSetFund = 1165;
const uint16_t kSetQuot = 1141;  // the pushed quote of the quote service
const uint16_t kListOrder = 1154;
const uint16_t kListTrade = 1155;
const uint16_t kListPosi = 1156;
const uint16_t kListFund = 1517;
const uint16_t kListQuot = 1139;

// Trade login: InvestorID, InvestorPassword, IP, ProductType, ProductVersion,
// UserProductInfo, InterfaceProductInfo, MacAddress.
const std::vector<uint16_t> kLoginReq = {1034, 1035, 1660, 1681, 1682, 1921, 1920, 1822};

// Quote login: the first five members of the trade login.
const std::vector<uint16_t> kQuoteLoginReq = {1034, 1035, 1660, 1681, 1682};

// InvestorID, TradeDate, InvestorName, SysName, SysMode, PayServerType,
// AdviserID, InvestorAdviserFlag, SessionID.
const std::vector<uint16_t> kLoginRsp = {1034, 1081, 1470, 1518, 1638,
                                         1605, 1609, 1621, 1638};

// OrderID, InvestorID, InstrumentID, BSFlag, OCFlag, PriceType, Price, Qty,
// ProfitStopPrice, LossStopPrice, FilledPoints, ConditionType, ConditionMethod,
// ConditionPrice, ExchangeID, SessionID, OrderRef, AccountID, RequestID,
// ClientID, IPAddress, MacAddress, InvestorUnit, TimeCondition, VolumeCondition.
const std::vector<uint16_t> kInputOrder = {1056, 1034, 1046, 1045, 1049, 1059, 1047,
                                           1048, 1295, 1296, 1299, 1668, 1669, 1670,
                                           1637, 1638, 1639, 1686, 1003, 1820, 1821,
                                           1822, 1823, 1917, 1918};

// InvestorID, TradeDate, OrderID, OrderDate, OrderTime, InstrumentID, BSFlag,
// OCFlag, PriceType, Price, Qty, QtyLeft, AvgPrice, ModifyDate, ModifyTime,
// OrderStatus, ProfitStopPrice, LossStopPrice, FilledPoints, Margin,
// FrozenMargin, ConditionType, ConditionMethod, ConditionPrice, ExchangeID,
// SessionID, OrderRef, OrderStatusDesc, AccountID, QMXFrontID, QMXSessionID,
// QMXOrderRef, OrderSysID, RequestID, ClientID, IPAddress, MacAddress,
// InvestorUnit, TimeCondition, VolumeCondition, OrderSubmitStatus,
// UserProductInfo.
const std::vector<uint16_t> kOrder = {1034, 1081, 1056, 1055, 1060, 1046, 1045, 1049, 1059,
                                      1047, 1048, 1061, 1090, 1062, 1063, 1064, 1295, 1296,
                                      1299, 1172, 1173, 1668, 1669, 1670, 1637, 1638, 1639,
                                      1707, 1686, 1698, 1697, 1699, 1701, 1003, 1820, 1821,
                                      1822, 1823, 1917, 1918, 1919, 1921};

// InvestorID, TradeDate, MatchID, OrderID, InstrumentID, BSFlag, OCFlag, Price,
// Qty, MatchDate, MatchTime, FeeRate, Margin, ExchangeID, AccountID,
// OrderSysID, OrderRef, ClientID, InvestorUnit.
const std::vector<uint16_t> kTrade = {1034, 1081, 1072, 1056, 1046, 1045, 1049,
                                      1047, 1048, 1070, 1071, 1209, 1172, 1637,
                                      1686, 1701, 1639, 1820, 1823};

// TradeDate, InvestorID, ExchangeID, InstrumentID, BSFlag, Price, Qty,
// TodayQty, QtyFrozen, TodayQtyFrozen, PreQty, PrePrice, ClosedPL, FloatingPL,
// Margin, Fee, FrozenMargin, FeeFrozen, Cost, PreCost, PositionDate,
// LongFrozen, ShortFrozen, LongFrozenAmount, ShortFrozenAmount, OpenVolume,
// CloseVolume, OpenAmount, CloseAmount, PreMargin, PreSettle, SettlePrice,
// OpenCost, CloseProfitByDate, CloseProfitByTrade, MarginRateType, MarginRate,
// PositionCostOffset, CashIn, FrozenCash.
const std::vector<uint16_t> kPosi = {1081, 1034, 1637, 1046, 1045, 1047, 1048, 1633,
                                     1639, 1635, 1631, 1818, 1176, 1177, 1172, 1174,
                                     1173, 1175, 1816, 1817, 1916, 1900, 1901, 1902,
                                     1903, 1904, 1905, 1906, 1907, 1908, 1085, 1091,
                                     1915, 1909, 1910, 1615, 1213, 1913, 1922, 1923};

// TradeDate, InvestorID, LastBalance, FloatBalance, FreeBalance, Margin,
// FrozenMargin, Fee, FeeFrozen, ClosedPL, FloatingPL, ProfitLoss, TotalPL,
// FrozenBalance, InvestorName, AgentName, InAmount, OutAmount, OverNightFee,
// PreMargin, CashIn, FrozenCash.
const std::vector<uint16_t> kFund = {1081, 1034, 1170, 1171, 1163, 1172, 1173, 1174,
                                     1175, 1176, 1177, 1178, 1179, 1169, 1470, 1514,
                                     1515, 1516, 1513, 1908, 1922, 1923};

// MatchID, TradeDate, InstrumentID, Price, Qty, BidPrice, BidQty, AskPrice,
// AskQty, OpenPrice, HighestPrice, LowestPrice, HighLimit, LowLimit, OI,
// SettlePrice, PreClose, PreSettle, PreOI, QtyTotal, Amount, ModifyDate,
// ModifyTime, then levels 2 to 10 as BidPrice, BidQty, AskPrice, AskQty each,
// then BSFlag, ExchangeID.
const std::vector<uint16_t> kQuot = {
    1072, 1081, 1046, 1047, 1048, 1083, 1099, 1084, 1100, 1093, 1094, 1095, 1214, 1215, 1088,
    1091, 1092, 1085, 1086, 1087, 1089, 1062, 1063,                    //
    1622, 1624, 1623, 1625,                                            // level 2
    1626, 1628, 1627, 1629,                                            // level 3
    1630, 1632, 1631, 1633,                                            // level 4
    1634, 1636, 1635, 1637,                                            // level 5
    1640, 1642, 1641, 1643,                                            // level 6
    1644, 1646, 1645, 1647,                                            // level 7
    1648, 1650, 1649, 1651,                                            // level 8
    1652, 1654, 1653, 1655,                                            // level 9
    1656, 1658, 1657, 1659,                                            // level 10
    1045, 1637};

}  // namespace kvexgolden

// clang-format on

#endif
