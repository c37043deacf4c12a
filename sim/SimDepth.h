// Depth levels, for the market's synthetic depth and the engine's merge of
// clients' resting orders into it: a level, the number of levels a side, and
// the one map from a level's position to the members of the quote record that
// carry it.
#ifndef SIM_SIMDEPTH_H
#define SIM_SIMDEPTH_H

#include <cstdint>

#include "trade/KVEXFieldDefine.h"

namespace kvexsim {

const int kSimDepth = 10;

struct SimLevel {
    double price;  // 0 with qty 0: no level
    int qty;
};

// The members of one side of a quote, best level first.
struct SimQuotSide {
    double stKVEXQuot::*price[kSimDepth];
    int32_t stKVEXQuot::*qty[kSimDepth];

    // Writes levels (kSimDepth of them) into the side.
    void Put(stKVEXQuot& quot, const SimLevel* levels) const
    {
        for (int i = 0; i < kSimDepth; ++i) {
            quot.*price[i] = levels[i].price;
            quot.*qty[i] = levels[i].qty;
        }
    }
};

#define SIM_DEPTH_MEMBERS_(Side, Member) \
    { \
        &stKVEXQuot::Side##Member, &stKVEXQuot::Side##Member##2, &stKVEXQuot::Side##Member##3, \
            &stKVEXQuot::Side##Member##4, &stKVEXQuot::Side##Member##5, \
            &stKVEXQuot::Side##Member##6, &stKVEXQuot::Side##Member##7, \
            &stKVEXQuot::Side##Member##8, &stKVEXQuot::Side##Member##9, \
            &stKVEXQuot::Side##Member##10 \
    }
inline const SimQuotSide kSimQuotBids = {SIM_DEPTH_MEMBERS_(Bid, Price),
                                         SIM_DEPTH_MEMBERS_(Bid, Qty)};
inline const SimQuotSide kSimQuotAsks = {SIM_DEPTH_MEMBERS_(Ask, Price),
                                         SIM_DEPTH_MEMBERS_(Ask, Qty)};
#undef SIM_DEPTH_MEMBERS_

}  // namespace kvexsim

#endif
