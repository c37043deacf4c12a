/*
 * Encodes depth quotes into fixed 360-byte entries and decodes them again, writes them to a
 * capture file behind a header, and maps such a file for reading. CCaptureWriter::Open writes the
 * header. Append encodes each quote into an in-memory buffer with a running entry number, and
 * Flush or Close hands the buffer to WriteAll; after a failed write, the stored error makes Append
 * and Flush return false until the next Open. CCaptureReader::Open keeps the path and calls
 * Refresh, which maps the whole file, checks the header and counts the leading entries whose
 * number equals their position; Get and RecvNs read straight from that mapping.
 */
#include "capture/ZenkaCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "capture files are written in the host's order, which must be little-endian"
#endif

namespace zenka {

const char kCaptureMagic[8] = {'Z', 'K', 'C', 'A', 'P', 'T', '\r', '\n'};

namespace {

// Offsets of an entry's members.
const size_t kOffRecv = 0, kOffSeq = 8, kOffVolume = 12, kOffValues = 16, kOffBidPx = 120,
             kOffAskPx = 160, kOffBidQty = 200, kOffAskQty = 220, kOffTradingDay = 240,
             kOffUpdateDate = 249, kOffUpdateTime = 258, kOffExchange = 267, kOffInstrument = 276;
// The last text member ends at 276 + 81 = 357, and three zero bytes bring the entry to 360, so a
// change to any offset or to kCaptureEntrySize stops the build instead of letting members overlap.
static_assert(kOffInstrument + 81 + 3 == kCaptureEntrySize, "entry layout adds up");

// Store and Load go through memcpy, so values can sit at any offset (doubles at 16, texts at odd
// offsets such as 249) without misaligned access or aliasing casts; bytes keep the host order,
// which the check above requires to be little-endian.
template <class T>
void Store(unsigned char* at, T v)
{
    std::memcpy(at, &v, sizeof v);
}
template <class T>
T Load(const unsigned char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A text member into its zero-filled slot of size N (the terminator included).
template <size_t N>
void PutText(unsigned char* at, const char (&src)[N])
{
    // Copies at most N - 1 bytes, stopping at the first NUL, then zeroes the rest of the slot,
    // terminator included; for N = 9 and "ab", 2 bytes are copied and 7 zeroed, so every byte of
    // the slot is determined.
    size_t len = 0;
    while (len < N - 1 && src[len] != '\0') ++len;
    std::memcpy(at, src, len);
    std::memset(at + len, 0, N - len);
}
template <size_t N>
void GetText(const unsigned char* at, char (&dst)[N])
{
    // Takes N - 1 bytes whatever they hold and terminates them itself, so a slot with no NUL still
    // gives a terminated string of at most N - 1 characters.
    std::memcpy(dst, at, N - 1);
    dst[N - 1] = '\0';
}

// The 13 values stored together, in their order in the file.
// clang-format off
#define ZENKA_CAPTURE_VALUES(X) \
    X(LastPrice) X(PreSettlementPrice) X(PreClosePrice) X(PreOpenInterest) X(OpenPrice) \
    X(HighestPrice) X(LowestPrice) X(Turnover) X(OpenInterest) X(ClosePrice) \
    X(SettlementPrice) X(UpperLimitPrice) X(LowerLimitPrice)
// clang-format on
#define ZENKA_CAPTURE_LEVELS(X) X(1) X(2) X(3) X(4) X(5)

std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

// Every byte of the entry is written. The 13 values land at 16 + 8 * k and end at 120, where bid
// prices begin. Level n of a book side goes at its base plus its size times (n - 1), so level 3's
// bid price is at 120 + 16 = 136 and its ask quantity at 220 + 8 = 228.
void EncodeCaptureEntry(const CZenkaOrvuDepthMarketDataField& q, int64_t recvNs, uint32_t seq,
                        unsigned char* out)
{
    Store<int64_t>(out + kOffRecv, recvNs);
    Store<uint32_t>(out + kOffSeq, seq);
    Store<int32_t>(out + kOffVolume, q.Volume);
    unsigned char* v = out + kOffValues;
#define ZENKA_PUT_VALUE_(m) \
    Store<double>(v, q.m); \
    v += 8;
    ZENKA_CAPTURE_VALUES(ZENKA_PUT_VALUE_)
#undef ZENKA_PUT_VALUE_
#define ZENKA_PUT_LEVEL_(n) \
    Store<double>(out + kOffBidPx + 8 * (n - 1), q.BidPrice##n); \
    Store<double>(out + kOffAskPx + 8 * (n - 1), q.AskPrice##n); \
    Store<int32_t>(out + kOffBidQty + 4 * (n - 1), q.BidVolume##n); \
    Store<int32_t>(out + kOffAskQty + 4 * (n - 1), q.AskVolume##n);
    ZENKA_CAPTURE_LEVELS(ZENKA_PUT_LEVEL_)
#undef ZENKA_PUT_LEVEL_
    PutText(out + kOffTradingDay, q.TradingDay);
    PutText(out + kOffUpdateDate, q.UpdateDate);
    PutText(out + kOffUpdateTime, q.UpdateTime);
    PutText(out + kOffExchange, q.ExchangeID);
    PutText(out + kOffInstrument, q.InstrumentID);
    std::memset(out + kOffInstrument + 81, 0, 3);
}

bool DecodeCaptureEntry(const unsigned char* in, uint32_t seq, CaptureQuote& out)
{
    if (Load<uint32_t>(in + kOffSeq) != seq) return false;
    CZenkaOrvuDepthMarketDataField& q = out.quote;
    // Zeroing the record first leaves every member the entry does not store at zero.
    std::memset(&q, 0, sizeof q);
    out.recvNs = Load<int64_t>(in + kOffRecv);
    q.Volume = Load<int32_t>(in + kOffVolume);
    const unsigned char* v = in + kOffValues;
#define ZENKA_GET_VALUE_(m) \
    q.m = Load<double>(v); \
    v += 8;
    ZENKA_CAPTURE_VALUES(ZENKA_GET_VALUE_)
#undef ZENKA_GET_VALUE_
#define ZENKA_GET_LEVEL_(n) \
    q.BidPrice##n = Load<double>(in + kOffBidPx + 8 * (n - 1)); \
    q.AskPrice##n = Load<double>(in + kOffAskPx + 8 * (n - 1)); \
    q.BidVolume##n = Load<int32_t>(in + kOffBidQty + 4 * (n - 1)); \
    q.AskVolume##n = Load<int32_t>(in + kOffAskQty + 4 * (n - 1));
    ZENKA_CAPTURE_LEVELS(ZENKA_GET_LEVEL_)
#undef ZENKA_GET_LEVEL_
    GetText(in + kOffTradingDay, q.TradingDay);
    GetText(in + kOffUpdateDate, q.UpdateDate);
    GetText(in + kOffUpdateTime, q.UpdateTime);
    GetText(in + kOffExchange, q.ExchangeID);
    GetText(in + kOffInstrument, q.InstrumentID);
    return true;
}

int64_t CaptureNowNs()
{
    // Uses the system clock rather than the steady clock, so the value is wall time, comparable
    // with the header's start time.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---------------------------------------------------------------------------

CCaptureWriter::CCaptureWriter()
    : m_fd(-1),
      m_count(0),
      m_pending(0),
      m_pendingSinceNs(0),
      m_flushNs(100000000)
{}

CCaptureWriter::~CCaptureWriter() { Close(); }

bool CCaptureWriter::Open(const std::string& path, const std::string& tradingDay,
                          const std::vector<std::string>& instruments, std::string& error)
{
    // Closing first flushes and releases any file still open. Clearing m_error lets a writer that
    // failed before be used again.
    Close();
    m_error.clear();
    m_count = 0;
    m_pending = 0;
    if (tradingDay.size() > 8) {
        error = "trading day must be YYYYMMDD: " + tradingDay;
        return false;
    }
    // Each id needs a terminator inside its 88-byte slot; 88 - 8 allows 80 characters, and empty
    // ids are refused.
    for (const std::string& id : instruments)
        if (id.empty() || id.size() > kCaptureInstrumentSize - 8) {
            error = "instrument id must be 1 to 80 characters: '" + id + "'";
            return false;
        }
    // The vector starts zero-filled, which supplies the reserved bytes, the terminators and the
    // padding after each id. With two instruments it is 48 + 2 * 88 = 224 bytes, the value stored
    // at offset 12 as where entries begin.
    std::vector<unsigned char> header(kCaptureHeaderFixed +
                                      kCaptureInstrumentSize * instruments.size());
    std::memcpy(header.data(), kCaptureMagic, 8);
    Store<uint32_t>(&header[8], kCaptureVersion);
    Store<uint32_t>(&header[12], static_cast<uint32_t>(header.size()));
    Store<uint32_t>(&header[16], static_cast<uint32_t>(kCaptureEntrySize));
    Store<uint32_t>(&header[20], static_cast<uint32_t>(instruments.size()));
    std::memcpy(&header[24], tradingDay.data(), tradingDay.size());
    Store<int64_t>(&header[40], CaptureNowNs());
    for (size_t i = 0; i < instruments.size(); ++i)
        std::memcpy(&header[kCaptureHeaderFixed + kCaptureInstrumentSize * i],
                    instruments[i].data(), instruments[i].size());

    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        error = ErrnoText("cannot create", path);
        return false;
    }
    if (!WriteAll(header.data(), header.size())) {
        error = m_error + " (" + path + ")";
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool CCaptureWriter::WriteAll(const unsigned char* data, size_t size)
{
    // write may take fewer bytes than asked, so the loop advances by what was taken and retries
    // after EINTR. Any other error goes into m_error, which stops later Append and Flush calls.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = std::string("write failed: ") + std::strerror(errno);
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CCaptureWriter::Append(const CZenkaOrvuDepthMarketDataField& quote, int64_t recvNs)
{
    if (m_fd < 0 || !m_error.empty()) return false;
    if (m_pending == 0) m_pendingSinceNs = recvNs;
    // The entry number is m_count cut to 32 bits, the same index the reader compares with each
    // entry's position.
    EncodeCaptureEntry(quote, recvNs, static_cast<uint32_t>(m_count),
                       m_buffer + m_pending * kCaptureEntrySize);
    ++m_pending;
    ++m_count;
    // Both checks run only when a quote arrives. With a 100 ms interval, entries received at 0 and
    // 50 ms stay buffered until a quote at 100 ms or later (which writes all three), or until
    // Flush or Close. A full buffer of 256 entries is written whatever the times.
    if (m_pending == kBufferEntries || recvNs - m_pendingSinceNs >= m_flushNs) return Flush();
    return true;
}

bool CCaptureWriter::Flush()
{
    if (m_fd < 0 || !m_error.empty()) return false;
    const size_t n = m_pending;
    // The buffer is emptied before the write, so on failure its entries are dropped, not kept for
    // a retry.
    m_pending = 0;
    return n == 0 || WriteAll(m_buffer, n * kCaptureEntrySize);
}

bool CCaptureWriter::Close()
{
    if (m_fd < 0) return m_error.empty();
    const bool flushed = Flush();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    // A close error is recorded only when no earlier error is, so Error() keeps the first failure.
    if (!closed && m_error.empty()) m_error = std::string("close failed: ") + std::strerror(errno);
    return flushed && closed;
}

// ---------------------------------------------------------------------------

CCaptureReader::CCaptureReader()
    : m_map(nullptr),
      m_mapSize(0),
      m_version(0),
      m_headerSize(0),
      m_entrySize(0),
      m_startNs(0),
      m_count(0),
      m_trailing(0)
{}

CCaptureReader::~CCaptureReader() { Unmap(); }

void CCaptureReader::Unmap()
{
    if (m_map) ::munmap(const_cast<unsigned char*>(m_map), m_mapSize);
    m_map = nullptr;
    m_mapSize = 0;
}

bool CCaptureReader::Open(const std::string& path, std::string& error)
{
    m_path = path;
    return Refresh(error);
}

bool CCaptureReader::Refresh(std::string& error)
{
    // The old mapping is released first, so nothing read from it may be used after Refresh. On
    // every failure below, the reader has nothing mapped and a count of 0.
    Unmap();
    m_count = 0;
    m_trailing = 0;
    const std::string& path = m_path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open", path);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText("cannot read", path);
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (size < kCaptureHeaderFixed) {
        ::close(fd);
        error = path + " is not a capture file (too short for a header)";
        return false;
    }
    // MAP_SHARED lets a later Refresh see what a writer has appended. The descriptor can be closed
    // right away, since the mapping stays valid without it.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) {
        error = ErrnoText("cannot map", path);
        return false;
    }
    m_map = static_cast<const unsigned char*>(map);
    m_mapSize = size;

    if (std::memcmp(m_map, kCaptureMagic, 8) != 0) {
        error = path + " is not a capture file (no capture header)";
        Unmap();
        return false;
    }
    m_version = Load<uint32_t>(m_map + 8);
    m_headerSize = Load<uint32_t>(m_map + 12);
    m_entrySize = Load<uint32_t>(m_map + 16);
    const uint32_t instruments = Load<uint32_t>(m_map + 20);
    if (m_version != kCaptureVersion) {
        error = path + ": capture format version " + std::to_string(m_version) +
                " is not supported (this program reads version " + std::to_string(kCaptureVersion) +
                ")";
        Unmap();
        return false;
    }
    // The expected header size is computed in 64 bits, so a huge instrument count cannot wrap
    // around and match; the header must also fit inside the file.
    if (m_entrySize != kCaptureEntrySize ||
        m_headerSize != kCaptureHeaderFixed + uint64_t(kCaptureInstrumentSize) * instruments ||
        m_headerSize > size) {
        error = path + ": damaged capture header (sizes do not add up)";
        Unmap();
        return false;
    }
    char day[9];
    std::memcpy(day, m_map + 24, 8);
    day[8] = '\0';
    m_tradingDay = day;
    m_startNs = Load<int64_t>(m_map + 40);
    m_instruments.clear();
    for (uint32_t i = 0; i < instruments; ++i) {
        const unsigned char* at = m_map + kCaptureHeaderFixed + kCaptureInstrumentSize * i;
        m_instruments.emplace_back(
            reinterpret_cast<const char*>(at),
            strnlen(reinterpret_cast<const char*>(at), kCaptureInstrumentSize - 1));
    }
    // Counting stops at the first entry whose number differs from its position. For a 224-byte
    // header and a file of 224 + 3 * 360 + 100 bytes, whole is 3; if the three entries carry
    // numbers 0, 1 and 2, Count() is 3 and TrailingBytes() is 100.
    const size_t whole = (size - m_headerSize) / m_entrySize;
    size_t n = 0;
    while (n < whole &&
           Load<uint32_t>(m_map + m_headerSize + n * m_entrySize + kOffSeq) == uint32_t(n))
        ++n;
    m_count = n;
    m_trailing = size - m_headerSize - n * m_entrySize;
    return true;
}

void CCaptureReader::Get(size_t i, CaptureQuote& out) const
{
    // Relies on i < Count(), for which Refresh has already matched the entry number to i; no
    // bounds are checked here.
    DecodeCaptureEntry(m_map + m_headerSize + i * m_entrySize, static_cast<uint32_t>(i), out);
}

int64_t CCaptureReader::RecvNs(size_t i) const
{
    return Load<int64_t>(m_map + m_headerSize + i * m_entrySize + kOffRecv);
}

}  // namespace zenka
