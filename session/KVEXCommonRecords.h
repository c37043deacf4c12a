// Records that every KVEX session of both libraries uses: the API package head,
// the result information of answers and the flow subscription entries.
#ifndef SESSION_KVEXCOMMONRECORDS_H
#define SESSION_KVEXCOMMONRECORDS_H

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

#endif
