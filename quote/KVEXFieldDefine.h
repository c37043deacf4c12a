// Records of the quote client and their bindings, compiled against the quote
// dictionary. The member lists are in quote/KVEXQuotRecords.h; the records that
// the trade client carries as well (RspInfo, heads, LoginRsp, LogoutReq/Rsp,
// Quot) come from session/KVEXCommonRecords.h.
#ifndef QUOTE_KVEXFIELDDEFINE_H
#define QUOTE_KVEXFIELDDEFINE_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#ifndef KVEX_DICT_QUOTE
#error "quote records are bound to the quote dictionary (build with KVEX_DICT_QUOTE)"
#endif

#include "quote/KVEXQuotRecords.h"
#include "session/KVEXCommonRecords.h"

// Login (field set 1032 LoginReq) with its five members.
#define KVEX_REC_LoginReq(M) KVEX_REC_QuoteLoginReq(M)
KVEX_DEFINE_RECORD(LoginReq)

KVEX_QUOTE_OWN_RECORDS(KVEX_DEFINE_RECORD)

// clang-format on

#endif
