// Files written and read whole: what a failure leaves behind, whose the file
// is afterwards, and what an exclusive create refuses.
#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qz {
namespace {

namespace fs = std::filesystem;

// Keeps only the permission bits. If stat fails, the failure is recorded and the zeroed struct
// yields 0.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
  return st.st_mode & 0777;
}

using test::namesIn;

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
  // umask can only be read by setting it, so it is set to 0 and then put straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = dir.file("data.bin");
    if (c.oldMode != 0) {
      // The old content is longer than the new, so a file that was only overwritten and not
      // truncated would show leftover bytes.
      test::writeFileBytes(path, "old and longer");
      ::chmod(path.c_str(), c.oldMode);
    }
    // The new bytes contain a NUL, which shows they are written by length and not as a C string.
    replaceWholeFile(path, std::string("a\0b", 3), c.access);
    EXPECT_EQ(std::string("a\0b", 3), test::readFileBytes(path)) << c.what;
    // With a umask of 022, for example, a new file is expected to get 0666 & ~022 = 0644.
    EXPECT_EQ(c.expected != 0 ? c.expected : 0666 & ~unsigned(mask), modeOf(path)) << c.what;
    // Only the target name is left in the folder, so no temporary file stays behind.
    EXPECT_EQ(std::vector<std::string>{"data.bin"}, namesIn(dir.path())) << c.what;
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
  // The temporary file written before the failed rename has been removed.
  EXPECT_EQ(std::vector<std::string>{"taken"}, namesIn(dir.path()));
  EXPECT_TRUE(fs::is_directory(dir.file("taken/inside")));

  try {
    // A missing parent folder is reported as pathNotFound, not as pathFileAccess.
    replaceWholeFile(dir.file("missing/data.bin"), "new");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(err::pathNotFound, e.number());
  }
}

// Pieces of every size, ending inside and across the megabytes the disk is
// started on, land in the order they were given.
TEST(WholeFile, PiecesLandInOrderWhateverTheirSize) {
  test::TempDir dir;
  const std::string path = dir.file("data.bin");
  test::writeFileBytes(path, "old");
  // The sizes include 0, one byte each side of 1 MiB, and pieces large enough to cross several
  // megabytes, so pieces end both inside and across the megabytes the disk is started on.
  const std::size_t sizes[] = {1, 256 << 10, 3 << 20, 7, 0, 1 << 20, (1 << 20) + 1, 5, 2 << 20};
  std::string expected;
  replaceWholeFileInPieces(path, [&](const PieceSink& put) {
    char next = 'a';
    std::string piece;
    for (const std::size_t size : sizes) {
      piece.assign(size, next);
      // Each piece ends in a different letter, so a piece that is dropped, cut short or out of
      // order changes the expected bytes.
      if (size > 0)
        piece.back() = char(next + 1);
      expected += piece;
      put(piece);
      // The maker reuses its buffer at once.
      piece.assign(piece.size(), '?');
      next = next == 'x' ? 'a' : char(next + 2);
    }
  });
  EXPECT_EQ(expected, test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"data.bin"}, namesIn(dir.path()));
}

TEST(WholeFile, AMakerThatFailsHalfwayLeavesTheOldFileAndNothingBesideIt) {
  test::TempDir dir;
  const std::string path = dir.file("data.bin");
  test::writeFileBytes(path, "old");
  // Five pieces of 300 KiB hand over about 1.5 MiB before the throw, so written data already lies
  // beyond the first megabyte.
  const std::string piece(300 << 10, 'p');
  EXPECT_THROW(replaceWholeFileInPieces(path,
                                        [&](const PieceSink& put) {
                                          for (int i = 0; i < 5; ++i)
                                            put(piece);
                                          throw Error(err::outOfMemory, "Out of memory");
                                        }),
               Error);
  EXPECT_EQ("old", test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"data.bin"}, namesIn(dir.path()));
}

// The disk refusing a piece after the first few (a file size limit here) is
// reported, however far ahead the maker has got.
TEST(WholeFile, APieceTheDiskRefusesFailsTheReplace) {
  test::TempDir dir;
  const std::string path = dir.file("data.bin");
  test::writeFileBytes(path, "old");
  // The file size limit and the ignored signal are set only in a child process, so they cannot
  // affect the rest of the test run.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // 40 pieces of 100 KiB, about 3.9 MiB, go well past this 1 MiB limit.
    const rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool failed = false;
    try {
      replaceWholeFileInPieces(path, [](const PieceSink& put) {
        const std::string piece(100 << 10, 'p');
        for (int i = 0; i < 40; ++i)
          put(piece);
      });
    } catch (const Error&) {
      failed = true;
    }
    ::_exit(failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ("old", test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"data.bin"}, namesIn(dir.path()));
}

// A name that is a symbolic link keeps its link: the file behind it, however
// many links away and whether or not it exists yet, takes the bytes, and the
// new file is made beside that file, not beside the link.
TEST(WholeFile, AReplaceThroughALinkReplacesTheFileBehindIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links; // name -> what it holds
    bool targetExists;
  };
  const Case cases[] = {
      {"a link to a file in another folder", {{"report.csv", "../kept/report.csv"}}, true},
      {"a chain of a relative and an absolute link",
       {{"report.csv", "second.csv"}, {"second.csv", "@/kept/report.csv"}},
       true},
      {"a dangling link", {{"report.csv", "../kept/report.csv"}}, false},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    fs::create_directories(dir.file("links"));
    fs::create_directories(dir.file("kept"));
    const std::string target = dir.file("kept/report.csv");
    if (c.targetExists) {
      test::writeFileBytes(target, "old report");
      ::chmod(target.c_str(), 0640);
    }
    // A leading '@' stands for the temporary folder, which turns the second link in the chain into
    // an absolute path.
    for (auto [name, to] : c.links) {
      if (to.front() == '@')
        to = dir.path() + to.substr(1);
      fs::create_symlink(to, dir.file("links/" + name));
    }
    const std::string path = dir.file("links/report.csv");
    replaceWholeFile(path, "new report");
    // The name must still be a link and not a regular file that replaced it.
    EXPECT_TRUE(fs::is_symlink(path)) << c.what;
    EXPECT_EQ("new report", test::readFileBytes(target)) << c.what;
    if (c.targetExists) {
      EXPECT_EQ(0640u, modeOf(target)) << c.what;
    }
    EXPECT_EQ(std::vector<std::string>{"report.csv"}, namesIn(dir.file("kept"))) << c.what;
    // The links folder holds only the links, so no temporary file was made beside them.
    EXPECT_EQ(c.links.size(), namesIn(dir.file("links")).size()) << c.what;
  }

  // Links that go round for ever write nothing.
  test::TempDir dir;
  // a points to b and b points to a, so the link can never be resolved.
  fs::create_symlink("b", dir.file("a"));
  fs::create_symlink("a", dir.file("b"));
  try {
    replaceWholeFile(dir.file("a"), "new");
    ADD_FAILURE() << "wrote through a loop of links";
  } catch (const Error& e) {
    EXPECT_EQ(err::pathFileAccess, e.number());
  }
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), namesIn(dir.path()));
}

TEST(WholeFile, AnExclusiveCreateRefusesATakenNameAndFollowsNoLink) {
  test::TempDir dir;
  const std::string path = dir.file("new.doc");
  createExclusive(path, "first");
  EXPECT_EQ("first", test::readFileBytes(path));
  // An exclusive create gives the owner read and write permission only, whatever the umask is.
  EXPECT_EQ(0600u, modeOf(path));

  // The link points to a file that does not exist. Following it would create target.doc, which the
  // last check rules out.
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
  // The file is longer than 65536 bytes and ends past a NUL, so a short read or a read stopped at
  // the NUL would both show.
  const std::string bytes = std::string(70000, 'x') + std::string("\0end", 4);
  test::writeFileBytes(path, bytes);
  EXPECT_EQ(bytes, readWholeFile(path));
  EXPECT_EQ(bytes.substr(0, 65537), readFileStart(path, 65537));
  // A limit larger than the file returns the whole file without error.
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
  // Keeping aside moves the file to the aside name, replacing the stale file that was there.
  FileKeptAside failed(path, aside);
  ASSERT_TRUE(failed.ok());
  EXPECT_EQ("old", test::readFileBytes(aside));
  test::writeFileBytes(path, "half");
  // putBack returns the kept copy over the half-written file and removes the aside name.
  failed.putBack();
  EXPECT_EQ("old", test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"set.ego"}, namesIn(dir.path()));

  FileKeptAside done(path, aside);
  ASSERT_TRUE(done.ok());
  test::writeFileBytes(path, "new");
  // drop returns 0 once the kept copy is gone, leaving the new file in place.
  EXPECT_EQ(0, done.drop());
  EXPECT_EQ("new", test::readFileBytes(path));
  EXPECT_EQ(std::vector<std::string>{"set.ego"}, namesIn(dir.path()));

  // What stands at the aside name and cannot be removed keeps the file where it is.
  fs::create_directories(dir.file("set.tmp/inside"));
  FileKeptAside refused(path, aside);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ("new", test::readFileBytes(path));
}

} // namespace
} // namespace qz
