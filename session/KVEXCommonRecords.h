// Records that every KVEX session of both libraries uses: the API package head,
// the result information of answers and the flow subscription entries.
#ifndef SESSION_KVEXCOMMONRECORDS_H
#define SESSION_KVEXCOMMONRECORDS_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#include "BML/KVEXRecord.h"

// Head of an API package (field set 1009 ApiHead).
#define KVEX_REC_ApiHead(M) M(ServiceNo) M(RequestID) M(EndFlag)
KVEX_DEFINE_RECORD(ApiHead)

// Head of the second package layout (field set 1000 Head).
#define KVEX_REC_Head(M) M(RequestID) M(EndFlag)
KVEX_DEFINE_RECORD(Head)

// Result of every answer (field set 1025 RspInfo); RspNo 0 is success.
#define KVEX_REC_RspInfo(M) M(RspNo) M(RspDesc)
KVEX_DEFINE_RECORD(RspInfo)

// One entry of a flow subscription (list 1014) and of its answer (list 1016).
#define KVEX_REC_FlowSubscribeReq(M) M(FlowID) M(PkgNo)
KVEX_DEFINE_RECORD(FlowSubscribeReq)
#define KVEX_REC_FlowSubscribeRsp(M) M(FlowID) M(PkgNo)
KVEX_DEFINE_RECORD(FlowSubscribeRsp)

// Answer to a login (field set 1033 LoginRsp). SysMode (5th) and SessionID (last)
// share field number 1638; only their order on the wire tells them apart.
#define KVEX_REC_LoginRsp(M) \
    M(InvestorID) M(TradeDate) M(InvestorName) M(SysName) M(SysMode) M(PayServerType) \
    M(AdviserID) M(InvestorAdviserFlag) M(SessionID)
KVEX_DEFINE_RECORD(LoginRsp)

// Logout request and answer (field sets 1037 LogoutReq and 1038 LogoutRsp).
#define KVEX_REC_LogoutReq(M) M(InvestorID)
KVEX_DEFINE_RECORD(LogoutReq)
#define KVEX_REC_LogoutRsp(M) M(InvestorID)
KVEX_DEFINE_RECORD(LogoutRsp)

// One quote snapshot with ten levels (trade: list 1139 QuotList; quote: field set
// 1141 Quot). AskQty5 (39th, I) and ExchangeID (last, C 16) share field number
// 1637; only their order on the wire tells them apart.
#define KVEX_REC_Quot(M) \
    M(MatchID) M(TradeDate) M(InstrumentID) M(Price) M(Qty) \
    M(BidPrice) M(BidQty) M(AskPrice) M(AskQty) \
    M(OpenPrice) M(HighestPrice) M(LowestPrice) M(HighLimit) M(LowLimit) \
    M(OI) M(SettlePrice) M(PreClose) M(PreSettle) M(PreOI) M(QtyTotal) M(Amount) \
    M(ModifyDate) M(ModifyTime) \
    M(BidPrice2) M(BidQty2) M(AskPrice2) M(AskQty2) \
    M(BidPrice3) M(BidQty3) M(AskPrice3) M(AskQty3) \
    M(BidPrice4) M(BidQty4) M(AskPrice4) M(AskQty4) \
    M(BidPrice5) M(BidQty5) M(AskPrice5) M(AskQty5) \
    M(BidPrice6) M(BidQty6) M(AskPrice6) M(AskQty6) \
    M(BidPrice7) M(BidQty7) M(AskPrice7) M(AskQty7) \
    M(BidPrice8) M(BidQty8) M(AskPrice8) M(AskQty8) \
    M(BidPrice9) M(BidQty9) M(AskPrice9) M(AskQty9) \
    M(BidPrice10) M(BidQty10) M(AskPrice10) M(AskQty10) \
    M(BSFlag) M(ExchangeID)
KVEX_DEFINE_RECORD(Quot)
static_assert(CKVEXFieldsQuot::kFieldCount == 61, "stKVEXQuot has 61 members");
static_assert(CKVEXFieldsLoginRsp::kFieldCount == 9, "stKVEXLoginRsp has 9 members");

// clang-format on

#endif
