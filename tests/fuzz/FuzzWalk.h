// Reads a received package every way the codec offers, against the dictionary
// of the library the target is linked with: the largest records as field sets
// (whole content and nested), every field found by its rules, nested packages
// and record sets down to a few levels, and the encoding of every record read
// (what decodes must encode, and decode to the same bytes again).
#ifndef TESTS_FUZZ_FUZZWALK_H
#define TESTS_FUZZ_FUZZWALK_H

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BML/BMLField.h"
#include "BML/BMLPackage.h"
#include "BML/BMLRecordSet.h"
#include "BML/BMLWire.h"
#include "BML/KVEXDictionary.h"

namespace fuzzwalk {

// Stops the target loudly: libFuzzer and the replay test both treat it as a crash.
inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Rules by field number (numbers are not unique; every rule of a number is kept).
inline const std::vector<std::vector<BML_FIELD_RULE*>>& RulesByNo()
{
    static const std::vector<std::vector<BML_FIELD_RULE*>> table = [] {
        std::vector<std::vector<BML_FIELD_RULE*>> t(65536);
        for (int i = 0; i < kvex_rulecount; ++i)
            t[kvex_rulearray[i].no].push_back(&kvex_rulearray[i]);
        return t;
    }();
    return table;
}

// Packs a record read from the wire, reads the packed bytes back into a fresh
// binding and packs that again: both packings must succeed and agree.
template <class Binding>
void RoundTrip(Binding& read)
{
    static char first[1 << 16], second[1 << 16];
    const int n = read.Pack(first, sizeof first);
    Check(n >= 0, "a record read from the wire packs");
    Binding again;
    Check(again.UnPack(first, static_cast<unsigned int>(n)) == 0, "a packed record reads back");
    const int m = again.Pack(second, sizeof second);
    Check(m == n && std::memcmp(first, second, static_cast<size_t>(n)) == 0,
          "a record packs the same after a round trip");
}

template <class Binding>
void ReadRecord(CBMLPackage& package)
{
    Binding whole;
    if (package.GetFields(&whole) == 0) RoundTrip(whole);
}

inline void Walk(CBMLPackage& package, int depth, unsigned int& budget);

inline void WalkList(CBMLRecordSet& list, int depth, unsigned int& budget)
{
    const unsigned int count = list.GetCount();
    unsigned int fetched = 0;
    while (list.HasNext() && budget > 0) {
        if (!list.Fetch()) break;
        ++fetched;
        --budget;
        Check(list.m_buffer >= list.m_recordset_buffer &&
                  list.m_buffer + list.m_length <=
                      list.m_recordset_buffer + list.m_recordset_length,
              "a fetched record lies inside its list");
        Walk(list, depth + 1, budget);
    }
    Check(fetched <= count, "no more records fetched than counted");
}

// Every field number present at this level, each looked up through every rule
// that carries it.
inline void Walk(CBMLPackage& package, int depth, unsigned int& budget)
{
    if (depth > 4 || budget == 0 || !package.m_buffer) return;
    const char* buf = package.m_buffer;
    const unsigned int len = package.m_length;
    uint64_t pos = 0;
    std::vector<uint16_t> seen;
    while (pos + BML_HEADER_SIZE <= len && seen.size() < 64) {
        const uint16_t no = BMLGet16(buf + pos);
        bool known = false;
        for (uint16_t s : seen) known = known || s == no;
        if (!known) seen.push_back(no);
        const uint64_t word = pos + 4 + BMLGet16(buf + pos + 2);
        if (word + 4 > len) break;
        pos = word + 4 + BMLGet32(buf + word);
    }
    for (uint16_t no : seen) {
        for (BML_FIELD_RULE* rule : RulesByNo()[no]) {
            if (budget == 0) return;
            --budget;
            if (rule->flags & BML_FLAG_RECORDSET) {
                CBMLRecordSet list;
                if (package.GetRecordSet(no, &list) == 0) WalkList(list, depth, budget);
                std::shared_ptr<CBMLRecordSet> other = package.GetRecordSet(no);
                if (other) other->GetCount();
            } else if (rule->flags & BML_FLAG_PACKAGE) {
                CBMLPackage nested;
                if (package.GetPackage(no, &nested) == 0) {
                    Check(nested.m_buffer >= buf && nested.m_buffer + nested.m_length <= buf + len,
                          "a nested package lies inside its package");
                    Walk(nested, depth + 1, budget);
                }
            } else {
                // The value into storage of the rule's own size, and once more
                // into storage one byte short, as a record member of the wrong
                // size would be.
                union {
                    char text[1024];
                    double d;
                    int64_t l;
                } value;
                unsigned int rawLen = 0;
                CBMLField field;
                field.m_rule = rule;
                field.m_dat = &value;
                field.m_len = &rawLen;
                const int width = BMLTypeWidth(rule->type);
                unsigned int siz = width > 0 ? static_cast<unsigned int>(width) : rule->maxlen + 1;
                if (siz > sizeof value.text) siz = sizeof value.text;
                field.m_siz = siz;
                package.GetField(&field);
                field.m_siz = siz - 1;
                field.m_opflags = BML_OPT_RAW;
                package.GetField(&field);
            }
            // The typed getter of the rule's type.
            switch (rule->type) {
            case 'C':
                rule->maxlen == 0 ? (void)package.GetFieldAsChar(no)
                                  : (void)package.GetFieldAsString(no);
                break;
            case 'S':
                package.GetFieldAsShort(no);
                break;
            case 'I':
                package.GetFieldAsInt(no);
                break;
            case 'F':
                package.GetFieldAsFloat(no);
                break;
            case 'L':
                package.GetFieldAsLong(no);
                break;
            default:
                package.GetFieldAsDouble(no);
                break;
            }
        }
    }
}

}  // namespace fuzzwalk

#endif
