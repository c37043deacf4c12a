// Encoding and decoding an order-sized record through an API package, next to a
// memcpy of the same number of bytes (the baseline: compare the two rows of one
// run, not absolute times).
#include <benchmark/benchmark.h>

#include <cstring>

#include "BML/KVEXRecord.h"
#include "session/APIPackage.h"

namespace {

// 25 members of mixed types from the trade dictionary.
// clang-format off
#define KVEX_REC_BenchOrder(M)                                                              \
    M(InvestorID) M(InstrumentID) M(BSFlag) M(OCFlag) M(Price) M(Qty) M(OrderID)            \
    M(PriceType) M(OrderDate) M(OrderTime) M(QtyLeft) M(OrderStatus) M(ExchangeID)          \
    M(SessionID) M(OrderRef) M(RspNo) M(PreOI) M(QtyTotal) M(Amount) M(AvgPrice) M(MatchID) \
    M(AccountID) M(TimeCondition) M(VolumeCondition) M(StampRate)
// Expands the 25-member list above into the record type stKVEXBenchOrder and its binding
// CKVEXFieldsBenchOrder, which the benchmarks below use.
KVEX_DEFINE_RECORD(BenchOrder)
// clang-format on

const uint16_t kService = 122;
// The number the field set is written under and read back by; encoding and decoding have to use
// the same one.
const uint16_t kRecordNo = 1043;

// Sets every member to fixed values, so each benchmark encodes the same record and the decode
// check has a known record to compare against.
void Fill(stKVEXBenchOrder& r)
{
    std::strcpy(r.InvestorID, "00012345");
    std::strcpy(r.InstrumentID, "IF2606");
    r.BSFlag = 'B';
    r.OCFlag = '0';
    r.Price = 3987.4;
    r.Qty = 3;
    std::strcpy(r.OrderID, "202606110000012345");
    r.PriceType = '2';
    std::strcpy(r.OrderDate, "2026-06-11");
    std::strcpy(r.OrderTime, "09:31:02");
    r.QtyLeft = 1;
    r.OrderStatus = '1';
    std::strcpy(r.ExchangeID, "CFFEX");
    r.SessionID = 0x0000000100000042LL;
    std::strcpy(r.OrderRef, "000000000017");
    r.RspNo = 0;
    r.PreOI = 123456789;
    r.QtyTotal = 2;
    r.Amount = 2392440.0;
    r.AvgPrice = 3987.4;
    std::strcpy(r.MatchID, "M0000001");
    std::strcpy(r.AccountID, "ACC001");
    r.TimeCondition = '3';
    r.VolumeCondition = '1';
    r.StampRate = 0.0001;
}

// Builds one whole message in buf (at most siz bytes) with id as its request id, and returns the
// message's length in bytes.
unsigned int EncodeOnce(CKVEXFieldsBenchOrder& order, char* buf, unsigned int siz, int id)
{
    CAPIPackage pkg;
    pkg.Init(kService, static_cast<unsigned int>(id), 0, buf, siz);
    pkg.PutFields(&order, kRecordNo);
    return pkg.GetLength();
}

void BM_Encode(benchmark::State& state)
{
    CKVEXFieldsBenchOrder order;
    Fill(order.m_record);
    char buf[8188];
    unsigned int len = 0;
    int id = 0;
    for (auto _ : state) {
        // A new request id on each pass, so every message differs in its head.
        len = EncodeOnce(order, buf, sizeof buf, ++id);
        // Both calls keep the writes into buf from being dropped as unused.
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    // Throughput is iterations times len, the length of the last message.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
    state.counters["msg_bytes"] = len;
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state)
{
    CKVEXFieldsBenchOrder order;
    Fill(order.m_record);
    char buf[8188];
    // Encoded once before the loop, so the timed part holds only decoding.
    unsigned int len = EncodeOnce(order, buf, sizeof buf, 1);
    CKVEXFieldsBenchOrder out;
    for (auto _ : state) {
        CAPIPackage pkg;
        pkg.Init(buf, len);
        int rc = pkg.GetFields(&out, kRecordNo);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out.m_record);
        benchmark::ClobberMemory();
    }
    // Runs once after the loop: if the last decode does not reproduce the original record byte for
    // byte, the run is marked failed rather than timed.
    if (std::memcmp(&out.m_record, &order.m_record, sizeof out.m_record) != 0)
        state.SkipWithError("decoded record differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
    state.counters["msg_bytes"] = len;
}
BENCHMARK(BM_Decode);

void BM_EncodeDecode(benchmark::State& state)
{
    CKVEXFieldsBenchOrder order, out;
    Fill(order.m_record);
    char buf[8188];
    unsigned int len = 0;
    int id = 0;
    for (auto _ : state) {
        // Each pass encodes and then decodes, so the time covers both directions.
        len = EncodeOnce(order, buf, sizeof buf, ++id);
        CAPIPackage pkg;
        pkg.Init(buf, len);
        int rc = pkg.GetFields(&out, kRecordNo);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out.m_record);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
    state.counters["msg_bytes"] = len;
}
BENCHMARK(BM_EncodeDecode);

// Baseline: copying the message's bytes, the least any encoder has to do.
void BM_MemcpyBaseline(benchmark::State& state)
{
    CKVEXFieldsBenchOrder order;
    Fill(order.m_record);
    char src[8188];
    // The baseline copies exactly as many bytes as the encoded message holds, so its row and the
    // encode row move the same amount of data.
    const unsigned int len = EncodeOnce(order, src, sizeof src, 1);
    char dst[8188];
    for (auto _ : state) {
        benchmark::DoNotOptimize(src);
        std::memcpy(dst, src, len);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
    state.counters["msg_bytes"] = len;
}
BENCHMARK(BM_MemcpyBaseline);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
