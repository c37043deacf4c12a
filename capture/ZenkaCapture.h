// Capture files: the depth quotes an application received, each with the local
// time it arrived, written as they come and read back for replay or export.
//
// File layout (version 1), every number little-endian, no padding but the
// reserved bytes named here:
//
//   Header, kCaptureHeaderFixed (48) bytes, then the instrument list:
//     0   char[8]  magic "ZKCAPT\r\n"
//     8   uint32   format version (1)
//     12  uint32   header size in bytes: where the first entry starts
//                  (48 + 88 * instrument count)
//     16  uint32   entry size in bytes (360)
//     20  uint32   instrument count
//     24  char[9]  trading day YYYYMMDD, NUL-terminated
//     33  char[7]  reserved, zero
//     40  int64    time the file was started, ns since 1970-01-01 UTC
//     48  char[88] per instrument: its id, NUL-terminated (at most 80 characters)
//
//   Entries, entry size bytes each, one per quote in arrival order:
//     0   int64    local receive time, ns since 1970-01-01 UTC
//     8   uint32   entry number (0 for the first entry of the file)
//     12  int32    Volume
//     16  double   LastPrice, PreSettlementPrice, PreClosePrice, PreOpenInterest,
//                  OpenPrice, HighestPrice, LowestPrice, Turnover, OpenInterest,
//                  ClosePrice, SettlementPrice, UpperLimitPrice, LowerLimitPrice
//                  (13 values, to 120)
//     120 double   BidPrice1..5
//     160 double   AskPrice1..5
//     200 int32    BidVolume1..5
//     220 int32    AskVolume1..5
//     240 char[9]  TradingDay     249 char[9]  UpdateDate    258 char[9] UpdateTime
//     267 char[9]  ExchangeID     276 char[81] InstrumentID  357 char[3] zero
//   Texts are NUL-terminated and zero-filled to their size.
//
// A reader takes the entries that are there in full and whose entry number is
// their position: a file cut inside an entry (a crash, or a writer still at
// work) reads as the entries before the cut; a tail of zeros left by a crash
// reads the same. Members of the quote record not listed (ReservedValue1..3,
// the reserved blocks) are zero in the record and are not stored.
#ifndef CAPTURE_ZENKACAPTURE_H
#define CAPTURE_ZENKACAPTURE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ZenkaOrvuFields.h"

namespace zenka {

const uint32_t kCaptureVersion = 1;
const size_t kCaptureHeaderFixed = 48;
const size_t kCaptureInstrumentSize = 88;
const size_t kCaptureEntrySize = 360;
extern const char kCaptureMagic[8];

// The quote of an entry and its receive time.
struct CaptureQuote {
    int64_t recvNs;
    CZenkaOrvuDepthMarketDataField quote;
};

// Encodes one entry (entry number seq) into out[kCaptureEntrySize].
void EncodeCaptureEntry(const CZenkaOrvuDepthMarketDataField& quote, int64_t recvNs, uint32_t seq,
                        unsigned char* out);
// Decodes one entry; false when its entry number is not seq.
bool DecodeCaptureEntry(const unsigned char* in, uint32_t seq, CaptureQuote& out);

// Nanoseconds since 1970-01-01 UTC on the system clock.
int64_t CaptureNowNs();

// Appends quotes to a new capture file. Entries are kept in a fixed buffer and
// written whole, when it fills, when the oldest kept entry is older than the
// flush interval, on Flush and on Close; Append allocates nothing. Not thread
// safe: one thread at a time.
class CCaptureWriter {
public:
    CCaptureWriter();
    ~CCaptureWriter();  // Close()
    CCaptureWriter(const CCaptureWriter&) = delete;
    CCaptureWriter& operator=(const CCaptureWriter&) = delete;

    // Creates (or truncates) path and writes the header. tradingDay is
    // YYYYMMDD (may be empty); instruments at most 80 characters each. False
    // with error saying why.
    bool Open(const std::string& path, const std::string& tradingDay,
              const std::vector<std::string>& instruments, std::string& error);
    // Appends one quote received at recvNs. False once a write has failed
    // (error() says why); later quotes are dropped.
    bool Append(const CZenkaOrvuDepthMarketDataField& quote, int64_t recvNs);
    bool Flush();
    bool Close();

    uint64_t Count() const { return m_count; }  // quotes appended
    const std::string& Error() const { return m_error; }
    // How long an entry may wait in the buffer (ns; default 100 ms).
    void SetFlushInterval(int64_t ns) { m_flushNs = ns; }

private:
    bool WriteAll(const unsigned char* data, size_t size);

    static const size_t kBufferEntries = 256;
    int m_fd;
    uint64_t m_count;
    size_t m_pending;          // entries in m_buffer
    int64_t m_pendingSinceNs;  // receive time of the oldest entry in m_buffer
    int64_t m_flushNs;
    std::string m_error;
    unsigned char m_buffer[kBufferEntries * kCaptureEntrySize];
};

// A capture file mapped for reading: the header and the entries present in
// full when it was opened (Refresh takes in what a writer has added since).
class CCaptureReader {
public:
    CCaptureReader();
    ~CCaptureReader();
    CCaptureReader(const CCaptureReader&) = delete;
    CCaptureReader& operator=(const CCaptureReader&) = delete;

    // False with error saying why (not a capture file, unknown version, ...).
    bool Open(const std::string& path, std::string& error);
    // Maps the file again; the count grows by the entries written since.
    bool Refresh(std::string& error);

    uint32_t Version() const { return m_version; }
    const std::string& TradingDay() const { return m_tradingDay; }  // YYYYMMDD or empty
    const std::vector<std::string>& Instruments() const { return m_instruments; }
    int64_t StartNs() const { return m_startNs; }
    // Whole entries with the right entry numbers, up to the first that is not.
    size_t Count() const { return m_count; }
    // Bytes after the last good entry: a cut entry, or anything else left over.
    uint64_t TrailingBytes() const { return m_trailing; }
    // Entry i < Count().
    void Get(size_t i, CaptureQuote& out) const;
    int64_t RecvNs(size_t i) const;

private:
    void Unmap();

    std::string m_path;
    const unsigned char* m_map;
    size_t m_mapSize;
    uint32_t m_version;
    uint32_t m_headerSize;
    uint32_t m_entrySize;
    std::string m_tradingDay;
    std::vector<std::string> m_instruments;
    int64_t m_startNs;
    size_t m_count;
    uint64_t m_trailing;
};

}  // namespace zenka

#endif
