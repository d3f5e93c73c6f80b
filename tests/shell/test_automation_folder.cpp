// The private folder of the automation documents: it goes with the program
// however the program ends (its normal end, or a signal that ends it), and a
// start removes the folders of this user's programs that no longer run,
// touching nothing else.

#include "shell/core/AutomationFolder.h"
#include "shell/core/Startup.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qz {
namespace {

// A process that no longer runs: a child that has ended and been reaped.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The process's start in clock ticks after boot, as its stat line gives it.
unsigned long long startOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::string rest = line.substr(line.rfind(')') + 2);
  for (int field = 3; field < 22; ++field)
    rest = rest.substr(rest.find(' ') + 1);
  return std::stoull(rest.substr(0, rest.find(' ')));
}

std::string folderName(pid_t pid, unsigned long long start, const std::string& tail) {
  return "qz-automation-" + std::to_string(pid) + "-" + std::to_string(start) + "-" + tail;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A folder as the program leaves it: a read-only document, and (which the
// program never makes) a folder inside with a file.
void makeLeftFolder(const std::string& path) {
  ASSERT_EQ(0, ::mkdir(path.c_str(), 0700));
  writeFile(path + "/RABCDEFG.$$$", "each option's score");
  ::chmod((path + "/RABCDEFG.$$$").c_str(), 0400);
  ASSERT_EQ(0, ::mkdir((path + "/inner").c_str(), 0700));
  writeFile(path + "/inner/note", "x");
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class AutomationFolder : public ::testing::Test {
protected:
  AutomationFolder() { startup_.values().tempFolder = temp.path() + "/"; }
  ~AutomationFolder() override { removeAutomationTempFolder(); }

  // The automation folders in the temporary folder.
  std::vector<std::string> folders() const {
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(temp.path().c_str())) {
      while (const dirent* entry = ::readdir(listing))
        if (std::string(entry->d_name).rfind("qz-automation-", 0) == 0)
          names.push_back(entry->d_name);
      ::closedir(listing);
    }
    return names;
  }

  test::TempDir temp;

private:
  test::StartupScope startup_;
};

TEST_F(AutomationFolder, ItsNameSaysWhichProcessMadeIt) {
  const std::string made = automationTempFolder();
  const std::string expected = temp.path() + "/" + folderName(::getpid(), startOf(::getpid()), "");
  EXPECT_EQ(0u, made.rfind(expected, 0)) << made;
  EXPECT_EQ(expected.size() + 7, made.size()); // six random characters and "/"
  struct stat st {};
  ASSERT_EQ(0, ::stat(made.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // A start in the same process leaves it alone.
  EXPECT_EQ(0, removeAbandonedAutomationFolders(temp.path() + "/"));
  EXPECT_TRUE(exists(made));
}

TEST_F(AutomationFolder, AStartRemovesOnlyThisUsersFoldersWhoseProcessHasEnded) {
  const pid_t ended = endedProcess();
  const pid_t parent = ::getppid();
  const std::string base = temp.path() + "/";
  const std::string elsewhere = temp.file("elsewhere");
  ASSERT_EQ(0, ::mkdir(elsewhere.c_str(), 0700));
  writeFile(elsewhere + "/keep", "kept");
  struct Case {
    const char* what;
    std::string name;
    enum class Make { Folder, Link, File } make;
    bool removed;
  };
  std::vector<Case> cases = {
      {"its process ended", folderName(ended, 12345, "AbC123"), Case::Make::Folder, true},
      {"its process id now names another process",
       folderName(parent, startOf(parent) + 1, "Qr5xY0"), Case::Make::Folder, true},
      {"its process still runs", folderName(parent, startOf(parent), "Zz9zZ9"), Case::Make::Folder,
       false},
      {"named without its process", "qz-automation-Xy12Ab", Case::Make::Folder, false},
      {"not a name of ours", "qz-automation-" + std::to_string(ended) + "-1-AbC12",
       Case::Make::Folder, false},
      {"a link to a folder", folderName(ended, 1, "LnK000"), Case::Make::Link, false},
      {"a file", folderName(ended, 1, "FiL000"), Case::Make::File, false},
  };
  for (const Case& c : cases) {
    const std::string path = base + c.name;
    if (c.make == Case::Make::Folder)
      makeLeftFolder(path);
    else if (c.make == Case::Make::Link)
      ASSERT_EQ(0, ::symlink(elsewhere.c_str(), path.c_str()));
    else
      writeFile(path, "a file");
  }
  const int expectedRemovals = 2; // the ended process, and the id taken by another
  std::string othersFolder;
  if (::geteuid() == 0) {
    // Another user's folder of an ended process stays theirs.
    othersFolder = base + folderName(ended, 2, "OtHeR0");
    makeLeftFolder(othersFolder);
    ASSERT_EQ(0, ::chown(othersFolder.c_str(), 4242, 4242));
  }

  EXPECT_EQ(expectedRemovals, removeAbandonedAutomationFolders(base));
  for (const Case& c : cases)
    EXPECT_EQ(!c.removed, exists(base + c.name)) << c.what;
  EXPECT_EQ("kept", [&] {
    std::ifstream in(elsewhere + "/keep");
    std::string text;
    std::getline(in, text);
    return text;
  }()) << "a link is never followed";
  if (!othersFolder.empty()) {
    EXPECT_TRUE(exists(othersFolder + "/RABCDEFG.$$$"));
    ASSERT_EQ(0, ::chown(othersFolder.c_str(), 0, 0));
  }
}

// The folder made, a document in it, and then the program's end.
void makeFolderAndEnd(const std::function<void()>& end) {
  const std::string made = automationTempFolder();
  writeFile(made + "RABCDEFG.$$$", "each option's score");
  ::chmod((made + "RABCDEFG.$$$").c_str(), 0400);
  end();
}

TEST_F(AutomationFolder, TheFolderGoesWithTheProgramHoweverItEnds) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    EXPECT_EXIT(makeFolderAndEnd([number] {
                  ::kill(::getpid(), number);
                  for (;;)
                    ::pause();
                }),
                ::testing::KilledBySignal(number), "");
    EXPECT_TRUE(folders().empty());
  }
  EXPECT_EXIT(makeFolderAndEnd([] { std::exit(0); }), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(folders().empty());
}

TEST_F(AutomationFolder, ASignalTheProgramWasToldToIgnoreStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        makeFolderAndEnd([] {
          ::raise(SIGHUP);
          ::_exit(3); // no clearing up: the folder is there only if the signal left it
        });
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(1u, folders().size());
}

} // namespace
} // namespace qz
