/*
 * Checks how filter packages are read and unpacked. A package is a text of records, each a file
 * name and a body encoded by bytesToCode. readFilterPackage splits the records, isUnpackableName
 * decides which names may be written, and unpackFilters writes the accepted bodies beside the
 * package. unpackFilters returns the paths it wrote and message boxes for every record it refused
 * or would not overwrite.
 */
#include "net/core/MdlCode.h"
#include "publisher/core/publishing/FilterPackage.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace qz {
namespace {

// The opening of the single box that lists refused records; the ordering test matches on this
// prefix.
const char kRefused[] = "Some records of the package could not be unpacked:";

// Builds one quoted, CRLF-ended record whose body is encoded, so the tests can write valid
// packages from plain text.
std::string record(const std::string& name, const std::string& content) {
  return "\"" + name + "\",\"" + bytesToCode(content) + "\"\r\n";
}

// lstat rather than stat, so a symbolic link counts as present even when its target does not
// exist.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Quoted fields keep their commas, and unquoted fields are trimmed of spaces. Text between a
// closing quote and the comma is dropped. A line may end in CRLF or LF, and the last record needs
// no ending. The fields come back still encoded.
TEST(FilterPackage, ReadsQuotedAndUnquotedFields) {
  const std::string bytes =
      "\"a,b.txt\",\"ABCD\"\r\n  plain.txt  ,  EFGH  \r\n\"x.txt\" junk,\"QR\"\n"
      "last.txt,AB";
  const std::vector<FilterPackageRecord> records = {
      {"a,b.txt", "ABCD"}, {"plain.txt", "EFGH"}, {"x.txt", "QR"}, {"last.txt", "AB"}};
  EXPECT_EQ(records, readFilterPackage(bytes));
  EXPECT_TRUE(readFilterPackage("").empty());
}

TEST(FilterPackage, UnpackableNames) {
  // The name must be plain: no path parts, no drive, no leading dot, no control characters and no
  // extension but .txt in any case. Non-ASCII bytes are allowed. The name may be 255 characters
  // long (251+4) but not 256 (252+4).
  const std::pair<std::string, bool> cases[] = {{"a.txt", true},
                                                {"Week one.TXT", true},
                                                {"../a.txt", false},
                                                {"/etc/a.txt", false},
                                                {"C:\\a.txt", false},
                                                {"C:a.txt", false},
                                                {"sub/a.txt", false},
                                                {".bashrc", false},
                                                {".hidden.txt", false},
                                                {"a.sh", false},
                                                {"a.txt.sh", false},
                                                {".txt", false},
                                                {"a\nb.txt", false},
                                                {"a\x7f.txt", false},
                                                {"", false},
                                                {"Zo\xEB.txt", true},
                                                {std::string(252, 'a') + ".txt", false},
                                                {std::string(251, 'a') + ".txt", true}};
  for (const auto& [name, ok] : cases)
    EXPECT_EQ(ok, isUnpackableName(name)) << name;
}

TEST(FilterPackage, UnpacksBesideThePackage) {
  test::TempDir dir;
  const std::string package = dir.file("set.TX_");
  test::writeFileBytes(package, record("Weekone.txt", "\"Week one!\"\r\n2\r\n5\r\n6") +
                                    record("Two.txt", "\"Two\"\r\n1"));
  const UnpackReport report = unpackFilters(package);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_EQ((std::vector<std::string>{dir.file("Weekone.txt"), dir.file("Two.txt")}),
            report.written);
  // Each written file gets a trailing CRLF that the body did not have, and the package itself is
  // kept.
  EXPECT_EQ("\"Week one!\"\r\n2\r\n5\r\n6\r\n", test::readFileBytes(dir.file("Weekone.txt")));
  EXPECT_EQ("\"Two\"\r\n1\r\n", test::readFileBytes(dir.file("Two.txt")));
  EXPECT_TRUE(exists(package));
}

TEST(FilterPackage, UnsafeAndUnusableRecordsAreRefusedAndReported) {
  test::TempDir dir;
  const std::string inside = dir.file("inside");
  std::filesystem::create_directory(inside);
  const std::string package = inside + "/set.TX_";
  // One character past the record limit and more, so this body is reported as too large rather
  // than damaged.
  const std::string oversized(kMaxPackageRecord + 2, 'A');
  test::writeFileBytes(package, record("../a.txt", "x") + record("/etc/a.txt", "x") +
                                    record("C:\\a.txt", "x") + record(".bashrc", "x") +
                                    record("a.sh", "x") + "\"bad.txt\",\"ABIZ\"\r\n" +
                                    "\"odd.txt\",\"ABC\"\r\n" + "\"big.txt\",\"" + oversized +
                                    "\"\r\n" + record("good.txt", "\"Good\"\r\n1"));
  const UnpackReport report = unpackFilters(package);
  EXPECT_EQ(std::vector<std::string>{inside + "/good.txt"}, report.written);
  ASSERT_EQ(1u, report.problems.size());
  // All refusals go into one Exclamation box, each quoted name with its reason, in package order
  // and joined by \r.
  EXPECT_EQ(std::string(kRefused) + "\r\"../a.txt\" (not a plain name of a .txt file)"
                                    "\r\"/etc/a.txt\" (not a plain name of a .txt file)"
                                    "\r\"C:\\a.txt\" (not a plain name of a .txt file)"
                                    "\r\".bashrc\" (not a plain name of a .txt file)"
                                    "\r\"a.sh\" (not a plain name of a .txt file)"
                                    "\r\"bad.txt\" (damaged)"
                                    "\r\"odd.txt\" (damaged)"
                                    "\r\"big.txt\" (too large)",
            report.problems[0].box.text);
  EXPECT_EQ(Icon::Exclamation, report.problems[0].box.icon);
  // Checks both the package's folder and its parent, since "../a.txt" would have landed one level
  // up.
  for (const char* name :
       {"a.txt", "inside/a.txt", "inside/.bashrc", "inside/a.sh", "inside/bad.txt",
        "inside/odd.txt", "inside/big.txt", "inside/C:\\a.txt"})
    EXPECT_FALSE(exists(dir.file(name))) << name;
}

// a.txt is a dangling link into another folder. It counts as an existing file, so it is not
// followed and its target is never created. b.txt keeps its content, and only c.txt is written.
// The box names a.txt as its example.
TEST(FilterPackage, ExistingFilesAndDanglingLinksAreNeverTouched) {
  test::TempDir dir;
  test::TempDir elsewhere;
  const std::string target = elsewhere.file("victim.txt");
  ASSERT_EQ(0, ::symlink(target.c_str(), dir.file("a.txt").c_str()));
  test::writeFileBytes(dir.file("b.txt"), "mine");
  const std::string package = dir.file("set.tx_");
  test::writeFileBytes(package, record("a.txt", "x") + record("b.txt", "y") + record("c.txt", "z"));
  const UnpackReport report = unpackFilters(package);
  EXPECT_EQ(std::vector<std::string>{dir.file("c.txt")}, report.written);
  ASSERT_EQ(1u, report.problems.size());
  EXPECT_EQ("Some of the filters would have\roverwritten existing text files\r(eg " +
                dir.file("a.txt") + ")\rand could not be unpacked.",
            report.problems[0].box.text);
  EXPECT_FALSE(exists(target));
  EXPECT_EQ("mine", test::readFileBytes(dir.file("b.txt")));
}

// When both kinds of problem occur, the refusal box comes first and the overwrite warning second.
TEST(FilterPackage, RefusalsComeBeforeTheOverwriteWarning) {
  test::TempDir dir;
  test::writeFileBytes(dir.file("b.txt"), "mine");
  test::writeFileBytes(dir.file("p.TX_"), record("b.txt", "y") + record("a.sh", "x"));
  const UnpackReport report = unpackFilters(dir.file("p.TX_"));
  ASSERT_EQ(2u, report.problems.size());
  EXPECT_EQ(0u, report.problems[0].box.text.find(kRefused));
  EXPECT_EQ(0u, report.problems[1].box.text.find("Some of the filters would have"));
}

// A package that does not exist gives a single Critical box and writes nothing.
TEST(FilterPackage, AMissingPackageIsAnError) {
  test::TempDir dir;
  const UnpackReport report = unpackFilters(dir.file("none.TX_"));
  ASSERT_EQ(1u, report.problems.size());
  EXPECT_EQ("Error during filter unpacking (53)\rFile not found", report.problems[0].box.text);
  EXPECT_EQ(Icon::Critical, report.problems[0].box.icon);
}

} // namespace
} // namespace qz
