/*
 * Tests the QuestionSet document and the actions built on it. The fixture's scripted message boxes
 * supply the answer to each prompt a test expects. They record the text, icon and buttons of every
 * box shown. The tests cover a new set's defaults, which setters mark the set changed, and where
 * addNode inserts a screen. They also cover removing screens and resources with and without
 * asking, lookup of resources by juid, and a clone that shares screens and resources with its
 * source. Disposal clears the screens' qParent back-pointers, the kind factories match names
 * exactly, and the close prompt runs only for a changed set.
 */
#include "model/core/NErrorGeneric.h"
#include "model/core/QuestionSet.h"
#include "model/core/RErrorGeneric.h"
#include "model/ui/QuestionSetActions.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::StandInScreen;

// Each test gets a fresh fake clock, scripted message boxes and test kinds from this fixture.
class Document : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;
};

// The descriptions of the set's screens in order.
std::string order(const QuestionSet& set) {
  // Screens are built with one-letter descriptions, so three screens read as, say, "abc".
  std::string text;
  for (const NodeRef& node : set.nodes)
    text += node->description();
  return text;
}

TEST_F(Document, ANewSetHasItsDefaults) {
  QuestionSet set;
  // A new set starts out changed until setChanged(false) clears the flag.
  EXPECT_TRUE(set.changed());
  EXPECT_EQ(0, set.nameCount());
  EXPECT_EQ("", set.name(1));
  EXPECT_EQ(unsetJuid(), set.jUIDPublished());
  EXPECT_EQ(unsetJuid(), set.jUIDModified());
  // Juids are 32 characters wide, so jUIDs holds three of them, and the last 32 of its 96 match
  // the unset juid.
  ASSERT_EQ(96u, set.jUIDs().size());
  EXPECT_EQ(unsetJuid(), set.jUIDs().substr(64));
  // Characters 5 to 12 of the created and current juids hold fixed tags.
  EXPECT_EQ("CREATED ", set.jUIDCreated().substr(5, 8));
  EXPECT_EQ("QUIZTEMP", set.jUID().substr(5, 8));
  EXPECT_EQ("* File corrupted! Please contact your supplier *", set.branding());
  EXPECT_EQ(10, set.pointsPer());
  EXPECT_EQ(3, set.tries());
  EXPECT_EQ(0, set.timeLimit());
  EXPECT_EQ(100, set.maxAnswers());
  EXPECT_TRUE(set.allowSkip() && set.allowJump() && set.showWhere());
  EXPECT_FALSE(set.feedbackEach() || set.feedbackReview() || set.feedbackFinal());
  EXPECT_FALSE(set.dontAnswer() || set.secured());
}

TEST_F(Document, OnlyLetsThatChangeAValueSetTheChangedFlag) {
  QuestionSet set;
  set.setChanged(false);
  // These setters give the values the set already has, so the changed flag stays clear.
  set.setPointsPer(10);
  set.setHName("");
  set.setAllowSkip(true);
  EXPECT_FALSE(set.changed());
  // Branding is padded to 48 characters and the published juid to 32 with spaces.
  set.setBranding("Ours");
  set.setJUIDPublished("x");
  set.setFileName("/a.ego");
  EXPECT_FALSE(set.changed()); // fixed fields and the file name never count
  EXPECT_EQ(48u, set.branding().size());
  EXPECT_EQ(std::string("x") + std::string(31, ' '), set.jUIDPublished());
  set.setPointsPer(11);
  EXPECT_TRUE(set.changed());
}

TEST_F(Document, AScreenThatChangedMakesTheSetChanged) {
  QuestionSet set;
  auto screen = test::testScreen(&set);
  set.addNode(screen);
  BinaryFile out = BinaryFile::inMemory();
  // writeOut returns true and clears the screen's own changed state.
  ASSERT_TRUE(screen->writeOut(out)); // written: no longer changed
  set.setChanged(false);
  EXPECT_FALSE(set.changed());
  screen->setQuestion("What is 2 + 2?");
  EXPECT_TRUE(set.changed());
  screen->writeOut(out);
  // The set's flag stays set even after the screen is written out again.
  EXPECT_TRUE(set.changed()); // the set stays changed until it is saved or read
}

// Each row gives the before and after positions passed to addNode and the order expected
// afterwards.
struct Position {
  std::optional<int> before;
  std::optional<int> after;
  const char* result;
};

class AddNodePositions : public Document, public ::testing::WithParamInterface<Position> {};

TEST_P(AddNodePositions, InsertsWhereAsked) {
  QuestionSet set;
  for (const char* d : {"a", "b", "c"})
    set.addNode(test::testScreen(&set, d));
  set.addNode(test::testScreen(&set, "X"), GetParam().before, GetParam().after);
  EXPECT_EQ(GetParam().result, order(set));
}

// Positions are 1-based and insert onto "abc": before 2 gives "aXbc", after 1 gives "aXbc". Before
// 99 lands before the last screen, and after 99 appends. Positions below 1 go to the front. When
// both are given, after wins: (2, 0) gives "Xabc".
INSTANTIATE_TEST_SUITE_P(Table, AddNodePositions,
                         ::testing::Values(Position{{}, {}, "abcX"}, Position{99, {}, "abXc"},
                                           Position{2, {}, "aXbc"}, Position{1, {}, "Xabc"},
                                           Position{-4, {}, "Xabc"}, Position{{}, 0, "Xabc"},
                                           Position{{}, 1, "aXbc"}, Position{{}, 99, "abcX"},
                                           Position{2, 0, "Xabc"}, Position{{}, -1, "Xabc"}));

TEST_F(Document, APositionOnAnEmptySetAppends) {
  QuestionSet set;
  // On an empty set both positions are ignored and the screens append without any box.
  set.addNode(test::testScreen(&set, "a"), 5);
  set.addNode(test::testScreen(&set, "b"), std::nullopt, 5);
  EXPECT_EQ("ab", order(set));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Document, RemovingScreensAsksFirst) {
  QuestionSet set;
  for (const char* d : {"a", "b", "c"})
    set.addNode(test::testScreen(&set, d));
  // Answering No leaves the list as it was, yet removeScreen still returns true.
  boxes.expect("Are you sure? You cannot undo this operation.", Answer::No);
  EXPECT_TRUE(removeScreen(set, 2));
  EXPECT_EQ("abc", order(set));
  boxes.expect("Are you sure? You cannot undo this operation.", Answer::Yes);
  EXPECT_TRUE(removeScreen(set, 2));
  EXPECT_EQ("ac", order(set));
  // The third argument skips the prompt, so no answer is scripted for this removal.
  EXPECT_TRUE(removeScreen(set, 1, true));
  EXPECT_EQ("c", order(set));
  // An index past the end shows a critical box with error 9's text and returns false.
  boxes.expect("Couldn't remove that node (9)\rSubscript out of range");
  EXPECT_FALSE(removeScreen(set, 7, true));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
}

TEST_F(Document, ResourcesAreKeyedByTheirJuid) {
  QuestionSet set;
  auto a = std::make_shared<test::TestResource>();
  auto b = std::make_shared<test::TestResource>();
  set.addResource(a);
  set.addResource(b);
  try {
    // Adding the same resource twice throws duplicateKey.
    set.addResource(a);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(err::duplicateKey, e.number());
  }
  EXPECT_EQ(b, set.resources.find(b->jUID()));
  // Items are 1-based in insertion order, so b is item 2.
  EXPECT_EQ(b, set.resources.item(2));
  EXPECT_TRUE(resourceExists(set, a->jUID()));
  EXPECT_FALSE(resourceExists(set, unsetJuid()));

  auto screen = test::testScreen(&set);
  // Adding a's juid to a screen's instances is what makes a count as used.
  screen->instances()->add(a->jUID(), "000000010010");
  set.addNode(screen);
  EXPECT_TRUE(isResourceUsed(*a, set));
  EXPECT_FALSE(isResourceUsed(*b, set));

  // Removal works by 1-based index or by juid, and an index into the emptied list fails with a
  // box.
  EXPECT_TRUE(removeResource(set, 1, true));
  EXPECT_FALSE(resourceExists(set, a->jUID()));
  EXPECT_EQ(b, set.resources.find(b->jUID()));
  EXPECT_TRUE(removeResource(set, b->jUID(), true));
  EXPECT_EQ(0, set.resources.count());
  boxes.expect("Problem removing that resource (9)\rSubscript out of range");
  EXPECT_FALSE(removeResource(set, 1, true));
}

TEST_F(Document, CloneSharesTheObjectsAndKeepsTheAnswerSlots) {
  auto source = std::make_shared<QuestionSet>();
  source->setHName("Maths");
  source->setMaxAnswers(500);
  source->setTries(0);
  source->setFeedbackFinal(true);
  source->setFeedbackPrefs("prefs");
  source->setJUIDPublished(makeUID("PUBLISHD"));
  source->addName("Ann");
  source->secure();
  auto screen = test::testScreen(source.get());
  source->addNode(screen);
  auto resource = std::make_shared<test::TestResource>();
  source->addResource(resource);

  // The clone copies the settings, the jUIDs and the names, but gets its own jUID, comes out
  // unsecured and changed, and holds the same screen and resource objects.
  const auto copy = cloneQuestionSet(*source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(500, copy->maxAnswers());
  EXPECT_EQ(source->jUIDs(), copy->jUIDs());
  EXPECT_NE(source->jUID(), copy->jUID());
  EXPECT_EQ("Maths", copy->hName());
  EXPECT_EQ(0, copy->tries());
  EXPECT_TRUE(copy->feedbackFinal());
  EXPECT_EQ("prefs", copy->feedbackPrefs());
  EXPECT_EQ("Ann", copy->name(1));
  EXPECT_FALSE(copy->secured());
  EXPECT_TRUE(copy->changed());
  EXPECT_EQ(screen, copy->nodes.item(1));
  EXPECT_EQ(resource, copy->resources.item(1));

  // The copy's screens still belong to the source: disposing of the copy
  // leaves them alone; removing one from the copy leaves the source's list.
  disposeQuestionSet(copy.get());
  // Disposing of the copy leaves the screen's parent pointing at the source.
  EXPECT_EQ(source.get(), screen->qParent);
  EXPECT_TRUE(removeScreen(*copy, 1, true));
  EXPECT_EQ(1, source->nodes.count());
  EXPECT_EQ(source.get(), screen->qParent);
}

TEST_F(Document, DisposingOrDroppingASetCutsItsBackPointers) {
  // A null set is accepted and nothing happens.
  disposeQuestionSet(nullptr);
  auto set = std::make_shared<QuestionSet>();
  auto screen = test::testScreen(set.get());
  set->addNode(screen);
  const auto copy = cloneQuestionSet(*set);
  // Disposing of the set clears the screen's parent even though the copy still holds the screen.
  disposeQuestionSet(set.get());
  EXPECT_EQ(nullptr, screen->qParent);
  screen->qParent = set.get();
  // The pointer is put back and the set's last owner is dropped, and destroying the set clears it
  // again.
  set.reset();
  EXPECT_EQ(nullptr, screen->qParent); // the copy still holds the screen, safely
  EXPECT_EQ(1, copy->nodes.count());
}

TEST_F(Document, TheFactoriesCompareKindsExactly) {
  QuestionSet set;
  // Any name that is not a registered kind gives a generic node, still parented to the set.
  const auto unknown = newNode("testk", &set);
  EXPECT_TRUE(unknown->isGeneric());
  EXPECT_EQ(&set, unknown->qParent);
  EXPECT_EQ("NTestScreen", newNode(test::kTestScreen, &set)->className());
  EXPECT_TRUE(newResource("PICCYX")->isGeneric());
  EXPECT_EQ("RTestResource", newResource(test::kTestResource)->className());
  // kindEntry returns the kind's description, including its form name, or null for a name with no
  // entry.
  const KindDescription* multi = kindEntry("MULTI");
  ASSERT_TRUE(multi);
  EXPECT_EQ(std::string("NMULTIFrm"), multi->formName);
  EXPECT_EQ(nullptr, kindEntry("ERROR"));
}

TEST_F(Document, ReadyToDieAsksOnlyForAChangedSet) {
  QuestionSet set;
  // An unchanged set closes without a box. Once the name changes, the prompt names the file and
  // offers Yes, No and Cancel. No allows the close and Cancel refuses it.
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
