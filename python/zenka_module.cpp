// The zenka._zenka extension: TraderApi and MdApi over the public interfaces,
// their callbacks delivered to a Python object, and the record types.
//
// Threads and the GIL. Callbacks arrive on the libraries' threads; each takes
// the GIL for the Python call only, and a callback the Python object does not
// define (or leaves to the TraderSpi/MdSpi base) never takes it. Every call into
// a library is made with the GIL released, so a library thread waiting for the
// GIL in a callback can always finish it: Release, Join and requests cannot
// deadlock against a callback, also when called from inside one.
//
// Lifetimes. The library object is reached through a pointer under a shared
// lock; Release clears it under the exclusive lock (waiting only for requests
// in progress, which return at once) and then releases the library object with
// no lock held. The callback bridge outlives every callback that entered it: a
// wrapper dropped while a callback of its own is running leaves the bridge to
// that callback to delete.
#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"
#include "common/KVEXResultCodes.h"
#include "common/OrvuClosePlan.h"
#include "common/OrvuCodes.h"
#include "zenka_records.h"

namespace py = pybind11;
using namespace zenka_py;

#if PY_VERSION_HEX >= 0x030D0000
#define ZK_FINALIZING() Py_IsFinalizing()
#else
#define ZK_FINALIZING() _Py_IsFinalizing()
#endif

namespace {

// The GIL on a library thread. The first use on a thread creates its Python
// thread state and keeps it for the thread's life, so that each callback costs
// a GIL hand-over rather than a thread state made and destroyed. The state of
// a thread that has ended stays with the interpreter until it finalizes.
class LibraryThreadGil {
public:
    LibraryThreadGil()
    {
        thread_local bool primed = false;
        if (!primed) {
            PyGILState_Ensure();
            PyEval_SaveThread();
            primed = true;
        }
        m_state = PyGILState_Ensure();
    }
    ~LibraryThreadGil() { PyGILState_Release(m_state); }
    LibraryThreadGil(const LibraryThreadGil&) = delete;
    LibraryThreadGil& operator=(const LibraryThreadGil&) = delete;

private:
    PyGILState_STATE m_state;
};

// The do-nothing body of every callback of the Spi base classes; kept to the end
// of the process (a static py::object would be released after the interpreter).
PyObject* gNoop = nullptr;

// What the callbacks of one API object call: the application's Python object,
// read and replaced under the GIL, and a flag per callback telling whether the
// object defines it, readable without the GIL.
class Bridge {
public:
    Bridge(const char* const* names, int count) : m_names(count), m_wants(count)
    {
        for (int i = 0; i < count; ++i) {
            m_names[i] = PyUnicode_InternFromString(names[i]);
            m_wants[i].store(false);
        }
    }
    virtual ~Bridge()
    {
        for (PyObject* n : m_names) Py_XDECREF(n);
        Py_XDECREF(m_spi);
    }

    // GIL held.
    void SetSpi(PyObject* spi)
    {
        if (spi == Py_None) spi = nullptr;
        for (size_t i = 0; i < m_names.size(); ++i) {
            bool wants = false;
            if (spi) {
                PyObject* f = PyObject_GetAttr(spi, m_names[i]);
                if (f) {
                    wants = f != gNoop && PyCallable_Check(f);
                    Py_DECREF(f);
                } else {
                    PyErr_Clear();
                }
            }
            m_wants[i].store(wants, std::memory_order_relaxed);
        }
        Py_XINCREF(spi);
        PyObject* old = m_spi;
        m_spi = spi;
        Py_XDECREF(old);
    }
    PyObject* Spi() const { return m_spi; }

    // GIL held. The wrapper is gone: delete now, or when the callbacks running leave.
    void Abandon()
    {
        SetSpi(nullptr);
        if (m_active > 0)
            m_abandoned = true;
        else
            delete this;
    }

    // True on a thread that is inside one of this bridge's callbacks.
    bool InCallback() const { return tCurrent == this; }

    // Calls the Python method of slot with the arguments that make() puts in
    // args[1..]; make returns their count or -1 on a Python error.
    template <class Make>
    void Call(int slot, Make make)
    {
        if (!m_wants[slot].load(std::memory_order_relaxed) || ZK_FINALIZING()) return;
        LibraryThreadGil gil;
        ++m_active;
        const Bridge* outer = tCurrent;
        tCurrent = this;
        PyObject* spi = m_spi;
        if (spi && m_wants[slot].load(std::memory_order_relaxed)) {
            Py_INCREF(spi);
            PyObject* args[6] = {spi, nullptr, nullptr, nullptr, nullptr, nullptr};
            int n = make(args + 1);
            PyObject* result = nullptr;
            if (n >= 0)
                result = PyObject_VectorcallMethod(m_names[slot], args, static_cast<size_t>(n + 1),
                                                   nullptr);
            for (int i = 1; i <= n; ++i) Py_XDECREF(args[i]);
            if (result)
                Py_DECREF(result);
            else
                PyErr_WriteUnraisable(m_names[slot]);  // sys.unraisablehook; the library goes on
            Py_DECREF(spi);
        }
        tCurrent = outer;
        if (--m_active == 0 && m_abandoned) delete this;  // touch nothing of this after it
    }

private:
    static thread_local const Bridge* tCurrent;
    std::vector<PyObject*> m_names;
    std::vector<std::atomic<bool>> m_wants;
    PyObject* m_spi = nullptr;
    int m_active = 0;          // GIL held
    bool m_abandoned = false;  // GIL held
};

thread_local const Bridge* Bridge::tCurrent = nullptr;

// Argument makers for the callback shapes.
inline PyObject* Bool(bool b) { return PyBool_FromLong(b); }

template <class T>
int RspArgs(PyObject** a, T* p, CZenkaOrvuRspInfoField* info, int id, bool last)
{
    a[0] = NewRecord(p);
    a[1] = NewRecord(info);
    a[2] = PyLong_FromLong(id);
    a[3] = Bool(last);
    return (a[0] && a[1] && a[2]) ? 4 : -1;
}

// ---------------------------------------------------------------------------
// The bridges: one class per Spi, its callbacks each calling the Python method
// of the same name through the slot of that name.

// The callbacks every Spi has take the first slots of every bridge; an Spi's
// own callbacks follow them, in the order of its callback list.
enum CommonSlot { S_OnFrontConnected, S_OnFrontDisconnected, S_OnHeartBeatWarning, S_OnRspError };
#define ZK_COMMON_NAMES \
    "OnFrontConnected", "OnFrontDisconnected", "OnHeartBeatWarning", "OnRspError"

template <class Spi>
class SpiBridge : public Spi, public Bridge {
public:
    void OnFrontConnected() override
    {
        Call(S_OnFrontConnected, [](PyObject**) { return 0; });
    }
    void OnFrontDisconnected(int nReason) override
    {
        Call(S_OnFrontDisconnected, [=](PyObject** a) {
            a[0] = PyLong_FromLong(nReason);
            return a[0] ? 1 : -1;
        });
    }
    void OnHeartBeatWarning(int nTimeLapse) override
    {
        Call(S_OnHeartBeatWarning, [=](PyObject** a) {
            a[0] = PyLong_FromLong(nTimeLapse);
            return a[0] ? 1 : -1;
        });
    }
    void OnRspError(CZenkaOrvuRspInfoField* info, int id, bool last) override
    {
        Call(S_OnRspError, [=](PyObject** a) {
            a[0] = NewRecord(info);
            a[1] = PyLong_FromLong(id);
            a[2] = Bool(last);
            return (a[0] && a[1]) ? 3 : -1;
        });
    }

protected:
    SpiBridge(const char* const* names, int count) : Bridge(names, count) {}
};

// For a class's callback list: its slots (after the common ones), its names
// (after the common ones) and its callbacks, each shape with its arguments.
#define ZK_SLOT(Cb, Rec) S_##Cb,
#define ZK_NAME(Cb, Rec) #Cb,
#define ZK_RSP(Cb, Rec) \
    void Cb(CZenkaOrvu##Rec##Field* p, CZenkaOrvuRspInfoField* info, int id, bool last) override \
    { \
        Call(S_##Cb, [=](PyObject** a) { return RspArgs(a, p, info, id, last); }); \
    }
#define ZK_RTN(Cb, Rec) \
    void Cb(CZenkaOrvu##Rec##Field* p) override \
    { \
        Call(S_##Cb, [=](PyObject** a) { \
            a[0] = NewRecord(p); \
            return a[0] ? 1 : -1; \
        }); \
    }
#define ZK_ERRRTN(Cb, Rec) \
    void Cb(CZenkaOrvu##Rec##Field* p, CZenkaOrvuRspInfoField* info) override \
    { \
        Call(S_##Cb, [=](PyObject** a) { \
            a[0] = NewRecord(p); \
            a[1] = NewRecord(info); \
            return (a[0] && a[1]) ? 2 : -1; \
        }); \
    }

class TraderBridge : public SpiBridge<CZenkaOrvuTraderSpi> {
public:
    enum Slot {
        S_LastCommon = S_OnRspError,
        ZK_TRADER_CALLBACKS(ZK_SLOT, ZK_SLOT, ZK_SLOT) S_Count
    };
    static constexpr const char* kNames[] = {ZK_COMMON_NAMES,
                                             ZK_TRADER_CALLBACKS(ZK_NAME, ZK_NAME, ZK_NAME)};
    static_assert(sizeof kNames / sizeof *kNames == S_Count, "a name for every slot");

    TraderBridge() : SpiBridge(kNames, S_Count) {}
    ZK_TRADER_CALLBACKS(ZK_RSP, ZK_RTN, ZK_ERRRTN)
};

class MdBridge : public SpiBridge<CZenkaOrvuMdSpi> {
public:
    enum Slot { S_LastCommon = S_OnRspError, ZK_MD_CALLBACKS(ZK_SLOT, ZK_SLOT, ZK_SLOT) S_Count };
    static constexpr const char* kNames[] = {ZK_COMMON_NAMES,
                                             ZK_MD_CALLBACKS(ZK_NAME, ZK_NAME, ZK_NAME)};
    static_assert(sizeof kNames / sizeof *kNames == S_Count, "a name for every slot");

    MdBridge() : SpiBridge(kNames, S_Count) {}
    ZK_MD_CALLBACKS(ZK_RSP, ZK_RTN, ZK_ERRRTN)
};

#undef ZK_COMMON_NAMES
#undef ZK_SLOT
#undef ZK_NAME
#undef ZK_RSP
#undef ZK_RTN
#undef ZK_ERRRTN

// ---------------------------------------------------------------------------
// The wrappers

class Wrapper;
std::set<Wrapper*> gLive;  // GIL held; released by _release_all at exit

class Wrapper {
public:
    Wrapper() { gLive.insert(this); }
    virtual ~Wrapper() { gLive.erase(this); }
    virtual void Release() = 0;
};

[[noreturn]] void ThrowReleased() { throw std::runtime_error("the api object was released"); }

template <class Api, class BridgeT>
class ApiWrapper : public Wrapper {
public:
    explicit ApiWrapper(Api* api) : m_api(api), m_bridge(new BridgeT)
    {
        m_api->RegisterSpi(m_bridge);
    }
    ~ApiWrapper() override
    {
        Release();
        m_bridge->Abandon();
    }

    // Runs f(api) with the GIL released and the object kept alive.
    template <class F>
    auto With(F f) -> decltype(f(static_cast<Api*>(nullptr)))
    {
        py::gil_scoped_release nogil;
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        if (!m_api) ThrowReleased();
        return f(m_api);
    }

    // As With, but gives otherwise for a released object.
    template <class F, class R>
    R WithOr(R otherwise, F f)
    {
        py::gil_scoped_release nogil;
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return m_api ? f(m_api) : otherwise;
    }

    // GIL held on entry and on return.
    void Release() override
    {
        Api* api;
        {
            // Holders of the shared lock never wait for the GIL while they hold
            // it, so waiting for them here with the GIL held is safe.
            std::unique_lock<std::shared_mutex> lock(m_mutex);
            api = m_api;
            m_api = nullptr;
        }
        if (!api) return;
        {
            py::gil_scoped_release nogil;
            api->Release();  // may wait for a callback, which takes the GIL
        }
        m_bridge->SetSpi(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_releasedMutex);
            m_released = true;
        }
        m_releasedCv.notify_all();
    }

    void Init()
    {
        With([](Api* a) {
            a->Init();
            return 0;
        });
        m_inited = true;
    }

    // Waits until Release (on another thread) has finished; -1 before Init and on
    // one of this object's callback threads, where waiting could never end.
    int WaitReleased()
    {
        if (!m_inited || m_bridge->InCallback()) return -1;
        for (;;) {
            {
                py::gil_scoped_release nogil;
                std::unique_lock<std::mutex> lock(m_releasedMutex);
                if (m_releasedCv.wait_for(lock, std::chrono::milliseconds(100),
                                          [this] { return m_released; }))
                    return 0;
            }
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        }
    }

    void RegisterSpi(py::object spi) { m_bridge->SetSpi(spi.ptr()); }
    py::object GetSpi() const
    {
        PyObject* s = m_bridge->Spi();
        return s ? py::reinterpret_borrow<py::object>(s) : py::none();
    }
    void RegisterFront(const std::string& address)
    {
        With([&](Api* a) {
            a->RegisterFront(const_cast<char*>(address.c_str()));
            return 0;
        });
    }
    void RegisterNameServer(const std::string& address)
    {
        With([&](Api* a) {
            a->RegisterNameServer(const_cast<char*>(address.c_str()));
            return 0;
        });
    }
    std::string GetTradingDay()
    {
        return With([](Api* a) { return std::string(a->GetTradingDay()); });
    }
    bool Released()
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return m_api == nullptr;
    }

private:
    std::shared_mutex m_mutex;
    Api* m_api;
    BridgeT* m_bridge;
    bool m_inited = false;  // GIL held
    std::mutex m_releasedMutex;
    std::condition_variable m_releasedCv;
    bool m_released = false;
};

using TraderApi = ApiWrapper<CZenkaOrvuTraderApi, TraderBridge>;
using MdApi = ApiWrapper<CZenkaOrvuMdApi, MdBridge>;

// Requests: one row per operation, one binding for all of them.
template <class Api>
struct RequestRow {
    const char* name;
    RecordId record;
    size_t size;
    int (*call)(Api*, void*, int);
    bool hasRequestId;
};

#define ZK_REQ_ROW(Api, Op, Rec, Id, Call) \
    {#Op, Rec_##Rec, sizeof(CZenkaOrvu##Rec##Field), \
     [](Api* a, void* r, int id) { \
         (void)id; \
         return a->Call; \
     }, \
     Id},
#define ZK_T_REQ(Op, Rec) \
    ZK_REQ_ROW(CZenkaOrvuTraderApi, Op, Rec, true, Op(static_cast<CZenkaOrvu##Rec##Field*>(r), id))
#define ZK_T_REQ_NOID(Op, Rec) \
    ZK_REQ_ROW(CZenkaOrvuTraderApi, Op, Rec, false, Op(static_cast<CZenkaOrvu##Rec##Field*>(r)))
#define ZK_M_REQ(Op, Rec) \
    ZK_REQ_ROW(CZenkaOrvuMdApi, Op, Rec, true, Op(static_cast<CZenkaOrvu##Rec##Field*>(r), id))
#define ZK_M_REQ_NOID(Op, Rec) \
    ZK_REQ_ROW(CZenkaOrvuMdApi, Op, Rec, false, Op(static_cast<CZenkaOrvu##Rec##Field*>(r)))

const RequestRow<CZenkaOrvuTraderApi> kTraderRequests[] = {
    ZK_TRADER_REQUESTS(ZK_T_REQ, ZK_T_REQ_NOID)};
const RequestRow<CZenkaOrvuMdApi> kMdRequests[] = {ZK_MD_REQUESTS(ZK_M_REQ, ZK_M_REQ_NOID)};

int ToInt(PyObject* v, const char* what)
{
    if (!PyLong_Check(v)) throw py::type_error(std::string(what) + " must be an int");
    long x = PyLong_AsLong(v);
    if ((x == -1 && PyErr_Occurred()) || x < INT32_MIN || x > INT32_MAX) {
        PyErr_Clear();
        throw py::value_error(std::string(what) + " does not fit a 32-bit int");
    }
    return static_cast<int>(x);
}

// api.Op([record | dict | None], [request_id], *, request_id=..., Member=value, ...)
template <class Api, class W>
int CallRequest(const RequestRow<Api>& row, W& self, py::args args, py::kwargs kwargs)
{
    py::dict members;
    int requestId = 0;
    bool idGiven = false;
    for (auto item : kwargs) {
        std::string key = py::str(item.first);
        if (row.hasRequestId && (key == "request_id" || key == "nRequestID")) {
            requestId = ToInt(item.second.ptr(), "request_id");
            idGiven = true;
        } else {
            members[item.first] = item.second;
        }
    }
    size_t maxArgs = row.hasRequestId ? 2 : 1;
    if (args.size() > maxArgs)
        throw py::type_error(std::string(row.name) + " takes at most " + std::to_string(maxArgs) +
                             " positional arguments");
    PyObject* src = args.size() > 0 ? args[0].ptr() : nullptr;
    if (args.size() > 1) {
        if (idGiven) throw py::type_error(std::string(row.name) + ": request_id given twice");
        requestId = ToInt(args[1].ptr(), "request_id");
    }
    std::vector<double> buffer((row.size + sizeof(double) - 1) / sizeof(double));
    if (!FillRecord(row.record, src, members.ptr(), buffer.data())) throw py::error_already_set();
    void* record = buffer.data();
    return self.With([&](Api* a) { return row.call(a, record, requestId); });
}

std::vector<std::string> Instruments(py::handle list)
{
    std::vector<std::string> out;
    auto add = [&](py::handle h) {
        if (!PyUnicode_Check(h.ptr())) throw py::type_error("instrument codes are str");
        std::string s = py::str(h);
        if (s.empty() || s.size() > 15 || s.find('\0') != std::string::npos)
            throw py::value_error("instrument code " + std::string(py::repr(h)) +
                                  ": 1 to 15 characters");
        out.push_back(s);
    };
    if (PyUnicode_Check(list.ptr()))
        add(list);
    else
        for (py::handle h : list) add(h);
    return out;
}

int Subscription(MdApi& self, py::handle list, int (CZenkaOrvuMdApi::*op)(char*[], int))
{
    std::vector<std::string> codes = Instruments(list);
    std::vector<char*> ptrs;
    for (std::string& s : codes) ptrs.push_back(&s[0]);
    return self.With(
        [&](CZenkaOrvuMdApi* a) { return (a->*op)(ptrs.data(), static_cast<int>(ptrs.size())); });
}

py::object MakeSpiBase(const char* name, const char* const* names, int count, const char* doc)
{
    py::dict ns;
    for (int i = 0; i < count; ++i) ns[names[i]] = py::handle(gNoop);
    ns["__module__"] = "zenka";
    ns["__doc__"] = doc;
    ns["__slots__"] = py::tuple();
    return py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type))(
        name, py::make_tuple(), ns);
}

// Benchmark support: n quotes delivered from a thread of the library's kind to
// an Spi, either a Python object (through the same bridge as MdApi) or a C++
// Spi that counts; returns the seconds taken.
struct CountingMdSpi : CZenkaOrvuMdSpi {
    std::atomic<long> count{0};
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        if (p->LastPrice >= 0) count.fetch_add(1, std::memory_order_relaxed);
    }
};

double DeliverQuotes(CZenkaOrvuMdSpi* spi, long n, const CZenkaOrvuDepthMarketDataField& quote)
{
    py::gil_scoped_release nogil;
    auto start = std::chrono::steady_clock::now();
    std::thread t([&] {
        CZenkaOrvuDepthMarketDataField q = quote;
        for (long i = 0; i < n; ++i) {
            q.Volume = static_cast<int>(i);
            spi->OnRtnDepthMarketData(&q);
        }
    });
    t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same count end to end: an MdApi with a C++ Spi that logs in, subscribes
// and counts the quotes of `seconds` after the first one.
struct LiveCounter : CZenkaOrvuMdSpi {
    CZenkaOrvuMdApi* api = nullptr;
    CZenkaOrvuReqUserLoginField login{};
    std::vector<std::string> codes;
    std::atomic<long> count{0};
    void OnFrontConnected() override { api->ReqUserLogin(&login, 1); }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        std::vector<char*> ptrs;
        for (std::string& c : codes) ptrs.push_back(&c[0]);
        api->SubscribeMarketData(ptrs.data(), static_cast<int>(ptrs.size()));
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        if (p->LastPrice >= 0) count.fetch_add(1, std::memory_order_relaxed);
    }
};

double CountLiveQuotes(const std::string& front, const std::string& user,
                       const std::string& password, std::vector<std::string> codes, double seconds)
{
    py::gil_scoped_release nogil;
    LiveCounter spi;
    spi.codes = std::move(codes);
    std::snprintf(spi.login.UserID, sizeof spi.login.UserID, "%s", user.c_str());
    std::snprintf(spi.login.Password, sizeof spi.login.Password, "%s", password.c_str());
    spi.api = CZenkaOrvuMdApi::CreateOrvuMdApi();
    spi.api->RegisterSpi(&spi);
    spi.api->RegisterFront(const_cast<char*>(front.c_str()));
    spi.api->Init();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (spi.count.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long n0 = spi.count.load();
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    long n1 = spi.count.load();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    spi.api->Release();
    return static_cast<double>(n1 - n0) / s;
}

const CZenkaOrvuDepthMarketDataField& QuoteArg(py::handle quote)
{
    static CZenkaOrvuDepthMarketDataField q;
    if (!FillRecord(Rec_DepthMarketData, quote.ptr(), nullptr, &q)) throw py::error_already_set();
    return q;
}

}  // namespace

PYBIND11_MODULE(_zenka, m)
{
    m.doc() = "Bindings of the zenka trading and market-data interfaces.";
    if (!AddRecordTypes(m.ptr())) throw py::error_already_set();

    gNoop = py::cpp_function([](py::args, py::kwargs) {}, py::name("_noop")).release().ptr();
    m.attr("TraderSpi") = MakeSpiBase(
        "TraderSpi", TraderBridge::kNames, TraderBridge::S_Count,
        "Callbacks of TraderApi: derive and define the ones you need. They run on the "
        "library's threads with the GIL held; an exception goes to sys.unraisablehook.");
    m.attr("MdSpi") = MakeSpiBase(
        "MdSpi", MdBridge::kNames, MdBridge::S_Count,
        "Callbacks of MdApi: derive and define the ones you need. They run on the "
        "library's network thread with the GIL held; an exception goes to sys.unraisablehook.");
    m.attr("RESUME_FROM_START") = static_cast<int>(ZENKA_RESUME_FROM_START);
    m.attr("RESUME_FROM_LAST") = static_cast<int>(ZENKA_RESUME_FROM_LAST);
    m.attr("RESUME_NEW_ONLY") = static_cast<int>(ZENKA_RESUME_NEW_ONLY);

    py::class_<TraderApi> trader(m, "TraderApi",
                                 "The trading interface (libzenkatrade). Requests take a record, a "
                                 "dict or member keywords, and request_id.");
    trader
        .def(py::init([](const std::string& flowPath) {
                 return new TraderApi(CZenkaOrvuTraderApi::CreateOrvuTraderApi(flowPath.c_str()));
             }),
             py::arg("flow_path") = "")
        .def_static("GetApiVersion",
                    [] { return std::string(CZenkaOrvuTraderApi::GetApiVersion()); })
        .def("Release", &TraderApi::Release,
             "Stops and frees the object; safe from any thread and inside a callback.")
        .def("Init", &TraderApi::Init)
        .def("Join", &TraderApi::WaitReleased,
             "Waits until Release; -1 before Init or on one of the object's callback threads.")
        .def("GetTradingDay", &TraderApi::GetTradingDay)
        .def("RegisterFront", &TraderApi::RegisterFront, py::arg("address"))
        .def("RegisterNameServer", &TraderApi::RegisterNameServer, py::arg("address"))
        .def("RegisterSpi", &TraderApi::RegisterSpi, py::arg("spi").none(true))
        .def_property_readonly("spi", &TraderApi::GetSpi)
        .def_property_readonly("released", &TraderApi::Released)
        .def("RegisterRuvoUserInfo",
             [](TraderApi& self, py::args args, py::kwargs kwargs) {
                 CZenkaOrvuRuvoUserInfoField r;
                 PyObject* src = args.size() > 0 ? args[0].ptr() : nullptr;
                 if (!FillRecord(Rec_RuvoUserInfo, src, kwargs.ptr(), &r))
                     throw py::error_already_set();
                 self.With([&](CZenkaOrvuTraderApi* a) {
                     a->RegisterRuvoUserInfo(&r);
                     return 0;
                 });
             })
        .def(
            "SubscribePrivateTopic",
            [](TraderApi& self, int t) {
                self.With([=](CZenkaOrvuTraderApi* a) {
                    a->SubscribePrivateTopic(static_cast<ZENKA_TE_RESUME_TYPE>(t));
                    return 0;
                });
            },
            py::arg("resume_type"))
        .def(
            "SubscribePublicTopic",
            [](TraderApi& self, int t) {
                self.With([=](CZenkaOrvuTraderApi* a) {
                    a->SubscribePublicTopic(static_cast<ZENKA_TE_RESUME_TYPE>(t));
                    return 0;
                });
            },
            py::arg("resume_type"));
    for (const auto& row : kTraderRequests) {
        const auto* r = &row;
        trader.def(row.name, [r](TraderApi& self, py::args a, py::kwargs k) {
            return CallRequest(*r, self, a, k);
        });
    }

    py::class_<MdApi> md(m, "MdApi", "The market-data interface (libzenkaquote).");
    md.def(py::init([](const std::string& flowPath, bool udp, bool multicast) {
               return new MdApi(CZenkaOrvuMdApi::CreateOrvuMdApi(flowPath.c_str(), udp, multicast));
           }),
           py::arg("flow_path") = "", py::arg("is_using_udp") = false,
           py::arg("is_multicast") = false)
        .def_static("GetApiVersion", [] { return std::string(CZenkaOrvuMdApi::GetApiVersion()); })
        .def("Release", &MdApi::Release,
             "Stops and frees the object; safe from any thread and inside a callback.")
        .def("Init", &MdApi::Init)
        .def("Join",
             [](MdApi& self) {
                 return self.WithOr(0, [](CZenkaOrvuMdApi* a) { return a->Join(); });
             })
        .def("GetTradingDay", &MdApi::GetTradingDay)
        .def("RegisterFront", &MdApi::RegisterFront, py::arg("address"))
        .def("RegisterNameServer", &MdApi::RegisterNameServer, py::arg("address"))
        .def("RegisterSpi", &MdApi::RegisterSpi, py::arg("spi").none(true))
        .def_property_readonly("spi", &MdApi::GetSpi)
        .def_property_readonly("released", &MdApi::Released)
        .def("RegisterRuvoUserInfo",
             [](MdApi& self, py::args args, py::kwargs kwargs) {
                 CZenkaOrvuRuvoUserInfoField r;
                 PyObject* src = args.size() > 0 ? args[0].ptr() : nullptr;
                 if (!FillRecord(Rec_RuvoUserInfo, src, kwargs.ptr(), &r))
                     throw py::error_already_set();
                 self.With([&](CZenkaOrvuMdApi* a) {
                     a->RegisterRuvoUserInfo(&r);
                     return 0;
                 });
             })
        .def(
            "SubscribeMarketData",
            [](MdApi& self, py::handle codes) {
                return Subscription(self, codes, &CZenkaOrvuMdApi::SubscribeMarketData);
            },
            py::arg("instruments"))
        .def(
            "UnSubscribeMarketData",
            [](MdApi& self, py::handle codes) {
                return Subscription(self, codes, &CZenkaOrvuMdApi::UnSubscribeMarketData);
            },
            py::arg("instruments"))
        .def(
            "SubscribeForQuoteRsp",
            [](MdApi& self, py::handle codes) {
                return Subscription(self, codes, &CZenkaOrvuMdApi::SubscribeForQuoteRsp);
            },
            py::arg("instruments"))
        .def(
            "UnSubscribeForQuoteRsp",
            [](MdApi& self, py::handle codes) {
                return Subscription(self, codes, &CZenkaOrvuMdApi::UnSubscribeForQuoteRsp);
            },
            py::arg("instruments"));
    for (const auto& row : kMdRequests) {
        const auto* r = &row;
        md.def(row.name,
               [r](MdApi& self, py::args a, py::kwargs k) { return CallRequest(*r, self, a, k); });
    }

    // The code lists the interface's conversions use, for the enumerations:
    // [(TypeName, [(NAME, code, word), ...]), ...].
    py::list codeLists;
#define ZK_CODE_ROW(NAME, code, word) rows.append(py::make_tuple(#NAME, std::string(1, code), word));
#define ZK_CODE_LIST(Type, LIST) \
    { \
        py::list rows; \
        LIST(ZK_CODE_ROW) \
        codeLists.append(py::make_tuple(#Type, rows)); \
    }
    ORVU_CODE_LISTS(ZK_CODE_LIST)
#undef ZK_CODE_LIST
#undef ZK_CODE_ROW
    m.attr("_code_lists") = codeLists;
    m.def(
        "_set_code_names",
        [](py::dict byMember) {
            if (!SetCodeNames(byMember.ptr())) throw py::error_already_set();
        },
        "Makes code members read as named values: {member: {code: value}}.");

    // The back end's result codes: {code: (name, server text, English text)}.
    py::dict resultCodes;
    for (const KVEXResultCode& row : kKVEXResultCodes) {
        py::object text = py::reinterpret_steal<py::object>(
            PyUnicode_Decode(row.gbk, static_cast<Py_ssize_t>(std::strlen(row.gbk)), "gbk",
                             "replace"));
        if (!text) throw py::error_already_set();
        resultCodes[py::int_(row.code)] = py::make_tuple(row.name, text, row.en);
    }
    m.attr("_result_codes") = resultCodes;

    m.def(
        "_plan_close",
        [](const std::string& exchange, int today, int older, int volume) {
            OrvuCloseLeg legs[2];
            const int n = OrvuPlanClose(exchange.c_str(), today, older, volume, legs);
            py::list out;
            for (int i = 0; i < n; ++i)
                out.append(py::make_tuple(std::string(1, legs[i].offset), legs[i].volume));
            return out;
        },
        py::arg("exchange"), py::arg("today"), py::arg("older"), py::arg("volume"),
        "The orders that close volume lots: [(offset code, lots), ...], empty when the "
        "position does not hold them.");
    m.def(
        "_splits_today", [](const std::string& exchange) {
            return OrvuExchangeSplitsToday(exchange.c_str());
        });
    m.attr("__version__") = ZENKA_VERSION;

    m.def(
        "_release_all",
        [] {
            std::vector<Wrapper*> live(gLive.begin(), gLive.end());
            for (Wrapper* w : live)
                if (gLive.count(w)) w->Release();
        },
        "Releases every api object still alive (run at interpreter exit).");

    m.def("_bench_quotes_python", [](py::object spi, long n, py::handle quote) {
        auto* bridge = new MdBridge;
        bridge->SetSpi(spi.ptr());
        double s = DeliverQuotes(bridge, n, QuoteArg(quote));
        bridge->Abandon();
        return s;
    });
    m.def("_bench_live_quotes_cpp",
          [](const std::string& front, const std::string& user, const std::string& password,
             py::handle codes, double seconds) {
              return CountLiveQuotes(front, user, password, Instruments(codes), seconds);
          });
    m.def("_bench_quotes_cpp", [](long n, py::handle quote) {
        CountingMdSpi spi;
        double s = DeliverQuotes(&spi, n, QuoteArg(quote));
        if (spi.count.load() != n) throw std::runtime_error("quotes lost");
        return s;
    });
}
