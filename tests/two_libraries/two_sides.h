// The two clients of the both-libraries test, each behind a small driver compiled
// against its own library only. Nothing here names a record or the codec.
#ifndef TESTS_TWO_LIBRARIES_TWO_SIDES_H
#define TESTS_TWO_LIBRARIES_TWO_SIDES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a test looks at in a quote record.
struct QuoteView {
    std::string instrument;
    std::string exchange;
    int32_t qty = 0;
    int32_t askQty5 = 0;
    double bidPrice4 = 0;
};

// A trade client (CKVEXTradeApi) connected to address.
class TradeSide {
public:
    explicit TradeSide(const std::string& address);
    ~TradeSide();
    bool WaitConnected();
    // Sends a quote query; 0 or -1.
    int AskQuotes(unsigned int nRequestID);
    // Records of the quote-query answers, once n have arrived.
    std::vector<QuoteView> WaitQuotes(size_t n);

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

// A quote client (CKVEXQuotApi) connected to address.
class QuoteSide {
public:
    explicit QuoteSide(const std::string& address);
    ~QuoteSide();
    bool WaitConnected();
    int Subscribe(unsigned int nRequestID);
    int AskBars(unsigned int nRequestID);
    // Pushed quotes, once n have arrived.
    std::vector<QuoteView> WaitPushed(size_t n);
    // Instruments of the minute bars received, once n have arrived.
    std::vector<std::string> WaitBars(size_t n);

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

#endif
