// Records of the quote client and their bindings, compiled against the quote
// dictionary. The records that the trade client carries as well (RspInfo, heads,
// LoginRsp, LogoutReq/Rsp, Quot) come from session/KVEXCommonRecords.h.
#ifndef QUOTE_KVEXFIELDDEFINE_H
#define QUOTE_KVEXFIELDDEFINE_H

#ifndef KVEX_DICT_QUOTE
#error "quote records are bound to the quote dictionary (build with KVEX_DICT_QUOTE)"
#endif

#include "session/KVEXCommonRecords.h"

// Login (field set 1032 LoginReq): the quote server takes only these five.
#define KVEX_REC_LoginReq(M) \
    M(InvestorID) M(InvestorPassword) M(IP) M(ProductType) M(ProductVersion)
KVEX_DEFINE_RECORD(LoginReq)

// Subscription to one instrument's quotes (field sets 1017/1018) and its
// cancellation (1019/1020).
#define KVEX_REC_QuotSubscribeReq(M) M(InvestorID) M(InstrumentID)
KVEX_DEFINE_RECORD(QuotSubscribeReq)
#define KVEX_REC_QuotSubscribeRsp(M) M(InstrumentID)
KVEX_DEFINE_RECORD(QuotSubscribeRsp)
#define KVEX_REC_QuotUnSubscribeReq(M) M(InvestorID) M(InstrumentID)
KVEX_DEFINE_RECORD(QuotUnSubscribeReq)
#define KVEX_REC_QuotUnSubscribeRsp(M) M(InstrumentID)
KVEX_DEFINE_RECORD(QuotUnSubscribeRsp)

// Bars of 1, 5 and 15 minutes: query (field set 1277) and one bar (list 1281).
#define KVEX_REC_MinDataQueryReq(M) M(InstrumentID) M(DateTimeFrom) M(DateTimeTo) M(ExchangeID)
KVEX_DEFINE_RECORD(MinDataQueryReq)
#define KVEX_REC_MinData(M) \
    M(InstrumentID) M(DateTime) M(OpenPrice) M(HighestPrice) M(LowestPrice) M(ClosePrice) \
    M(QtyTotal) M(OI) M(Amount) M(ExchangeID)
KVEX_DEFINE_RECORD(MinData)

// Day bars: query (field set 1279) and one bar (list 1282).
#define KVEX_REC_DayDataQueryReq(M) M(InstrumentID) M(DateFrom) M(DateTo) M(ExchangeID)
KVEX_DEFINE_RECORD(DayDataQueryReq)
#define KVEX_REC_DayData(M) \
    M(InstrumentID) M(Date) M(OpenPrice) M(HighestPrice) M(LowestPrice) M(ClosePrice) \
    M(QtyTotal) M(OI) M(Amount) M(ExchangeID)
KVEX_DEFINE_RECORD(DayData)

// Trade details of a day: query (field set 1606) and one trade (list 1608).
#define KVEX_REC_TradeDetailDataQueryReq(M) M(InstrumentID) M(TradeDate) M(ExchangeID)
KVEX_DEFINE_RECORD(TradeDetailDataQueryReq)
#define KVEX_REC_TradeDetailData(M) \
    M(MatchID) M(InstrumentID) M(Date) M(Time) M(Qty) M(Price) M(BSFlag)
KVEX_DEFINE_RECORD(TradeDetailData)

#endif
