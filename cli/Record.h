// zenka record and zenka export: quotes into a capture file (capture/), and a
// capture file out as CSV.
#ifndef ZENKA_CLI_RECORD_H
#define ZENKA_CLI_RECORD_H

#include <string>
#include <vector>

#include "cli/Common.h"

namespace zenka {

// The options only these two commands take (--out FILE, --csv), taken out of
// the command line before the common options are read.
struct RecordOptions {
    std::string out;
    bool csv = false;
    bool given = false;       // either of them was on the command line
    bool outMissing = false;  // --out ended the command line
};
// argv without those options (argv[0] kept, a null pointer after the last);
// they are kept for the commands below, and set in options.
std::vector<char*> TakeRecordOptions(int argc, char** argv, RecordOptions& options);

// record INSTRUMENT... --out FILE [--duration S]: every quote of the
// instruments, with the time it arrived, until the duration or Ctrl-C.
int CmdRecord(const Options& options);
// export FILE --csv [--out FILE]: one CSV row per quote (standard output
// without --out).
int CmdExport(const Options& options);

}  // namespace zenka

#endif
