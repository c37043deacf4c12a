// Query answers of the trader interface: one instrument record through the
// query path, next to a memcpy of the record the application gets, measured in
// the same run.
//
//   BM_MemcpyInstrumentRecord   memcpy of one CZenkaOrvuInstrumentField (baseline)
//   BM_InstrumentAnswer         the back-end callback: conversion of one
//                               stKVEXInstrument and the application's callback
//   BM_InstrumentFromPackage    the whole path from a received package: the list
//                               read, the record decoded, converted and delivered
//
// Each run counts the allocations made while it runs (operator new of this
// process) and fails if any record cost one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "ZenkaOrvuTraderApi.h"
#include "session/KVEXServices.h"
#include "trade/KVEXFieldDefine.h"
#include "trader/OrvuTraderApiImpl.h"

namespace {
std::atomic<long> g_allocations{0};
// Called through a pointer the compiler cannot see through, so that it does not
// take the replaced operator delete for a mismatched free.
void (*volatile g_free)(void*) = std::free;
}  // namespace

void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { g_free(p); }
void operator delete(void* p, std::size_t) noexcept { g_free(p); }

namespace {

class CInstrumentSpi : public CZenkaOrvuTraderSpi {
public:
    void OnRspQryInstrument(CZenkaOrvuInstrumentField* p, CZenkaOrvuRspInfoField*, int,
                            bool) override
    {
        benchmark::DoNotOptimize(p->InstrumentID[0]);
        ++records;
    }
    long records = 0;
};

stKVEXInstrument Instrument()
{
    stKVEXInstrument r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.InstrumentID, "m2509-C-3000");
    std::strcpy(r.InstrumentName, "m2509-C-3000");
    std::strcpy(r.ExchangeID, "DCE");
    std::strcpy(r.GoodsName, "m_o");
    std::strcpy(r.UnderlyingInstrID, "m2509");
    std::strcpy(r.OpenDate, "2024-05-15");
    std::strcpy(r.ExpiredDate, "2025-12-15");
    std::strcpy(r.DeliveryDate, "2025-12-18");
    r.InstrumentType = 'O';
    r.OptionsType = 'C';
    r.StrikePrice = 3000;
    r.TradeUnit = 10;
    r.MinMovement = 0.5;
    r.FeeType = 'R';
    r.FeeRate = 0.0001;
    r.MarginRateType = 'R';
    r.MarginRate = 0.07;
    return r;
}

// The trader object with its Spi, not started (no thread runs).
struct Trader {
    Trader()
    {
        api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
        api->RegisterSpi(&spi);
        impl = static_cast<COrvuTraderApiImpl*>(api);
    }
    ~Trader() { api->Release(); }
    CZenkaOrvuTraderApi* api;
    COrvuTraderApiImpl* impl;
    CInstrumentSpi spi;
};

void CheckAllocations(benchmark::State& state, long before)
{
    const long made = g_allocations.load() - before;
    state.counters["allocs/record"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (made != 0) state.SkipWithError("the query path allocated");
}

void BM_MemcpyInstrumentRecord(benchmark::State& state)
{
    CZenkaOrvuInstrumentField from;
    std::memset(&from, 'x', sizeof from);
    CZenkaOrvuInstrumentField to;
    const long before = g_allocations.load();
    for (auto _ : state) {
        std::memcpy(&to, &from, sizeof to);
        benchmark::DoNotOptimize(&to);
        benchmark::ClobberMemory();
    }
    CheckAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof to);
}
BENCHMARK(BM_MemcpyInstrumentRecord);

void BM_InstrumentAnswer(benchmark::State& state)
{
    Trader trader;
    stKVEXInstrument record = Instrument();
    stKVEXRspInfo info;
    std::memset(&info, 0, sizeof info);
    const long before = g_allocations.load();
    for (auto _ : state) {
        trader.impl->OnInstrumentQueryRsp(&record, &info, 1, 0);
        benchmark::ClobberMemory();
    }
    CheckAllocations(state, before);
    if (trader.spi.records != static_cast<long>(state.iterations()))
        state.SkipWithError("records lost");
}
BENCHMARK(BM_InstrumentAnswer);

void BM_InstrumentFromPackage(benchmark::State& state)
{
    Trader trader;
    // One answer package with the result and one instrument in its list.
    std::vector<char> buffer(KVEX_PACKAGE_CAPACITY);
    CAPIPackage out;
    out.Init(146, 1, 0, buffer.data(), static_cast<unsigned int>(buffer.size()));
    CKVEXFieldsRspInfo info;
    out.PutFields(&info, KVEXNO_RspInfo);
    CBMLRecordSet list;
    out.PutRecordSet(KVEXNO_InstrumentList, &list);
    CKVEXFieldsInstrument binding;
    binding.m_record = Instrument();
    list.Insert(&binding);
    const unsigned int length = out.GetLength();

    CKVEXSpiSlot<CKVEXTradeSpi> slot;
    slot.Set(trader.impl);
    const long before = g_allocations.load();
    for (auto _ : state) {
        CAPIPackage in;
        in.Init(out.GetBuffer(), length);
        KVEXHandleList<CKVEXFieldsInstrument>(in, KVEXNO_InstrumentList, slot,
                                              &CKVEXTradeSpi::OnInstrumentQueryRsp);
    }
    CheckAllocations(state, before);
    if (trader.spi.records != static_cast<long>(state.iterations()))
        state.SkipWithError("records lost");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}
BENCHMARK(BM_InstrumentFromPackage);

}  // namespace

BENCHMARK_MAIN();
