/*
 * CMdClient is both the caller's handle and the market-data Spi: the API's callbacks set flags,
 * answers and queued quotes under m_mutex and wake m_changed, while the caller's methods block on
 * that condition through WaitLocked with a deadline. Open must come first: it probes the address,
 * creates the API, waits for OnFrontConnected, sends the login and waits for OnRspUserLogin.
 * Subscribe then waits for an answer for each instrument. Quotes are numbered by m_quoteCount; a
 * reader alternates WaitQuotes and QuotesSince, passing back the last number it got.
 */
#include "cli/MdClient.h"

#include <cstdio>

#include "cli/Connect.h"
#include <cstring>

namespace zenka {

namespace {

// The only request id this class sends; login answers with any other id are ignored.
const int kLoginRequestId = 1;
// Quotes kept for a reader that falls behind; older ones are dropped.
const size_t kMaxQueued = 4096;

}  // namespace

CMdClient::CMdClient(const Options& options) : m_options(options)
{
    std::memset(&m_loginInfo, 0, sizeof m_loginInfo);
}

CMdClient::~CMdClient()
{
    // m_api stays null unless Open reached CreateOrvuMdApi, so a client whose Open failed early
    // releases nothing.
    if (m_api) m_api->Release();
}

std::chrono::steady_clock::time_point CMdClient::Deadline() const
{
    // Each wait gets the full --timeout from the moment it starts, not from the start of Open.
    return std::chrono::steady_clock::now() +
           std::chrono::milliseconds(static_cast<long long>(m_options.timeout * 1000));
}

template <class Pred>
CMdClient::WaitResult CMdClient::WaitLocked(std::unique_lock<std::mutex>& lock, Pred done,
                                            std::chrono::steady_clock::time_point until)
{
    // Wakes when the predicate holds or the connection was lost; done() is checked again
    // afterwards, so an answer that arrived before a loss still counts as ready.
    if (!m_changed.wait_until(lock, until, [&] { return done() || m_lost; })) return kTimedOut;
    return done() ? kReady : kLost;
}

int CMdClient::Open()
{
    std::string password;
    if (int s = PrepareLogin(m_options, m_options.mdFront, password)) return s;
    m_api = CZenkaOrvuMdApi::CreateOrvuMdApi("", false, false);
    m_api->RegisterSpi(this);
    // A copy, because RegisterFront takes a non-const char pointer.
    std::string front = m_options.mdFront;
    m_api->RegisterFront(&front[0]);
    m_api->Init();

    std::unique_lock<std::mutex> lock(m_mutex);
    if (WaitLocked(
            lock, [&] { return m_connected; }, Deadline()) != kReady)
        return Fail(m_options, kExitConnection,
                    "cannot connect to " + m_options.mdFront + " within " +
                        Seconds(m_options.timeout));
    // The lock is let go while the login is sent and taken again only to wait, so callbacks can
    // record state in between.
    lock.unlock();

    CZenkaOrvuReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    std::snprintf(login.BrokerID, sizeof login.BrokerID, "%s", m_options.broker.c_str());
    std::snprintf(login.UserID, sizeof login.UserID, "%s", m_options.user.c_str());
    std::snprintf(login.Password, sizeof login.Password, "%s", password.c_str());
    if (m_api->ReqUserLogin(&login, kLoginRequestId) != 0)
        return Fail(m_options, kExitConnection, "connection to " + m_options.mdFront + " lost");
    lock.lock();
    switch (WaitLocked(
        lock, [&] { return m_loginDone; }, Deadline())) {
    case kTimedOut:
        return Fail(m_options, kExitTimeout,
                    "no answer to the login within " + Seconds(m_options.timeout));
    case kLost:
        return Fail(m_options, kExitConnection, "connection to " + m_options.mdFront + " lost");
    case kReady:
        break;
    }
    // An answer without a result field leaves m_loginInfo zeroed from the constructor, which
    // counts as success.
    if (m_loginInfo.ErrorID != 0)
        return Fail(m_options, kExitLogin, "login of " + m_options.user + " refused", &m_loginInfo);
    return kExitOk;
}

int CMdClient::Subscribe(const std::vector<std::string>& instruments)
{
    // Copied for the same reason as the front address: the API takes non-const char pointers,
    // which stay valid for the whole call.
    std::vector<std::string> ids(instruments);
    std::vector<char*> pointers;
    for (std::string& id : ids) pointers.push_back(&id[0]);
    if (m_api->SubscribeMarketData(pointers.data(), static_cast<int>(pointers.size())) != 0)
        return Fail(m_options, kExitConnection, "connection to " + m_options.mdFront + " lost");

    std::unique_lock<std::mutex> lock(m_mutex);
    // Answers are matched on the first 15 characters of each requested id; an empty list counts as
    // answered at once, and a duplicate id needs only one answer.
    const auto answered = [&] {
        for (const std::string& id : instruments)
            if (!m_subscribed.count(id.substr(0, 15))) return false;
        return true;
    };
    switch (WaitLocked(lock, answered, Deadline())) {
    case kTimedOut:
        return Fail(m_options, kExitTimeout,
                    "no answer to the subscription within " + Seconds(m_options.timeout));
    case kLost:
        return Fail(m_options, kExitConnection, "connection to " + m_options.mdFront + " lost");
    case kReady:
        break;
    }
    // Every instrument was answered; the first refused one in request order is reported.
    for (const std::string& id : instruments) {
        const CZenkaOrvuRspInfoField& info = m_subscribed[id.substr(0, 15)];
        if (info.ErrorID != 0)
            return Fail(m_options, kExitRefused, "subscription to " + id + " refused", &info);
    }
    return kExitOk;
}

CMdClient::WaitResult CMdClient::WaitQuotes(unsigned long long seen,
                                            std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return WaitLocked(
        lock, [&] { return m_quoteCount > seen; }, until);
}

std::vector<CZenkaOrvuDepthMarketDataField> CMdClient::QuotesSince(unsigned long long seen,
                                                                   unsigned long long& last)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    last = m_quoteCount;
    std::vector<CZenkaOrvuDepthMarketDataField> out;
    // With m_quoteCount 10 and 4 quotes held, first is 6 (quotes 7 to 10 are held); seen 8 gives
    // skip 2 and returns quotes 9 and 10 with last 10, while seen 3 gives skip 0 and returns all
    // 4.
    const unsigned long long first = m_quoteCount - m_quotes.size();  // number before m_quotes[0]
    const size_t skip = seen > first ? static_cast<size_t>(seen - first) : 0;
    if (skip < m_quotes.size())
        out.assign(m_quotes.begin() + static_cast<long>(skip), m_quotes.end());
    // Everything held is discarded, returned or not, so each quote is handed out at most once.
    m_quotes.clear();
    return out;
}

void CMdClient::OnFrontConnected()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connected = true;
    }
    m_changed.notify_all();
}

void CMdClient::OnFrontDisconnected(int)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A disconnect before the first connection is not a loss; Open keeps waiting for a
        // connection until its deadline.
        if (m_connected) m_lost = true;
    }
    m_changed.notify_all();
}

void CMdClient::OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* pRspInfo,
                               int nRequestID, bool)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the first answer to the login request is kept.
        if (nRequestID != kLoginRequestId || m_loginDone) return;
        if (pRspInfo) m_loginInfo = *pRspInfo;
        m_loginDone = true;
    }
    m_changed.notify_all();
}

void CMdClient::OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField* pSpecificInstrument,
                                   CZenkaOrvuRspInfoField* pRspInfo, int, bool)
{
    if (!pSpecificInstrument) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CZenkaOrvuRspInfoField info;
        std::memset(&info, 0, sizeof info);
        // A missing result counts as success (ErrorID 0); a later answer for the same instrument
        // overwrites the earlier one.
        if (pRspInfo) info = *pRspInfo;
        // strnlen bounds the id by its array, so an id filling the whole field without a
        // terminating NUL is read only up to the field's end.
        const std::string id(
            pSpecificInstrument->InstrumentID,
            strnlen(pSpecificInstrument->InstrumentID, sizeof pSpecificInstrument->InstrumentID));
        m_subscribed[id] = info;
    }
    m_changed.notify_all();
}

void CMdClient::OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField* pDepthMarketData)
{
    if (!pDepthMarketData) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once kMaxQueued quotes wait unread the oldest is dropped, but m_quoteCount still counts
        // every arrival, so numbering stays continuous.
        if (m_quotes.size() >= kMaxQueued) m_quotes.erase(m_quotes.begin());
        m_quotes.push_back(*pDepthMarketData);
        ++m_quoteCount;
    }
    m_changed.notify_all();
}

}  // namespace zenka
