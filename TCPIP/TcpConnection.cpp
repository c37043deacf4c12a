#include "TCPIP/TcpConnection.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>

int nTcpSndSiz = 10485760;
int nTcpRcvSiz = 1048576;

namespace {

const unsigned int kDefaultSendSize = 10485760;
const unsigned int kDefaultRecvSize = 1048576;

// An explicit size wins; 0 takes the exported variable; a variable set to
// zero or less would stall the connection, so it falls back to the default.
unsigned int PickSize(unsigned int given, int configured, unsigned int fallback)
{
    if (given != 0) return given;
    return configured > 0 ? static_cast<unsigned int>(configured) : fallback;
}

}  // namespace

CTcpConnection::CTcpConnection(boost::asio::io_context& io_service, unsigned int sendsiz,
                               unsigned int recvsiz)
    : m_io_service(io_service),
      m_socket(io_service),
      m_recvbuf(nullptr),
      m_sendpos(0),
      m_sendlen(0),
      m_recvsiz(PickSize(recvsiz, nTcpRcvSiz, kDefaultRecvSize)),
      m_sendsiz(PickSize(sendsiz, nTcpSndSiz, kDefaultSendSize)),
      m_bIsDead(false),
      m_bWriting(false)
{
    std::memset(m_szRemoteIP, 0, sizeof(m_szRemoteIP));
    m_recvbuf = new char[m_recvsiz];
    m_vsendbuf.push_back(new char[m_sendsiz]);
}

CTcpConnection::~CTcpConnection()
{
    delete[] m_recvbuf;
    for (char* chunk : m_vsendbuf) delete[] chunk;
}

void CTcpConnection::HandleConnected()
{
    if (m_bIsDead) return;
    boost::system::error_code ec;
    boost::asio::ip::tcp::endpoint remote = m_socket.remote_endpoint(ec);
    if (!ec) {
        std::string ip = remote.address().to_string(ec);
        if (!ec) {
            size_t n = std::min(ip.size(), sizeof(m_szRemoteIP) - 1);
            std::memcpy(m_szRemoteIP, ip.data(), n);
            m_szRemoteIP[n] = '\0';
        }
    }
    m_pTcpConnection = shared_from_this();
    StartRead();
    if (m_sendlen > 0 && !m_bWriting) StartWrite();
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
    if (m_bIsDead) return;
    if (error) {
        if (error != boost::asio::error::operation_aborted) Disconnect("");
        return;
    }
    if (HandleInput(m_recvbuf, static_cast<unsigned int>(bytes_transferred)) < 0) return;
    if (!m_bIsDead) StartRead();
}

int CTcpConnection::Send(const char* buf, unsigned int len)
{
    if (m_bIsDead || len == 0) return 0;
    while (len > 0) {
        unsigned int tail;
        if (m_sendlen < m_sendsiz - m_sendpos)
            tail = m_sendpos + m_sendlen;
        else
            tail = (m_sendlen + m_sendpos - m_sendsiz) % m_sendsiz;
        if (tail == 0 && m_sendlen > 0) m_vsendbuf.push_back(new char[m_sendsiz]);
        unsigned int n = std::min(len, m_sendsiz - tail);
        std::memcpy(m_vsendbuf.back() + tail, buf, n);
        m_sendlen += n;
        buf += n;
        len -= n;
    }
    if (!m_bWriting && m_pTcpConnection) StartWrite();
    return 0;
}

void CTcpConnection::StartWrite()
{
    m_bWriting = true;
    unsigned int n = std::min(m_sendsiz - m_sendpos, m_sendlen);
    std::shared_ptr<CTcpConnection> self = shared_from_this();
    boost::asio::async_write(m_socket, boost::asio::buffer(m_vsendbuf.front() + m_sendpos, n),
                             [self](const boost::system::error_code& error, size_t written) {
                                 self->HandleBoostOutput(error, written);
                             });
}

void CTcpConnection::HandleBoostOutput(const boost::system::error_code& error,
                                       size_t bytes_transferred)
{
    m_bWriting = false;
    if (m_bIsDead) return;
    if (error) {
        if (error != boost::asio::error::operation_aborted) Disconnect("");
        return;
    }
    m_sendlen -= static_cast<unsigned int>(bytes_transferred);
    m_sendpos += static_cast<unsigned int>(bytes_transferred);
    if (m_sendlen == 0) {
        m_sendpos = 0;
        return;
    }
    if (m_sendpos == m_sendsiz) {
        delete[] m_vsendbuf.front();
        m_vsendbuf.erase(m_vsendbuf.begin());
        m_sendpos = 0;
    }
    StartWrite();
}

void CTcpConnection::Disconnect(const char* reason)
{
    if (m_bIsDead) return;
    // Dropping the self reference must not destroy the object before the hook
    // has run; a connection not owned by a shared pointer needs no guard.
    std::shared_ptr<CTcpConnection> guard = weak_from_this().lock();
    Close();
    HandleDisconnected(reason);
}

void CTcpConnection::Close()
{
    m_bIsDead = true;
    boost::system::error_code ec;
    m_socket.close(ec);
    m_pTcpConnection.reset();
}
