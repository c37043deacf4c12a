// The trade side: compiled against the trade library's records only.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "tests/two_libraries/two_sides.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"

#ifdef KVEX_DICT_QUOTE
#error "the trade side must see the trade dictionary"
#endif

// Impl receives the trade client's callbacks and holds what the test reads. The constructor
// creates, registers, addresses and runs the api in that order. OnQuotQueryRsp copies each quote
// under the mutex and wakes the condition variable. WaitConnected and WaitQuotes block on that
// variable for at most five seconds. The preprocessor check above stops the build if the quote
// dictionary's macro is defined here.
struct TradeSide::Impl : public CKVEXTradeSpi {
    CKVEXTradeApi* api = nullptr;
    std::mutex mutex;
    std::condition_variable cv;
    bool connected = false;
    std::vector<QuoteView> quotes;

    void OnConnected() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        connected = true;
        cv.notify_all();
    }
    void OnQuotQueryRsp(stKVEXQuot* p, stKVEXRspInfo*, unsigned int, unsigned int) override
    {
        // A null record adds nothing and wakes no waiter, so it never counts towards WaitQuotes.
        if (!p) return;
        QuoteView v;
        v.instrument = p->InstrumentID;
        v.exchange = p->ExchangeID;
        v.qty = p->Qty;
        v.askQty5 = p->AskQty5;
        v.bidPrice4 = p->BidPrice4;
        std::lock_guard<std::mutex> lock(mutex);
        quotes.push_back(v);
        cv.notify_all();
    }
};

TradeSide::TradeSide(const std::string& address) : m(new Impl)
{
    m->api = CKVEXTradeApi::CreateKVEXTradeApi();
    m->api->RegisterSpi(m.get());
    m->api->SetServerAddress(address.c_str());
    m->api->Run();
}

TradeSide::~TradeSide() { m->api->Release(); }

bool TradeSide::WaitConnected()
{
    std::unique_lock<std::mutex> lock(m->mutex);
    // False means OnConnected did not run within five seconds; the predicate also catches a
    // connection that came before the wait.
    return m->cv.wait_for(lock, std::chrono::seconds(5), [&] { return m->connected; });
}

int TradeSide::AskQuotes(unsigned int nRequestID)
{
    stKVEXQuotQueryReq req;
    std::memset(&req, 0, sizeof req);
    std::strcpy(req.InstrumentID, "IF2406");
    return m->api->QuotQueryReq(&req, nRequestID);
}

std::vector<QuoteView> TradeSide::WaitQuotes(size_t n)
{
    std::unique_lock<std::mutex> lock(m->mutex);
    // After the timeout this returns whatever arrived, possibly fewer than n, so callers must
    // compare the size.
    m->cv.wait_for(lock, std::chrono::seconds(5), [&] { return m->quotes.size() >= n; });
    return m->quotes;
}
