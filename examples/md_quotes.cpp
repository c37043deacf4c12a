// Market data from a quote front: log in, subscribe, print depth quotes.
//
//     md_quotes FRONT USER PASSWORD INSTRUMENT... [--quotes N] [--seconds S]
//     md_quotes tcp://127.0.0.1:17002 10001 123456 rb2505 cu2505 --quotes 10
//
// Ends after N quotes (default 10) or S seconds (default 30), whichever comes
// first; exit status 0 when N quotes arrived. Needs only the public header.
//
// Built as any application is, against an installed prefix (here /opt/zenka),
// with a run path so that the program finds the library when it starts:
//
//     export PKG_CONFIG_PATH=/opt/zenka/lib/pkgconfig
//     rpath=-Wl,-rpath,$(pkg-config --variable=libdir zenka-quote)
//     c++ -std=c++11 md_quotes.cpp $(pkg-config --cflags --libs zenka-quote) $rpath -pthread -o md_quotes
//
// or inside a build tree: -I include -L build -lzenkaquote -Wl,-rpath,$PWD/build.
#include "ZenkaOrvuMdApi.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

class QuotePrinter : public CZenkaOrvuMdSpi {
public:
    QuotePrinter(CZenkaOrvuMdApi* api, const std::string& user, const std::string& password,
                 const std::vector<std::string>& instruments, int wanted)
        : m_api(api),
          m_user(user),
          m_password(password),
          m_instruments(instruments),
          m_wanted(wanted),
          m_quotes(0),
          m_failed(false)
    {}

    // Every callback runs on the library's network thread.
    void OnFrontConnected() override
    {
        std::printf("connected, logging in as %s\n", m_user.c_str());
        CZenkaOrvuReqUserLoginField login;
        std::memset(&login, 0, sizeof login);
        std::strncpy(login.UserID, m_user.c_str(), sizeof login.UserID - 1);
        std::strncpy(login.Password, m_password.c_str(), sizeof login.Password - 1);
        if (m_api->ReqUserLogin(&login, 1) != 0) std::printf("login not sent\n");
    }

    void OnFrontDisconnected(int) override
    {
        std::printf("disconnected; the library reconnects\n");
    }

    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* pRspInfo, int,
                        bool) override
    {
        if (pRspInfo && pRspInfo->ErrorID != 0) {
            std::printf("login refused: %d\n", pRspInfo->ErrorID);
            Finish(true);
            return;
        }
        std::printf("logged in, trading day %s\n", m_api->GetTradingDay());
        std::vector<char*> codes;
        for (size_t i = 0; i < m_instruments.size(); ++i) codes.push_back(&m_instruments[i][0]);
        if (m_api->SubscribeMarketData(codes.data(), static_cast<int>(codes.size())) != 0)
            std::printf("subscription not sent: no session\n");
    }

    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField* pInstrument,
                            CZenkaOrvuRspInfoField* pRspInfo, int, bool) override
    {
        std::printf("subscribed %s: %d\n", pInstrument ? pInstrument->InstrumentID : "?",
                    pRspInfo ? pRspInfo->ErrorID : 0);
    }

    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* d) override
    {
        std::printf("%s %s %s last %.2f vol %d  bid %.2f x %d  ask %.2f x %d  "
                    "(5th: %.2f x %d / %.2f x %d)\n",
                    d->InstrumentID, d->UpdateDate, d->UpdateTime, d->LastPrice, d->Volume,
                    d->BidPrice1, d->BidVolume1, d->AskPrice1, d->AskVolume1, d->BidPrice5,
                    d->BidVolume5, d->AskPrice5, d->AskVolume5);
        std::fflush(stdout);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (++m_quotes >= m_wanted) m_done.notify_all();
    }

    // Waits until enough quotes arrived, the login failed or time ran out.
    bool Wait(int seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait_for(lock, std::chrono::seconds(seconds),
                        [this] { return m_failed || m_quotes >= m_wanted; });
        return !m_failed && m_quotes >= m_wanted;
    }

private:
    void Finish(bool failed)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed = failed;
        m_done.notify_all();
    }

    CZenkaOrvuMdApi* m_api;
    std::string m_user, m_password;
    std::vector<std::string> m_instruments;
    int m_wanted;
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_quotes;
    bool m_failed;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    int quotes = 10, seconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quotes") == 0 && i + 1 < argc)
            quotes = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() < 4) {
        std::fprintf(stderr,
                     "usage: %s FRONT USER PASSWORD INSTRUMENT... [--quotes N] [--seconds S]\n",
                     argv[0]);
        return 2;
    }
    std::printf("market-data API %s\n", CZenkaOrvuMdApi::GetApiVersion());

    CZenkaOrvuMdApi* api = CZenkaOrvuMdApi::CreateOrvuMdApi();
    QuotePrinter spi(api, positional[1], positional[2],
                     std::vector<std::string>(positional.begin() + 3, positional.end()), quotes);
    api->RegisterSpi(&spi);
    api->RegisterFront(&positional[0][0]);
    api->Init();
    const bool ok = spi.Wait(seconds);
    api->Release();  // no callback runs after this: spi may go
    if (ok)
        std::printf("done\n");
    else
        std::printf("stopped before %d quotes\n", quotes);
    return ok ? 0 : 1;
}
