// A trade client and a quote client in one process, against two scripted
// servers that send the same bytes. Each library must decode with its own
// dictionary and its own field-set reader: the trade reader reads a zero-length
// field (an empty text; a number from the bytes that follow), the quote reader
// skips it. A library bound to the other's dictionary would misplace members
// whose dictionary positions differ (ExchangeID, the depth levels).
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/KvexScript.h"
#include "tests/two_libraries/two_sides.h"

namespace {

using namespace kvexscript;

// A quote record in member order, with Qty's field carrying no bytes when asked.
// The field after Qty is BidPrice (1083), whose header starts 04 3B 00 00.
std::string QuotFields(const std::string& instrument, bool emptyQty, const std::string& exchange)
{
    return Text(1072, "M1") + Text(1081, "2024-05-07") + Text(1046, instrument) +
           Dbl(1047, 3512.4) + (emptyQty ? Field(1048, "") : I32(1048, 5)) + Dbl(1083, 3512.2) +
           Dbl(1630, 4.5) /* BidPrice4 */ + I32(1637, 77) /* AskQty5 */ + Char(1045, 'B') +
           Text(1637, exchange) /* ExchangeID */;
}

const int32_t kQtyFromNextHeader = 0x043B0000;

TEST(TwoLibraries, EachClientDecodesWithItsOwnLibrary)
{
    ScriptedServer tradeServer([](const Request& r) {
        if (r.service != 131) return std::string();
        return Frame(Api(132, r.requestId, 0,
                         RspInfo(0, "") + List(1139, {QuotFields("IF2406", true, "SHFE"),
                                                      QuotFields("", false, "SHFE")})));
    });
    ScriptedServer quoteServer([](const Request& r) {
        if (r.service == 7)
            return Frame(
                       Api(8, r.requestId, 0, RspInfo(0, "") + Field(1018, Text(1046, "IF2406")))) +
                   Frame(Api(125, 0, 0, Field(1141, QuotFields("IF2406", true, "CFFEX"))));
        if (r.service == 150) {
            std::string bar1 = Text(1046, "IF2406") + Text(1291, "2024-05-07 09:31:00");
            std::string bar2 = Text(1046, "") + Text(1291, "2024-05-07 09:32:00");
            return Frame(Api(151, r.requestId, 0, List(1281, {bar1, bar2})));
        }
        return std::string();
    });

    TradeSide trade(tradeServer.Address());
    QuoteSide quote(quoteServer.Address());
    ASSERT_TRUE(trade.WaitConnected());
    ASSERT_TRUE(quote.WaitConnected());

    // Both clients busy at once.
    const unsigned int rounds = 20;
    std::thread tradeAsker([&] {
        for (unsigned int i = 0; i < rounds; ++i) EXPECT_EQ(0, trade.AskQuotes(i));
    });
    for (unsigned int i = 0; i < rounds; ++i) {
        EXPECT_EQ(0, quote.Subscribe(i));
        EXPECT_EQ(0, quote.AskBars(i));
    }
    tradeAsker.join();

    std::vector<QuoteView> listed = trade.WaitQuotes(2 * rounds);
    std::vector<QuoteView> pushed = quote.WaitPushed(rounds);
    std::vector<std::string> bars = quote.WaitBars(2 * rounds);
    ASSERT_EQ(2 * rounds, listed.size());
    ASSERT_EQ(rounds, pushed.size());
    ASSERT_EQ(2 * rounds, bars.size());

    for (size_t i = 0; i < listed.size(); i += 2) {
        SCOPED_TRACE(i);
        // Trade reader: the number is read from the next field's header, the empty
        // text clears the member the previous record had set.
        EXPECT_EQ("IF2406", listed[i].instrument);
        EXPECT_EQ(kQtyFromNextHeader, listed[i].qty);
        EXPECT_EQ("", listed[i + 1].instrument);
        EXPECT_EQ(5, listed[i + 1].qty);
        for (const QuoteView* v : {&listed[i], &listed[i + 1]}) {
            EXPECT_EQ("SHFE", v->exchange);
            EXPECT_EQ(77, v->askQty5);
            EXPECT_EQ(4.5, v->bidPrice4);
        }
        // Quote reader: the empty fields are skipped.
        EXPECT_EQ("IF2406", bars[i]);
        EXPECT_EQ("IF2406", bars[i + 1]);
    }
    for (const QuoteView& v : pushed) {
        EXPECT_EQ("IF2406", v.instrument);
        EXPECT_EQ(0, v.qty);
        EXPECT_EQ("CFFEX", v.exchange);
        EXPECT_EQ(77, v.askQty5);
        EXPECT_EQ(4.5, v.bidPrice4);
    }
}

}  // namespace
