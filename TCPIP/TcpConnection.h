// One TCP connection: a socket that keeps reading into a fixed receive buffer
// and writes from any thread, queueing only what the socket does not take at once.
//
// The connection knows nothing about messages. A subclass gets every chunk of
// received bytes through HandleInput and every loss of the connection, once,
// through HandleDisconnected. Reading, the hooks and Disconnect run on the one
// thread that runs the io_context (the network thread).
//
// Sending. Send may be called on any thread. When nothing is queued, the bytes
// are written to the socket at once on the caller's own thread with a
// non-blocking send; what the socket does not take is queued, and the network
// thread writes the queue as the socket drains. Every Send goes into the stream
// whole and in the order the calls took the connection's send lock, so callers on
// several threads (and the network thread's own output) never interleave, and
// no caller ever waits for a full socket. The queue is one ring of the send size
// (nTcpSndSiz unless given); it grows, doubling, only when a Send does not fit in
// what is left of it. A write error on a caller's thread shuts the socket down,
// so that the network thread's read fails and the connection ends there, the one
// place it ends.
//
// Lifetime: a connection is always owned by a std::shared_ptr (the subclass
// creates it with std::make_shared). While connected it holds a reference to
// itself, and every pending read, wait or posted flush holds another, so the
// object lives until the last of them has finished. It is never reused.
#ifndef TCPIP_TCPCONNECTION_H
#define TCPIP_TCPCONNECTION_H

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

// Size in bytes of a connection's send queue (default 10 MiB; the queue grows
// past it only when full) and of its receive buffer (default 1 MiB) for every
// connection a client creates. An application may set them before it starts a
// client; the library sees the application's value.
extern int nTcpSndSiz;
extern int nTcpRcvSiz;

// Memory for the one flush a connection hands to its network thread at a time,
// so that handing it over allocates nothing. Any thread.
class CTcpFlushMemory {
public:
    static const std::size_t kSize = 256;
    CTcpFlushMemory() : m_bUsed(false) {}
    void* Allocate(std::size_t n);
    void Deallocate(void* p);

private:
    alignas(std::max_align_t) unsigned char m_block[kSize];
    std::atomic<bool> m_bUsed;
};

class CTcpConnection : public std::enable_shared_from_this<CTcpConnection> {
public:
    // sendsiz / recvsiz of 0 take the current nTcpSndSiz / nTcpRcvSiz.
    CTcpConnection(boost::asio::io_context& io_service, unsigned int sendsiz = 0,
                   unsigned int recvsiz = 0);
    virtual ~CTcpConnection();

    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;

    // Called once the socket is connected (network thread): records the peer
    // address, holds a reference to itself, starts reading and starts writing
    // anything queued.
    void HandleConnected();

    // Writes len bytes into the stream (any thread), as described above. Bytes
    // given to a dead connection are dropped. Returns 0.
    int Send(const char* buf, unsigned int len);
    // The same for head followed by body, as one piece.
    int Send(const char* head, unsigned int headlen, const char* body, unsigned int bodylen);

    // Ends the connection from this side (network thread): marks it dead, closes
    // the socket, drops the self reference and reports the end through
    // HandleDisconnected(reason), once. Nothing happens on a dead connection.
    // Pending operations end as cancelled and reach no subclass hook. The one
    // way to end a connection, so no subclass hides it: what a subclass adds
    // (timers, its handler) belongs in HandleDisconnected.
    void Disconnect(const char* reason = "");

    // Subclass hooks, all called on the network thread.
    // Every error ends the connection with exactly one call of this.
    virtual void HandleDisconnected(const char* reason) = 0;
    // Received bytes, valid only during the call. Return 0 to keep reading,
    // a negative value after the subclass has disconnected.
    virtual int HandleInput(const char* buf, unsigned int len) = 0;
    virtual void HandleHandshake() {}

    boost::asio::ip::tcp::socket& Socket() { return m_socket; }
    bool IsDead() const { return m_bIsDead.load(std::memory_order_acquire); }
    // Network thread.
    bool IsConnected() const { return static_cast<bool>(m_pTcpConnection); }
    const char* RemoteIP() const { return m_szRemoteIP; }

    // Queue state, for inspection (any thread).
    unsigned int GetSendSize() const;  // the ring's size now
    unsigned int GetRecvSize() const { return m_recvsiz; }
    unsigned int GetSendLen() const;  // bytes queued, not yet written

protected:
    boost::asio::io_context& IoContext() { return m_io_service; }

private:
    class FlushCall;

    void StartRead();
    void Close();
    void HandleBoostInput(const boost::system::error_code& error, size_t bytes_transferred);
    // With m_sendMutex held: writes without blocking; the count written, or -1
    // on a socket error.
    long WriteSome(const char* a, size_t alen, const char* b, size_t blen);
    // With m_sendMutex held: queues the bytes, growing the ring when they do not fit.
    void Queue(const char* buf, size_t len);
    // With m_sendMutex held: hands the queue to the network thread.
    void ScheduleFlush();
    // Network thread: writes what is queued until the socket is full, then
    // waits until it is writable again.
    void Flush();
    void WaitWritable();

    boost::asio::io_context& m_io_service;
    boost::asio::ip::tcp::socket m_socket;
    char* m_recvbuf;
    unsigned int m_recvsiz;
    // Room for any IPv6 text form, a scope name included.
    char m_szRemoteIP[64];
    std::shared_ptr<CTcpConnection> m_pTcpConnection;  // self while connected
    std::atomic<bool> m_bIsDead;

    // The send side, all under m_sendMutex.
    mutable std::mutex m_sendMutex;
    char* m_sendbuf;    // the ring
    size_t m_sendcap;   // its size
    size_t m_sendhead;  // first queued byte
    size_t m_sendlen;   // bytes queued
    bool m_bSendReady;  // connected: Send may write to the socket
    bool m_bFlushing;   // the network thread owns the queue (a flush or a wait is pending)
    bool m_bBroken;     // a write failed: later bytes are dropped
    CTcpFlushMemory m_flushMemory;
};

#endif
