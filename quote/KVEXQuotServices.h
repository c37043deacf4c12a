// The quote services of a KVEX session: one table of request/answer services,
// the pushed quote, and the handler that a quote client gives its connector
// (request builders, dispatcher, answer handlers and the Spi).
#ifndef QUOTE_KVEXQUOTSERVICES_H
#define QUOTE_KVEXQUOTSERVICES_H

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "session/KVEXClientCore.h"
#include "session/KVEXServices.h"
#include "session/ServerConnection.h"

// Requests and their answers, one row each:
//   R(Shape, Operation, Service, ReqRecord, ReqSet, RspRecord, RspSet, Callback)
// The request goes out with Service and ReqRecord as field set ReqSet; the answer
// comes back with Service + 1 and is handled by the shape (session/KVEXServices.h)
// on RspRecord read from field set or list RspSet, reported through Callback.
// Shapes: BOTH (record and result always passed, all zero when absent), ONE (null
// for a missing part), LIST (one callback per record, or one with a null record).
#define KVEX_QUOTE_SERVICES(R) \
    R(BOTH, LoginReq, 116, LoginReq, LoginReq, LoginRsp, LoginRsp, OnLoginRsp) \
    R(BOTH, LogoutReq, 118, LogoutReq, LogoutReq, LogoutRsp, LogoutRsp, OnLogoutRsp) \
    R(ONE, QuotSubscribeReq, 7, QuotSubscribeReq, QuotSubscribeReq, QuotSubscribeRsp, \
      QuotSubscribeRsp, OnQuotSubscribeRsp) \
    R(ONE, QuotUnSubscribeReq, 9, QuotUnSubscribeReq, QuotUnSubscribeReq, QuotUnSubscribeRsp, \
      QuotUnSubscribeRsp, OnQuotUnSubscribeRsp) \
    R(LIST, MinDataQueryReq, 150, MinDataQueryReq, MinDataQueryReq, MinData, MinDataList, \
      OnMinDataQueryRsp) \
    R(LIST, DayDataQueryReq, 152, DayDataQueryReq, DayDataQueryReq, DayData, DayDataList, \
      OnDayDataQueryRsp) \
    R(LIST, Min5DataQueryReq, 192, MinDataQueryReq, MinDataQueryReq, MinData, MinDataList, \
      OnMin5DataQueryRsp) \
    R(LIST, Min15DataQueryReq, 194, MinDataQueryReq, MinDataQueryReq, MinData, MinDataList, \
      OnMin15DataQueryRsp) \
    R(LIST, TradeDetailDataQueryReq, 211, TradeDetailDataQueryReq, TradeDetailDataQueryReq, \
      TradeDetailData, TradeDetailDataList, OnTradeDetailDataQueryRsp)

// Packages pushed by the server: P(Service, Record, Set, Callback).
#define KVEX_QUOTE_PUSHED(P) P(125, Quot, Quot, OnQuotNty)

// The quote side of every session of one client. Requests are built, and every
// package is handled, on the client's network thread; only the Spi slot and the
// shutdown switch are touched from other threads.
class CKVEXQuotServices : public CKVEXClientHandler {
public:
    // Request builders, one per row, named like the operation: 0 once sent, -1 on
    // a dead session (nothing is sent).
#define KVEX_QUOTE_BUILDER_DECL_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    int Op(CServerConnection& session, const stKVEX##ReqRec& req, unsigned int nRequestID);
    KVEX_QUOTE_SERVICES(KVEX_QUOTE_BUILDER_DECL_)
#undef KVEX_QUOTE_BUILDER_DECL_

    // The dispatcher: routes by service number; service 0 and unknown numbers
    // are ignored. Always 0: no quote package drops the session.
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
    void OnConnected(CServerConnection& session) override;
    void OnDisconnected(CServerConnection& session, const char* reason) override;

    // Replaces or clears the Spi; see CKVEXSpiSlot for the guarantee.
    void RegisterSpi(CKVEXQuotSpi* pSpi) { m_spi.Set(pSpi); }

private:
    CKVEXSpiSlot<CKVEXQuotSpi> m_spi;
};

#endif
