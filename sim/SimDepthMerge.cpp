// The quote of an instrument: its synthetic depth merged with the clients'
// resting orders, level by level.
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

// The record is zeroed first, so an index out of range returns an all-empty quote, and a level
// left unfilled by the merge reads as price 0 with qty 0.
void CSimExchange::Impl::FillQuot(size_t index, stKVEXQuot& q, const SimTime& now) const
{
    std::memset(&q, 0, sizeof q);
    if (index >= instr.size()) return;
    const InstrumentState& ins = instr[index];
    // The market fills the record first. Put below then overwrites all kSimDepth price and qty
    // members of both sides with the merged levels.
    ins.market->FillQuot(q, now);
    // Merge each side's synthetic levels (best first) with the clients' levels.
    for (int side = 0; side < 2; ++side) {
        const bool bid = side == 0;
        const SimLevel* synthetic = bid ? ins.market->Bids() : ins.market->Asks();
        SimLevel syn[kSimDepth];
        int ns = 0;
        // Synthetic levels with no quantity are dropped, and the rest are packed to the front of
        // syn, still best first.
        for (int i = 0; i < kSimDepth; ++i)
            if (synthetic[i].qty > 0) syn[ns++] = synthetic[i];
        SimLevel client[kSimDepth];
        int nc = 0;
        // The book is read in its own iteration order, taking at most kSimDepth levels with live
        // quantity. The merge below treats this order as best first, like the synthetic side.
        auto collect = [&](const auto& book) {
            for (auto it = book.begin(); it != book.end() && nc < kSimDepth; ++it)
                if (it->second.live > 0)
                    client[nc++] = SimLevel{it->second.price, Clamp32(it->second.live)};
        };
        if (bid)
            collect(ins.bids);
        else
            collect(ins.asks);
        SimLevel out[kSimDepth] = {};
        int n = 0, i = 0, j = 0;
        // This is a two-way merge of two best-first lists, cut at kSimDepth. Example, bid side:
        // syn {3700×5, 3699×8}, client {3700×2, 3698×1} gives {3700×7, 3699×8, 3698×1}.
        while (n < kSimDepth && (i < ns || j < nc)) {
            if (j >= nc) {
                out[n++] = syn[i++];
                continue;
            }
            if (i >= ns) {
                out[n++] = client[j++];
                continue;
            }
            // Prices are matched by their Key values, not as raw doubles.
            const int64_t ks = Key(ins, syn[i].price), kc = Key(ins, client[j].price);
            if (ks == kc) {
                // The sum is taken in 64 bits so that two large quantities cannot overflow int
                // before Clamp32.
                int64_t sum = static_cast<int64_t>(syn[i].qty) + client[j].qty;
                out[n++] = SimLevel{syn[i].price, Clamp32(sum)};
                ++i;
                ++j;
            } else if (bid ? ks > kc : ks < kc) {
                out[n++] = syn[i++];
            } else {
                out[n++] = client[j++];
            }
        }
        (bid ? kSimQuotBids : kSimQuotAsks).Put(q, out);
    }
}

}  // namespace kvexsim
