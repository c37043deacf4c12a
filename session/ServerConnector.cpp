/*
 * Keeps one connector-made session alive. AsyncConnect starts at address 0. StartAttempt parses
 * and resolves the address, reuses or creates the pending session, and starts an asynchronous
 * connect bounded by the attempt timer. A successful connect publishes the session for
 * GetConnection and starts it. An attempt that fails, is malformed, does not resolve or times out
 * schedules the retry timer, which moves on to the next address and wraps round at the end.
 * Sessions report their loss through OnDisconnected, which reconnects at once or after the retry
 * delay. Stop sets m_bStopped so that every pending handler returns without effect.
 */
#include "session/ServerConnector.h"

#include <atomic>
#include <cctype>
#include <cstring>

#include <boost/asio/connect.hpp>
#include <boost/asio/error.hpp>

namespace {

const size_t kMaxHostLength = 127;
const unsigned long kMaxPort = 65535;

}  // namespace

bool CServerConnector::ParseAddress(const std::string& address, std::string& host,
                                    std::string& port)
{
    // The split is at the first colon; a colon at index 128 or later would make the host longer
    // than 127 characters.
    size_t colon = address.find(':');
    if (colon == std::string::npos || colon > kMaxHostLength) return false;
    size_t i = colon + 1;
    const size_t n = address.size();
    while (i < n && std::isspace(static_cast<unsigned char>(address[i]))) ++i;
    bool negative = false;
    // A '+' is skipped; a '-' is remembered and refuses the address once the digits have been
    // read.
    if (i < n && (address[i] == '+' || address[i] == '-')) negative = address[i++] == '-';
    unsigned long value = 0;
    for (; i < n && std::isdigit(static_cast<unsigned char>(address[i])); ++i) {
        value = value * 10 + static_cast<unsigned long>(address[i] - '0');
        // Once above 65535 the value is pinned at 65536, so a long run of digits is refused rather
        // than wrapping round to a small port.
        if (value > kMaxPort) value = kMaxPort + 1;  // stays refused, never overflows
    }
    // A value of 0 covers both "h:0" and no digits at all ("h:" or "h:x"). Example: "h: +0080x"
    // gives port "80".
    if (negative || value == 0 || value > kMaxPort) return false;
    // An empty host, as in ":80", passes here and is left to the resolver.
    host.assign(address, 0, colon);
    port = std::to_string(value);
    return true;
}

CConnectorCore::CConnectorCore(boost::asio::io_context& io_service,
                               std::vector<std::string> vServerAddress, unsigned int sendsiz,
                               unsigned int recvsiz, unsigned short heartbeat,
                               CSessionHandler* pHandler)
    : m_io_service(io_service),
      m_sendsiz(sendsiz),
      m_recvsiz(recvsiz),
      m_heartbeat(heartbeat),
      m_vServerAddress(std::move(vServerAddress)),
      m_nServerIndex(0),
      m_pHandler(pHandler),
      m_bStopped(false),
      m_bAttempting(false),
      m_bConnecting(false),
      m_bTimedOut(false),
      m_nAttempt(0),
      m_bReconnectedAtOnce(false),
      m_ReConnectTimer(io_service),
      m_AttemptTimer(io_service)
{}

std::shared_ptr<CServerConnection> CConnectorCore::GetConnection() const
{
    // atomic_load because other threads call GetConnection while the network thread stores and
    // clears the pointer.
    return std::atomic_load(&m_pServerConnection);
}

int CConnectorCore::AsyncConnect()
{
    if (m_bStopped || m_vServerAddress.empty()) return -1;
    // A second call while attempting or connected starts nothing.
    if (m_bAttempting || GetConnection()) return 0;  // already connecting or connected
    m_bAttempting = true;
    m_nServerIndex = 0;
    // A failure before any connect began goes through the retry delay and then on to the next
    // address.
    if (!StartAttempt()) ScheduleRetry(false);
    return 0;
}

// Tries the address at m_nServerIndex, within the attempt time. False when the
// attempt failed before any connect was started.
bool CConnectorCore::StartAttempt()
{
    try {
        // The observer hears of every index tried, including ones that then fail to parse.
        if (m_onAttempt) m_onAttempt(m_nServerIndex);
        std::string host, port;
        if (!CServerConnector::ParseAddress(m_vServerAddress[m_nServerIndex], host, port))
            return false;
        boost::system::error_code ec;
        boost::asio::ip::tcp::resolver resolver(m_io_service);
        // Resolution is synchronous and blocks the calling thread.
        boost::asio::ip::tcp::resolver::results_type endpoints = resolver.resolve(host, port, ec);
        if (ec || endpoints.empty()) return false;
        // The pending session survives failed attempts and is reused; its weak link and flag make
        // its later loss go to OnDisconnected.
        if (!m_pPending) {
            m_pPending = CServerConnection::Create(m_io_service, m_pHandler, m_heartbeat, m_sendsiz,
                                                   m_recvsiz);
            m_pPending->m_pConnector = shared_from_this();
            m_pPending->m_bHasConnector = true;
        }
        std::shared_ptr<CConnectorCore> self = shared_from_this();
        std::shared_ptr<CServerConnection> connection = m_pPending;
        // Each attempt gets a new number, which its timer captures, so a late expiry left over
        // from an earlier attempt can be recognised.
        const unsigned int attempt = ++m_nAttempt;
        m_bConnecting = true;
        m_bTimedOut = false;
        boost::asio::async_connect(connection->Socket(), endpoints,
                                   [self, connection](const boost::system::error_code& error,
                                                      const boost::asio::ip::tcp::endpoint&) {
                                       self->HandleConnected(connection, error);
                                   });
        // The limit covers the whole connect, across all resolved endpoints.
        m_AttemptTimer.expires_after(m_times.attempt);
        m_AttemptTimer.async_wait([self, attempt](const boost::system::error_code& error) {
            self->HandleAttemptTimeout(error, attempt);
        });
        return true;
    } catch (...) {
        return false;
    }
}

// The attempt took too long: closing its socket ends the connect as cancelled,
// and HandleConnected takes it as a failed attempt.
void CConnectorCore::HandleAttemptTimeout(const boost::system::error_code& error,
                                          unsigned int attempt)
{
    if (m_bStopped || error == boost::asio::error::operation_aborted) return;
    // Only the current attempt, with its connect still in flight, is closed; a timer from attempt
    // 3 firing while attempt 4 runs does nothing.
    if (attempt != m_nAttempt || !m_bConnecting || !m_pPending) return;
    // Set before the close, so HandleConnected treats the abort that follows as a failure.
    m_bTimedOut = true;
    boost::system::error_code ec;
    m_pPending->Socket().close(ec);
}

void CConnectorCore::ScheduleRetry(bool restart)
{
    try {
        std::shared_ptr<CConnectorCore> self = shared_from_this();
        m_ReConnectTimer.expires_after(m_times.retry);
        // The captured self keeps the core alive until the wait ends.
        m_ReConnectTimer.async_wait([self, restart](const boost::system::error_code& error) {
            self->HandleReConnectTimeout(error, restart);
        });
    } catch (...) {
        m_bAttempting = false;  // out of memory: give up rather than throw
    }
}

void CConnectorCore::HandleConnected(const std::shared_ptr<CServerConnection>& pConnection,
                                     const boost::system::error_code& error)
{
    // After Stop the pending session has already been discarded.
    if (m_bStopped) return;
    m_bConnecting = false;
    m_AttemptTimer.cancel();
    if (!error) {
        // Cleared so that the next attempt after a loss builds a fresh session; a session that has
        // been connected is never reused.
        m_pPending.reset();
        m_bAttempting = false;
        m_connectedAt = Clock::now();
        std::atomic_store(&m_pServerConnection, pConnection);
        // The session is published before its HandleConnected, so OnConnected can already see it
        // through GetConnection.
        pConnection->HandleConnected();
        return;
    }
    // Cancelled by the attempt's time limit: a failed attempt like any other.
    if (error == boost::asio::error::operation_aborted && !m_bTimedOut) return;
    ScheduleRetry(false);
}

void CConnectorCore::HandleReConnectTimeout(const boost::system::error_code& error, bool restart)
{
    if (m_bStopped || error == boost::asio::error::operation_aborted) return;
    // A session that is already established makes the retry unnecessary.
    if (GetConnection()) return;
    // With restart the list starts over at the first address; otherwise the index advances, so
    // with three addresses index 2 wraps to 0.
    if (restart)
        m_nServerIndex = 0;
    else
        m_nServerIndex = m_nServerIndex + 1 == m_vServerAddress.size() ? 0 : m_nServerIndex + 1;
    if (!StartAttempt()) ScheduleRetry(false);
}

// The first reconnection after a loss is immediate. From then on every session
// lost within the stable time makes the connector wait the retry delay before it
// starts over; a session that lasted makes the next loss immediate again.
int CConnectorCore::OnDisconnected(CServerConnection* pConnection)
{
    if (m_bStopped) return -1;
    std::shared_ptr<CServerConnection> current = GetConnection();
    // A loss from a session that is not the current one only makes sure an attempt is running.
    if (current.get() != pConnection) return AsyncConnect();
    std::atomic_store(&m_pServerConnection, std::shared_ptr<CServerConnection>());
    // Example with stable at 5 s: a session lost after 10 s clears the flag and reconnects at
    // once; one lost after 2 s, following an immediate reconnection, waits the retry delay.
    if (Clock::now() - m_connectedAt >= m_times.stable) m_bReconnectedAtOnce = false;
    if (!m_bReconnectedAtOnce) {
        m_bReconnectedAtOnce = true;
        return AsyncConnect();
    }
    if (m_vServerAddress.empty()) return -1;
    // A restart that is already scheduled is not scheduled twice.
    if (m_bAttempting) return 0;
    m_bAttempting = true;
    ScheduleRetry(true);
    return 0;
}

void CConnectorCore::Stop()
{
    if (m_bStopped) return;
    // Set first, so handlers woken by the cancellations below, and the sessions'
    // HandleDisconnected, see the connector as stopped.
    m_bStopped = true;
    m_ReConnectTimer.cancel();
    m_AttemptTimer.cancel();
    std::shared_ptr<CServerConnection> session =
        std::atomic_exchange(&m_pServerConnection, std::shared_ptr<CServerConnection>());
    if (session) session->Disconnect("Stoped");
    if (m_pPending) {
        m_pPending->Disconnect("Stoped");  // closes the socket: a pending connect ends aborted
        m_pPending.reset();
    }
}

CServerConnector::CServerConnector(boost::asio::io_context& io_service,
                                   std::vector<std::string> vServerAddress, unsigned int sendsiz,
                                   unsigned int recvsiz, unsigned short heartbeat,
                                   CSessionHandler* pHandler)
    : m_pCore(std::make_shared<CConnectorCore>(io_service, std::move(vServerAddress), sendsiz,
                                               recvsiz, heartbeat, pHandler))
{}

// Pending handlers hold the core, so it can outlive this object, but it does nothing once stopped.
CServerConnector::~CServerConnector() { m_pCore->Stop(); }

int CServerConnector::AsyncConnect() { return m_pCore->AsyncConnect(); }
