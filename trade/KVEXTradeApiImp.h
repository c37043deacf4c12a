// The trade client object: CKVEXClientImp (session/KVEXClientImp.h) over the
// trade services, with the flow subscription as its one request of its own.
#ifndef TRADE_KVEXTRADEAPIIMP_H
#define TRADE_KVEXTRADEAPIIMP_H

#include "session/KVEXClientImp.h"
#include "trade/KVEXTradeApi.h"
#include "trade/KVEXTradeServices.h"

class CKVEXTradeApiImp : public CKVEXClientImp<CKVEXTradeApi, CKVEXTradeServices> {
public:
    // heartbeat: seconds of silence after which a session is dropped (a
    // heartbeat goes out after half of it without output).
    explicit CKVEXTradeApiImp(unsigned short heartbeat = 120) : CKVEXClientImp(heartbeat) {}

    int FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode) override;
    KVEX_TRADE_SERVICES(KVEX_CLIENT_REQUEST)

protected:
    ~CKVEXTradeApiImp() override {}
};

#endif
