// Fuzz target: one received message, read by the library this file is linked
// with (built once against each library: fuzz_package_trade, fuzz_package_quote).
//
// The input is the body of one frame. It is opened as an API package and as the
// second package layout, handed to the library's own dispatcher (every answer
// and notification handler with its records), and then read every other way the
// codec offers (FuzzWalk.h), the largest records of the dictionary included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "session/APIPackage.h"
#include "session/ServerConnection.h"
#include "tests/fuzz/FuzzWalk.h"

#ifdef KVEX_DICT_QUOTE
#include "quote/KVEXQuotServices.h"
typedef CKVEXQuotServices Services;
typedef CKVEXQuotSpi Spi;
#else
#include "trade/KVEXTradeServices.h"
typedef CKVEXTradeServices Services;
typedef CKVEXTradeSpi Spi;
#endif

namespace {

// Every record of the library (the largest of each dictionary among them:
// Quot, Order, InputOrder, Instrument), each read as a field set.
// clang-format off
#define FUZZ_READ_RECORD_(Name) fuzzwalk::ReadRecord<CKVEXFields##Name>(package);
void ReadRecords(CBMLPackage& package)
{
#ifdef KVEX_DICT_QUOTE
    FUZZ_READ_RECORD_(RspInfo) FUZZ_READ_RECORD_(LoginRsp) FUZZ_READ_RECORD_(LoginReq)
    FUZZ_READ_RECORD_(LogoutReq) FUZZ_READ_RECORD_(LogoutRsp) FUZZ_READ_RECORD_(Quot)
    KVEX_QUOTE_OWN_RECORDS(FUZZ_READ_RECORD_)
#else
    KVEX_TRADE_RECORDS(FUZZ_READ_RECORD_)
#endif
    FUZZ_READ_RECORD_(ApiHead) FUZZ_READ_RECORD_(Head)
}
#undef FUZZ_READ_RECORD_
// clang-format on

void ReadLargest(CBMLPackage& package)
{
    fuzzwalk::ReadRecord<CKVEXFieldsQuot>(package);
#ifdef KVEX_DICT_QUOTE
    fuzzwalk::ReadRecord<CKVEXFieldsMinData>(package);
#else
    fuzzwalk::ReadRecord<CKVEXFieldsOrder>(package);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > CServerConnection::kMaxPackage) return 0;  // the session never delivers more
    // A copy of exactly size bytes, so that any read past the message is caught.
    std::vector<char> message(data, data + size);
    const char* buf = message.empty() ? nullptr : message.data();
    const unsigned int len = static_cast<unsigned int>(size);

    static boost::asio::io_context io;
    static std::shared_ptr<CServerConnection> session =
        CServerConnection::Create(io, nullptr, 0, 4096, 4096);

    // The dispatcher with a registered Spi whose callbacks do nothing: every
    // handler decodes its records as it would for an application.
    static Spi spi;
    Services services;
    services.RegisterSpi(&spi);
    CAPIPackage api;
    api.Init(buf, len);
    services.HandlePackage(*session, api);

    // Every record from the body, the largest ones from the whole message, and
    // every field, nested package and list.
    unsigned int budget = 400;
    CAPIPackage again;
    again.Init(buf, len);
    ReadRecords(again);
    fuzzwalk::Walk(again, 0, budget);

    CBMLPackage whole;
    whole.Init(const_cast<char*>(buf), 0, len, nullptr);
    ReadLargest(whole);
    fuzzwalk::Walk(whole, 0, budget);

    CBMLRecordSet list;
    list.Init(const_cast<char*>(buf), 0, len, nullptr);
    fuzzwalk::WalkList(list, 0, budget);
    return 0;
}
