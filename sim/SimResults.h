// Results of the simulator's services: each code with its text. Texts are GBK
// bytes; RspNo 0 is success.
#ifndef SIM_SIMRESULTS_H
#define SIM_SIMRESULTS_H

#include <cstdint>

#include "common/KVEXResultCodes.h"

namespace kvexsim {

// Outcome of a request: code 0 is success; otherwise text says why.
struct SimResult {
    int16_t code;
    const char* text;  // GBK, static storage
    bool ok() const { return code == 0; }
};

// One constant per result code of the back end, kSim<Name>, from the shared
// table (common/KVEXResultCodes.h), where each text stands with its readable
// form and its English text.
#define KVEX_SIM_RESULT_(Name, code, gbk, en) const SimResult kSim##Name = {code, gbk};
KVEX_RESULT_CODES(KVEX_SIM_RESULT_)
#undef KVEX_SIM_RESULT_

// Market status text of the public flow: 连续交易 (continuous trading)
const char kSimTextContinuousTrading[] = "\xC1\xAC\xD0\xF8\xBD\xBB\xD2\xD7";

}  // namespace kvexsim

#endif
