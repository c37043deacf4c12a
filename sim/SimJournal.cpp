/*
 * Keeps an append-only file of framed entries that records the calls that changed the books. The
 * file starts with a header entry holding the trading day, seed, start minute and configuration
 * digest, followed by order, cancel, password and step entries. Open must run first: it loads and
 * checks the existing entries, cuts off a torn tail and positions the file for appending. StartDay
 * writes the header of a fresh file. Replay feeds the stored calls back into a CSimExchange, and
 * Order, Cancel, Password and Step append new entries.
 */
#include "sim/SimJournal.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "sim/SimExchange.h"
#include "sim/SimText.h"

namespace kvexsim {

namespace {

// Open compares these bytes with the magic stored in the header entry.
const char kMagic[8] = {'K', 'V', 'E', 'X', 'S', 'I', 'M', 'J'};
const uint32_t kVersion = 1;
// Each entry is framed as a 4-byte payload length, then a 4-byte checksum of the payload, then the
// payload itself: one kind byte followed by the raw bytes of the entry struct.
const size_t kHeadSize = 8;  // length and checksum words

// Entry kinds.
const char kHeader = 'H';
const char kOrder = 'O';
const char kCancel = 'C';
const char kPassword = 'P';
const char kStep = 'S';

// Entry structs are written and read with memcpy, so each must stay trivially copyable. Changing
// any of them changes RecordSizes, which makes older journals refused.
struct OrderEntry {
    char investor[16];
    int64_t sessionId;
    stKVEXInputOrder order;
    SimTime now;
};
struct CancelEntry {
    char investor[16];
    stKVEXOrderCancelReq req;
    SimTime now;
};
struct PasswordEntry {
    char investor[16];
    char oldPassword[21];
    char newPassword[21];
};
struct StepEntry {
    SimTime now;
};

// Mixes the sizes of the header and the four entry structs into one value. The value is stored in
// the header and checked on Open.
uint32_t RecordSizes()
{
    return static_cast<uint32_t>(sizeof(SimJournalHeader) * 1000003u ^ sizeof(OrderEntry) * 10007u ^
                                 sizeof(CancelEntry) * 101u ^ sizeof(PasswordEntry) * 11u ^
                                 sizeof(StepEntry));
}

// FNV-1a over a run of bytes, continued from h.
uint64_t Fnv(uint64_t h, const void* data, size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    return h;
}
// The length is hashed before the bytes, so ("ab","c") and ("a","bc") give different digests.
uint64_t Fnv(uint64_t h, const std::string& s)
{
    const uint64_t n = s.size();
    return Fnv(Fnv(h, &n, sizeof n), s.data(), s.size());
}
// Hashes the object bytes of v as they sit in memory.
template <class T>
uint64_t FnvValue(uint64_t h, T v)
{
    return Fnv(h, &v, sizeof v);
}

// Uses the standard FNV offset basis and keeps only the low 32 bits.
uint32_t Checksum(const char* data, size_t size)
{
    return static_cast<uint32_t>(Fnv(14695981039346656037ULL, data, size));
}

template <class Entry>
bool Read(const std::string& entry, Entry& out)
{
    // An entry whose size differs from 1 plus the struct size is refused, and Replay then skips
    // it.
    if (entry.size() != 1 + sizeof out) return false;
    std::memcpy(&out, entry.data() + 1, sizeof out);
    return true;
}

}  // namespace

uint64_t SimConfigDigest(const SimConfig& c)
{
    // Only the fields hashed here are covered; a change to any of them makes Open refuse a journal
    // written before that change.
    uint64_t h = Fnv(14695981039346656037ULL, c.sysName);
    for (const AccountConfig& a : c.accounts) {
        h = Fnv(Fnv(Fnv(h, a.id), a.password), a.name);
        h = FnvValue(h, a.balance);
        for (const PositionConfig& p : a.positions)
            h = FnvValue(FnvValue(FnvValue(Fnv(h, p.instrument), p.direction), p.qty), p.price);
    }
    for (const ExchangeConfig& e : c.exchanges) h = Fnv(Fnv(h, e.id), e.name);
    for (const ProductConfig& p : c.products)
        h = FnvValue(Fnv(Fnv(Fnv(h, p.id), p.name), p.exchange), p.type);
    for (const InstrumentConfig& i : c.instruments) {
        h = Fnv(Fnv(Fnv(Fnv(h, i.id), i.name), i.exchange), i.product);
        h = FnvValue(FnvValue(FnvValue(FnvValue(h, i.type), i.multiplier), i.tick), i.preSettle);
        h = FnvValue(FnvValue(FnvValue(FnvValue(h, i.preClose), i.preOI), i.limitRate),
                     i.marginType);
        h = FnvValue(
            FnvValue(FnvValue(FnvValue(h, i.longMarginRate), i.shortMarginRate), i.feeType),
            i.openFee);
        h = FnvValue(FnvValue(h, i.closeFee), i.closeTodayFee);
        h = Fnv(Fnv(Fnv(Fnv(h, i.openDate), i.expireDate), i.deliveryDate), i.underlying);
        h = FnvValue(FnvValue(h, i.strike), i.optionType);
    }
    return h;
}

CSimJournal::CSimJournal() : m_fd(-1), m_hasDay(false)
{
    std::memset(&m_header, 0, sizeof m_header);
}

CSimJournal::~CSimJournal()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool CSimJournal::Open(const std::string& path, uint64_t configDigest, std::string& error)
{
    m_header.configDigest = configDigest;
    // O_CREAT turns a missing file into an empty journal, which Open accepts with no entries and
    // no day.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        error = "journal " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string bytes;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "journal " + path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    // Whole entries with a right checksum; the first that is not ends the file
    // (a write cut short by a crash) and is cut off.
    size_t pos = 0;
    while (pos + kHeadSize <= bytes.size()) {
        uint32_t len = 0, sum = 0;
        std::memcpy(&len, bytes.data() + pos, 4);
        std::memcpy(&sum, bytes.data() + pos + 4, 4);
        // The check pos + kHeadSize <= size keeps this subtraction from wrapping. A zero length,
        // or a length that reaches past the data read, ends the scan.
        if (len == 0 || len > bytes.size() - pos - kHeadSize) break;
        if (Checksum(bytes.data() + pos + kHeadSize, len) != sum) break;
        m_entries.emplace_back(bytes.data() + pos + kHeadSize, len);
        pos += kHeadSize + len;
    }
    // The tail is cut off and the offset moved to pos, so new entries follow the last good entry
    // directly.
    if (pos < bytes.size() && ::ftruncate(m_fd, static_cast<off_t>(pos)) != 0) {
        error = "journal " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::lseek(m_fd, static_cast<off_t>(pos), SEEK_SET) < 0) {
        error = "journal " + path + ": " + std::strerror(errno);
        return false;
    }
    // When there are no entries, no header has been read and m_hasDay stays false.
    if (m_entries.empty()) return true;

    // The first entry must be a well-formed header of this version and record layout.
    if (m_entries[0][0] != kHeader || !Read(m_entries[0], m_header) ||
        std::memcmp(m_header.magic, kMagic, sizeof kMagic) != 0 || m_header.version != kVersion ||
        m_header.recordSizes != RecordSizes()) {
        error = "journal " + path + ": not a journal of this kvexsim";
        return false;
    }
    if (m_header.configDigest != configDigest) {
        error = "journal " + path + ": written with another configuration";
        return false;
    }
    // Forces a terminator so the stored day always reads as a bounded C string.
    m_header.tradingDay[sizeof m_header.tradingDay - 1] = '\0';
    // The header is dropped from m_entries so that Replay sees only call entries.
    m_entries.erase(m_entries.begin());
    m_hasDay = true;
    return true;
}

void CSimJournal::StartDay(const std::string& tradingDay, uint64_t seed, int startMinute)
{
    // The struct is zeroed so that its padding bytes, which are written and checksummed, are
    // always the same.
    SimJournalHeader h;
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.recordSizes = RecordSizes();
    // Keeps the digest given to Open.
    h.configDigest = m_header.configDigest;
    SimCopy(h.tradingDay, tradingDay);
    h.seed = seed;
    h.startMinute = startMinute;
    Append(kHeader, &h, sizeof h);
    m_header = h;
    m_hasDay = true;
}

uint32_t CSimJournal::Replay(CSimExchange& exchange) const
{
    // Returns the largest session id seen, cast to 32 bits; for example, 0x100000005 counts as 5.
    // Only order and cancel entries count toward it.
    uint32_t counter = 0;
    auto seen = [&counter](int64_t sessionId) {
        counter = std::max(counter, static_cast<uint32_t>(static_cast<uint64_t>(sessionId)));
    };
    for (const std::string& e : m_entries) {
        // Unknown kinds and entries of the wrong size are skipped, and the results of the replayed
        // calls are not checked. If the exchange had a journal set, each replayed call would be
        // appended again.
        switch (e[0]) {
        case kOrder: {
            OrderEntry o;
            if (!Read(e, o)) break;
            seen(o.sessionId);
            exchange.InsertOrder(o.investor, o.sessionId, o.order, o.now);
            break;
        }
        case kCancel: {
            CancelEntry c;
            if (!Read(e, c)) break;
            seen(c.req.SessionID);
            // deliver takes its default of true here, so cancel reports reach the sink during
            // replay.
            exchange.CancelOrder(c.investor, c.req, c.now);
            break;
        }
        case kPassword: {
            PasswordEntry p;
            if (Read(e, p)) exchange.ChangePassword(p.investor, p.oldPassword, p.newPassword);
            break;
        }
        case kStep: {
            StepEntry s;
            if (Read(e, s)) exchange.Tick(s.now);
            break;
        }
        }
    }
    return counter;
}

void CSimJournal::Order(const char* investor, int64_t sessionId, const stKVEXInputOrder& order,
                        const SimTime& now)
{
    OrderEntry e;
    // Zeroed first so that padding and unused string tails are the same on every write.
    std::memset(&e, 0, sizeof e);
    SimCopy(e.investor, investor);
    e.sessionId = sessionId;
    e.order = order;
    e.now = now;
    Append(kOrder, &e, sizeof e);
}

void CSimJournal::Cancel(const char* investor, const stKVEXOrderCancelReq& req, const SimTime& now)
{
    CancelEntry e;
    std::memset(&e, 0, sizeof e);
    SimCopy(e.investor, investor);
    e.req = req;
    e.now = now;
    Append(kCancel, &e, sizeof e);
}

void CSimJournal::Password(const char* investor, const char* oldPassword, const char* newPassword)
{
    PasswordEntry e;
    std::memset(&e, 0, sizeof e);
    SimCopy(e.investor, investor);
    // A null password is stored as an empty string.
    SimCopy(e.oldPassword, oldPassword ? oldPassword : "");
    SimCopy(e.newPassword, newPassword ? newPassword : "");
    Append(kPassword, &e, sizeof e);
}

void CSimJournal::Step(const SimTime& now)
{
    StepEntry e;
    std::memset(&e, 0, sizeof e);
    e.now = now;
    Append(kStep, &e, sizeof e);
}

// One write per entry: once it returns the entry is the kernel's, and a crash
// of the process cannot take it back.
void CSimJournal::Append(char kind, const void* payload, size_t size)
{
    // Append throws until Open has opened the file.
    if (m_fd < 0) throw std::runtime_error("journal not open");
    // The length counts the kind byte as well as the struct.
    const uint32_t len = static_cast<uint32_t>(1 + size);
    m_buffer.resize(kHeadSize + len);
    char* p = m_buffer.data();
    p[kHeadSize] = kind;
    std::memcpy(p + kHeadSize + 1, payload, size);
    // The checksum covers the kind byte and payload but not the two head words.
    const uint32_t sum = Checksum(p + kHeadSize, len);
    std::memcpy(p, &len, 4);
    std::memcpy(p + 4, &sum, 4);
    size_t done = 0;
    // Loops because write may take only part of the buffer.
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, p + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Whatever part went out is cut off again, so the file ends whole.
            const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
            // end minus done is the offset where this entry began, so the file is cut back to it
            // and the next Append starts there. A zero-byte write is reported as ENOSPC.
            if (end >= static_cast<off_t>(done) &&
                ::ftruncate(m_fd, end - static_cast<off_t>(done)) == 0)
                ::lseek(m_fd, end - static_cast<off_t>(done), SEEK_SET);
            throw std::runtime_error(std::string("journal write failed: ") +
                                     std::strerror(n < 0 ? errno : ENOSPC));
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace kvexsim
