// The quote services of KVEX, one row per service. Client and server code
// generate what they need from these rows (builders, dispatchers, handlers,
// answers); nothing here depends on a library.
//
// Records are named by stKVEX<Name> (binding CKVEXFields<Name>,
// quote/KVEXFieldDefine.h); field sets and lists by their dictionary rule
// (KVEXNO_<Name>, session/KVEXServices.h, gives the number).
#ifndef QUOTE_KVEXQUOTSERVICETABLE_H
#define QUOTE_KVEXQUOTSERVICETABLE_H

// The lists and rows below keep the layout they are written in.
// clang-format off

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

// clang-format on

#endif
