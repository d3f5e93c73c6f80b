// Files written and read whole: what a failure leaves behind, whose the file
// is afterwards, and what an exclusive create refuses.
#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace qz {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
  return st.st_mode & 0777;
}

std::vector<std::string> namesIn(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WholeFile, AReplacedFileHoldsTheNewBytesAndTheOldPermissions) {
  struct Case {
    const char* what;
    unsigned oldMode; // 0: no old file
    FileAccess access;
    unsigned expected; // 0: what the umask leaves of 0666
  };
  const Case cases[] = {
      {"an old file keeps its own", 0640, FileAccess::AsBefore, 0640},
      {"a new file gets the umask's", 0, FileAccess::AsBefore, 0},
      {"owner only over a shared one", 0644, FileAccess::OwnerOnly, 0600},
      {"owner only as a new file", 0, FileAccess::OwnerOnly, 0600},
  };
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = dir.file("data.bin");
    if (c.oldMode != 0) {
      test::writeFileBytes(path, "old and longer");
      ::chmod(path.c_str(), c.oldMode);
    }
    replaceWholeFile(path, std::string("a\0b", 3), c.access);
    EXPECT_EQ(std::string("a\0b", 3), test::readFileBytes(path)) << c.what;
    EXPECT_EQ(c.expected != 0 ? c.expected : 0666 & ~unsigned(mask), modeOf(path)) << c.what;
    EXPECT_EQ(std::vector<std::string>{"data.bin"}, namesIn(dir)) << c.what;
  }
}

TEST(WholeFile, AFailedReplaceLeavesTheOldFileAndNothingBesideIt) {
  test::TempDir dir;
  // A folder where the file should be: the rename over it fails at the end.
  fs::create_directories(dir.file("taken/inside"));
  try {
    replaceWholeFile(dir.file("taken"), "new");
    ADD_FAILURE() << "replaced a folder";
  } catch (const Error& e) {
    EXPECT_EQ(err::pathFileAccess, e.number());
  }
  EXPECT_EQ(std::vector<std::string>{"taken"}, namesIn(dir));
  EXPECT_TRUE(fs::is_directory(dir.file("taken/inside")));

  try {
    replaceWholeFile(dir.file("missing/data.bin"), "new");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(err::pathNotFound, e.number());
  }
}

TEST(WholeFile, AnExclusiveCreateRefusesATakenNameAndFollowsNoLink) {
  test::TempDir dir;
  const std::string path = dir.file("new.doc");
  createExclusive(path, "first");
  EXPECT_EQ("first", test::readFileBytes(path));
  EXPECT_EQ(0600u, modeOf(path));

  fs::create_symlink(dir.file("target.doc"), dir.file("link.doc"));
  for (const std::string& taken : {path, dir.file("link.doc")}) {
    try {
      createExclusive(taken, "second");
      ADD_FAILURE() << taken;
    } catch (const Error& e) {
      EXPECT_EQ(err::fileAlreadyExists, e.number()) << taken;
    }
  }
  EXPECT_EQ("first", test::readFileBytes(path));
  EXPECT_FALSE(fs::exists(dir.file("target.doc")));
}

TEST(WholeFile, AFileIsReadWholeOrUpToALimit) {
  test::TempDir dir;
  const std::string path = dir.file("data.bin");
  const std::string bytes = std::string(70000, 'x') + std::string("\0end", 4);
  test::writeFileBytes(path, bytes);
  EXPECT_EQ(bytes, readWholeFile(path));
  EXPECT_EQ(bytes.substr(0, 65537), readFileStart(path, 65537));
  EXPECT_EQ(bytes, readFileStart(path, bytes.size() + 10));
  try {
    readWholeFile(dir.file("missing.bin"));
    ADD_FAILURE() << "read a missing file";
  } catch (const Error& e) {
    EXPECT_EQ(err::fileNotFound, e.number());
  }
}

TEST(WholeFile, AFileKeptAsideComesBackOrGoes) {
  test::TempDir dir;
  const std::string path = dir.file("set.ego");
  const std::string aside = dir.file("set.tmp");

  test::writeFileBytes(path, "old");
  test::writeFileBytes(aside, "stale");
  FileKeptAside failed(path, aside);
  ASSERT_TRUE(failed.ok());
  EXPECT_EQ("old", test::readFileBytes(aside));
  test::writeFileBytes(path, "half");
  failed.putBack();
  EXPECT_EQ("old", test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"set.ego"}, namesIn(dir));

  FileKeptAside done(path, aside);
  ASSERT_TRUE(done.ok());
  test::writeFileBytes(path, "new");
  EXPECT_EQ(0, done.drop());
  EXPECT_EQ("new", test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"set.ego"}, namesIn(dir));

  // What stands at the aside name and cannot be removed keeps the file where it is.
  fs::create_directories(dir.file("set.tmp/inside"));
  FileKeptAside refused(path, aside);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ("new", test::readFileBytes(path));
}

} // namespace
} // namespace qz
