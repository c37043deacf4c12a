// The KVEX field dictionaries, written once.
//
// Each rule reads R(number, name, kind, maxlen, description). Kinds: PKG (nested
// package), LIST (record set), C (one character when maxlen is 0, else a text of
// at most maxlen bytes), D, I, L, S. Descriptions are GBK; an empty one stands for
// the rule's name. Field numbers are not unique: a rule is always named, never
// looked up by number.
//
// Both dictionaries share positions 0-369 and differ in a block near the end; the
// segments below are put together into KVEX_TRADE_RULES (463 rules) and
// KVEX_QUOTE_RULES (409 rules).
#ifndef BML_KVEXRULES_H
#define BML_KVEXRULES_H

// The lists and rows below keep the layout they are written in.
// clang-format off

/* positions 0-369 of both dictionaries */
#define KVEX_RULES_COMMON(R) \
    R(1000, Head, PKG, 0, "\xB1\xA8\xCE\xC4\xCD\xB7") /* 报文头 */ \
    R(1001, Body, PKG, 0, "\xB1\xA8\xCE\xC4\xCC\xE5") /* 报文体 */ \
    R(1002, FlowID, I, 0, "\xC1\xF7\xB1\xE0\xBA\xC5") /* 流编号 */ \
    R(1003, RequestID, I, 0, "\xC7\xEB\xC7\xF3\xB1\xE0\xBA\xC5") /* 请求编号 */ \
    R(1004, EndFlag, I, 0, "\xBD\xE1\xCA\xF8\xB1\xEA\xBC\xC7") /* 结束标记 */ \
    R(1005, PkgNo, I, 0, "\xB1\xA8\xCE\xC4\xB1\xE0\xBA\xC5") /* 报文编号 */ \
    R(1008, ServiceNo, S, 0, "\xD6\xB8\xC1\xEE\xB1\xE0\xC2\xEB") /* 指令编码 */ \
    R(1009, ApiHead, PKG, 0, "API\xB1\xA8\xCE\xC4\xCD\xB7") /* API报文头 */ \
    R(1010, ApiBody, PKG, 0, "API\xB1\xA8\xCE\xC4\xCC\xE5") /* API报文体 */ \
    R(1013, FlowSubscribeReq, PKG, 0, "") \
    R(1014, FlowSubscribeReqList, LIST, 0, "") \
    R(1015, FlowSubscribeRsp, PKG, 0, "") \
    R(1016, FlowSubscribeRspList, LIST, 0, "") \
    R(1017, QuotSubscribeReq, PKG, 0, "") \
    R(1018, QuotSubscribeRsp, PKG, 0, "") \
    R(1019, QuotUnSubscribeReq, PKG, 0, "") \
    R(1020, QuotUnSubscribeRsp, PKG, 0, "") \
    R(1021, DBOperateSummary, PKG, 0, "") \
    R(1022, DBOperateList, LIST, 0, "") \
    R(1023, TableName, C, 50, "") \
    R(1024, TableOperation, C, 0, "") \
    R(1025, RspInfo, PKG, 0, "\xD3\xA6\xB4\xF0\xD0\xC5\xCF\xA2\xD3\xF2") /* 应答信息域 */ \
    R(1026, RspNo, S, 0, "\xD3\xA6\xB4\xF0\xB1\xE0\xC2\xEB") /* 应答编码 */ \
    R(1027, RspDesc, C, 256, "\xD3\xA6\xB4\xF0\xC3\xE8\xCA\xF6") /* 应答描述 */ \
    R(1032, LoginReq, PKG, 0, "") \
    R(1033, LoginRsp, PKG, 0, "") \
    R(1034, InvestorID, C, 15, "") \
    R(1035, InvestorPassword, C, 20, "") \
    R(1037, LogoutReq, PKG, 0, "") \
    R(1038, LogoutRsp, PKG, 0, "") \
    R(1039, ChangePasswordReq, PKG, 0, "") \
    R(1040, ChangePasswordRsp, PKG, 0, "") \
    R(1041, InvestorOldPassword, C, 20, "") \
    R(1042, InvestorNewPassword, C, 20, "") \
    R(1043, InputOrder, PKG, 0, "") \
    R(1045, BSFlag, C, 0, "") \
    R(1046, InstrumentID, C, 15, "") \
    R(1047, Price, D, 0, "") \
    R(1048, Qty, I, 0, "") \
    R(1049, OCFlag, C, 0, "") \
    R(1055, OrderDate, C, 10, "") \
    R(1056, OrderID, C, 30, "") \
    R(1059, PriceType, C, 0, "") \
    R(1060, OrderTime, C, 8, "") \
    R(1061, QtyLeft, I, 0, "") \
    R(1062, ModifyDate, C, 10, "") \
    R(1063, ModifyTime, C, 8, "") \
    R(1064, OrderStatus, C, 0, "") \
    R(1065, OrderCancelReq, PKG, 0, "") \
    R(1066, OrderCancelRsp, PKG, 0, "") \
    R(1068, InstrumentType, C, 0, "") \
    R(1070, MatchDate, C, 10, "") \
    R(1071, MatchTime, C, 8, "") \
    R(1072, MatchID, C, 30, "") \
    R(1073, PosiID, C, 30, "") \
    R(1081, TradeDate, C, 10, "") \
    R(1083, BidPrice, D, 0, "") \
    R(1084, AskPrice, D, 0, "") \
    R(1085, PreSettle, D, 0, "") \
    R(1086, PreOI, L, 0, "") \
    R(1087, QtyTotal, L, 0, "") \
    R(1088, OI, L, 0, "") \
    R(1089, Amount, D, 0, "") \
    R(1090, AvgPrice, D, 0, "") \
    R(1091, SettlePrice, D, 0, "") \
    R(1092, PreClose, D, 0, "") \
    R(1093, OpenPrice, D, 0, "") \
    R(1094, HighestPrice, D, 0, "") \
    R(1095, LowestPrice, D, 0, "") \
    R(1096, ClosePrice, D, 0, "") \
    R(1097, AmountTotal, D, 0, "") \
    R(1099, BidQty, I, 0, "") \
    R(1100, AskQty, I, 0, "") \
    R(1139, QuotList, LIST, 0, "") \
    R(1140, QuotQueryReq, PKG, 0, "") \
    R(1141, Quot, PKG, 0, "") \
    R(1142, InternationalQuot, PKG, 0, "") \
    R(1147, OrderQueryReq, PKG, 0, "") \
    R(1148, Order, PKG, 0, "") \
    R(1149, TradeQueryReq, PKG, 0, "") \
    R(1150, Trade, PKG, 0, "") \
    R(1151, PosiQueryReq, PKG, 0, "") \
    R(1152, Posi, PKG, 0, "") \
    R(1154, OrderList, LIST, 0, "") \
    R(1155, TradeList, LIST, 0, "") \
    R(1156, PosiList, LIST, 0, "") \
    R(1158, MarketStatus, C, 0, "") \
    R(1159, MarketStatusNty, PKG, 0, "") \
    R(1160, HisFundQueryReq, PKG, 0, "") \
    R(1261, HisPosiDetailQueryReq, PKG, 0, "") \
    R(1163, FreeBalance, D, 0, "") \
    R(1164, FundQueryReq, PKG, 0, "") \
    R(1165, Fund, PKG, 0, "") \
    R(1169, FrozenBalance, D, 0, "") \
    R(1170, LastBalance, D, 0, "") \
    R(1171, FloatBalance, D, 0, "") \
    R(1172, Margin, D, 0, "") \
    R(1173, FrozenMargin, D, 0, "") \
    R(1174, Fee, D, 0, "") \
    R(1175, FeeFrozen, D, 0, "") \
    R(1176, ClosedPL, D, 0, "") \
    R(1177, FloatingPL, D, 0, "") \
    R(1178, ProfitLoss, D, 0, "") \
    R(1179, TotalPL, D, 0, "") \
    R(1185, InstrumentList, LIST, 0, "") \
    R(1186, InstrumentQueryReq, PKG, 0, "") \
    R(1187, Instrument, PKG, 0, "") \
    R(1189, MarketStatusDesc, C, 30, "") \
    R(1201, VarietyID, C, 10, "") \
    R(1202, InstrumentStatus, C, 0, "") \
    R(1204, TradeUnit, I, 0, "") \
    R(1205, PriceUnit, C, 0, "") \
    R(1207, DailyPriceLimit, D, 0, "") \
    R(1208, FeeType, C, 0, "") \
    R(1209, FeeRate, D, 0, "") \
    R(1211, PriceScale, D, 0, "") \
    R(1213, MarginRate, D, 0, "") \
    R(1214, HighLimit, D, 0, "") \
    R(1215, LowLimit, D, 0, "") \
    R(1216, BuyQtyFrozen, I, 0, "") \
    R(1217, SellQtyFrozen, I, 0, "") \
    R(1267, PosiDetailQueryReq, PKG, 0, "") \
    R(1268, PosiDetail, PKG, 0, "") \
    R(1269, PosiDetailList, LIST, 0, "") \
    R(1270, InstrumentName, C, 30, "") \
    R(1271, MinMovement, D, 0, "") \
    R(1272, PriceCoefficient, D, 0, "") \
    R(1273, BuyQty, I, 0, "") \
    R(1274, BuyPrice, D, 0, "") \
    R(1275, SellQty, I, 0, "") \
    R(1276, SellPrice, D, 0, "") \
    R(1277, MinDataQueryReq, PKG, 0, "") \
    R(1278, MinData, PKG, 0, "") \
    R(1279, DayDataQueryReq, PKG, 0, "") \
    R(1280, DayData, PKG, 0, "") \
    R(1281, MinDataList, LIST, 0, "") \
    R(1282, DayDataList, LIST, 0, "") \
    R(1283, DateTimeFrom, C, 19, "") \
    R(1284, DateTimeTo, C, 19, "") \
    R(1285, DateFrom, C, 10, "") \
    R(1286, DateTo, C, 10, "") \
    R(1287, Date, C, 10, "") \
    R(1288, Time, C, 8, "") \
    R(1289, TimeFrom, C, 10, "") \
    R(1290, TimeTo, C, 8, "") \
    R(1291, DateTime, C, 19, "") \
    R(1292, LimitedFilledPoints, I, 0, "") \
    R(1293, LimitedOrderPoints, I, 0, "") \
    R(1294, LimitedStopPoints, I, 0, "") \
    R(1295, ProfitStopPrice, D, 0, "") \
    R(1296, LossStopPrice, D, 0, "") \
    R(1297, ProfitLossStopSetReq, PKG, 0, "") \
    R(1298, ProfitLossStopSetRsp, PKG, 0, "") \
    R(1299, FilledPoints, I, 0, "") \
    R(1365, CreateDate, C, 10, "") \
    R(1366, CreateTime, C, 8, "") \
    R(1374, PublishDate, C, 10, "") \
    R(1375, PublishTime, C, 8, "") \
    R(1378, BulletinQueryReq, PKG, 0, "") \
    R(1383, BulletinList, LIST, 0, "") \
    R(1384, Bulletin, PKG, 0, "") \
    R(1385, PublishUserID, C, 15, "") \
    R(1386, BulletinID, C, 15, "") \
    R(1387, Title, C, 100, "") \
    R(1388, Content, C, 500, "") \
    R(1389, NoticeID, C, 15, "") \
    R(1390, PublishMethod, C, 0, "") \
    R(1398, NoticeList, LIST, 0, "") \
    R(1399, Notice, PKG, 0, "") \
    R(1393, NoticeQueryReq, PKG, 0, "") \
    R(1394, FundIODirection, C, 0, "") \
    R(1395, FundIOStatus, C, 0, "") \
    R(1396, CompleteDate, C, 10, "") \
    R(1397, CompleteTime, C, 8, "") \
    R(1398, FundIOSeqno, C, 30, "") \
    R(1399, FundIOStatusDesc, C, 256, "") \
    R(1411, ElectronicFundIOReq, PKG, 0, "") \
    R(1412, ElectronicFundIORsp, PKG, 0, "") \
    R(1413, PayURL, C, 1024, "") \
    R(1414, PayDirection, C, 0, "") \
    R(1415, ElectronicFundIONty, PKG, 0, "") \
    R(1416, FundIOMethod, C, 0, "") \
    R(1417, FundIODetail, PKG, 0, "") \
    R(1418, FundIODetailList, LIST, 0, "") \
    R(1419, FundIODetailQueryReq, PKG, 0, "") \
    R(1420, ReceiveBankID, C, 10, "") \
    R(1421, ReceiveAccountID, C, 40, "") \
    R(1422, ReceiveAccountName, C, 100, "") \
    R(1423, Report, PKG, 0, "") \
    R(1424, ReportList, LIST, 0, "") \
    R(1425, ReportQueryReq, PKG, 0, "") \
    R(1426, ReportData, C, 1000, "") \
    R(1427, HisOrderQueryReq, PKG, 0, "") \
    R(1428, HisTradeQueryReq, PKG, 0, "") \
    R(1429, HisBulletinQueryReq, PKG, 0, "") \
    R(1430, HisNoticeQueryReq, PKG, 0, "") \
    R(1459, InvestorRanking, PKG, 0, "") \
    R(1460, InvestorRankingList, LIST, 0, "") \
    R(1467, InvestorRankingQueryReq, PKG, 0, "") \
    R(1468, InvestorRankingQueryRsp, PKG, 0, "") \
    R(1469, RankingNum, I, 0, "") \
    R(1470, InvestorName, C, 50, "") \
    R(1471, TradeSettings, PKG, 0, "") \
    R(1472, TradeSettingsList, LIST, 0, "") \
    R(1473, TradeSettingsAddReq, PKG, 0, "") \
    R(1474, TradeSettingsAddRsp, PKG, 0, "") \
    R(1475, TradeSettingsModifyReq, PKG, 0, "") \
    R(1476, TradeSettingsModifyRsp, PKG, 0, "") \
    R(1477, TradeSettingsDeleteReq, PKG, 0, "") \
    R(1478, TradeSettingsDeleteRsp, PKG, 0, "") \
    R(1479, TradeSettingsQueryReq, PKG, 0, "") \
    R(1480, TradeAction, C, 0, "") \
    R(1481, Address, C, 100, "") \
    R(1482, WareHouse, C, 100, "") \
    R(1483, Currency, C, 0, "") \
    R(1484, AccountBind, PKG, 0, "") \
    R(1485, AccountBindList, LIST, 0, "") \
    R(1486, AccountBindQueryReq, PKG, 0, "") \
    R(1488, AccountBindReq, PKG, 0, "") \
    R(1489, AccountBindRsp, PKG, 0, "") \
    R(1511, CloseDate, C, 10, "") \
    R(1512, CloseTime, C, 8, "") \
    R(1513, OverNightFee, D, 0, "") \
    R(1514, AgentName, C, 50, "") \
    R(1515, InAmount, D, 0, "") \
    R(1516, OutAmount, D, 0, "") \
    R(1517, FundList, LIST, 0, "") \
    R(1518, SysName, C, 50, "") \
    R(1521, ErrNetTradeSec, I, 0, "") \
    R(1522, ErrNetRemindSec, I, 0, "") \
    R(1523, ErrNetRemindTxt, C, 256, "") \
    R(1524, ErrSeverTradePort, I, 0, "") \
    R(1525, ErrSeverRemindPort, I, 0, "") \
    R(1526, ErrSeverRemindTxt, C, 256, "") \
    R(1528, TestSettingsModifyReq, PKG, 0, "") \
    R(1529, TestSettingsModifyRsp, PKG, 0, "") \
    R(1615, MarginRateType, C, 0, "") \
    R(1616, OverNightFeeType, C, 0, "") \
    R(1616, FeeFlag, C, 0, "") \
    R(1617, PriceMultiply, D, 0, "") \
    R(1619, EachQtyLimt, I, 0, "") \
    R(1620, TotalQtyLimt, I, 0, "") \
    R(1621, UserID, C, 15, "") \
    R(1622, BidPrice2, D, 0, "") \
    R(1623, AskPrice2, D, 0, "") \
    R(1624, BidQty2, I, 0, "") \
    R(1625, AskQty2, I, 0, "") \
    R(1626, BidPrice3, D, 0, "") \
    R(1627, AskPrice3, D, 0, "") \
    R(1628, BidQty3, I, 0, "") \
    R(1629, AskQty3, I, 0, "") \
    R(1630, BidPrice4, D, 0, "") \
    R(1631, AskPrice4, D, 0, "") \
    R(1632, BidQty4, I, 0, "") \
    R(1633, AskQty4, I, 0, "") \
    R(1634, BidPrice5, D, 0, "") \
    R(1635, AskPrice5, D, 0, "") \
    R(1636, BidQty5, I, 0, "") \
    R(1637, AskQty5, I, 0, "") \
    R(1638, SysMode, C, 0, "") \
    R(1639, QtyFrozen, I, 0, KVEX_DESC_QtyFrozen) \
    R(1640, BidPrice6, D, 0, "") \
    R(1641, AskPrice6, D, 0, "") \
    R(1642, BidQty6, I, 0, "") \
    R(1643, AskQty6, I, 0, "") \
    R(1644, BidPrice7, D, 0, "") \
    R(1645, AskPrice7, D, 0, "") \
    R(1646, BidQty7, I, 0, "") \
    R(1647, AskQty7, I, 0, "") \
    R(1648, BidPrice8, D, 0, "") \
    R(1649, AskPrice8, D, 0, "") \
    R(1650, BidQty8, I, 0, "") \
    R(1651, AskQty8, I, 0, "") \
    R(1652, BidPrice9, D, 0, "") \
    R(1653, AskPrice9, D, 0, "") \
    R(1654, BidQty9, I, 0, "") \
    R(1655, AskQty9, I, 0, "") \
    R(1656, BidPrice10, D, 0, "") \
    R(1657, AskPrice10, D, 0, "") \
    R(1658, BidQty10, I, 0, "") \
    R(1659, AskQty10, I, 0, "") \
    R(1660, IP, C, 100, "") \
    R(1661, TopInvestorQueryReq, PKG, 0, "") \
    R(1662, TopInvestor, PKG, 0, "") \
    R(1663, TopInvestorList, LIST, 0, "") \
    R(1664, InvestorQuotQueryReq, PKG, 0, "") \
    R(1665, InvestorQuot, PKG, 0, "") \
    R(1666, InvestorQuotList, LIST, 0, "") \
    R(1667, RankingInvestorID, C, 15, "") \
    R(1668, ConditionType, C, 0, "") \
    R(1669, ConditionMethod, C, 0, "") \
    R(1670, ConditionPrice, D, 0, "") \
    R(1671, GoodsName, C, 30, "") \
    R(1672, TradeTime, PKG, 0, "") \
    R(1673, TimeBegin, C, 8, "") \
    R(1674, TimeEnd, C, 8, "") \
    R(1675, ReceiveBranchName, C, 100, "") \
    R(1676, ReceiveProvice, C, 50, "") \
    R(1677, ReceiveCity, C, 50, "") \
    R(1678, AccountBindStatus, C, 0, "") \
    R(1679, AccountBindURL, C, 1024, "") \
    R(1680, AccountBindStatusDesc, C, 256, "") \
    R(1681, ProductType, C, 0, "") \
    R(1682, ProductVersion, I, 0, "") \
    R(1578, DeliveryDemand, PKG, 0, "") \
    R(1579, CompanyName, C, 50, "") \
    R(1560, LiaisonName, C, 50, "") \
    R(1561, LiaisonNumber, C, 20, "") \
    R(1562, LiaisonAddress, C, 100, "") \
    R(1563, GuaranteedQty, I, 0, "") \
    R(1564, GeneralQty, I, 0, "") \
    R(1565, RiskQty, I, 0, "") \
    R(1566, BankName, C, 50, "") \
    R(1567, InvoiceTitle, C, 100, "") \
    R(1568, DeliveryDemandID, C, 30, "") \
    R(1569, DeliveryStatus, C, 0, "") \
    R(1570, DeliveryDemandQueryReq, PKG, 0, "") \
    R(1571, DeliveryDemandQueryRsp, PKG, 0, "") \
    R(1572, InvoiceFlag, C, 0, "") \
    R(1573, InvoiceType, C, 0, "") \
    R(1304, CredentialType, C, 0, "") \
    R(1305, CredentialNo, C, 50, "") \
    R(1306, Email, C, 50, "") \
    R(1310, PostCode, C, 20, "") \
    R(1405, BankAccountID, C, 40, "") \
    R(1406, BankNameAccountID, C, 140, "") \
    R(1574, DeliveryApplyID, C, 30, "") \
    R(1575, DeliveryAddress, C, 30, "") \
    R(1576, ApplyDate, C, 10, "") \
    R(1577, VerifedDate, C, 10, "") \
    R(1578, CompletedDate, C, 10, "") \
    R(1579, CompanyAddress, C, 100, "") \
    R(1580, TaxNo, C, 30, "") \
    R(1581, Invoice, C, 500, "") \
    R(1595, DeliveryApplyAddReq, PKG, 0, "") \
    R(1596, DeliveryApplyAddRsp, PKG, 0, "") \
    R(1597, DeliveryApplyModifyReq, PKG, 0, "") \
    R(1598, DeliveryApplyModifyRsp, PKG, 0, "") \
    R(1599, DeliveryApply, PKG, 0, "") \
    R(1600, DeliveryApplyQueryReq, PKG, 0, "") \
    R(1601, DeliveryApplyQueryRsp, PKG, 0, "") \
    R(1602, DeliveryApplyList, LIST, 0, "") \
    R(1603, DeliveryApplyDeleteReq, PKG, 0, "") \
    R(1604, DeliveryApplyDeleteRsp, PKG, 0, "") \
    R(1605, PayServerType, C, 0, "") \
    R(1606, TradeDetailDataQueryReq, PKG, 0, "") \
    R(1607, CompanyNumber, C, 20, "") \
    R(1608, TradeDetailDataList, LIST, 0, "") \
    R(1609, AdviserID, C, 15, "") \
    R(1610, QuestionContent, C, 1024, "") \
    R(1611, QuestionDate, C, 10, "") \
    R(1612, QuestionTime, C, 8, "") \
    R(1613, AnswerContent, C, 1024, "") \
    R(1614, AnswerDate, C, 10, "") \
    R(1615, AnswerTime, C, 8, "") \
    R(1616, QuestionID, C, 30, "") \
    R(1617, QuesAnswFlag, C, 0, "") \
    R(1618, QuesAnswContent, C, 1024, "") \
    R(1619, QuesAnswDate, C, 10, "") \
    R(1620, QuesAnswTime, C, 8, "") \
    R(1621, InvestorAdviserFlag, C, 0, "") \
    R(1622, QuotAdviserQuesAnswReq, PKG, 0, "") \
    R(1623, QuotAdviserQuesAnswRsp, PKG, 0, "") \
    R(1624, QuotAdviserQuesHisQueryReq, PKG, 0, "") \
    R(1625, QuotAdviserQuesHisQueryRsp, PKG, 0, "") \
    R(1626, QuotAdviserQuesHisList, LIST, 0, "") \
    R(1627, QuotAdviserQuesQueryReq, PKG, 0, "") \
    R(1628, QuotAdviserQuesQueryRsp, PKG, 0, "") \
    R(1629, QuotAdviserQuesQuerylist, LIST, 0, "") \
    R(1630, PlateName, C, 30, "") \

/* trade positions 370-372 */
#define KVEX_RULES_TRADE_370(R) \
    R(1631, PreQty, I, 0, "") \
    R(1633, TodayQty, I, 0, "") \
    R(1635, TodayQtyFrozen, I, 0, "") \

/* trade 373-382, quote 376-385 */
#define KVEX_RULES_SHARED_373(R) \
    R(1637, ExchangeID, C, 16, "") \
    R(1638, SessionID, L, 0, "") \
    R(1639, OrderRef, C, 30, "") \
    R(1640, CreatePrice, D, 0, "") \
    R(1641, HistoryClosedPL, D, 0, "") \
    R(1642, InvestorRole, C, 0, "") \
    R(1643, InvestorFlag, C, 0, "") \
    R(1644, PaySeqno, C, 30, "") \
    R(1645, PreQtyLeft, I, 0, "") \
    R(1646, CreateTradeDate, C, 10, "") \

/* trade 383-402, quote 389-408 */
#define KVEX_RULES_SHARED_383(R) \
    R(1686, AccountID, C, 30, "") \
    R(1707, OrderStatusDesc, C, 30, "") \
    R(1701, OrderSysID, C, 30, "") \
    R(1697, QMXSessionID, I, 0, "") \
    R(1698, QMXFrontID, I, 0, "") \
    R(1699, QMXOrderRef, C, 30, "") \
    R(1703, CloseFeeRate, D, 0, "") \
    R(1704, CloseTodayFeeRate, D, 0, "") \
    R(1705, StampRate, D, 0, "") \
    R(1716, KLineType, C, 0, "") \
    R(1717, KLineQueryReq, PKG, 0, "") \
    R(1718, KLineList, LIST, 0, "") \
    R(1719, TickLineQueryReq, PKG, 0, "") \
    R(1720, TickLineList, LIST, 0, "") \
    R(1721, BarFrom, I, 0, "") \
    R(1722, BarCount, I, 0, "") \
    R(1800, AccountList, LIST, 0, "") \
    R(1801, Account, PKG, 0, "") \
    R(1802, ExchangeList, LIST, 0, "") \
    R(1803, Exchange, PKG, 0, "") \

/* trade positions 403-462 */
#define KVEX_RULES_TRADE_403(R) \
    R(1804, PreClosedPL, D, 0, "") \
    R(1805, PreClosePrice, D, 0, "") \
    R(1806, TradeSection, I, 0, "") \
    R(1807, UnderlyingInstrID, C, 15, "") \
    R(1808, StrikePrice, D, 0, "") \
    R(1809, OptionsType, C, 0, "") \
    R(1810, ExecFee, D, 0, "") \
    R(1813, ExpiredDate, C, 10, "") \
    R(1814, OpenDate, C, 10, "") \
    R(1815, DeliveryDate, C, 10, "") \
    R(1816, Cost, D, 0, "") \
    R(1817, PreCost, D, 0, "") \
    R(1818, PrePrice, D, 0, "") \
    R(1819, ShortAllowed, I, 0, "") \
    R(1820, ClientID, C, 15, "") \
    R(1821, IPAddress, C, 32, "") \
    R(1822, MacAddress, C, 32, "") \
    R(1823, InvestorUnit, C, 16, "") \
    R(1824, ExchangeName, C, 50, "") \
    R(1825, ProductID, C, 10, "") \
    R(1826, ProductName, C, 30, "") \
    R(1827, LongMarginRate, D, 0, "") \
    R(1828, ShortMarginRate, D, 0, "") \
    R(1829, ProductQueryReq, PKG, 0, "") \
    R(1830, Product, PKG, 0, "") \
    R(1831, ProductList, LIST, 0, "") \
    R(1832, ExchangeQueryReq, PKG, 0, "") \
    R(1835, InvestorFeeRateQueryReq, PKG, 0, "") \
    R(1836, InvestorFeeRate, PKG, 0, "") \
    R(1837, InvestorFeeRateList, LIST, 0, "") \
    R(1838, InvestorMarginRateQueryReq, PKG, 0, "") \
    R(1839, InvestorMarginRate, PKG, 0, "") \
    R(1840, InvestorMarginRateList, LIST, 0, "") \
    R(1841, ExchangeMarginRateQueryReq, PKG, 0, "") \
    R(1842, ExchangeMarginRate, PKG, 0, "") \
    R(1843, ExchangeMarginRateList, LIST, 0, "") \
    R(1900, LongFrozen, I, 0, "") \
    R(1901, ShortFrozen, I, 0, "") \
    R(1902, LongFrozenAmount, D, 0, "") \
    R(1903, ShortFrozenAmount, D, 0, "") \
    R(1904, OpenVolume, I, 0, "") \
    R(1905, CloseVolume, I, 0, "") \
    R(1906, OpenAmount, D, 0, "") \
    R(1907, CloseAmount, D, 0, "") \
    R(1908, PreMargin, D, 0, "") \
    R(1909, CloseProfitByDate, D, 0, "") \
    R(1910, CloseProfitByTrade, D, 0, "") \
    R(1911, PositionProfitByDate, D, 0, "") \
    R(1912, PositionProfitByTrade, D, 0, "") \
    R(1913, PositionCostOffset, D, 0, "") \
    R(1914, TimeFirstVolume, I, 0, "") \
    R(1915, OpenCost, D, 0, "") \
    R(1916, PositionDate, C, 0, "") \
    R(1917, TimeCondition, C, 0, "") \
    R(1918, VolumeCondition, C, 0, "") \
    R(1919, OrderSubmitStatus, C, 0, "") \
    R(1920, InterfaceProductInfo, C, 10, "") \
    R(1921, UserProductInfo, C, 10, "") \
    R(1922, CashIn, D, 0, "") \
    R(1923, FrozenCash, D, 0, "") \

/* quote positions 370-375 */
#define KVEX_RULES_QUOTE_370(R) \
    R(1631, PreBuyQty, I, 0, "") \
    R(1632, PreSellQty, I, 0, "") \
    R(1633, TodayBuyQty, I, 0, "") \
    R(1634, TodaySellQty, I, 0, "") \
    R(1635, TodayBuyQtyFrozen, I, 0, "") \
    R(1636, TodaySellQtyFrozen, I, 0, "") \

/* quote positions 386-388 */
#define KVEX_RULES_QUOTE_386(R) \
    R(1647, ClosedTradeDate, C, 10, "") \
    R(1648, ClosedOrderID, C, 30, "") \
    R(1649, ClosedMatchID, C, 30, "") \

// The segments expand in the order written, so a rule's position in the trade list is the number
// of rows expanded before it. Inserting or removing a row in KVEX_RULES_COMMON or a shared segment
// shifts every later rule in both lists. Adding a row to KVEX_RULES_TRADE_370 shifts only the
// trade positions that follow it. For example, AccountID, the first row of KVEX_RULES_SHARED_383,
// comes after 370 common, 3 trade and 10 shared rows, so it sits at trade position 383.
#define KVEX_TRADE_RULES(R) \
    KVEX_RULES_COMMON(R) \
    KVEX_RULES_TRADE_370(R) \
    KVEX_RULES_SHARED_373(R) \
    KVEX_RULES_SHARED_383(R) \
    KVEX_RULES_TRADE_403(R)

// The order differs from the trade list: KVEX_RULES_QUOTE_386 expands before
// KVEX_RULES_SHARED_383, and KVEX_RULES_QUOTE_370 holds six rows instead of three. The same shared
// rule therefore has a different position in each list. SessionID, second in
// KVEX_RULES_SHARED_373, is at 370+3+1 = 374 for trade and 370+6+1 = 377 for quote. AccountID is
// at 383 for trade and 370+6+10+3 = 389 for quote.
#define KVEX_QUOTE_RULES(R) \
    KVEX_RULES_COMMON(R) \
    KVEX_RULES_QUOTE_370(R) \
    KVEX_RULES_SHARED_373(R) \
    KVEX_RULES_QUOTE_386(R) \
    KVEX_RULES_SHARED_383(R)

// clang-format on

#endif
