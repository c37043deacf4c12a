// Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/):
// the packages the clients' and the simulator's tests exchange, generated from
// the same service tables, one file per package or stream. Built once per
// library: against the trade library it writes package_trade and frames,
// against the quote library package_quote, against the simulator sim.
//
//     fuzz_seeds_trade tests/fuzz/corpus   (and _quote, _sim)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BML/BMLRecordSet.h"
#include "BML/BMLWire.h"
#include "session/APIPackage.h"
#include "session/KVEXServices.h"

#if defined(FUZZ_SEEDS_SIM)
#include "quote/KVEXQuotServiceTable.h"
#include "sim/SimQuoteRecords.h"
#include "trade/KVEXTradeServiceTable.h"
using namespace kvexsim::quot;
#elif defined(KVEX_DICT_QUOTE)
#include "quote/KVEXQuotServices.h"
#else
#include "trade/KVEXTradeServices.h"
#endif

namespace {

// Corpus root taken from the command line. Write puts each file at root/target/name, and fopen
// does not create the target folders, so they must already exist.
std::string g_dir;

// Writes the bytes unchanged in binary mode. A failed open or a short write ends the whole program
// at once with status 1, so a run that returns 0 wrote every seed.
void Write(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::string path = g_dir + "/" + target + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

// Every member of a record set to a short plausible value of its type.
void Fill(CBMLFields& fields, int variant)
{
    // Walks every bound member of the record. The variant shifts each value, so the two records of
    // a list differ: variant 0 gives "AAAA", 1.5, 9, 7 and 3, and variant 1 gives "BBBB", 2.5, 10,
    // 8 and 4.
    for (unsigned int i = 0; i < fields.m_fieldsize; ++i) {
        BML_FIELD_INFO& info = fields.m_fieldarray[i];
        char* dat = static_cast<char*>(info.dat);
        switch (info.rule->type) {
        case 'C':
            // A maxlen of 0 marks a single-character member. It gets '1' plus the variant, with no
            // terminator.
            if (info.rule->maxlen == 0) {
                *dat = static_cast<char>('1' + variant);
            } else {
                // Strings are cut to at most four characters and then terminated at dat[n]. With
                // maxlen 2 this writes "AA" and a terminator at index 2, so the member is assumed
                // to hold maxlen plus one bytes.
                unsigned int n = info.rule->maxlen < 4 ? info.rule->maxlen : 4;
                std::memset(dat, 'A' + variant, n);
                dat[n] = '\0';
            }
            break;
        case 'D': {
            double v = 1.5 + variant;
            std::memcpy(dat, &v, 8);
            break;
        }
        case 'L': {
            int64_t v = 9 + variant;
            std::memcpy(dat, &v, 8);
            break;
        }
        case 'I': {
            int32_t v = 7 + variant;
            std::memcpy(dat, &v, 4);
            break;
        }
        case 'S': {
            int16_t v = static_cast<int16_t>(3 + variant);
            std::memcpy(dat, &v, 2);
            break;
        }
        // Members of any other type code keep the value their binding was constructed with.
        default:
            break;
        }
    }
}

// Sets the member bound to rule name from text (texts copied, numbers parsed).
[[maybe_unused]] void Set(CBMLFields& fields, const char* name, const char* text)
{
    // Matches members by rule name. A name the record lacks is simply ignored, so one list of
    // identity values can be applied to any request record.
    for (unsigned int i = 0; i < fields.m_fieldsize; ++i) {
        BML_FIELD_INFO& info = fields.m_fieldarray[i];
        // The loop does not stop at a match, so every member with that name gets the text.
        if (std::strcmp(info.rule->name, name) != 0) continue;
        char* dat = static_cast<char*>(info.dat);
        switch (info.rule->type) {
        case 'C':
            // A single-character member takes only the first character of the text. String members
            // go through snprintf, bounded by info.siz, which cuts longer text.
            if (info.rule->maxlen == 0)
                *dat = text[0];
            else
                std::snprintf(dat, info.siz, "%s", text);
            break;
        case 'D': {
            // The ato* functions give 0 for text that does not parse and otherwise take the
            // leading digits, so "2025-03-01" would become 2025 in a numeric member.
            double v = std::atof(text);
            std::memcpy(dat, &v, 8);
            break;
        }
        case 'L': {
            int64_t v = std::atoll(text);
            std::memcpy(dat, &v, 8);
            break;
        }
        case 'I': {
            int32_t v = std::atoi(text);
            std::memcpy(dat, &v, 4);
            break;
        }
        case 'S': {
            // The parsed int is narrowed to 16 bits.
            int16_t v = static_cast<int16_t>(std::atoi(text));
            std::memcpy(dat, &v, 2);
            break;
        }
        default:
            break;
        }
    }
}

// Copies exactly GetLength bytes out of the package's buffer. The buffer is g_buf, which is
// reused, so each package must be copied this way before the next Init.
std::string Bytes(CAPIPackage& package)
{
    return std::string(package.GetBuffer(), package.GetLength());
}

// Puts a 4-byte length, written with BMLPut32, before the package. A 100-byte package becomes a
// 104-byte frame.
[[maybe_unused]] std::string Frame(const std::string& package)
{
    char len[4];
    BMLPut32(len, static_cast<uint32_t>(package.size()));
    return std::string(len, 4) + package;
}

// One scratch buffer shared by every package built here. Each Init hands it out again, so only one
// package can be under construction at a time.
char g_buf[8192];

#if !defined(FUZZ_SEEDS_SIM)
// An answer: the result, then one record (ONE, BOTH) or a list of two (LIST).
template <class Binding>
std::string Answer(unsigned short service, uint16_t no, bool list, unsigned int endFlag = 0,
                   unsigned int requestId = 42)
{
    // Builds an answer with the given service and request id. It carries a result of 0 with the
    // text "ok", followed by the records.
    CAPIPackage package;
    package.Init(service, requestId, endFlag, g_buf, sizeof g_buf - 4);
    CKVEXFieldsRspInfo info;
    info.m_record.RspNo = 0;
    std::snprintf(info.m_record.RspDesc, sizeof info.m_record.RspDesc, "ok");
    package.PutFields(&info, KVEXNO_RspInfo);
    Binding rec;
    // The record set is attached to the package under the number no before any record is inserted.
    // Two filled copies, variants 0 and 1, then go into it.
    if (list) {
        CBMLRecordSet set;
        package.PutRecordSet(no, &set);
        for (int variant = 0; variant < 2; ++variant) {
            Fill(rec, variant);
            set.Insert(&rec);
        }
    } else {
        // The single-record shapes use variant 0 only.
        Fill(rec, 0);
        package.PutFields(&rec, no);
    }
    // The bytes of the package are taken while g_buf still holds them.
    return Bytes(package);
}
#endif

}  // namespace

// Needs exactly one argument, the corpus root. Any other count prints the usage and returns 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    g_dir = argv[1];

#if defined(FUZZ_SEEDS_SIM)
    // Streams a client sends: a login, then one request of each service.
    auto request = [](auto& binding, unsigned short service, uint16_t no, unsigned int id) {
        // Builds the request for the binding's own type and returns it framed, ready to be joined
        // into a stream.
        CAPIPackage package;
        KVEXBuildRequest<std::remove_reference_t<decltype(binding)>>(
            package, g_buf, sizeof g_buf - 4, service, no, binding.m_record, id);
        return Frame(Bytes(package));
    };
    // Runs after Fill. It overwrites the members that carry these names with one consistent
    // investor, instrument and order, and leaves any member it does not name as Fill set it.
    auto identity = [](CBMLFields& f) {
        Set(f, "InvestorID", "10001");
        Set(f, "InvestorPassword", "123456");
        Set(f, "InstrumentID", "rb2505");
        Set(f, "ExchangeID", "SHFE");
        Set(f, "BSFlag", "B");
        Set(f, "OCFlag", "O");
        Set(f, "PriceType", "L");
        Set(f, "Price", "3300");
        Set(f, "Qty", "2");
        Set(f, "DateFrom", "2025-03-01");
        Set(f, "DateTo", "2025-03-14");
    };
    CKVEXFieldsLoginReq login;
    identity(login);
    // The login request goes out as service 116 with request id 1.
    const std::string loginFrame = request(login, 116, KVEXNO_LoginReq, 1);
    std::string subscribe;
    {
        CAPIPackage package;
        package.Init(KVEX_SERVICE_FLOWSUBSCRIBE, 2, 0, g_buf, sizeof g_buf - 4);
        CBMLRecordSet list;
        package.PutRecordSet(KVEXNO_FlowSubscribeReqList, &list);
        CKVEXFieldsFlowSubscribeReq entry;
        for (int32_t flow = 1; flow <= 2; ++flow) {
            entry.m_record.FlowID = flow;
            entry.m_record.PkgNo = 0;
            list.Insert(&entry);
        }
        subscribe = Frame(Bytes(package));
    }
// Each trade seed starts with the byte 2, which fuzz_sim reads as the trade service plus a market
// step. The login, the flow subscription and the request with id 3 follow.
#define SIM_SEED_TRADE_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    { \
        CKVEXFields##ReqRec req; \
        Fill(req, 0); \
        identity(req); \
        Write("sim", "trade-" #Op, \
              std::string(1, '\2') + loginFrame + subscribe + \
                  request(req, Svc, KVEXNO_##ReqSet, 3)); \
    }
    // Expands once for each entry of the trade table. The quote seeds below start with byte 3,
    // meaning the quote service plus a step, and skip the subscription. The last sim seed starts
    // with byte 0 and sends a subscription with no login.
    KVEX_TRADE_SERVICES(SIM_SEED_TRADE_)
#undef SIM_SEED_TRADE_
#define SIM_SEED_QUOTE_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    { \
        CKVEXFields##ReqRec req; \
        Fill(req, 0); \
        identity(req); \
        Write("sim", "quote-" #Op, \
              std::string(1, '\3') + loginFrame + request(req, Svc, KVEXNO_##ReqSet, 3)); \
    }
    KVEX_QUOTE_SERVICES(SIM_SEED_QUOTE_)
#undef SIM_SEED_QUOTE_
    Write("sim", "trade-before-login", std::string(1, '\0') + subscribe);

#elif defined(KVEX_DICT_QUOTE)
// Chooses the answer shape: LIST becomes a two-record set, while ONE and BOTH carry a single
// record.
#define SEED_SHAPE_ONE false
#define SEED_SHAPE_BOTH false
#define SEED_SHAPE_LIST true
// The answer goes out on the request's service number plus one.
#define QUOTE_SEED_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    Write("package_quote", "rsp-" #Op, \
          Answer<CKVEXFields##RspRec>(Svc + 1, KVEXNO_##RspSet, SEED_SHAPE_##Shape));
    KVEX_QUOTE_SERVICES(QUOTE_SEED_)
#undef QUOTE_SEED_
#define QUOTE_PUSHED_SEED_(Svc, Rec, Set, Cb) \
    Write("package_quote", "nty-" #Rec, Answer<CKVEXFields##Rec>(Svc, KVEXNO_##Set, false));
    KVEX_QUOTE_PUSHED(QUOTE_PUSHED_SEED_)
#undef QUOTE_PUSHED_SEED_

#else
#define SEED_SHAPE_ONE false
#define SEED_SHAPE_BOTH false
#define SEED_SHAPE_LOGIN false
#define SEED_SHAPE_LIST true
    std::vector<std::string> packages;
// The trade answers are also kept in table order in packages, for the frame streams built below.
#define TRADE_SEED_(Shape, Op, Svc, ReqRec, ReqSet, RspRec, RspSet, Cb) \
    packages.push_back(Answer<CKVEXFields##RspRec>(Svc + 1, KVEXNO_##RspSet, SEED_SHAPE_##Shape)); \
    Write("package_trade", "rsp-" #Op, packages.back());
    // Flow notifications are appended to packages after all the service answers.
    KVEX_TRADE_SERVICES(TRADE_SEED_)
#undef TRADE_SEED_
#define TRADE_FLOW_SEED_(Flow, Inner, Rec, Set, Cb) \
    { \
        std::string p = Answer<CKVEXFields##Rec>(Flow, KVEXNO_##Set, false, 5, Inner); \
        packages.push_back(p); \
        Write("package_trade", "flow" #Flow "-" #Rec, p); \
    }
    KVEX_TRADE_FLOW_NOTIFICATIONS(TRADE_FLOW_SEED_)
#undef TRADE_FLOW_SEED_
#define TRADE_PUSHED_SEED_(Svc, Rec, Set, Cb) \
    Write("package_trade", "nty-" #Rec, Answer<CKVEXFields##Rec>(Svc, KVEXNO_##Set, false));
    KVEX_TRADE_PUSHED(TRADE_PUSHED_SEED_)
#undef TRADE_PUSHED_SEED_
    Write("package_trade", "rsp-FlowSubscribe",
          Answer<CKVEXFieldsFlowSubscribeRsp>(KVEX_SERVICE_FLOWSUBSCRIBE + 1,
                                              KVEXNO_FlowSubscribeRspList, true));
    {
        // A heartbeat is a package with service 0 and no fields.
        CAPIPackage heartbeat;
        heartbeat.Init(0, 0, 0, g_buf, sizeof g_buf - 4);
        Write("package_trade", "heartbeat", Bytes(heartbeat));
    }

    // Streams for the frame assembly: k cut positions, then frames.
    auto cuts = [](std::initializer_list<uint16_t> at) {
        // Stream prefix: one byte giving the number of cuts, then each cut as two bytes, high byte
        // first. For example, {1, 3} becomes 02 00 01 00 03.
        std::string s(1, static_cast<char>(at.size()));
        for (uint16_t a : at) {
            s += static_cast<char>(a >> 8);
            s += static_cast<char>(a & 0xFF);
        }
        return s;
    };
    std::string stream;
    // Uses the first six answers at most.
    for (size_t i = 0; i < packages.size() && i < 6; ++i) stream += Frame(packages[i]);
    Write("frames", "answers", cuts({1, 3, 60, 61, 200}) + stream);
    // Ends with only the first 30 bytes of a frame, leaving an incomplete frame at the end of the
    // stream.
    Write("frames", "answers-and-partial",
          cuts({4, 100}) + stream + Frame(packages[0]).substr(0, 30));
    std::string flows;
    // Takes the last seven packages pushed, which come from the flow notifications appended after
    // the answers.
    for (size_t i = packages.size() - 7; i < packages.size(); ++i) flows += Frame(packages[i]);
    Write("frames", "flows", cuts({2, 9, 77}) + flows);
    CAPIPackage refused;
    // A package on service 0xFFFF, placed between two valid frames.
    refused.Init(0xFFFF, 1, 0, g_buf, sizeof g_buf - 4);
    Write("frames", "refused-package",
          cuts({5}) + Frame(packages[0]) + Frame(Bytes(refused)) + Frame(packages[1]));
    Write("frames", "too-large",
          cuts({2}) + Frame(packages[0]) + std::string("\0\0\x20\x00", 4) + std::string(16, 'x'));
    // Twelve zero bytes, which are three 4-byte zero length headers and so three empty frames.
    Write("frames", "empty-frames", cuts({1, 2, 3}) + std::string(12, '\0'));
#endif
    // Reached only if every Write succeeded.
    return 0;
}
