// Built against the installed zenka package: logs in, buys one lot at the
// market and waits for the trade. trade_probe tcp://HOST:PORT USER PASSWORD
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "ZenkaOrvuTraderApi.h"

namespace {

// Drives connect, login, order and trade. The first terminal callback decides the exit status.
class Probe : public CZenkaOrvuTraderSpi {
public:
    Probe(CZenkaOrvuTraderApi* api, const char* user, const char* password)
        : m_api(api),
          m_user(user),
          m_password(password)
    {}

    // Each connect sends the login with request id 1, from a zeroed record.
    void OnFrontConnected() override
    {
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        std::snprintf(login.UserID, sizeof login.UserID, "%s", m_user);
        std::snprintf(login.Password, sizeof login.Password, "%s", m_password);
        m_api->ReqUserLogin(&login, 1);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        // A nonzero ErrorID ends the run. A login answer with no info is taken as success, and the
        // order is sent at once.
        if (info && info->ErrorID != 0) return Finish(1, "login refused");
        CZenkaOrvuInputOrderField order;
        std::memset(&order, 0, sizeof order);
        std::snprintf(order.InvestorID, sizeof order.InvestorID, "%s", m_user);
        std::snprintf(order.InstrumentID, sizeof order.InstrumentID, "rb2505");
        std::snprintf(order.ExchangeID, sizeof order.ExchangeID, "SHFE");
        std::snprintf(order.OrderRef, sizeof order.OrderRef, "1");
        order.Direction = '0';
        order.OffsetFlags[0] = '0';
        order.PriceType = '1';
        order.Volume = 1;
        // A nonzero return from ReqOrderInsert means the request did not leave, so the run ends
        // with status 1.
        if (m_api->ReqOrderInsert(&order, 2) != 0) Finish(1, "order not sent");
    }
    // Any order-insert answer is treated as failure, with no check of its info. Success is
    // reported only through OnRtnTrade.
    void OnRspOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField*, int, bool) override
    {
        Finish(1, "order refused");
    }
    void OnRtnTrade(CZenkaOrvuTradeField* trade) override
    {
        std::printf("traded %s %d at %g\n", trade->InstrumentID, trade->Volume, trade->Price);
        // The first trade ends the run with status 0.
        Finish(0, nullptr);
    }

    int Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A timeout is reported here, and the result stays at 1.
        if (!m_done.wait_for(lock, std::chrono::seconds(15), [this] { return m_finished; }))
            std::fprintf(stderr, "trade_probe: no trade in time\n");
        return m_finished ? m_status : 1;
    }

private:
    void Finish(int status, const char* why)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the first Finish prints its reason and sets the status.
        if (m_finished) return;
        if (why) std::fprintf(stderr, "trade_probe: %s\n", why);
        m_status = status;
        m_finished = true;
        m_done.notify_all();
    }

    CZenkaOrvuTraderApi* m_api;
    const char* m_user;
    const char* m_password;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    int m_status = 1;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: trade_probe tcp://HOST:PORT USER PASSWORD\n");
        return 2;
    }
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    Probe probe(api, argv[2], argv[3]);
    api->RegisterSpi(&probe);
    api->RegisterFront(argv[1]);
    // Set before Init, so the private topic starts from new messages only.
    api->SubscribePrivateTopic(ZENKA_RESUME_NEW_ONLY);
    api->Init();
    const int status = probe.Wait();
    api->Release();
    return status;
}
