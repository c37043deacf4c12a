// Member lists of the quote service's own records (see BML/KVEXRecord.h for the
// mechanism). The quote client binds them to the quote dictionary
// (quote/KVEXFieldDefine.h); every rule they name has the same number, type and
// length in the trade dictionary, so server code may bind them there as well.
// The lists only name members; including this header defines no record.
#ifndef QUOTE_KVEXQUOTRECORDS_H
#define QUOTE_KVEXQUOTRECORDS_H

// The lists and rows below keep the layout they are written in.
// clang-format off

// Login (field set 1032 LoginReq): the quote server takes only these five. Named
// QuoteLoginReq here because the trade service's LoginReq has eight members.
#define KVEX_REC_QuoteLoginReq(M) \
    M(InvestorID) M(InvestorPassword) M(IP) M(ProductType) M(ProductVersion)

// Subscription to one instrument's quotes (field sets 1017/1018) and its
// cancellation (1019/1020).
#define KVEX_REC_QuotSubscribeReq(M) M(InvestorID) M(InstrumentID)
#define KVEX_REC_QuotSubscribeRsp(M) M(InstrumentID)
#define KVEX_REC_QuotUnSubscribeReq(M) M(InvestorID) M(InstrumentID)
#define KVEX_REC_QuotUnSubscribeRsp(M) M(InstrumentID)

// Bars of 1, 5 and 15 minutes: query (field set 1277) and one bar (list 1281).
#define KVEX_REC_MinDataQueryReq(M) M(InstrumentID) M(DateTimeFrom) M(DateTimeTo) M(ExchangeID)
#define KVEX_REC_MinData(M) \
    M(InstrumentID) M(DateTime) M(OpenPrice) M(HighestPrice) M(LowestPrice) M(ClosePrice) \
    M(QtyTotal) M(OI) M(Amount) M(ExchangeID)

// Day bars: query (field set 1279) and one bar (list 1282).
#define KVEX_REC_DayDataQueryReq(M) M(InstrumentID) M(DateFrom) M(DateTo) M(ExchangeID)
#define KVEX_REC_DayData(M) \
    M(InstrumentID) M(Date) M(OpenPrice) M(HighestPrice) M(LowestPrice) M(ClosePrice) \
    M(QtyTotal) M(OI) M(Amount) M(ExchangeID)

// Trade details of a day: query (field set 1606) and one trade (list 1608).
#define KVEX_REC_TradeDetailDataQueryReq(M) M(InstrumentID) M(TradeDate) M(ExchangeID)
#define KVEX_REC_TradeDetailData(M) \
    M(MatchID) M(InstrumentID) M(Date) M(Time) M(Qty) M(Price) M(BSFlag)

// The quote service's own records other than the login, by name.
#define KVEX_QUOTE_OWN_RECORDS(X) \
    X(QuotSubscribeReq) X(QuotSubscribeRsp) X(QuotUnSubscribeReq) X(QuotUnSubscribeRsp) \
    X(MinDataQueryReq) X(MinData) X(DayDataQueryReq) X(DayData) X(TradeDetailDataQueryReq) \
    X(TradeDetailData)

// clang-format on

#endif
