// Helpers of the codec tests: byte strings written as hex, and test-only records.
#ifndef TESTS_BML_BMLTESTUTIL_H
#define TESTS_BML_BMLTESTUTIL_H

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "BML/KVEXRecord.h"
#include "session/KVEXCommonRecords.h"

typedef std::vector<char> Bytes;

// "04 16 00 00" -> bytes. Spaces and commas separate bytes.
inline Bytes Hex(const std::string& text)
{
    Bytes out;
    int hi = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(static_cast<char>(hi * 16 + v));
            hi = -1;
        }
    }
    return out;
}

inline std::string ToHex(const char* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", static_cast<unsigned char>(p[i]));
        s += b;
    }
    return s;
}

inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Test-only records (names chosen not to clash with the libraries' records).
#define KVEX_REC_TestCodecLogin(M) M(InvestorID) M(InvestorPassword)
KVEX_DEFINE_RECORD(TestCodecLogin)

#define KVEX_REC_TestCodecLogout(M) M(InvestorID)
KVEX_DEFINE_RECORD(TestCodecLogout)

#define KVEX_REC_TestCodecHead(M) M(RequestID) M(EndFlag)
KVEX_DEFINE_RECORD(TestCodecHead)

#define KVEX_REC_TestCodecMixed(M) M(InstrumentID) M(BSFlag) M(Qty) M(RspNo) M(Price) M(PreOI)
KVEX_DEFINE_RECORD(TestCodecMixed)

// SysMode and SessionID share field number 1638.
#define KVEX_REC_TestCodecSameNo(M) M(SysMode) M(SessionID)
KVEX_DEFINE_RECORD(TestCodecSameNo)

#endif
