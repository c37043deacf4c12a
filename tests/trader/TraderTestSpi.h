// A trader Spi for the tests: every callback the library makes for sessions and
// orders goes to a log the tests wait on (sime2e::CEventLog: ErrorID as rspNo,
// ErrorMsg as rspDesc, bIsLast as end flag 0), with the thread it ran on; a hook
// runs inside every callback after it is logged (to release, throw, ...).
// Only the public interface and the test helpers.
#ifndef TESTS_TRADER_TRADERTESTSPI_H
#define TESTS_TRADER_TRADERTESTSPI_H

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "ZenkaOrvuExtensions.h"
#include "ZenkaOrvuTraderApi.h"
#include "tests/support/SimE2E.h"

namespace tradertest {

using sime2e::CEventLog;
using sime2e::Event;
using sime2e::Put;

class CTestSpi : public CZenkaOrvuTraderSpi {
public:
    // Runs inside every callback, after it is logged, on the callback's thread.
    std::function<void(const char* name)> hook;
    CEventLog log;
    std::atomic<int> calls{0};   // callbacks begun
    std::atomic<int> inside{0};  // callbacks running now

    std::thread::id ThreadOf(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads[name];
    }

    void OnFrontConnected() override
    {
        Enter e(this, "OnFrontConnected");
        log.Add("OnFrontConnected");
        e.Hook();
    }
    void OnFrontDisconnected(int nReason) override
    {
        Enter e(this, "OnFrontDisconnected");
        log.Add<int>("OnFrontDisconnected", &nReason, false, 0, nullptr, 0, 0);
        e.Hook();
    }

#define TRADERTEST_RSP_(Callback, Record) \
    void Callback(Record* p, CZenkaOrvuRspInfoField* i, int id, bool last) override \
    { \
        Enter e(this, #Callback); \
        log.Add(#Callback, p, i != nullptr, i ? i->ErrorID : 0, i ? i->ErrorMsg : nullptr, \
                static_cast<unsigned int>(id), last ? 0u : 1u); \
        e.Hook(); \
    }
#define TRADERTEST_RTN_(Callback, Record) \
    void Callback(Record* p) override \
    { \
        Enter e(this, #Callback); \
        log.Add(#Callback, p, false, 0, nullptr, 0, 0); \
        e.Hook(); \
    }
    TRADERTEST_RSP_(OnRspAuthenticate, CZenkaOrvuRspAuthenticateField)
    TRADERTEST_RSP_(OnRspUserLogin, CZenkaOrvuRspUserLoginField)
    TRADERTEST_RSP_(OnRspUserLogout, CZenkaOrvuUserLogoutField)
    TRADERTEST_RSP_(OnRspUserPasswordUpdate, CZenkaOrvuUserPasswordUpdateField)
    TRADERTEST_RSP_(OnRspUserAuthMethod, CZenkaOrvuRspUserAuthMethodField)
    TRADERTEST_RSP_(OnRspOrderInsert, CZenkaOrvuInputOrderField)
    TRADERTEST_RSP_(OnRspOrderAction, CZenkaOrvuInputOrderActionField)
    TRADERTEST_RSP_(OnRspSettlementInfoConfirm, CZenkaOrvuSettlementInfoConfirmField)
    TRADERTEST_RSP_(OnRspQrySettlementInfoConfirm, CZenkaOrvuSettlementInfoConfirmField)
    TRADERTEST_RTN_(OnRtnOrder, CZenkaOrvuOrderField)
    TRADERTEST_RTN_(OnRtnTrade, CZenkaOrvuTradeField)
#undef TRADERTEST_RSP_
#undef TRADERTEST_RTN_

private:
    struct Enter {
        Enter(CTestSpi* s, const char* n) : spi(s), name(n)
        {
            ++spi->calls;
            ++spi->inside;
            std::lock_guard<std::mutex> lock(spi->m_mutex);
            spi->m_threads[name] = std::this_thread::get_id();
        }
        ~Enter() { --spi->inside; }
        void Hook()
        {
            if (spi->hook) spi->hook(name);
        }
        CTestSpi* spi;
        const char* name;
    };

    std::mutex m_mutex;
    std::map<std::string, std::thread::id> m_threads;
};

// A login request of the given user.
inline CZenkaOrvuReqUserLoginField LoginReq(const std::string& user,
                                            const std::string& password = "123456",
                                            const std::string& broker = "9999")
{
    CZenkaOrvuReqUserLoginField r;
    std::memset(&r, 0, sizeof r);
    Put(r.BrokerID, broker);
    Put(r.UserID, user);
    Put(r.Password, password);
    return r;
}

// A new trader object with spi, one front and the flow modes, started; its
// network thread busy-polls when asked.
inline CZenkaOrvuTraderApi* StartTrader(CTestSpi& spi, const std::string& hostPort,
                                        int privateMode = -1, int publicMode = -1,
                                        bool busyPoll = false)
{
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    if (busyPoll) {
        EXPECT_EQ(0, ZenkaTraderApiSetBusyPoll(api, 1));
    }
    api->RegisterSpi(&spi);
    std::string front = "tcp://" + hostPort;
    api->RegisterFront(&front[0]);
    if (privateMode >= 0)
        api->SubscribePrivateTopic(static_cast<ZENKA_TE_RESUME_TYPE>(privateMode));
    if (publicMode >= 0) api->SubscribePublicTopic(static_cast<ZENKA_TE_RESUME_TYPE>(publicMode));
    api->Init();
    return api;
}

// The GBK bytes of the order-status texts, written here independently of the
// library (checked against iconv in the conversion test).
const char kGbkReported[] = "\xD2\xD1\xB1\xA8\xC8\xEB";            // 已报入
const char kGbkPartFilled[] = "\xB2\xBF\xB7\xD6\xB3\xC9\xBD\xBB";  // 部分成交
const char kGbkAllFilled[] = "\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB";   // 全部成交
const char kGbkCancelled[] = "\xD2\xD1\xB3\xB7\xCF\xFB";           // 已撤消
const char kGbkAccepted[] = "\xD2\xD1\xCA\xDC\xC0\xED";            // 已受理

}  // namespace tradertest

#endif
