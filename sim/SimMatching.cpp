// Matching: an incoming order against the clients' book and the synthetic
// depth, resting what is left, and the book crossed by the moving market.
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

namespace {

// The best synthetic level of one side (asks for a buyer, bids for a seller):
// the first with a quantity, or null when the side is empty.
const SimLevel* BestSynthetic(const CSimMarket& market, bool buy)
{
    const SimLevel* side = buy ? market.Asks() : market.Bids();
    for (int i = 0; i < kSimDepth; ++i)
        if (side[i].qty > 0) return &side[i];
    return nullptr;
}

}  // namespace

// Fills o against the client orders of one level in time order; false when
// nothing was filled.
bool CSimExchange::Impl::MatchLevel(OrderState& o, Level& lv, const SimTime& now)
{
    InstrumentState& ins = instr[o.instr];
    bool filled = false;
    while (o.working && lv.head < lv.q.size()) {
        OrderState& rest = orders[lv.q[lv.head]];
        if (!rest.working) {
            ++lv.head;
            continue;
        }
        const int qty = std::min(MaxFill(o), MaxFill(rest));
        if (qty <= 0) break;  // cannot happen for working orders
        const double price = Px(ins, rest.key);
        char matchId[31];
        NextMatchId(matchId);
        Fill(o, price, qty, matchId, now);
        Fill(rest, price, qty, matchId, now);
        lv.live -= qty;
        if (!rest.working) {
            rest.resting = false;
            ++lv.head;
        }
        const bool opens = o.rec.OCFlag == 'O', restOpens = rest.rec.OCFlag == 'O';
        const int oi = opens && restOpens ? qty : (!opens && !restOpens ? -qty : 0);
        RecordTrade(ins, price, qty, o.rec.BSFlag, oi, now);
        filled = true;
    }
    return filled;
}

void CSimExchange::Impl::Match(OrderState& o, const SimTime& now)
{
    InstrumentState& ins = instr[o.instr];
    const bool buy = o.rec.BSFlag == 'B';
    const bool isLimit = o.rec.PriceType == 'L';
    while (o.working) {
        // Best client level on the other side.
        Level* lv = nullptr;
        int64_t clientKey = 0;
        if (buy) {
            while (!ins.asks.empty() && ins.asks.begin()->second.live <= 0)
                ins.asks.erase(ins.asks.begin());
            if (!ins.asks.empty()) {
                lv = &ins.asks.begin()->second;
                clientKey = ins.asks.begin()->first;
            }
        } else {
            while (!ins.bids.empty() && ins.bids.begin()->second.live <= 0)
                ins.bids.erase(ins.bids.begin());
            if (!ins.bids.empty()) {
                lv = &ins.bids.begin()->second;
                clientKey = ins.bids.begin()->first;
            }
        }
        // Best synthetic level on the other side.
        const SimLevel* syn = BestSynthetic(*ins.market, buy);
        const int64_t synKey = syn ? Key(ins, syn->price) : 0;
        if (!lv && !syn) break;
        bool useClient;
        if (lv && syn)
            useClient = buy ? clientKey <= synKey : clientKey >= synKey;
        else
            useClient = lv != nullptr;
        const int64_t bestKey = useClient ? clientKey : synKey;
        if (isLimit && (buy ? bestKey > o.key : bestKey < o.key)) break;
        if (useClient) {
            const bool filled = MatchLevel(o, *lv, now);
            const bool emptied = lv->head >= lv->q.size() || lv->live <= 0;
            if (emptied) {
                if (buy)
                    ins.asks.erase(ins.asks.begin());
                else
                    ins.bids.erase(ins.bids.begin());
            }
            if (!filled && !emptied) break;  // no progress: never spin
            continue;
        }
        const double price = syn->price;
        const int want = MaxFill(o);
        const int got = ins.market->Take(buy ? 'S' : 'B', price, want);
        if (got <= 0) break;  // the market would not give it: stop rather than spin
        char matchId[31];
        NextMatchId(matchId);
        Fill(o, price, got, matchId, now);
        RecordTrade(ins, price, got, o.rec.BSFlag, o.rec.OCFlag == 'O' ? got : -got, now);
    }
}

void CSimExchange::Impl::Rest(OrderState& o)
{
    InstrumentState& ins = instr[o.instr];
    Level& lv = o.rec.BSFlag == 'B' ? ins.bids[o.key] : ins.asks[o.key];
    if (lv.q.empty()) lv.price = Px(ins, o.key);
    lv.q.push_back(o.idx);
    lv.live += o.rec.QtyLeft;
    o.resting = true;
}

void CSimExchange::Impl::Unrest(OrderState& o)
{
    if (!o.resting) return;
    InstrumentState& ins = instr[o.instr];
    if (o.rec.BSFlag == 'B') {
        auto it = ins.bids.find(o.key);
        if (it != ins.bids.end() && (it->second.live -= o.rec.QtyLeft) <= 0) ins.bids.erase(it);
    } else {
        auto it = ins.asks.find(o.key);
        if (it != ins.asks.end() && (it->second.live -= o.rec.QtyLeft) <= 0) ins.asks.erase(it);
    }
    o.resting = false;
}

// Fills the resting client orders that the synthetic depth crosses, at their
// own prices.
void CSimExchange::Impl::Cross(int instrIdx, const SimTime& now)
{
    InstrumentState& ins = instr[instrIdx];
    for (int side = 0; side < 2; ++side) {
        const bool buy = side == 0;  // resting client buys against synthetic asks
        for (;;) {
            Level* lv = nullptr;
            int64_t key = 0;
            if (buy) {
                if (ins.bids.empty()) break;
                lv = &ins.bids.begin()->second;
                key = ins.bids.begin()->first;
            } else {
                if (ins.asks.empty()) break;
                lv = &ins.asks.begin()->second;
                key = ins.asks.begin()->first;
            }
            while (lv->head < lv->q.size() && lv->live > 0) {
                OrderState& o = orders[lv->q[lv->head]];
                if (!o.working) {
                    ++lv->head;
                    continue;
                }
                // Best synthetic level the order reaches.
                const SimLevel* syn = BestSynthetic(*ins.market, buy);
                if (!syn) break;
                const int64_t synKey = Key(ins, syn->price);
                if (buy ? synKey > key : synKey < key) break;
                const int got = ins.market->Take(buy ? 'S' : 'B', syn->price, MaxFill(o));
                if (got <= 0) break;
                const double price = Px(ins, o.key);
                char matchId[31];
                NextMatchId(matchId);
                Fill(o, price, got, matchId, now);
                lv->live -= got;
                if (!o.working) {
                    o.resting = false;
                    ++lv->head;
                }
                RecordTrade(ins, price, got, buy ? 'S' : 'B', o.rec.OCFlag == 'O' ? got : -got,
                            now);
            }
            const bool empty = lv->head >= lv->q.size() || lv->live <= 0;
            if (empty) {
                if (buy)
                    ins.bids.erase(ins.bids.begin());
                else
                    ins.asks.erase(ins.asks.begin());
                continue;
            }
            break;  // the best level is left and not crossed any more
        }
    }
}

}  // namespace kvexsim
