// The rows of the trade and quote service tables as types, so that the servers
// take every service number, answer number, record and field set from the same
// tables the client libraries are generated from:
//
//   traderow::<Operation>, quoterow::<Operation>
//       kService, kAnswer (= kService + 1), ReqBinding/kReqSet, RspBinding/kRspSet,
//       kOpen (the one request served before a login: the login itself)
//   SimFlowRow<Flow, Record>   a flow package of the table: kFlow, kInner, Binding, kSet
//   SimQuotePushRow<Record>    a package the quote service pushes: kService, Binding, kSet
//
// A flow or push row the table lacks is an incomplete type: using it does not
// compile. SimReply<Row> answers one request of a row with the row's answer
// number, record and field set.
#ifndef SIM_SIMROWS_H
#define SIM_SIMROWS_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#include <cstdint>
#include <type_traits>
#include <vector>

#include "quote/KVEXQuotServiceTable.h"
#include "session/ServerConnection.h"
#include "sim/SimQuoteRecords.h"
#include "sim/SimWire.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeServiceTable.h"

namespace kvexsim {

#define SIM_SERVICE_ROW_(Shape, Op, Service, ReqRec, ReqSet, RspRec, RspSet, Cb)             \
    struct Op {                                                                              \
        static constexpr unsigned short kService = Service;                                  \
        static constexpr unsigned short kAnswer = Service + 1;                               \
        typedef CKVEXFields##ReqRec ReqBinding;                                              \
        typedef CKVEXFields##RspRec RspBinding;                                              \
        static constexpr uint16_t kReqSet = KVEXNO_##ReqSet;                                 \
        static constexpr uint16_t kRspSet = KVEXNO_##RspSet;                                 \
        static constexpr bool kOpen = std::is_same<ReqBinding, CKVEXFieldsLoginReq>::value;  \
    };

namespace traderow {
KVEX_TRADE_SERVICES(SIM_SERVICE_ROW_)
}  // namespace traderow

namespace quoterow {
using namespace quot;
KVEX_QUOTE_SERVICES(SIM_SERVICE_ROW_)
}  // namespace quoterow

#undef SIM_SERVICE_ROW_

template <unsigned Flow, class Record> struct SimFlowRow;

#define SIM_FLOW_ROW_(Flow, Inner, Rec, Set, Cb)             \
    template <> struct SimFlowRow<Flow, stKVEX##Rec> {        \
        static constexpr unsigned kFlow = Flow;              \
        static constexpr unsigned kInner = Inner;            \
        typedef CKVEXFields##Rec Binding;                    \
        static constexpr uint16_t kSet = KVEXNO_##Set;       \
    };
KVEX_TRADE_FLOW_NOTIFICATIONS(SIM_FLOW_ROW_)
#undef SIM_FLOW_ROW_

template <class Record> struct SimQuotePushRow;

#define SIM_PUSH_ROW_(Service, Rec, Set, Cb)                 \
    template <> struct SimQuotePushRow<stKVEX##Rec> {         \
        static constexpr unsigned short kService = Service;  \
        typedef CKVEXFields##Rec Binding;                    \
        static constexpr uint16_t kSet = KVEXNO_##Set;       \
    };
KVEX_QUOTE_PUSHED(SIM_PUSH_ROW_)
#undef SIM_PUSH_ROW_

// A numbered flow of the trade service whose packages are the table's rows of
// flow Flow (private or public); the flow's packages go out as service Flow.
template <unsigned Flow>
class CSimTableFlow : public CSimFlow {
public:
    CSimTableFlow() : CSimFlow(static_cast<unsigned short>(Flow)) {}

    template <class Record> uint32_t Add(const Record& record)
    {
        typedef SimFlowRow<Flow, Record> Row;
        return Append<typename Row::Binding>(Row::kInner, Row::kSet, record);
    }
};

// The answer to one request of a row. Every answer marks the request answered
// (see SimSession::answered), so that the server's failure boundary never
// answers a request twice.
template <class Row>
class SimReply {
public:
    typedef typename Row::RspBinding::Record Record;
    typedef typename Row::ReqBinding::Record Request;

    SimReply(CServerConnection& conn, unsigned int requestId, bool& answered)
        : m_conn(conn), m_requestId(requestId), m_answered(answered)
    {
    }

    // The result and, when record is not null, one record.
    int One(const SimResult& result, const Record* record) const
    {
        m_answered = true;
        return SimSendOne<typename Row::RspBinding>(m_conn, Row::kAnswer, m_requestId, result,
                                                    Row::kRspSet, record);
    }
    // The result and a list of records.
    int List(const SimResult& result, const std::vector<Record>& records) const
    {
        m_answered = true;
        return SimSendList<typename Row::RspBinding>(m_conn, Row::kAnswer, m_requestId, result,
                                                     Row::kRspSet, records);
    }
    // The result alone.
    int Result(const SimResult& result) const
    {
        m_answered = true;
        return SimSendResult(m_conn, Row::kAnswer, m_requestId, result);
    }
    // A refusal: echoes the request when the answer's record is the request's
    // own (order entry and modification), else the result alone.
    int Refuse(const SimResult& result, const Request& req) const
    {
        return Echo(result, req, std::is_same<Record, Request>());
    }

private:
    int Echo(const SimResult& result, const Request& req, std::true_type) const
    {
        return One(result, &req);
    }
    int Echo(const SimResult& result, const Request&, std::false_type) const
    {
        return Result(result);
    }

    CServerConnection& m_conn;
    unsigned int m_requestId;
    bool& m_answered;
};

}  // namespace kvexsim

// clang-format on

#endif
