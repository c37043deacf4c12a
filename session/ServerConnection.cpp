/*
 * Drives one framed session on top of CTcpConnection. HandleConnected pins the session with a
 * self-reference and arms a receive-timeout timer and a send-heartbeat timer. HandleInput cuts
 * incoming bytes into length-prefixed frames and hands each one to the CSessionHandler through a
 * CAPIPackage, and SendMessage writes a length prefix and a body as one Send. Both timers only
 * compare the clock against the last input or output time, and re-arm for the time still left when
 * traffic has moved it. HandleDisconnected cancels the timers and drops the self-reference, then
 * reports the loss to the handler and then to the connector, unless the session's connector is
 * gone or stopped.
 */
#include "session/ServerConnection.h"

#include <cstring>

#include <boost/asio/error.hpp>

#include "session/APIPackage.h"
#include "session/ServerConnector.h"

namespace {

const char kReasonTimeout[] = "Disconnect because of heartbeat timeout!";
const char kReasonTooLarge[] = "Disconnect because package is too large!";
const char kReasonBusiness[] = "Disconnect because of an error in business processing!";

}  // namespace

std::shared_ptr<CServerConnection>
CServerConnection::Create(boost::asio::io_context& io_service, CSessionHandler* pHandler,
                          unsigned short heartbeat, unsigned int sendsiz, unsigned int recvsiz)
{
    // make_shared is needed because Self later calls shared_from_this, which requires an owning
    // shared pointer.
    return std::make_shared<CServerConnection>(io_service, pHandler, heartbeat, sendsiz, recvsiz);
}

std::shared_ptr<CServerConnection> CServerConnection::StartAccepted(
    boost::asio::io_context& io_service, boost::asio::ip::tcp::socket&& socket,
    CSessionHandler* pHandler, unsigned short heartbeat, unsigned int sendsiz, unsigned int recvsiz)
{
    std::shared_ptr<CServerConnection> session =
        Create(io_service, pHandler, heartbeat, sendsiz, recvsiz);
    // The accepted socket replaces the session's unopened one before HandleConnected runs; such a
    // session never gets a connector, so m_bHasConnector stays false and its loss always reaches
    // the handler.
    session->Socket() = std::move(socket);
    session->HandleConnected();
    return session;
}

CServerConnection::CServerConnection(boost::asio::io_context& io_service, CSessionHandler* pHandler,
                                     unsigned short heartbeat, unsigned int sendsiz,
                                     unsigned int recvsiz)
    : CTcpConnection(io_service, sendsiz, recvsiz),
      m_inbuf(new char[kBufferSize]),
      m_inlen(0),
      m_outbuf(new char[kOutCapacity]),
      m_RecvTimer(io_service),
      m_SendTimer(io_service),
      m_lastOutput(0),
      m_heartbeat(heartbeat),
      m_pHandler(pHandler),
      m_bHasConnector(false)
{}

CServerConnection::~CServerConnection()
{
    // Both buffers are allocated with new[] in the constructor and freed only here.
    delete[] m_inbuf;
    delete[] m_outbuf;
}

std::shared_ptr<CServerConnection> CServerConnection::Self()
{
    // shared_from_this yields the base class's pointer type; the cast goes back to the object's
    // own type.
    return std::static_pointer_cast<CServerConnection>(shared_from_this());
}

void CServerConnection::HandleConnected()
{
    // A session that has already died is not restarted.
    if (IsDead()) return;
    // The self-reference keeps the session alive while connected, even when the caller dropped its
    // pointer (as StartAccepted's caller may); HandleDisconnected releases it.
    m_pServerConnection = Self();
    CTcpConnection::HandleConnected();
    // Input time starts at the connect, so the receive timeout counts from here until the first
    // bytes arrive.
    m_lastInput = Clock::now();
    m_lastOutput.store(m_lastInput.time_since_epoch().count(), std::memory_order_relaxed);
    if (m_heartbeat > 0) {
        // With heartbeat 0 neither timer is armed. Example: heartbeat 120 gives a 120 s receive
        // timeout and a heartbeat after 60 s of silence; with heartbeat 1, 1/2 is 0, so the send
        // timer uses 1 s.
        ArmRecvTimer(m_lastInput + std::chrono::seconds(m_heartbeat));
        // Half the heartbeat time, in whole seconds, and never a busy loop.
        unsigned int half = m_heartbeat / 2 > 0 ? m_heartbeat / 2 : 1;
        ArmSendTimer(m_lastInput + std::chrono::seconds(half));
    }
    if (m_pHandler) m_pHandler->OnConnected(*this);
}

// Each timer has at most one wait pending. Input and output only note the
// time; an expiry that comes early re-arms for the time still left, so busy
// traffic costs no timer operation per message.
void CServerConnection::ArmRecvTimer(Clock::time_point when)
{
    // The captured pointer keeps the session alive until the wait completes, even after the
    // self-reference is gone.
    std::shared_ptr<CServerConnection> self = Self();
    m_RecvTimer.expires_at(when);
    m_RecvTimer.async_wait([self](const boost::system::error_code& error) {
        self->HandleHeartbeatRecvTimeout(error);
    });
}

void CServerConnection::ArmSendTimer(Clock::time_point when)
{
    std::shared_ptr<CServerConnection> self = Self();
    m_SendTimer.expires_at(when);
    m_SendTimer.async_wait([self](const boost::system::error_code& error) {
        self->HandleHeartbeatSendTimeout(error);
    });
}

void CServerConnection::HandleHeartbeatRecvTimeout(const boost::system::error_code& error)
{
    // A cancelled wait comes from HandleDisconnected; returning leaves the timer unarmed.
    if (IsDead() || error == boost::asio::error::operation_aborted) return;
    Clock::time_point due = m_lastInput + std::chrono::seconds(m_heartbeat);
    // Input arrived since arming, so wait for the remainder: with 120 s armed and the last input
    // 30 s after arming, the new wait ends 30 s after this expiry.
    if (Clock::now() < due) {
        ArmRecvTimer(due);
        return;
    }
    Disconnect(kReasonTimeout);
}

void CServerConnection::HandleHeartbeatSendTimeout(const boost::system::error_code& error)
{
    if (IsDead() || error == boost::asio::error::operation_aborted) return;
    std::chrono::seconds half(m_heartbeat / 2 > 0 ? m_heartbeat / 2 : 1);
    const Clock::time_point due = LastOutput() + half;
    if (Clock::now() < due) {
        ArmSendTimer(due);
        return;
    }
    SendHeartbeatMessage();
    // SendMessage has just stored a fresh output time, so the next wait is a full half period; if
    // the session died, nothing is armed.
    if (!IsDead()) ArmSendTimer(LastOutput() + half);
}

int CServerConnection::HandleInput(const char* buf, unsigned int len)
{
    const unsigned int P = KVEX_FRAME_PREFIX;
    // Set before parsing, so every read counts as activity for the receive timeout, even one
    // holding only part of a prefix.
    m_lastInput = Clock::now();

    // Complete a frame held from earlier reads.
    if (m_inlen > 0) {
        // First finish the prefix. With a 4-byte prefix, 2 bytes held and 10 arriving, 2 are
        // copied and 8 bytes remain.
        if (m_inlen < P) {
            unsigned int n = P - m_inlen < len ? P - m_inlen : len;
            std::memcpy(m_inbuf + m_inlen, buf, n);
            m_inlen += n;
            buf += n;
            len -= n;
            if (m_inlen < P) return 0;
        }
        unsigned int L = KVEXGetFrameLength(m_inbuf);
        // The length is checked before any body byte is copied, so m_inbuf never holds more than P
        // + kMaxPackage bytes.
        if (L > kMaxPackage) {
            Disconnect(kReasonTooLarge);
            return -1;
        }
        // Continuing the example with L = 5, need is 5 + 4 - 4 = 5, so 5 of the 8 bytes complete
        // the frame and 3 are left for the loop below.
        unsigned int need = L + P - m_inlen;
        unsigned int n = need < len ? need : len;
        std::memcpy(m_inbuf + m_inlen, buf, n);
        m_inlen += n;
        buf += n;
        len -= n;
        if (m_inlen < L + P) return 0;
        // Reset before dispatch, so the held frame is finished whatever the handler does.
        m_inlen = 0;
        if (HandleMessage(m_inbuf + KVEX_FRAME_PREFIX, L) < 0) {
            Disconnect(kReasonBusiness);
            return -1;
        }
        if (IsDead()) return -1;  // the handler closed the session
    }

    // Whole frames straight from the input.
    while (len >= P) {
        unsigned int L = KVEXGetFrameLength(buf);
        if (L > kMaxPackage) {
            Disconnect(kReasonTooLarge);
            return -1;
        }
        // Written as len - P < L so the test cannot overflow; an incomplete frame leaves the loop
        // and its bytes are kept below.
        if (len - P < L) break;
        if (HandleMessage(buf + P, L) < 0) {
            Disconnect(kReasonBusiness);
            return -1;
        }
        if (IsDead()) return -1;
        buf += P + L;
        len -= P + L;
    }

    // A partial length or a partial frame: fewer than kBufferSize bytes.
    if (len > 0) {
        // In the example, the 3 leftover bytes are less than a prefix and are saved as the start
        // of the next frame.
        std::memcpy(m_inbuf, buf, len);
        m_inlen = len;
    }
    return 0;
}

int CServerConnection::HandleMessage(const char* buf, unsigned int len)
{
    // The package reads straight from the receive buffer, which is why it and its contents last
    // only for the call.
    CAPIPackage package;
    package.Init(buf, len);
    return HandlePackage(package);
}

int CServerConnection::HandlePackage(CAPIPackage& package)
{
    // Without a handler every package is accepted and discarded.
    return m_pHandler ? m_pHandler->HandlePackage(*this, package) : 0;
}

int CServerConnection::SendPackage(CAPIPackage& package)
{
    return SendMessage(package.GetBuffer(), package.GetLength());
}

int CServerConnection::SendMessage(const char* buf, unsigned int len)
{
    // A refused send leaves the last output time unchanged, so the next heartbeat is not
    // postponed.
    if (IsDead() || len > kMaxPackage) return -1;
    char prefix[KVEX_FRAME_PREFIX];
    KVEXPutFrameLength(prefix, len);
    // The prefix and the body go to Send as two pieces of one frame.
    Send(prefix, KVEX_FRAME_PREFIX, buf, len);
    // A relaxed store is enough because senders on any thread only need their latest time to reach
    // the send timer's check.
    m_lastOutput.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    return 0;
}

int CServerConnection::SendHeartbeatMessage()
{
    char buf[256];  // a head alone
    CAPIPackage package;
    package.Init(0, 0, 0, buf, sizeof buf);
    return SendPackage(package);
}

CServerConnection::Clock::time_point CServerConnection::LastOutput() const
{
    // Rebuilds the time point from the tick count that SendMessage stored.
    return Clock::time_point(Clock::duration(m_lastOutput.load(std::memory_order_relaxed)));
}

void CServerConnection::HandleDisconnected(const char* reason)
{
    // Resetting m_pServerConnection may release the last owner; the local guard keeps the object
    // alive until the function returns.
    std::shared_ptr<CTcpConnection> guard = weak_from_this().lock();
    m_SendTimer.cancel();
    m_RecvTimer.cancel();
    m_pServerConnection.reset();
    std::shared_ptr<CConnectorCore> connector = m_pConnector.lock();
    // A session made by a connector that is gone or stopped reports to nobody; a session without a
    // connector always reports.
    if (m_bHasConnector && (!connector || connector->IsStopped())) return;
    if (m_pHandler) m_pHandler->OnDisconnected(*this, reason);
    // The handler hears of the loss first, then the connector decides about reconnecting.
    if (connector) connector->OnDisconnected(this);
}
