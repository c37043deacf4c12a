/*
 * Runs a TCP connection on a boost asio io_context. Reads land in a fixed buffer and are handed to
 * HandleInput, with another read posted after each one until the connection is dead. Send may be
 * called from any thread. When nothing is queued, it tries a non-blocking sendmsg itself, and
 * bytes the socket refuses go to a growable ring buffer guarded by m_sendMutex. One flush at a
 * time, marked by m_bFlushing, drains that ring on the network thread and waits for writability
 * whenever the socket is full. HandleConnected opens the send side and takes the self reference;
 * Disconnect closes the socket and then calls the HandleDisconnected hook.
 */
#include "TCPIP/TcpConnection.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>

// Exported send size, read at construction when the caller passes 0; 10485760 bytes is 10 MiB.
int nTcpSndSiz = 10485760;
int nTcpRcvSiz = 1048576;

namespace {

// Used when the matching exported variable is zero or negative.
const unsigned int kDefaultSendSize = 10485760;
const unsigned int kDefaultRecvSize = 1048576;

// An explicit size wins; 0 takes the exported variable; a variable set to
// zero or less would stall the connection, so it falls back to the default.
unsigned int PickSize(unsigned int given, int configured, unsigned int fallback)
{
    // For example, PickSize(0, -1, 1048576) gives 1048576, while PickSize(4096, anything,
    // anything) gives 4096.
    if (given != 0) return given;
    return configured > 0 ? static_cast<unsigned int>(configured) : fallback;
}

}  // namespace

// Serves one allocation at a time from the fixed block. The compare-exchange flips m_bUsed from
// false to true, so a second concurrent request, or any request larger than kSize, goes to
// operator new instead.
void* CTcpFlushMemory::Allocate(std::size_t n)
{
    bool expected = false;
    if (n <= kSize && m_bUsed.compare_exchange_strong(expected, true, std::memory_order_acquire))
        return m_block;
    return ::operator new(n);
}

// Tells the block apart by address alone; the release store pairs with the acquire in Allocate so
// the next user sees the block as free.
void CTcpFlushMemory::Deallocate(void* p)
{
    if (p == m_block)
        m_bUsed.store(false, std::memory_order_release);
    else
        ::operator delete(p);
}

// The flush a caller's thread hands to the network thread, in the connection's
// own memory for it.
class CTcpConnection::FlushCall {
public:
    // Lets asio place the posted handler's storage in the connection's CTcpFlushMemory. Rebound
    // copies share the same memory pointer and compare equal only when they point at the same
    // CTcpFlushMemory.
    template <class T>
    class Allocator {
    public:
        typedef T value_type;
        explicit Allocator(CTcpFlushMemory& memory) : m_memory(&memory) {}
        template <class U>
        Allocator(const Allocator<U>& other) : m_memory(other.Memory())
        {}
        T* allocate(std::size_t n) { return static_cast<T*>(m_memory->Allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t) { m_memory->Deallocate(p); }
        CTcpFlushMemory* Memory() const { return m_memory; }
        template <class U>
        bool operator==(const Allocator<U>& o) const
        {
            return m_memory == o.Memory();
        }
        template <class U>
        bool operator!=(const Allocator<U>& o) const
        {
            return m_memory != o.Memory();
        }

    private:
        CTcpFlushMemory* m_memory;
    };
    typedef Allocator<void> allocator_type;

    // Holding the shared pointer keeps the connection alive until the posted flush has run.
    explicit FlushCall(std::shared_ptr<CTcpConnection> self) : m_self(std::move(self)) {}
    allocator_type get_allocator() const noexcept { return allocator_type(m_self->m_flushMemory); }
    // Runs on the network thread with m_bFlushing already set by ScheduleFlush.
    void operator()() { m_self->Flush(); }

private:
    std::shared_ptr<CTcpConnection> m_self;
};

// The send buffer starts at the picked size and may grow later in Queue; the receive buffer keeps
// its size.
CTcpConnection::CTcpConnection(boost::asio::io_context& io_service, unsigned int sendsiz,
                               unsigned int recvsiz)
    : m_io_service(io_service),
      m_socket(io_service),
      m_recvbuf(nullptr),
      m_recvsiz(PickSize(recvsiz, nTcpRcvSiz, kDefaultRecvSize)),
      m_bIsDead(false),
      m_sendbuf(nullptr),
      m_sendcap(PickSize(sendsiz, nTcpSndSiz, kDefaultSendSize)),
      m_sendhead(0),
      m_sendlen(0),
      m_bSendReady(false),
      m_bFlushing(false),
      m_bBroken(false)
{
    std::memset(m_szRemoteIP, 0, sizeof(m_szRemoteIP));
    m_recvbuf = new char[m_recvsiz];
    m_sendbuf = new char[m_sendcap];
}

CTcpConnection::~CTcpConnection()
{
    delete[] m_recvbuf;
    delete[] m_sendbuf;
}

void CTcpConnection::HandleConnected()
{
    if (IsDead()) return;
    boost::system::error_code ec;
    boost::asio::ip::tcp::endpoint remote = m_socket.remote_endpoint(ec);
    if (!ec) {
        std::string ip = remote.address().to_string(ec);
        if (!ec) {
            // Truncates the address text to fit the field and always ends it with a NUL.
            size_t n = std::min(ip.size(), sizeof(m_szRemoteIP) - 1);
            std::memcpy(m_szRemoteIP, ip.data(), n);
            m_szRemoteIP[n] = '\0';
        }
    }
    // The self reference keeps the object alive until Close resets it.
    m_pTcpConnection = shared_from_this();
    StartRead();
    bool flush = false;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_bSendReady = true;
        // Bytes that Send queued before the connection was ready were never scheduled, because
        // m_bSendReady was false. Setting both flags under the lock stops a concurrent Send from
        // scheduling a second flush. Flush is called after the lock is released because it takes
        // the same non-recursive mutex.
        if (m_sendlen > 0 && !m_bFlushing) flush = m_bFlushing = true;
    }
    if (flush) Flush();
}

void CTcpConnection::StartRead()
{
    std::shared_ptr<CTcpConnection> self = shared_from_this();
    m_socket.async_read_some(boost::asio::buffer(m_recvbuf, m_recvsiz),
                             [self](const boost::system::error_code& error, size_t n) {
                                 self->HandleBoostInput(error, n);
                             });
}

void CTcpConnection::HandleBoostInput(const boost::system::error_code& error,
                                      size_t bytes_transferred)
{
    if (IsDead()) return;
    if (error) {
        // operation_aborted comes from Close cancelling the read, so only other errors, end of
        // stream included, disconnect.
        if (error != boost::asio::error::operation_aborted) Disconnect("");
        return;
    }
    // A negative HandleInput result stops the read loop without posting another read.
    if (HandleInput(m_recvbuf, static_cast<unsigned int>(bytes_transferred)) < 0) return;
    if (!IsDead()) StartRead();
}

int CTcpConnection::Send(const char* buf, unsigned int len) { return Send(buf, len, nullptr, 0); }

// Returns 0 on every path; data sent while dead or broken is dropped. A direct write is tried only
// when nothing is queued and no flush is running, which keeps byte order across threads.
int CTcpConnection::Send(const char* head, unsigned int headlen, const char* body,
                         unsigned int bodylen)
{
    const size_t total = size_t(headlen) + bodylen;
    if (total == 0) return 0;
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (IsDead() || m_bBroken) return 0;
    size_t written = 0;
    if (m_bSendReady && m_sendlen == 0 && !m_bFlushing) {
        const long n = WriteSome(head, headlen, body, bodylen);
        if (n < 0) {
            // The network thread's read fails on the shut socket and ends the
            // connection there; nothing more is written meanwhile.
            m_bBroken = true;
            ::shutdown(m_socket.native_handle(), SHUT_RDWR);
            return 0;
        }
        written = static_cast<size_t>(n);
        if (written == total) return 0;
    }
    // What the socket did not take, in order behind what is queued already.
    if (written < headlen) {
        Queue(head + written, headlen - written);
        Queue(body, bodylen);
    } else {
        // Example: head 10 bytes, body 20. If 4 are written, the remaining 6 head bytes are
        // queued, then the whole body. If 15 are written, body+5 is queued, which is 15 bytes.
        Queue(body + (written - headlen), total - written);
    }
    // When the connection is not ready yet, HandleConnected schedules the flush instead.
    if (m_bSendReady && !m_bFlushing) ScheduleFlush();
    return 0;
}

// Returns the bytes the socket took, 0 when it is full, and -1 on any other error; EINTR retries.
// MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
long CTcpConnection::WriteSome(const char* a, size_t alen, const char* b, size_t blen)
{
    iovec parts[2];
    parts[0].iov_base = const_cast<char*>(a);
    parts[0].iov_len = alen;
    parts[1].iov_base = const_cast<char*>(b);
    parts[1].iov_len = blen;
    msghdr msg;
    std::memset(&msg, 0, sizeof msg);
    // Empty pieces are left out, so msg_iovlen counts only the non-empty ones.
    msg.msg_iov = alen > 0 ? parts : parts + 1;
    msg.msg_iovlen = (alen > 0 ? 1 : 0) + (blen > 0 ? 1 : 0);
    for (;;) {
        const ssize_t n = ::sendmsg(m_socket.native_handle(), &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

// The caller holds m_sendMutex. The queued bytes start at m_sendhead and wrap around the end of
// m_sendbuf.
void CTcpConnection::Queue(const char* buf, size_t len)
{
    if (len == 0) return;
    if (len > m_sendcap - m_sendlen) {
        // The one allocation of the send side: a ring twice as large (or
        // enough), the queued bytes moved to its start.
        size_t cap = m_sendcap * 2;
        if (cap < m_sendlen + len) cap = m_sendlen + len;
        char* grown = new char[cap];
        // Example: cap 8, head 6, 5 bytes queued, 4 more arrive. Since 4 > 3, cap becomes 16; 2
        // bytes are copied from 6..7, then 3 from the start, and head becomes 0.
        const size_t first = std::min(m_sendlen, m_sendcap - m_sendhead);
        std::memcpy(grown, m_sendbuf + m_sendhead, first);
        std::memcpy(grown + first, m_sendbuf, m_sendlen - first);
        delete[] m_sendbuf;
        m_sendbuf = grown;
        m_sendcap = cap;
        m_sendhead = 0;
    }
    size_t tail = m_sendhead + m_sendlen;
    if (tail >= m_sendcap) tail -= m_sendcap;
    // Example: cap 8, head 6, length 1 gives tail 7; 3 new bytes put 1 at index 7 and 2 at the
    // start.
    const size_t first = std::min(len, m_sendcap - tail);
    std::memcpy(m_sendbuf + tail, buf, first);
    std::memcpy(m_sendbuf, buf + first, len - first);
    m_sendlen += len;
}

// The caller holds m_sendMutex. On the network thread, calling Flush here would relock that mutex,
// so it waits for writability instead. Other threads post a FlushCall.
void CTcpConnection::ScheduleFlush()
{
    m_bFlushing = true;
    if (m_io_service.get_executor().running_in_this_thread()) {
        WaitWritable();
        return;
    }
    boost::asio::post(m_io_service, FlushCall(shared_from_this()));
}

void CTcpConnection::WaitWritable()
{
    std::shared_ptr<CTcpConnection> self = shared_from_this();
    m_socket.async_wait(
        boost::asio::ip::tcp::socket::wait_write, [self](const boost::system::error_code& error) {
            if (error) {
                std::unique_lock<std::mutex> lock(self->m_sendMutex);
                self->m_bFlushing = false;
                // Abort comes from Close. Disconnect is called only after unlocking, because Close
                // takes the same mutex.
                if (error == boost::asio::error::operation_aborted || self->IsDead()) return;
                lock.unlock();
                self->Disconnect("");
                return;
            }
            self->Flush();
        });
}

// Each pass writes at most two pieces, the part up to the end of the ring and the wrapped part.
// Example: cap 16, head 12, length 6 gives pieces of 4 and 2. Resetting the head once the ring is
// empty keeps the next bytes contiguous.
void CTcpConnection::Flush()
{
    std::unique_lock<std::mutex> lock(m_sendMutex);
    if (IsDead() || m_bBroken) {
        m_bFlushing = false;
        return;
    }
    while (m_sendlen > 0) {
        const size_t first = std::min(m_sendlen, m_sendcap - m_sendhead);
        const long n = WriteSome(m_sendbuf + m_sendhead, first, m_sendbuf, m_sendlen - first);
        if (n < 0) {
            m_bFlushing = false;
            m_bBroken = true;
            // Unlocks before Disconnect because Close takes m_sendMutex.
            lock.unlock();
            Disconnect("");
            return;
        }
        if (n == 0) break;  // the socket is full
        m_sendhead += static_cast<size_t>(n);
        if (m_sendhead >= m_sendcap) m_sendhead -= m_sendcap;
        m_sendlen -= static_cast<size_t>(n);
    }
    if (m_sendlen == 0) {
        m_sendhead = 0;
        m_bFlushing = false;
        return;
    }
    // Called with the lock held; it only registers the wait and leaves m_bFlushing set.
    WaitWritable();
}

// This is the current ring capacity, which can exceed the configured size after Queue has grown
// it.
unsigned int CTcpConnection::GetSendSize() const
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return static_cast<unsigned int>(m_sendcap);
}

unsigned int CTcpConnection::GetSendLen() const
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return static_cast<unsigned int>(m_sendlen);
}

void CTcpConnection::Disconnect(const char* reason)
{
    // Already dead means the hook has run or is running, so a second call does nothing.
    if (IsDead()) return;
    // Dropping the self reference must not destroy the object before the hook
    // has run; a connection not owned by a shared pointer needs no guard.
    std::shared_ptr<CTcpConnection> guard = weak_from_this().lock();
    Close();
    HandleDisconnected(reason);
}

void CTcpConnection::Close()
{
    {
        // No caller writes to the socket while it closes.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        // Setting the flag under the send mutex means any Send that takes the lock afterwards sees
        // the connection as dead and writes nothing.
        m_bIsDead.store(true, std::memory_order_release);
        m_bSendReady = false;
        boost::system::error_code ec;
        // Closing cancels pending reads and waits, whose handlers then see operation_aborted.
        m_socket.close(ec);
    }
    m_pTcpConnection.reset();
}
