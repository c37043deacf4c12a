// How kvexsim's services put answers, notifications and flow packages on the
// wire: one answer shape per kind of body, written once for both services.
//
//   SendOne     result and, when given, one record (single-record answers)
//   SendList    result and a list of records, split over as many packages as
//               it takes (end flag 1 on all but the last package)
//   CSimFlow    a numbered flow of packages kept for replay (filled through
//               CSimTableFlow, sim/SimRows.h)
//
// Packages are built in the session's own output buffer (or the flow's store)
// and sent as one frame each; nothing is allocated per message.
#ifndef SIM_SIMWIRE_H
#define SIM_SIMWIRE_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "BML/BMLRecordSet.h"
#include "session/APIPackage.h"
#include "session/KVEXServices.h"
#include "session/ServerConnection.h"
#include "sim/SimResults.h"
#include "sim/SimText.h"

namespace kvexsim {

// Whether a received message is an API package: a readable head and a body.
// Anything else drops the client that sent it.
inline bool SimWellFormed(CAPIPackage& package)
{
    if (!package.m_buffer) return false;
    CBMLPackage whole;
    whole.Init(package.GetBuffer(), 0, package.GetLength(), nullptr);
    CKVEXFieldsApiHead head;
    return whole.GetFields(&head, KVEXNO_ApiHead) == 0;
}

// A vector of records to build an answer in, reused from answer to answer (the
// simulator answers on one thread), so answers allocate only while it grows.
template <class Record>
std::vector<Record>& SimScratch()
{
    static thread_local std::vector<Record> records;
    records.clear();
    return records;
}

// Puts the result as field set RspInfo into the body. 0 or -1.
inline int SimPutResult(CAPIPackage& package, const SimResult& result)
{
    CKVEXFieldsRspInfo info;
    info.m_record.RspNo = result.code;
    SimCopy(info.m_record.RspDesc, result.text);
    return package.PutFields(&info, KVEXNO_RspInfo) < 0 ? -1 : 0;
}

// Answer with the result and, when record is not null, one record as field set
// no. Returns what SendPackage returns (0, or -1 on a dead session).
template <class Binding>
int SimSendOne(CServerConnection& session, unsigned short service, unsigned int requestId,
               const SimResult& result, uint16_t no, const typename Binding::Record* record)
{
    CAPIPackage package;
    package.Init(service, requestId, 0, session.OutBuffer(), CServerConnection::kOutCapacity);
    SimPutResult(package, result);
    if (record) {
        Binding binding;
        std::memcpy(&binding.m_record, record, sizeof *record);
        package.PutFields(&binding, no);
    }
    return session.SendPackage(package);
}

// The result alone (answers that carry no record).
inline int SimSendResult(CServerConnection& session, unsigned short service, unsigned int requestId,
                         const SimResult& result)
{
    CAPIPackage package;
    package.Init(service, requestId, 0, session.OutBuffer(), CServerConnection::kOutCapacity);
    SimPutResult(package, result);
    return session.SendPackage(package);
}

// Answer with the result and the records as list listNo, as many records per
// package as fit; every package carries the result, all but the last end flag
// 1. An empty list goes out as one package with an empty list. Returns the
// number of packages sent, or -1 once the session is dead.
template <class Binding>
int SimSendList(CServerConnection& session, unsigned short service, unsigned int requestId,
                const SimResult& result, uint16_t listNo,
                const std::vector<typename Binding::Record>& records)
{
    Binding binding;
    size_t next = 0;
    int packages = 0;
    do {
        CAPIPackage package;
        package.Init(service, requestId, 0, session.OutBuffer(), CServerConnection::kOutCapacity);
        SimPutResult(package, result);
        CBMLRecordSet list;
        if (package.PutRecordSet(listNo, &list) != 0) return -1;
        const size_t first = next;
        while (next < records.size()) {
            std::memcpy(&binding.m_record, &records[next], sizeof records[next]);
            if (list.Insert(&binding) != 0) break;
            ++next;
        }
        // A record that does not fit even an empty package is left out rather
        // than looping for ever (no record of this system comes near that size).
        if (next == first && next < records.size()) ++next;
        if (next < records.size()) package.SetEndFlag(1);
        if (session.SendPackage(package) != 0) return -1;
        ++packages;
    } while (next < records.size());
    return packages;
}

// A flow: packages numbered from 1, each stored as a whole frame (length word
// and package) so that a subscriber is sent the very bytes, live or replayed.
class CSimFlow {
public:
    // Number of the last package; 0 while the flow is empty.
    uint32_t Last() const { return static_cast<uint32_t>(m_offsets.size()); }

    // Package n (1 <= n <= Last()) without its length word.
    const char* Package(uint32_t n, unsigned int& len) const
    {
        const char* p = &m_bytes[m_offsets[n - 1]];
        len = (static_cast<unsigned int>(static_cast<unsigned char>(p[0])) << 24) |
              (static_cast<unsigned int>(static_cast<unsigned char>(p[1])) << 16) |
              (static_cast<unsigned int>(static_cast<unsigned char>(p[2])) << 8) |
              static_cast<unsigned int>(static_cast<unsigned char>(p[3]));
        return p + 4;
    }

protected:
    explicit CSimFlow(unsigned short service) : m_service(service) {}

    // Appends the record as field set no of a package with the flow's service,
    // request id inner and end flag = its package number. Returns the number.
    // A flow of the trade service appends through CSimTableFlow, which takes
    // the numbers from the service table (sim/SimRows.h).
    template <class Binding>
    uint32_t Append(unsigned int inner, uint16_t no, const typename Binding::Record& record)
    {
        CAPIPackage package;
        package.Init(m_service, inner, Last() + 1, m_scratch + 4, CServerConnection::kOutCapacity);
        Binding binding;
        std::memcpy(&binding.m_record, &record, sizeof record);
        package.PutFields(&binding, no);
        const uint32_t len = package.GetLength();
        m_scratch[0] = static_cast<char>(len >> 24);
        m_scratch[1] = static_cast<char>(len >> 16);
        m_scratch[2] = static_cast<char>(len >> 8);
        m_scratch[3] = static_cast<char>(len);
        // A package is in the flow whole or not at all, so that a failure here
        // (no memory) leaves the flow as it was.
        m_offsets.reserve(m_offsets.size() + 1);
        const size_t offset = m_bytes.size();
        m_bytes.insert(m_bytes.end(), m_scratch, m_scratch + 4 + len);
        m_offsets.push_back(offset);
        return Last();
    }

private:
    unsigned short m_service;
    std::vector<char> m_bytes;
    std::vector<size_t> m_offsets;
    char m_scratch[CServerConnection::kBufferSize];  // where a package is built
};

}  // namespace kvexsim

#endif
