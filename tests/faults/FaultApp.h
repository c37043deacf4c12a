// The application of the fault tests, written only against the public trader
// interface: it logs in again after every OnFrontConnected, streams market
// orders (a buy to open, then a sell to close today, so the position stays
// flat), and records every order and trade event it is given as a key that
// names the event on the server's flow. Every wait is bounded.
#ifndef TESTS_FAULTS_FAULTAPP_H
#define TESTS_FAULTS_FAULTAPP_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuTraderApi.h"

namespace faults {

template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::memset(dst, 0, N);
    std::strncpy(dst, src.c_str(), N - 1);
}

// One order or trade event as a text that is unique on the flow: an order
// event by its exchange number, status and traded volume (every 1-lot event
// differs in one of them), a trade by its match number.
inline std::string OrderKey(const CZenkaOrvuOrderField& o)
{
    return std::string("O ") + o.OrderSysID + " " + o.OrderStatus + " " +
           std::to_string(o.VolumeTraded) + " ref " + o.OrderRef;
}
inline std::string TradeKey(const CZenkaOrvuTradeField& t)
{
    return std::string("T ") + t.MatchID + " " + t.OrderSysID;
}

class CStreamApp : public CZenkaOrvuTraderSpi {
public:
    // A trader on the given front ("host:port"), private flow resumed in the
    // given mode (negative: not subscribed). Init is called at once.
    CStreamApp(const std::string& hostPort, std::string user, int privateMode)
        : m_user(std::move(user))
    {
        m_api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        m_api->RegisterSpi(this);
        std::string front = "tcp://" + hostPort;
        m_api->RegisterFront(&front[0]);
        if (privateMode >= 0)
            m_api->SubscribePrivateTopic(static_cast<ZENKA_TE_RESUME_TYPE>(privateMode));
        m_api->Init();
    }
    ~CStreamApp() override { m_api->Release(); }
    CStreamApp(const CStreamApp&) = delete;
    CStreamApp& operator=(const CStreamApp&) = delete;

    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField r;
        std::memset(&r, 0, sizeof r);
        Put(r.BrokerID, "9999");
        Put(r.UserID, m_user);
        Put(r.Password, "123456");
        std::lock_guard<std::mutex> lock(m_mutex);
        ++connects;
        m_api->ReqUserLogin(&r, ++m_lastId);
    }
    void OnFrontDisconnected(int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++disconnects;
        m_loggedIn = false;
        m_cv.notify_all();
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (info && info->ErrorID == 0) {
            ++logins;
            m_loggedIn = true;
        } else {
            ++refusedLogins;
        }
        m_cv.notify_all();
    }
    void OnRtnOrder(CZenkaOrvuOrderField* o) override
    {
        if (slowMs) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_firstOfRef.insert(std::make_pair(std::string(o->OrderRef), m_events.size()));
        m_events.push_back(OrderKey(*o));
        m_orders.insert(o->OrderSysID);
        m_cv.notify_all();
    }
    void OnRtnTrade(CZenkaOrvuTradeField* t) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(TradeKey(*t));
        m_cv.notify_all();
    }

    // Waits until logged in; false after ms.
    bool WaitLoggedIn(int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_loggedIn; });
    }
    // Waits until n losses of a session have been reported; false after ms.
    bool WaitDisconnects(int n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return disconnects >= n; });
    }
    // Waits until pred holds for the events so far; false after ms.
    bool WaitEvents(const std::function<bool(const std::vector<std::string>&)>& pred, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return pred(m_events); });
    }
    // Index of the first event of the order with this reference, once it is there.
    bool WaitRef(const std::string& ref, int ms, size_t& at)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms),
                           [&] { return m_firstOfRef.count(ref) != 0; }))
            return false;
        at = m_firstOfRef[ref];
        return true;
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t EventCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    size_t OrdersSeen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_orders.size();
    }

    // Sends one order, waiting for a login while no session is up. The order
    // alternates: even numbers buy to open, odd numbers sell to close today.
    // An order sent just before a session is lost may never reach the server;
    // the stream counts the orders that the server took from the flow itself.
    bool SendOrder(int n, const char* instrument, const char* exchange, int ms = 20000)
    {
        CZenkaOrvuInputOrderField o;
        std::memset(&o, 0, sizeof o);
        Put(o.InvestorID, m_user);
        Put(o.InstrumentID, instrument);
        Put(o.ExchangeID, exchange);
        Put(o.OrderRef, std::to_string(n));
        o.Direction = n % 2 == 0 ? '0' : '1';
        o.PriceType = '1';
        o.OffsetFlags[0] = n % 2 == 0 ? '0' : '3';
        o.Volume = 1;
        o.TimeCondition = '3';
        o.VolumeCondition = '1';
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_loggedIn && m_api->ReqOrderInsert(&o, ++m_lastId) == 0) return true;
            }
            if (std::chrono::steady_clock::now() > end) return false;
            WaitLoggedIn(100);
        }
    }
    // A limit buy that rests (price well under the market): the end marker.
    bool SendResting(int n, const char* instrument, const char* exchange, double price)
    {
        CZenkaOrvuInputOrderField o;
        std::memset(&o, 0, sizeof o);
        Put(o.InvestorID, m_user);
        Put(o.InstrumentID, instrument);
        Put(o.ExchangeID, exchange);
        Put(o.OrderRef, std::to_string(n));
        o.Direction = '0';
        o.PriceType = '2';
        o.OffsetFlags[0] = '0';
        o.LimitPrice = price;
        o.Volume = 1;
        o.TimeCondition = '3';
        o.VolumeCondition = '1';
        if (!WaitLoggedIn(20000)) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_api->ReqOrderInsert(&o, ++m_lastId) == 0;
    }

    std::atomic<int> connects{0}, disconnects{0}, logins{0}, refusedLogins{0};
    std::atomic<int> slowMs{0};  // each OnRtnOrder sleeps this long

private:
    CZenkaOrvuTraderApi* m_api;
    std::string m_user;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_loggedIn = false;
    int m_lastId = 0;
    std::vector<std::string> m_events;
    std::set<std::string> m_orders;
    std::map<std::string, size_t> m_firstOfRef;  // order reference: index of its first event
};

// What reached the application against the flow as the server keeps it.
struct Counts {
    size_t expected = 0, delivered = 0, lost = 0, repeated = 0;
    bool inOrder = false;
};

inline Counts Compare(const std::vector<std::string>& flow,
                      const std::vector<std::string>& delivered)
{
    Counts c;
    c.expected = flow.size();
    c.delivered = delivered.size();
    std::map<std::string, int> want, got;
    for (const std::string& k : flow) ++want[k];
    for (const std::string& k : delivered) ++got[k];
    for (const auto& w : want) {
        const int g = got.count(w.first) ? got[w.first] : 0;
        if (g < w.second) c.lost += w.second - g;
    }
    for (const auto& g : got) {
        const int w = want.count(g.first) ? want[g.first] : 0;
        if (g.second > w) c.repeated += g.second - w;
    }
    c.inOrder = flow == delivered;
    return c;
}

inline void Print(const char* what, const Counts& c, size_t orders, int faults, int logins)
{
    std::printf("[ counts   ] %s: orders %zu, faults %d, logins %d; events expected %zu, "
                "delivered %zu, lost %zu, repeated %zu, in flow order %s\n",
                what, orders, faults, logins, c.expected, c.delivered, c.lost, c.repeated,
                c.inOrder ? "yes" : "NO");
    std::fflush(stdout);
}

}  // namespace faults

#endif
