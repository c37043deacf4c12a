// The dictionary of the library being built, and what code derives from it.
//
// Each library compiles the shared layers against its own dictionary: the quote
// library defines KVEX_DICT_QUOTE, the trade library nothing. That choice is
// read here only. The shared code sees the selected dictionary as
//   - KVEXDict: the dictionary's traits (KVEXTradeDict or KVEXQuoteDict), where
//     every difference in how the two libraries read fields is spelt out,
// and from the selected rule list come
//   - KVEXPOS_<Name>: the rule's position in kvex_rulearray,
//   - KVEXType_<Name>: the C++ type of a record member bound to the rule,
//   - KVEX_RULE_ENTRY(...): the initialiser of one BML_FIELD_RULE (used by the
//     one source file per library that defines kvex_rulearray).
#ifndef BML_KVEXDICTIONARY_H
#define BML_KVEXDICTIONARY_H

#include <cstdint>

#include "BML/BML.h"
#include "BML/KVEXRules.h"

// How a library's readers treat what its dictionary's rules leave open. The
// shared codec reads these constants, never the build's macro, so each reading
// of it holds for both libraries, and code instantiated for one dictionary has
// names of its own (the traits are part of every compiled rule's type).
struct KVEXTradeDict {
    // A field carrying no value (FieldLength 0) is read as any other field: a
    // text member becomes the empty text.
    static constexpr bool kEmptyFieldKeepsMember = false;
};
struct KVEXQuoteDict {
    // A field carrying no value leaves its member as it was.
    static constexpr bool kEmptyFieldKeepsMember = true;
};

#ifdef KVEX_DICT_QUOTE
typedef KVEXQuoteDict KVEXDict;
#define KVEX_RULES(R) KVEX_QUOTE_RULES(R)
#define KVEX_DESC_QtyFrozen "\xB6\xB3\xBD\xE1\xB3\xD6\xB2\xD6\xC1\xBF" /* 冻结持仓量 */
#else
typedef KVEXTradeDict KVEXDict;
#define KVEX_RULES(R) KVEX_TRADE_RULES(R)
#define KVEX_DESC_QtyFrozen "\xB6\xB3\xBD\xE1\xC1\xBF" /* 冻结量 */
#endif

// The library's dictionary. Exported with default visibility, unmangled.
extern BML_FIELD_RULE kvex_rulearray[];
extern int kvex_rulecount;

// Rule positions.
#define KVEX_POS_ENUM_(no, name, kind, maxlen, desc) KVEXPOS_##name,
enum KVEXRulePos : unsigned int { KVEX_RULES(KVEX_POS_ENUM_) KVEX_RULE_COUNT };
#undef KVEX_POS_ENUM_

// Type letter and flags of each kind.
#define KVEX_KIND_TYPE_PKG 'C'
#define KVEX_KIND_TYPE_LIST 'C'
#define KVEX_KIND_TYPE_C 'C'
#define KVEX_KIND_TYPE_D 'D'
#define KVEX_KIND_TYPE_I 'I'
#define KVEX_KIND_TYPE_L 'L'
#define KVEX_KIND_TYPE_S 'S'
#define KVEX_KIND_FLAGS_PKG BML_FLAG_PACKAGE
#define KVEX_KIND_FLAGS_LIST BML_FLAG_RECORDSET
#define KVEX_KIND_FLAGS_C 0
#define KVEX_KIND_FLAGS_D 0
#define KVEX_KIND_FLAGS_I 0
#define KVEX_KIND_FLAGS_L 0
#define KVEX_KIND_FLAGS_S 0

// Storage of a member bound to a rule of type letter T and maximum length N.
template <char T, unsigned N>
struct KVEXMemberType;
template <unsigned N>
struct KVEXMemberType<'C', N> {
    typedef char type[N + 1];
};
template <>
struct KVEXMemberType<'C', 0> {
    typedef char type;
};
template <unsigned N>
struct KVEXMemberType<'D', N> {
    typedef double type;
};
template <unsigned N>
struct KVEXMemberType<'I', N> {
    typedef int32_t type;
};
template <unsigned N>
struct KVEXMemberType<'L', N> {
    typedef int64_t type;
};
template <unsigned N>
struct KVEXMemberType<'S', N> {
    typedef int16_t type;
};
template <unsigned N>
struct KVEXMemberType<'F', N> {
    typedef float type;
};

#define KVEX_MEMBER_TYPE_(no, name, kind, maxlen, desc) \
    typedef KVEXMemberType<KVEX_KIND_TYPE_##kind, maxlen>::type KVEXType_##name;
KVEX_RULES(KVEX_MEMBER_TYPE_)
#undef KVEX_MEMBER_TYPE_

// Builds one dictionary entry; an empty description stands for the name.
constexpr BML_FIELD_RULE KVEXMakeRule(uint16_t no, const char* name, char type, uint32_t maxlen,
                                      int32_t flags, const char* desc)
{
    BML_FIELD_RULE r{no, {}, type, maxlen, flags, {}};
    for (unsigned i = 0; i < sizeof r.name - 1 && name[i]; ++i) r.name[i] = name[i];
    const char* d = desc[0] ? desc : name;
    for (unsigned i = 0; i < sizeof r.desc - 1 && d[i]; ++i) r.desc[i] = d[i];
    return r;
}

#define KVEX_RULE_ENTRY(no, name, kind, maxlen, desc) \
    KVEXMakeRule(no, #name, KVEX_KIND_TYPE_##kind, maxlen, KVEX_KIND_FLAGS_##kind, desc),

#endif
