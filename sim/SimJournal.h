// kvexsim's journal of a trading day: every call that changes the books (an
// order entered, a cancel, a password change, a market step) is appended to a
// file, with its inputs and its time, before it is carried out. At start the
// simulator reads the file back and carries the calls out again in order on an
// exchange built from the same seed, trading day and start minute: the books,
// the market and the trade service's flows come out as they were, so a restart
// (also after SIGKILL) continues the same trading day with the same flow
// numbers.
//
// Each entry goes to the file in one write before the call is carried out and
// before anything it causes is sent, so nothing a client has seen is missing
// from the file after a crash of the process. An entry cut short at the end (a
// crash in the middle of a write) is dropped when the file is read.
//
// File: a header entry, then entries; each is [length u32][checksum u32][kind
// u8][payload], little-endian as the machine writes it: a journal is read back
// by the same build of the simulator on the same machine, which the header
// checks (record sizes), together with the configuration it was written with.
#ifndef SIM_SIMJOURNAL_H
#define SIM_SIMJOURNAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimClock.h"
#include "sim/SimConfig.h"
#include "trade/KVEXFieldDefine.h"

namespace kvexsim {

class CSimExchange;

struct SimJournalHeader {
    char magic[8];  // "KVEXSIMJ"
    uint32_t version;
    uint32_t recordSizes;   // a digest of the entry record sizes of this build
    uint64_t configDigest;  // of the configuration the day was started with
    char tradingDay[11];
    uint64_t seed;
    int32_t startMinute;  // minute of the day the market was built in
};

class CSimJournal {
public:
    CSimJournal();
    ~CSimJournal();
    CSimJournal(const CSimJournal&) = delete;
    CSimJournal& operator=(const CSimJournal&) = delete;

    // Opens (or creates) the file and reads what it holds. A file with entries
    // of another build or configuration is refused. false with error.
    bool Open(const std::string& path, uint64_t configDigest, std::string& error);
    // Whether the file held a day already; its header then.
    bool HasDay() const { return m_hasDay; }
    const SimJournalHeader& Header() const { return m_header; }
    // Starts a new day in an empty file.
    void StartDay(const std::string& tradingDay, uint64_t seed, int startMinute);

    // Carries out the entries read at Open on the exchange (which must not
    // journal while it does). Returns the highest session number counter found
    // in them, so new sessions are numbered after it.
    uint32_t Replay(CSimExchange& exchange) const;

    // Appends one entry (throws std::runtime_error when the file cannot take it:
    // the call is then not carried out).
    void Order(const char* investor, int64_t sessionId, const stKVEXInputOrder& order,
               const SimTime& now);
    void Cancel(const char* investor, const stKVEXOrderCancelReq& req, const SimTime& now);
    void Password(const char* investor, const char* oldPassword, const char* newPassword);
    void Step(const SimTime& now);

    size_t EntriesRead() const { return m_entries.size(); }

private:
    void Append(char kind, const void* payload, size_t size);

    int m_fd;
    bool m_hasDay;
    SimJournalHeader m_header;
    std::vector<std::string> m_entries;  // kind byte + payload, as read at Open
    std::vector<char> m_buffer;          // an entry being written
};

// A digest of a configuration, to tell a journal from another configuration's.
uint64_t SimConfigDigest(const SimConfig& config);

}  // namespace kvexsim

#endif
