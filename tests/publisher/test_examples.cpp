// The example question sets shipped in examples/: they are exactly what the
// demo tool writes now, the Publisher reads and publishes each, and the
// Receiver takes each published test.

#include "model/core/Identifiers.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/core/publishing/Publishing.h"
#include "shell/core/Settings.h"
#include "tests/publisher/PlainPanel.h"
#include "tests/receiver/ReceiverRun.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/ExampleSets.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace qz {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Returns an empty string when QZ_SOURCE_DIR is unset; the first test asserts it is not empty
// before using it.
std::string examplesFolder() {
  const char* source = std::getenv("QZ_SOURCE_DIR");
  return source ? (fs::path(source) / "examples").string() : std::string();
}

// Node kinds in set order, so a reordered or missing screen changes the comparison.
Strings kinds(const QuestionSet& set) {
  Strings list;
  for (const NodeRef& node : set.nodes)
    list.push_back(node->kind());
  return list;
}

// One shipped example: its file in examples/, the hName it must read back with, and its node kinds
// in order.
struct Example {
  const char* file;
  const char* name;
  Strings kinds;
};

// Prints the file name in failure messages instead of the whole struct.
void PrintTo(const Example& example, std::ostream* out) { *out << example.file; }

const Example kExamples[] = {
    {"multiple-choice.ego", "Example: multiple choice", {"MULTI", "MULTI", "MULTI"}},
    {"multiple-response.ego", "Example: multiple response", {"MULTR", "MULTR"}},
    {"hot-spot.ego", "Example: hot spots", {"HOTS1", "HOTS1"}},
    {"user-alert.ego", "Example: a user alert", {"ALERT", "MULTI"}},
    {"task-document.ego", "Example: a task document", {"AUTOM"}},
};

TEST(Examples, TheShippedSetsAreWhatTheDemoToolWritesNow) {
  // Sets written under any other installation tag could not match the shipped bytes, so the test
  // is skipped.
  if (installationTag() != "QZ001")
    GTEST_SKIP() << "the shipped examples carry the default installation tag";
  const std::string shipped = examplesFolder();
  ASSERT_FALSE(shipped.empty());
  test::TempDir fresh;
  QProcess tool;
  // QZ_STAGE_DEMO is the path of the demo tool; "examples" plus a folder makes it write every
  // example set there.
  tool.start(QStringLiteral(QZ_STAGE_DEMO),
             {QStringLiteral("examples"), QString::fromStdString(fresh.path())});
  // waitForFinished returns false if the tool is still running after 60 seconds.
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(0, tool.exitCode()) << tool.readAllStandardError().toStdString();

  // Only .ego files in examples/ are compared with the tool's list, so extra or missing sets fail
  // in both directions.
  std::set<std::string> inFolder;
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().extension() == ".ego")
      inFolder.insert(entry.path().filename().string());
  const Strings names = test::exampleSetNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), inFolder)
      << "examples/ holds a set the tool no longer writes, or lacks one";
  for (const std::string& name : names) {
    const std::string now = test::readFileBytes(fresh.file(name));
    ASSERT_FALSE(now.empty()) << name;
    // Compared with == inside EXPECT_TRUE so that a mismatch prints the file name and the command
    // to rerun, not the two byte strings.
    EXPECT_TRUE(now == test::readFileBytes((fs::path(shipped) / name).string()))
        << name << " is stale: run build/testsupport/qz_stage_demo examples examples";
  }
}

// The tool writes the same bytes every time, into a folder it makes when it
// is not there yet; where no folder can be made, each failure names the file
// and, on a line of its own, why.
TEST(Examples, TheToolWritesTheSameBytesEveryTime) {
  test::TempDir dir;
  const std::string first = dir.path();
  // A nested folder that does not exist yet, so the second run must create each missing level.
  const std::string second = dir.file("not/there/yet");
  const auto run = [](const std::string& folder, QProcess& tool) {
    tool.start(QStringLiteral(QZ_STAGE_DEMO),
               {QStringLiteral("examples"), QString::fromStdString(folder)});
    return tool.waitForFinished(60000);
  };
  // Both runs must finish and exit with 0 before their outputs are compared.
  for (const std::string& folder : {first, second}) {
    QProcess tool;
    ASSERT_TRUE(run(folder, tool));
    ASSERT_EQ(0, tool.exitCode()) << tool.readAllStandardError().toStdString();
  }
  for (const std::string& name : test::exampleSetNames())
    EXPECT_TRUE(test::readFileBytes(first + "/" + name) == test::readFileBytes(second + "/" + name))
        << name;

  // multiple-choice.ego is a file written by the first run, so no folder can be made beneath it.
  const std::string underAFile = first + "/multiple-choice.ego/sets";
  QProcess tool;
  ASSERT_TRUE(run(underAFile, tool));
  // Exit code 1 marks the failed save; stderr must name the file being saved, followed by a
  // newline.
  EXPECT_EQ(1, tool.exitCode());
  const std::string told = tool.readAllStandardError().toStdString();
  EXPECT_NE(std::string::npos, told.find("saving " + underAFile + "/multiple-choice.ego\n"))
      << told;
}

// Each set read by the Publisher and published with two names; the test it
// writes read by the Receiver and begun by a learner.
class ExampleRoad : public ::testing::TestWithParam<Example> {
protected:
  // No stored DontDate before or after each case, so a silenced day from another test cannot carry
  // in or out.
  ExampleRoad() { removeSetting("Publish", "DontDate"); }
  ~ExampleRoad() override { removeSetting("Publish", "DontDate"); }

  // Reads the example as the Publisher, checks its name and kinds, fills a plain settings panel
  // from the set, and publishes it to <stem>.qis in the test folder with two names; returns the
  // written path.
  std::string publish(const Example& example) {
    test::RoleScope role{Role::Publish};
    auto set = std::make_shared<QuestionSet>();
    const ReadReport read = readQuestionFile(
        *set, (fs::path(examplesFolder()) / example.file).string(), ReadPurpose::Publisher);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(example.name, set->hName());
    EXPECT_EQ(example.kinds, kinds(*set));
    // A set freshly read from examples/ has no published identity yet.
    EXPECT_TRUE(isUnsetJuid(set->jUIDPublished()));

    test::PlainPanel panel;
    fillSettingsPanel(panel, *set);
    AliveFlags alive;
    // One alive flag per node, sized before publishing.
    alive.reset(set->nodes.count());
    const std::string target = folder.file(fs::path(example.file).stem().string() + ".qis");
    PublishSteps steps;
    steps.tell = [](const Problem& p) { return tell(p); };
    // Confirm always accepts and chooseTarget always returns the fixed target, so publishing needs
    // no dialog.
    steps.confirm = [](const PublishConfirmation&) { return true; };
    steps.chooseTarget = [&](const QuestionSet&) { return std::optional<std::string>(target); };
    const PublishResult result =
        publishTest(*set, alive, panel, PublishChoices{true, {"Ann Lee", "Bo Diaz"}}, steps);
    EXPECT_EQ(PublishEnd::Published, result.end);
    return result.path;
  }

  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::TestFolder folder;
};

TEST_P(ExampleRoad, IsPublishedAndTakenByALearner) {
  const Example& example = GetParam();
  const std::string published = publish(example);
  ASSERT_TRUE(fs::exists(published));

  // The published file is read back under the Receiver role, as a learner would read it.
  test::RoleScope role{Role::Receiver};
  {
    auto test = std::make_shared<QuestionSet>();
    const ReadReport read = readQuestionFile(*test, published, ReadPurpose::Learner);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(example.kinds, kinds(*test));
    EXPECT_EQ(2, test->nameCount());
  }
  // Points the Receiver at the folder holding the published test and logs on as "Ann Lee", one of
  // the published names.
  test::ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Ann Lee");
  ASSERT_NO_FATAL_FAILURE(run.takeOnlyTest(modal, [&](LogonFrm& logon) {
    EXPECT_EQ(example.name, fromQt(logon.qFileList()->item(0)->text()));
  }));
  ASSERT_TRUE(run.panel());
  // After the logon the learner is on node 1, whose parent kind is the set's first kind.
  EXPECT_EQ(1, run.panel()->flow().currentNode());
  ASSERT_TRUE(run.stage()->nParent);
  EXPECT_EQ(example.kinds.front(), run.stage()->nParent->kind());
  EXPECT_TRUE(run.stage()->child);
  // The logon is in the answer file beside the test.
  const std::string answers = fs::path(published).replace_extension(".ans").string();
  EXPECT_TRUE(fs::exists(answers));
}

INSTANTIATE_TEST_SUITE_P(EachKind, ExampleRoad, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so "multiple-choice.ego" becomes "multiplechoice".
                           std::string name = fs::path(info.param.file).stem().string();
                           std::erase(name, '-');
                           return name;
                         });

} // namespace
} // namespace qz
