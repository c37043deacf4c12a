// The trading side of the zenka program: a trader API object with an Spi that
// copies every answer and event into a queue the command thread waits on,
// with a time limit on every wait.
#ifndef ZENKA_CLI_TRADERCLIENT_H
#define ZENKA_CLI_TRADERCLIENT_H

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ZenkaOrvuTraderApi.h"
#include "cli/Common.h"

namespace zenka {

// An order or trade event of the private flow, copied out of the callback.
struct OrderEvent {
    bool isTrade = false;
    CZenkaOrvuOrderField order;
    CZenkaOrvuTradeField trade;
};

class CTraderClient : public CZenkaOrvuTraderSpi {
public:
    explicit CTraderClient(const Options& options);
    ~CTraderClient();
    CTraderClient(const CTraderClient&) = delete;
    CTraderClient& operator=(const CTraderClient&) = delete;

    // Connects and logs in. With privateFlow, order and trade events published
    // from the login on are delivered (Events), with replay also those of the
    // day before the login. Returns kExitOk, or the exit status after
    // reporting the failure.
    int Open(bool privateFlow, bool replay = false);

    const CZenkaOrvuRspUserLoginField& LoginAnswer() const { return m_login; }
    CZenkaOrvuTraderApi* Api() { return m_api; }
    int NextRequestId() { return ++m_requestId; }

    // Sends a query with send(requestId) and collects the records of its
    // answer (each a copy of R) until the last one. Returns kExitOk or the
    // reported failure status.
    template <class R>
    int Query(const char* what, const std::function<int(int)>& send, std::vector<R>& records)
    {
        std::vector<std::string> raw;
        const int status = RunQuery(what, send, sizeof(R), raw);
        for (const std::string& r : raw) {
            R record;
            std::memcpy(&record, r.data(), sizeof record);
            records.push_back(record);
        }
        return status;
    }

    // Waits until at least one event is queued past position `seen`, an order
    // refusal arrived, more than `refusalsSeen` cancels were refused, or until
    // `until`.
    enum WaitResult { kReady, kTimedOut, kLost };
    WaitResult WaitEvents(size_t seen, std::chrono::steady_clock::time_point until,
                          size_t refusalsSeen = 0);
    // Copies of the events queued from position `from` on.
    std::vector<OrderEvent> EventsFrom(size_t from);
    bool InsertRefused(CZenkaOrvuRspInfoField& info);
    bool ActionRefused(CZenkaOrvuRspInfoField& info);
    // Every refused cancel so far: the OrderSysID it named and the answer.
    struct ActionRefusal {
        std::string sysId;
        CZenkaOrvuRspInfoField info;
    };
    std::vector<ActionRefusal> ActionRefusals();
    // Forgets an order refusal, before the next order of the same session.
    void ClearInsertRefused();

    std::chrono::steady_clock::time_point Deadline() const;

    // Spi.
    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* pRspUserLogin,
                        CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspOrderInsert(CZenkaOrvuInputOrderField* pInputOrder, CZenkaOrvuRspInfoField* pRspInfo,
                          int nRequestID, bool bIsLast) override;
    void OnRspOrderAction(CZenkaOrvuInputOrderActionField* pInputOrderAction,
                          CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRtnOrder(CZenkaOrvuOrderField* pOrder) override;
    void OnRtnTrade(CZenkaOrvuTradeField* pTrade) override;
    void OnRspQryOrder(CZenkaOrvuOrderField* pOrder, CZenkaOrvuRspInfoField* pRspInfo,
                       int nRequestID, bool bIsLast) override;
    void OnRspQryTrade(CZenkaOrvuTradeField* pTrade, CZenkaOrvuRspInfoField* pRspInfo,
                       int nRequestID, bool bIsLast) override;
    void OnRspQryInvestorPosition(CZenkaOrvuInvestorPositionField* pInvestorPosition,
                                  CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) override;
    void OnRspQryTradingAccount(CZenkaOrvuTradingAccountField* pTradingAccount,
                                CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                                bool bIsLast) override;
    void OnRspQryInstrument(CZenkaOrvuInstrumentField* pInstrument,
                            CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
                            bool bIsLast) override;

private:
    int RunQuery(const char* what, const std::function<int(int)>& send, size_t size,
                 std::vector<std::string>& raw);
    void QueryRow(const void* record, size_t size, CZenkaOrvuRspInfoField* info, int requestId,
                  bool last);
    // Waits for done() under the lock; kLost when the connection went away.
    template <class Pred>
    WaitResult WaitLocked(std::unique_lock<std::mutex>& lock, Pred done,
                          std::chrono::steady_clock::time_point until);

    const Options& m_options;
    CZenkaOrvuTraderApi* m_api = nullptr;
    int m_requestId = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false;
    bool m_lost = false;  // disconnected after having been connected

    int m_loginId = 0;
    bool m_loginDone = false;
    CZenkaOrvuRspInfoField m_loginInfo;
    CZenkaOrvuRspUserLoginField m_login;

    int m_queryId = 0;
    size_t m_querySize = 0;
    bool m_queryDone = false;
    bool m_queryFailed = false;
    CZenkaOrvuRspInfoField m_queryInfo;
    std::vector<std::string> m_queryRows;

    std::deque<OrderEvent> m_events;
    bool m_insertRefused = false;
    CZenkaOrvuRspInfoField m_insertInfo;
    std::vector<ActionRefusal> m_actionRefusals;
};

}  // namespace zenka

#endif
