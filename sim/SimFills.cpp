// One fill of an order: the position and its lots, the money frozen and
// released, the trade record, and the reports that follow.
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

// Books one fill of qty at price for order o in place. An open fill adds a new lot to today's
// position on the order's side and releases part of the order's frozen margin and fee. A close
// fill uses up the opposite position's lots, oldest first, and releases frozen close quantity.
// Then the order's totals and status are updated, a trade is appended to the account, and the
// trade, order, position and fund reports are queued in that order.
void CSimExchange::Impl::Fill(OrderState& o, double price, int qty, const char* matchId,
                              const SimTime& now)
{
    Account& a = accounts[o.acc];
    InstrumentState& ins = instr[o.instr];
    const InstrumentConfig& c = *ins.cfg;
    const double mult = c.multiplier;
    stKVEXOrder& r = o.rec;
    Position* pos = nullptr;
    double feeRate = 0, fee = 0, margin = 0;
    // Opens always go to today's position, and the lot's base starts at the fill price.
    if (r.OCFlag == 'O') {
        pos = &GetPos(a, o.instr, r.BSFlag, kToday);
        feeRate = c.openFee;
        fee = FeeOf(c, feeRate, price, qty);
        margin = MarginOf(c, r.BSFlag, price, qty);
        Lot lot;
        lot.price = lot.base = price;
        lot.qty = lot.left = qty;
        lot.margin = margin;
        lot.fee = fee;
        SimCopy(lot.matchId, matchId);
        SimCopy(lot.orderId, r.OrderID);
        SimCopy(lot.createDate, now.date);
        SimCopy(lot.createTime, now.time);
        SimCopy(lot.createTradeDate, tradingDay);
        SimCopy(lot.investorUnit, r.InvestorUnit);
        pos->lots.push_back(lot);
        pos->qty += qty;
        pos->sumOpen += price * qty;
        pos->sumBase += price * qty;
        pos->margin += margin;
        pos->openVolume += qty;
        pos->openAmount += price * qty * mult;
        // Release the frozen money of the filled part (all of it on the last fill).
        double relMargin = o.frozenMargin, relFee = o.frozenFee;
        // The release is proportional. With 300 frozen and QtyLeft 3, a fill of 1 releases 100. A
        // later fill of 2 equals QtyLeft and releases the remaining 200, so nothing is left frozen
        // on the order.
        if (qty < r.QtyLeft) {
            relMargin = o.frozenMargin * qty / r.QtyLeft;
            relFee = o.frozenFee * qty / r.QtyLeft;
        }
        o.frozenMargin -= relMargin;
        o.frozenFee -= relFee;
        a.frozenMargin -= relMargin;
        a.frozenFee -= relFee;
        r.Margin += margin;
        r.FrozenMargin = o.frozenMargin;
    } else {
        // The earlier bucket is used while it still holds frozen quantity. MaxFill makes the same
        // choice and caps qty to that bucket, so one fill never spans both date classes.
        const int d = o.closeFrozen[kEarlier] > 0 ? kEarlier : kToday;
        // A buy closes a short position and a sell closes a long one.
        const char posDir = r.BSFlag == 'B' ? 'S' : 'B';
        pos = FindPos(a, o.instr, posDir, d);
        if (!pos) return;  // cannot happen: the quantity was frozen on it
        feeRate = d == kToday ? c.closeTodayFee : c.closeFee;
        fee = FeeOf(c, feeRate, price, qty);
        int remaining = qty;
        // Closing 4 against lots with 2 and 3 left takes all of the first lot (its whole margin,
        // then it leaves the deque) and 2 of the second (two thirds of its margin).
        while (remaining > 0 && !pos->lots.empty()) {
            Lot& l = pos->lots.front();
            const int take = std::min(l.left, remaining);
            const double m = take == l.left ? l.margin : l.margin * take / l.left;
            const double sign = posDir == 'B' ? 1 : -1;
            // A long lot opened at 100 and closed at 105 with take 2 and multiplier 10 gives pl
            // 100; the sign flips for a short. plDate is the same measure against base.
            const double pl = sign * (price - l.price) * take * mult;
            const double plDate = sign * (price - l.base) * take * mult;
            l.margin -= m;
            margin += m;
            l.closedPL += pl;
            l.closeByDate += plDate;
            l.closeVolume += take;
            l.closeAmount += price * take * mult;
            l.closePrice = price;
            SimCopy(l.closeDate, now.date);
            SimCopy(l.closeTime, now.time);
            pos->sumOpen -= l.price * take;
            pos->sumBase -= l.base * take;
            pos->closedPL += pl;
            pos->closeByDate += plDate;
            l.left -= take;
            remaining -= take;
            if (l.left == 0) pos->lots.pop_front();
        }
        pos->qty -= qty;
        pos->margin -= margin;
        pos->closeVolume += qty;
        pos->closeAmount += price * qty * mult;
        pos->frozen -= qty;
        pos->frozenAmount -= o.unitAmount * qty;
        o.closeFrozen[d] -= qty;
        // An emptied position gets its sums set to zero so that floating-point residue does not
        // linger.
        if (pos->qty <= 0 || pos->lots.empty()) pos->sumOpen = pos->sumBase = pos->margin = 0;
        if (pos->frozen <= 0) pos->frozenAmount = 0;
    }
    pos->fee += fee;

    r.QtyLeft -= qty;
    o.filledQty += qty;
    o.filledAmount += price * qty;
    // The weighted fill price excludes the multiplier: 2 at 100 then 1 at 103 give 101.
    r.AvgPrice = o.filledAmount / static_cast<double>(o.filledQty);
    SimCopy(r.ModifyDate, now.date);
    SimCopy(r.ModifyTime, now.time);
    if (r.QtyLeft <= 0) {
        r.OrderStatus = 'F';
        o.working = false;
        // Once no open order of the account is working, its frozen totals become exactly zero,
        // which clears the residue left by the proportional releases.
        if (r.OCFlag == 'O' && --a.workingOpen == 0) a.frozenMargin = a.frozenFee = 0;
    }

    a.trades.emplace_back();
    stKVEXTrade& t = a.trades.back();
    std::memset(&t, 0, sizeof t);
    SimCopy(t.InvestorID, a.cfg->id);
    SimCopy(t.TradeDate, tradingDay);
    SimCopy(t.MatchID, matchId);
    SimCopy(t.OrderID, r.OrderID);
    SimCopy(t.InstrumentID, c.id);
    t.BSFlag = r.BSFlag;
    t.OCFlag = r.OCFlag;
    t.Price = price;
    t.Qty = qty;
    SimCopy(t.MatchDate, now.date);
    SimCopy(t.MatchTime, now.time);
    t.FeeRate = feeRate;
    t.Margin = margin;
    SimCopy(t.ExchangeID, c.exchange);
    SimCopy(t.AccountID, a.cfg->id);
    SimCopy(t.OrderSysID, r.OrderSysID);
    SimCopy(t.OrderRef, r.OrderRef);
    SimCopy(t.ClientID, r.ClientID);
    SimCopy(t.InvestorUnit, r.InvestorUnit);

    // These calls only queue reports; the sink receives them when Deliver runs.
    ReportTrade(o.acc, t);
    ReportOrder(o);
    ReportPosi(a, *pos);
    ReportFund(a);
}

}  // namespace kvexsim
