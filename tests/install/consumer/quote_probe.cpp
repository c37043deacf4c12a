// Built against the installed zenka package: logs in to the quote service,
// subscribes rb2505 and prints its first quote. quote_probe tcp://HOST:PORT USER PASSWORD
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "ZenkaOrvuMdApi.h"

namespace {

// Drives one pass through connect, login, subscribe and first quote, and reports the outcome to
// main through Wait.
class Probe : public CZenkaOrvuMdSpi {
public:
    Probe(CZenkaOrvuMdApi* api, const char* user, const char* password)
        : m_api(api),
          m_user(user),
          m_password(password)
    {}

    // Each connect sends the login with request id 1. The record is zeroed so unset fields are
    // empty, and snprintf cuts values that are too long.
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
        // A login answer with a nonzero ErrorID ends with status 1. An answer with no info is
        // taken as success.
        if (info && info->ErrorID != 0) return Finish(1);
        char id[] = "rb2505";
        char* ids[] = {id};
        m_api->SubscribeMarketData(ids, 1);
    }
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* q) override
    {
        std::printf("%s last %g bid %g ask %g\n", q->InstrumentID, q->LastPrice, q->BidPrice1,
                    q->AskPrice1);
        // Only the first quote counts. Finish ignores every later call.
        Finish(0);
    }

    int Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits up to 15 seconds. On timeout m_finished stays false and the result is 1.
        m_done.wait_for(lock, std::chrono::seconds(15), [this] { return m_finished; });
        return m_finished ? m_status : 1;
    }

private:
    void Finish(int status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first Finish fixes the status. Later callbacks cannot change it.
        if (m_finished) return;
        m_status = status;
        m_finished = true;
        m_done.notify_all();
    }

    CZenkaOrvuMdApi* m_api;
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
        std::fprintf(stderr, "usage: quote_probe tcp://HOST:PORT USER PASSWORD\n");
        return 2;
    }
    CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi("", false, false);
    Probe probe(api, argv[2], argv[3]);
    api->RegisterSpi(&probe);
    api->RegisterFront(argv[1]);
    api->Init();
    const int status = probe.Wait();
    // Runs after Wait returns, whether it finished or timed out.
    api->Release();
    return status;
}
