// The conversions of the query path, record by record: code tables, dates,
// rates by money or by volume, texts cut to their member, records zeroed in
// full, and the query records sent to the server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "trader/OrvuQueryConvert.h"

namespace {

// Gives a record with every byte zero. It serves as the back-end input, where an unset member
// reads as empty text or zero, and as the expected output, so memcmp can compare every byte of a
// result.
template <class T>
T Zeroed()
{
    T t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// A record as the application might leave it: every byte set.
template <class T>
T Dirty()
{
    // Every byte is 0xA5, so any member a conversion leaves unwritten differs from a zeroed
    // expectation and makes the memcmp fail.
    T t;
    std::memset(&t, 0xA5, sizeof t);
    return t;
}

// Clears the whole array, then copies at most N - 1 bytes, so the last byte always stays zero and
// a longer source is cut. For N = 9 and a 10-character source, 8 bytes are copied and index 8
// stays 0.
template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::memset(dst, 0, N);
    std::memcpy(dst, src.data(), src.size() < N - 1 ? src.size() : N - 1);
}

// The kept identity the conversions take broker, investor or account, and trading day from, in
// place of anything the back-end record carries. The sizes leave room for the terminator, e.g.
// kDay holds 8 characters plus one.
const char kBroker[11] = "8888";
const char kUser[16] = "10002";
const char kDay[9] = "20250314";
// Members in the order broker, user, day, as the later checks of BrokerID, InvestorID or
// AccountID, and TradingDay show.
const stOrvuKeptIdentity kKept = {kBroker, kUser, kDay};

// ---------------------------------------------------------------------------
// Every record the conversions build is zeroed in full first: converting a
// zeroed back-end record into a dirty output leaves only the fixed values.

TEST(QueryConvert, RecordsAreZeroedBeforeFilling)
{
    {
        // An all-zero position with an empty identity leaves three non-zero members. A zero BSFlag
        // gives direction '3' and a zero PositionDate gives '2', as in the case table below, and
        // HedgeFlag is always '1'.
        auto out = Dirty<CZenkaOrvuInvestorPositionField>();
        OrvuConvertPosition(Zeroed<stKVEXPosi>(), stOrvuKeptIdentity{"", "", ""}, out);
        auto want = Zeroed<CZenkaOrvuInvestorPositionField>();
        want.PositionDirection = '3';
        want.HedgeFlag = '1';
        want.PositionDate = '2';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // A zero BSFlag gives Direction '1', the same as 'S' in the detail test below. Only 'B'
        // gives '0'.
        auto out = Dirty<CZenkaOrvuInvestorPositionDetailField>();
        OrvuConvertPositionDetail(Zeroed<stKVEXPosiDetail>(), stOrvuKeptIdentity{"", "", ""}, out);
        auto want = Zeroed<CZenkaOrvuInvestorPositionDetailField>();
        want.HedgeFlag = '1';
        want.Direction = '1';
        want.TradeType = '0';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // Only the currency is fixed. Balances and identity come out zero from the zero input and
        // the empty kept identity.
        auto out = Dirty<CZenkaOrvuTradingAccountField>();
        OrvuConvertTradingAccount(Zeroed<stKVEXFund>(), stOrvuKeptIdentity{"", "", ""}, out);
        auto want = Zeroed<CZenkaOrvuTradingAccountField>();
        std::strcpy(want.CurrencyID, "CNY");
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // Volume limits default to 2147483647 and 1. A zero OptionsType gives '2', the same as
        // 'P'. A zero InstrumentType leaves ProductClass zero.
        auto out = Dirty<CZenkaOrvuInstrumentField>();
        OrvuConvertInstrument(Zeroed<stKVEXInstrument>(), out);
        auto want = Zeroed<CZenkaOrvuInstrumentField>();
        want.MaxOrderVolume1 = want.MaxOrderVolume2 = 2147483647;
        want.MinOrderVolume1 = want.MinOrderVolume2 = 1;
        want.PhaseCode = '1';
        want.TradingFlag = 1;
        want.PositionKind = '2';
        want.PositionDateKind = '1';
        want.MarginSideRule = '0';
        want.OptionsType = '2';
        want.CombinationKind = '0';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // The product has no fixed values, so the whole result must be zero bytes.
        auto out = Dirty<CZenkaOrvuProductField>();
        OrvuConvertProduct(Zeroed<stKVEXProduct>(), out);
        auto want = Zeroed<CZenkaOrvuProductField>();
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        auto out = Dirty<CZenkaOrvuExchangeField>();
        OrvuConvertExchange(Zeroed<stKVEXExchange>(), out);
        auto want = Zeroed<CZenkaOrvuExchangeField>();
        want.ExchangeProperty = '0';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // RateScope is the commission rate's only fixed value.
        auto out = Dirty<CZenkaOrvuInstrumentCommissionRateField>();
        OrvuConvertCommissionRate(Zeroed<stKVEXInvestorFeeRate>(), stOrvuKeptIdentity{"", "", ""},
                                  out);
        auto want = Zeroed<CZenkaOrvuInstrumentCommissionRateField>();
        want.RateScope = '1';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // Both a hedge flag and a scope are fixed for the investor margin rate.
        auto out = Dirty<CZenkaOrvuInstrumentMarginRateField>();
        OrvuConvertMarginRate(Zeroed<stKVEXInvestorMarginRate>(), stOrvuKeptIdentity{"", "", ""},
                              out);
        auto want = Zeroed<CZenkaOrvuInstrumentMarginRateField>();
        want.HedgeFlag = '1';
        want.RateScope = '1';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
    {
        // The exchange margin rate fixes only HedgeFlag and has no RateScope check.
        auto out = Dirty<CZenkaOrvuExchangeMarginRateField>();
        OrvuConvertExchangeMarginRate(Zeroed<stKVEXExchangeMarginRate>(), out);
        auto want = Zeroed<CZenkaOrvuExchangeMarginRateField>();
        want.HedgeFlag = '1';
        EXPECT_EQ(0, std::memcmp(&out, &want, sizeof out));
    }
}

// ---------------------------------------------------------------------------
// Positions and details.

TEST(QueryConvert, PositionDirectionDateAndMarginRate)
{
    // Inputs are bs, date and rateType, and the rest are expected outputs. MarginRate is fixed at
    // 0.12, so byMoney and byVolume show which member received it. 'B' maps to '2', while 'S' and
    // zero map to '3'. Date '1' stays '1', and anything else gives '2'. Unlike the rate records
    // further down, an unknown rate type here fills neither member.
    struct Case {
        char bs, date, rateType;
        char direction, positionDate;
        double byMoney, byVolume;
    } cases[] = {
        {'B', '1', 'R', '2', '1', 0.12, 0.0},  // long, today, rate of the money
        {'S', '2', 'A', '3', '2', 0.0, 0.12},  // short, earlier, amount per lot
        {'S', '1', 'X', '3', '1', 0.0, 0.0},   // unknown rate type: neither
        {'\0', '\0', '\0', '3', '2', 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.bs) + c.date + c.rateType);
        auto in = Zeroed<stKVEXPosi>();
        in.BSFlag = c.bs;
        in.PositionDate = c.date;
        in.MarginRateType = c.rateType;
        in.MarginRate = 0.12;
        CZenkaOrvuInvestorPositionField out;
        OrvuConvertPosition(in, kKept, out);
        EXPECT_EQ(c.direction, out.PositionDirection);
        EXPECT_EQ(c.positionDate, out.PositionDate);
        EXPECT_EQ(c.byMoney, out.MarginRateByMoney);
        EXPECT_EQ(c.byVolume, out.MarginRateByVolume);
    }
}

// Identity members come from the kept identity, never from the record. The record's InvestorID
// "someone-else" does not appear in the output.
TEST(QueryConvert, PositionValuesIdentityAndTexts)
{
    auto in = Zeroed<stKVEXPosi>();
    Put(in.InvestorID, "someone-else");
    Put(in.ExchangeID, "SHFE-LONGER-NAME");  // 16 characters, the member holds 8
    Put(in.InstrumentID, "rb2505");
    in.PreQty = 5;
    in.Qty = 7;
    in.TodayQty = 2;
    in.Margin = 17500.5;
    in.Cost = 175000;
    in.PositionCostOffset = -3.5;
    CZenkaOrvuInvestorPositionField out;
    // The kept user has 13 characters and the output member keeps 12.
    OrvuConvertPosition(in, stOrvuKeptIdentity{kBroker, "1234567890123", kDay}, out);
    EXPECT_STREQ("8888", out.BrokerID);
    EXPECT_STREQ("123456789012", out.InvestorID);  // the kept user, cut to 12
    EXPECT_STREQ("20250314", out.TradingDay);
    EXPECT_STREQ("SHFE-LON", out.ExchangeID);
    EXPECT_STREQ("rb2505", out.InstrumentID);
    EXPECT_EQ(5, out.PreQty);
    EXPECT_EQ(7, out.Qty);
    EXPECT_EQ(2, out.TodayQty);
    EXPECT_EQ(17500.5, out.Margin);
    // The one back-end Margin fills both Margin and ExchangeMargin.
    EXPECT_EQ(17500.5, out.ExchangeMargin);
    EXPECT_EQ(175000, out.Cost);
    EXPECT_EQ(-3.5, out.PositionCostOffset);
}

// The detail maps 'B' to '0' and 'S' to '1', a different code table from the position's direction.
// The dashed date "2025-03-12" loses its dashes and becomes "20250312". Rate type 'A' puts
// MarginRate 300 in the by-volume member, and Margin becomes ExchangeMargin.
TEST(QueryConvert, PositionDetail)
{
    auto in = Zeroed<stKVEXPosiDetail>();
    in.BSFlag = 'B';
    Put(in.CreateTradeDate, "2025-03-12");
    Put(in.MatchID, "123456789012345678901234567890");  // 30 characters, the member holds 20
    Put(in.InvestorUnit, "unit");
    Put(in.InstrumentID, "m2509");
    in.QtyLeft = 2;
    in.CreatePrice = 3001;
    in.Margin = 600;
    in.MarginRateType = 'A';
    in.MarginRate = 300;
    CZenkaOrvuInvestorPositionDetailField out;
    OrvuConvertPositionDetail(in, kKept, out);
    EXPECT_EQ('0', out.Direction);
    EXPECT_STREQ("20250312", out.OpenDate);
    EXPECT_STREQ("12345678901234567890", out.MatchID);
    EXPECT_STREQ("unit", out.InvestorUnit);
    EXPECT_STREQ("m2509", out.InstrumentID);
    EXPECT_STREQ("10002", out.InvestorID);
    EXPECT_STREQ(kDay, out.TradingDay);
    EXPECT_EQ(2, out.QtyLeft);
    EXPECT_EQ(3001, out.CreatePrice);
    EXPECT_EQ(600, out.ExchangeMargin);
    EXPECT_EQ(0.0, out.MarginRateByMoney);
    EXPECT_EQ(300, out.MarginRateByVolume);

    // Reusing out is fine because every conversion zeroes its whole output first, as the first
    // test checks.
    in.BSFlag = 'S';
    OrvuConvertPositionDetail(in, kKept, out);
    EXPECT_EQ('1', out.Direction);
}

// AccountID is the kept user, and CurrencyID is the fixed "CNY". Amounts are copied unchanged.
TEST(QueryConvert, TradingAccount)
{
    auto in = Zeroed<stKVEXFund>();
    in.LastBalance = 1000000;
    in.FreeBalance = 900000;
    in.Margin = 100000;
    in.FeeFrozen = 12.5;
    CZenkaOrvuTradingAccountField out;
    OrvuConvertTradingAccount(in, kKept, out);
    EXPECT_STREQ("8888", out.BrokerID);
    EXPECT_STREQ("10002", out.AccountID);
    EXPECT_STREQ(kDay, out.TradingDay);
    EXPECT_STREQ("CNY", out.CurrencyID);
    EXPECT_EQ(0.0, out.ReservedAmount);
    EXPECT_EQ(1000000, out.LastBalance);
    EXPECT_EQ(900000, out.FreeBalance);
    EXPECT_EQ(100000, out.Margin);
    EXPECT_EQ(12.5, out.FeeFrozen);
}

// ---------------------------------------------------------------------------
// Reference data.

TEST(QueryConvert, InstrumentDatesAndDelivery)
{
    // Only the dashed ten-character form is accepted. "2025-09-15" becomes "20250915" with
    // DeliveryYear 2025 and DeliveryMonth 9. The last case shows that the compact "20251215" is
    // rejected too, giving empty dates and 0/0. The year and month come only from the expired
    // date, as the third case shows.
    struct Case {
        const char* open;
        const char* expired;
        const char* wantOpen;
        const char* wantExpired;
        int year, month;
    } cases[] = {
        {"2024-05-15", "2025-09-15", "20240515", "20250915", 2025, 9},
        {"", "", "", "", 0, 0},
        {"2024-05-15", "", "20240515", "", 0, 0},
        // Not a date: nothing is taken from it, nothing past its end is read.
        {"2024-5", "20251215", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " / " + c.expired);
        auto in = Zeroed<stKVEXInstrument>();
        Put(in.OpenDate, c.open);
        Put(in.ExpiredDate, c.expired);
        CZenkaOrvuInstrumentField out;
        OrvuConvertInstrument(in, out);
        EXPECT_STREQ(c.wantOpen, out.OpenDate);
        // One open date fills two members, and one expired date fills three.
        EXPECT_STREQ(c.wantOpen, out.CreateDate);
        EXPECT_STREQ(c.wantExpired, out.ExpiredDate);
        EXPECT_STREQ(c.wantExpired, out.ExpiredDate2);
        EXPECT_STREQ(c.wantExpired, out.ExpiredDate3);
        EXPECT_EQ(c.year, out.DeliveryYear);
        EXPECT_EQ(c.month, out.DeliveryMonth);
    }
}

// InstrumentID also fills ExchangeInstrumentID, and GoodsName becomes ProductID. The 30-byte name
// is cut to 20. Type 'O' gives ProductClass '2', and OptionsType 'C' gives '1'.
TEST(QueryConvert, InstrumentValues)
{
    auto in = Zeroed<stKVEXInstrument>();
    Put(in.InstrumentID, "m2509-C-3000");
    Put(in.InstrumentName, "123456789012345678901234567890");  // 30 bytes, the member holds 20
    Put(in.ExchangeID, "DCE");
    Put(in.GoodsName, "m_o");
    Put(in.UnderlyingInstrID, "m2509");
    in.InstrumentType = 'O';
    in.OptionsType = 'C';
    in.StrikePrice = 3000;
    in.TradeUnit = 10;
    in.MinMovement = 0.5;
    in.MarginRateType = 'R';
    in.MarginRate = 0.07;
    CZenkaOrvuInstrumentField out;
    OrvuConvertInstrument(in, out);
    EXPECT_STREQ("m2509-C-3000", out.InstrumentID);
    EXPECT_STREQ("m2509-C-3000", out.ExchangeInstrumentID);
    EXPECT_STREQ("12345678901234567890", out.InstrumentName);
    EXPECT_STREQ("DCE", out.ExchangeID);
    EXPECT_STREQ("m_o", out.ProductID);
    EXPECT_STREQ("m2509", out.UnderlyingInstrID);
    EXPECT_EQ('2', out.ProductClass);
    EXPECT_EQ('1', out.OptionsType);
    EXPECT_EQ(3000, out.StrikePrice);
    EXPECT_EQ(10, out.TradeUnit);
    EXPECT_EQ(0.5, out.MinMovement);
    // With rate type 'R', the single MarginRate fills both the long and the short rate.
    EXPECT_EQ(0.07, out.LongMarginRate);
    EXPECT_EQ(0.07, out.ShortMarginRate);

    in.OptionsType = 'P';
    OrvuConvertInstrument(in, out);
    EXPECT_EQ('2', out.OptionsType);
}

// The product class is converted differently in the instrument and the product.
TEST(QueryConvert, ProductClassOfInstrumentAndProduct)
{
    // The two conversions share 'F' to '1' and 'O' to '2'. 'S' gives '4' for an instrument but
    // zero for a product. 'B', 'D' and 'E' pass through unchanged in an instrument but become '4'
    // in a product. Unknown and zero types give zero in both.
    struct Case {
        char type, instrument, product;
    } cases[] = {
        {'F', '1', '1'}, {'O', '2', '2'}, {'S', '4', '\0'},  {'B', 'B', '4'},
        {'D', 'D', '4'}, {'E', 'E', '4'}, {'X', '\0', '\0'}, {'\0', '\0', '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type));
        auto instrument = Zeroed<stKVEXInstrument>();
        instrument.InstrumentType = c.type;
        CZenkaOrvuInstrumentField i;
        OrvuConvertInstrument(instrument, i);
        EXPECT_EQ(c.instrument, i.ProductClass);

        auto product = Zeroed<stKVEXProduct>();
        product.InstrumentType = c.type;
        CZenkaOrvuProductField p;
        OrvuConvertProduct(product, p);
        EXPECT_EQ(c.product, p.ProductClass);
    }
}

// ProductID also fills ExchangeProductID, and the 30-byte name is cut to 20. The exchange name's
// bytes are passed through unchanged, not re-encoded.
TEST(QueryConvert, ProductAndExchange)
{
    auto product = Zeroed<stKVEXProduct>();
    Put(product.ProductID, "rb");
    Put(product.ProductName, "123456789012345678901234567890");
    Put(product.ExchangeID, "SHFE");
    CZenkaOrvuProductField p;
    OrvuConvertProduct(product, p);
    EXPECT_STREQ("rb", p.ProductID);
    EXPECT_STREQ("rb", p.ExchangeProductID);
    EXPECT_STREQ("12345678901234567890", p.ProductName);
    EXPECT_STREQ("SHFE", p.ExchangeID);

    auto exchange = Zeroed<stKVEXExchange>();
    Put(exchange.ExchangeID, "CFFEX");
    Put(exchange.ExchangeName, "\xD6\xD0\xBD\xF0\xCB\xF9");  // 中金所, GBK bytes passed on
    CZenkaOrvuExchangeField e;
    OrvuConvertExchange(exchange, e);
    EXPECT_STREQ("CFFEX", e.ExchangeID);
    EXPECT_STREQ("\xD6\xD0\xBD\xF0\xCB\xF9", e.ExchangeName);
    EXPECT_EQ('0', e.ExchangeProperty);
}

// Rates: R fills the by-money members, any other type (A, unknown, empty) the
// by-volume ones.
TEST(QueryConvert, RatesByMoneyOrByVolume)
{
    // money is true only for 'R'. Every other type, including unknown 'Z' and zero, sends the
    // rates to the by-volume members. The three fee rates map in order to open, close and
    // close-today.
    for (char type : {'R', 'A', 'Z', '\0'}) {
        SCOPED_TRACE(std::string(1, type));
        const bool money = type == 'R';

        auto fee = Zeroed<stKVEXInvestorFeeRate>();
        Put(fee.InvestorID, "10002");
        Put(fee.InstrumentID, "rb2505");
        fee.FeeType = type;
        fee.FeeRate = 1;
        fee.CloseFeeRate = 2;
        fee.CloseTodayFeeRate = 3;
        CZenkaOrvuInstrumentCommissionRateField f;
        OrvuConvertCommissionRate(fee, kKept, f);
        EXPECT_EQ(money ? 1 : 0, f.OpenRatioByMoney);
        EXPECT_EQ(money ? 0 : 1, f.OpenRatioByVolume);
        EXPECT_EQ(money ? 2 : 0, f.CloseRatioByMoney);
        EXPECT_EQ(money ? 0 : 2, f.CloseRatioByVolume);
        EXPECT_EQ(money ? 3 : 0, f.CloseTodayRatioByMoney);
        EXPECT_EQ(money ? 0 : 3, f.CloseTodayRatioByVolume);
        EXPECT_STREQ("10002", f.InvestorID);
        EXPECT_STREQ("8888", f.BrokerID);
        EXPECT_STREQ("rb2505", f.InstrumentID);

        auto margin = Zeroed<stKVEXInvestorMarginRate>();
        margin.MarginRateType = type;
        margin.LongMarginRate = 4;
        margin.ShortMarginRate = 5;
        CZenkaOrvuInstrumentMarginRateField m;
        OrvuConvertMarginRate(margin, kKept, m);
        EXPECT_EQ(money ? 4 : 0, m.LongMarginRatioByMoney);
        EXPECT_EQ(money ? 0 : 4, m.LongMarginRatioByVolume);
        EXPECT_EQ(money ? 5 : 0, m.ShortMarginRatioByMoney);
        EXPECT_EQ(money ? 0 : 5, m.ShortMarginRatioByVolume);

        auto exchange = Zeroed<stKVEXExchangeMarginRate>();
        exchange.MarginRateType = type;
        exchange.LongMarginRate = 6;
        exchange.ShortMarginRate = 7;
        CZenkaOrvuExchangeMarginRateField x;
        OrvuConvertExchangeMarginRate(exchange, x);
        EXPECT_EQ(money ? 6 : 0, x.LongMarginRatioByMoney);
        EXPECT_EQ(money ? 0 : 6, x.LongMarginRatioByVolume);
        EXPECT_EQ(money ? 7 : 0, x.ShortMarginRatioByMoney);
        EXPECT_EQ(money ? 0 : 7, x.ShortMarginRatioByVolume);
    }
}

// TradingDay comes from the kept day, not the record's TradeDate "2025-03-13". UpdateDate comes
// from ModifyDate with its dashes removed.
TEST(QueryConvert, SnapshotTakesKeptDayAndFirstLevel)
{
    auto q = Zeroed<stKVEXQuot>();
    Put(q.TradeDate, "2025-03-13");
    Put(q.ModifyDate, "2025-03-14");
    Put(q.ModifyTime, "10:11:12");
    Put(q.InstrumentID, "rb2505");
    Put(q.ExchangeID, "SHFE");
    q.Price = 3510;
    q.QtyTotal = 5000000000LL;
    q.OI = 123;
    q.PreOI = -1;  // a count read as unsigned
    q.BidPrice = 3509;
    q.BidQty = 4;
    q.AskPrice = 3511;
    q.AskQty = 6;
    q.BidPrice2 = 3508;
    q.BidQty2 = 9;
    CZenkaOrvuDepthMarketDataField out;
    orvu::DepthMarketDataFromQueriedQuot(q, kDay, out);
    EXPECT_STREQ(kDay, out.TradingDay);
    EXPECT_STREQ("20250314", out.UpdateDate);
    EXPECT_STREQ("10:11:12", out.UpdateTime);
    // Only the low 32 bits of QtyTotal survive: 5000000000 - 4294967296 = 705032704.
    EXPECT_EQ(705032704, out.Volume);
    EXPECT_EQ(123.0, out.OpenInterest);
    // -1 read as a 64-bit unsigned count is 2^64 - 1, and converted to double it compares equal to
    // this literal.
    EXPECT_EQ(18446744073709551615.0, out.PreOpenInterest);
    // Price fills both LastPrice and ClosePrice.
    EXPECT_EQ(3510, out.LastPrice);
    EXPECT_EQ(3510, out.ClosePrice);
    EXPECT_EQ(3509, out.BidPrice1);
    EXPECT_EQ(4, out.BidVolume1);
    EXPECT_EQ(3511, out.AskPrice1);
    EXPECT_EQ(6, out.AskVolume1);
    // Only the first book level is copied, so level-two values stay zero.
    EXPECT_EQ(0, out.BidPrice2);
    EXPECT_EQ(0, out.BidVolume2);
}

// ---------------------------------------------------------------------------
// Answers made by the facade.

TEST(QueryConvert, LocalAnswers)
{
    // The investor answer is built from the kept identity alone. The user id serves as both
    // InvestorID and InvestorName, and Active is 1.
    CZenkaOrvuInvestorField investor;
    OrvuMakeInvestor(kKept, investor);
    EXPECT_STREQ("10002", investor.InvestorID);
    EXPECT_STREQ("10002", investor.InvestorName);
    EXPECT_STREQ("8888", investor.BrokerID);
    EXPECT_EQ(1, investor.Active);

    // The request's identity is repeated, whatever the kept one is; a text the
    // application left unterminated is cut to its member.
    auto request = Dirty<CZenkaOrvuQryMaxOrderVolumeField>();
    // The request starts dirty. Put terminates the members it fills, while ExchangeID stays eight
    // or more 0xA5 bytes with no terminator.
    Put(request.BrokerID, "9999");
    Put(request.InvestorID, "other");
    Put(request.InstrumentID, "rb2505");
    Put(request.InvestorUnit, "u1");
    request.Direction = '0';
    request.OffsetFlag = '1';
    request.HedgeFlag = '1';
    request.MaxVolume = 3;
    CZenkaOrvuQryMaxOrderVolumeField answer;
    OrvuMakeMaxOrderVolume(request, answer);
    EXPECT_STREQ("9999", answer.BrokerID);
    EXPECT_STREQ("other", answer.InvestorID);
    EXPECT_STREQ("rb2505", answer.InstrumentID);
    EXPECT_STREQ("u1", answer.InvestorUnit);
    // The answer's ExchangeID reads as exactly eight 0xA5 bytes, so the unterminated text was
    // copied raw and then terminated at the member's end.
    EXPECT_EQ(std::string(8, '\xA5'), answer.ExchangeID);
    EXPECT_EQ('0', answer.Direction);
    EXPECT_EQ('1', answer.OffsetFlag);
    EXPECT_EQ('1', answer.HedgeFlag);
    // The request's MaxVolume of 3 is ignored, and the answer always carries 2147483647.
    EXPECT_EQ(2147483647, answer.MaxVolume);

    // A full-record compare starting from a dirty output. Only broker, investor, three codes and
    // CurrencyID "RMB" may be set, and RMB differs from the trading account's "CNY".
    auto params = Dirty<CZenkaOrvuBrokerTradingParamsField>();
    OrvuMakeBrokerTradingParams(kKept, params);
    auto want = Zeroed<CZenkaOrvuBrokerTradingParamsField>();
    std::strcpy(want.BrokerID, "8888");
    std::strcpy(want.InvestorID, "10002");
    want.ParamCode1 = '4';
    want.ParamCode2 = '2';
    std::strcpy(want.CurrencyID, "RMB");
    want.ParamCode3 = '4';
    EXPECT_EQ(0, std::memcmp(&params, &want, sizeof params));
}

// ---------------------------------------------------------------------------
// Queries sent: the kept investor, never the caller's; filters cut to the
// back end's members; nothing read beyond the caller's arrays.

TEST(QueryConvert, QueriesCarryTheKeptInvestor)
{
    // The investor sent is the argument, never qry's InvestorID, which is left as 0xA5 bytes here.
    // The 19-character instrument is cut to 15.
    auto qry = Dirty<CZenkaOrvuQryInvestorPositionField>();
    Put(qry.InstrumentID, "1234567890123456789");             // 19 characters, 15 are sent
    std::memset(qry.ExchangeID, 'E', sizeof qry.ExchangeID);  // unterminated
    stKVEXPosiQueryReq req;
    OrvuMakePositionQuery("10002", qry, req);
    EXPECT_STREQ("10002", req.InvestorID);
    EXPECT_STREQ("123456789012345", req.InstrumentID);
    // The caller's ExchangeID has no terminator, yet only sizeof of it is read. The request
    // receives all those bytes and still ends them with a terminator.
    EXPECT_EQ(std::string(sizeof qry.ExchangeID, 'E'), req.ExchangeID);

    stKVEXFundQueryReq fund;
    // The 0x5A fill shows that the investor id is really written and terminated.
    std::memset(&fund, 0x5A, sizeof fund);
    OrvuMakeFundQuery("10002", fund);
    EXPECT_STREQ("10002", fund.InvestorID);

    // An empty instrument filter stays empty in the request.
    auto qi = Zeroed<CZenkaOrvuQryInstrumentField>();
    Put(qi.ExchangeID, "DCE");
    stKVEXInstrumentQueryReq ri;
    OrvuMakeInstrumentQuery("10001", qi, ri);
    EXPECT_STREQ("10001", ri.InvestorID);
    EXPECT_STREQ("DCE", ri.ExchangeID);
    EXPECT_STREQ("", ri.InstrumentID);
}

TEST(QueryConvert, ProductQueryClassesAndRefusal)
{
    // Class '1' is sent as type 'F' and '2' as 'O'. Classes '3' to '6' make the function return
    // false. Zero, '7' and 'F' are sent with a zero type, that is, with no type filter. The
    // 14-character ProductID is cut to 10.
    struct Case {
        char productClass;
        bool sent;
        char type;
    } cases[] = {
        {'1', true, 'F'}, {'2', true, 'O'},   {'3', false, 0},   {'4', false, 0},   {'5', false, 0},
        {'6', false, 0},  {'\0', true, '\0'}, {'7', true, '\0'}, {'F', true, '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.productClass));
        auto qry = Zeroed<CZenkaOrvuQryProductField>();
        qry.ProductClass = c.productClass;
        Put(qry.ExchangeID, "SHFE");
        Put(qry.ProductID, "abcdefghijklmn");
        stKVEXProductQueryReq req;
        EXPECT_EQ(c.sent, OrvuMakeProductQuery(qry, req));
        // A refused query's request contents are not checked.
        if (!c.sent) continue;
        EXPECT_EQ(c.type, req.InstrumentType);
        EXPECT_STREQ("SHFE", req.ExchangeID);
        EXPECT_STREQ("abcdefghij", req.ProductID);
    }
}

}  // namespace
