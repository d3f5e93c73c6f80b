#pragma once

#include <string>

namespace qz {

// Appends "time text" CR LF to the log file when level is within logLevel and a
// log path is set. A failed write switches logging off for the run, then says so.
void writeLog(const std::string& text, int level);

} // namespace qz
