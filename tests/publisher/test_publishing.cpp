/*
 * Tests `publishTest`, which turns a loaded question set into a published test file, and its
 * helpers for the save dialog and for telling a published file name from a source one. Each input
 * to publishing is held as fixture state: which screens are included, the settings panel, the name
 * choices, and the answers to the confirmation and target callbacks. The fixture builds a
 * four-screen set, writes it and reads it back, so publishing starts from a set as loaded from
 * disk. Each test then reads the published file back and compares screen descriptions, resource
 * keys and names. `RevisedNames` publishes first and reloads the result, so that later publishes
 * take the names-only save path.
 */
#include "model/core/HowString.h"
#include "model/core/Identifiers.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/core/publishing/PublishConfirmation.h"
#include "publisher/core/publishing/PublishedTestName.h"
#include "publisher/core/publishing/Publishing.h"
#include "shell/core/Settings.h"
#include "tests/publisher/PlainPanel.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

using Strings = std::vector<std::string>;

// Returns the screens' descriptions in set order, so a test can check which screens survived
// publishing and in what order.
Strings descriptions(const QuestionSet& set) {
  Strings texts;
  for (const NodeRef& node : set.nodes)
    texts.push_back(node->description());
  return texts;
}

// Keys resources by `jUID`, so a published set can be compared with the resources of the loaded
// set it came from.
Strings resourceKeys(const QuestionSet& set) {
  Strings keys;
  for (const ResourceRef& resource : set.resources)
    keys.push_back(resource->jUID());
  return keys;
}

// Names are indexed from 1 through `nameCount` inclusive; an empty list gives an empty vector.
Strings names(const QuestionSet& set) {
  Strings list;
  for (int i = 1; i <= set.nameCount(); ++i)
    list.push_back(set.name(i));
  return list;
}

// `std::filesystem::exists` follows symlinks, so a link to a missing file reports false here.
bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Fixture whose members are the inputs and recorders every test shares; members are built before
// the constructor body runs, so the panel is set after the helpers exist.
class Publishing : public ::testing::Test {
protected:
  // Clears the once-a-day silencing so every test starts by being asked to confirm. The panel
  // values are checked in the published file: marks "5/0" give 5 points per screen, limit 30, one
  // try, only final feedback, and answer recording off.
  Publishing() {
    removeSetting("Publish", "DontDate");
    panel.setText(PanelText::Name, "Week one, published");
    panel.setText(PanelText::Marks, "5/0");
    panel.setText(PanelText::TimeLimit, "30");
    panel.setText(PanelText::Tries, "1");
    panel.setTicked(PanelCheck::FeedbackFinal, true);
    panel.answerCheck = false;
  }
  // Clears the setting again, because the silencing tests write it and it would otherwise stop
  // confirmations in later tests.
  ~Publishing() override { removeSetting("Publish", "DontDate"); }

  // Four screens and three resources: R1 placed on screens 1 and 3, R2 on
  // screen 4, R3 on screen 3 alone. Written as a question set and read back.
  std::shared_ptr<QuestionSet> loadFourScreens() {
    auto source = std::make_shared<QuestionSet>();
    source->setHName("Week one");
    source->setBranding("Quenza tests");
    source->setTimeLimit(20);
    source->addName("Own Name");
    std::vector<std::shared_ptr<test::TestResource>> resources;
    for (const char* description : {"R1", "R2", "R3"}) {
      auto resource = std::make_shared<test::TestResource>();
      resource->setDescription(description);
      resource->payload = std::string("picture of ") + description;
      source->addResource(resource);
      resources.push_back(resource);
    }
    // `placed[i]` lists indices into `resources` for screen i+1; for example {0, 2} puts R1 and R3
    // on screen 3, so R3 is lost whenever screen 3 is excluded.
    const std::vector<std::vector<int>> placed = {{0}, {}, {0, 2}, {1}};
    for (int i = 0; i < 4; ++i) {
      auto screen = test::testScreen(source.get(), "S" + std::to_string(i + 1));
      screen->best = 5;
      screen->question = "Question " + std::to_string(i + 1);
      for (const int r : placed[std::size_t(i)])
        screen->instances()->add(resources[std::size_t(r)]->jUID(),
                                 howFromPlacement(10, 10, 40, 40));
      source->addNode(screen);
    }
    // The set is saved to the temp dir and read back, so publishing sees file-loaded nodes and
    // resources rather than these in-memory objects.
    sourcePath = dir.file("week one.ego");
    EXPECT_TRUE(writeQuestionFile(*source, sourcePath, true).ok());
    auto loaded = readBack(sourcePath);
    // One flag per node; tests then exclude screens by 1-based index, so `set(3, false)` drops S3.
    alive.reset(loaded->nodes.count());
    return loaded;
  }

  // Reads with the publisher purpose and fails the test on any read problem, but still returns the
  // set so later checks can report what they find.
  std::shared_ptr<QuestionSet> readBack(const std::string& path) {
    auto set = std::make_shared<QuestionSet>();
    const ReadReport report = readQuestionFile(*set, path, ReadPurpose::Publisher);
    EXPECT_TRUE(report.ok) << path;
    EXPECT_TRUE(report.problems.empty());
    return set;
  }

  // Builds the callbacks publishing calls. Confirm records each confirmation and returns whatever
  // `confirmAnswer` currently gives, so tests change the answer by reassigning it. `chooseTarget`
  // records the proposed name, counts calls and returns the fixed target; `nullopt` acts as a
  // cancelled dialog.
  PublishSteps steps(std::optional<std::string> target) {
    PublishSteps s;
    s.tell = [](const Problem& p) { return tell(p); };
    s.confirm = [this](const PublishConfirmation& c) {
      confirmations.push_back(c);
      return confirmAnswer();
    };
    s.chooseTarget = [this, target](const QuestionSet& test) {
      // The name seen here is the file name of the set handed to the callback; one test expects it
      // to equal the source path.
      proposed = test.fileName();
      ++targetsAsked;
      return target;
    };
    return s;
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;
  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  std::string sourcePath;
  AliveFlags alive;
  test::PlainPanel panel;
  // The box is ticked and the list holds two names, which are the names the published test is
  // expected to carry.
  PublishChoices choices{true, {"Ann", "Bob"}};
  std::vector<PublishConfirmation> confirmations;
  // Answers yes unless a test replaces it.
  std::function<bool()> confirmAnswer = [] { return true; };
  std::string proposed;
  int targetsAsked = 0;
};

TEST_F(Publishing, KeepsTheIncludedScreensAndTheResourcesTheyPlace) {
  const auto loaded = loadFourScreens();
  const std::string sourceBytes = test::readFileBytes(sourcePath);
  // Excluding S3 also drops R3, which only S3 places, leaving R1 and R2.
  alive.set(3, false);
  const std::string target = dir.file("week one.qis");

  const PublishResult result = publishTest(*loaded, alive, panel, choices, steps(target));

  EXPECT_EQ(PublishEnd::Published, result.end);
  EXPECT_EQ(target, result.path);
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_EQ(1u, confirmations.size());
  EXPECT_EQ("Publish: Week one, published", confirmations[0].caption);
  EXPECT_EQ("Publish for named users?", confirmations[0].prompt);
  // With answer recording unticked, the answers text of the confirmation must start with this
  // warning.
  EXPECT_EQ(0u, confirmations[0].answers.find("You have chosen not to record any answers"));

  const auto published = readBack(target);
  EXPECT_EQ((Strings{"S1", "S2", "S4"}), descriptions(*published));
  EXPECT_EQ((Strings{loaded->resources.item(1)->jUID(), loaded->resources.item(2)->jUID()}),
            resourceKeys(*published));
  EXPECT_EQ("Week one, published", published->hName());
  EXPECT_EQ(5, published->pointsPer());
  EXPECT_EQ(30, published->timeLimit());
  EXPECT_EQ(1, published->tries());
  EXPECT_FALSE(published->allowSkip() || published->allowJump() || published->showWhere());
  EXPECT_FALSE(published->feedbackEach() || published->feedbackReview());
  EXPECT_TRUE(published->feedbackFinal());
  EXPECT_TRUE(published->dontAnswer());
  // The list is the names: the set's own name went into it when the set was loaded.
  EXPECT_EQ((Strings{"Ann", "Bob"}), names(*published));
  // The published set gets a different maximum of answers from the loaded set's 100, shown at the
  // end of this test.
  EXPECT_EQ(32767, published->maxAnswers());
  // A fixed marker sits at offset 5 of a published `jUID`.
  EXPECT_EQ("PUBLISHD", published->jUIDPublished().substr(5, 8));
  // Only the published `jUID` is new; the created and modified ones carry over unchanged.
  EXPECT_NE(loaded->jUIDPublished(), published->jUIDPublished());
  EXPECT_EQ(loaded->jUIDCreated(), published->jUIDCreated());
  EXPECT_EQ(loaded->jUIDModified(), published->jUIDModified());
  EXPECT_EQ(loaded->branding(), published->branding());

  // The loaded set and its file are as they were.
  EXPECT_EQ(sourceBytes, test::readFileBytes(sourcePath));
  EXPECT_EQ(sourcePath, loaded->fileName());
  EXPECT_EQ((Strings{"S1", "S2", "S3", "S4"}), descriptions(*loaded));
  EXPECT_EQ(3, loaded->resources.count());
  for (const NodeRef& node : loaded->nodes)
    EXPECT_EQ(loaded.get(), node->qParent);
  EXPECT_EQ("Week one", loaded->hName());
  EXPECT_EQ(20, loaded->timeLimit());
  EXPECT_FALSE(loaded->dontAnswer());
  EXPECT_EQ((Strings{"Own Name"}), names(*loaded));
  EXPECT_EQ(100, loaded->maxAnswers());
  EXPECT_EQ(unsetJuid(), loaded->jUIDPublished());
  // Publishing does not reset the caller's inclusion flags.
  EXPECT_FALSE(alive.isNodeAlive(3));
}

TEST_F(Publishing, ExcludingEveryScreenIsRefusedBeforeAnythingIsAsked) {
  const auto loaded = loadFourScreens();
  for (int n = 1; n <= 4; ++n)
    alive.set(n, false);
  const std::string target = dir.file("empty.qis");
  // The refusal comes before the confirmation or the target is asked for, as the counts below
  // show.
  boxes.expect("You haven't selected any questions.\rThe test would be empty");
  EXPECT_EQ(PublishEnd::Failed, publishTest(*loaded, alive, panel, choices, steps(target)).end);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(0, targetsAsked);
  EXPECT_FALSE(exists(target));

  // One screen back in is enough, and it keeps only the resource it places.
  alive.set(4, true);
  EXPECT_EQ(PublishEnd::Published, publishTest(*loaded, alive, panel, choices, steps(target)).end);
  const auto published = readBack(target);
  EXPECT_EQ(Strings{"S4"}, descriptions(*published));
  // `item(2)` is R2, the only resource S4 places.
  EXPECT_EQ(Strings{loaded->resources.item(2)->jUID()}, resourceKeys(*published));
}

TEST_F(Publishing, TheTickAndTheListAreTheNamesPublished) {
  const auto loaded = loadFourScreens(); // carries "Own Name"
  struct Case {
    const char* what;
    PublishChoices choices;
    const char* prompt;
    Strings published;
  };
  // Unticked gives no names at all, not even one already on the list, and the prompt drops "for
  // named users".
  const Case cases[] = {
      {"unticked: no names, not even the set's own", {false, {"Ann", "Own Name"}}, "Publish?", {}},
      {"ticked: the list as it stands",
       {true, {"Own Name", "Zoe"}},
       "Publish for named users?",
       {"Own Name", "Zoe"}},
      {"ticked, the set's own name removed from the list",
       {true, {"Ann"}},
       "Publish for named users?",
       {"Ann"}},
  };
  // Each case writes to its own file, because an existing file is never replaced.
  int n = 0;
  for (const Case& c : cases) {
    // Cleared so each case checks exactly the one confirmation it raised.
    confirmations.clear();
    const std::string target = dir.file("named" + std::to_string(++n) + ".qis");
    ASSERT_EQ(PublishEnd::Published,
              publishTest(*loaded, alive, panel, c.choices, steps(target)).end)
        << c.what;
    ASSERT_EQ(1u, confirmations.size());
    EXPECT_EQ(c.prompt, confirmations[0].prompt) << c.what;
    EXPECT_EQ(c.published, names(*readBack(target))) << c.what;
  }
  // Whatever list was published, the loaded set keeps its own names.
  EXPECT_EQ(Strings{"Own Name"}, names(*loaded));
}

// With no target, publishing writes nothing. The dialog request takes the source path and swaps in
// the .qis extension in the same folder.
TEST_F(Publishing, TheSaveDialogProposesTheTestsName) {
  const auto loaded = loadFourScreens();
  publishTest(*loaded, alive, panel, choices, steps(std::nullopt));
  EXPECT_EQ(sourcePath, proposed);
  EXPECT_EQ(dir.file("week one.qis"), publishDialogRequest(*loaded).fileName);
  EXPECT_EQ("Published Tests (*.qis)|*.qis", publishDialogRequest(*loaded).filter);
}

// Offers start at the plain name, then append 2, 3 and so on up to the first free one.
TEST_F(Publishing, ARepublishedSetIsOfferedANameNotYetTaken) {
  const auto loaded = loadFourScreens();
  // Each name offered is published to, so the next offer is the next free name.
  for (const char* expected : {"week one.qis", "week one2.qis", "week one3.qis"}) {
    const std::string offered = publishDialogRequest(*loaded).fileName;
    EXPECT_EQ(dir.file(expected), offered);
    EXPECT_EQ(PublishEnd::Published,
              publishTest(*loaded, alive, panel, choices, steps(offered)).end);
  }
  // A link to nothing holds its name too; a gap before it is offered first.
  std::filesystem::remove(dir.file("week one2.qis"));
  // A dangling link still takes its name, even though `exists` above would report it absent.
  std::filesystem::create_symlink(dir.file("gone"), dir.file("week one4.qis"));
  EXPECT_EQ(dir.file("week one2.qis"), publishDialogRequest(*loaded).fileName);
  test::writeFileBytes(dir.file("week one2.qis"), "x");
  // 2 and 3 are taken by files and 4 by the link, so the next free offer is 5.
  EXPECT_EQ(dir.file("week one5.qis"), publishDialogRequest(*loaded).fileName);
}

// A refused confirmation ends before the target is asked for. A confirmation followed by a
// cancelled target asks once and still writes nothing.
TEST_F(Publishing, NothingIsWrittenWithoutConfirmationOrATarget) {
  const auto loaded = loadFourScreens();
  const std::string target = dir.file("t.qis");
  confirmAnswer = [] { return false; };
  EXPECT_EQ(PublishEnd::NotConfirmed,
            publishTest(*loaded, alive, panel, choices, steps(target)).end);
  EXPECT_EQ(0, targetsAsked);
  confirmAnswer = [] { return true; };
  EXPECT_EQ(PublishEnd::NotConfirmed,
            publishTest(*loaded, alive, panel, choices, steps(std::nullopt)).end);
  EXPECT_EQ(1, targetsAsked);
  EXPECT_FALSE(exists(target));
}

TEST_F(Publishing, AnExistingFileIsNeverReplaced) {
  const auto loaded = loadFourScreens();
  const std::string target = dir.file("taken.qis");
  // Publishing fails with the message and leaves the existing bytes as they were.
  test::writeFileBytes(target, "answers name this test");
  boxes.expect("Cannot save to " + target + ". That file already exists.");
  EXPECT_EQ(PublishEnd::Failed, publishTest(*loaded, alive, panel, choices, steps(target)).end);
  EXPECT_EQ("answers name this test", test::readFileBytes(target));
}

// A screen whose record cannot be written stops the save; the record tells
// its own reason, so publishing adds no box of its own.
TEST_F(Publishing, AFailedWriteLeavesNoFileAndTheSetAsItWas) {
  const auto loaded = loadFourScreens();
  const std::string target = dir.file("t.qis");
  // Reset right after the call, because the counter is static and would otherwise make writes fail
  // in later tests.
  test::StandInScreen::failWrites = 2;
  EXPECT_EQ(PublishEnd::Failed, publishTest(*loaded, alive, panel, choices, steps(target)).end);
  test::StandInScreen::failWrites = 0;
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(exists(target));
  // The set passed in keeps its unset published `jUID` and its maximum of answers, so the
  // published values never stayed on it.
  EXPECT_EQ(unsetJuid(), loaded->jUIDPublished());
  EXPECT_EQ(100, loaded->maxAnswers());
}

// Ok with the silencing box unticked publishes and stores nothing. Closing the window with the box
// ticked counts as not confirmed and stores nothing either.
TEST_F(Publishing, OkThenTheCloseBoxPublishesOnlyOnce) {
  const auto loaded = loadFourScreens();
  confirmAnswer = [] { return confirmationAnswer(ConfirmationClose::Ok, false); };
  EXPECT_EQ(PublishEnd::Published,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("one.qis"))).end);
  confirmAnswer = [] { return confirmationAnswer(ConfirmationClose::CloseBox, true); };
  EXPECT_EQ(PublishEnd::NotConfirmed,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("two.qis"))).end);
  EXPECT_EQ(2u, confirmations.size());
  EXPECT_FALSE(exists(dir.file("two.qis")));
  EXPECT_EQ("", readSetting("Publish", "DontDate"));
}

// Ok with the box ticked stores the current date from the fake clock. A second publish that day
// skips the confirmation, and one on the next day asks again.
TEST_F(Publishing, SilencedTodayAsksAgainTomorrow) {
  const auto loaded = loadFourScreens();
  confirmAnswer = [] { return confirmationAnswer(ConfirmationClose::Ok, true); };
  ASSERT_EQ(PublishEnd::Published,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("one.qis"))).end);
  EXPECT_EQ("2026-03-14", readSetting("Publish", "DontDate"));
  ASSERT_EQ(PublishEnd::Published,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("two.qis"))).end);
  EXPECT_EQ(1u, confirmations.size());
  // Moves the clock to just after midnight of the following day, which no longer matches the
  // stored date.
  clock.set(LocalTime{2026, 3, 15, 0, 0, 1, 0});
  ASSERT_EQ(PublishEnd::Published,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("three.qis"))).end);
  EXPECT_EQ(2u, confirmations.size());
}

TEST_F(Publishing, AnUnreadableDontDateAsksAndPublishes) {
  const auto loaded = loadFourScreens();
  // A stored value in another format is not taken as today's date, so confirmation is still shown
  // and publishing goes ahead.
  writeSetting("Publish", "DontDate", "14/03/2026");
  EXPECT_EQ(PublishEnd::Published,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("t.qis"))).end);
  EXPECT_EQ(1u, confirmations.size());
}

// Uses a multiple-choice set built in memory, with its middle screen excluded. Its screens must
// print the same text before and after publishing, and each node must still name the loaded set as
// its parent.
TEST_F(Publishing, TheLoadedSetStillPrintsItsScreens) {
  auto loaded = test::makeTest(test::threeScreenTest());
  loaded->setFileName(dir.file("mc.ego"));
  alive.reset(3);
  alive.set(2, false);
  const auto print = [&] {
    test::RecordingPrintTarget printer;
    for (const NodeRef& node : loaded->nodes)
      node->printMe(printer, nullptr, Role::Publish);
    return printer.texts();
  };
  const Strings before = print();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(PublishEnd::Published,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("mc.qis"))).end);
  EXPECT_EQ(before, print());
  for (const NodeRef& node : loaded->nodes)
    EXPECT_EQ(loaded.get(), node->qParent);
  EXPECT_EQ(2, readBack(dir.file("mc.qis"))->nodes.count());
}

// Under the receiver role, publishing returns `NotRun` before asking anything.
TEST_F(Publishing, TheReceiverPublishesNothing) {
  const auto loaded = loadFourScreens();
  role.switchTo(Role::Receiver);
  EXPECT_EQ(PublishEnd::NotRun,
            publishTest(*loaded, alive, panel, choices, steps(dir.file("t.qis"))).end);
  EXPECT_TRUE(confirmations.empty());
}

// A published test loaded from its file, for revising its names.
class RevisedNames : public Publishing {
protected:
  // Publishes with S2 excluded, then clears the counters so the tests see only their own calls. It
  // keeps the published bytes for comparison and reloads the file, resetting the flags to its
  // three screens.
  void SetUp() override {
    const auto set = loadFourScreens();
    alive.set(2, false);
    testPath = dir.file("week one.qis");
    ASSERT_EQ(PublishEnd::Published, publishTest(*set, alive, panel, choices, steps(testPath)).end);
    confirmations.clear();
    targetsAsked = 0;
    testBytes = test::readFileBytes(testPath);
    loaded = readBack(testPath);
    alive.reset(loaded->nodes.count());
    // The panel of a published test is locked; whatever it shows is not saved.
    panel.setText(PanelText::Name, "Something else");
    panel.setText(PanelText::TimeLimit, "99");
  }
  std::string testPath;
  std::string testBytes;
  std::shared_ptr<QuestionSet> loaded;
};

// Publishing an already-published test asks a yes/no question instead of the usual confirmation
// and target. It saves only the names, in place.
TEST_F(RevisedNames, ChangeOnlyTheNames) {
  choices.names = {"Cleo", "Dan", "Eve"};
  boxes.expect("Really save these revised names?", Answer::Yes);
  const PublishResult result = publishTest(*loaded, alive, panel, choices, steps(std::nullopt));
  EXPECT_EQ(PublishEnd::NamesSaved, result.end);
  EXPECT_EQ(testPath, result.path);
  EXPECT_EQ(Buttons::YesNo, boxes.last().buttons);
  EXPECT_EQ(2, boxes.last().defaultButton);
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(0, targetsAsked);

  // The same test with only its names replaced, written by the same writer.
  const auto expected = readBack(testPath);
  EXPECT_EQ((Strings{"Cleo", "Dan", "Eve"}), names(*expected));
  // Builds the expected file: a copy of the original bytes, names replaced, written by the same
  // writer under its own name; the revised file must match it byte for byte.
  test::writeFileBytes(dir.file("copy.qis"), testBytes);
  const auto copy = readBack(dir.file("copy.qis"));
  copy->flushNames();
  for (const char* name : {"Cleo", "Dan", "Eve"})
    copy->addName(name);
  ASSERT_TRUE(writeQuestionFile(*copy, std::nullopt, true).ok());
  EXPECT_EQ(test::readFileBytes(dir.file("copy.qis")), test::readFileBytes(testPath));
  EXPECT_NE(testBytes, test::readFileBytes(testPath));
  // The identifiers are untouched by a names-only save.
  EXPECT_EQ(loaded->jUIDs(), expected->jUIDs());
  EXPECT_EQ(32767, expected->maxAnswers());
  EXPECT_EQ("Week one, published", expected->hName());
  // The set in memory keeps the names it was loaded with.
  EXPECT_EQ((Strings{"Ann", "Bob"}), names(*loaded));
}

// An empty list is refused with a warning, and a "No" answer also saves nothing; both end as not
// confirmed, leaving the published bytes as they were.
TEST_F(RevisedNames, AnEmptyListOrNoSavesNothing) {
  choices.names.clear();
  boxes.expect("You need to build or import\ra list of names first.");
  EXPECT_EQ(PublishEnd::NotConfirmed,
            publishTest(*loaded, alive, panel, choices, steps(std::nullopt)).end);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);

  choices.names = {"Cleo"};
  boxes.expect("Really save these revised names?", Answer::No);
  EXPECT_EQ(PublishEnd::NotConfirmed,
            publishTest(*loaded, alive, panel, choices, steps(std::nullopt)).end);
  EXPECT_EQ(testBytes, test::readFileBytes(testPath));
}

// A file name paired with whether it should count as a published test name.
struct NameCase {
  std::string fileName;
  bool published;
};

class PublishedTestNameRule : public ::testing::TestWithParam<NameCase> {};

// A name counts as published unless it ends in ".ego" in any case. So ".ego" alone is a source
// name, while "ego" without the dot, ".ego.bak" and the empty name count as published.
TEST_P(PublishedTestNameRule, IsAnyNameNotEndingInEgo) {
  EXPECT_EQ(GetParam().published, isPublishedTestName(GetParam().fileName));
}

INSTANTIATE_TEST_SUITE_P(Names, PublishedTestNameRule,
                         ::testing::Values(NameCase{"/s/a.ego", false}, NameCase{"/s/a.EgO", false},
                                           NameCase{".ego", false}, NameCase{"/s/a.qis", true},
                                           NameCase{"/s/a.QIS", true}, NameCase{"/s/x.txt", true},
                                           NameCase{"/s/a.ego.bak", true},
                                           NameCase{"/s/a.egox", true}, NameCase{"", true},
                                           NameCase{"ego", true}));

} // namespace
} // namespace qz
