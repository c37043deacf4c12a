// Position, position-detail and fund records of an account.
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

// Builds one position record from one Position; each Position holds a single direction and date
// class.
void CSimExchange::Impl::MakePosi(const Account& a, const Position& p, stKVEXPosi& r) const
{
    std::memset(&r, 0, sizeof r);
    const InstrumentConfig& c = *instr[p.instr].cfg;
    const double mult = c.multiplier;
    SimCopy(r.TradeDate, tradingDay);
    SimCopy(r.InvestorID, a.cfg->id);
    SimCopy(r.ExchangeID, c.exchange);
    SimCopy(r.InstrumentID, c.id);
    r.BSFlag = p.dir;
    // Average open price is sumOpen over qty, 0 when nothing is held. Example: sumOpen 7500 with
    // qty 2 gives 3750.
    r.Price = p.qty > 0 ? p.sumOpen / static_cast<double>(p.qty) : 0;
    r.Qty = Clamp32(p.qty);
    // A position is all today's or all earlier, so the today members carry either the whole amount
    // or 0.
    r.TodayQty = p.dateClass == kToday ? Clamp32(p.qty) : 0;
    r.QtyFrozen = Clamp32(p.frozen);
    r.TodayQtyFrozen = p.dateClass == kToday ? Clamp32(p.frozen) : 0;
    r.PreQty = Clamp32(p.preQty);
    // Only earlier positions carry the previous settlement as PrePrice.
    r.PrePrice = p.dateClass == kEarlier ? c.preSettle : 0;
    r.ClosedPL = p.closedPL;
    r.FloatingPL = FloatingPL(p);
    r.Margin = p.margin;
    r.Fee = p.fee;
    r.Cost = p.sumBase * mult;
    r.PreCost = p.preCost;
    // '1' marks today's positions, '2' earlier ones.
    r.PositionDate = p.dateClass == kToday ? '1' : '2';
    // Closing a long takes sell orders, closing a short buy orders.
    if (p.dir == 'B') {
        r.ShortFrozen = Clamp32(p.frozen);
        r.ShortFrozenAmount = p.frozenAmount;
    } else {
        r.LongFrozen = Clamp32(p.frozen);
        r.LongFrozenAmount = p.frozenAmount;
    }
    r.OpenVolume = Clamp32(p.openVolume);
    r.CloseVolume = Clamp32(p.closeVolume);
    r.OpenAmount = p.openAmount;
    r.CloseAmount = p.closeAmount;
    r.PreMargin = p.preMargin;
    r.PreSettle = c.preSettle;
    r.SettlePrice = 0;
    r.OpenCost = p.sumOpen * mult;
    r.CloseProfitByDate = p.closeByDate;
    r.CloseProfitByTrade = p.closedPL;
    r.MarginRateType = c.marginType;
    r.MarginRate = p.dir == 'B' ? c.longMarginRate : c.shortMarginRate;
}

// Builds one record per lot; its profits are valued at the market's mark price.
void CSimExchange::Impl::MakeDetail(const Account& a, const Position& p, const Lot& l,
                                    stKVEXPosiDetail& r) const
{
    std::memset(&r, 0, sizeof r);
    const InstrumentState& in = instr[p.instr];
    const InstrumentConfig& c = *in.cfg;
    const double mult = c.multiplier;
    const double mark = in.market->MarkPrice();
    // Shorts gain when the price falls, hence the sign.
    const double sign = p.dir == 'B' ? 1 : -1;
    SimCopy(r.TradeDate, tradingDay);
    SimCopy(r.MatchID, l.matchId);
    SimCopy(r.OrderID, l.orderId);
    SimCopy(r.InvestorID, a.cfg->id);
    SimCopy(r.InstrumentID, c.id);
    r.BSFlag = p.dir;
    r.Price = l.price;
    r.Qty = l.qty;
    r.QtyLeft = l.left;
    SimCopy(r.InvestorName, a.cfg->name);
    // By trade measures from the lot's open price, by date from its base. Example: short lot at
    // 3800, mark 3750, 2 left, multiplier 10 gives -1 * -50 * 2 * 10 = 1000.
    r.PositionProfitByTrade = sign * (mark - l.price) * l.left * mult;
    r.PositionProfitByDate = sign * (mark - l.base) * l.left * mult;
    r.FloatingPL = r.PositionProfitByTrade;
    r.ClosedPL = l.closedPL;
    r.Fee = l.fee;
    r.Margin = l.margin;
    SimCopy(r.CreateDate, l.createDate);
    SimCopy(r.CreateTime, l.createTime);
    SimCopy(r.CloseDate, l.closeDate);
    SimCopy(r.CloseTime, l.closeTime);
    r.ClosePrice = l.closePrice;
    SimCopy(r.ExchangeID, c.exchange);
    r.CreatePrice = l.price;
    SimCopy(r.CreateTradeDate, l.createTradeDate);
    // Only lots of earlier positions report their quantity as carried over.
    r.PreQtyLeft = p.dateClass == kEarlier ? l.qty : 0;
    r.CloseProfitByDate = l.closeByDate;
    r.CloseProfitByTrade = l.closedPL;
    r.MarginRateType = c.marginType;
    r.MarginRate = p.dir == 'B' ? c.longMarginRate : c.shortMarginRate;
    r.PreSettle = c.preSettle;
    r.CloseVolume = l.closeVolume;
    r.CloseAmount = l.closeAmount;
    SimCopy(r.InvestorUnit, l.investorUnit);
}

// Sums every entry of a.positions, not only those in a slot.
void CSimExchange::Impl::MakeFund(const Account& a, stKVEXFund& r) const
{
    std::memset(&r, 0, sizeof r);
    double margin = 0, fee = 0, closedPL = 0, floating = 0;
    for (const Position& p : a.positions) {
        margin += p.margin;
        fee += p.fee;
        closedPL += p.closedPL;
        floating += FloatingPL(p);
    }
    SimCopy(r.TradeDate, tradingDay);
    SimCopy(r.InvestorID, a.cfg->id);
    // The configured balance is the starting point of the day.
    r.LastBalance = a.cfg->balance;
    r.Margin = margin;
    r.FrozenMargin = a.frozenMargin;
    r.Fee = fee;
    r.FeeFrozen = a.frozenFee;
    r.ClosedPL = closedPL;
    r.FloatingPL = floating;
    r.ProfitLoss = fee;
    r.FrozenBalance = a.frozenMargin + a.frozenFee;
    // Example: balance 100000, closed 500, floating -200, fee 30, margin 20000, frozen margin
    // 5000, frozen fee 10 gives 75260.
    r.FreeBalance =
        a.cfg->balance + closedPL + floating - fee - margin - a.frozenMargin - a.frozenFee;
    SimCopy(r.InvestorName, a.cfg->name);
    r.PreMargin = a.preMargin;
}

}  // namespace kvexsim
