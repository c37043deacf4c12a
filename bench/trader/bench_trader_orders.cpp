// Pushed order and trade events through the trader: the back end's record in
// (the callback its network thread makes), the application's OnRtnOrder /
// OnRtnTrade out, next to a memcpy of the same back-end record measured in the
// same run.
//
//   BM_MemcpyOrderRecord   memcpy of one stKVEXOrder (baseline)
//   BM_OrderEvent          OnOrderNty: conversion to CZenkaOrvuOrderField and
//                          the application's OnRtnOrder
//   BM_TradeEvent          OnTradeNty: the same for a trade
//
// Each run counts the allocations made while it runs (operator new of this
// process) and fails if an event cost one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ZenkaOrvuTraderApi.h"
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

template <size_t N>
void Put(char (&dst)[N], const char* src)
{
    std::memset(dst, 0, N);
    const size_t len = std::strlen(src);
    std::memcpy(dst, src, len < N - 1 ? len : N - 1);
}

// An application that looks at what it gets.
class CSinkSpi : public CZenkaOrvuTraderSpi {
public:
    void OnRtnOrder(CZenkaOrvuOrderField* p) override
    {
        benchmark::DoNotOptimize(p->OrderStatus);
        benchmark::ClobberMemory();
    }
    void OnRtnTrade(CZenkaOrvuTradeField* p) override
    {
        benchmark::DoNotOptimize(p->Price);
        benchmark::ClobberMemory();
    }
};

// A realistic working order: every text the conversion copies is filled.
stKVEXOrder WorkingOrder()
{
    stKVEXOrder o;
    std::memset(&o, 0, sizeof o);
    Put(o.InvestorID, "10001");
    Put(o.TradeDate, "2025-03-14");
    Put(o.OrderID, "000000123456");
    Put(o.OrderDate, "2025-03-14");
    Put(o.OrderTime, "09:31:07");
    Put(o.InstrumentID, "rb2505");
    o.BSFlag = 'B';
    o.OCFlag = 'O';
    o.PriceType = 'L';
    o.Price = 3501;
    o.Qty = 5;
    o.QtyLeft = 3;
    Put(o.ModifyDate, "2025-03-14");
    Put(o.ModifyTime, "09:31:08");
    o.OrderStatus = 'I';
    Put(o.ExchangeID, "SHFE");
    o.SessionID = (int64_t{7} << 32) | 3;
    Put(o.OrderRef, "42");
    Put(o.AccountID, "10001");
    Put(o.OrderSysID, "SHFE000123456");
    o.RequestID = 9;
    Put(o.ClientID, "c10001");
    Put(o.IPAddress, "10.0.0.1");
    Put(o.MacAddress, "00:11:22:33:44:55");
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.OrderSubmitStatus = '3';
    return o;
}

stKVEXTrade Trade()
{
    stKVEXTrade t;
    std::memset(&t, 0, sizeof t);
    Put(t.InvestorID, "10001");
    Put(t.TradeDate, "2025-03-14");
    Put(t.MatchID, "M000001");
    Put(t.OrderID, "000000123456");
    Put(t.InstrumentID, "rb2505");
    t.BSFlag = 'B';
    t.OCFlag = 'O';
    t.Price = 3501;
    t.Qty = 2;
    Put(t.MatchDate, "2025-03-14");
    Put(t.MatchTime, "09:31:08");
    Put(t.ExchangeID, "SHFE");
    Put(t.OrderSysID, "SHFE000123456");
    Put(t.OrderRef, "42");
    return t;
}

// The trader object, never started: the benchmark plays its network thread.
class CTrader {
public:
    CTrader() : m_api(CZenkaOrvuTraderApi::CreateOrvuTraderApi("")) { m_api->RegisterSpi(&m_spi); }
    ~CTrader() { m_api->Release(); }
    CKVEXTradeSpi& BackEndSpi() { return *static_cast<COrvuTraderApiImpl*>(m_api); }

private:
    CSinkSpi m_spi;
    CZenkaOrvuTraderApi* m_api;
};

void CheckNoAllocation(benchmark::State& state, long before)
{
    const long allocations = g_allocations.load() - before;
    state.counters["allocs/event"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    if (allocations != 0) state.SkipWithError("an event allocated");
}

void BM_MemcpyOrderRecord(benchmark::State& state)
{
    const stKVEXOrder in = WorkingOrder();
    stKVEXOrder out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&in);
        std::memcpy(&out, &in, sizeof in);
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof in);
}
BENCHMARK(BM_MemcpyOrderRecord);

void BM_OrderEvent(benchmark::State& state)
{
    CTrader trader;
    CKVEXTradeSpi& backEnd = trader.BackEndSpi();
    stKVEXOrder order = WorkingOrder();
    const long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&order);
        backEnd.OnOrderNty(&order);
    }
    CheckNoAllocation(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof order);
}
BENCHMARK(BM_OrderEvent);

void BM_TradeEvent(benchmark::State& state)
{
    CTrader trader;
    CKVEXTradeSpi& backEnd = trader.BackEndSpi();
    stKVEXTrade trade = Trade();
    const long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&trade);
        backEnd.OnTradeNty(&trade);
    }
    CheckNoAllocation(state, before);
}
BENCHMARK(BM_TradeEvent);

}  // namespace

BENCHMARK_MAIN();
