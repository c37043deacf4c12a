// Every record of the library's dictionary through both codecs: the binding
// (CBMLFields) and the compiled steps (PackRecord/UnPackRecord and the package
// helpers). Both start from the same bytes and must end with the same bytes and
// the same results, on well-formed input and on input rearranged, thinned out,
// emptied, cut and damaged at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

// clang-format off
#ifdef KVEX_DICT_QUOTE
#include "quote/KVEXFieldDefine.h"
#define KVEX_TEST_RECORDS(X)                                                              \
    X(ApiHead) X(Head) X(RspInfo) X(FlowSubscribeReq) X(FlowSubscribeRsp) X(LoginRsp)      \
    X(LogoutReq) X(LogoutRsp) X(Quot) X(LoginReq) KVEX_QUOTE_OWN_RECORDS(X)
#else
#include "trade/KVEXFieldDefine.h"
#define KVEX_TEST_RECORDS(X) X(ApiHead) X(Head) KVEX_TRADE_RECORDS(X)
#endif
// clang-format on
#include "session/APIPackage.h"

namespace {

typedef std::vector<char> Bytes;
typedef std::mt19937 Rng;

// ---- random member values ----

unsigned Pick(Rng& rng, unsigned n)
{
    return std::uniform_int_distribution<unsigned>(0, n - 1)(rng);
}

void Fill(char& v, Rng& rng)
{
    v = static_cast<char>(Pick(rng, 4) == 0 ? 0 : 0x21 + Pick(rng, 94));
}
template <size_t N>
void Fill(char (&v)[N], Rng& rng)
{
    // Any bytes after the text, and now and then no terminator at all.
    for (size_t i = 0; i < N; ++i) v[i] = static_cast<char>(Pick(rng, 256));
    const unsigned k = Pick(rng, 5);
    const size_t len = k == 0   ? 0
                       : k == 1 ? N - 1
                       : k == 2 ? N
                                : Pick(rng, static_cast<unsigned>(N));
    for (size_t i = 0; i < len && i < N; ++i) v[i] = static_cast<char>(0x21 + Pick(rng, 94));
    if (len < N) v[len] = '\0';
}
template <class T>
void Fill(T& v, Rng& rng)
{
    unsigned char b[sizeof(T)];
    for (auto& c : b) c = static_cast<unsigned char>(Pick(rng, 256));
    std::memcpy(&v, b, sizeof v);
}

// ---- the fields of a message ----

struct Field {
    uint16_t no;
    Bytes attr;
    Bytes value;
};

uint32_t Get32(const char* p)
{
    return (uint32_t(uint8_t(p[0])) << 24) | (uint32_t(uint8_t(p[1])) << 16) |
           (uint32_t(uint8_t(p[2])) << 8) | uint8_t(p[3]);
}

std::vector<Field> Split(const Bytes& b)
{
    std::vector<Field> out;
    size_t pos = 0;
    while (pos + 8 <= b.size()) {
        Field f;
        f.no = static_cast<uint16_t>((uint8_t(b[pos]) << 8) | uint8_t(b[pos + 1]));
        const size_t attr = (uint8_t(b[pos + 2]) << 8) | uint8_t(b[pos + 3]);
        f.attr.assign(b.begin() + pos + 4, b.begin() + pos + 4 + attr);
        const size_t n = Get32(&b[pos + 4 + attr]);
        f.value.assign(b.begin() + pos + 8 + attr, b.begin() + pos + 8 + attr + n);
        out.push_back(f);
        pos += 8 + attr + n;
    }
    return out;
}

void Put(Bytes& b, uint32_t v, int width)
{
    for (int i = width - 1; i >= 0; --i) b.push_back(static_cast<char>(v >> (8 * i)));
}

Bytes Join(const std::vector<Field>& fields)
{
    Bytes b;
    for (const Field& f : fields) {
        Put(b, f.no, 2);
        Put(b, static_cast<uint32_t>(f.attr.size()), 2);
        b.insert(b.end(), f.attr.begin(), f.attr.end());
        Put(b, static_cast<uint32_t>(f.value.size()), 4);
        b.insert(b.end(), f.value.begin(), f.value.end());
    }
    return b;
}

// A variation of a well-formed run of fields: the ways a server's message may
// differ from what this client writes.
Bytes Vary(const Bytes& good, Rng& rng, unsigned kind)
{
    std::vector<Field> f = Split(good);
    switch (kind) {
    case 0:
        break;
    case 1:  // fields in another order
        std::shuffle(f.begin(), f.end(), rng);
        break;
    case 2:  // some fields left out
        for (size_t i = f.size(); i-- > 0;)
            if (Pick(rng, 3) == 0) f.erase(f.begin() + static_cast<long>(i));
        break;
    case 3:  // some fields without a value
        for (Field& x : f)
            if (Pick(rng, 3) == 0) x.value.clear();
        break;
    case 4:  // values longer or shorter than their type, and attribute bytes
        for (Field& x : f) {
            const unsigned k = Pick(rng, 6);
            if (k == 0) x.value.push_back('x');
            if (k == 1 && !x.value.empty()) x.value.pop_back();
            if (k == 2) x.attr.assign(Pick(rng, 5), 'a');
        }
        break;
    case 5:  // repeated fields and fields of other records
        for (size_t i = 0, n = f.size(); i < n; ++i) {
            if (Pick(rng, 4) == 0) f.push_back(f[Pick(rng, static_cast<unsigned>(n))]);
            if (Pick(rng, 6) == 0)
                f.push_back(Field{static_cast<uint16_t>(1000 + Pick(rng, 1000)), {}, {'z'}});
        }
        std::shuffle(f.begin(), f.end(), rng);
        break;
    case 6: {  // cut anywhere
        Bytes b = Join(f);
        b.resize(b.empty() ? 0 : Pick(rng, static_cast<unsigned>(b.size())));
        return b;
    }
    default: {  // damaged bytes, lengths included
        Bytes b = Join(f);
        for (int i = 0, n = 1 + static_cast<int>(Pick(rng, 4)); i < n && !b.empty(); ++i)
            b[Pick(rng, static_cast<unsigned>(b.size()))] = static_cast<char>(Pick(rng, 256));
        return b;
    }
    }
    return Join(f);
}
const unsigned kVariations = 8;

// ---- one record through both codecs ----

template <class Binding>
void RandomRecord(typename Binding::Record& rec, Rng& rng);

#define KVEX_TEST_FILL_MEMBER_(name) Fill(rec.name, rng);
#define KVEX_TEST_FILL_(Name) \
    template <> \
    void RandomRecord<CKVEXFields##Name>(stKVEX##Name & rec, Rng & rng) \
    { \
        KVEX_REC_##Name(KVEX_TEST_FILL_MEMBER_) \
    }
KVEX_TEST_RECORDS(KVEX_TEST_FILL_)

template <class Binding>
void CheckRecord(const char* name, unsigned seed)
{
    typedef typename Binding::Record Record;
    SCOPED_TRACE(name);
    Rng rng(seed);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Record rec;
        RandomRecord<Binding>(rec, rng);

        // Writing: same result and same bytes in a buffer of any room, too small included.
        Binding binding;
        std::memcpy(&binding.m_record, &rec, sizeof rec);
        Bytes full(16384, '\x5a');
        const int n = binding.Pack(full.data(), static_cast<unsigned>(full.size()));
        ASSERT_GT(n, 0);
        full.resize(static_cast<size_t>(n));
        for (unsigned room : {static_cast<unsigned>(n), static_cast<unsigned>(n) + 9,
                              Pick(rng, static_cast<unsigned>(n)), 0u, 7u}) {
            Bytes a(static_cast<size_t>(n) + 16, '\x5a'), b = a;
            const int ra = binding.Pack(a.data(), room);
            const int rb = Binding::PackRecord(rec, b.data(), room);
            ASSERT_EQ(ra, rb) << "room " << room;
            ASSERT_EQ(a, b) << "room " << room;
        }

        // Reading: every variation, into the same starting record.
        for (unsigned kind = 0; kind < kVariations; ++kind) {
            SCOPED_TRACE(kind);
            const Bytes wire = Vary(full, rng, kind);
            Record start;
            RandomRecord<Binding>(start, rng);
            Binding generic;
            std::memcpy(&generic.m_record, &start, sizeof start);
            Record fast;
            std::memcpy(&fast, &start, sizeof start);
            // The bytes are copied to an exact-size heap block so that a read past
            // the end shows under a sanitizer or valgrind.
            std::vector<char> exact(wire);
            const char* p = exact.empty() ? "" : exact.data();
            const int ga = generic.UnPack(p, static_cast<unsigned>(exact.size()));
            const int fa = Binding::UnPackRecord(fast, p, static_cast<unsigned>(exact.size()));
            ASSERT_EQ(ga, fa);
            ASSERT_EQ(0, std::memcmp(&generic.m_record, &fast, sizeof fast));
            // Into a zeroed record: ReadRecord from any starting bytes, padding included.
            Binding zeroed;
            const int za = zeroed.UnPack(p, static_cast<unsigned>(exact.size()));
            Record read;
            std::memset(&read, 0xA5, sizeof read);
            ASSERT_EQ(za, Binding::ReadRecord(read, p, static_cast<unsigned>(exact.size())));
            ASSERT_EQ(0, std::memcmp(&zeroed.m_record, &read, sizeof read));
            if (kind == 0) {
                ASSERT_EQ(0, fa);
                Record again;
                std::memset(&again, 0, sizeof again);
                Binding::UnPackRecord(again, p, static_cast<unsigned>(exact.size()));
                Bytes back(static_cast<size_t>(n));
                ASSERT_EQ(n, Binding::PackRecord(again, back.data(), static_cast<unsigned>(n)));
                ASSERT_EQ(full, back);
            }
        }
        ASSERT_EQ(-1, Binding::UnPackRecord(rec, nullptr, 8));
        ASSERT_EQ(-1, Binding::PackRecord(rec, nullptr, 64));

        // Through packages: a message with the record as field set 1010's nested
        // field set 1043, and as the entries of a list.
        const uint16_t kSet = 1043;
        Bytes ga(8192, 0), fa(8192, 0);
        CAPIPackage gp, fp;
        gp.Init(7, 11, 0, ga.data(), static_cast<unsigned>(ga.size()));
        fp.Init(7, 11, 0, fa.data(), static_cast<unsigned>(fa.size()));
        ASSERT_EQ(gp.PutFields(&binding, kSet), KVEXPutRecord<Binding>(fp, kSet, rec));
        CBMLRecordSet gl, fl;
        ASSERT_EQ(gp.PutRecordSet(1154, &gl), fp.PutRecordSet(1154, &fl));
        Record other;
        RandomRecord<Binding>(other, rng);
        Binding second;
        std::memcpy(&second.m_record, &other, sizeof other);
        ASSERT_EQ(gl.Insert(&binding), KVEXInsertRecord<Binding>(fl, rec));
        ASSERT_EQ(gl.Insert(&second), KVEXInsertRecord<Binding>(fl, other));
        ASSERT_EQ(gp.GetLength(), fp.GetLength());
        ASSERT_EQ(ga, fa);

        CAPIPackage gr, fr;
        gr.Init(ga.data(), gp.GetLength());
        fr.Init(fa.data(), fp.GetLength());
        Binding gb;
        Record fb;
        std::memcpy(&fb, &gb.m_record, sizeof fb);
        ASSERT_EQ(gr.GetFields(&gb, kSet), KVEXGetRecord<Binding>(fr, kSet, fb));
        ASSERT_EQ(0, std::memcmp(&gb.m_record, &fb, sizeof fb));
        ASSERT_EQ(-1, KVEXGetRecord<Binding>(fr, 1999, fb));
        CBMLRecordSet glr, flr;
        ASSERT_EQ(gr.GetRecordSet(1154, &glr), fr.GetRecordSet(1154, &flr));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(glr.Fetch(&gb), KVEXFetchRecord<Binding>(flr, fb));
            ASSERT_EQ(0, std::memcmp(&gb.m_record, &fb, sizeof fb));
        }
    }
}

// The whole message with the record as the body's one field set, built in one go
// (InitRecord) and opened with the record read in place (Init, KVEXReadRecord):
// the bytes, results and package state of the general calls, on messages of any
// room and on received messages varied at both levels.
template <class Binding>
void CheckMessage(const char* name, unsigned seed)
{
    typedef typename Binding::Record Record;
    SCOPED_TRACE(name);
    Rng rng(seed);
    const uint16_t kSet = 1043;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Record rec;
        RandomRecord<Binding>(rec, rng);
        Binding binding;
        std::memcpy(&binding.m_record, &rec, sizeof rec);
        unsigned whole = 0;
        for (unsigned room : {8192u, 0u, 40u, 57u, 58u, 66u, Pick(rng, 2000), 7777u}) {
            SCOPED_TRACE(room);
            Bytes ga(8192, '\x5a'), fa = ga;
            CAPIPackage gp, fp;
            gp.Init(7, 11, 3, ga.data(), room);
            const int gr = gp.PutFields(&binding, kSet) < 0 ? -1 : 0;
            const int fr = fp.InitRecord<Binding>(7, 11, 3, fa.data(), room, kSet, rec);
            ASSERT_EQ(gr, fr);
            ASSERT_EQ(gp.GetLength(), fp.GetLength());
            ASSERT_EQ(gp.m_buffer ? gp.m_buffer - ga.data() : -1,
                      fp.m_buffer ? fp.m_buffer - fa.data() : -1);
            ASSERT_EQ(gp.m_size, fp.m_size);
            ASSERT_EQ(gp.m_length, fp.m_length);
            ASSERT_EQ(gp.m_cursor, fp.m_cursor);
            if (gr == 0) {
                ASSERT_TRUE(std::equal(ga.begin(), ga.begin() + gp.GetLength(), fa.begin()));
                if (room == 8192u) whole = gp.GetLength();
                // The message goes on growing as a general one.
                ASSERT_EQ(gp.PutFieldAsInt(1026, 5), fp.PutFieldAsInt(1026, 5));
                ASSERT_EQ(gp.GetLength(), fp.GetLength());
                ASSERT_TRUE(std::equal(ga.begin(), ga.begin() + gp.GetLength(), fa.begin()));
            }
        }
        ASSERT_GT(whole, 0u);

        // Received: the message as built, then varied at the top level (head and
        // body) and inside the body, with a second field set before the record's now
        // and then.
        Bytes built(8192);
        CAPIPackage out;
        ASSERT_EQ(0, out.InitRecord<Binding>(125, 99, 1, built.data(), 8192, kSet, rec));
        built.resize(out.GetLength());
        for (unsigned kind = 0; kind < 2 * kVariations; ++kind) {
            SCOPED_TRACE(kind);
            std::vector<Field> top = Split(built);
            if (kind >= kVariations && top.size() == 2) {
                std::vector<Field> body = Split(top[1].value);
                if (Pick(rng, 2)) body.insert(body.begin(), Field{1025, {}, {0, 1, 0, 2}});
                top[1].value = Vary(Join(body), rng, kind - kVariations);
            }
            Bytes wire = kind < kVariations ? Vary(Join(top), rng, kind) : Join(top);
            std::vector<char> exact(wire);
            const char* p = exact.empty() ? "" : exact.data();
            const unsigned len = static_cast<unsigned>(exact.size());

            // The general opening: head and body found by search.
            CKVEXFieldsApiHead head;
            CBMLPackage msg, headSet, body;
            msg.Init(const_cast<char*>(p), 0, len, nullptr);
            if (msg.GetPackage(1009, &headSet) == 0) headSet.GetFields(&head);
            msg.GetPackage(1010, &body);

            CAPIPackage in;
            in.Init(118, 5, 3, nullptr, 0);  // values of an earlier use
            ASSERT_EQ(0, in.Init(p, len));
            ASSERT_EQ(0, std::memcmp(&head.m_record, &in.m_ApiHead.m_record, sizeof head.m_record));
            ASSERT_EQ(body.m_buffer, in.m_buffer);
            ASSERT_EQ(body.m_length, in.m_length);
            ASSERT_EQ(0u, in.m_cursor);

            // The record read from the body, the cursor first at the start and then
            // moved by a search for the other field set.
            for (int moved = 0; moved < 2; ++moved) {
                if (moved) in.FindPos(1025);
                const unsigned cursor = in.m_cursor;
                CBMLPackage gb;
                gb.Init(in.m_buffer, 0, in.m_length, nullptr);
                gb.m_cursor = cursor;
                Binding fresh;
                const int g = gb.GetFields(&fresh, kSet);
                Record read;
                std::memset(&read, 0xA5, sizeof read);
                ASSERT_EQ(g, KVEXReadRecord<Binding>(in, kSet, read));
                ASSERT_EQ(0, std::memcmp(&fresh.m_record, &read, sizeof read));
                ASSERT_EQ(gb.m_cursor, in.m_cursor);
            }
        }
    }
}

TEST(FastPath, WholeMessagesAsTheGeneralCalls)
{
    unsigned seed = 1000;
#define KVEX_TEST_CHECK_(Name) CheckMessage<CKVEXFields##Name>(#Name, seed++);
    KVEX_TEST_RECORDS(KVEX_TEST_CHECK_)
#undef KVEX_TEST_CHECK_
}

TEST(FastPath, EveryRecordAsTheBinding)
{
    unsigned seed = 1;
#define KVEX_TEST_CHECK_(Name) CheckRecord<CKVEXFields##Name>(#Name, seed++);
    KVEX_TEST_RECORDS(KVEX_TEST_CHECK_)
#undef KVEX_TEST_CHECK_
}

// The compiled steps take each rule's number, type, length and flags from the
// rule list at compile time; the dictionary the bindings use at run time says
// the same.
TEST(FastPath, RuleFactsMatchTheDictionary)
{
    struct Facts {
        const char* name;
        unsigned pos;
        uint16_t no;
        char type;
        uint32_t maxlen;
        int32_t flags;
    };
#define KVEX_TEST_RULE_(number, name, kind, length, desc) \
    {#name, \
     KVEXPOS_##name, \
     KVEXRule_##name::no, \
     KVEXRule_##name::type, \
     KVEXRule_##name::maxlen, \
     KVEXRule_##name::flags},
    const Facts facts[] = {KVEX_RULES(KVEX_TEST_RULE_)};
#undef KVEX_TEST_RULE_
    ASSERT_EQ(static_cast<int>(KVEX_RULE_COUNT), kvex_rulecount);
    for (const Facts& f : facts) {
        const BML_FIELD_RULE& rule = kvex_rulearray[f.pos];
        EXPECT_EQ(f.no, rule.no) << f.name;
        EXPECT_EQ(f.type, rule.type) << f.name;
        EXPECT_EQ(f.maxlen, rule.maxlen) << f.name;
        EXPECT_EQ(f.flags, rule.flags) << f.name;
    }
}

// Fields the reader meets in the quote library only: an empty field leaves its
// member as it was there, and is read as an empty value by the trade library.
TEST(FastPath, EmptyFieldByLibrary)
{
    stKVEXRspInfo rec;
    rec.RspNo = 5;
    std::strcpy(rec.RspDesc, "old");
    const char wire[] = {0x04, 0x02, 0, 0, 0, 0, 0, 2, 0, 9,  // RspNo 9
                         0x04, 0x03, 0, 0, 0, 0, 0, 0};       // RspDesc, empty
    ASSERT_EQ(0, CKVEXFieldsRspInfo::UnPackRecord(rec, wire, sizeof wire));
    EXPECT_EQ(9, rec.RspNo);
    const bool quoteLibrary = std::is_same<KVEXDict, KVEXQuoteDict>::value;
    EXPECT_STREQ(quoteLibrary ? "old" : "", rec.RspDesc);
}

}  // namespace
