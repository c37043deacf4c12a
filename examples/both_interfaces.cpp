// Both interfaces in one process: market data from the quote front and an order
// on the trade front, each library with its own threads and session.
//
//     both_interfaces TRADE_FRONT QUOTE_FRONT USER PASSWORD INSTRUMENT EXCHANGE
//                     [--quotes N] [--seconds S]
//     both_interfaces tcp://127.0.0.1:17001 tcp://127.0.0.1:17002 10001 123456 rb2505 SHFE
//
// The market-data side logs in, subscribes to INSTRUMENT and prints its quotes.
// The trade side logs in and, at the first quote, buys one lot at the ask; it
// prints the order's events. Ends once N quotes (default 5) arrived and the order
// was answered, or after S seconds (default 30); exit status 0 on the former.
// Built as any application is, against an installed prefix (here /opt/zenka),
// with a run path so that the program finds the library when it starts:
//
//     export PKG_CONFIG_PATH=/opt/zenka/lib/pkgconfig
//     rpath=-Wl,-rpath,$(pkg-config --variable=libdir zenka-trade)
//     c++ -std=c++11 both_interfaces.cpp $(pkg-config --cflags --libs zenka-trade zenka-quote) $rpath -pthread -o both_interfaces
//
// or inside a build tree: -I include -L build -lzenkatrade -lzenkaquote -Wl,-rpath,$PWD/build.
#include "ZenkaOrvuMdApi.h"
#include "ZenkaOrvuTraderApi.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Settings {
    std::string user, password, instrument, exchange;
    int quotes;
};

// What both sides report; the main thread waits on it.
class Progress {
public:
    explicit Progress(int wanted)
        : m_wanted(wanted),
          m_quotes(0),
          m_answered(false),
          m_failed(false)
    {}
    void Quote()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_quotes;
        m_cv.notify_all();
    }
    void OrderAnswered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answered = true;
        m_cv.notify_all();
    }
    void Failed(const char* what)
    {
        std::printf("failed: %s\n", what);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed = true;
        m_cv.notify_all();
    }
    bool Wait(int seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_failed || Done(); });
        return !m_failed && Done();
    }

private:
    bool Done() const { return m_quotes >= m_wanted && m_answered; }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_wanted;
    int m_quotes;
    bool m_answered;
    bool m_failed;
};

// The trade side: logs in and places one order when asked to.
class Trader : public CZenkaOrvuTraderSpi {
public:
    Trader(CZenkaOrvuTraderApi* api, const Settings& s, Progress& progress)
        : m_api(api),
          m_settings(s),
          m_progress(progress),
          m_loggedIn(false),
          m_ordered(false)
    {}

    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        std::strncpy(login.UserID, m_settings.user.c_str(), sizeof login.UserID - 1);
        std::strncpy(login.Password, m_settings.password.c_str(), sizeof login.Password - 1);
        m_api->ReqUserLogin(&login, 1);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* pRspInfo, int,
                        bool) override
    {
        if (pRspInfo && pRspInfo->ErrorID != 0) return m_progress.Failed("trade login");
        std::printf("[trade] logged in, trading day %s\n", m_api->GetTradingDay());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loggedIn = true;
    }

    // Called from the market-data thread: buys one lot at the ask, once.
    void BuyAt(double price)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_loggedIn || m_ordered) return;
            m_ordered = true;
        }
        CZenkaOrvuInputOrderField order;
        std::memset(&order, 0, sizeof order);
        std::strncpy(order.InvestorID, m_settings.user.c_str(), sizeof order.InvestorID - 1);
        std::strncpy(order.InstrumentID, m_settings.instrument.c_str(),
                     sizeof order.InstrumentID - 1);
        std::strncpy(order.ExchangeID, m_settings.exchange.c_str(), sizeof order.ExchangeID - 1);
        std::strcpy(order.OrderRef, "1");
        order.PriceType = '2';       // limit
        order.Direction = '0';       // buy
        order.OffsetFlags[0] = '0';  // open
        order.LimitPrice = price;
        order.Volume = 1;
        order.TimeCondition = '3';
        order.VolumeCondition = '1';
        std::printf("[trade] buying 1 %s at %.2f\n", order.InstrumentID, price);
        if (m_api->ReqOrderInsert(&order, 2) != 0) m_progress.Failed("order not sent");
    }

    void OnRspOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField* pRspInfo, int,
                          bool) override
    {
        std::printf("[trade] order refused: %d\n", pRspInfo ? pRspInfo->ErrorID : 0);
        m_progress.OrderAnswered();
    }
    void OnRtnOrder(CZenkaOrvuOrderField* p) override
    {
        std::printf("[trade] order %s status %c traded %d\n", p->OrderRef, p->OrderStatus,
                    p->VolumeTraded);
        m_progress.OrderAnswered();
    }
    void OnRtnTrade(CZenkaOrvuTradeField* p) override
    {
        std::printf("[trade] filled %d %s at %.2f\n", p->Volume, p->InstrumentID, p->Price);
        m_progress.OrderAnswered();
    }

private:
    CZenkaOrvuTraderApi* m_api;
    Settings m_settings;
    Progress& m_progress;
    std::mutex m_mutex;
    bool m_loggedIn;
    bool m_ordered;
};

// The market-data side: logs in, subscribes, prints quotes and hands the ask to
// the trader.
class Quotes : public CZenkaOrvuMdSpi {
public:
    Quotes(CZenkaOrvuMdApi* api, const Settings& s, Progress& progress, Trader& trader)
        : m_api(api),
          m_settings(s),
          m_progress(progress),
          m_trader(trader)
    {}

    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        std::strncpy(login.UserID, m_settings.user.c_str(), sizeof login.UserID - 1);
        std::strncpy(login.Password, m_settings.password.c_str(), sizeof login.Password - 1);
        m_api->ReqUserLogin(&login, 1);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* pRspInfo, int,
                        bool) override
    {
        if (pRspInfo && pRspInfo->ErrorID != 0) return m_progress.Failed("quote login");
        std::printf("[quote] logged in, trading day %s\n", m_api->GetTradingDay());
        std::string code = m_settings.instrument;
        char* codes[] = {&code[0]};
        if (m_api->SubscribeMarketData(codes, 1) != 0) m_progress.Failed("subscription");
    }
    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField*, CZenkaOrvuRspInfoField* pRspInfo,
                            int, bool) override
    {
        if (pRspInfo && pRspInfo->ErrorID != 0) m_progress.Failed("subscription refused");
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* d) override
    {
        std::printf("[quote] %s %s %s last %.2f  bid %.2f x %d  ask %.2f x %d\n", d->InstrumentID,
                    d->ExchangeID, d->UpdateTime, d->LastPrice, d->BidPrice1, d->BidVolume1,
                    d->AskPrice1, d->AskVolume1);
        std::fflush(stdout);
        m_trader.BuyAt(d->AskPrice1);
        m_progress.Quote();
    }

private:
    CZenkaOrvuMdApi* m_api;
    Settings m_settings;
    Progress& m_progress;
    Trader& m_trader;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    Settings s;
    s.quotes = 5;
    int seconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quotes") == 0 && i + 1 < argc)
            s.quotes = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() != 6) {
        std::fprintf(stderr,
                     "usage: %s TRADE_FRONT QUOTE_FRONT USER PASSWORD INSTRUMENT EXCHANGE "
                     "[--quotes N] [--seconds S]\n",
                     argv[0]);
        return 2;
    }
    s.user = positional[2];
    s.password = positional[3];
    s.instrument = positional[4];
    s.exchange = positional[5];
    std::printf("trader API %s, market-data API %s\n", CZenkaOrvuTraderApi::GetApiVersion(),
                CZenkaOrvuMdApi::GetApiVersion());

    Progress progress(s.quotes);
    CZenkaOrvuTraderApi* tradeApi = CZenkaOrvuTraderApi::CreateOrvuTraderApi();
    Trader trader(tradeApi, s, progress);
    tradeApi->RegisterSpi(&trader);
    tradeApi->SubscribePrivateTopic(ZENKA_RESUME_NEW_ONLY);  // our own orders and trades
    tradeApi->RegisterFront(&positional[0][0]);

    CZenkaOrvuMdApi* mdApi = CZenkaOrvuMdApi::CreateOrvuMdApi();
    Quotes quotes(mdApi, s, progress, trader);
    mdApi->RegisterSpi(&quotes);
    mdApi->RegisterFront(&positional[1][0]);

    tradeApi->Init();
    mdApi->Init();
    const bool ok = progress.Wait(seconds);
    // The market-data side first: its callbacks call into the trader.
    mdApi->Release();
    tradeApi->Release();
    if (ok)
        std::printf("done\n");
    else
        std::printf("stopped after %d s\n", seconds);
    return ok ? 0 : 1;
}
