/*
 * Runs one trader API session for a command: Open connects and logs in, RunQuery and QueryRow
 * gather the records of one query, and the WaitEvents family reports order events and refusals.
 * The Spi callbacks run on the library's thread; each copies its data into members under m_mutex
 * and then notifies m_changed. Methods on the command thread wait on that condition through
 * WaitLocked, which is bounded by Deadline and cut short when m_lost is set. Open creates m_api,
 * and every later request goes through it.
 */
#include "cli/TraderClient.h"

#include <cstdio>

#include "cli/Connect.h"

namespace zenka {

// Only a reference to options is kept, so the Options object must outlive the client.
CTraderClient::CTraderClient(const Options& options) : m_options(options)
{
    // The answer records start zeroed, so LoginAnswer and refusal reports read zeros until an
    // answer has been copied in.
    std::memset(&m_loginInfo, 0, sizeof m_loginInfo);
    std::memset(&m_login, 0, sizeof m_login);
    std::memset(&m_queryInfo, 0, sizeof m_queryInfo);
    std::memset(&m_insertInfo, 0, sizeof m_insertInfo);
}

CTraderClient::~CTraderClient()
{
    // Release stops every callback before it returns.
    if (m_api) m_api->Release();
}

std::chrono::steady_clock::time_point CTraderClient::Deadline() const
{
    // The timeout in seconds is turned into whole milliseconds, so 2.5 gives 2500 ms from now.
    return std::chrono::steady_clock::now() +
           std::chrono::milliseconds(static_cast<long long>(m_options.timeout * 1000));
}

template <class Pred>
CTraderClient::WaitResult CTraderClient::WaitLocked(std::unique_lock<std::mutex>& lock, Pred done,
                                                    std::chrono::steady_clock::time_point until)
{
    // The wait also wakes on m_lost, so a disconnect ends it early. wait_until returns false only
    // when the deadline passes with neither condition true, and done() is tested first so an
    // answer that came in just before a disconnect still counts as ready.
    if (!m_changed.wait_until(lock, until, [&] { return done() || m_lost; })) return kTimedOut;
    return done() ? kReady : kLost;
}

int CTraderClient::Open(bool privateFlow, bool replay)
{
    std::string password;
    // A nonzero status from PrepareLogin has already been reported and is returned unchanged.
    if (int s = PrepareLogin(m_options, m_options.front, password)) return s;
    m_api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    m_api->RegisterSpi(this);
    std::string front = m_options.front;
    // The option is copied because RegisterFront takes a non-const char pointer.
    m_api->RegisterFront(&front[0]);
    if (privateFlow)
        m_api->SubscribePrivateTopic(replay ? ZENKA_RESUME_FROM_START : ZENKA_RESUME_NEW_ONLY);
    m_api->Init();

    // The lock is taken after Init; if OnFrontConnected has already run, the predicate sees
    // m_connected at once and does not wait.
    std::unique_lock<std::mutex> lock(m_mutex);
    if (WaitLocked(
            lock, [&] { return m_connected; }, Deadline()) != kReady)
        return Fail(m_options, kExitConnection,
                    "cannot connect to " + m_options.front + " within " +
                        Seconds(m_options.timeout));

    CZenkaOrvuReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    CopyText(login.BrokerID, m_options.broker);
    CopyText(login.UserID, m_options.user);
    CopyText(login.Password, password);
    // The login id is stored under the lock so OnRspUserLogin can match it. The lock is then
    // released for ReqUserLogin, because callbacks lock m_mutex and could run before the call
    // returns.
    m_loginId = NextRequestId();
    const int loginId = m_loginId;
    lock.unlock();
    // A nonzero return from the request is reported as a lost connection.
    if (m_api->ReqUserLogin(&login, loginId) != 0)
        return Fail(m_options, kExitConnection, "connection to " + m_options.front + " lost");
    lock.lock();
    switch (WaitLocked(
        lock, [&] { return m_loginDone; }, Deadline())) {
    case kTimedOut:
        return Fail(m_options, kExitTimeout,
                    "no answer to the login within " + Seconds(m_options.timeout));
    case kLost:
        return Fail(m_options, kExitConnection, "connection to " + m_options.front + " lost");
    case kReady:
        break;
    }
    // A login answer with a nonzero ErrorID is a refusal, and its info goes into the report.
    if (m_loginInfo.ErrorID != 0)
        return Fail(m_options, kExitLogin, "login of " + m_options.user + " refused", &m_loginInfo);
    return kExitOk;
}

int CTraderClient::RunQuery(const char* what, const std::function<int(int)>& send, size_t size,
                            std::vector<std::string>& raw)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Each query gets a fresh id and clears the previous results, so rows answering an earlier
    // query are dropped by QueryRow.
    m_queryId = NextRequestId();
    m_querySize = size;
    m_queryDone = false;
    m_queryFailed = false;
    m_queryRows.clear();
    const int id = m_queryId;
    lock.unlock();
    // send returns the library's result: -1 is handled as a lost connection, and any other nonzero
    // value as a request the library does not support.
    const int sent = send(id);
    if (sent == -1)
        return Fail(m_options, kExitConnection, "connection to " + m_options.front + " lost");
    if (sent != 0)
        return Fail(m_options, kExitRefused,
                    std::string(what) + " not supported by the library (" + std::to_string(sent) +
                        ")");
    lock.lock();
    switch (WaitLocked(
        lock, [&] { return m_queryDone; }, Deadline())) {
    case kTimedOut:
        return Fail(m_options, kExitTimeout,
                    std::string("no answer to the ") + what + " query within " +
                        Seconds(m_options.timeout));
    case kLost:
        return Fail(m_options, kExitConnection, "connection to " + m_options.front + " lost");
    case kReady:
        break;
    }
    if (m_queryFailed)
        return Fail(m_options, kExitRefused, std::string(what) + " query refused", &m_queryInfo);
    // The swap hands the collected rows to the caller without copying them.
    raw.swap(m_queryRows);
    return kExitOk;
}

void CTraderClient::QueryRow(const void* record, size_t size, CZenkaOrvuRspInfoField* info,
                             int requestId, bool last)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Rows for another request id, or rows that arrive after the last one, are ignored.
        if (requestId != m_queryId || m_queryDone) return;
        // Only the first error of a query is kept.
        if (info && info->ErrorID != 0 && !m_queryFailed) {
            m_queryFailed = true;
            m_queryInfo = *info;
        }
        // Records are stored as raw bytes and only when their size matches the expected record
        // type. A null record, as in an empty answer, adds nothing, but its last flag still
        // completes the query.
        if (record && size == m_querySize)
            m_queryRows.emplace_back(static_cast<const char*>(record), size);
        if (!last) return;
        m_queryDone = true;
    }
    // Notification happens after the lock is released, so the woken thread does not block straight
    // away on m_mutex.
    m_changed.notify_all();
}

CTraderClient::WaitResult CTraderClient::WaitEvents(size_t seen,
                                                    std::chrono::steady_clock::time_point until,
                                                    size_t refusalsSeen)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return WaitLocked(
        lock,
        [&] {
            // Wakes for a new event, for any standing order refusal, or for a cancel refusal
            // beyond the count the caller has already seen.
            return m_events.size() > seen || m_insertRefused ||
                   m_actionRefusals.size() > refusalsSeen;
        },
        until);
}

std::vector<OrderEvent> CTraderClient::EventsFrom(size_t from)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<OrderEvent> out;
    // A from at or past the end of the queue gives an empty vector.
    for (size_t i = from; i < m_events.size(); ++i) out.push_back(m_events[i]);
    return out;
}

bool CTraderClient::InsertRefused(CZenkaOrvuRspInfoField& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flag stays set until ClearInsertRefused, so every call reports the same refusal until
    // then.
    if (m_insertRefused) info = m_insertInfo;
    return m_insertRefused;
}

bool CTraderClient::ActionRefused(CZenkaOrvuRspInfoField& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the earliest refused cancel is reported here; ActionRefusals returns all of them.
    if (!m_actionRefusals.empty()) info = m_actionRefusals.front().info;
    return !m_actionRefusals.empty();
}

std::vector<CTraderClient::ActionRefusal> CTraderClient::ActionRefusals()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_actionRefusals;
}

void CTraderClient::ClearInsertRefused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_insertRefused = false;
}

void CTraderClient::OnFrontConnected()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connected = true;
    }
    m_changed.notify_all();
}

void CTraderClient::OnFrontDisconnected(int)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A disconnect before the first connect does not count as lost, so Open keeps waiting for
        // the connection until its deadline.
        if (m_connected) m_lost = true;
    }
    m_changed.notify_all();
}

void CTraderClient::OnRspUserLogin(CZenkaOrvuRspUserLoginField* pRspUserLogin,
                                   CZenkaOrvuRspInfoField* pRspInfo, int nRequestID, bool)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the first answer carrying the login's request id is accepted.
        if (nRequestID != m_loginId || m_loginDone) return;
        if (pRspUserLogin) m_login = *pRspUserLogin;
        if (pRspInfo) m_loginInfo = *pRspInfo;
        m_loginDone = true;
    }
    m_changed.notify_all();
}

void CTraderClient::OnRspOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField* pRspInfo,
                                     int, bool)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every OnRspOrderInsert answer is treated as a refusal, whatever its ErrorID.
        m_insertRefused = true;
        if (pRspInfo) m_insertInfo = *pRspInfo;
    }
    m_changed.notify_all();
}

void CTraderClient::OnRspOrderAction(CZenkaOrvuInputOrderActionField* pInputOrderAction,
                                     CZenkaOrvuRspInfoField* pRspInfo, int, bool)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ActionRefusal r;
        // The info is zeroed for when no pRspInfo comes. The sysId is read with strnlen because
        // the member may fill its array without a NUL.
        std::memset(&r.info, 0, sizeof r.info);
        if (pRspInfo) r.info = *pRspInfo;
        if (pInputOrderAction)
            r.sysId.assign(
                pInputOrderAction->OrderSysID,
                strnlen(pInputOrderAction->OrderSysID, sizeof pInputOrderAction->OrderSysID));
        m_actionRefusals.push_back(r);
    }
    m_changed.notify_all();
}

void CTraderClient::OnRtnOrder(CZenkaOrvuOrderField* pOrder)
{
    if (!pOrder) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        OrderEvent e;
        // The unused trade record is zeroed, and isTrade keeps its default of false.
        std::memset(&e.trade, 0, sizeof e.trade);
        e.order = *pOrder;
        m_events.push_back(e);
    }
    m_changed.notify_all();
}

void CTraderClient::OnRtnTrade(CZenkaOrvuTradeField* pTrade)
{
    if (!pTrade) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        OrderEvent e;
        e.isTrade = true;
        std::memset(&e.order, 0, sizeof e.order);
        e.trade = *pTrade;
        m_events.push_back(e);
    }
    m_changed.notify_all();
}

void CTraderClient::OnRspQryOrder(CZenkaOrvuOrderField* p, CZenkaOrvuRspInfoField* info, int id,
                                  bool last)
{
    // sizeof *p does not evaluate p, so this is valid when the library passes a null record;
    // QueryRow then stores no row.
    QueryRow(p, sizeof *p, info, id, last);
}

void CTraderClient::OnRspQryTrade(CZenkaOrvuTradeField* p, CZenkaOrvuRspInfoField* info, int id,
                                  bool last)
{
    QueryRow(p, sizeof *p, info, id, last);
}

void CTraderClient::OnRspQryInvestorPosition(CZenkaOrvuInvestorPositionField* p,
                                             CZenkaOrvuRspInfoField* info, int id, bool last)
{
    QueryRow(p, sizeof *p, info, id, last);
}

void CTraderClient::OnRspQryTradingAccount(CZenkaOrvuTradingAccountField* p,
                                           CZenkaOrvuRspInfoField* info, int id, bool last)
{
    QueryRow(p, sizeof *p, info, id, last);
}

void CTraderClient::OnRspQryInstrument(CZenkaOrvuInstrumentField* p, CZenkaOrvuRspInfoField* info,
                                       int id, bool last)
{
    QueryRow(p, sizeof *p, info, id, last);
}

}  // namespace zenka
