// Requests the trader answers at once or refuses, and the back-end callbacks it
// drops. Each group is one list of OrvuTraderOpTable.h; the bodies below are
// written once per group.
#include "trader/OrvuTraderApiImpl.h"
#include "trader/OrvuTraderOpTable.h"

// Refused: a copy of the caller's record goes back with ErrorID 99 "Not
// supported" (PostRsp copies it, so the caller may reuse or free its record as
// soon as the call returns).
#define ORVU_DEFINE_REFUSED(Request, Record, Answer) \
    int COrvuTraderApiImpl::Request(Record* pRecord, int nRequestID) \
    { \
        PostRsp(&CZenkaOrvuTraderSpi::Answer, pRecord, &m_NotSupportedRspInfo, nRequestID); \
        return 0; \
    }
ORVU_TRADER_REFUSED(ORVU_DEFINE_REFUSED)
#undef ORVU_DEFINE_REFUSED

// Answered empty: no record, no response information, last.
#define ORVU_DEFINE_EMPTY(Request, Record, Answer) \
    int COrvuTraderApiImpl::Request(Record*, int nRequestID) \
    { \
        PostRsp(&CZenkaOrvuTraderSpi::Answer, nullptr, nullptr, nRequestID); \
        return 0; \
    }
ORVU_TRADER_EMPTY(ORVU_DEFINE_EMPTY)
#undef ORVU_DEFINE_EMPTY

// Not supported: -3, nothing sent, nothing answered.
#define ORVU_DEFINE_UNSUPPORTED(Request, Record) \
    int COrvuTraderApiImpl::Request(Record*, int) { return -3; }
ORVU_TRADER_UNSUPPORTED(ORVU_DEFINE_UNSUPPORTED)
#undef ORVU_DEFINE_UNSUPPORTED

#define ORVU_DEFINE_UNSUPPORTED_NO_ID(Operation, Record) \
    int COrvuTraderApiImpl::Operation(Record*) { return -3; }
ORVU_TRADER_UNSUPPORTED_NO_ID(ORVU_DEFINE_UNSUPPORTED_NO_ID)
#undef ORVU_DEFINE_UNSUPPORTED_NO_ID

// The library keeps no user information.
void COrvuTraderApiImpl::RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) {}

// Back-end callbacks dropped without effect.
#define ORVU_DEFINE_DROPPED_RSP(Callback, Record) \
    void COrvuTraderApiImpl::Callback(Record*, stKVEXRspInfo*, unsigned int, unsigned int) {}
ORVU_TRADER_DROPPED_RSP(ORVU_DEFINE_DROPPED_RSP)
#undef ORVU_DEFINE_DROPPED_RSP

#define ORVU_DEFINE_DROPPED_NTY(Callback, Record) \
    void COrvuTraderApiImpl::Callback(Record*) {}
ORVU_TRADER_DROPPED_NTY(ORVU_DEFINE_DROPPED_NTY)
#undef ORVU_DEFINE_DROPPED_NTY
