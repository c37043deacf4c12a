// The compiled codec of the generated records.
//
// A binding (CBMLFields) walks an array of BML_FIELD_INFO entries at run time: a
// pointer to the rule, to the member and its size per member, and a switch on the
// rule's type per value. For a record written as a member list (KVEXRecord.h)
// all of that is known when the library is compiled, so the list also expands to
// one straight run of per-member steps, each a template instantiated for its
// rule (number, type letter, maximum length) and its member:
//
//   Binding::PackRecord(rec, buf, siz)    == binding.Pack(buf, siz)
//   Binding::UnPackRecord(rec, buf, len)  == binding.UnPack(buf, len)
//
// with the same results, the same bytes written and the same reading rules: a
// member whose field is where the previous one ended costs one comparison of the
// field's number; any other layout (fields reordered, missing, with attributes,
// repeated numbers) takes the general search exactly as CBMLFields::UnPack does.
// A dictionary whose traits say so (KVEXDict::kEmptyFieldKeepsMember, the quote
// library's) leaves members whose field is empty as they were. No binding object
// is built and nothing is allocated.
//
// The steps are forced inline (KVEX_FAST_INLINE) and each record's codec is
// flattened into one function (KVEX_FAST_FLATTEN): a record of 61 members is
// past the size up to which -O2 inlines on its own, and a step left out of line
// costs more than the step itself. Only the general fallbacks (PutGeneral,
// GetGeneral, ReadRecord's UnPackZeroed) stay out of line.
//
// On top of these, the package helpers below read and write a record as a nested
// field set or as one entry of a record set, equal to the package calls with a
// binding (PutFields/GetFields/Insert/Fetch).
#ifndef BML_KVEXFASTFIELDS_H
#define BML_KVEXFASTFIELDS_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BML/BMLFields.h"
#include "BML/BMLPackage.h"
#include "BML/BMLRecordSet.h"
#include "BML/BMLWire.h"
#include "BML/KVEXDictionary.h"

// Every step of the compiled codec is inlined into the record's function
// whatever the optimisation level; the record functions inline all they call
// except what is marked noinline.
#ifndef KVEX_FAST_COMPILER_INLINES
#define KVEX_FAST_INLINE __attribute__((always_inline)) inline
#define KVEX_FAST_FLATTEN __attribute__((flatten))
#else
// Sanitizer and fuzz builds, where speed does not count, leave inlining to the
// compiler: forcing it there only makes them slow to compile.
#define KVEX_FAST_INLINE inline
#define KVEX_FAST_FLATTEN
#endif

// What the compiled steps know of one rule, and of the dictionary it belongs to.
template <uint16_t No, char Type, uint32_t MaxLen, int32_t Flags, class Dict>
struct KVEXRuleTraits {
    typedef Dict dict;
    static constexpr uint16_t no = No;
    static constexpr char type = Type;
    static constexpr uint32_t maxlen = MaxLen;
    static constexpr int32_t flags = Flags;
    // A header of this codec (number, no attributes) as it lies in memory.
    static constexpr uint32_t header = (static_cast<uint32_t>(No >> 8) & 0xFFu) |
                                       (static_cast<uint32_t>(No & 0xFFu) << 8);
    static constexpr bool raw = (Flags & (BML_FLAG_PACKAGE | BML_FLAG_RECORDSET)) != 0;
};

// KVEXRule_<Name>: the traits of each rule of the library's dictionary.
#define KVEX_RULE_TRAITS_(no, name, kind, maxlen, desc) \
    typedef KVEXRuleTraits<no, KVEX_KIND_TYPE_##kind, maxlen, KVEX_KIND_FLAGS_##kind, KVEXDict> \
        KVEXRule_##name;
KVEX_RULES(KVEX_RULE_TRAITS_)
#undef KVEX_RULE_TRAITS_

namespace kvexfast {

KVEX_FAST_INLINE uint32_t Load32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Copies n <= Max bytes without a library call for up to 16 bytes; writes
// exactly dst[0..n).
template <uint32_t Max>
KVEX_FAST_INLINE void CopyBytes(char* dst, const char* src, size_t n)
{
    if (n >= 8 && n <= 16) {
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + n - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
    } else if (n < 4) {
        for (size_t i = 0; i < n; ++i) dst[i] = src[i];
    } else if constexpr (Max > 16) {
        std::memcpy(dst, src, n < Max ? n : Max);
    }
}

// Length of the text at s, at most Max bytes; reads only s[0..Max] (the member
// array of a text of the rule), eight bytes at a time.
template <uint32_t Max>
KVEX_FAST_INLINE unsigned int TextLength(const char* s)
{
    unsigned int i = 0;
    for (; i + 8 <= Max + 1; i += 8) {
        uint64_t w;
        std::memcpy(&w, s + i, 8);
        // The lowest flagged byte is the first zero byte (little-endian order).
        const uint64_t zero = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
        if (zero) {
            const unsigned int n = i + static_cast<unsigned int>(__builtin_ctzll(zero)) / 8;
            return n < Max ? n : Max;
        }
    }
    if (i >= Max) return Max;
    while (i < Max && s[i]) ++i;
    return i;
}

// Writing state of one record: output buffer, its room and the bytes written.
struct Writer {
    char* buf;
    unsigned int siz;
    unsigned int pos;
};

// Reading state of one record: the fields and where the next member is expected.
struct Reader {
    const char* buf;
    unsigned int len;
    uint64_t pos;
};

// Wire width of a fixed-size value of the rule (a number or one character),
// 0 for a text or a nested value.
template <class R>
constexpr unsigned int FixedWidth()
{
    return R::type == 'D' || R::type == 'L' ? 8
         : R::type == 'I' || R::type == 'F' ? 4
         : R::type == 'S'                   ? 2
         : R::maxlen == 0 && !R::raw        ? 1
                                            : 0;
}

// The 8 header bytes of a fixed-size field of this codec as they lie in memory:
// number, no attributes, FieldLength = width.
template <class R>
constexpr uint64_t FixedHeader()
{
    return static_cast<uint64_t>(R::header) |
           (static_cast<uint64_t>(__builtin_bswap32(FixedWidth<R>())) << 32);
}

template <unsigned W>
KVEX_FAST_INLINE void StoreSwapped(char* dst, const char* src)
{
    if constexpr (W == 8) {
        uint64_t v;
        std::memcpy(&v, src, 8);
        v = __builtin_bswap64(v);
        std::memcpy(dst, &v, 8);
    } else if constexpr (W == 4) {
        uint32_t v;
        std::memcpy(&v, src, 4);
        v = __builtin_bswap32(v);
        std::memcpy(dst, &v, 4);
    } else if constexpr (W == 2) {
        uint16_t v;
        std::memcpy(&v, src, 2);
        v = __builtin_bswap16(v);
        std::memcpy(dst, &v, 2);
    } else {
        dst[0] = src[0];
    }
}

// A rule as the general codec takes it (number, type, length, flags).
inline BML_FIELD_RULE MakeRule(uint16_t no, char type, uint32_t maxlen, int32_t flags)
{
    BML_FIELD_RULE rule{};
    rule.no = no;
    rule.type = type;
    rule.maxlen = maxlen;
    rule.flags = flags;
    return rule;
}

// The general step of CBMLFields::Pack for one member, for whatever the compiled
// step does not handle itself (too little room, nested values). Returns the new
// position or -1; out of line, so that the compiled steps keep their state in
// registers.
__attribute__((noinline)) inline int64_t PutGeneral(Writer w, uint16_t no, char type,
                                                    uint32_t maxlen, int32_t flags,
                                                    const void* dat, unsigned int siz)
{
    if (w.siz - w.pos < BML_HEADER_SIZE) return -1;
    char* p = w.buf + w.pos;
    BMLPut16(p, no);
    BMLPut16(p + 2, 0);
    const BML_FIELD_RULE rule = MakeRule(no, type, maxlen, flags);
    const int n = BMLEncodeValue(&rule, dat, siz, 0, nullptr, p + BML_HEADER_SIZE,
                                 w.siz - w.pos - BML_HEADER_SIZE);
    if (n < 0) return -1;
    BMLPut32(p + 4, static_cast<uint32_t>(n));
    return static_cast<int64_t>(w.pos) + BML_HEADER_SIZE + n;
}

// The general step of CBMLFields::UnPack for one member: the field where the
// previous one ended or, failing that, the first of its number anywhere. Returns
// the new position or -1 (refused).
__attribute__((noinline)) inline int64_t GetGeneral(Reader r, uint16_t no, char type,
                                                    uint32_t maxlen, int32_t flags, void* dat,
                                                    unsigned int siz, bool emptyKeepsMember)
{
    if (r.pos == r.len) r.pos = 0;
    if (r.pos + BML_HEADER_SIZE > r.len) return -1;
    if (BMLGet16(r.buf + r.pos) != no) {
        const int found = CBMLFields::FindPos(r.buf, r.len, no);
        if (found < 0) return 0;  // absent: the member stays as it was
        r.pos = static_cast<uint64_t>(found);
    }
    const uint64_t word = r.pos + 4 + BMLGet16(r.buf + r.pos + 2);
    if (word + 4 > r.len) return -1;
    const uint32_t fl = BMLGet32(r.buf + word);
    const uint64_t val = word + 4;
    if (emptyKeepsMember && fl == 0) return static_cast<int64_t>(val);  // member as it was
    const BML_FIELD_RULE rule = MakeRule(no, type, maxlen, flags);
    const int n = BMLDecodeValue(&rule, dat, siz, 0, nullptr, r.buf + val, fl, r.len - val);
    if (n < 0) return -1;
    return static_cast<int64_t>(val + static_cast<uint64_t>(n));
}

// One member as one field, as CBMLFields::Pack writes it. False on failure.
template <class R, class T>
KVEX_FAST_INLINE bool Put(Writer& w, const T& member)
{
    constexpr unsigned int W = FixedWidth<R>();
    const char* src = reinterpret_cast<const char*>(&member);
    if constexpr (W > 0) {
        static_assert(sizeof(T) == W, "member of the rule's width");
        if (__builtin_expect(w.siz - w.pos >= BML_HEADER_SIZE + W, 1)) {
            char* p = w.buf + w.pos;
            const uint64_t header = FixedHeader<R>();
            std::memcpy(p, &header, 8);
            StoreSwapped<W>(p + BML_HEADER_SIZE, src);
            w.pos += BML_HEADER_SIZE + W;
            return true;
        }
    } else if constexpr (R::type == 'C' && !R::raw) {
        static_assert(sizeof(T) == R::maxlen + 1, "text member of the rule's size");
        if (__builtin_expect(w.siz - w.pos >= BML_HEADER_SIZE + R::maxlen, 1)) {
            char* p = w.buf + w.pos;
            const uint32_t header = R::header;
            std::memcpy(p, &header, 4);
            const unsigned int n = TextLength<R::maxlen>(src);
            BMLPut32(p + 4, n);
            CopyBytes<R::maxlen>(p + BML_HEADER_SIZE, src, n);
            w.pos += BML_HEADER_SIZE + n;
            return true;
        }
    }
    const int64_t pos = PutGeneral(w, R::no, R::type, R::maxlen, R::flags, src, sizeof(T));
    if (pos < 0) return false;
    w.pos = static_cast<unsigned int>(pos);
    return true;
}

// One member from the fields, by the steps of CBMLFields::UnPack. False when the
// record is refused.
template <class R, class T>
KVEX_FAST_INLINE bool Get(Reader& r, T& member)
{
    constexpr unsigned int W = FixedWidth<R>();
    char* dst = reinterpret_cast<char*>(&member);
    if constexpr (W > 0) {
        // The expected field right here, of the type's width: one comparison.
        if (__builtin_expect(r.pos + BML_HEADER_SIZE + W <= r.len, 1)) {
            const char* p = r.buf + r.pos;
            uint64_t header;
            std::memcpy(&header, p, 8);
            if (__builtin_expect(header == FixedHeader<R>(), 1)) {
                StoreSwapped<W>(dst, p + BML_HEADER_SIZE);
                r.pos += BML_HEADER_SIZE + W;
                return true;
            }
        }
    } else if constexpr (R::type == 'C' && !R::raw) {
        if (__builtin_expect(r.pos + BML_HEADER_SIZE <= r.len, 1)) {
            const char* p = r.buf + r.pos;
            const uint64_t avail = r.len - r.pos - BML_HEADER_SIZE;
            const uint32_t fl = BMLGet32(p + 4);
            // An empty field the dictionary keeps the member for takes the general step.
            if (__builtin_expect(Load32(p) == R::header && fl <= avail &&
                                     !(R::dict::kEmptyFieldKeepsMember && fl == 0) &&
                                     fl <= static_cast<uint32_t>(INT_MAX),
                                 1)) {
                const unsigned int n = fl < R::maxlen ? fl : R::maxlen;
                CopyBytes<R::maxlen>(dst, p + BML_HEADER_SIZE, n);
                dst[n] = '\0';
                r.pos += BML_HEADER_SIZE + fl;
                return true;
            }
        }
    }
    const int64_t pos = GetGeneral(r, R::no, R::type, R::maxlen, R::flags, dst, sizeof(T),
                                   R::dict::kEmptyFieldKeepsMember);
    if (pos < 0) return false;
    r.pos = static_cast<uint64_t>(pos);
    return true;
}

// One member from the field right where the previous one ended, when it lies
// there in the layout the compiled step reads by itself (the expected number, no
// attributes, a number of its width, a text within the fields). Writes every
// byte of the member: the result is that of Get on a zeroed member. False
// otherwise; the member is then left in any state.
template <class R, class T>
KVEX_FAST_INLINE bool GetExact(Reader& r, T& member)
{
    constexpr unsigned int W = FixedWidth<R>();
    char* dst = reinterpret_cast<char*>(&member);
    if constexpr (W > 0) {
        if (r.pos + BML_HEADER_SIZE + W > r.len) return false;
        const char* p = r.buf + r.pos;
        uint64_t header;
        std::memcpy(&header, p, 8);
        if (header != FixedHeader<R>()) return false;
        StoreSwapped<W>(dst, p + BML_HEADER_SIZE);
        r.pos += BML_HEADER_SIZE + W;
        return true;
    } else if constexpr (R::type == 'C' && !R::raw) {
        if (r.pos + BML_HEADER_SIZE > r.len) return false;
        const char* p = r.buf + r.pos;
        const uint64_t avail = r.len - r.pos - BML_HEADER_SIZE;
        const uint32_t fl = BMLGet32(p + 4);
        if (Load32(p) != R::header || fl > avail) return false;
        // An empty field leaves the zeroed member, whether or not the dictionary
        // keeps members for empty fields.
        const unsigned int n = fl < R::maxlen ? fl : R::maxlen;
        std::memset(dst, 0, sizeof(T));
        CopyBytes<R::maxlen>(dst, p + BML_HEADER_SIZE, n);
        r.pos += BML_HEADER_SIZE + fl;
        return true;
    } else {
        return false;
    }
}

// Zeroes the record's bytes from end up to the member at off, and moves end past
// that member (size bytes): the padding before each member, with constant
// arguments once the steps of a record are unrolled.
KVEX_FAST_INLINE void ZeroGap(char* base, size_t& end, size_t off, size_t size)
{
    if (off > end) std::memset(base + end, 0, off - end);
    end = off + size;
}

}  // namespace kvexfast

// The compiled steps of a record, for the body of its binding class (KVEXRecord.h).
#define KVEX_FAST_PUT_(name) \
    if (!kvexfast::Put<KVEXRule_##name>(w, rec.name)) return -1;
#define KVEX_FAST_GET_(name) \
    if (!kvexfast::Get<KVEXRule_##name>(r, rec.name)) return -1;
#define KVEX_FAST_EXACT_(name) ok = ok && kvexfast::GetExact<KVEXRule_##name>(r, rec.name);
#define KVEX_FAST_GAP_(name) \
    kvexfast::ZeroGap(base, end, offsetof(Record, name), sizeof(static_cast<Record*>(nullptr)->name));
#define KVEX_FAST_CODEC(Name)                                                            \
    KVEX_FAST_FLATTEN static int PackRecord(const Record& rec, char* buf, unsigned int siz) \
    {                                                                                   \
        if (!buf) return -1;                                                            \
        kvexfast::Writer w{buf, siz > static_cast<unsigned int>(INT_MAX) ? INT_MAX : siz, \
                           0};                                                          \
        KVEX_REC_##Name(KVEX_FAST_PUT_)                                                 \
        return static_cast<int>(w.pos);                                                 \
    }                                                                                   \
    KVEX_FAST_FLATTEN static int UnPackRecord(Record& rec, const char* buf, unsigned int len) \
    {                                                                                   \
        if (!buf) return -1;                                                            \
        kvexfast::Reader r{buf, len, 0};                                                \
        KVEX_REC_##Name(KVEX_FAST_GET_)                                                 \
        return 0;                                                                       \
    }                                                                                   \
    /* UnPackRecord into a zeroed record, without zeroing it first when every */        \
    /* member lies where expected (each step then writes its member whole).   */        \
    KVEX_FAST_FLATTEN static int ReadRecord(Record& rec, const char* buf, unsigned int len) \
    {                                                                                   \
        if (buf) {                                                                      \
            kvexfast::Reader r{buf, len, 0};                                            \
            bool ok = true;                                                             \
            KVEX_REC_##Name(KVEX_FAST_EXACT_)                                           \
            if (ok) {                                                                   \
                char* base = reinterpret_cast<char*>(&rec);                             \
                size_t end = 0;                                                         \
                KVEX_REC_##Name(KVEX_FAST_GAP_)                                         \
                if (end < sizeof(Record)) std::memset(base + end, 0, sizeof(Record) - end); \
                return 0;                                                               \
            }                                                                           \
        }                                                                               \
        return UnPackZeroed(rec, buf, len);                                             \
    }                                                                                   \
    /* The general reading of ReadRecord, kept out of its flattened body. */            \
    __attribute__((noinline)) static int UnPackZeroed(Record& rec, const char* buf,     \
                                                      unsigned int len)                 \
    {                                                                                   \
        std::memset(&rec, 0, sizeof rec);                                               \
        return UnPackRecord(rec, buf, len);                                             \
    }

// rec written as the nested field set No of package, as package.PutFields(&binding,
// No) with rec in the binding. The bytes added or -1.
template <class Binding>
int KVEXPutRecord(CBMLPackage& package, uint16_t No, const typename Binding::Record& rec)
{
    CBMLPackage nested;
    if (package.PutPackage(No, &nested) != 0 || !nested.m_buffer) return -1;
    const int n = Binding::PackRecord(rec, nested.m_buffer + nested.m_length, nested.FreeRoom());
    if (n < 0) return -1;
    nested.LengthPlus(static_cast<unsigned int>(n));
    return n;
}

// The nested field set No of package read into rec, as package.GetFields(&binding,
// No) with rec in the binding. 0 or -1.
template <class Binding>
int KVEXGetRecord(CBMLPackage& package, uint16_t No, typename Binding::Record& rec)
{
    CBMLPackage nested;
    if (package.GetPackage(No, &nested) != 0 || !nested.m_buffer) return -1;
    return Binding::UnPackRecord(rec, nested.m_buffer, nested.m_length) == 0 ? 0 : -1;
}

// The nested field set No of package into a zeroed rec: package.GetFields(&binding,
// No) with a fresh binding. When the field at the package's cursor is that field
// set (no attributes, whole inside the package), where the search would find it
// first, it is read in place; otherwise through the search. 0 or -1.
template <class Binding>
int KVEXReadRecord(CBMLPackage& package, uint16_t No, typename Binding::Record& rec)
{
    const uint64_t at = package.m_cursor;
    if (package.m_buffer && at + BML_HEADER_SIZE <= package.m_length) {
        const char* p = package.m_buffer + at;
        const uint32_t fl = BMLGet32(p + 4);
        if (BMLGet16(p) == No && BMLGet16(p + 2) == 0 &&
            at + BML_HEADER_SIZE + fl <= package.m_length)
            return Binding::ReadRecord(rec, p + BML_HEADER_SIZE, fl) == 0 ? 0 : -1;
    }
    std::memset(&rec, 0, sizeof rec);
    return KVEXGetRecord<Binding>(package, No, rec);
}

// rec appended to a record set being written, as list.Insert(&binding). 0 or -1.
template <class Binding>
int KVEXInsertRecord(CBMLRecordSet& list, const typename Binding::Record& rec)
{
    if (!list.m_buffer) return -1;
    const int n = Binding::PackRecord(rec, list.m_buffer + list.m_length, list.FreeRoom());
    if (n < 0) return -1;
    list.LengthPlus(static_cast<unsigned int>(n));
    return list.Insert();
}

// The next record of a record set read into rec, as list.Fetch(&binding): false
// at the end or on a cut record, the record's own result not looked at.
template <class Binding>
bool KVEXFetchRecord(CBMLRecordSet& list, typename Binding::Record& rec)
{
    if (!list.Fetch()) return false;
    if (list.m_buffer) Binding::UnPackRecord(rec, list.m_buffer, list.m_length);
    return true;
}

// clang-format on

#endif
