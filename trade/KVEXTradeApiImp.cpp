// The trade client object and its result texts.
#include "trade/KVEXTradeApiImp.h"

#include <boost/asio/post.hpp>

const stKVEXAPIErrorInfo APIErrorInfoArray[2] = {
    {0, "\xB2\xD9\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xA1"},   // 操作成功！
    {-1, "\xB2\xD9\xD7\xF7\xCA\xA7\xB0\xDC\xA3\xA1"},  // 操作失败！
};

const char APIErrorMessageUnKnownErrorCode[] =
    "\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3\xB1\xE0\xC2\xEB";  // 未知错误编码

const char* GetErrorMessage(int nCode)
{
    for (const stKVEXAPIErrorInfo& e : APIErrorInfoArray)
        if (e.code == nCode) return e.message;
    return APIErrorMessageUnKnownErrorCode;
}

CKVEXTradeApi* CKVEXTradeApi::CreateKVEXTradeApi() { return new CKVEXTradeApiImp(); }

CKVEXTradeApiImp::CKVEXTradeApiImp(unsigned short heartbeat)
    : m_heartbeat(heartbeat), m_bRunCalled(false), m_netThreadId(), m_bReleased(false)
{
}

CKVEXTradeApiImp::~CKVEXTradeApiImp()
{
    Stop();
    // Joined by Stop, or detached by the network thread that frees this object.
    if (m_thread.joinable()) m_thread.join();
}

void CKVEXTradeApiImp::Release()
{
    m_services.RegisterSpi(nullptr);
    if (OnNetworkThread()) {
        // Inside a callback: the loop stops once it returns, then the network
        // thread frees the object.
        m_bReleased.store(true);
        Stop();
        return;
    }
    delete this;
}

void CKVEXTradeApiImp::RegisterSpi(CKVEXTradeSpi* pSpi) { m_services.RegisterSpi(pSpi); }

int CKVEXTradeApiImp::SetServerAddress(const char* pszAddress)
{
    if (!pszAddress) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vServerAddress.push_back(pszAddress);
    return 0;
}

const char* CKVEXTradeApiImp::GetErrorMessage(int nCode) { return ::GetErrorMessage(nCode); }

int CKVEXTradeApiImp::Run()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bRunCalled) return -1;
    m_bRunCalled = true;
    m_pConnector.reset(new CServerConnector(m_ioContext, m_vServerAddress, 0, 0, m_heartbeat,
                                            &m_services));
    m_pConnector->AsyncConnect();
    // The thread waits for this lock before it runs the loop, so m_thread is
    // set before anything on it can look at it.
    m_thread = std::thread(&CKVEXTradeApiImp::NetworkLoop, this);
    return 0;
}

void CKVEXTradeApiImp::NetworkLoop()
{
    m_netThreadId.store(std::this_thread::get_id());
    { std::lock_guard<std::mutex> lock(m_mutex); }
    for (;;) {
        try {
            m_ioContext.run();
            break;
        } catch (...) {
            // An exception out of a callback ends that callback only.
        }
    }
    m_netThreadId.store(std::thread::id());
    if (m_bReleased.load()) {
        // Released from a callback of this thread: nobody else will join it.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_thread.detach();
        }
        delete this;
    }
}

int CKVEXTradeApiImp::Stop()
{
    std::unique_ptr<CServerConnector> connector;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connector = std::move(m_pConnector);
    }
    if (!connector) return 0;
    m_services.Shutdown();
    m_ioContext.stop();
    // Off the network thread, wait until it has left the loop. On it (inside
    // a callback) the loop ends when the callback returns; the thread is
    // joined or detached when the object goes.
    if (!OnNetworkThread() && m_thread.joinable()) m_thread.join();
    connector.reset();  // closes the session: no OnDisconnected, no reconnection
    return 0;
}

template <class Call> int CKVEXTradeApiImp::Post(Call&& call)
{
    std::shared_ptr<CServerConnection> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pConnector) session = m_pConnector->GetConnection();
    }
    if (!session) return -1;
    // The call holds the session, so it stays alive until the call has run; a
    // session that died meanwhile makes the builder send nothing.
    boost::asio::post(m_ioContext, [this, session, call = std::forward<Call>(call)]() {
        call(m_services, *session);
    });
    return 0;
}

int CKVEXTradeApiImp::FlowSubscribeReq(unsigned int nPrivateMode, unsigned int nPublicMode)
{
    return Post([nPrivateMode, nPublicMode](CKVEXTradeServices& services,
                                            CServerConnection& session) {
        services.FlowSubscribeReq(session, nPrivateMode, nPublicMode);
    });
}

#define KVEX_TRADE_REQUEST_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb)            \
    int CKVEXTradeApiImp::Op(stKVEX##ReqRec* pReq, unsigned int nRequestID)              \
    {                                                                                    \
        if (!pReq) return -1;                                                            \
        return Post([rec = *pReq, nRequestID](CKVEXTradeServices& services,              \
                                              CServerConnection& session) {              \
            services.Op(session, rec, nRequestID);                                       \
        });                                                                              \
    }
KVEX_TRADE_SERVICES(KVEX_TRADE_REQUEST_)
#undef KVEX_TRADE_REQUEST_
