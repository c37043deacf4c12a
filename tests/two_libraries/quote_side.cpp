// The quote side: compiled against the quote library's records only.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotApi.h"
#include "tests/two_libraries/two_sides.h"

// Impl is both the quote client's callback receiver and the state the test reads. The constructor
// creates the api, registers Impl, sets the address and runs it, so WaitConnected should come
// before Subscribe or AskBars. Each callback copies what it needs under the mutex and notifies the
// one condition variable. Every Wait method blocks on that variable for up to five seconds and
// returns a snapshot taken under the lock.
struct QuoteSide::Impl : public CKVEXQuotSpi {
    CKVEXQuotApi* api = nullptr;
    std::mutex mutex;
    std::condition_variable cv;
    bool connected = false;
    std::vector<QuoteView> pushed;
    std::vector<std::string> bars;

    void OnConnected() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        connected = true;
        cv.notify_all();
    }
    void OnQuotNty(stKVEXQuot* p) override
    {
        QuoteView v;
        v.instrument = p->InstrumentID;
        v.exchange = p->ExchangeID;
        v.qty = p->Qty;
        v.askQty5 = p->AskQty5;
        v.bidPrice4 = p->BidPrice4;
        std::lock_guard<std::mutex> lock(mutex);
        pushed.push_back(v);
        cv.notify_all();
    }
    void OnMinDataQueryRsp(stKVEXMinData* p, stKVEXRspInfo*, unsigned int, unsigned int) override
    {
        // A null record is dropped without waking anyone, so it never counts towards WaitBars.
        if (!p) return;
        std::lock_guard<std::mutex> lock(mutex);
        bars.push_back(p->InstrumentID);
        cv.notify_all();
    }
};

QuoteSide::QuoteSide(const std::string& address) : m(new Impl)
{
    m->api = CKVEXQuotApi::CreateKVEXQuotApi();
    m->api->RegisterSpi(m.get());
    m->api->SetServerAddress(address.c_str());
    m->api->Run();
}

// m is destroyed only after this body, so Impl is still a valid receiver while Release runs.
QuoteSide::~QuoteSide() { m->api->Release(); }

bool QuoteSide::WaitConnected()
{
    std::unique_lock<std::mutex> lock(m->mutex);
    // The predicate also covers a connection that arrived before the wait began; false means five
    // seconds passed without OnConnected.
    return m->cv.wait_for(lock, std::chrono::seconds(5), [&] { return m->connected; });
}

int QuoteSide::Subscribe(unsigned int nRequestID)
{
    stKVEXQuotSubscribeReq req;
    // Zeroing first leaves every member but InstrumentID empty or zero.
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.InstrumentID, "IF2406");
    return m->api->QuotSubscribeReq(&req, nRequestID);
}

int QuoteSide::AskBars(unsigned int nRequestID)
{
    stKVEXMinDataQueryReq req;
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.InstrumentID, "IF2406");
    return m->api->MinDataQueryReq(&req, nRequestID);
}

std::vector<QuoteView> QuoteSide::WaitPushed(size_t n)
{
    std::unique_lock<std::mutex> lock(m->mutex);
    // The timeout result is ignored, so after five seconds this returns whatever arrived, possibly
    // fewer than n; callers must check the size.
    m->cv.wait_for(lock, std::chrono::seconds(5), [&] { return m->pushed.size() >= n; });
    return m->pushed;
}

std::vector<std::string> QuoteSide::WaitBars(size_t n)
{
    std::unique_lock<std::mutex> lock(m->mutex);
    m->cv.wait_for(lock, std::chrono::seconds(5), [&] { return m->bars.size() >= n; });
    return m->bars;
}
