// Keeps one session with a KVEX server alive for a client object.
//
// The connector tries its host:port addresses in turn, one second apart while
// attempts fail, and starts again at the first address at once when an
// established session is lost. Every session it creates reports to the
// CSessionHandler given here (the library's dispatcher).
//
// Threads: AsyncConnect may run on the thread that starts the client before
// the network thread runs the io_context; everything after that runs on the
// network thread. GetConnection may be called from any thread. The connector
// must be destroyed (or stopped) on the network thread or while no thread runs
// the io_context. Its pending handlers own the shared state, so they stay
// harmless whenever they run or are destroyed afterwards.
#ifndef SESSION_SERVERCONNECTOR_H
#define SESSION_SERVERCONNECTOR_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "session/ServerConnection.h"

// The connector's state, shared with its pending handlers and linked weakly
// from its sessions.
class CConnectorCore : public std::enable_shared_from_this<CConnectorCore> {
 public:
    CConnectorCore(boost::asio::io_context& io_service, std::vector<std::string> vServerAddress,
                   unsigned int sendsiz, unsigned int recvsiz, unsigned short heartbeat,
                   CSessionHandler* pHandler);

    int AsyncConnect();
    int OnDisconnected(CServerConnection* pConnection);
    void Stop();
    bool IsStopped() const { return m_bStopped; }
    std::shared_ptr<CServerConnection> GetConnection() const;

    std::function<void(size_t)> m_onAttempt;

 private:
    bool StartAttempt();
    void ScheduleRetry();
    void HandleConnected(const std::shared_ptr<CServerConnection>& pConnection,
                         const boost::system::error_code& error);
    void HandleReConnectTimeout(const boost::system::error_code& error);

    boost::asio::io_context& m_io_service;
    unsigned int m_sendsiz;
    unsigned int m_recvsiz;
    unsigned short m_heartbeat;
    std::vector<std::string> m_vServerAddress;
    size_t m_nServerIndex;
    CSessionHandler* m_pHandler;                          // not owned
    std::shared_ptr<CServerConnection> m_pServerConnection;  // read atomically
    std::shared_ptr<CServerConnection> m_pPending;           // being connected, reused on failure
    bool m_bStopped;
    bool m_bAttempting;
    boost::asio::steady_timer m_ReConnectTimer;
};

class CServerConnector {
 public:
    // Connects nothing yet. heartbeat is in seconds (the clients use 120);
    // sendsiz / recvsiz of 0 take nTcpSndSiz / nTcpRcvSiz.
    CServerConnector(boost::asio::io_context& io_service, std::vector<std::string> vServerAddress,
                     unsigned int sendsiz, unsigned int recvsiz, unsigned short heartbeat,
                     CSessionHandler* pHandler);
    // Stops: a live session is closed with "Stoped" and no handler hears of
    // it; a pending attempt or retry never completes.
    ~CServerConnector();

    CServerConnector(const CServerConnector&) = delete;
    CServerConnector& operator=(const CServerConnector&) = delete;

    // Starts with the first address. -1 for an empty address list, else 0.
    // An address that is malformed (no colon, a port that is empty or not
    // decimal, a host over 127 characters) or does not resolve counts as a
    // failed attempt.
    int AsyncConnect();

    // The established session, or empty. Safe from any thread; the session
    // itself may only be used on the network thread (post to it).
    std::shared_ptr<CServerConnection> GetConnection() const { return m_pCore->GetConnection(); }

    // Splits host:port as the connector does. False for an address without a
    // colon, with an empty or non-decimal port, or with a host over 127
    // characters; a port above 65535 keeps its low 16 bits.
    static bool ParseAddress(const std::string& address, std::string& host, std::string& port);

    // Called on the network thread with the index of each address tried.
    // Set before AsyncConnect.
    void SetAttemptObserver(std::function<void(size_t)> observer) {
        m_pCore->m_onAttempt = std::move(observer);
    }

 private:
    std::shared_ptr<CConnectorCore> m_pCore;
};

#endif
