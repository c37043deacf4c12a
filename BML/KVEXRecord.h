// Records and their bindings, each written once as a member list.
//
// A record is a list macro naming its members by dictionary rule, in wire order:
//
//     #define KVEX_REC_LogoutReq(M) M(InvestorID)
//     KVEX_DEFINE_RECORD(LogoutReq)
//
// defines the plain struct stKVEXLogoutReq (one member per rule, typed by the rule)
// and its binding class CKVEXFieldsLogoutReq. The binding holds, in one object, the
// CBMLFields part, one BML_FIELD_INFO per member and the record itself; its
// constructor ties entry i to member i and its rule, then zeroes the record.
// The class also carries the record's compiled codec, PackRecord and UnPackRecord
// (BML/KVEXFastFields.h): the binding's results without building a binding.
// Records are compiled against the dictionary of the library being built.
#ifndef BML_KVEXRECORD_H
#define BML_KVEXRECORD_H

// The lists and rows below keep the layout they are written in.
// clang-format off

#include <cstring>
#include <type_traits>

#include "BML/BMLFields.h"
#include "BML/KVEXDictionary.h"
#include "BML/KVEXFastFields.h"

#define KVEX_REC_MEMBER_(name) KVEXType_##name name;
#define KVEX_REC_COUNT_(name) +1
#define KVEX_REC_BIND_(name) \
    m_info[i++] = BML_FIELD_INFO{&kvex_rulearray[KVEXPOS_##name], &m_record.name, \
                                 static_cast<unsigned int>(sizeof m_record.name), 0, nullptr, 0};

#define KVEX_DEFINE_RECORD(Name)                                                          \
    struct stKVEX##Name {                                                                 \
        KVEX_REC_##Name(KVEX_REC_MEMBER_)                                                 \
    };                                                                                    \
    static_assert(std::is_trivially_copyable<stKVEX##Name>::value, "plain record");       \
    class CKVEXFields##Name : public CBMLFields {                                         \
    public:                                                                               \
        typedef stKVEX##Name Record;                                                      \
        enum { kFieldCount = 0 KVEX_REC_##Name(KVEX_REC_COUNT_) };                        \
        CKVEXFields##Name()                                                               \
        {                                                                                 \
            unsigned i = 0;                                                               \
            KVEX_REC_##Name(KVEX_REC_BIND_)                                               \
            m_fieldarray = m_info;                                                        \
            m_fieldsize = i;                                                              \
            std::memset(&m_record, 0, sizeof m_record);                                   \
        }                                                                                 \
        CKVEXFields##Name(const CKVEXFields##Name&) = delete;                             \
        CKVEXFields##Name& operator=(const CKVEXFields##Name&) = delete;                  \
        Record& record() { return m_record; }                                             \
        KVEX_FAST_CODEC(Name)                                                             \
        BML_FIELD_INFO m_info[kFieldCount];                                               \
        Record m_record;                                                                  \
    };

// clang-format on

#endif
