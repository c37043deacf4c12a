// One TCP connection: a socket that keeps reading into a fixed receive buffer
// and writes from a queue of fixed-size chunks.
//
// The connection knows nothing about messages. A subclass gets every chunk of
// received bytes through HandleInput and every loss of the connection, once,
// through HandleDisconnected. Everything runs on the one thread that runs the
// io_context; nothing here is locked.
//
// Lifetime: a connection is always owned by a std::shared_ptr (the subclass
// creates it with std::make_shared). While connected it holds a reference to
// itself, and every pending read or write holds another, so the object lives
// until the last pending handler has finished. It is never reused.
#ifndef TCPIP_TCPCONNECTION_H
#define TCPIP_TCPCONNECTION_H

#include <cstddef>
#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

// Size in bytes of one send chunk (default 10 MiB) and of the receive buffer
// (default 1 MiB) of every connection a client creates. An application may set
// them before it starts a client; the library sees the application's value.
extern int nTcpSndSiz;
extern int nTcpRcvSiz;

class CTcpConnection : public std::enable_shared_from_this<CTcpConnection> {
public:
    // sendsiz / recvsiz of 0 take the current nTcpSndSiz / nTcpRcvSiz.
    CTcpConnection(boost::asio::io_context& io_service, unsigned int sendsiz = 0,
                   unsigned int recvsiz = 0);
    virtual ~CTcpConnection();

    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;

    // Called once the socket is connected: records the peer address, holds a
    // reference to itself, starts reading and starts writing anything queued.
    void HandleConnected();

    // Queues len bytes (one copy) and starts a write if none is in progress.
    // Bytes given to a dead connection are dropped. Returns 0.
    int Send(const char* buf, unsigned int len);

    // Ends the connection from this side: marks it dead, closes the socket,
    // drops the self reference and reports the end through
    // HandleDisconnected(reason), once. Nothing happens on a dead connection.
    // Pending operations end as cancelled and reach no subclass hook. The one
    // way to end a connection, so no subclass hides it: what a subclass adds
    // (timers, its handler) belongs in HandleDisconnected.
    void Disconnect(const char* reason = "");

    // Subclass hooks, all called on the io_context thread.
    // Every error ends the connection with exactly one call of this.
    virtual void HandleDisconnected(const char* reason) = 0;
    // Received bytes, valid only during the call. Return 0 to keep reading,
    // a negative value after the subclass has disconnected.
    virtual int HandleInput(const char* buf, unsigned int len) = 0;
    virtual void HandleHandshake() {}

    boost::asio::ip::tcp::socket& Socket() { return m_socket; }
    bool IsDead() const { return m_bIsDead; }
    bool IsConnected() const { return static_cast<bool>(m_pTcpConnection); }
    const char* RemoteIP() const { return m_szRemoteIP; }

    // Queue state, for inspection.
    unsigned int GetSendSize() const { return m_sendsiz; }
    unsigned int GetRecvSize() const { return m_recvsiz; }
    size_t GetSendChunkCount() const { return m_vsendbuf.size(); }
    unsigned int GetSendPos() const { return m_sendpos; }
    unsigned int GetSendLen() const { return m_sendlen; }

protected:
    boost::asio::io_context& IoContext() { return m_io_service; }

private:
    void StartRead();
    void StartWrite();
    void Close();
    void HandleBoostInput(const boost::system::error_code& error, size_t bytes_transferred);
    void HandleBoostOutput(const boost::system::error_code& error, size_t bytes_transferred);

    boost::asio::io_context& m_io_service;
    boost::asio::ip::tcp::socket m_socket;
    char* m_recvbuf;
    std::vector<char*> m_vsendbuf;  // never empty; queued bytes start at m_sendpos of the first
    unsigned int m_sendpos;
    unsigned int m_sendlen;  // queued and not yet written, the write in flight included
    unsigned int m_recvsiz;
    unsigned int m_sendsiz;
    // Room for any IPv6 text form, a scope name included.
    char m_szRemoteIP[64];
    std::shared_ptr<CTcpConnection> m_pTcpConnection;  // self while connected
    bool m_bIsDead;
    bool m_bWriting;
};

#endif
