// The trade services of a KVEX session: the handler that a trade client gives
// its connector (request builders, dispatcher, answer and flow handlers, and the
// state that outlives a connection: Spi, trading day, flow positions), all
// generated from the tables of trade/KVEXTradeServiceTable.h.
#ifndef TRADE_KVEXTRADESERVICES_H
#define TRADE_KVEXTRADESERVICES_H

#include <cstdint>

#include "session/KVEXClientCore.h"
#include "session/KVEXServices.h"
#include "session/ServerConnection.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"
#include "trade/KVEXTradeServiceTable.h"

// The trade side of every session of one client. Requests are built, and every
// package is handled, on the client's network thread; only the Spi slot and the
// stop flag are touched from other threads.
class CKVEXTradeServices : public CKVEXClientHandler {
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

    // Network-thread state, kept across connections.
    char m_szTradeDate[11];   // trading day of the last successful login
    int32_t m_nPrivatePkgNo;  // last private-flow package handled (compared unsigned)
    int32_t m_nPublicPkgNo;   // last public-flow package handled

private:
    int HandleFlowNty(unsigned int flow, int32_t& nLastPkgNo, CAPIPackage& package);
    int HandleFlowSubscribeRsp(CAPIPackage& package);
    void OnLogin(const stKVEXLoginRsp& rsp, const stKVEXRspInfo& info);

    CKVEXSpiSlot<CKVEXTradeSpi> m_spi;
};

#endif
