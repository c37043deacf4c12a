// kvexsim's event log: one line per event on standard error, with a time stamp.
#ifndef SIM_SIMLOG_H
#define SIM_SIMLOG_H

namespace kvexsim {

// Writes "HH:MM:SS.mmm <message>\n" to standard error in one write, when
// enabled. printf-style.
void SimLog(bool enabled, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace kvexsim

#endif
