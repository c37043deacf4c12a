#include "session/ServerConnector.h"

#include <atomic>
#include <cctype>
#include <cstring>

#include <boost/asio/connect.hpp>
#include <boost/asio/error.hpp>

namespace {

const size_t kMaxHostLength = 127;

}  // namespace

bool CServerConnector::ParseAddress(const std::string& address, std::string& host, std::string& port) {
    size_t colon = address.find(':');
    if (colon == std::string::npos || colon > kMaxHostLength) return false;
    if (colon + 1 == address.size()) return false;
    unsigned int value = 0;
    for (size_t i = colon + 1; i < address.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isdigit(c)) return false;
        value = (value * 10 + (c - '0')) & 0xFFFF;
    }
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
      m_ReConnectTimer(io_service) {}

std::shared_ptr<CServerConnection> CConnectorCore::GetConnection() const {
    return std::atomic_load(&m_pServerConnection);
}

int CConnectorCore::AsyncConnect() {
    if (m_bStopped || m_vServerAddress.empty()) return -1;
    if (m_bAttempting || GetConnection()) return 0;  // already connecting or connected
    m_bAttempting = true;
    m_nServerIndex = 0;
    if (!StartAttempt()) ScheduleRetry();
    return 0;
}

// Tries the address at m_nServerIndex. False when the attempt failed before
// any connect was started.
bool CConnectorCore::StartAttempt() {
    try {
        if (m_onAttempt) m_onAttempt(m_nServerIndex);
        std::string host, port;
        if (!CServerConnector::ParseAddress(m_vServerAddress[m_nServerIndex], host, port)) return false;
        boost::system::error_code ec;
        boost::asio::ip::tcp::resolver resolver(m_io_service);
        boost::asio::ip::tcp::resolver::results_type endpoints = resolver.resolve(host, port, ec);
        if (ec || endpoints.empty()) return false;
        if (!m_pPending) {
            m_pPending = CServerConnection::Create(m_io_service, m_pHandler, m_heartbeat, m_sendsiz,
                                                   m_recvsiz);
            m_pPending->m_pConnector = shared_from_this();
            m_pPending->m_bHasConnector = true;
        }
        std::shared_ptr<CConnectorCore> self = shared_from_this();
        std::shared_ptr<CServerConnection> connection = m_pPending;
        boost::asio::async_connect(
            connection->Socket(), endpoints,
            [self, connection](const boost::system::error_code& error,
                               const boost::asio::ip::tcp::endpoint&) {
                self->HandleConnected(connection, error);
            });
        return true;
    } catch (...) {
        return false;
    }
}

void CConnectorCore::ScheduleRetry() {
    try {
        std::shared_ptr<CConnectorCore> self = shared_from_this();
        m_ReConnectTimer.expires_after(std::chrono::seconds(1));
        m_ReConnectTimer.async_wait(
            [self](const boost::system::error_code& error) { self->HandleReConnectTimeout(error); });
    } catch (...) {
        m_bAttempting = false;  // out of memory: give up rather than throw
    }
}

void CConnectorCore::HandleConnected(const std::shared_ptr<CServerConnection>& pConnection,
                                     const boost::system::error_code& error) {
    if (m_bStopped) return;
    if (!error) {
        m_pPending.reset();
        m_bAttempting = false;
        std::atomic_store(&m_pServerConnection, pConnection);
        pConnection->HandleConnected();
        return;
    }
    if (error == boost::asio::error::operation_aborted) return;
    ScheduleRetry();
}

void CConnectorCore::HandleReConnectTimeout(const boost::system::error_code& error) {
    if (m_bStopped || error == boost::asio::error::operation_aborted) return;
    if (GetConnection()) return;
    m_nServerIndex = m_nServerIndex + 1 == m_vServerAddress.size() ? 0 : m_nServerIndex + 1;
    if (!StartAttempt()) ScheduleRetry();
}

int CConnectorCore::OnDisconnected(CServerConnection* pConnection) {
    if (m_bStopped) return -1;
    std::shared_ptr<CServerConnection> current = GetConnection();
    if (current.get() == pConnection) std::atomic_store(&m_pServerConnection, std::shared_ptr<CServerConnection>());
    return AsyncConnect();
}

void CConnectorCore::Stop() {
    if (m_bStopped) return;
    m_bStopped = true;
    m_ReConnectTimer.cancel();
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
                                               recvsiz, heartbeat, pHandler)) {}

CServerConnector::~CServerConnector() { m_pCore->Stop(); }

int CServerConnector::AsyncConnect() { return m_pCore->AsyncConnect(); }
