// Helpers of the market-data interface tests: an Spi that records every callback
// (records kept as copies) and lets the test wait for them, and the front address
// of a local port. Public interface only.
#ifndef TESTS_MDAPI_MDTESTUTIL_H
#define TESTS_MDAPI_MDTESTUTIL_H

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZenkaOrvuMdApi.h"

namespace mdtest {

// Every wait in these tests gives up after this many milliseconds.
const int kWaitMs = 5000;  // upper bound for anything that must happen

inline std::string Front(unsigned short port) { return "tcp://127.0.0.1:" + std::to_string(port); }

// One callback as the application saw it.
struct MdEvent {
    // The name of the callback, used by Count, WaitCount, Quotes and Last to select events.
    std::string name;
    bool hasRecord = false;
    bool hasInfo = false;
    // Zeroed when the callback passed no info. hasInfo tells the two cases apart.
    CZenkaOrvuRspInfoField info;
    int requestId = 0;
    bool isLast = false;
    int reason = -1;                   // OnFrontDisconnected
    // Stays empty when the Spi has no api set.
    std::string tradingDayDuringCall;  // GetTradingDay() inside OnRspUserLogin
    CZenkaOrvuRspUserLoginField login;
    CZenkaOrvuUserLogoutField logout;
    CZenkaOrvuSpecificInstrumentField instrument;
    CZenkaOrvuDepthMarketDataField depth;

    // Zeroes every copied record, so fields of a record the callback did not pass compare as
    // empty.
    MdEvent()
    {
        std::memset(&info, 0, sizeof info);
        std::memset(&login, 0, sizeof login);
        std::memset(&logout, 0, sizeof logout);
        std::memset(&instrument, 0, sizeof instrument);
        std::memset(&depth, 0, sizeof depth);
    }
};

class CRecordingMdSpi : public CZenkaOrvuMdSpi {
public:
    // Set by MdClient. Only OnRspUserLogin uses it.
    CZenkaOrvuMdApi* api = nullptr;  // for GetTradingDay during the login answer

    void OnFrontConnected() override { Add(Make("OnFrontConnected")); }
    void OnFrontDisconnected(int nReason) override
    {
        MdEvent e = Make("OnFrontDisconnected");
        e.reason = nReason;
        Add(e);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* p, CZenkaOrvuRspInfoField* info, int id,
                        bool last) override
    {
        MdEvent e = Make("OnRspUserLogin", p, info, id, last);
        if (p) e.login = *p;
        // Reads the trading day while still inside the login callback, so the test sees what the
        // API reports at that moment.
        if (api) e.tradingDayDuringCall = api->GetTradingDay();
        Add(e);
    }
    void OnRspUserLogout(CZenkaOrvuUserLogoutField* p, CZenkaOrvuRspInfoField* info, int id,
                         bool last) override
    {
        MdEvent e = Make("OnRspUserLogout", p, info, id, last);
        if (p) e.logout = *p;
        Add(e);
    }
    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField* p, CZenkaOrvuRspInfoField* info,
                            int id, bool last) override
    {
        MdEvent e = Make("OnRspSubMarketData", p, info, id, last);
        if (p) e.instrument = *p;
        Add(e);
    }
    void OnRspUnSubMarketData(CZenkaOrvuSpecificInstrumentField* p, CZenkaOrvuRspInfoField* info,
                              int id, bool last) override
    {
        MdEvent e = Make("OnRspUnSubMarketData", p, info, id, last);
        if (p) e.instrument = *p;
        Add(e);
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        MdEvent e = Make("OnRtnDepthMarketData", p);
        if (p) e.depth = *p;
        Add(e);
    }

    // Returns a copy taken under the lock, so the test can read it while callbacks keep arriving.
    std::vector<MdEvent> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t Count(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CountLocked(name, "");
    }
    // Depth quotes of one instrument so far.
    size_t Quotes(const std::string& instrument)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CountLocked("OnRtnDepthMarketData", instrument);
    }
    // Waits until n callbacks of that name (and, for quotes, instrument) arrived.
    bool WaitCount(const std::string& name, size_t n, const std::string& instrument = "",
                   int ms = kWaitMs)
    {
        // Re-checks the count each time Add notifies. Returns false if n is not reached within ms.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms),
                             [&] { return CountLocked(name, instrument) >= n; });
    }
    // The last callback of that name; check that there is one first.
    MdEvent Last(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Searches from the newest event backwards.
        for (size_t i = m_events.size(); i-- > 0;)
            if (m_events[i].name == name) return m_events[i];
        // The failure is non-fatal, so the test goes on with a zeroed event.
        ADD_FAILURE() << "no " << name;
        return MdEvent();
    }

private:
    // Records only whether a record was passed. Each callback copies the record itself afterwards.
    static MdEvent Make(const char* name, const void* record = nullptr,
                        const CZenkaOrvuRspInfoField* info = nullptr, int id = 0, bool last = false)
    {
        MdEvent e;
        e.name = name;
        e.hasRecord = record != nullptr;
        e.hasInfo = info != nullptr;
        if (info) e.info = *info;
        e.requestId = id;
        e.isLast = last;
        return e;
    }
    // Wakes every WaitCount so it can re-check its count.
    void Add(const MdEvent& e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
        m_cv.notify_all();
    }
    // The caller must hold m_mutex. An empty instrument counts every event of that name. Otherwise
    // quotes match on depth.InstrumentID and all other events on instrument.InstrumentID.
    size_t CountLocked(const std::string& name, const std::string& instrument)
    {
        size_t n = 0;
        for (const MdEvent& e : m_events)
            n += e.name == name &&
                 (instrument.empty() ||
                  instrument == (name == "OnRtnDepthMarketData" ? e.depth.InstrumentID
                                                                : e.instrument.InstrumentID));
        return n;
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<MdEvent> m_events;
};

// An API object with a recording Spi, released by the destructor.
struct MdClient {
    // The destructor body releases api before members are destroyed, so spi is still alive during
    // Release.
    CRecordingMdSpi spi;
    CZenkaOrvuMdApi* api;

    explicit MdClient(const std::string& front) : api(CZenkaOrvuMdApi::CreateOrvuMdApi())
    {
        spi.api = api;
        api->RegisterSpi(&spi);
        std::string f = front;
        // RegisterFront takes a char*, so the address is copied into a string that can be
        // modified.
        api->RegisterFront(&f[0]);
    }
    ~MdClient()
    {
        if (api) api->Release();
    }
    MdClient(const MdClient&) = delete;
    MdClient& operator=(const MdClient&) = delete;

    int Login(const std::string& user, const std::string& password, int requestId = 1)
    {
        CZenkaOrvuReqUserLoginField req;
        std::memset(&req, 0, sizeof req);
        // The request is zeroed first, and copying at most size minus one bytes keeps a terminator
        // in each field.
        std::strncpy(req.BrokerID, "9999", sizeof req.BrokerID - 1);
        std::strncpy(req.UserID, user.c_str(), sizeof req.UserID - 1);
        std::strncpy(req.Password, password.c_str(), sizeof req.Password - 1);
        return api->ReqUserLogin(&req, requestId);
    }
    // The list is taken by value, so the char* pointers point into strings that live until the
    // call returns.
    int Subscribe(std::vector<std::string> instruments)
    {
        std::vector<char*> p;
        for (std::string& s : instruments) p.push_back(&s[0]);
        return api->SubscribeMarketData(p.data(), static_cast<int>(p.size()));
    }
    int Unsubscribe(std::vector<std::string> instruments)
    {
        std::vector<char*> p;
        for (std::string& s : instruments) p.push_back(&s[0]);
        return api->UnSubscribeMarketData(p.data(), static_cast<int>(p.size()));
    }
};

}  // namespace mdtest

#endif
