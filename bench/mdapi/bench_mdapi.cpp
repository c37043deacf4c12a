// Compare rows of one run, not absolute times:
//  - BM_MemcpyQuoteFrame: copying one pushed-quote frame (length word and package).
//  - BM_QuoteFrameToSpi: the same frame handed to a session as received bytes,
//    dispatched to the quote services, decoded into stKVEXQuot, converted by the
//    market-data API into CZenkaOrvuDepthMarketDataField and delivered to the
//    application's OnRtnDepthMarketData. The "allocs" counter is heap
//    allocations per quote; it must be 0.
//  - BM_QuotConversion: the conversion alone (a decoded stKVEXQuot into the
//    interface's record), the facade's share of the path above.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "ZenkaOrvuMdApi.h"
#include "bench/common/BenchAlloc.h"
#include "bench/common/BenchRatios.h"
#include "facade/OrvuDepthMarketData.h"
#include "mdapi/OrvuMdApiImpl.h"
#include "quote/KVEXFieldDefine.h"
#include "quote/KVEXQuotServices.h"
#include "session/APIPackage.h"
#include "session/ServerConnection.h"

namespace {

// A full quote, ten levels, as the quote service pushes it (service 125, field
// set Quot), framed.
void FillQuot(stKVEXQuot& q)
{
    std::strcpy(q.MatchID, "M000123456");
    std::strcpy(q.TradeDate, "2025-03-14");
    std::strcpy(q.InstrumentID, "rb2505");
    std::strcpy(q.ExchangeID, "SHFE");
    std::strcpy(q.ModifyDate, "2025-03-14");
    std::strcpy(q.ModifyTime, "10:15:01");
    q.Price = 3312;
    q.Qty = 4;
    q.OpenPrice = 3301;
    q.HighestPrice = 3320;
    q.LowestPrice = 3290;
    q.HighLimit = 3531;
    q.LowLimit = 3069;
    q.OI = 1856000;
    q.PreOI = 1856420;
    q.QtyTotal = 123456;
    q.Amount = 4.1e9;
    q.PreClose = 3296;
    q.PreSettle = 3300;
    q.BSFlag = 'B';
#define LEVEL_(n) \
    q.BidPrice##n = 3312 - n; \
    q.BidQty##n = 10 * n; \
    q.AskPrice##n = 3312 + n; \
    q.AskQty##n = 11 * n;
    q.BidPrice = 3311;
    q.BidQty = 7;
    q.AskPrice = 3313;
    q.AskQty = 9;
    LEVEL_(2) LEVEL_(3) LEVEL_(4) LEVEL_(5) LEVEL_(6) LEVEL_(7) LEVEL_(8) LEVEL_(9) LEVEL_(10)
#undef LEVEL_
}

std::string QuoteFrame()
{
    CKVEXFieldsQuot binding;
    FillQuot(binding.record());
    std::vector<char> buf(8192);
    CAPIPackage package;
    package.Init(125, 0, 0, buf.data(), static_cast<unsigned int>(buf.size()));
    package.PutFields(&binding, KVEXNO_Quot);
    const unsigned int len = package.GetLength();
    std::string frame(4, '\0');
    frame[0] = static_cast<char>(len >> 24);
    frame[1] = static_cast<char>(len >> 16);
    frame[2] = static_cast<char>(len >> 8);
    frame[3] = static_cast<char>(len);
    frame.append(package.GetBuffer(), len);
    return frame;
}

class CCountingSpi : public CZenkaOrvuMdSpi {
public:
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* p) override
    {
        quotes += 1;
        volume += p->Volume + p->AskVolume5;
    }
    unsigned long quotes = 0;
    long volume = 0;
};

void BM_MemcpyQuoteFrame(benchmark::State& state)
{
    const std::string frame = QuoteFrame();
    std::vector<char> out(frame.size());
    for (auto _ : state) {
        std::memcpy(out.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_MemcpyQuoteFrame);

void BM_QuoteFrameToSpi(benchmark::State& state)
{
    const std::string frame = QuoteFrame();
    CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
    CCountingSpi spi;
    api->RegisterSpi(&spi);
    // The API object's quote-client side, fed by a session of our own.
    CKVEXQuotServices services;
    services.RegisterSpi(static_cast<COrvuMdApiImpl*>(api));
    boost::asio::io_context io;
    auto session = CServerConnection::Create(io, &services, 0);

    const uint64_t allocsBefore = AllocCount();
    for (auto _ : state)
        session->HandleInput(frame.data(), static_cast<unsigned int>(frame.size()));
    const uint64_t allocs = AllocCount() - allocsBefore;

    if (spi.quotes != static_cast<unsigned long>(state.iterations()))
        state.SkipWithError("quotes were lost");
    benchmark::DoNotOptimize(spi.volume);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    services.RegisterSpi(nullptr);
    api->Release();
}
BENCHMARK(BM_QuoteFrameToSpi);

void BM_QuotConversion(benchmark::State& state)
{
    stKVEXQuot q;
    std::memset(&q, 0, sizeof q);
    FillQuot(q);
    CZenkaOrvuDepthMarketDataField out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&q);
        orvu::DepthMarketDataFromPushedQuot(q, out);
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_QuotConversion);

}  // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "pushed quote to OnRtnDepthMarketData",
                         {{"frame to OnRtnDepthMarketData / memcpy of the frame",
                           "BM_QuoteFrameToSpi", "BM_MemcpyQuoteFrame", ""},
                          {"conversion alone / memcpy of the frame", "BM_QuotConversion",
                           "BM_MemcpyQuoteFrame", ""}});
}
