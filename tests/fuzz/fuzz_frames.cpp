// Fuzz target: the session's frame assembly (CServerConnection::HandleInput).
//
// Input: one byte k, then k two-byte cut positions, then the byte stream. The
// stream goes to one session in a single piece and to a second one cut at the
// given places (and, when short, to a third one a byte at a time). Every
// session must see the same packages, byte for byte, in the same order, and
// end in the same state: framing must not depend on how TCP splits the bytes.
// A package whose service number is 0xFFFF makes the handler refuse it, so the
// path that drops a session from inside a handler is taken as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "session/APIPackage.h"
#include "session/ServerConnection.h"
#include "tests/fuzz/FuzzWalk.h"

namespace {

class CRecorder : public CSessionHandler {
public:
    int HandlePackage(CServerConnection&, CAPIPackage& package) override
    {
        const unsigned short service = package.GetServiceNo();
        std::string entry(package.GetBuffer() ? package.GetBuffer() : "",
                          package.GetBuffer() ? package.GetLength() : 0);
        entry += '#' + std::to_string(service) + '/' + std::to_string(package.GetRequestID()) +
                 '/' + std::to_string(package.GetEndFlag()) + '/' +
                 std::to_string(package.m_length);
        seen.push_back(entry);
        return service == 0xFFFF ? -1 : 0;
    }
    void OnDisconnected(CServerConnection&, const char* reason) override
    {
        ++disconnects;
        lastReason = reason ? reason : "";
    }

    std::vector<std::string> seen;
    int disconnects = 0;
    std::string lastReason;
};

struct Run {
    CRecorder recorder;
    std::shared_ptr<CServerConnection> session;
    bool dead = false;
};

void Feed(Run& run, boost::asio::io_context& io, const std::vector<char>& stream,
          const std::vector<size_t>& cuts)
{
    run.session = CServerConnection::Create(io, &run.recorder, 0, 4096, 4096);
    size_t from = 0;
    std::vector<size_t> ends(cuts);
    ends.push_back(stream.size());
    // Each piece is placed at the very end of a buffer of the stream's size, so a
    // read past the piece is caught.
    std::unique_ptr<char[]> buffer(new char[stream.empty() ? 1 : stream.size()]);
    char* const bufferEnd = buffer.get() + stream.size();
    for (size_t end : ends) {
        if (end < from) continue;
        const size_t n = end - from;
        if (n == 0) continue;
        char* piece = bufferEnd - n;
        std::memcpy(piece, stream.data() + from, n);
        from = end;
        const int rc = run.session->HandleInput(piece, static_cast<unsigned int>(n));
        if (rc < 0) {
            fuzzwalk::Check(run.session->IsDead(), "HandleInput fails only on a dropped session");
            break;
        }
        if (run.session->IsDead()) break;
    }
    run.dead = run.session->IsDead();
    run.session->Disconnect("end of input");
}

void Same(const Run& a, const Run& b)
{
    fuzzwalk::Check(a.recorder.seen == b.recorder.seen, "the same packages whatever the cuts");
    fuzzwalk::Check(a.dead == b.dead, "the same end state whatever the cuts");
    fuzzwalk::Check(a.recorder.lastReason == b.recorder.lastReason,
                    "the same disconnect reason whatever the cuts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t k = data[0] % 32;
    if (size < 1 + 2 * k) return 0;
    std::vector<char> stream(data + 1 + 2 * k, data + size);
    if (stream.size() > 64 * 1024) return 0;
    std::vector<size_t> cuts;
    for (size_t i = 0; i < k; ++i) {
        const size_t at = static_cast<size_t>(data[1 + 2 * i]) << 8 | data[2 + 2 * i];
        cuts.push_back(stream.empty() ? 0 : at % (stream.size() + 1));
    }
    std::sort(cuts.begin(), cuts.end());

    static boost::asio::io_context io;
    Run whole, cut;
    Feed(whole, io, stream, {});
    Feed(cut, io, stream, cuts);
    Same(whole, cut);
    if (stream.size() <= 512) {
        std::vector<size_t> everyByte;
        for (size_t i = 1; i < stream.size(); ++i) everyByte.push_back(i);
        Run bytes;
        Feed(bytes, io, stream, everyByte);
        Same(whole, bytes);
    }
    return 0;
}
