// One live KVEX session: a TCP connection plus framing, heartbeats and the
// hook to whoever handles its packages.
//
// Frames in both directions are a 4-byte big-endian length L (at most 8188)
// followed by L bytes of one API package. The session cuts the received bytes
// into frames, opens each as a CAPIPackage and hands it to its CSessionHandler.
// It sends a heartbeat (service 0, empty body) whenever nothing has been sent
// for half the heartbeat time, and drops the session when nothing has been
// received for the whole heartbeat time.
//
// How a library plugs in:
//  - Dispatcher: implement CSessionHandler. HandlePackage gets every received
//    package (0 = go on, negative = drop the session with the "business
//    processing" reason); OnConnected / OnDisconnected report the session's
//    start and its one loss. The client object gives its handler to the
//    CServerConnector, which gives it to every session it creates.
//  - Request builders, on any thread: lay the package out in a buffer of the
//    caller's own and send it; it goes out as one frame, written on the
//    caller's thread when nothing is queued (CTcpConnection::Send):
//        char buf[CServerConnection::kOutCapacity];
//        CAPIPackage pkg;
//        pkg.Init(service, requestId, 0, buf, sizeof buf);
//        pkg.PutFields(&binding, fieldSetId);
//        return session.SendPackage(pkg);
//    Code on the network thread may use OutBuffer() instead of a buffer of its own.
//  - Server side (one session per accepted client, no connector):
//        CServerConnection::StartAccepted(io, std::move(socket), &handler, heartbeat);
//
// Receiving, the timers and every handler call run on the thread that runs the
// io_context; sending is open to any thread. A session is owned by shared
// pointers only (Create or StartAccepted); it is never reused after it died.
#ifndef SESSION_SERVERCONNECTION_H
#define SESSION_SERVERCONNECTION_H

#include <atomic>
#include <chrono>
#include <memory>

#include <boost/asio/steady_timer.hpp>

#include "TCPIP/TcpConnection.h"
#include "session/KVEXFrame.h"

class CAPIPackage;
class CServerConnection;
class CConnectorCore;

// What a session reports to. Every call is made on the network thread.
class CSessionHandler {
public:
    virtual ~CSessionHandler() {}
    // One received package; it and everything read from it are valid only
    // during the call. Return 0 to go on, a negative value to drop the session.
    virtual int HandlePackage(CServerConnection& session, CAPIPackage& package) = 0;
    // The session is connected and reading; nothing has been sent yet.
    virtual void OnConnected(CServerConnection& session) { (void)session; }
    // The session is lost (called once). Not called when its connector stops it.
    virtual void OnDisconnected(CServerConnection& session, const char* reason)
    {
        (void)session;
        (void)reason;
    }
};

class CServerConnection : public CTcpConnection {
public:
    static const unsigned int kMaxPackage = KVEX_MAX_PACKAGE;   // largest frame body
    static const unsigned int kBufferSize = KVEX_MAX_FRAME;     // largest frame
    static const unsigned int kOutCapacity = KVEX_MAX_PACKAGE;  // room for a package at OutBuffer()

    // A session not yet connected. heartbeat is in seconds (0 = no heartbeats
    // and no receive timeout); sendsiz / recvsiz of 0 take nTcpSndSiz / nTcpRcvSiz.
    static std::shared_ptr<CServerConnection>
    Create(boost::asio::io_context& io_service, CSessionHandler* pHandler, unsigned short heartbeat,
           unsigned int sendsiz = 0, unsigned int recvsiz = 0);
    // A session on a socket that is already connected (an accepted client):
    // starts it at once, OnConnected included.
    static std::shared_ptr<CServerConnection>
    StartAccepted(boost::asio::io_context& io_service, boost::asio::ip::tcp::socket&& socket,
                  CSessionHandler* pHandler, unsigned short heartbeat, unsigned int sendsiz = 0,
                  unsigned int recvsiz = 0);

    // Use Create; the session must be owned by a shared pointer.
    CServerConnection(boost::asio::io_context& io_service, CSessionHandler* pHandler,
                      unsigned short heartbeat, unsigned int sendsiz, unsigned int recvsiz);
    ~CServerConnection() override;

    // The socket is connected: start reading, arm both timers, tell the handler.
    void HandleConnected();

    // Sends the package as one frame and postpones the next heartbeat (any
    // thread). 0, or -1 when dead or too long.
    int SendPackage(CAPIPackage& package);
    int SendMessage(const char* buf, unsigned int len);
    int SendHeartbeatMessage();

    // Room for a package (kOutCapacity bytes) for code on the network thread;
    // free again as soon as SendPackage returns.
    char* OutBuffer() { return m_outbuf; }
    unsigned short GetHeartbeat() const { return m_heartbeat; }
    CSessionHandler* GetHandler() const { return m_pHandler; }

    // Received bytes: cuts them into frames. 0 to keep reading, -1 once the
    // session has been dropped. Public so that framing can be fed directly.
    int HandleInput(const char* buf, unsigned int len) override;
    // The end of the session, whichever way it came (CTcpConnection::Disconnect
    // from this side, a socket error or the peer): cancels both timers and tells
    // the handler once, then the connector (unless the connector is stopping).
    void HandleDisconnected(const char* reason) override;
    // One received message opened as a package: goes to the handler (0 when
    // there is none).
    int HandlePackage(CAPIPackage& package);

private:
    friend class CConnectorCore;
    typedef std::chrono::steady_clock Clock;

    int HandleMessage(const char* buf, unsigned int len);
    void ArmRecvTimer(Clock::time_point when);
    void ArmSendTimer(Clock::time_point when);
    void HandleHeartbeatRecvTimeout(const boost::system::error_code& error);
    void HandleHeartbeatSendTimeout(const boost::system::error_code& error);
    Clock::time_point LastOutput() const;
    std::shared_ptr<CServerConnection> Self();

    char* m_inbuf;         // a frame that arrived in pieces
    unsigned int m_inlen;  // bytes of it held
    char* m_outbuf;        // OutBuffer()
    boost::asio::steady_timer m_RecvTimer;
    boost::asio::steady_timer m_SendTimer;
    Clock::time_point m_lastInput;
    std::atomic<Clock::rep> m_lastOutput;  // written by every sender
    unsigned short m_heartbeat;
    CSessionHandler* m_pHandler;                 // not owned
    std::weak_ptr<CConnectorCore> m_pConnector;  // set only for sessions of a connector
    bool m_bHasConnector;
    std::shared_ptr<CServerConnection> m_pServerConnection;  // self while connected
};

#endif
