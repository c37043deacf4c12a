// The trade services of KVEX, one row per service. Client and server code
// generate what they need from these rows (builders, dispatchers, handlers,
// answers); nothing here depends on a library.
//
// Records are named by stKVEX<Name> (binding CKVEXFields<Name>,
// trade/KVEXFieldDefine.h); field sets and lists by their dictionary rule
// (KVEXNO_<Name>, session/KVEXServices.h, gives the number).
#ifndef TRADE_KVEXTRADESERVICETABLE_H
#define TRADE_KVEXTRADESERVICETABLE_H

// The lists and rows below keep the layout they are written in.
// clang-format off

// Requests and their answers, one row each:
//   R(Shape, Operation, Service, ReqRecord, ReqSet, RspRecord, RspSet, Callback)
// The request goes out with Service and ReqRecord as field set ReqSet; the answer
// comes back with Service + 1 and is handled by the shape (session/KVEXServices.h)
// on RspRecord read from field set or list RspSet, reported through Callback.
// Record names are stKVEX<Name> with binding CKVEXFields<Name>; set names are
// dictionary rules (KVEXNO_<Name> gives the number). Shapes: ONE, LIST, BOTH, and
// LOGIN (BOTH with the trading-day bookkeeping before the callback).
#define KVEX_TRADE_SERVICES(R) \
    R(LOGIN, LoginReq, 116, LoginReq, LoginReq, LoginRsp, LoginRsp, OnLoginRsp) \
    R(BOTH, LogoutReq, 118, LogoutReq, LogoutReq, LogoutRsp, LogoutRsp, OnLogoutRsp) \
    R(ONE, ChangePasswordReq, 120, ChangePasswordReq, ChangePasswordReq, ChangePasswordRsp, \
      ChangePasswordRsp, OnChangePasswordRsp) \
    R(ONE, OrderInsertReq, 122, InputOrder, InputOrder, InputOrder, InputOrder, \
      OnOrderInsertRsp) \
    R(ONE, OrderCancelReq, 127, OrderCancelReq, OrderCancelReq, OrderCancelRsp, \
      OrderCancelRsp, OnOrderCancelRsp) \
    R(LIST, QuotQueryReq, 131, QuotQueryReq, QuotQueryReq, Quot, QuotList, OnQuotQueryRsp) \
    R(LIST, OrderQueryReq, 137, OrderQueryReq, OrderQueryReq, Order, OrderList, \
      OnOrderQueryRsp) \
    R(LIST, TradeQueryReq, 139, TradeQueryReq, TradeQueryReq, Trade, TradeList, \
      OnTradeQueryRsp) \
    R(LIST, PosiQueryReq, 141, PosiQueryReq, PosiQueryReq, Posi, PosiList, OnPosiQueryRsp) \
    R(LIST, FundQueryReq, 143, FundQueryReq, FundQueryReq, Fund, FundList, OnFundQueryRsp) \
    R(LIST, InstrumentQueryReq, 145, InstrumentQueryReq, InstrumentQueryReq, Instrument, \
      InstrumentList, OnInstrumentQueryRsp) \
    R(LIST, PosiDetailQueryReq, 147, PosiDetailQueryReq, PosiDetailQueryReq, PosiDetail, \
      PosiDetailList, OnPosiDetailQueryRsp) \
    R(ONE, ProfitLossStopSetReq, 154, ProfitLossStopSetReq, ProfitLossStopSetReq, \
      ProfitLossStopSetRsp, ProfitLossStopSetRsp, OnProfitLossStopSetRsp) \
    R(ONE, OrderModifyReq, 159, InputOrder, InputOrder, InputOrder, InputOrder, \
      OnOrderModifyRsp) \
    R(LIST, BulletinQueryReq, 161, BulletinQueryReq, BulletinQueryReq, Bulletin, BulletinList, \
      OnBulletinQueryRsp) \
    R(LIST, NoticeQueryReq, 163, NoticeQueryReq, NoticeQueryReq, Notice, NoticeList, \
      OnNoticeQueryRsp) \
    R(ONE, ElectronicFundIOReq, 167, ElectronicFundIOReq, ElectronicFundIOReq, \
      ElectronicFundIORsp, ElectronicFundIORsp, OnElectronicFundIORsp) \
    R(LIST, FundIODetailQueryReq, 170, FundIODetailQueryReq, FundIODetailQueryReq, \
      FundIODetail, FundIODetailList, OnFundIODetailQueryRsp) \
    R(LIST, ReportQueryReq, 172, ReportQueryReq, ReportQueryReq, Report, ReportList, \
      OnReportQueryRsp) \
    R(LIST, HisOrderQueryReq, 174, HisOrderQueryReq, HisOrderQueryReq, Order, OrderList, \
      OnHisOrderQueryRsp) \
    R(LIST, HisTradeQueryReq, 176, HisTradeQueryReq, HisTradeQueryReq, Trade, TradeList, \
      OnHisTradeQueryRsp) \
    R(LIST, HisBulletinQueryReq, 178, HisBulletinQueryReq, HisBulletinQueryReq, Bulletin, \
      BulletinList, OnHisBulletinQueryRsp) \
    R(LIST, HisNoticeQueryReq, 180, HisNoticeQueryReq, HisNoticeQueryReq, Notice, NoticeList, \
      OnHisNoticeQueryRsp) \
    R(ONE, AccountBindReq, 196, AccountBindReq, AccountBindReq, AccountBindRsp, AccountBindRsp, \
      OnAccountBindRsp) \
    R(LIST, AccountBindQueryReq, 198, AccountBindQueryReq, AccountBindQueryReq, AccountBind, \
      AccountBindList, OnAccountBindQueryRsp) \
    R(LIST, HisFundQueryReq, 200, HisFundQueryReq, HisFundQueryReq, Fund, FundList, \
      OnHisFundQueryRsp) \
    R(LIST, HisPosiDetailQueryReq, 202, HisPosiDetailQueryReq, HisPosiDetailQueryReq, \
      PosiDetail, PosiDetailList, OnHisPosiDetailQueryRsp) \
    R(LIST, ProductQueryReq, 301, ProductQueryReq, ProductQueryReq, Product, ProductList, \
      OnProductQueryRsp) \
    R(LIST, ExchangeQueryReq, 303, ExchangeQueryReq, ExchangeQueryReq, Exchange, ExchangeList, \
      OnExchangeQueryRsp) \
    R(LIST, InvestorFeeRateQueryReq, 305, InvestorFeeRateQueryReq, InvestorFeeRateQueryReq, \
      InvestorFeeRate, InvestorFeeRateList, OnInvestorFeeRateQueryRsp) \
    R(LIST, InvestorMarginRateQueryReq, 307, InvestorMarginRateQueryReq, \
      InvestorMarginRateQueryReq, InvestorMarginRate, InvestorMarginRateList, \
      OnInvestorMarginRateQueryRsp) \
    R(LIST, ExchangeMarginRateQueryReq, 309, ExchangeMarginRateQueryReq, \
      ExchangeMarginRateQueryReq, ExchangeMarginRate, ExchangeMarginRateList, \
      OnExchangeMarginRateQueryRsp)

// Flow subscription: service 3 with list FlowSubscribeReqList, answered by
// service 4 with list FlowSubscribeRspList (no callback).
const unsigned short KVEX_SERVICE_FLOWSUBSCRIBE = 3;
const unsigned int KVEX_FLOW_PRIVATE = 1;
const unsigned int KVEX_FLOW_PUBLIC = 2;

// Flow packages, one row each: N(Flow, Inner, Record, Set, Callback). Flows 1
// (private) and 2 (public) arrive as services 1 and 2; the head's request id is
// the inner service, its end flag the package number within the flow.
#define KVEX_TRADE_FLOW_NOTIFICATIONS(N) \
    N(1, 124, Order, Order, OnOrderNty) \
    N(1, 130, Trade, Trade, OnTradeNty) \
    N(1, 156, PosiDetail, PosiDetail, OnPosiDetailNty) \
    N(1, 157, Fund, Fund, OnFundNty) \
    N(1, 158, Posi, Posi, OnPosiNty) \
    N(1, 166, Notice, Notice, OnNoticeNty) \
    N(1, 169, ElectronicFundIONty, ElectronicFundIONty, OnElectronicFundIONty) \
    N(2, 129, MarketStatusNty, MarketStatusNty, OnMarketStatusNty) \
    N(2, 165, Bulletin, Bulletin, OnBulletinNty) \
    N(2, 166, Notice, Notice, OnNoticeNty)

// Packages pushed outside the flows: P(Service, Record, Set, Callback).
#define KVEX_TRADE_PUSHED(P) P(210, AccountBind, AccountBind, OnAccountBindNty)

// clang-format on

#endif
