// The trade client's records and their bindings, each written once as a member
// list against the trade dictionary (see BML/KVEXRecord.h for the mechanism).
//
// Members are named after their dictionary rules and listed in wire order. Where
// two records carry the same members, the second names the first's list. Records
// both libraries carry (RspInfo, flow subscription entries, LoginRsp, LogoutReq,
// LogoutRsp, Quot) come from session/KVEXCommonRecords.h.
#ifndef TRADE_KVEXFIELDDEFINE_H
#define TRADE_KVEXFIELDDEFINE_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#include "BML/KVEXRecord.h"
#include "session/KVEXCommonRecords.h"

// Session

#define KVEX_REC_LoginReq(M) \
    M(InvestorID) M(InvestorPassword) M(IP) M(ProductType) M(ProductVersion) \
    M(UserProductInfo) M(InterfaceProductInfo) M(MacAddress)

// The two passwords travel in the order listed, so swapping Old and New here swaps them on the
// wire.
#define KVEX_REC_ChangePasswordReq(M) M(InvestorID) M(InvestorOldPassword) M(InvestorNewPassword)
// The answer carries InvestorID alone, so no password is echoed back.
#define KVEX_REC_ChangePasswordRsp(M) M(InvestorID)

// Orders and trades

#define KVEX_REC_InputOrder(M) \
    M(OrderID) M(InvestorID) M(InstrumentID) M(BSFlag) M(OCFlag) M(PriceType) M(Price) M(Qty) \
    M(ProfitStopPrice) M(LossStopPrice) M(FilledPoints) M(ConditionType) M(ConditionMethod) \
    M(ConditionPrice) M(ExchangeID) M(SessionID) M(OrderRef) M(AccountID) M(RequestID) \
    M(ClientID) M(IPAddress) M(MacAddress) M(InvestorUnit) M(TimeCondition) M(VolumeCondition)

// Order cannot name InputOrder's list: they share members in a different order, since InvestorID
// comes first here and OrderID first there, with TradeDate in between.
#define KVEX_REC_Order(M) \
    M(InvestorID) M(TradeDate) M(OrderID) M(OrderDate) M(OrderTime) M(InstrumentID) M(BSFlag) \
    M(OCFlag) M(PriceType) M(Price) M(Qty) M(QtyLeft) M(AvgPrice) M(ModifyDate) M(ModifyTime) \
    M(OrderStatus) M(ProfitStopPrice) M(LossStopPrice) M(FilledPoints) M(Margin) \
    M(FrozenMargin) M(ConditionType) M(ConditionMethod) M(ConditionPrice) M(ExchangeID) \
    M(SessionID) M(OrderRef) M(OrderStatusDesc) M(AccountID) M(QMXFrontID) M(QMXSessionID) \
    M(QMXOrderRef) M(OrderSysID) M(RequestID) M(ClientID) M(IPAddress) M(MacAddress) \
    M(InvestorUnit) M(TimeCondition) M(VolumeCondition) M(OrderSubmitStatus) M(UserProductInfo)

#define KVEX_REC_OrderCancelReq(M) \
    M(InvestorID) M(OrderID) M(ExchangeID) M(InstrumentID) M(SessionID) M(OrderRef) \
    M(AccountID) M(OrderSysID)
// The cancel answer names the request's list, so any member added to OrderCancelReq appears in the
// answer too; to change only one of them, give the answer its own list.
#define KVEX_REC_OrderCancelRsp(M) KVEX_REC_OrderCancelReq(M)

// Trade starts with InvestorID and TradeDate like Order, then puts MatchID before OrderID, so
// neither list can be built from the other.
#define KVEX_REC_Trade(M) \
    M(InvestorID) M(TradeDate) M(MatchID) M(OrderID) M(InstrumentID) M(BSFlag) M(OCFlag) \
    M(Price) M(Qty) M(MatchDate) M(MatchTime) M(FeeRate) M(Margin) M(ExchangeID) M(AccountID) \
    M(OrderSysID) M(OrderRef) M(ClientID) M(InvestorUnit)

// ExchangeID comes last, after the status and its description.
#define KVEX_REC_MarketStatusNty(M) M(MarketStatus) M(MarketStatusDesc) M(ExchangeID)

#define KVEX_REC_ProfitLossStopSetReq(M) \
    M(InvestorID) M(InstrumentID) M(PosiID) M(ProfitStopPrice) M(LossStopPrice)
// The answer names the request's list, so both carry the same five members in the same order.
#define KVEX_REC_ProfitLossStopSetRsp(M) KVEX_REC_ProfitLossStopSetReq(M)

// Queries by instrument: investor, instrument, exchange.
#define KVEX_REC_OrderQueryReq(M) M(InvestorID) M(InstrumentID) M(ExchangeID)
// The five requests from here down name OrderQueryReq's list. Each one is investor, instrument,
// exchange, and a change to that list changes all of them.
#define KVEX_REC_TradeQueryReq(M) KVEX_REC_OrderQueryReq(M)
#define KVEX_REC_PosiQueryReq(M) KVEX_REC_OrderQueryReq(M)
#define KVEX_REC_PosiDetailQueryReq(M) KVEX_REC_OrderQueryReq(M)
#define KVEX_REC_InstrumentQueryReq(M) KVEX_REC_OrderQueryReq(M)
// TradeSide::AskQuotes fills this record and sets only InstrumentID, leaving InvestorID and
// ExchangeID zeroed.
#define KVEX_REC_QuotQueryReq(M) KVEX_REC_OrderQueryReq(M)

// Queries of a period by instrument.
#define KVEX_REC_HisOrderQueryReq(M) M(InvestorID) M(InstrumentID) M(DateFrom) M(DateTo)
#define KVEX_REC_HisTradeQueryReq(M) KVEX_REC_HisOrderQueryReq(M)
// Written out rather than named after HisOrderQueryReq, because ExchangeID follows the period
// here.
#define KVEX_REC_HisPosiDetailQueryReq(M) \
    M(InvestorID) M(InstrumentID) M(DateFrom) M(DateTo) M(ExchangeID)

// Queries by investor alone, and of a period by investor.
#define KVEX_REC_FundQueryReq(M) M(InvestorID)
// These three are InvestorID alone, through FundQueryReq's list.
#define KVEX_REC_BulletinQueryReq(M) KVEX_REC_FundQueryReq(M)
#define KVEX_REC_NoticeQueryReq(M) KVEX_REC_FundQueryReq(M)
#define KVEX_REC_AccountBindQueryReq(M) KVEX_REC_FundQueryReq(M)
// The four names below share this investor-and-period list. FundIODetailQueryReq and
// ReportQueryReq are among them, whatever their names suggest.
#define KVEX_REC_HisFundQueryReq(M) M(InvestorID) M(DateFrom) M(DateTo)
#define KVEX_REC_HisBulletinQueryReq(M) KVEX_REC_HisFundQueryReq(M)
#define KVEX_REC_HisNoticeQueryReq(M) KVEX_REC_HisFundQueryReq(M)
#define KVEX_REC_FundIODetailQueryReq(M) KVEX_REC_HisFundQueryReq(M)
#define KVEX_REC_ReportQueryReq(M) KVEX_REC_HisFundQueryReq(M)

// Rate queries: investor, exchange, instrument.
#define KVEX_REC_InvestorFeeRateQueryReq(M) M(InvestorID) M(ExchangeID) M(InstrumentID)
// The rate queries put ExchangeID before InstrumentID, the reverse of OrderQueryReq's order, which
// is why they have a list of their own.
#define KVEX_REC_InvestorMarginRateQueryReq(M) KVEX_REC_InvestorFeeRateQueryReq(M)
#define KVEX_REC_ExchangeMarginRateQueryReq(M) KVEX_REC_InvestorFeeRateQueryReq(M)

// Positions and funds

#define KVEX_REC_Posi(M) \
    M(TradeDate) M(InvestorID) M(ExchangeID) M(InstrumentID) M(BSFlag) M(Price) M(Qty) \
    M(TodayQty) M(QtyFrozen) M(TodayQtyFrozen) M(PreQty) M(PrePrice) M(ClosedPL) M(FloatingPL) \
    M(Margin) M(Fee) M(FrozenMargin) M(FeeFrozen) M(Cost) M(PreCost) M(PositionDate) \
    M(LongFrozen) M(ShortFrozen) M(LongFrozenAmount) M(ShortFrozenAmount) M(OpenVolume) \
    M(CloseVolume) M(OpenAmount) M(CloseAmount) M(PreMargin) M(PreSettle) M(SettlePrice) \
    M(OpenCost) M(CloseProfitByDate) M(CloseProfitByTrade) M(MarginRateType) M(MarginRate) \
    M(PositionCostOffset) M(CashIn) M(FrozenCash)

// PosiDetail keeps its own long list. It puts MatchID and OrderID before InvestorID, an order no
// other record here follows.
#define KVEX_REC_PosiDetail(M) \
    M(TradeDate) M(MatchID) M(OrderID) M(InvestorID) M(InstrumentID) M(BSFlag) M(Price) M(Qty) \
    M(QtyLeft) M(ProfitStopPrice) M(LossStopPrice) M(InvestorName) M(AgentName) M(FloatingPL) \
    M(ClosedPL) M(Fee) M(Margin) M(CreateDate) M(CreateTime) M(CloseDate) M(CloseTime) \
    M(ClosePrice) M(OverNightFee) M(QtyFrozen) M(ExchangeID) M(CreatePrice) M(HistoryClosedPL) \
    M(CreateTradeDate) M(PreQtyLeft) M(PreClosedPL) M(PreClosePrice) M(CloseProfitByDate) \
    M(CloseProfitByTrade) M(PositionProfitByDate) M(PositionProfitByTrade) M(MarginRateType) \
    M(MarginRate) M(PreSettle) M(SettlePrice) M(CloseVolume) M(CloseAmount) \
    M(TimeFirstVolume) M(InvestorUnit)

// Fund starts with TradeDate and InvestorID, the same opening as Posi, but the two lists differ
// after that.
#define KVEX_REC_Fund(M) \
    M(TradeDate) M(InvestorID) M(LastBalance) M(FloatBalance) M(FreeBalance) M(Margin) \
    M(FrozenMargin) M(Fee) M(FeeFrozen) M(ClosedPL) M(FloatingPL) M(ProfitLoss) M(TotalPL) \
    M(FrozenBalance) M(InvestorName) M(AgentName) M(InAmount) M(OutAmount) M(OverNightFee) \
    M(PreMargin) M(CashIn) M(FrozenCash)

// Reference data. OverNightFeeType and FeeFlag share one field number; their
// order tells them apart.

#define KVEX_REC_Instrument(M) \
    M(InstrumentID) M(InstrumentName) M(FeeType) M(FeeRate) M(MarginRateType) M(MarginRate) \
    M(DailyPriceLimit) M(PriceUnit) M(TradeUnit) M(MinMovement) M(PriceScale) \
    M(PriceCoefficient) M(InstrumentStatus) M(Currency) M(OverNightFee) M(OverNightFeeType) \
    M(PriceMultiply) M(FeeFlag) M(EachQtyLimt) M(TotalQtyLimt) M(GoodsName) M(PlateName) \
    M(ExchangeID) M(InstrumentType) M(UnderlyingInstrID) M(StrikePrice) M(OptionsType) \
    M(ExecFee) M(CloseFeeRate) M(CloseTodayFeeRate) M(ExpiredDate) M(OpenDate) M(DeliveryDate) \
    M(ShortAllowed)

#define KVEX_REC_Product(M) M(ExchangeID) M(InstrumentType) M(ProductID) M(ProductName)
// The query request is Product without ProductName, so it is written out: one list can name
// another only whole.
#define KVEX_REC_ProductQueryReq(M) M(ExchangeID) M(InstrumentType) M(ProductID)
#define KVEX_REC_Exchange(M) M(ExchangeID) M(ExchangeName)
// Likewise this request is Exchange without ExchangeName.
#define KVEX_REC_ExchangeQueryReq(M) M(ExchangeID)

#define KVEX_REC_InvestorFeeRate(M) \
    M(InvestorID) M(ExchangeID) M(InstrumentID) M(FeeType) M(FeeRate) M(CloseFeeRate) \
    M(CloseTodayFeeRate)
// The margin-rate record carries separate long and short rates where the fee-rate record carries
// one rate and two close rates.
#define KVEX_REC_InvestorMarginRate(M) \
    M(InvestorID) M(ExchangeID) M(InstrumentID) M(MarginRateType) M(LongMarginRate) \
    M(ShortMarginRate)
// This is InvestorMarginRate without its leading InvestorID, so it has to be written out.
#define KVEX_REC_ExchangeMarginRate(M) \
    M(ExchangeID) M(InstrumentID) M(MarginRateType) M(LongMarginRate) M(ShortMarginRate)

// Bulletins and notices: the same publication after a number of their own.

#define KVEX_REC_PUBLICATION_(M) \
    M(Title) M(Content) M(PublishDate) M(PublishTime) M(CreateDate) M(CreateTime) \
    M(PublishMethod) M(PublishUserID)
// Bulletin and Notice differ only in their second member and both splice the publication list
// after it. A member added to KVEX_REC_PUBLICATION_ therefore lands at the same place in both.
#define KVEX_REC_Bulletin(M) M(TradeDate) M(BulletinID) KVEX_REC_PUBLICATION_(M)
#define KVEX_REC_Notice(M) M(TradeDate) M(NoticeID) KVEX_REC_PUBLICATION_(M)

// Electronic fund transfers

#define KVEX_REC_ElectronicFundIOReq(M) \
    M(InvestorID) M(FundIODirection) M(Amount) M(ReceiveAccountID) M(ReceiveAccountName) \
    M(ReceiveBankID)

// The answer cannot share the notification's list: the notification adds a leading TradeDate and
// puts FundIOStatus and its description before CreateDate, where the answer puts them after
// CreateTime.
#define KVEX_REC_ElectronicFundIORsp(M) \
    M(InvestorID) M(FundIOSeqno) M(FundIODirection) M(Amount) M(ReceiveAccountID) \
    M(ReceiveAccountName) M(ReceiveBankID) M(CreateDate) M(CreateTime) M(FundIOStatus) \
    M(FundIOStatusDesc) M(CompleteDate) M(CompleteTime) M(PayURL)

#define KVEX_REC_ElectronicFundIONty(M) \
    M(TradeDate) M(InvestorID) M(FundIOSeqno) M(FundIODirection) M(Amount) \
    M(ReceiveAccountID) M(ReceiveAccountName) M(ReceiveBankID) M(FundIOStatus) \
    M(FundIOStatusDesc) M(CreateDate) M(CreateTime) M(CompleteDate) M(CompleteTime) M(PayURL)

// The detail puts FundIOSeqno before InvestorID and FundIOStatusDesc after FundIOMethod, unlike
// the answer and the notification.
#define KVEX_REC_FundIODetail(M) \
    M(TradeDate) M(FundIOSeqno) M(InvestorID) M(FundIODirection) M(Amount) M(ReceiveAccountID) \
    M(ReceiveAccountName) M(ReceiveBankID) M(FundIOStatus) M(CreateDate) M(CreateTime) \
    M(CompleteDate) M(CompleteTime) M(FundIOMethod) M(FundIOStatusDesc) M(ReceiveBranchName) \
    M(PaySeqno)

// Reports

#define KVEX_REC_Report(M) M(ReportData)

// Bank account binding

#define KVEX_REC_ACCOUNT_(M) \
    M(ReceiveAccountID) M(ReceiveAccountName) M(ReceiveBankID) M(ReceiveBranchName) \
    M(ReceiveProvice) M(ReceiveCity)
// The record and its request both splice the account list right after InvestorID. Only the record
// carries the status pair between that list and the credentials.
#define KVEX_REC_AccountBind(M) \
    M(InvestorID) KVEX_REC_ACCOUNT_(M) M(AccountBindStatus) M(AccountBindStatusDesc) \
    M(CredentialType) M(CredentialNo)
#define KVEX_REC_AccountBindReq(M) \
    M(InvestorID) KVEX_REC_ACCOUNT_(M) M(CredentialType) M(CredentialNo)
// The bind answer is the only record here that carries AccountBindURL.
#define KVEX_REC_AccountBindRsp(M) M(InvestorID) M(AccountBindURL) M(AccountBindStatus)

// Every record of the trade client defined here, by name.
#define KVEX_TRADE_OWN_RECORDS(X) \
    X(LoginReq) X(ChangePasswordReq) X(ChangePasswordRsp) X(InputOrder) X(Order) \
    X(OrderCancelReq) X(OrderCancelRsp) X(Trade) X(MarketStatusNty) X(ProfitLossStopSetReq) \
    X(ProfitLossStopSetRsp) X(OrderQueryReq) X(TradeQueryReq) X(HisOrderQueryReq) \
    X(HisTradeQueryReq) X(Posi) X(PosiDetail) X(PosiQueryReq) X(PosiDetailQueryReq) \
    X(HisPosiDetailQueryReq) X(Fund) X(FundQueryReq) X(HisFundQueryReq) X(Instrument) \
    X(InstrumentQueryReq) X(QuotQueryReq) X(Product) X(ProductQueryReq) X(Exchange) \
    X(ExchangeQueryReq) X(InvestorFeeRate) X(InvestorFeeRateQueryReq) X(InvestorMarginRate) \
    X(InvestorMarginRateQueryReq) X(ExchangeMarginRate) X(ExchangeMarginRateQueryReq) \
    X(Bulletin) X(BulletinQueryReq) X(HisBulletinQueryReq) X(Notice) X(NoticeQueryReq) \
    X(HisNoticeQueryReq) X(ElectronicFundIOReq) X(ElectronicFundIORsp) X(ElectronicFundIONty) \
    X(FundIODetail) X(FundIODetailQueryReq) X(Report) X(ReportQueryReq) X(AccountBind) \
    X(AccountBindReq) X(AccountBindRsp) X(AccountBindQueryReq)

// KVEX_DEFINE_RECORD is applied once to each name listed in KVEX_TRADE_OWN_RECORDS. A KVEX_REC_
// list left out of it stays an unused macro, and the fragments ending in an underscore are only
// spliced into other lists. The shared records are not expanded here; they are named only in
// KVEX_TRADE_RECORDS below.
KVEX_TRADE_OWN_RECORDS(KVEX_DEFINE_RECORD)

// Every record the trade client exchanges, the shared ones included.
#define KVEX_TRADE_RECORDS(X) \
    X(RspInfo) X(FlowSubscribeReq) X(FlowSubscribeRsp) X(LoginRsp) X(LogoutReq) X(LogoutRsp) \
    X(Quot) KVEX_TRADE_OWN_RECORDS(X)

// clang-format on

#endif
