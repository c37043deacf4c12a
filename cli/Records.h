// The columns of each record kind the zenka program prints, written once for
// the tables and the JSON lines.
#ifndef ZENKA_CLI_RECORDS_H
#define ZENKA_CLI_RECORDS_H

#include <string>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"
#include "cli/Output.h"

namespace zenka {

const std::vector<Column<CZenkaOrvuOrderField>>& OrderColumns();
const std::vector<Column<CZenkaOrvuTradeField>>& TradeColumns();
const std::vector<Column<CZenkaOrvuInvestorPositionField>>& PositionColumns();
const std::vector<Column<CZenkaOrvuTradingAccountField>>& FundColumns();
const std::vector<Column<CZenkaOrvuInstrumentField>>& InstrumentColumns();
const std::vector<Column<CZenkaOrvuDepthMarketDataField>>& QuoteColumns();
// A quote for scripts: the table's columns and all five price levels each
// side (BidPrice1..5, BidVolume1..5, AskPrice1..5, AskVolume1..5), the limits
// and the date. Times are as the server sends them (HH:MM:SS).
Json QuoteJson(const CZenkaOrvuDepthMarketDataField& quote);

// One line of an order's progress as people read it: an order event or a
// trade, in the same columns.
struct EventRow {
    std::string time, event, order, instrument, side, offset, status;
    double price = 0;
    long long volume = 0;
    long long traded = -1;  // trades: -1, shown as "-"
};
EventRow OrderRow(const CZenkaOrvuOrderField& order);
EventRow TradeRow(const CZenkaOrvuTradeField& trade);
const std::vector<Column<EventRow>>& EventColumns();

}  // namespace zenka

#endif
