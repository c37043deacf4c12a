// Order entry: an order is checked and booked, then worked (reported, matched,
// rested or cancelled); cancels; finishing what is left of an order.
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

// Checks the entered order and books it without reporting or matching it; Work does that next. The
// checks run in a fixed order and the first failure is the result: account, instrument, exchange,
// quantity, codes, then for a limit order the tick and the limits, then funds or position. On
// success booked is the new order's index and in.OrderID is filled.
SimResult CSimExchange::Impl::Book(const char* investor, int64_t sessionId, stKVEXInputOrder& in,
                                   const SimTime& now, uint32_t& booked)
{
    // The order as entered goes to the journal first; replayed, it is checked
    // and booked (or refused) again the same way.
    if (journal) journal->Order(investor, sessionId, in, now);
    auto ai = accountIndex.find(View(investor));
    if (ai == accountIndex.end()) return kSimLoginFailed;
    const int accIdx = ai->second;
    Account& a = accounts[accIdx];
    const int ii = FindInstrument(View(in.InstrumentID));
    if (ii < 0) return kSimUnknownInstrument;
    InstrumentState& ins = instr[ii];
    const InstrumentConfig& c = *ins.cfg;
    // An empty ExchangeID is accepted; only a given one must equal the instrument's configured
    // exchange.
    if (in.ExchangeID[0] && View(in.ExchangeID) != c.exchange) return kSimWrongExchange;
    if (in.Qty <= 0) return kSimBadQty;
    if ((in.BSFlag != 'B' && in.BSFlag != 'S') ||
        (in.OCFlag != 'O' && in.OCFlag != 'C' && in.OCFlag != 'T') ||
        (in.PriceType != 'L' && in.PriceType != 'M'))
        return kSimBadCode;
    const bool isLimit = in.PriceType == 'L';
    if (isLimit) {
        // isfinite runs first, so a NaN or infinite price is refused as not on a tick instead of
        // reaching the tick arithmetic.
        if (!std::isfinite(in.Price) || !ins.market->OnTick(in.Price)) return kSimPriceNotOnTick;
        if (!ins.market->InLimits(in.Price)) return kSimPriceOutOfLimits;
    }
    // A limit order is valued at its tick, a market order at the limit price
    // of its side.
    const double valuePrice =
        isLimit ? Px(ins, Key(ins, in.Price))
                : (in.BSFlag == 'B' ? ins.market->UpperLimit() : ins.market->LowerLimit());
    // freeze and closePos are indexed by date class, kEarlier or kToday, and stay zero and null
    // for an open order.
    double needMargin = 0, needFee = 0;
    int freeze[2] = {0, 0};
    Position* closePos[2] = {nullptr, nullptr};
    if (in.OCFlag == 'O') {
        needMargin = MarginOf(c, in.BSFlag, valuePrice, in.Qty);
        needFee = FeeOf(c, c.openFee, valuePrice, in.Qty);
        // Written as a negated >= so that a NaN balance or need also refuses. Example: free 10000,
        // margin 9000, fee 1500 gives 10000 >= 10500 false, so kSimNoFunds.
        if (!(FreeBalance(a) >= needMargin + needFee)) return kSimNoFunds;
    } else {
        if (in.OCFlag == 'T' && !ins.closeToday) return kSimCloseTodayNotAllowed;
        // A buy closes a short position and a sell a long one, so the position looked up has the
        // opposite direction.
        const char posDir = in.BSFlag == 'B' ? 'S' : 'B';
        closePos[kEarlier] = FindPos(a, ii, posDir, kEarlier);
        closePos[kToday] = FindPos(a, ii, posDir, kToday);
        // Available is held minus what other working close orders already froze; a missing
        // position counts as 0.
        int64_t avail[2];
        for (int d = 0; d < 2; ++d)
            avail[d] = closePos[d] ? closePos[d]->qty - closePos[d]->frozen : 0;
        if (in.OCFlag == 'T') {
            if (avail[kToday] < in.Qty) return kSimNoPosition;
            freeze[kToday] = in.Qty;
        } else if (ins.closeToday) {
            if (avail[kEarlier] < in.Qty) return kSimNoPosition;
            freeze[kEarlier] = in.Qty;
        } else {
            if (avail[kEarlier] + avail[kToday] < in.Qty) return kSimNoPosition;
            freeze[kEarlier] = static_cast<int>(std::min<int64_t>(avail[kEarlier], in.Qty));
            freeze[kToday] = in.Qty - freeze[kEarlier];
        }
    }

    // Accepted: the order from here on. What may fail (allocations) comes first
    // and undoes itself, so that a failure leaves no trace of the order.
    const uint32_t idx = static_cast<uint32_t>(orders.size());
    std::string ref(View(in.OrderRef));
    // Reserving here lets the push_back at the end not throw after funds and positions were
    // frozen.
    a.orders.reserve(a.orders.size() + 1);
    orders.emplace_back();
    if (!ref.empty()) {
        try {
            // A later order with the same session, account, instrument and OrderRef replaces the
            // earlier one here, so a cancel by reference finds the latest.
            byRef[RefKey{sessionId, accIdx, ii, std::move(ref)}] = idx;
        } catch (...) {
            // Undoes the emplace so that orders.size() is idx again and no half-built order stays.
            orders.pop_back();
            throw;
        }
    }
    // Taken after the byRef insertion, when orders no longer grows in this call.
    OrderState& o = orders.back();
    o.idx = idx;
    o.acc = accIdx;
    o.instr = ii;
    // A market order has key 0; Match never compares it, as its limit check runs only for limit
    // orders.
    o.key = isLimit ? Key(ins, in.Price) : 0;
    o.working = true;
    stKVEXOrder& r = o.rec;
    // Zeroed first, so every member not set below reads as zero.
    std::memset(&r, 0, sizeof r);
    SimCopy(r.InvestorID, a.cfg->id);
    SimCopy(r.TradeDate, tradingDay);
    std::snprintf(r.OrderID, sizeof r.OrderID, "%u", idx + 1);
    SimCopy(r.OrderDate, now.date);
    SimCopy(r.OrderTime, now.time);
    SimCopy(r.InstrumentID, c.id);
    r.BSFlag = in.BSFlag;
    r.OCFlag = in.OCFlag;
    r.PriceType = in.PriceType;
    r.Price = in.Price;
    r.Qty = in.Qty;
    r.QtyLeft = in.Qty;
    r.AvgPrice = 0;
    SimCopy(r.ModifyDate, now.date);
    SimCopy(r.ModifyTime, now.time);
    r.OrderStatus = 'I';
    r.ProfitStopPrice = in.ProfitStopPrice;
    r.LossStopPrice = in.LossStopPrice;
    r.FilledPoints = in.FilledPoints;
    r.Margin = 0;
    r.ConditionType = in.ConditionType;
    r.ConditionMethod = in.ConditionMethod;
    r.ConditionPrice = in.ConditionPrice;
    SimCopy(r.ExchangeID, c.exchange);
    r.SessionID = sessionId;
    SimCopy(r.OrderRef, in.OrderRef);
    SimCopy(r.AccountID, a.cfg->id);
    // OrderSysID is kSysIdBase + idx + 1; Cancel turns it back into the index the same way.
    std::snprintf(r.OrderSysID, sizeof r.OrderSysID, "%lld",
                  static_cast<long long>(kSysIdBase + idx + 1));
    r.RequestID = in.RequestID;
    SimCopy(r.ClientID, in.ClientID);
    SimCopy(r.IPAddress, in.IPAddress);
    SimCopy(r.MacAddress, in.MacAddress);
    SimCopy(r.InvestorUnit, in.InvestorUnit);
    r.TimeCondition = in.TimeCondition;
    r.VolumeCondition = in.VolumeCondition;
    r.OrderSubmitStatus = '3';

    if (in.OCFlag == 'O') {
        // The account's frozen totals and workingOpen count are what Finish takes back when the
        // order ends.
        o.frozenMargin = needMargin;
        o.frozenFee = needFee;
        a.frozenMargin += needMargin;
        a.frozenFee += needFee;
        ++a.workingOpen;
        r.FrozenMargin = needMargin;
    } else {
        // One lot valued at valuePrice times the multiplier; each position's frozenAmount grows by
        // it per frozen lot and Finish subtracts the same product.
        o.unitAmount = valuePrice * c.multiplier;
        for (int d = 0; d < 2; ++d) {
            if (!freeze[d]) continue;
            o.closeFrozen[d] = freeze[d];
            closePos[d]->frozen += freeze[d];
            closePos[d]->frozenAmount += o.unitAmount * freeze[d];
        }
    }
    a.orders.push_back(idx);  // reserved above

    SimCopy(in.OrderID, r.OrderID);  // the entry record has no OrderSysID member
    booked = idx;
    return kSimSuccess;
}

void CSimExchange::Impl::Work(uint32_t booked, const SimTime& now)
{
    if (booked >= orders.size()) return;
    OrderState& o = orders[booked];
    // Working happens once: an unknown index, a finished, resting or partly filled order returns
    // at once.
    if (!o.working || o.resting || o.rec.QtyLeft != o.rec.Qty) return;  // worked already
    // The order is reported as booked before Match produces any fill for it.
    ReportOrder(o);
    Match(o, now);
    // A limit order's remainder rests at its key; a market order's remainder is cancelled.
    if (o.working) {
        if (o.rec.PriceType == 'L')
            Rest(o);
        else
            Finish(o, now);  // a market order's remainder
    }
}

// Cancels the rest of a working order: releases what it froze, reports C and,
// for an open order, the fund.
void CSimExchange::Impl::Finish(OrderState& o, const SimTime& now)
{
    Account& a = accounts[o.acc];
    // Unrest goes first, while QtyLeft still holds what the level's live quantity counted for this
    // order.
    Unrest(o);
    o.working = false;
    stKVEXOrder& r = o.rec;
    const bool opens = r.OCFlag == 'O';
    if (opens) {
        a.frozenMargin -= o.frozenMargin;
        a.frozenFee -= o.frozenFee;
        o.frozenMargin = o.frozenFee = 0;
        // When the last working open order ends, the totals are set to exactly zero so
        // floating-point residue from adding and subtracting does not pile up.
        if (--a.workingOpen == 0) a.frozenMargin = a.frozenFee = 0;
        r.FrozenMargin = 0;
    } else {
        const char posDir = r.BSFlag == 'B' ? 'S' : 'B';
        for (int d = 0; d < 2; ++d) {
            if (!o.closeFrozen[d]) continue;
            // A position that is gone frees nothing, but the order's own closeFrozen is still
            // cleared.
            if (Position* p = FindPos(a, o.instr, posDir, d)) {
                p->frozen -= o.closeFrozen[d];
                p->frozenAmount -= o.unitAmount * o.closeFrozen[d];
                if (p->frozen <= 0) p->frozenAmount = 0;
            }
            o.closeFrozen[d] = 0;
        }
    }
    r.OrderStatus = 'C';
    SimCopy(r.ModifyDate, now.date);
    SimCopy(r.ModifyTime, now.time);
    ReportOrder(o);
    // Only open orders changed the account's frozen margin and fee, so only they report the fund.
    if (opens) ReportFund(a);
}

// Finds the order by OrderSysID when given, else by InstrumentID and OrderRef under the request's
// SessionID, then cancels what is left of it.
SimResult CSimExchange::Impl::Cancel(const char* investor, stKVEXOrderCancelReq& req,
                                     const SimTime& now)
{
    auto ai = accountIndex.find(View(investor));
    if (ai == accountIndex.end()) return kSimLoginFailed;
    const int accIdx = ai->second;
    OrderState* o = nullptr;
    if (req.OrderSysID[0]) {
        std::string_view id = View(req.OrderSysID);
        // Only a 12-digit decimal id is accepted. For the order at index 4 the id is kSysIdBase +
        // 5, and n - kSysIdBase = 5 leads to orders[4].
        if (id.size() != 12) return kSimOrderNotFound;
        int64_t n = 0;
        for (char ch : id) {
            if (ch < '0' || ch > '9') return kSimOrderNotFound;
            n = n * 10 + (ch - '0');
        }
        n -= kSysIdBase;
        if (n < 1 || n > static_cast<int64_t>(orders.size())) return kSimOrderNotFound;
        o = &orders[static_cast<size_t>(n - 1)];
    } else {
        const int ii = FindInstrument(View(req.InstrumentID));
        if (ii < 0 || !req.OrderRef[0]) return kSimOrderNotFound;
        auto it = byRef.find(RefKey{req.SessionID, accIdx, ii, std::string(View(req.OrderRef))});
        if (it == byRef.end()) return kSimOrderNotFound;
        o = &orders[it->second];
    }
    // An order of another account answers not found, as an unknown one does.
    if (o->acc != accIdx) return kSimOrderNotFound;
    if (!o->working) return kSimOrderFinished;
    // Both ids are written back into the request for the caller.
    SimCopy(req.OrderID, o->rec.OrderID);
    SimCopy(req.OrderSysID, o->rec.OrderSysID);
    Finish(*o, now);
    return kSimSuccess;
}

}  // namespace kvexsim
