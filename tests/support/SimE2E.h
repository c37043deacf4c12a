// Helpers of the end-to-end tests against kvexsim: a log of client callbacks
// that tests wait on (every wait bounded), text copies into record members,
// and a small simulator configuration with exact values.
//
// Library-neutral: the trade and the quote tests include it each with their own
// client headers, so nothing here names a record type.
#ifndef TESTS_SIM_E2E_SIME2E_H
#define TESTS_SIM_E2E_SIME2E_H

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/KvexSim.h"

namespace sime2e {

const int kWaitMs = 5000;  // upper bound for anything that must happen

// One callback as a client reported it; the record is kept as its bytes.
struct Event {
    std::string name;  // the callback, e.g. "OnLoginRsp"
    bool hasRecord = false;
    bool hasInfo = false;
    int rspNo = 0;
    std::string rspDesc;
    unsigned int requestId = 0;
    unsigned int endFlag = 0;
    std::string record;

    template <class R>
    R As() const
    {
        R r;
        std::memset(&r, 0, sizeof r);
        if (record.size() == sizeof r)
            std::memcpy(&r, record.data(), sizeof r);
        else
            ADD_FAILURE() << name << ": no record of this type";
        return r;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.name << "(record " << e.hasRecord << ", info " << e.hasInfo << ", rsp "
              << e.rspNo << ", id " << e.requestId << ", end " << e.endFlag << ")";
}

// Callbacks in arrival order. Add runs on a client's network thread, the rest
// on the test's thread.
class CEventLog {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    template <class R>
    void Add(const char* name, const R* record, bool hasInfo, int rspNo, const char* rspDesc,
             unsigned int requestId, unsigned int endFlag)
    {
        Event e;
        e.name = name;
        e.hasRecord = record != nullptr;
        if (record) e.record.assign(reinterpret_cast<const char*>(record), sizeof *record);
        e.hasInfo = hasInfo;
        e.rspNo = rspNo;
        if (rspDesc) e.rspDesc = rspDesc;
        e.requestId = requestId;
        e.endFlag = endFlag;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(e));
        m_cv.notify_all();
    }
    void Add(const char* name) { Add<char>(name, nullptr, false, 0, nullptr, 0, 0); }

    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    size_t Count(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Event& e : m_events) n += e.name == name;
        return n;
    }

    // Index of the first event at or after from that matches, once it has
    // arrived; npos after ms without one.
    size_t WaitFor(const std::function<bool(const Event&)>& match, size_t from = 0,
                   int ms = kWaitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        size_t found = npos;
        m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (size_t i = from; i < m_events.size(); ++i)
                if (match(m_events[i])) {
                    found = i;
                    return true;
                }
            return false;
        });
        return found;
    }

    // Waits until the events so far satisfy done.
    bool WaitUntil(const std::function<bool(const std::vector<Event>&)>& done, int ms = kWaitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return done(m_events); });
    }

    // Waits until n events named name have arrived.
    bool WaitCount(const std::string& name, size_t n, int ms = kWaitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            size_t k = 0;
            for (const Event& e : m_events) k += e.name == name;
            return k >= n;
        });
    }

    // The whole answer to request id through callback name: every callback of
    // it, once the one with end flag 0 has arrived; empty after the time limit.
    std::vector<Event> WaitAnswer(const std::string& name, unsigned int requestId, int ms = kWaitMs)
    {
        auto mine = [&](const Event& e) { return e.name == name && e.requestId == requestId; };
        if (WaitFor([&](const Event& e) { return mine(e) && e.endFlag == 0; }, 0, ms) == npos) {
            ADD_FAILURE() << "no complete answer " << name << " to request " << requestId;
            return {};
        }
        std::vector<Event> out;
        for (const Event& e : Events())
            if (mine(e)) out.push_back(e);
        return out;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Event> m_events;
};

// Copies a text into a record's character array, cut to fit.
template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::memset(dst, 0, N);
    std::strncpy(dst, src.c_str(), N - 1);
}

// End flags of a list answer in order: 1 on every record but the last.
inline bool ListFlagsWellFormed(const std::vector<Event>& answer)
{
    if (answer.empty()) return false;
    for (size_t i = 0; i < answer.size(); ++i)
        if (answer[i].endFlag != (i + 1 < answer.size() ? 1u : 0u)) return false;
    return true;
}

// A configuration with exact values for the scenarios:
//   accounts 10001 (no positions), 10002 (earlier positions: long 5 rb2505,
//   short 2 m2509, long 1 IF2506), both password 123456 and 100,000,000;
//   five exchanges, fourteen instruments (one option), so that a quote list of
//   all of them is larger than one package. rb2505: SHFE, tick 1, multiplier
//   10, preSettle 3500, limits 5% (3325 .. 3675), margin 10%.
inline kvexsim::InstrumentConfig TestInstrument(const char* id, const char* exchange,
                                                const char* product, int multiplier, double tick,
                                                double preSettle)
{
    kvexsim::InstrumentConfig i;
    i.id = id;
    i.name = id;
    i.exchange = exchange;
    i.product = product;
    i.multiplier = multiplier;
    i.tick = tick;
    i.preSettle = preSettle;
    i.preOI = 100000;
    i.limitRate = 0.05;
    i.marginType = 'R';
    i.longMarginRate = 0.1;
    i.shortMarginRate = 0.1;
    i.feeType = 'R';
    i.openFee = 0.0001;
    i.closeFee = 0.0001;
    i.closeTodayFee = 0.0001;
    i.openDate = "2024-05-15";
    i.expireDate = "2025-12-15";
    i.deliveryDate = "2025-12-18";
    return i;
}

inline kvexsim::SimConfig TestConfig()
{
    kvexsim::SimConfig c;
    c.sysName = "E2E";
    kvexsim::AccountConfig a;
    a.id = "10001";
    a.password = "123456";
    a.name = "first";
    a.balance = 100000000;
    c.accounts.push_back(a);
    a.id = "10002";
    a.name = "second";
    a.positions = {{"rb2505", 'B', 5, 0}, {"m2509", 'S', 2, 0}, {"IF2506", 'B', 1, 0}};
    c.accounts.push_back(a);

    for (const char* e : {"SHFE", "INE", "DCE", "CZCE", "CFFEX"}) c.exchanges.push_back({e, e});
    struct P {
        const char* id;
        const char* exchange;
        char type;
    };
    for (const P& p :
         {P{"rb", "SHFE", 'F'}, P{"hc", "SHFE", 'F'}, P{"cu", "SHFE", 'F'}, P{"au", "SHFE", 'F'},
          P{"sc", "INE", 'F'}, P{"m", "DCE", 'F'}, P{"i", "DCE", 'F'}, P{"m_o", "DCE", 'O'},
          P{"SR", "CZCE", 'F'}, P{"MA", "CZCE", 'F'}, P{"IF", "CFFEX", 'F'}, P{"IC", "CFFEX", 'F'}})
        c.products.push_back({p.id, p.id, p.exchange, p.type});

    c.instruments = {
        TestInstrument("rb2505", "SHFE", "rb", 10, 1, 3500),
        TestInstrument("rb2510", "SHFE", "rb", 10, 1, 3450),
        TestInstrument("hc2505", "SHFE", "hc", 10, 1, 3600),
        TestInstrument("cu2506", "SHFE", "cu", 5, 10, 78000),
        TestInstrument("au2506", "SHFE", "au", 1000, 0.02, 680),
        TestInstrument("sc2506", "INE", "sc", 1000, 0.1, 560),
        TestInstrument("m2509", "DCE", "m", 10, 1, 3000),
        TestInstrument("m2601", "DCE", "m", 10, 1, 3050),
        TestInstrument("i2509", "DCE", "i", 100, 0.5, 780),
        TestInstrument("SR509", "CZCE", "SR", 10, 1, 5900),
        TestInstrument("MA509", "CZCE", "MA", 10, 1, 2500),
        TestInstrument("IF2506", "CFFEX", "IF", 300, 0.2, 3800),
        TestInstrument("IC2506", "CFFEX", "IC", 200, 0.2, 5600),
        TestInstrument("m2509-C-3000", "DCE", "m_o", 10, 0.5, 120),
    };
    kvexsim::InstrumentConfig& option = c.instruments.back();
    option.type = 'O';
    option.underlying = "m2509";
    option.strike = 3000;
    option.optionType = 'C';
    return c;
}

// Simulator options for a test: free ports, a fixed trading day, the market
// frozen until TickNow.
inline kvexsim::SimOptions TestOptions()
{
    kvexsim::SimOptions o;
    o.tradingDay = "2025-03-14";
    o.tickMs = 3600000;
    o.startMinute = 10 * 60;  // a day with two hours of history, whatever the clock says
    o.config = TestConfig();
    return o;
}

// A client object of either library connected to the simulator, recording every
// callback in log. TApi is the client class, TSpi its callback class; a test
// client derives from it and overrides the callbacks with SIME2E_RSP_ and
// SIME2E_NTY_.
//
// The client's network thread calls the object's virtual callbacks, so it may
// only run while the whole derived object exists: StartClient constructs the
// object first and then starts the client, and the deleter of the pointer it
// returns stops the client (joining its thread) before destroying the object.
template <class TApi, class TSpi>
class CSimClient : public TSpi {
public:
    CSimClient(TApi* api, unsigned short port) : m_api(api), m_port(port) {}
    virtual ~CSimClient() { Stop(); }
    CSimClient(const CSimClient&) = delete;
    CSimClient& operator=(const CSimClient&) = delete;

    // Registers this object and starts the client's network thread.
    void Start()
    {
        m_api->RegisterSpi(this);
        const std::string address = "127.0.0.1:" + std::to_string(m_port);
        m_api->SetServerAddress(address.c_str());
        m_api->Run();
    }
    // Stops the client; no callback runs once it returns.
    void Stop()
    {
        if (m_api) m_api->Release();
        m_api = nullptr;
    }

    TApi* Api() { return m_api; }
    unsigned int NextId() { return ++m_lastId; }

    // The whole answer to one request sent through fn.
    template <class Req>
    std::vector<Event> Ask(int (TApi::*fn)(Req*, unsigned int), Req req, const char* callback)
    {
        const unsigned int id = NextId();
        if ((m_api->*fn)(&req, id) != 0) {
            ADD_FAILURE() << callback << ": request not sent";
            return {};
        }
        return log.WaitAnswer(callback, id);
    }
    // An answer of exactly one callback.
    template <class Req>
    Event AskOne(int (TApi::*fn)(Req*, unsigned int), Req req, const char* callback)
    {
        std::vector<Event> answer = Ask(fn, req, callback);
        if (answer.size() != 1) {
            ADD_FAILURE() << callback << ": " << answer.size() << " callbacks, expected 1";
            return Event();
        }
        return answer[0];
    }

    void OnConnected() override { log.Add("OnConnected"); }
    void OnDisconnected() override { log.Add("OnDisconnected"); }

    CEventLog log;

protected:
    TApi* m_api;
    unsigned short m_port;
    unsigned int m_lastId = 0;
};

// Owns a started client: stops it while the object is still whole, then
// destroys it.
struct SimClientDeleter {
    template <class Client>
    void operator()(Client* c) const
    {
        c->Stop();
        delete c;
    }
};
template <class Client>
using SimClientPtr = std::unique_ptr<Client, SimClientDeleter>;

// Constructs a client, then starts it.
template <class Client, class... Args>
SimClientPtr<Client> StartClient(Args&&... args)
{
    SimClientPtr<Client> c(new Client(std::forward<Args>(args)...));
    c->Start();
    return c;
}

// An answer callback and a notification callback that go to the log.
#define SIME2E_RSP_(Callback, Record) \
    void Callback(Record* p, stKVEXRspInfo* i, unsigned int id, unsigned int end) override \
    { \
        log.Add(#Callback, p, i != nullptr, i ? i->RspNo : 0, i ? i->RspDesc : nullptr, id, end); \
    }
#define SIME2E_NTY_(Callback, Record) \
    void Callback(Record* p) override { log.Add(#Callback, p, false, 0, nullptr, 0, 0); }

}  // namespace sime2e

#endif
