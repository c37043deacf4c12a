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
//  - SetBusyPoll, before Run, chooses how the network thread waits: asleep in
//    the io_context (the default) or busy-polling it on a core of its own
//    (session/KVEXLifetime.h). After Run it returns -1 and changes nothing.
//  - Run starts connecting (name resolution on the caller's thread) and the network
//    thread; a second Run returns -1 and changes nothing.
//  - Stop shuts the services down (no package handled, no callback made from then
//    on), stops the loop, joins the network thread (unless called on it) and
//    closes the session without OnDisconnected. A stopped client stays stopped.
//  - Release(free): from an application thread, stops and calls free() at once;
//    from the network thread (inside a callback), stops the loop and lets the
//    network thread call free() once it has left its loop. Either way free()
//    waits for requests still in progress on other threads to return.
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

#include "session/KVEXLifetime.h"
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
    // The network thread busy-polls (true) or blocks (false): 0, or -1 once Run
    // has been called.
    int SetBusyPoll(bool on);
    int Run();
    int Stop();
    void Release(std::function<void()> free);

    // Runs call(session) at once on the caller's thread when a session is up
    // and returns 0; else returns -1 and calls nothing. This is the request
    // path: the builder lays its package out on the caller's stack and the
    // session writes it from this thread (CTcpConnection::Send), so a request
    // costs no hand-over to the network thread. A session that died meanwhile
    // makes the builder send nothing.
    //
    // A request is written before its call returns, so the answer to it may
    // reach a callback, and that callback may release the object, while the
    // caller is still inside Request holding the session. The release therefore
    // waits for the requests in progress (WaitForRequests) before the session
    // and the io_context go; a request never blocks, so that wait is short.
    template <class Call>
    int Request(Call&& call)
    {
        CRequestInProgress inProgress(m_requests);  // ends after the session is let go
        std::shared_ptr<CServerConnection> session = CurrentSession();
        if (!session) return -1;
        call(*session);
        return 0;
    }

    // Counts as a request in progress for as long as it lives: the object's end
    // waits for it (WaitForRequests).
    class CRequestInProgress {
    public:
        explicit CRequestInProgress(std::atomic<int>& count) : m_count(count)
        {
            m_count.fetch_add(1, std::memory_order_acq_rel);
        }
        ~CRequestInProgress() { m_count.fetch_sub(1, std::memory_order_acq_rel); }
        CRequestInProgress(const CRequestInProgress&) = delete;
        CRequestInProgress& operator=(const CRequestInProgress&) = delete;

    private:
        std::atomic<int>& m_count;
    };

    // For a caller that sends several requests in one call: the object's end
    // waits until the returned guard is gone, so that an answer to the first
    // request releasing the object cannot pull it away from under the rest.
    CRequestInProgress HoldRequests() { return CRequestInProgress(m_requests); }

    // Posts call(session) to the network thread when a session is up: 0, else -1
    // (nothing is posted). For work that must run there, beside the state only
    // that thread touches (the flow positions of a subscription). The call holds
    // the session, so it stays alive until the call has run.
    template <class Call>
    int Post(Call&& call)
    {
        std::shared_ptr<CServerConnection> session = CurrentSession();
        if (!session) return -1;
        boost::asio::post(m_ioContext,
                          [session, call = std::forward<Call>(call)]() mutable { call(*session); });
        return 0;
    }

    bool OnNetworkThread() const { return m_loop.OnThread(); }

private:
    std::shared_ptr<CServerConnection> CurrentSession();
    // After Stop (no session is handed out any more): waits until every request
    // that took one has returned.
    void WaitForRequests() const;

    CKVEXClientHandler& m_handler;
    boost::asio::io_context m_ioContext;
    CKVEXLoopThread m_loop;  // the network thread; goes before the io_context
    unsigned short m_heartbeat;
    // Run and Stop take turns under it. Never held while waiting for the network
    // thread; requests never take it.
    std::mutex m_lifeMutex;
    // Guards the members below against application threads; held only for short
    // sections, never across a name resolution or a join.
    std::mutex m_mutex;
    std::unique_ptr<CServerConnector> m_pConnector;
    std::vector<std::string> m_vServerAddress;
    bool m_bRunCalled;
    std::atomic<int> m_requests{0};  // Request calls in progress
};

#endif
