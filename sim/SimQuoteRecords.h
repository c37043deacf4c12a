// The quote service's records, bound for the simulator to the trade dictionary
// it is built with (every rule they use is the same in both dictionaries). They
// live in kvexsim::quot so that they stand beside the trade records of the same
// dictionary; the quote login is read with the trade LoginReq binding, whose
// first five members are the quote login's five.
#ifndef SIM_SIMQUOTERECORDS_H
#define SIM_SIMQUOTERECORDS_H

#include "quote/KVEXQuotRecords.h"
#include "trade/KVEXFieldDefine.h"

namespace kvexsim {
namespace quot {
KVEX_QUOTE_OWN_RECORDS(KVEX_DEFINE_RECORD)
}  // namespace quot
}  // namespace kvexsim

#endif
