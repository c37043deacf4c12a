// An application Spi for the query tests: every answer the queries produce goes
// to a log of events (record bytes, response information, request id, bIsLast
// as end flag 0, and the thread it came on), which tests wait on.
#ifndef TESTS_TRADER_QUERIES_QUERYTESTSPI_H
#define TESTS_TRADER_QUERIES_QUERYTESTSPI_H

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuTraderApi.h"
#include "tests/support/SimE2E.h"

namespace querytest {

using sime2e::CEventLog;
using sime2e::Event;

// The answers of the queries, as (callback, record type).
#define QUERYTEST_ANSWERS(A) \
    A(OnRspQryOrder, CZenkaOrvuOrderField) \
    A(OnRspQryTrade, CZenkaOrvuTradeField) \
    A(OnRspQryInvestorPosition, CZenkaOrvuInvestorPositionField) \
    A(OnRspQryInvestorPositionDetail, CZenkaOrvuInvestorPositionDetailField) \
    A(OnRspQryTradingAccount, CZenkaOrvuTradingAccountField) \
    A(OnRspQryInvestor, CZenkaOrvuInvestorField) \
    A(OnRspQryMaxOrderVolume, CZenkaOrvuQryMaxOrderVolumeField) \
    A(OnRspQryInstrument, CZenkaOrvuInstrumentField) \
    A(OnRspQryExchange, CZenkaOrvuExchangeField) \
    A(OnRspQryProduct, CZenkaOrvuProductField) \
    A(OnRspQryInstrumentCommissionRate, CZenkaOrvuInstrumentCommissionRateField) \
    A(OnRspQryInstrumentMarginRate, CZenkaOrvuInstrumentMarginRateField) \
    A(OnRspQryExchangeMarginRate, CZenkaOrvuExchangeMarginRateField) \
    A(OnRspQryDepthMarketData, CZenkaOrvuDepthMarketDataField) \
    A(OnRspQryBrokerTradingParams, CZenkaOrvuBrokerTradingParamsField) \
    A(OnRspUserLogin, CZenkaOrvuRspUserLoginField) \
    A(OnRspOrderInsert, CZenkaOrvuInputOrderField)

class CQuerySpi : public CZenkaOrvuTraderSpi {
public:
    void OnFrontConnected() override
    {
        Note("OnFrontConnected");
        log.Add("OnFrontConnected");
    }
    void OnFrontDisconnected(int) override { log.Add("OnFrontDisconnected"); }
    void OnRtnOrder(CZenkaOrvuOrderField* p) override
    {
        log.Add("OnRtnOrder", p, false, 0, nullptr, 0, 0);
    }
    void OnRtnTrade(CZenkaOrvuTradeField* p) override
    {
        log.Add("OnRtnTrade", p, false, 0, nullptr, 0, 0);
    }

#define QUERYTEST_RSP_(Callback, Record) \
    void Callback(Record* p, CZenkaOrvuRspInfoField* i, int id, bool last) override \
    { \
        Note(#Callback); \
        log.Add(#Callback, p, i != nullptr, i ? i->ErrorID : 0, i ? i->ErrorMsg : nullptr, \
                static_cast<unsigned int>(id), last ? 0u : 1u); \
    }
    QUERYTEST_ANSWERS(QUERYTEST_RSP_)
#undef QUERYTEST_RSP_

    // The thread the last callback of this name came on.
    std::thread::id ThreadOf(const std::string& callback)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads[callback];
    }

    CEventLog log;

private:
    void Note(const char* callback)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads[callback] = std::this_thread::get_id();
    }
    std::mutex m_mutex;
    std::map<std::string, std::thread::id> m_threads;
};

// bIsLast exactly on the last callback of an answer.
inline bool LastOnlyAtEnd(const std::vector<Event>& answer)
{
    return sime2e::ListFlagsWellFormed(answer);
}

// An investor id where applications that fill the usual leading members of a
// query record (BrokerID[11], InvestorID[13]) put it: in the record's first
// reserved bytes, which the library never reads.
template <size_t N>
void PutCallerInvestor(char (&reserved)[N], const char* id)
{
    static_assert(N >= 24, "room for the usual broker and investor");
    std::strncpy(reserved + 11, id, 12);
}

// Records of an answer, in order.
template <class R>
std::vector<R> Records(const std::vector<Event>& answer)
{
    std::vector<R> out;
    for (const Event& e : answer)
        if (e.hasRecord) out.push_back(e.As<R>());
    return out;
}

}  // namespace querytest

#endif
