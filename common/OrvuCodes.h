// The one-character codes of the trader and market-data interface, with a name
// and the word people read, written once: the trader's conversions name the
// codes they map from these tables, the zenka command line shows the words,
// and the Python module makes its enumerations (zenka.Direction.BUY, ...) from
// them.
//
// One list per code member: X(NAME, code, "word"). Header only, C++11.
#ifndef COMMON_ORVUCODES_H
#define COMMON_ORVUCODES_H

// clang-format off

// Direction of an order or trade.
#define ORVU_DIRECTION_CODES(X) \
    X(BUY, '0', "buy") \
    X(SELL, '1', "sell")

// Offset (OffsetFlags[0] of an order, OffsetFlag of a trade). SHFE and INE
// keep today's and yesterday's positions apart: CLOSE_TODAY closes the one,
// CLOSE (or CLOSE_YESTERDAY) the other; elsewhere CLOSE closes either.
#define ORVU_OFFSET_CODES(X) \
    X(OPEN, '0', "open") \
    X(CLOSE, '1', "close") \
    X(FORCE_CLOSE, '2', "force-close") \
    X(CLOSE_TODAY, '3', "close-today") \
    X(CLOSE_YESTERDAY, '4', "close-yesterday")

// Order status.
#define ORVU_ORDER_STATUS_CODES(X) \
    X(ALL_TRADED, '0', "filled") \
    X(PART_TRADED_QUEUEING, '1', "partly-filled") \
    X(PART_TRADED_NOT_QUEUEING, '2', "partly-filled") \
    X(NO_TRADE_QUEUEING, '3', "queued") \
    X(NO_TRADE_NOT_QUEUEING, '4', "not-queued") \
    X(CANCELED, '5', "cancelled") \
    X(UNKNOWN, 'a', "accepted")

// Price type of an order.
#define ORVU_PRICE_TYPE_CODES(X) \
    X(ANY_PRICE, '1', "market") \
    X(LIMIT_PRICE, '2', "limit")

// Hedge flag (HedgeFlags[0] of an order, HedgeFlag of a trade or position).
#define ORVU_HEDGE_FLAG_CODES(X) \
    X(SPECULATION, '1', "speculation") \
    X(ARBITRAGE, '2', "arbitrage") \
    X(HEDGE, '3', "hedge")

// Time condition of an order.
#define ORVU_TIME_CONDITION_CODES(X) \
    X(IOC, '1', "immediate-or-cancel") \
    X(GFS, '2', "good-for-section") \
    X(GFD, '3', "good-for-day") \
    X(GTD, '4', "good-till-date") \
    X(GTC, '5', "good-till-cancelled") \
    X(GFA, '6', "good-for-auction")

// Volume condition of an order.
#define ORVU_VOLUME_CONDITION_CODES(X) \
    X(ANY_VOLUME, '1', "any") \
    X(MIN_VOLUME, '2', "minimum") \
    X(COMPLETE_VOLUME, '3', "all")

// Direction of a position.
#define ORVU_POSITION_DIRECTION_CODES(X) \
    X(NET, '1', "net") \
    X(LONG, '2', "long") \
    X(SHORT, '3', "short")

// Whether a position was opened today.
#define ORVU_POSITION_DATE_CODES(X) \
    X(TODAY, '1', "today") \
    X(HISTORY, '2', "history")

// Product class of a product or instrument.
#define ORVU_PRODUCT_CLASS_CODES(X) \
    X(FUTURES, '1', "futures") \
    X(OPTIONS, '2', "options") \
    X(COMBINATION, '3', "combination") \
    X(SPOT, '4', "spot")

// Every list with its name, for whoever makes something of each (the Python
// enumerations): Y(TypeName, LIST).
#define ORVU_CODE_LISTS(Y) \
    Y(Direction, ORVU_DIRECTION_CODES) \
    Y(Offset, ORVU_OFFSET_CODES) \
    Y(OrderStatus, ORVU_ORDER_STATUS_CODES) \
    Y(PriceType, ORVU_PRICE_TYPE_CODES) \
    Y(HedgeFlag, ORVU_HEDGE_FLAG_CODES) \
    Y(TimeCondition, ORVU_TIME_CONDITION_CODES) \
    Y(VolumeCondition, ORVU_VOLUME_CONDITION_CODES) \
    Y(PositionDirection, ORVU_POSITION_DIRECTION_CODES) \
    Y(PositionDate, ORVU_POSITION_DATE_CODES) \
    Y(ProductClass, ORVU_PRODUCT_CLASS_CODES)

// clang-format on

// Named constants: orvu_code::Direction::BUY == '0', ...
namespace orvu_code {
#define ORVU_CODE_CONSTANT_(NAME, code, word) const char NAME = code;
#define ORVU_CODE_NAMESPACE_(Type, LIST) \
    namespace Type { \
    LIST(ORVU_CODE_CONSTANT_) \
    }
ORVU_CODE_LISTS(ORVU_CODE_NAMESPACE_)
#undef ORVU_CODE_NAMESPACE_
#undef ORVU_CODE_CONSTANT_
}  // namespace orvu_code

#endif
