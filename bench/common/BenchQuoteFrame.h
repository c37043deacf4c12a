// A pushed-quote frame (service 125) as the end-to-end benchmarks' quote
// servers send it, with room for a sequence number: the record's QtyTotal
// (which the application sees as Volume) carries it, 8 bytes big-endian.
// Compiled with the quote dictionary.
#ifndef BENCH_COMMON_BENCHQUOTEFRAME_H
#define BENCH_COMMON_BENCHQUOTEFRAME_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/common/BenchE2E.h"
#include "quote/KVEXFieldDefine.h"
#include "session/APIPackage.h"

namespace benche2e {

struct QuoteFrame {
    std::vector<char> bytes;
    size_t seqOffset = 0;  // QtyTotal's 8 value bytes inside the frame
    void SetSeq(char* frame, uint64_t seq) const { benche2e::SetSeq(frame + seqOffset, seq); }
    uint64_t GetSeq(const char* frame) const { return benche2e::GetSeq(frame + seqOffset); }
};

// The frame of q, whatever its QtyTotal: that member is where SetSeq writes.
inline QuoteFrame MakeQuoteFrame(stKVEXQuot q)
{
    q.QtyTotal = 0x1122334455667788LL;  // marks the place
    char buf[8192];
    CAPIPackage package;
    package.Init(125, 0, 0, buf + 4, sizeof buf - 4);
    KVEXPutRecord<CKVEXFieldsQuot>(package, KVEXRule_Quot::no, q);
    const unsigned len = package.GetLength();
    BMLPut32(buf, len);
    QuoteFrame f;
    f.bytes.assign(buf, buf + 4 + len);
    const char mark[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, static_cast<char>(0x88)};
    auto it = std::search(f.bytes.begin(), f.bytes.end(), mark, mark + 8);
    f.seqOffset = static_cast<size_t>(it - f.bytes.begin());
    return f;
}

}  // namespace benche2e

#endif
