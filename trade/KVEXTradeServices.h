// The trade services of a KVEX session: the handler that a trade client gives
// its connector (request builders, dispatcher, answer and flow handlers, and the
// state that outlives a connection: Spi, trading day, flow positions), all
// generated from the tables of trade/KVEXTradeServiceTable.h.
#ifndef TRADE_KVEXTRADESERVICES_H
#define TRADE_KVEXTRADESERVICES_H

#include <cstdint>

#include "session/KVEXServicesBase.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"
#include "trade/KVEXTradeServiceTable.h"

// The trade side of every session of one client. Requests are built, and every
// package is handled, on the client's network thread; only the Spi slot and the
// stop flag are touched from other threads.
class CKVEXTradeServices : public CKVEXServicesBase<CKVEXTradeSpi> {
public:
    CKVEXTradeServices();

    // Request builders, one per row of KVEX_TRADE_SERVICES, named like the
    // operation.
    KVEX_TRADE_SERVICES(KVEX_SERVICE_BUILDER)

    // Subscribes the private and public flows by mode (0 leaves a flow alone, 1
    // from its start, 2 after the last package handled, else new packages only),
    // storing the asked position. Sends even with both modes 0 (an empty list).
    //
    // A new-packages-only subscription sets the flow's position to a marker
    // above every package number, so nothing of that flow is handled until the
    // answer tells where the flow stands. The answer is settled by this rule:
    //  - An accepted answer (RspNo 0) sets the position of each flow it lists
    //    (FlowID 1 or 2) to the listed number. Entries of any other flow, and
    //    entries that give the marker itself, tell nothing and are skipped.
    //  - An asked flow that an accepted answer leaves out keeps the position
    //    it asked for, except the marker: that flow goes back to the position
    //    it had before it was asked for, so its packages are not all dropped.
    //  - A refused answer changes no position: every flow it answers goes
    //    back to where it was before it was asked for, unless packages of it
    //    were handled meanwhile.
    //  - A session lost before the answer settles the outstanding subscription
    //    like a refusal; the next subscription asks from a real position.
    // One answer settles every subscription still outstanding.
    int FlowSubscribeReq(CServerConnection& session, unsigned int nPrivateMode,
                         unsigned int nPublicMode);

    // The dispatcher: routes by service number, ignores unknown ones. Returns 0.
    int HandlePackage(CServerConnection& session, CAPIPackage& package) override;
    void OnDisconnected(CServerConnection& session, const char* reason) override;

    // Network-thread state, kept across connections.
    char m_szTradeDate[11];   // trading day of the last successful login
    int32_t m_nPrivatePkgNo;  // last private-flow package handled (compared unsigned)
    int32_t m_nPublicPkgNo;   // last public-flow package handled

private:
    // A subscription of one flow waiting for its answer.
    struct CFlowAsked {
        bool bAsked;      // one is outstanding
        int32_t nAsked;   // the position it set
        int32_t nBefore;  // the position before the first outstanding one
    };

    int HandleFlowNty(unsigned int flow, int32_t& nLastPkgNo, CAPIPackage& package);
    int HandleFlowSubscribeRsp(CAPIPackage& package);
    // Ends the outstanding subscriptions: told[i] says whether the answer gave
    // flow i + 1 a position, accepted whether the server took the subscription.
    void SettleFlows(const bool told[2], bool accepted);
    void OnLogin(const stKVEXLoginRsp& rsp, const stKVEXRspInfo& info);

    CFlowAsked m_flowAsked[2];  // private, public
};

#endif
