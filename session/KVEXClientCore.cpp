#include "session/KVEXClientCore.h"

#include <new>

CKVEXPostPool::~CKVEXPostPool()
{
    for (Block*& head : m_free)
        while (head) {
            Block* next = head->next;
            ::operator delete(head);
            head = next;
        }
}

int CKVEXPostPool::ClassOf(std::size_t n)
{
    unsigned shift = kMinShift;
    while (shift <= kMaxShift && (std::size_t(1) << shift) < n) ++shift;
    return shift > kMaxShift ? -1 : static_cast<int>(shift - kMinShift);
}

void* CKVEXPostPool::Allocate(std::size_t n)
{
    const int c = ClassOf(n);
    if (c < 0) return ::operator new(n);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Block* b = m_free[c]) {
            m_free[c] = b->next;
            --m_kept[c];
            return b;
        }
    }
    return ::operator new(std::size_t(1) << (kMinShift + static_cast<unsigned>(c)));
}

void CKVEXPostPool::Deallocate(void* p, std::size_t n)
{
    const int c = ClassOf(n);
    if (c >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept[c] < kKeep) {
            Block* b = static_cast<Block*>(p);
            b->next = m_free[c];
            m_free[c] = b;
            ++m_kept[c];
            return;
        }
    }
    ::operator delete(p);
}

CKVEXClientCore::CKVEXClientCore(CKVEXClientHandler& handler, unsigned short heartbeat)
    : m_handler(handler),
      m_heartbeat(heartbeat),
      m_bRunCalled(false),
      m_netThreadId(),
      m_bReleased(false)
{}

CKVEXClientCore::~CKVEXClientCore()
{
    Stop();
    // Joined by Stop, or detached by the network thread that frees the owner.
    if (m_thread.joinable()) m_thread.join();
}

int CKVEXClientCore::SetServerAddress(const char* pszAddress)
{
    if (!pszAddress) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vServerAddress.push_back(pszAddress);
    return 0;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pConnector = std::move(connector);
    // The thread takes m_mutex before it runs the loop, so m_thread is set
    // before anything on it can look at it.
    m_thread = std::thread(&CKVEXClientCore::NetworkLoop, this);
    return 0;
}

void CKVEXClientCore::NetworkLoop()
{
    m_netThreadId.store(std::this_thread::get_id());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    for (;;) {
        try {
            m_ioContext.run();
            break;
        } catch (...) {
            // Spi callbacks cannot throw to here (CKVEXSpiSlot catches them); this
            // is the last resort for anything else, such as memory running out in
            // a handler. The handler that threw is over, so the session it served
            // may wait for its receive timeout; the loop itself goes on.
        }
    }
    m_netThreadId.store(std::thread::id());
    if (m_bReleased.load()) {
        // Released from a callback of this thread: nobody else will join it.
        std::function<void()> free;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_thread.detach();
            free.swap(m_free);
        }
        free();  // destroys this object: touch no member after it
    }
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
    m_ioContext.stop();
    // Off the network thread, wait until it has left the loop. On it (inside a
    // callback) the loop ends when the callback returns; the thread is joined
    // or detached when the object goes.
    if (!OnNetworkThread() && m_thread.joinable()) m_thread.join();
    connector.reset();  // closes the session: no OnDisconnected, no reconnection
    return 0;
}

void CKVEXClientCore::Release(std::function<void()> free)
{
    if (OnNetworkThread()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_free = std::move(free);
        }
        m_bReleased.store(true);
        Stop();
        return;
    }
    free();
}

std::shared_ptr<CServerConnection> CKVEXClientCore::CurrentSession()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pConnector ? m_pConnector->GetConnection() : nullptr;
}
