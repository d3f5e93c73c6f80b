#include "shell/core/Log.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "shell/core/Startup.h"

#include <cerrno>
#include <cstdio>

namespace qz {

// Appends a timed line to the log file when the level allows, and turns logging off for the rest
// of the run after the first failed write.
void writeLog(const std::string& text, int level) {
  StartupValues& s = startup();
  if (level > s.logLevel || s.logPath.empty())
    return;
  const std::string line = clock().now().timeOfDay() + " " + text + "\r\n";
  // Cleared so that a failure which leaves errno unset is reported as EIO.
  errno = 0;
  FILE* file = std::fopen(s.logPath.c_str(), "ab");
  bool ok = file != nullptr;
  if (ok) {
    ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // The file is closed even after a short write, and a failed close also counts as a failure.
    ok = (std::fclose(file) == 0) && ok;
  }
  if (ok)
    return;
  const Error error = errorFromErrno(errno ? errno : EIO, s.logPath);
  // Off before the box, so that anything the box logs cannot recurse here.
  s.logLevel = 0;
  s.logPath.clear();
  msgBox("Logging cancelled due to error (" + std::to_string(error.number()) + ")." + "\r" +
         error.description());
}

} // namespace qz
