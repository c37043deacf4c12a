#include "session/KVEXClientCore.h"

CKVEXClientCore::CKVEXClientCore(CKVEXClientHandler& handler, unsigned short heartbeat)
    : m_handler(handler),
      m_loop(m_ioContext),
      m_heartbeat(heartbeat),
      m_bRunCalled(false)
{}

CKVEXClientCore::~CKVEXClientCore()
{
    Stop();
    WaitForRequests();
}

int CKVEXClientCore::SetServerAddress(const char* pszAddress)
{
    if (!pszAddress) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vServerAddress.push_back(pszAddress);
    return 0;
}

int CKVEXClientCore::SetBusyPoll(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bRunCalled) return -1;
    return m_loop.SetBusyPoll(on);
}

int CKVEXClientCore::Run()
{
    std::lock_guard<std::mutex> life(m_lifeMutex);
    std::vector<std::string> addresses;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bRunCalled) return -1;
        m_bRunCalled = true;
        addresses = m_vServerAddress;
    }
    // The first address is resolved here, on the caller's thread, without
    // m_mutex: requests from other threads meanwhile return -1 at once.
    std::unique_ptr<CServerConnector> connector(
        new CServerConnector(m_ioContext, std::move(addresses), 0, 0, m_heartbeat, &m_handler));
    connector->AsyncConnect();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pConnector = std::move(connector);
    }
    m_loop.Start();
    return 0;
}

int CKVEXClientCore::Stop()
{
    std::unique_ptr<CServerConnector> connector;
    {
        // Waits for a Run in progress on another thread to finish starting.
        std::lock_guard<std::mutex> life(m_lifeMutex);
        std::lock_guard<std::mutex> lock(m_mutex);
        connector = std::move(m_pConnector);
    }
    if (!connector) return 0;
    m_handler.Shutdown();
    m_loop.Stop();
    // Off the network thread, wait until it has left the loop. On it (inside a
    // callback) the loop ends when the callback returns; the thread is joined
    // or let go when the object goes.
    if (!m_loop.OnThread()) m_loop.Finish();
    connector.reset();  // closes the session: no OnDisconnected, no reconnection
    return 0;
}

void CKVEXClientCore::Release(std::function<void()> free)
{
    Stop();
    // From an application thread free() runs now; from the network thread, once
    // it has left its loop. Requests that took the session before Stop took it
    // away return first: they may hold the last reference to the session.
    m_loop.Release([this, free = std::move(free)] {
        WaitForRequests();
        free();
    });
}

void CKVEXClientCore::WaitForRequests() const
{
    while (m_requests.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

std::shared_ptr<CServerConnection> CKVEXClientCore::CurrentSession()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pConnector ? m_pConnector->GetConnection() : nullptr;
}
