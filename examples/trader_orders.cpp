// Orders through the trading interface: log in, confirm the settlement, buy one
// lot at the market (it fills), then place a buy well under the fill price (it
// rests) and cancel it. Every order and trade event is printed. Then it asks for
// the instruments, its positions and its funds, and prints them.
//
//     trader_orders FRONT USER PASSWORD [INSTRUMENT EXCHANGE] [--seconds S]
//     trader_orders tcp://127.0.0.1:17001 10001 123456 rb2505 SHFE
//
// Ends once the funds are printed (exit status 0), on any refusal, or after S
// seconds (default 30; exit status 1 for both).
//
// Built as any application is, against an installed prefix (here /opt/zenka),
// with a run path so that the program finds the library when it starts:
//
//     export PKG_CONFIG_PATH=/opt/zenka/lib/pkgconfig
//     rpath=-Wl,-rpath,$(pkg-config --variable=libdir zenka-trade)
//     c++ -std=c++11 trader_orders.cpp $(pkg-config --cflags --libs zenka-trade) $rpath -pthread -o trader_orders
//
// or inside a build tree: -I include -L build -lzenkatrade -Wl,-rpath,$PWD/build.
#include <iconv.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "ZenkaOrvuTraderApi.h"

namespace {

// The library's texts are GBK; the terminal wants UTF-8.
std::string Utf8(const char* gbk)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return gbk;
    std::string in(gbk);
    char out[256];
    char* pin = &in[0];
    char* pout = out;
    size_t inLeft = in.size(), outLeft = sizeof out - 1;
    iconv(cd, &pin, &inLeft, &pout, &outLeft);
    iconv_close(cd);
    return std::string(out, pout);
}

template <size_t N>
void Put(char (&dst)[N], const std::string& src)
{
    std::memset(dst, 0, N);
    std::strncpy(dst, src.c_str(), N - 1);
}

const char* StatusName(char status)
{
    switch (status) {
    case '0':
        return "filled";
    case '1':
        return "partly filled";
    case '3':
        return "working";
    case '5':
        return "cancelled";
    default:
        return "accepted";
    }
}

class COrderSpi : public CZenkaOrvuTraderSpi {
public:
    COrderSpi(const std::string& user, const std::string& password, const std::string& instrument,
              const std::string& exchange)
        : m_api(0),
          m_user(user),
          m_password(password),
          m_instrument(instrument),
          m_exchange(exchange),
          m_nextId(0),
          m_done(false),
          m_ok(false),
          m_restingPlaced(false),
          m_cancelSent(false)
    {}

    void Start(CZenkaOrvuTraderApi* api) { m_api = api; }

    // Waits until the scenario has ended or seconds have passed; true on success.
    bool Wait(int seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; });
        if (!m_done) std::printf("timed out after %d seconds\n", seconds);
        return m_done && m_ok;
    }

    void OnFrontConnected()
    {
        std::printf("connected; logging in as %s\n", m_user.c_str());
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        Put(login.UserID, m_user);
        Put(login.Password, m_password);
        m_api->ReqUserLogin(&login, ++m_nextId);
    }

    void OnFrontDisconnected(int nReason)
    {
        std::printf("disconnected (%d); the library reconnects\n", nReason);
    }

    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* pLogin, CZenkaOrvuRspInfoField* pInfo, int,
                        bool)
    {
        if (Failed("login", pInfo)) return;
        std::printf("logged in: trading day %s, front %d, session %d\n",
                    pLogin ? pLogin->TradingDay : "?", pLogin ? pLogin->FrontID : 0,
                    pLogin ? pLogin->SessionID : 0);
        CZenkaOrvuSettlementInfoConfirmField confirm;
        std::memset(&confirm, 0, sizeof confirm);
        m_api->ReqSettlementInfoConfirm(&confirm, ++m_nextId);
    }

    void OnRspSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* pConfirm,
                                    CZenkaOrvuRspInfoField* pInfo, int, bool)
    {
        if (Failed("settlement confirmation", pInfo)) return;
        std::printf("settlement confirmed on %s at %s\n", pConfirm ? pConfirm->ConfirmDate : "?",
                    pConfirm ? pConfirm->ConfirmTime : "?");
        Insert("1", '1', 0.0);  // at the market: fills against the book
    }

    void OnRspOrderInsert(CZenkaOrvuInputOrderField* pOrder, CZenkaOrvuRspInfoField* pInfo, int,
                          bool)
    {
        std::printf("order %s refused\n", pOrder ? pOrder->OrderRef : "?");
        Failed("order", pInfo);
    }

    void OnRspOrderAction(CZenkaOrvuInputOrderActionField*, CZenkaOrvuRspInfoField* pInfo, int,
                          bool)
    {
        Failed("cancellation", pInfo);
    }

    void OnRtnOrder(CZenkaOrvuOrderField* p)
    {
        std::printf("order  ref %-3s id %-8s %s %d @ %.2f  %s (%c, %s), traded %d, left %d\n",
                    p->OrderRef, p->OrderID, p->Direction == '0' ? "buy " : "sell", p->Volume,
                    p->LimitPrice, StatusName(p->OrderStatus), p->OrderStatus,
                    Utf8(p->StatusMsg).c_str(), p->VolumeTraded, p->VolumeLeft);
        if (std::strcmp(p->OrderRef, "2") != 0) return;
        if (p->OrderStatus == '3' && !m_cancelSent) {
            m_cancelSent = true;
            CZenkaOrvuInputOrderActionField cancel;
            std::memset(&cancel, 0, sizeof cancel);
            Put(cancel.InvestorID, m_user);
            Put(cancel.ExchangeID, p->ExchangeID);
            Put(cancel.InstrumentID, p->InstrumentID);
            Put(cancel.OrderSysID, p->OrderSysID);
            std::printf("cancelling order %s\n", p->OrderSysID);
            m_api->ReqOrderAction(&cancel, ++m_nextId);
        } else if (p->OrderStatus == '5') {
            // Every instrument: no filter.
            CZenkaOrvuQryInstrumentField qry;
            std::memset(&qry, 0, sizeof qry);
            Asked("instruments", m_api->ReqQryInstrument(&qry, ++m_nextId));
        } else if (p->OrderStatus == '0' || p->OrderStatus == '1') {
            std::printf("the order meant to rest traded\n");
            Finish(false);
        }
    }

    void OnRtnTrade(CZenkaOrvuTradeField* p)
    {
        std::printf("trade  ref %-3s id %-8s %s %d @ %.2f on %s %s, match %s\n", p->OrderRef,
                    p->OrderID, p->Direction == '0' ? "buy " : "sell", p->Volume, p->Price,
                    p->MatchDate, p->MatchTime, p->MatchID);
        if (std::strcmp(p->OrderRef, "1") == 0 && !m_restingPlaced) {
            m_restingPlaced = true;
            // 5% under the fill: inside the day's limits, far from the market.
            Insert("2", '2', std::floor(p->Price * 0.95));
        }
    }

    // Query answers come one record per callback, bIsLast on the last; an
    // answer without records is one callback with a null record.
    void OnRspQryInstrument(CZenkaOrvuInstrumentField* p, CZenkaOrvuRspInfoField* pInfo, int,
                            bool bIsLast)
    {
        if (Failed("instrument query", pInfo)) return;
        if (p)
            std::printf("instrument %-14s %-6s %-4s class %c, unit %d, tick %g, expires %s\n",
                        p->InstrumentID, p->ExchangeID, p->ProductID, p->ProductClass, p->TradeUnit,
                        p->MinMovement, p->ExpiredDate);
        if (!bIsLast) return;
        CZenkaOrvuQryInvestorPositionField qry;
        std::memset(&qry, 0, sizeof qry);
        Asked("positions", m_api->ReqQryInvestorPosition(&qry, ++m_nextId));
    }

    void OnRspQryInvestorPosition(CZenkaOrvuInvestorPositionField* p, CZenkaOrvuRspInfoField* pInfo,
                                  int, bool bIsLast)
    {
        if (Failed("position query", pInfo)) return;
        if (p)
            std::printf("position %-14s %s %s %d (today %d), margin %.2f, floating %.2f\n",
                        p->InstrumentID, p->PositionDirection == '2' ? "long " : "short",
                        p->PositionDate == '1' ? "today  " : "earlier", p->Qty, p->TodayQty,
                        p->Margin, p->FloatingPL);
        else
            std::printf("no positions\n");
        if (!bIsLast) return;
        CZenkaOrvuQryTradingAccountField qry;
        std::memset(&qry, 0, sizeof qry);
        Asked("funds", m_api->ReqQryTradingAccount(&qry, ++m_nextId));
    }

    void OnRspQryTradingAccount(CZenkaOrvuTradingAccountField* p, CZenkaOrvuRspInfoField* pInfo,
                                int, bool bIsLast)
    {
        if (Failed("fund query", pInfo)) return;
        if (p)
            std::printf("funds    %s %s: last balance %.2f, free %.2f, margin %.2f, fee %.2f\n",
                        p->AccountID, p->CurrencyID, p->LastBalance, p->FreeBalance, p->Margin,
                        p->Fee);
        if (bIsLast) Finish(p != 0);
    }

private:
    void Asked(const char* what, int rc)
    {
        std::printf("asking for %s (%d)\n", what, rc);
        if (rc != 0) Finish(false);
    }

    void Insert(const char* ref, char priceType, double price)
    {
        CZenkaOrvuInputOrderField order;
        std::memset(&order, 0, sizeof order);
        Put(order.InvestorID, m_user);
        Put(order.InstrumentID, m_instrument);
        Put(order.ExchangeID, m_exchange);
        Put(order.OrderRef, ref);
        order.Direction = '0';        // buy
        order.OffsetFlags[0] = '0';   // open
        order.PriceType = priceType;  // 1 market, 2 limit
        order.LimitPrice = price;
        order.Volume = 1;
        order.TimeCondition = '3';
        order.VolumeCondition = '1';
        const int rc = m_api->ReqOrderInsert(&order, ++m_nextId);
        std::printf("order %s sent (%d)\n", ref, rc);
        if (rc != 0) Finish(false);
    }

    bool Failed(const char* what, CZenkaOrvuRspInfoField* pInfo)
    {
        if (!pInfo || pInfo->ErrorID == 0) return false;
        std::printf("%s failed: %d %s\n", what, pInfo->ErrorID, Utf8(pInfo->ErrorMsg).c_str());
        Finish(false);
        return true;
    }

    void Finish(bool ok)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_done) return;
        m_done = true;
        m_ok = ok;
        m_cv.notify_all();
    }

    CZenkaOrvuTraderApi* m_api;
    std::string m_user, m_password, m_instrument, m_exchange;
    std::atomic<int> m_nextId;  // requests come from both of the library's threads
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done, m_ok;
    bool m_restingPlaced, m_cancelSent;
};

}  // namespace

int main(int argc, char** argv)
{
    std::string args[5] = {"", "", "", "rb2505", "SHFE"};
    int positional = 0, seconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (positional < 5)
            args[positional++] = argv[i];
    }
    if (positional < 3) {
        std::fprintf(stderr, "usage: %s FRONT USER PASSWORD [INSTRUMENT EXCHANGE] [--seconds S]\n",
                     argv[0]);
        return 2;
    }
    std::setvbuf(stdout, 0, _IOLBF, 0);
    std::printf("%s, interface %s\n", argv[0], CZenkaOrvuTraderApi::GetApiVersion());

    COrderSpi spi(args[1], args[2], args[3], args[4]);
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    spi.Start(api);
    api->RegisterSpi(&spi);
    std::string front = args[0];
    api->RegisterFront(&front[0]);
    api->SubscribePrivateTopic(ZENKA_RESUME_NEW_ONLY);  // this run's orders only
    api->SubscribePublicTopic(ZENKA_RESUME_NEW_ONLY);
    api->Init();
    const bool ok = spi.Wait(seconds);
    api->Release();  // no callback after this returns
    std::printf("%s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
