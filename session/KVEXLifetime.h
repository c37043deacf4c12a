// The lifetime rules of the client objects, written once: the back-end client
// core (its network thread) and both facades (the trader's io thread, the
// application's Spi) are built from these pieces.
//
//  - CKVEXDeliveryLock: the one lock under which every callback of a client
//    object runs, whichever thread makes it (the network thread, the trader's
//    io thread). Recursive, so that a callback may make requests, register a
//    Spi or release the object.
//  - CKVEXSpiSlot: a registered callback object. Once Set returns, no callback
//    is running on the old object and none will start on it, unless Set was
//    called from inside that very callback. A facade's slot shares its back
//    end's lock, so that the application's callbacks, made from inside the
//    back end's, cost no second lock.
//  - CKVEXLoopThread: an io_context run by a thread of its own until stopped;
//    stop, join, and Release, which frees the owner on the loop's own thread
//    once that thread has left its loop when it is called from inside one of
//    the loop's handlers. Chosen before Start, the thread may busy-poll the
//    context instead of sleeping in it; the rules above stay the same.
//
// The rule that keeps these free of deadlock: code that holds the delivery
// lock (a callback) never waits for another thread of the same object; what
// would have to wait is handed to a thread that holds nothing (see Release in
// the client core and the facades).
#ifndef SESSION_KVEXLIFETIME_H
#define SESSION_KVEXLIFETIME_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

class CKVEXDeliveryLock {
public:
    CKVEXDeliveryLock() : m_depth(0) {}
    CKVEXDeliveryLock(const CKVEXDeliveryLock&) = delete;
    CKVEXDeliveryLock& operator=(const CKVEXDeliveryLock&) = delete;

    void lock()
    {
        m_mutex.lock();
        if (m_depth++ == 0) m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void unlock()
    {
        if (--m_depth == 0) m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
    // Whether this thread holds the lock: it is inside a callback of the object.
    // Only the holder ever stores its own id, so a relaxed read answers exactly.
    bool HeldByThisThread() const
    {
        return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::recursive_mutex m_mutex;
    int m_depth;  // under m_mutex
    std::atomic<std::thread::id> m_owner;
};

// The registered callback object. Call is the boundary between the library and
// the code behind the Spi: an exception thrown by a callback ends that callback
// only, and whatever made the call goes on.
template <class Spi>
class CKVEXSpiSlot {
public:
    CKVEXSpiSlot() : m_lock(&m_ownLock), m_pSpi(nullptr) {}
    // A slot whose callbacks run under another slot's lock (a facade's, under its
    // back end's).
    explicit CKVEXSpiSlot(CKVEXDeliveryLock& shared) : m_lock(&shared), m_pSpi(nullptr) {}
    CKVEXSpiSlot(const CKVEXSpiSlot&) = delete;
    CKVEXSpiSlot& operator=(const CKVEXSpiSlot&) = delete;

    // Any thread, also from inside a callback. Waits for a callback in progress
    // on another thread.
    void Set(Spi* pSpi)
    {
        std::lock_guard<CKVEXDeliveryLock> guard(*m_lock);
        m_pSpi.store(pSpi, std::memory_order_relaxed);
    }

    // Whether an object is registered now: lets a caller skip building a record
    // nobody will get. Call decides again under the lock.
    bool IsSet() const { return m_pSpi.load(std::memory_order_relaxed) != nullptr; }

    // Invokes a callback with the lock held, or nothing when no object is registered.
    template <class... Params, class... Args>
    void Call(void (Spi::*callback)(Params...), Args&&... args)
    {
        std::lock_guard<CKVEXDeliveryLock> guard(*m_lock);
        Spi* spi = m_pSpi.load(std::memory_order_relaxed);
        if (!spi) return;
        try {
            (spi->*callback)(std::forward<Args>(args)...);
        } catch (...) {
            // Nothing to report it to: the callback is over, the library goes on.
        }
    }

    // The same for any call(spi): for a callback whose record is built from the Spi's
    // point of view, or several callbacks in one hold.
    template <class F>
    void With(F&& call)
    {
        std::lock_guard<CKVEXDeliveryLock> guard(*m_lock);
        Spi* spi = m_pSpi.load(std::memory_order_relaxed);
        if (!spi) return;
        try {
            call(spi);
        } catch (...) {}
    }

    CKVEXDeliveryLock& Lock() { return *m_lock; }
    // Whether this thread is inside a callback made under this slot's lock.
    bool InCallback() const { return m_lock->HeldByThisThread(); }

private:
    CKVEXDeliveryLock m_ownLock;
    CKVEXDeliveryLock* m_lock;
    std::atomic<Spi*> m_pSpi;  // written under *m_lock
};

// An io_context run by one thread of its own. The loop keeps running while it
// has nothing to do, until Stop.
//
// Blocking (the default), the thread sleeps in run() until a handler is ready.
// Busy-polling, it calls poll() over and over, never sleeping: the socket is
// read (epoll with no timeout) as soon as data is there, at the price of a
// whole core for as long as the loop runs. Both end the same way: Stop stops
// the context, poll() and run() return, and the loop sees stopped().
class CKVEXLoopThread {
public:
    explicit CKVEXLoopThread(boost::asio::io_context& io)
        : m_io(io),
          m_work(io.get_executor()),
          m_state(std::make_shared<State>()),
          m_bBusyPoll(false)
    {}
    // Stops the loop and waits for the thread (lets it go when called on it).
    ~CKVEXLoopThread()
    {
        Stop();
        Finish();
    }
    CKVEXLoopThread(const CKVEXLoopThread&) = delete;
    CKVEXLoopThread& operator=(const CKVEXLoopThread&) = delete;

    // Starts the thread: 0, or -1 when started before.
    int Start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable() || m_state->started) return -1;
        m_state->started = true;
        m_thread = std::thread(&CKVEXLoopThread::Body, this);
        return 0;
    }

    // Busy-polling (true) or blocking (false) from Start on: 0, or -1 once
    // started (the running thread keeps its way).
    int SetBusyPoll(bool on)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable() || m_state->started) return -1;
        m_bBusyPoll = on;
        return 0;
    }

    // Ends the loop: it stops once the handler in progress, if any, has returned.
    // Waits for nothing; any thread.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work.reset();
        }
        m_io.stop();
    }

    // After Stop: waits until the thread has ended; on the thread itself (past
    // its loop) lets it go instead. Nothing when it never started.
    void Finish()
    {
        std::thread thread;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            thread = std::move(m_thread);
        }
        if (!thread.joinable()) return;
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }

    // Stops the loop for good and then calls free(), which may destroy this
    // object: off the loop's thread once the thread has ended, at once; on it
    // (inside a handler), by the thread itself once it has left its loop.
    void Release(std::function<void()> free)
    {
        Stop();
        if (OnThread()) {
            m_after = std::move(free);  // read by this same thread after its loop
            return;
        }
        Finish();
        free();
    }

    // Waits until the loop has ended and returns 0; -1 at once when it never
    // started or on the loop's own thread. Touches only state shared with the
    // thread, so the owner may free this object meanwhile.
    int WaitEnded()
    {
        std::shared_ptr<State> state;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_state->started || OnThread()) return -1;
            state = m_state;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        state->cv.wait(lock, [&] { return state->ended; });
        return 0;
    }

    bool OnThread() const
    {
        return m_threadId.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool started = false;  // under the loop's m_mutex
        bool ended = false;    // under mutex
    };

    void Body()
    {
        m_threadId.store(std::this_thread::get_id(), std::memory_order_relaxed);
        bool busy;
        {
            std::lock_guard<std::mutex> lock(m_mutex);  // m_thread is set
            busy = m_bBusyPoll;
        }
        for (;;) {
            try {
                if (busy)
                    Spin();
                else
                    m_io.run();
                break;
            } catch (...) {
                // Whatever escaped a handler ends that handler only; the loop goes on.
            }
        }
        m_threadId.store(std::thread::id(), std::memory_order_relaxed);
        std::shared_ptr<State> state = m_state;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->ended = true;
        }
        state->cv.notify_all();
        if (m_after) {
            // Released from one of its handlers: nobody else will join it.
            std::function<void()> after = std::move(m_after);
            Finish();
            after();  // may destroy this object: touch no member after it
        }
    }

    // poll() until the context is stopped. The work guard keeps poll() from
    // stopping the context by itself while the loop is wanted; Stop resets it
    // and stops the context. A round that ran nothing hints the core that this
    // is a wait loop (lets a sibling hyper-thread run, saves power) without
    // giving the core away as a yield would.
    void Spin()
    {
        while (!m_io.stopped()) {
            if (m_io.poll() == 0) CpuRelax();
        }
    }

    static void CpuRelax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield" ::: "memory");
#endif
    }

    boost::asio::io_context& m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::mutex m_mutex;  // m_work, m_thread and m_state->started
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId;
    std::shared_ptr<State> m_state;
    std::function<void()> m_after;  // the loop's own thread only
    bool m_bBusyPoll;               // under m_mutex
};

#endif
