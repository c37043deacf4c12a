// What a KVEX client object is made of, written once for both libraries: one
// io_context with its network thread, the connector that keeps one session to a
// server, and the request path from application threads to that session.
//
// The client object (CKVEXQuotApiImp, ...) owns its services (a CKVEXClientHandler:
// builders, dispatcher and the Spi) and, declared after them, a CKVEXClientCore
// tied to them, so the io_context and everything queued in it go before the
// services do.
//
// Lifetimes:
//  - Run starts connecting (name resolution on the caller's thread) and the network
//    thread; a second Run returns -1 and changes nothing.
//  - Stop shuts the services down (no package handled, no callback made from then
//    on), stops the loop, joins the network thread (unless called on it) and
//    closes the session without OnDisconnected. A stopped client stays stopped.
//  - Release(free): from an application thread, stops and calls free() at once;
//    from the network thread (inside a callback), stops the loop and lets the
//    network thread call free() once it has left its loop.
#ifndef SESSION_KVEXCLIENTCORE_H
#define SESSION_KVEXCLIENTCORE_H

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "session/ServerConnector.h"

// The services of a client, with the switch that silences them for good.
class CKVEXClientHandler : public CSessionHandler {
public:
    CKVEXClientHandler() : m_bShutdown(false) {}
    // From now on no package is handled and no callback is made (any thread).
    void Shutdown() { m_bShutdown.store(true); }
    bool IsShutdown() const { return m_bShutdown.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_bShutdown;
};

// Memory for the calls that requests post to the network thread. A request is
// made on an application thread, where the io_context keeps no cache of handler
// memory, so without this every request would cost a heap allocation. Blocks
// come in power-of-two sizes from 256 bytes to 64 KB; a freed block goes back
// to its size's free list (up to kKeep blocks of a size are kept, the rest go
// back to the heap), so a steady flow of requests allocates nothing. Larger
// calls go to the heap. Any thread; the pool must outlive the io_context whose
// operations use it.
class CKVEXPostPool {
public:
    CKVEXPostPool() = default;
    ~CKVEXPostPool();
    CKVEXPostPool(const CKVEXPostPool&) = delete;
    CKVEXPostPool& operator=(const CKVEXPostPool&) = delete;

    void* Allocate(std::size_t n);
    void Deallocate(void* p, std::size_t n);

private:
    static const unsigned kMinShift = 8, kMaxShift = 16, kKeep = 1024;
    static int ClassOf(std::size_t n);
    struct Block {
        Block* next;
    };
    std::mutex m_mutex;
    Block* m_free[kMaxShift - kMinShift + 1] = {};
    unsigned m_kept[kMaxShift - kMinShift + 1] = {};
};

// The allocator that posted calls carry (through the handler's allocator_type).
template <class T>
class CKVEXPostAllocator {
public:
    typedef T value_type;
    explicit CKVEXPostAllocator(CKVEXPostPool& pool) : m_pool(&pool) {}
    template <class U>
    CKVEXPostAllocator(const CKVEXPostAllocator<U>& other) : m_pool(other.Pool())
    {}
    T* allocate(std::size_t n) { return static_cast<T*>(m_pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { m_pool->Deallocate(p, n * sizeof(T)); }
    CKVEXPostPool* Pool() const { return m_pool; }
    template <class U>
    bool operator==(const CKVEXPostAllocator<U>& o) const
    {
        return m_pool == o.Pool();
    }
    template <class U>
    bool operator!=(const CKVEXPostAllocator<U>& o) const
    {
        return m_pool != o.Pool();
    }

private:
    CKVEXPostPool* m_pool;
};

class CKVEXClientCore {
public:
    // heartbeat: seconds of silence after which a session is dropped (a heartbeat
    // goes out after half of it without output). The handler outlives the core.
    CKVEXClientCore(CKVEXClientHandler& handler, unsigned short heartbeat);
    ~CKVEXClientCore();
    CKVEXClientCore(const CKVEXClientCore&) = delete;
    CKVEXClientCore& operator=(const CKVEXClientCore&) = delete;

    // Appends "host:port" to the addresses read by Run. 0, or -1 for null.
    int SetServerAddress(const char* pszAddress);
    int Run();
    int Stop();
    void Release(std::function<void()> free);

    // Posts call(session) to the network thread when a session is up: 0, else -1
    // (nothing is posted). The call holds the session, so it stays alive until the
    // call has run; a session that died meanwhile makes a builder send nothing.
    template <class Call>
    int Post(Call&& call)
    {
        std::shared_ptr<CServerConnection> session = CurrentSession();
        if (!session) return -1;
        boost::asio::post(m_ioContext, PostedCall<typename std::decay<Call>::type>{
                                           std::move(session), std::forward<Call>(call),
                                           CKVEXPostAllocator<void>(m_postPool)});
        return 0;
    }

    bool OnNetworkThread() const { return std::this_thread::get_id() == m_netThreadId.load(); }

private:
    // A request's call with the session it holds; its memory comes from m_postPool.
    template <class Call>
    struct PostedCall {
        typedef CKVEXPostAllocator<void> allocator_type;
        std::shared_ptr<CServerConnection> session;
        Call call;
        allocator_type allocator;
        allocator_type get_allocator() const noexcept { return allocator; }
        void operator()() { call(*session); }
    };

    std::shared_ptr<CServerConnection> CurrentSession();
    void NetworkLoop();

    CKVEXClientHandler& m_handler;
    CKVEXPostPool m_postPool;  // declared before the io_context: outlives its operations
    boost::asio::io_context m_ioContext;
    unsigned short m_heartbeat;
    // Run and Stop take turns under it. Never held while waiting for the network
    // thread; requests never take it.
    std::mutex m_lifeMutex;
    // Guards the members below against application threads; held only for short
    // sections, never across a name resolution or a join.
    std::mutex m_mutex;
    std::unique_ptr<CServerConnector> m_pConnector;
    std::vector<std::string> m_vServerAddress;
    std::thread m_thread;
    bool m_bRunCalled;
    std::function<void()> m_free;  // set by a Release on the network thread
    std::atomic<std::thread::id> m_netThreadId;
    std::atomic<bool> m_bReleased;
};

#endif
