// The library's field dictionary, exported as kvex_rulearray/kvex_rulecount.
#include "BML/KVEXDictionary.h"
#include "quote/KVEXFieldDefine.h"

BML_FIELD_RULE kvex_rulearray[] = {KVEX_RULES(KVEX_RULE_ENTRY)};
int kvex_rulecount = KVEX_RULE_COUNT;

static_assert(sizeof kvex_rulearray / sizeof kvex_rulearray[0] == KVEX_RULE_COUNT,
              "one entry per rule");
