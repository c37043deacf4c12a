// The trade services of a KVEX session: one table of request/answer services,
// one of pushed notifications, and the handler that a trade client gives its
// connector (request builders, dispatcher, answer and flow handlers, and the
// state that outlives a connection: Spi, trading day, flow positions).
#ifndef TRADE_KVEXTRADESERVICES_H
#define TRADE_KVEXTRADESERVICES_H

#include <atomic>
#include <cstdint>

#include "session/KVEXServices.h"
#include "session/ServerConnection.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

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

// The trade side of every session of one client. Requests are built, and every
// package is handled, on the client's network thread; only the Spi slot and the
// stop flag are touched from other threads.
class CKVEXTradeServices : public CSessionHandler {
public:
    CKVEXTradeServices();

    // Request builders, one per row of KVEX_TRADE_SERVICES, named like the
    // operation: 0 once sent, -1 on a dead session (nothing is sent).
#define KVEX_TRADE_BUILDER_DECL_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(CServerConnection& session, const stKVEX##ReqRec& req, unsigned int nRequestID);
    KVEX_TRADE_SERVICES(KVEX_TRADE_BUILDER_DECL_)
#undef KVEX_TRADE_BUILDER_DECL_

    // Subscribes the private and public flows by mode (0 leaves a flow alone, 1
    // from its start, 2 after the last package handled, else new packages only),
    // storing the asked position. Sends even with both modes 0 (an empty list).
    int FlowSubscribeReq(CServerConnection& session, unsigned int nPrivateMode,
                         unsigned int nPublicMode);

    // The dispatcher: routes by service number, ignores unknown ones. Returns 0.
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
    void OnConnected(CServerConnection& session) override;
    void OnDisconnected(CServerConnection& session, const char* reason) override;

    // Replaces or clears the Spi; see CKVEXSpiSlot for the guarantee.
    void RegisterSpi(CKVEXTradeSpi* pSpi) { m_spi.Set(pSpi); }
    // From now on no package is handled and no callback is made (any thread).
    void Shutdown() { m_bShutdown.store(true); }

    // Network-thread state, kept across connections.
    char m_szTradeDate[11];   // trading day of the last successful login
    int32_t m_nPrivatePkgNo;  // last private-flow package handled (compared unsigned)
    int32_t m_nPublicPkgNo;   // last public-flow package handled

private:
    int HandleFlowNty(unsigned int flow, int32_t& nLastPkgNo, CAPIPackage& package);
    int HandleFlowSubscribeRsp(CAPIPackage& package);
    void OnLogin(const stKVEXLoginRsp& rsp, const stKVEXRspInfo& info);

    CKVEXSpiSlot<CKVEXTradeSpi> m_spi;
    std::atomic<bool> m_bShutdown;
};

#endif
