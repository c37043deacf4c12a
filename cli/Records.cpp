/*
 * Lists, once per record kind, the columns the program prints. Each column pairs a table title
 * with a JSON key, a function that turns a record into a Cell, and a width for streamed tables.
 * Each list is a function-local static built on first use and returned by reference, so callers
 * share one copy. QuoteJson widens the quote columns with all five book levels. OrderRow and
 * TradeRow turn orders and trades into EventRow values so both print through EventColumns.
 */
#include "cli/Records.h"

#include "cli/Text.h"

namespace zenka {

namespace {

// Columns are built from small capture-free lambdas: R is the record type.
#define ZK_TEXT(R, member) [](const R& r) { return TextCell(Utf8(r.member)); }
// A lambda with no captures converts to the plain function pointer that Column::get holds. ZK_TEXT
// passes the field through Utf8 first, while numeric fields go in as they are.
#define ZK_INT(R, member) [](const R& r) { return IntCell(r.member); }
#define ZK_PRICE(R, member) [](const R& r) { return PriceCell(r.member); }
#define ZK_MONEY(R, member) [](const R& r) { return MoneyCell(r.member); }
// ZK_WORD shows a code field through a word table, so an unknown code still prints as its own
// character.
#define ZK_WORD(R, table, member) [](const R& r) { return TextCell(Word(table, r.member)); }

}  // namespace

const std::vector<Column<CZenkaOrvuOrderField>>& OrderColumns()
{
    using R = CZenkaOrvuOrderField;
    // The offset column's JSON key is Offset, although the value read is the first character of
    // OffsetFlags.
    static const std::vector<Column<R>> columns = {
        {"Order", "OrderSysID", ZK_TEXT(R, OrderSysID), 12},
        {"Ref", "OrderRef", ZK_TEXT(R, OrderRef), 3},
        {"Instrument", "InstrumentID", ZK_TEXT(R, InstrumentID), 10},
        {"Exchange", "ExchangeID", ZK_TEXT(R, ExchangeID), 8},
        {"Side", "Direction", ZK_WORD(R, kDirectionWords, Direction), 4},
        {"Offset", "Offset", ZK_WORD(R, kOffsetWords, OffsetFlags[0]), 6},
        {"Type", "PriceType", ZK_WORD(R, kPriceTypeWords, PriceType), 6},
        {"Price", "LimitPrice", ZK_PRICE(R, LimitPrice), 8},
        {"Qty", "Volume", ZK_INT(R, Volume), 4},
        {"Traded", "VolumeTraded", ZK_INT(R, VolumeTraded), 6},
        {"Left", "VolumeLeft", ZK_INT(R, VolumeLeft), 4},
        {"Status", "OrderStatus", ZK_WORD(R, kOrderStatusWords, OrderStatus), 9},
        {"Time", "InsertTime", ZK_TEXT(R, InsertTime), 8},
        {"Message", "StatusMsg", ZK_TEXT(R, StatusMsg), 8},
    };
    return columns;
}

const std::vector<Column<CZenkaOrvuTradeField>>& TradeColumns()
{
    using R = CZenkaOrvuTradeField;
    // Orders and trades share titles such as Order, Side and Offset, so their tables read alike.
    static const std::vector<Column<R>> columns = {
        {"Trade", "MatchID", ZK_TEXT(R, MatchID), 8},
        {"Order", "OrderSysID", ZK_TEXT(R, OrderSysID), 12},
        {"Instrument", "InstrumentID", ZK_TEXT(R, InstrumentID), 10},
        {"Exchange", "ExchangeID", ZK_TEXT(R, ExchangeID), 8},
        {"Side", "Direction", ZK_WORD(R, kDirectionWords, Direction), 4},
        {"Offset", "Offset", ZK_WORD(R, kOffsetWords, OffsetFlag), 6},
        {"Price", "Price", ZK_PRICE(R, Price), 8},
        {"Qty", "Volume", ZK_INT(R, Volume), 4},
        {"Date", "MatchDate", ZK_TEXT(R, MatchDate), 8},
        {"Time", "MatchTime", ZK_TEXT(R, MatchTime), 8},
    };
    return columns;
}

const std::vector<Column<CZenkaOrvuInvestorPositionField>>& PositionColumns()
{
    using R = CZenkaOrvuInvestorPositionField;
    // Yesterday's quantity goes out under the key PreQty. Money columns use MoneyCell, which has
    // no unset case, while counts use IntCell.
    static const std::vector<Column<R>> columns = {
        {"Instrument", "InstrumentID", ZK_TEXT(R, InstrumentID), 10},
        {"Exchange", "ExchangeID", ZK_TEXT(R, ExchangeID), 8},
        {"Side", "PositionDirection", ZK_WORD(R, kPositionDirectionWords, PositionDirection), 5},
        {"Date", "PositionDate", ZK_WORD(R, kPositionDateWords, PositionDate), 7},
        {"Qty", "Qty", ZK_INT(R, Qty), 4},
        {"Today", "TodayQty", ZK_INT(R, TodayQty), 5},
        {"Yesterday", "PreQty", ZK_INT(R, PreQty), 5},
        {"Open cost", "OpenCost", ZK_MONEY(R, OpenCost), 12},
        {"Margin", "Margin", ZK_MONEY(R, Margin), 12},
        {"Float P/L", "FloatingPL", ZK_MONEY(R, FloatingPL), 10},
        {"Closed P/L", "ClosedPL", ZK_MONEY(R, ClosedPL), 10},
    };
    return columns;
}

const std::vector<Column<CZenkaOrvuTradingAccountField>>& FundColumns()
{
    using R = CZenkaOrvuTradingAccountField;
    static const std::vector<Column<R>> columns = {
        {"Account", "AccountID", ZK_TEXT(R, AccountID), 8},
        {"Trading day", "TradingDay", ZK_TEXT(R, TradingDay), 8},
        {"Currency", "CurrencyID", ZK_TEXT(R, CurrencyID), 3},
        {"Previous balance", "LastBalance", ZK_MONEY(R, LastBalance), 14},
        {"Deposits", "InAmount", ZK_MONEY(R, InAmount), 14},
        {"Withdrawals", "OutAmount", ZK_MONEY(R, OutAmount), 14},
        // The day's opening balance with deposits, withdrawals, profit and
        // loss and fees: what the account is worth now.
        {"Equity", "Equity",
         [](const R& r) {
             // Worked example: previous balance 1000, deposits 200, withdrawals 100, closed 50,
             // floating -30 and fee 5 give 1000+200-100+50-30-5 = 1115. The key Equity holds this
             // sum, not a field of the record.
             return MoneyCell(r.LastBalance + r.InAmount - r.OutAmount + r.ClosedPL + r.FloatingPL -
                              r.Fee);
         },
         14},
        {"Available", "FreeBalance", ZK_MONEY(R, FreeBalance), 14},
        {"Margin", "Margin", ZK_MONEY(R, Margin), 14},
        {"Frozen margin", "FrozenMargin", ZK_MONEY(R, FrozenMargin), 14},
        {"Frozen cash", "FrozenCash", ZK_MONEY(R, FrozenCash), 14},
        {"Frozen fee", "FeeFrozen", ZK_MONEY(R, FeeFrozen), 14},
        {"Fee", "Fee", ZK_MONEY(R, Fee), 14},
        {"Closed P/L", "ClosedPL", ZK_MONEY(R, ClosedPL), 14},
        {"Float P/L", "FloatingPL", ZK_MONEY(R, FloatingPL), 14},
    };
    return columns;
}

const std::vector<Column<CZenkaOrvuInstrumentField>>& InstrumentColumns()
{
    using R = CZenkaOrvuInstrumentField;
    // Tick and margin rate go through PriceCell, so an unset value prints as "-" and goes to JSON
    // as null, like a price.
    static const std::vector<Column<R>> columns = {
        {"Instrument", "InstrumentID", ZK_TEXT(R, InstrumentID), 10},
        {"Exchange", "ExchangeID", ZK_TEXT(R, ExchangeID), 8},
        {"Name", "InstrumentName", ZK_TEXT(R, InstrumentName), 12},
        {"Product", "ProductID", ZK_TEXT(R, ProductID), 7},
        {"Class", "ProductClass", ZK_WORD(R, kProductClassWords, ProductClass), 7},
        {"Unit", "TradeUnit", ZK_INT(R, TradeUnit), 4},
        {"Tick", "MinMovement", ZK_PRICE(R, MinMovement), 4},
        {"Margin", "LongMarginRate", ZK_PRICE(R, LongMarginRate), 6},
        {"Expires", "ExpiredDate", ZK_TEXT(R, ExpiredDate), 8},
        {"Underlying", "UnderlyingInstrID", ZK_TEXT(R, UnderlyingInstrID), 10},
    };
    return columns;
}

const std::vector<Column<CZenkaOrvuDepthMarketDataField>>& QuoteColumns()
{
    using R = CZenkaOrvuDepthMarketDataField;
    static const std::vector<Column<R>> columns = {
        {"Instrument", "InstrumentID", ZK_TEXT(R, InstrumentID), 12},
        {"Exchange", "ExchangeID", ZK_TEXT(R, ExchangeID), 8},
        {"Last", "LastPrice", ZK_PRICE(R, LastPrice), 9},
        {"Change", "Change",
         [](const R& r) {
             // Without both prices, or with a zero previous settlement, the column falls back to
             // the cell of the last price itself.
             if (IsUnsetPrice(r.LastPrice) || IsUnsetPrice(r.PreSettlementPrice) ||
                 r.PreSettlementPrice == 0)
                 return PriceCell(r.LastPrice);
             // Example: a last price of 3850 and a previous settlement of 3800 give 50, shown with
             // a leading "+" because the last is higher. The JSON value stays the number 50
             // without a sign.
             Cell c = PriceCell(r.LastPrice - r.PreSettlementPrice);
             if (r.LastPrice > r.PreSettlementPrice) c.text = "+" + c.text;
             return c;
         },
         8},
        {"Bid", "BidPrice1", ZK_PRICE(R, BidPrice1), 9},
        {"Bid qty", "BidVolume1", ZK_INT(R, BidVolume1), 7},
        {"Ask", "AskPrice1", ZK_PRICE(R, AskPrice1), 9},
        {"Ask qty", "AskVolume1", ZK_INT(R, AskVolume1), 7},
        {"Volume", "Volume", ZK_INT(R, Volume), 9},
        {"Open int", "OpenInterest", ZK_PRICE(R, OpenInterest), 9},
        {"High", "HighestPrice", ZK_PRICE(R, HighestPrice), 9},
        {"Low", "LowestPrice", ZK_PRICE(R, LowestPrice), 9},
        {"Time", "UpdateTime", ZK_TEXT(R, UpdateTime), 8},
    };
    return columns;
}

Json QuoteJson(const CZenkaOrvuDepthMarketDataField& q)
{
    // Starting from the column object keeps the table's keys first. Assigning BidPrice1 and the
    // other level-1 keys that already exist changes their values in place in the ordered object,
    // and new keys go after them.
    Json o = ToJson(QuoteColumns(), q);
    const double bid[5] = {q.BidPrice1, q.BidPrice2, q.BidPrice3, q.BidPrice4, q.BidPrice5};
    const int bidQty[5] = {q.BidVolume1, q.BidVolume2, q.BidVolume3, q.BidVolume4, q.BidVolume5};
    const double ask[5] = {q.AskPrice1, q.AskPrice2, q.AskPrice3, q.AskPrice4, q.AskPrice5};
    const int askQty[5] = {q.AskVolume1, q.AskVolume2, q.AskVolume3, q.AskVolume4, q.AskVolume5};
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        // Prices go through PriceCell for the same null handling as the table, while volumes are
        // stored as plain integers.
        o["BidPrice" + n] = PriceCell(bid[i]).json;
        o["BidVolume" + n] = bidQty[i];
        o["AskPrice" + n] = PriceCell(ask[i]).json;
        o["AskVolume" + n] = askQty[i];
    }
    o["UpperLimitPrice"] = PriceCell(q.UpperLimitPrice).json;
    o["LowerLimitPrice"] = PriceCell(q.LowerLimitPrice).json;
    // UpdateDate is added here and is not one of the quote columns.
    o["UpdateDate"] = Utf8(q.UpdateDate);
    return o;
}

EventRow OrderRow(const CZenkaOrvuOrderField& o)
{
    EventRow e;
    // An empty UpdateTime falls back to InsertTime.
    e.time = Utf8(o.UpdateTime[0] ? o.UpdateTime : o.InsertTime);
    e.event = "order";
    e.order = Utf8(o.OrderSysID);
    e.instrument = Utf8(o.InstrumentID);
    e.side = Word(kDirectionWords, o.Direction);
    e.offset = Word(kOffsetWords, o.OffsetFlags[0]);
    // A PriceType of '1', which kPriceTypeWords shows as market, is stored as price 0, and the
    // Price column then prints it as "market".
    e.price = o.PriceType == '1' ? 0 : o.LimitPrice;
    e.volume = o.Volume;
    e.traded = o.VolumeTraded;
    e.status = Word(kOrderStatusWords, o.OrderStatus);
    const std::string msg = Utf8(o.StatusMsg);
    // A non-empty status message is appended in parentheses after the status word.
    if (!msg.empty()) e.status += " (" + msg + ")";
    return e;
}

EventRow TradeRow(const CZenkaOrvuTradeField& t)
{
    EventRow e;
    e.time = Utf8(t.MatchTime);
    e.event = "trade";
    e.order = Utf8(t.OrderSysID);
    e.instrument = Utf8(t.InstrumentID);
    e.side = Word(kDirectionWords, t.Direction);
    e.offset = Word(kOffsetWords, t.OffsetFlag);
    e.price = t.Price;
    e.volume = t.Volume;
    // Trades have no order status, so the status column carries the match id, and traded keeps its
    // default of -1.
    e.status = "trade " + Utf8(t.MatchID);
    return e;
}

const std::vector<Column<EventRow>>& EventColumns()
{
    using R = EventRow;
    // The keys here are lower case, unlike the record columns, which reuse the field names.
    static const std::vector<Column<R>> columns = {
        {"Time", "time", [](const R& r) { return TextCell(r.time); }, 8},
        {"Event", "event", [](const R& r) { return TextCell(r.event); }, 5},
        {"Order", "order", [](const R& r) { return TextCell(r.order); }, 12},
        {"Instrument", "instrument", [](const R& r) { return TextCell(r.instrument); }, 10},
        {"Side", "side", [](const R& r) { return TextCell(r.side); }, 4},
        {"Offset", "offset", [](const R& r) { return TextCell(r.offset); }, 11},
        {"Price", "price",
         [](const R& r) {
             Cell c = PriceCell(r.price);
             // Only order rows show price 0 as "market"; the JSON value is left as PriceCell gave
             // it.
             if (r.event == "order" && r.price == 0) c.text = "market";
             return c;
         },
         8},
        {"Qty", "volume", [](const R& r) { return IntCell(r.volume); }, 4},
        {"Traded", "traded",
         [](const R& r) {
             Cell c = IntCell(r.traded);
             // A negative traded count, which every trade row has, prints "-" while JSON keeps the
             // number.
             if (r.traded < 0) c.text = "-";
             return c;
         },
         6},
        {"Status", "status", [](const R& r) { return TextCell(r.status); }, 0},
    };
    // The Status column has width 0, so in a streamed table it gets no padding, which suits the
    // last column.
    return columns;
}

}  // namespace zenka
