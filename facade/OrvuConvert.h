// Small conversion pieces both facades use: code tables and the result record.
#ifndef FACADE_ORVUCONVERT_H
#define FACADE_ORVUCONVERT_H

#include <cstddef>
#include <cstdint>

#include "ZenkaOrvuFields.h"
#include "facade/OrvuText.h"

// A code table row: one side's code, the other side's code.
struct stOrvuCode {
    char from;
    char to;
};

// The code the table gives for code, or otherwise when it has no row for it.
template <size_t N>
inline char OrvuMapCode(const stOrvuCode (&table)[N], char code, char otherwise)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i].from == code) return table[i].to;
    return otherwise;
}

// A back-end result as the interface gives it: RspNo read as unsigned 16-bit,
// RspDesc cut to the member; all zero for none. Each library has its own
// stKVEXRspInfo (same members), hence the template.
template <class RspInfo>
inline void OrvuRspInfoFromKVEX(const RspInfo* pIn, CZenkaOrvuRspInfoField& out)
{
    orvu::Zero(out);
    if (!pIn) return;
    out.ErrorID = static_cast<int>(static_cast<uint16_t>(pIn->RspNo));
    orvu::CopyText(out.ErrorMsg, pIn->RspDesc);
}

#endif
