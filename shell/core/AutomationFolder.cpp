#include "shell/core/AutomationFolder.h"

#include "platform/core/Error.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qz {

namespace {

constexpr const char* kPrefix = "qz-automation-";
// How deep removal goes into folders inside the folder (it holds files only).
constexpr int kMostDepth = 4;
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// --- removal: system calls only, so that a signal handler may run it

bool dotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes what the open folder `folder` holds, links as links. False when
// something stayed.
bool emptyFolder(int folder, int depth) {
  // Removing while reading may make the reader skip names: read again
  // until a pass finds nothing left, or nothing it can remove.
  for (int pass = 0; pass < 16; ++pass) {
    if (::lseek(folder, 0, SEEK_SET) != 0)
      return false;
    int left = 0;
    int removed = 0;
    alignas(8) char buffer[4096];
    for (;;) {
      const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
      if (got <= 0)
        break;
      for (long at = 0; at < got;) {
        // linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
        std::uint16_t length = 0;
        std::memcpy(&length, buffer + at + 16, sizeof length);
        const char* name = buffer + at + 19;
        at += length;
        if (dotEntry(name))
          continue;
        ++left;
        if (::unlinkat(folder, name, 0) == 0) {
          ++removed;
          continue;
        }
        if (depth <= 0 || (errno != EISDIR && errno != EPERM))
          continue;
        const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
          continue;
        emptyFolder(inner, depth - 1);
        ::close(inner);
        if (::unlinkat(folder, name, AT_REMOVEDIR) == 0)
          ++removed;
      }
    }
    if (left == 0)
      return true;
    if (removed == 0)
      return false;
  }
  return false;
}

// Removes the folder `name` in the open folder `parent` with everything in
// it, never through a link; with an owner, only a folder of that user.
bool removeFolderAt(int parent, const char* name, std::optional<uid_t> owner) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0)
    return errno == ENOENT;
  struct stat st {};
  if (::fstat(folder, &st) != 0 || (owner && st.st_uid != *owner)) {
    ::close(folder);
    return false;
  }
  emptyFolder(folder, kMostDepth);
  ::close(folder);
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool removeFolder(const char* base, const char* name, std::optional<uid_t> owner) {
  const int parent = ::open(base, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0)
    return false;
  const bool gone = removeFolderAt(parent, name, owner);
  ::close(parent);
  return gone;
}

// --- the folder of this process

struct Folder {
  std::string base; // ends in "/"
  std::string name;
  std::string path() const { return name.empty() ? std::string() : base + name + "/"; }
  // Removes the folder when the program ends normally.
  ~Folder() { removeAutomationTempFolder(); }
};

Folder& folder() {
  static Folder kept;
  return kept;
}

// What a signal handler needs, copied beforehand: it may not allocate.
char gSignalBase[PATH_MAX];
char gSignalName[NAME_MAX + 1];
volatile std::sig_atomic_t gArmed = 0;
pid_t gOwner = 0;
struct sigaction gPrevious[NSIG];
bool gHandlersInstalled = false;

void onEndingSignal(int number) {
  const int savedErrno = errno;
  if (gArmed && ::getpid() == gOwner) {
    gArmed = 0;
    removeFolder(gSignalBase, gSignalName, std::nullopt);
  }
  // Then the signal does what it did before: it ends the program once this
  // handler returns.
  ::sigaction(number, &gPrevious[number], nullptr);
  ::raise(number);
  errno = savedErrno;
}

void installSignalHandlers() {
  if (gHandlersInstalled)
    return;
  gHandlersInstalled = true;
  struct sigaction action {};
  action.sa_handler = &onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : kEndingSignals)
    sigaddset(&action.sa_mask, number);
  for (const int number : kEndingSignals) {
    struct sigaction previous {};
    if (::sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
      continue;
    gPrevious[number] = previous;
    ::sigaction(number, &action, nullptr);
  }
}

void arm(const Folder& made) {
  gArmed = 0;
  if (made.base.size() >= sizeof gSignalBase || made.name.size() >= sizeof gSignalName)
    return;
  std::memcpy(gSignalBase, made.base.c_str(), made.base.size() + 1);
  std::memcpy(gSignalName, made.name.c_str(), made.name.size() + 1);
  gOwner = ::getpid();
  installSignalHandlers();
  gArmed = 1;
}

// The process's start, in clock ticks after boot (field 22 of its stat
// line); nothing when the system does not say.
std::optional<unsigned long long> processStart(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!in || !std::getline(in, line))
    return std::nullopt;
  // The command name may hold blanks and brackets: count after the last ")".
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos)
    return std::nullopt;
  std::size_t at = close + 1;
  for (int field = 3; field <= 22; ++field) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos)
      return std::nullopt;
    const std::size_t end = line.find(' ', at);
    if (field == 22) {
      const std::string value = line.substr(at, end == std::string::npos ? end : end - at);
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      return std::stoull(value);
    }
    at = end;
  }
  return std::nullopt;
}

struct Owner {
  pid_t pid = 0;
  unsigned long long start = 0;
};

// A number of digits only, within the type.
template <class Number> std::optional<Number> digits(const std::string& text) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const unsigned long long value = std::stoull(text);
  if (value > static_cast<unsigned long long>(std::numeric_limits<Number>::max()))
    return std::nullopt;
  return Number(value);
}

// The process a folder's name gives: "qz-automation-<pid>-<start>-XXXXXX".
std::optional<Owner> ownerOf(const std::string& name) {
  const std::string prefix = kPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  const std::string rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  const std::size_t second = dash == std::string::npos ? dash : rest.find('-', dash + 1);
  if (second == std::string::npos || rest.size() - second - 1 != 6)
    return std::nullopt;
  const auto pid = digits<pid_t>(rest.substr(0, dash));
  const auto start = digits<unsigned long long>(rest.substr(dash + 1, second - dash - 1));
  if (!pid || *pid <= 0 || !start)
    return std::nullopt;
  return Owner{*pid, *start};
}

bool stillRuns(const Owner& owner) {
  if (const auto start = processStart(owner.pid))
    return owner.start == 0 || *start == owner.start;
  // Without the system's word on it, a process that answers still runs.
  return ::kill(owner.pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::string automationTempFolder() {
  Folder& made = folder();
  struct stat st {};
  if (!made.name.empty() && ::lstat(made.path().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return made.path();
  std::string base = startup().tempFolder;
  if (base.empty())
    base = "/tmp/";
  if (base.back() != '/')
    base += '/';
  const pid_t self = ::getpid();
  std::string name = std::string(kPrefix) + std::to_string(self) + "-" +
                     std::to_string(processStart(self).value_or(0)) + "-XXXXXX";
  std::string pattern = base + name;
  if (!::mkdtemp(pattern.data()))
    throw errorFromErrno(errno, base);
  ::chmod(pattern.c_str(), 0700);
  made.base = base;
  made.name = pattern.substr(base.size());
  arm(made);
  return made.path();
}

void removeAutomationTempFolder() {
  Folder& made = folder();
  gArmed = 0;
  if (made.name.empty())
    return;
  if (!removeFolder(made.base.c_str(), made.name.c_str(), std::nullopt))
    writeLog("Could not remove the automation folder " + made.path() + ": " + std::strerror(errno),
             1);
  made.name.clear();
}

int removeAbandonedAutomationFolders(const std::string& base) {
  DIR* listing = ::opendir(base.c_str());
  if (!listing)
    return 0;
  const int parent = ::dirfd(listing);
  const uid_t me = ::geteuid();
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    const auto owner = ownerOf(name);
    if (!owner || owner->pid == ::getpid())
      continue;
    struct stat st {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != me || stillRuns(*owner))
      continue;
    if (removeFolderAt(parent, name.c_str(), me)) {
      ++removed;
      writeLog("Removed the automation folder " + base + name + " left by process " +
                   std::to_string(owner->pid),
               2);
    }
  }
  ::closedir(listing);
  return removed;
}

} // namespace qz
