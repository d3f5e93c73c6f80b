#include "model/core/DesignerHooks.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/QFile.h"
#include "model/core/RErrorGeneric.h"
#include "model/ui/QuestionSetActions.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::StandInScreen;

class Document : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;
};

// The descriptions of the set's screens in order.
std::string order(const QFile& set) {
  std::string text;
  for (const NodeRef& node : set.Nodes)
    text += node->Description();
  return text;
}

TEST_F(Document, ANewSetHasItsDefaults) {
  QFile set;
  EXPECT_TRUE(set.Changed());
  EXPECT_EQ(0, set.NameCount());
  EXPECT_EQ("", set.Name(1));
  EXPECT_EQ(unsetJuid(), set.jUIDPublished());
  EXPECT_EQ(unsetJuid(), set.jUIDModified());
  ASSERT_EQ(96u, set.jUIDs().size());
  EXPECT_EQ(unsetJuid(), set.jUIDs().substr(64));
  EXPECT_EQ("CREATED ", set.jUIDCreated().substr(5, 8));
  EXPECT_EQ("QUIZTEMP", set.jUID().substr(5, 8));
  EXPECT_EQ("* File corrupted! Please contact your supplier *", set.Branding());
  EXPECT_EQ(10, set.PointsPer());
  EXPECT_EQ(3, set.Tries());
  EXPECT_EQ(0, set.timeLimit());
  EXPECT_EQ(100, set.MaxAnswers());
  EXPECT_TRUE(set.AllowSkip() && set.AllowJump() && set.ShowWhere());
  EXPECT_FALSE(set.FeedbackEach() || set.FeedbackReview() || set.FeedbackFinal());
  EXPECT_FALSE(set.DontAnswer() || set.Secured());
  EXPECT_EQ(nullptr, questionSetWindow(set));
}

TEST_F(Document, OnlyLetsThatChangeAValueSetTheChangedFlag) {
  QFile set;
  set.setChanged(false);
  set.setPointsPer(10);
  set.setHName("");
  set.setAllowSkip(true);
  EXPECT_FALSE(set.Changed());
  set.setBranding("Ours");
  set.setJUIDPublished("x");
  set.setFileName("/a.ego");
  EXPECT_FALSE(set.Changed()); // fixed fields and the file name never count
  EXPECT_EQ(48u, set.Branding().size());
  EXPECT_EQ(std::string("x") + std::string(31, ' '), set.jUIDPublished());
  set.setPointsPer(11);
  EXPECT_TRUE(set.Changed());
}

TEST_F(Document, AScreenThatChangedMakesTheSetChanged) {
  QFile set;
  auto screen = test::testScreen(&set);
  set.AddNode(screen);
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->WriteOut(out)); // written: no longer changed
  set.setChanged(false);
  EXPECT_FALSE(set.Changed());
  screen->setQuestion("What is 2 + 2?");
  EXPECT_TRUE(set.Changed());
  screen->WriteOut(out);
  EXPECT_TRUE(set.Changed()); // the set stays changed until it is saved or read
}

struct Position {
  std::optional<int> before;
  std::optional<int> after;
  const char* result;
};

class AddNodePositions : public Document, public ::testing::WithParamInterface<Position> {};

TEST_P(AddNodePositions, InsertsWhereAsked) {
  QFile set;
  for (const char* d : {"a", "b", "c"})
    set.AddNode(test::testScreen(&set, d));
  set.AddNode(test::testScreen(&set, "X"), GetParam().before, GetParam().after);
  EXPECT_EQ(GetParam().result, order(set));
}

INSTANTIATE_TEST_SUITE_P(Table, AddNodePositions,
                         ::testing::Values(Position{{}, {}, "abcX"}, Position{99, {}, "abXc"},
                                           Position{2, {}, "aXbc"}, Position{1, {}, "Xabc"},
                                           Position{-4, {}, "Xabc"}, Position{{}, 0, "Xabc"},
                                           Position{{}, 1, "aXbc"}, Position{{}, 99, "abcX"},
                                           Position{2, 0, "Xabc"}, Position{{}, -1, "Xabc"}));

TEST_F(Document, APositionOnAnEmptySetAppends) {
  QFile set;
  set.AddNode(test::testScreen(&set, "a"), 5);
  set.AddNode(test::testScreen(&set, "b"), std::nullopt, 5);
  EXPECT_EQ("ab", order(set));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Document, RemovingScreensAsksFirst) {
  QFile set;
  for (const char* d : {"a", "b", "c"})
    set.AddNode(test::testScreen(&set, d));
  boxes.expect("Are you sure? You cannot undo this operation.", Answer::No);
  EXPECT_TRUE(removeScreen(set, 2));
  EXPECT_EQ("abc", order(set));
  boxes.expect("Are you sure? You cannot undo this operation.", Answer::Yes);
  EXPECT_TRUE(removeScreen(set, 2));
  EXPECT_EQ("ac", order(set));
  EXPECT_TRUE(removeScreen(set, 1, true));
  EXPECT_EQ("c", order(set));
  boxes.expect("Couldn't remove that node (9)\rSubscript out of range");
  EXPECT_FALSE(removeScreen(set, 7, true));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
}

TEST_F(Document, ResourcesAreKeyedByTheirJuid) {
  QFile set;
  auto a = std::make_shared<test::TestResource>();
  auto b = std::make_shared<test::TestResource>();
  set.AddResource(a);
  set.AddResource(b);
  try {
    set.AddResource(a);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(err::DuplicateKey, e.number());
  }
  EXPECT_EQ(b, set.Resources.find(b->jUID()));
  EXPECT_EQ(b, set.Resources.Item(2));
  EXPECT_TRUE(ResourceExists(set, a->jUID()));
  EXPECT_FALSE(ResourceExists(set, unsetJuid()));

  auto screen = test::testScreen(&set);
  screen->Instances()->Add(a->jUID(), "000000010010");
  set.AddNode(screen);
  EXPECT_TRUE(IsResourceUsed(*a, set));
  EXPECT_FALSE(IsResourceUsed(*b, set));

  EXPECT_TRUE(removeResource(set, 1, true));
  EXPECT_FALSE(ResourceExists(set, a->jUID()));
  EXPECT_EQ(b, set.Resources.find(b->jUID()));
  EXPECT_TRUE(removeResource(set, b->jUID(), true));
  EXPECT_EQ(0, set.Resources.Count());
  boxes.expect("Problem removing that resource (9)\rSubscript out of range");
  EXPECT_FALSE(removeResource(set, 1, true));
}

TEST_F(Document, CloneSharesTheObjectsAndKeepsTheAnswerSlots) {
  auto source = std::make_shared<QFile>();
  source->setHName("Maths");
  source->setMaxAnswers(500);
  source->setTries(0);
  source->setFeedbackFinal(true);
  source->setFeedbackPrefs("prefs");
  source->setJUIDPublished(MakeUID("PUBLISHD"));
  source->AddName("Ann");
  source->Secure();
  auto screen = test::testScreen(source.get());
  source->AddNode(screen);
  auto resource = std::make_shared<test::TestResource>();
  source->AddResource(resource);

  const auto copy = cloneQuestionSet(*source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(500, copy->MaxAnswers());
  EXPECT_EQ(source->jUIDs(), copy->jUIDs());
  EXPECT_NE(source->jUID(), copy->jUID());
  EXPECT_EQ("Maths", copy->HName());
  EXPECT_EQ(0, copy->Tries());
  EXPECT_TRUE(copy->FeedbackFinal());
  EXPECT_EQ("prefs", copy->FeedbackPrefs());
  EXPECT_EQ("Ann", copy->Name(1));
  EXPECT_FALSE(copy->Secured());
  EXPECT_TRUE(copy->Changed());
  EXPECT_EQ(screen, copy->Nodes.Item(1));
  EXPECT_EQ(resource, copy->Resources.Item(1));

  // The copy's screens still belong to the source: disposing of the copy
  // leaves them alone; removing one from the copy leaves the source's list.
  DisposeQFile(copy.get());
  EXPECT_EQ(source.get(), screen->QParent);
  EXPECT_TRUE(removeScreen(*copy, 1, true));
  EXPECT_EQ(1, source->Nodes.Count());
  EXPECT_EQ(source.get(), screen->QParent);
}

TEST_F(Document, DisposingOrDroppingASetCutsItsBackPointers) {
  DisposeQFile(nullptr);
  auto set = std::make_shared<QFile>();
  auto screen = test::testScreen(set.get());
  set->AddNode(screen);
  const auto copy = cloneQuestionSet(*set);
  DisposeQFile(set.get());
  EXPECT_EQ(nullptr, screen->QParent);
  screen->QParent = set.get();
  set.reset();
  EXPECT_EQ(nullptr, screen->QParent); // the copy still holds the screen, safely
  EXPECT_EQ(1, copy->Nodes.Count());
}

TEST_F(Document, TheFactoriesCompareKindsExactly) {
  QFile set;
  const auto unknown = NewNode("testk", &set);
  EXPECT_TRUE(unknown->isGeneric());
  EXPECT_EQ(&set, unknown->QParent);
  EXPECT_EQ("NTestScreen", NewNode(test::kTestScreen, &set)->className());
  EXPECT_TRUE(NewResource("PICCYX")->isGeneric());
  EXPECT_EQ("RTestResource", NewResource(test::kTestResource)->className());
  const KindDescription* multi = kindEntry("MULTI");
  ASSERT_TRUE(multi);
  EXPECT_EQ(std::string("NMULTIFrm"), multi->formName);
  EXPECT_EQ(nullptr, kindEntry("ERROR"));
}

// The designer keeps its windows by set; the document holds none.
TEST_F(Document, TheDesignersWindowsAreKeptBesideTheSets) {
  struct Window final : QuestionSetWindow {
    int shown = 0;
    void showWindow() override { ++shown; }
  };
  Window window;
  int made = 0;
  const auto previous = setQuestionSetWindowFactory([&](QFile&) -> QuestionSetWindow* {
    ++made;
    return &window;
  });
  QFile set;
  QFile other;
  showQuestionSet(set);
  showQuestionSet(set);
  EXPECT_EQ(1, made);
  EXPECT_EQ(2, window.shown);
  EXPECT_EQ(&window, questionSetWindow(set));
  EXPECT_EQ(nullptr, questionSetWindow(other));
  setQuestionSetWindow(set, nullptr); // the window closed
  EXPECT_EQ(nullptr, questionSetWindow(set));
  setQuestionSetWindowFactory(previous);
  showQuestionSet(other); // no designer: nothing to show
  EXPECT_EQ(nullptr, questionSetWindow(other));
  EXPECT_EQ(1, made);
}

TEST_F(Document, ReadyToDieAsksOnlyForAChangedSet) {
  QFile set;
  set.setChanged(false);
  EXPECT_TRUE(readyToClose(set));
  set.setHName("New name");
  boxes.expect("Save changes to file: New name?", Answer::No);
  EXPECT_TRUE(readyToClose(set));
  EXPECT_EQ(Icon::Question, boxes.last().icon);
  EXPECT_EQ(Buttons::YesNoCancel, boxes.last().buttons);
  boxes.expect("Save changes to file: New name?", Answer::Cancel);
  EXPECT_FALSE(readyToClose(set));
}

} // namespace
} // namespace qz
