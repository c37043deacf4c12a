// The market-data side of the zenka program: a market-data API object whose
// Spi keeps the latest quote of each instrument and counts the updates.
#ifndef ZENKA_CLI_MDCLIENT_H
#define ZENKA_CLI_MDCLIENT_H

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ZenkaOrvuMdApi.h"
#include "cli/Common.h"

namespace zenka {

class CMdClient : public CZenkaOrvuMdSpi {
public:
    explicit CMdClient(const Options& options);
    ~CMdClient();
    CMdClient(const CMdClient&) = delete;
    CMdClient& operator=(const CMdClient&) = delete;

    // Connects and logs in; kExitOk or the reported failure status.
    int Open();
    // Subscribes and waits for every instrument's answer; kExitOk or the
    // reported failure status.
    int Subscribe(const std::vector<std::string>& instruments);

    enum WaitResult { kReady, kTimedOut, kLost };
    // Waits until quotes past update number `seen` arrived, or until `until`.
    WaitResult WaitQuotes(unsigned long long seen, std::chrono::steady_clock::time_point until);
    // The quotes that arrived after update number `seen` (in arrival order),
    // and the number of the last one.
    std::vector<CZenkaOrvuDepthMarketDataField> QuotesSince(unsigned long long seen,
                                                            unsigned long long& last);

    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* pRspUserLogin,
                        CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField* pSpecificInstrument,
                            CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                            bool bIsLast) override;
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* pDepthMarketData) override;

private:
    template <class Pred>
    WaitResult WaitLocked(std::unique_lock<std::mutex>& lock, Pred done,
                          std::chrono::steady_clock::time_point until);
    std::chrono::steady_clock::time_point Deadline() const;

    const Options& m_options;
    CZenkaOrvuMdApi* m_api = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false;
    bool m_lost = false;
    bool m_loginDone = false;
    CZenkaOrvuRspInfoField m_loginInfo;
    // Answers to the subscriptions: instrument -> result (ErrorID 0 = ok).
    std::map<std::string, CZenkaOrvuRspInfoField> m_subscribed;
    // Quotes in arrival order; the oldest are dropped once read.
    std::vector<CZenkaOrvuDepthMarketDataField> m_quotes;
    unsigned long long m_quoteCount = 0;  // number of the newest quote
};

}  // namespace zenka

#endif
