// Helpers of the session tests: a recording handler and frame builders.
#ifndef TESTS_NET_SESSIONTESTUTIL_H
#define TESTS_NET_SESSIONTESTUTIL_H

#include <mutex>
#include <string>
#include <vector>

#include "session/APIPackage.h"
#include "session/ServerConnection.h"

namespace nettest {

// Records every call; readable from the test thread.
class CRecordingHandler : public CSessionHandler {
public:
    struct Message {
        unsigned short service;
        unsigned int requestId;
        std::string bytes;  // the whole package as received
    };
    int HandlePackage(CServerConnection&, CAPIPackage& package) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(
            {package.GetServiceNo(), package.GetRequestID(),
             std::string(package.GetBuffer() ? package.GetBuffer() : "", package.GetLength())});
        return result;
    }
    void OnConnected(CServerConnection&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++connects;
    }
    void OnDisconnected(CServerConnection&, const char* reason) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        reasons.push_back(reason);
    }
    size_t MessageCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages.size();
    }
    int Connects()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return connects;
    }
    std::vector<std::string> Reasons()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reasons;
    }

    std::mutex mutex;
    std::vector<Message> messages;
    std::vector<std::string> reasons;
    int connects = 0;
    int result = 0;  // what HandlePackage returns
};

inline std::string LengthPrefix(unsigned int n)
{
    std::string s(4, '\0');
    s[0] = static_cast<char>(n >> 24);
    s[1] = static_cast<char>(n >> 16);
    s[2] = static_cast<char>(n >> 8);
    s[3] = static_cast<char>(n);
    return s;
}

// A frame holding an API package with an empty body.
inline std::string PackageFrame(unsigned short service, unsigned int requestId)
{
    char buf[CServerConnection::kOutCapacity];
    CAPIPackage package;
    package.Init(service, requestId, 0, buf, sizeof(buf));
    return LengthPrefix(package.GetLength()) +
           std::string(package.GetBuffer(), package.GetLength());
}

// A frame of n arbitrary bytes.
inline std::string RawFrame(unsigned int n, char fill)
{
    return LengthPrefix(n) + std::string(n, fill);
}

}  // namespace nettest

#endif
