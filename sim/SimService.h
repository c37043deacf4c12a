// What kvexsim's trade and quote services share: one session record per
// accepted client, the check that every message is an API package, heartbeats
// answered by silence, logins with their session numbers, and dropping every
// client at once.
//
// A service derives from CSimService<Session>, where Session derives from
// SimSession and adds the service's own per-client state, and implements Serve
// for every package that is not a heartbeat. Runs on the simulator's one
// network thread.
#ifndef SIM_SIMSERVICE_H
#define SIM_SIMSERVICE_H

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "session/ServerConnection.h"
#include "sim/SimExchange.h"
#include "sim/SimLog.h"
#include "sim/SimWire.h"

namespace kvexsim {

struct SimSession {
    std::shared_ptr<CServerConnection> conn;
    int account = -1;       // index into the configuration's accounts; -1 = not logged in
    int64_t sessionId = 0;  // of the last login
    bool answered = false;  // the request being served has had its answer
};

template <class Session>
class CSimService : public CSessionHandler {
public:
    // name prefixes the service's log lines; frontId is the upper half of every
    // SessionID it hands out, sessionCounter the lower half's counter (shared by
    // the services of one simulator).
    CSimService(const char* name, boost::asio::io_context& io, unsigned short heartbeat,
                uint32_t frontId, uint32_t& sessionCounter, bool log)
        : m_name(name),
          m_io(io),
          m_heartbeat(heartbeat),
          m_frontId(frontId),
          m_sessionCounter(sessionCounter),
          m_log(log),
          m_exchange(nullptr)
    {}
    ~CSimService() override { DropAll("server stopped"); }

    // The exchange to serve; set once before the first client.
    virtual void SetExchange(CSimExchange* exchange) { m_exchange = exchange; }

    // Starts a session on an accepted socket.
    void Accept(boost::asio::ip::tcp::socket&& socket)
    {
        CServerConnection::StartAccepted(m_io, std::move(socket), this, m_heartbeat,
                                         kSessionSendChunk, kSessionRecvBuffer);
    }

    // Closes every session.
    void DropAll(const char* reason)
    {
        std::vector<std::shared_ptr<CServerConnection>> all;
        for (auto& entry : m_sessions) all.push_back(entry.second.conn);
        for (auto& conn : all) conn->Disconnect(reason);
    }

    size_t SessionCount() const { return m_sessions.size(); }

    int HandlePackage(CServerConnection& conn, CAPIPackage& package) final
    {
        if (!SimWellFormed(package)) {
            SimLog(m_log, "%s: undecodable package from %s", m_name, conn.RemoteIP());
            return -1;
        }
        auto it = m_sessions.find(&conn);
        const unsigned short service = package.GetServiceNo();
        if (it == m_sessions.end() || service == 0) return 0;  // 0: heartbeat
        Session& s = it->second;
        const unsigned int requestId = package.GetRequestID();
        // The one place a failure while serving ends: it is logged, and a request
        // not yet answered is refused. One already answered (an order accepted
        // before the failure) keeps its answer.
        s.answered = false;
        Guarded(s, service, requestId, [&] { Serve(s, service, requestId, package); });
        Guarded(s, service, requestId, [&] { AfterServe(); });
        return 0;
    }

    void OnConnected(CServerConnection& conn) final
    {
        Session& s = m_sessions[&conn];
        s.conn = std::static_pointer_cast<CServerConnection>(conn.shared_from_this());
        OnSessionStart(s);
        SimLog(m_log, "%s: connection from %s", m_name, conn.RemoteIP());
    }

    void OnDisconnected(CServerConnection& conn, const char* reason) final
    {
        auto it = m_sessions.find(&conn);
        if (it == m_sessions.end()) return;
        OnSessionEnd(it->second);
        SimLog(m_log, "%s: dropped %s%s%s (%s)", m_name, conn.RemoteIP(),
               it->second.account >= 0 ? " investor " : "", Investor(it->second),
               reason && *reason ? reason : "connection lost");
        // The connection lives on through its caller's own reference.
        m_sessions.erase(it);
    }

protected:
    // A package that is not a heartbeat, from a known session.
    virtual void Serve(Session& s, unsigned short service, unsigned int requestId,
                       CAPIPackage& package) = 0;
    virtual void OnSessionStart(Session&) {}
    // After every served request, also one that failed (under the same guard).
    virtual void AfterServe() {}
    virtual void OnSessionEnd(Session&) {}

    // Checks investor and password and fills the login answer; on success the
    // session is logged in with a new session number.
    SimResult Login(Session& s, const stKVEXLoginReq& req, stKVEXLoginRsp& rsp)
    {
        std::memset(&rsp, 0, sizeof rsp);
        SimCopy(rsp.InvestorID, req.InvestorID);
        SimResult result = m_exchange->CheckLogin(req.InvestorID, req.InvestorPassword);
        if (result.ok()) {
            const std::vector<AccountConfig>& accounts = m_exchange->Config().accounts;
            for (size_t i = 0; i < accounts.size(); ++i)
                if (accounts[i].id == req.InvestorID) s.account = static_cast<int>(i);
            s.sessionId =
                static_cast<int64_t>((static_cast<uint64_t>(m_frontId) << 32) | ++m_sessionCounter);
            SimCopy(rsp.TradeDate, m_exchange->TradingDay().c_str());
            SimCopy(rsp.InvestorName, accounts[s.account].name.c_str());
            SimCopy(rsp.SysName, m_exchange->Config().sysName.c_str());
            rsp.SysMode = '1';
            rsp.SessionID = s.sessionId;
            result = kSimSuccess;
        }
        SimLog(m_log, "%s: login investor %s from %s: %s", m_name, req.InvestorID,
               s.conn->RemoteIP(), result.ok() ? "accepted" : "refused");
        return result;
    }

    // Runs fn for the request; a failure is logged and, when the request has
    // had no answer yet, answered with a refusal.
    template <class Fn>
    void Guarded(Session& s, unsigned short service, unsigned int requestId, Fn fn)
    {
        try {
            fn();
        } catch (const std::exception& e) {
            Failed(s, service, requestId, e.what());
        } catch (...) {
            Failed(s, service, requestId, "unknown exception");
        }
    }

    void Failed(Session& s, unsigned short service, unsigned int requestId, const char* what)
    {
        SimLog(m_log, "%s: service %u request %u from %s failed: %s; %s", m_name, service,
               requestId, s.conn->RemoteIP(), what, s.answered ? "its answer stands" : "refused");
        if (!s.answered)
            SimSendResult(*s.conn, static_cast<unsigned short>(service + 1), requestId,
                          kSimServerError);
        s.answered = true;
    }

    const char* Investor(const Session& s) const
    {
        return s.account >= 0 ? m_exchange->Config().accounts[s.account].id.c_str() : "";
    }

    // Receive buffer and send chunk of a client session: far below the client
    // library's defaults, as a server holds many sessions.
    static const unsigned int kSessionSendChunk = 1u << 20;
    static const unsigned int kSessionRecvBuffer = 64u << 10;

    const char* m_name;
    boost::asio::io_context& m_io;
    unsigned short m_heartbeat;
    uint32_t m_frontId;
    uint32_t& m_sessionCounter;
    bool m_log;
    CSimExchange* m_exchange;
    std::unordered_map<CServerConnection*, Session> m_sessions;
};

}  // namespace kvexsim

#endif
