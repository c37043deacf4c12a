// The 61-member quote through the codec and its peers, measured in one run:
//   - memcpy of the whole message (head, body, the quote's field set): the least
//     any coder has to do;
//   - the binding (CBMLFields, walked at run time), reused across messages and
//     built per message as the answer handlers used to;
//   - the compiled record codec (KVEXFastFields.h) as the library uses it: whole
//     messages built in one go (CAPIPackage::InitRecord) and records read in
//     place (KVEXReadFields), and through nested packages as before;
//   - protobuf on the same 61 values (quote.proto), serialising a filled message
//     and parsing into a reused one (its most favourable use).
// Every benchmark counts heap allocations per message; the table at the end
// gives the ratios of this run.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "BML/KVEXFastFields.h"
#include "bench/common/BenchAlloc.h"
#include "bench/common/BenchRatios.h"
#include "quote.pb.h"
#include "session/APIPackage.h"
#include "session/KVEXServices.h"

namespace {

const uint16_t kService = 125;  // pushed quote
const uint16_t kQuotNo = KVEXRule_Quot::no;
typedef CKVEXFieldsQuot Binding;

// Values of a quote of an index future: prices near 3987, small quantities, a
// large open interest, short texts.
struct Counter {
    unsigned k = 0;
};
void Value(double& v, Counter& c) { v = 3987.4 + 0.2 * c.k++; }
void Value(int32_t& v, Counter& c) { v = static_cast<int32_t>(3 + c.k++ % 47); }
void Value(int64_t& v, Counter& c) { v = 123456 + 1000 * c.k++; }
void Value(char& v, Counter&) { v = 'B'; }
template <size_t N>
void Value(char (&v)[N], Counter&)
{
    v[0] = '\0';
}

#define BENCH_QUOT_VALUE_(name) Value(q.name, c);
void FillQuote(stKVEXQuot& q)
{
    std::memset(&q, 0, sizeof q);
    Counter c;
    KVEX_REC_Quot(BENCH_QUOT_VALUE_) std::strcpy(q.MatchID, "20260611000012345");
    std::strcpy(q.TradeDate, "2026-06-11");
    std::strcpy(q.InstrumentID, "IF2606");
    std::strcpy(q.ModifyDate, "2026-06-11");
    std::strcpy(q.ModifyTime, "09:31:02");
    std::strcpy(q.ExchangeID, "CFFEX");
}

// The same values in the protobuf message, member i as field i + 1.
struct MemberInfo {
    size_t offset;
    char type;
    unsigned maxlen;
};
#define BENCH_QUOT_MEMBER_(name) \
    {offsetof(stKVEXQuot, name), KVEXRule_##name::type, KVEXRule_##name::maxlen},
const MemberInfo kMembers[] = {KVEX_REC_Quot(BENCH_QUOT_MEMBER_)};

void FillProto(const stKVEXQuot& q, zenkabench::Quot& m)
{
    const google::protobuf::Reflection* r = m.GetReflection();
    const google::protobuf::Descriptor* d = m.GetDescriptor();
    const char* base = reinterpret_cast<const char*>(&q);
    for (size_t i = 0; i < sizeof kMembers / sizeof kMembers[0]; ++i) {
        const google::protobuf::FieldDescriptor* f = d->FindFieldByNumber(static_cast<int>(i + 1));
        const char* p = base + kMembers[i].offset;
        switch (kMembers[i].type) {
        case 'D': {
            double v;
            std::memcpy(&v, p, 8);
            r->SetDouble(&m, f, v);
            break;
        }
        case 'I': {
            int32_t v;
            std::memcpy(&v, p, 4);
            r->SetInt32(&m, f, v);
            break;
        }
        case 'L': {
            int64_t v;
            std::memcpy(&v, p, 8);
            r->SetInt64(&m, f, v);
            break;
        }
        default:
            if (kMembers[i].maxlen == 0)
                r->SetUInt32(&m, f, static_cast<unsigned char>(*p));
            else
                r->SetString(&m, f, std::string(p, strnlen(p, kMembers[i].maxlen)));
        }
    }
}

const unsigned int kCapacity = 8188;

unsigned int EncodeBinding(Binding& binding, char* buf, unsigned int id)
{
    CAPIPackage pkg;
    pkg.Init(kService, id, 0, buf, kCapacity);
    pkg.PutFields(&binding, kQuotNo);
    return pkg.GetLength();
}

// The whole message in one go, as the request builders write it.
unsigned int EncodeCompiled(const stKVEXQuot& q, char* buf, unsigned int id)
{
    CAPIPackage pkg;
    pkg.InitRecord<Binding>(kService, id, 0, buf, kCapacity, kQuotNo, q);
    return pkg.GetLength();
}

// The message set up first, the record then written as a nested package.
unsigned int EncodeCompiledNested(const stKVEXQuot& q, char* buf, unsigned int id)
{
    CAPIPackage pkg;
    pkg.Init(kService, id, 0, buf, kCapacity);
    KVEXPutRecord<Binding>(pkg, kQuotNo, q);
    return pkg.GetLength();
}

struct Fixture {
    stKVEXQuot quote;
    zenkabench::Quot proto;
    std::string protoBytes;
    char wire[kCapacity];
    unsigned int wireLen;
    Fixture()
    {
        FillQuote(quote);
        FillProto(quote, proto);
        proto.SerializeToString(&protoBytes);
        wireLen = EncodeCompiled(quote, wire, 1);
    }
};
const Fixture& Values()
{
    static Fixture f;
    return f;
}

void Bytes(benchmark::State& state, size_t n)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
    state.counters["msg_bytes"] = static_cast<double>(n);
}

// ---- baseline ----

void BM_QuoteMemcpy(benchmark::State& state)
{
    const Fixture& v = Values();
    char dst[kCapacity];
    AllocCounter allocs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.wire);
        std::memcpy(dst, v.wire, v.wireLen);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    Bytes(state, v.wireLen);
}
BENCHMARK(BM_QuoteMemcpy);

// ---- encode: record -> whole message ----

void BM_QuoteEncodeBinding(benchmark::State& state)
{
    const Fixture& v = Values();
    Binding binding;
    std::memcpy(&binding.m_record, &v.quote, sizeof v.quote);
    char buf[kCapacity];
    unsigned int id = 0, len = 0;
    AllocCounter allocs;
    for (auto _ : state) {
        len = EncodeBinding(binding, buf, ++id);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    Bytes(state, len);
}
BENCHMARK(BM_QuoteEncodeBinding);

// A binding built for every message, the record copied in (the request builders
// before the compiled codec).
void BM_QuoteEncodeBindingPerMessage(benchmark::State& state)
{
    const Fixture& v = Values();
    char buf[kCapacity];
    unsigned int id = 0, len = 0;
    AllocCounter allocs;
    for (auto _ : state) {
        Binding binding;
        std::memcpy(&binding.m_record, &v.quote, sizeof v.quote);
        len = EncodeBinding(binding, buf, ++id);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    Bytes(state, len);
}
BENCHMARK(BM_QuoteEncodeBindingPerMessage);

// The quote encoded by one of the compiled encoders, checked against the wire
// bytes of the fixture past its first 50 bytes (the head, with the request id).
void EncodeCompiledLoop(benchmark::State& state,
                        unsigned int (*encode)(const stKVEXQuot&, char*, unsigned int))
{
    const Fixture& v = Values();
    char buf[kCapacity];
    unsigned int id = 0, len = 0;
    AllocCounter allocs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.quote);
        len = encode(v.quote, buf, ++id);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    if (len != v.wireLen || std::memcmp(buf + 50, v.wire + 50, len - 50) != 0)
        state.SkipWithError("compiled encoding differs");
    Bytes(state, len);
}

void BM_QuoteEncodeCompiled(benchmark::State& state) { EncodeCompiledLoop(state, EncodeCompiled); }
BENCHMARK(BM_QuoteEncodeCompiled);

void BM_QuoteEncodeCompiledNested(benchmark::State& state)
{
    EncodeCompiledLoop(state, EncodeCompiledNested);
}
BENCHMARK(BM_QuoteEncodeCompiledNested);

void BM_QuoteEncodeProtobuf(benchmark::State& state)
{
    const Fixture& v = Values();
    char buf[kCapacity];
    size_t len = 0;
    AllocCounter allocs;
    for (auto _ : state) {
        len = v.proto.ByteSizeLong();
        v.proto.SerializeToArray(buf, static_cast<int>(len));
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    Bytes(state, len);
}
BENCHMARK(BM_QuoteEncodeProtobuf);

// ---- decode: whole message -> record ----

void BM_QuoteDecodeBinding(benchmark::State& state)
{
    const Fixture& v = Values();
    Binding binding;
    AllocCounter allocs;
    for (auto _ : state) {
        CAPIPackage pkg;
        pkg.Init(v.wire, v.wireLen);
        int rc = pkg.GetFields(&binding, kQuotNo);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(binding.m_record);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    if (std::memcmp(&binding.m_record, &v.quote, sizeof v.quote) != 0)
        state.SkipWithError("decoded record differs");
    Bytes(state, v.wireLen);
}
BENCHMARK(BM_QuoteDecodeBinding);

// A binding built for every message, the record zeroed, read and copied out
// (the answer handlers before the compiled codec).
void BM_QuoteDecodeBindingPerMessage(benchmark::State& state)
{
    const Fixture& v = Values();
    stKVEXQuot out;
    AllocCounter allocs;
    for (auto _ : state) {
        CAPIPackage pkg;
        pkg.Init(v.wire, v.wireLen);
        Binding binding;
        int rc = pkg.GetFields(&binding, kQuotNo);
        std::memcpy(&out, &binding.m_record, sizeof out);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    if (std::memcmp(&out, &v.quote, sizeof v.quote) != 0)
        state.SkipWithError("decoded record differs");
    Bytes(state, v.wireLen);
}
BENCHMARK(BM_QuoteDecodeBindingPerMessage);

// Read straight into the record handed on, as the handlers do (KVEXReadFields):
// the field set in place, the record zeroed only where the message leaves it.
void BM_QuoteDecodeCompiled(benchmark::State& state)
{
    const Fixture& v = Values();
    stKVEXQuot out;
    AllocCounter allocs;
    for (auto _ : state) {
        CAPIPackage pkg;
        pkg.Init(v.wire, v.wireLen);
        stKVEXQuot* rc = KVEXReadFields<Binding>(pkg, kQuotNo, out);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    if (std::memcmp(&out, &v.quote, sizeof v.quote) != 0)
        state.SkipWithError("decoded record differs");
    Bytes(state, v.wireLen);
}
BENCHMARK(BM_QuoteDecodeCompiled);

// The record zeroed, then read through a nested package.
void BM_QuoteDecodeCompiledNested(benchmark::State& state)
{
    const Fixture& v = Values();
    stKVEXQuot out;
    AllocCounter allocs;
    for (auto _ : state) {
        CAPIPackage pkg;
        pkg.Init(v.wire, v.wireLen);
        std::memset(&out, 0, sizeof out);
        int rc = KVEXGetRecord<Binding>(pkg, kQuotNo, out);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    if (std::memcmp(&out, &v.quote, sizeof v.quote) != 0)
        state.SkipWithError("decoded record differs");
    Bytes(state, v.wireLen);
}
BENCHMARK(BM_QuoteDecodeCompiledNested);

void BM_QuoteDecodeProtobuf(benchmark::State& state)
{
    const Fixture& v = Values();
    zenkabench::Quot out;
    out.ParseFromString(v.protoBytes);  // strings at their size, as in steady state
    AllocCounter allocs;
    for (auto _ : state) {
        bool ok = out.ParseFromArray(v.protoBytes.data(), static_cast<int>(v.protoBytes.size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    if (out.SerializeAsString() != v.protoBytes) state.SkipWithError("decoded message differs");
    Bytes(state, v.protoBytes.size());
}
BENCHMARK(BM_QuoteDecodeProtobuf);

// ---- the field set alone, without the message around it ----

void BM_QuoteFieldsPackBinding(benchmark::State& state)
{
    const Fixture& v = Values();
    Binding binding;
    std::memcpy(&binding.m_record, &v.quote, sizeof v.quote);
    char buf[kCapacity];
    int n = 0;
    for (auto _ : state) {
        n = binding.Pack(buf, kCapacity);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    Bytes(state, static_cast<size_t>(n));
}
BENCHMARK(BM_QuoteFieldsPackBinding);

void BM_QuoteFieldsPackCompiled(benchmark::State& state)
{
    const Fixture& v = Values();
    char buf[kCapacity];
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.quote);
        n = Binding::PackRecord(v.quote, buf, kCapacity);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    Bytes(state, static_cast<size_t>(n));
}
BENCHMARK(BM_QuoteFieldsPackCompiled);

void BM_QuoteFieldsUnPackBinding(benchmark::State& state)
{
    const Fixture& v = Values();
    char fields[kCapacity];
    const int n = Binding::PackRecord(v.quote, fields, kCapacity);
    Binding binding;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields);
        int rc = binding.UnPack(fields, static_cast<unsigned int>(n));
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(binding.m_record);
        benchmark::ClobberMemory();
    }
    Bytes(state, static_cast<size_t>(n));
}
BENCHMARK(BM_QuoteFieldsUnPackBinding);

void BM_QuoteFieldsUnPackCompiled(benchmark::State& state)
{
    const Fixture& v = Values();
    char fields[kCapacity];
    const int n = Binding::PackRecord(v.quote, fields, kCapacity);
    stKVEXQuot out;
    std::memset(&out, 0, sizeof out);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields);
        int rc = Binding::UnPackRecord(out, fields, static_cast<unsigned int>(n));
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    Bytes(state, static_cast<size_t>(n));
}
BENCHMARK(BM_QuoteFieldsUnPackCompiled);

}  // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(
        argc, argv, "61-member quote codec",
        {{"encode: compiled / protobuf", "BM_QuoteEncodeCompiled", "BM_QuoteEncodeProtobuf",
          "<= 0.50"},
         {"decode: compiled / protobuf", "BM_QuoteDecodeCompiled", "BM_QuoteDecodeProtobuf",
          "<= 0.33"},
         {"encode: compiled / compiled, nested package", "BM_QuoteEncodeCompiled",
          "BM_QuoteEncodeCompiledNested", ""},
         {"decode: compiled / compiled, nested package", "BM_QuoteDecodeCompiled",
          "BM_QuoteDecodeCompiledNested", ""},
         {"encode: compiled / binding", "BM_QuoteEncodeCompiled", "BM_QuoteEncodeBinding", ""},
         {"encode: compiled / binding per message", "BM_QuoteEncodeCompiled",
          "BM_QuoteEncodeBindingPerMessage", ""},
         {"decode: compiled / binding", "BM_QuoteDecodeCompiled", "BM_QuoteDecodeBinding", ""},
         {"decode: compiled / binding per message", "BM_QuoteDecodeCompiled",
          "BM_QuoteDecodeBindingPerMessage", ""},
         {"encode: binding / protobuf", "BM_QuoteEncodeBinding", "BM_QuoteEncodeProtobuf", ""},
         {"decode: binding / protobuf", "BM_QuoteDecodeBinding", "BM_QuoteDecodeProtobuf", ""},
         {"encode: compiled / memcpy of the message", "BM_QuoteEncodeCompiled", "BM_QuoteMemcpy",
          ""},
         {"decode: compiled / memcpy of the message", "BM_QuoteDecodeCompiled", "BM_QuoteMemcpy",
          ""},
         {"encode: protobuf / memcpy of the message", "BM_QuoteEncodeProtobuf", "BM_QuoteMemcpy",
          ""},
         {"decode: protobuf / memcpy of the message", "BM_QuoteDecodeProtobuf", "BM_QuoteMemcpy",
          ""},
         {"field set pack: compiled / binding", "BM_QuoteFieldsPackCompiled",
          "BM_QuoteFieldsPackBinding", ""},
         {"field set unpack: compiled / binding", "BM_QuoteFieldsUnPackCompiled",
          "BM_QuoteFieldsUnPackBinding", ""}});
}
