/*
 * Tests the entry points that open a node's or a resource's configuration, and the reference
 * check, against a question set of two screens and two resources made the current set. The fixture
 * replaces the screen-face finder and the resource configurer with lambdas that append to steps,
 * and gives a form closer that does the same. Comparing steps shows which hooks ran and in what
 * order. The destructor puts back the hooks and the set that were there before.
 */
#include "designer/core/ItemConfiguration.h"
#include "model/core/QuestionSet.h"
#include "model/core/ScreenFace.h"
#include "platform/core/Role.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// A face that accepts every attach and keeps the node it was given, so a test can see which screen
// the form was handed.
struct RecordingFace : ScreenFace {
  bool attach(Node& node) override {
    attached = &node;
    return true;
  }
  void showNode(Node&, bool) override {}
  Node* attached = nullptr;
};

class ItemConfiguration : public ::testing::Test {
protected:
  ItemConfiguration() {
    set = std::make_shared<QuestionSet>();
    for (const char* description : {"one", "two"})
      set->addNode(test::testScreen(set.get(), description));
    for (int i = 0; i < 2; ++i) {
      auto resource = std::make_shared<test::TestResource>();
      set->addResource(resource);
    }
    // The set that was current is saved so the destructor can restore it; otherwise later tests
    // would still see this fixture's set.
    previousSet = currentQuestionSet();
    currentQuestionSet() = set;
    // The finder logs each name it is asked for and gives the face only while haveForm is true, so
    // a test can make a screen have no form.
    previousFinder = setScreenFaceFinder([this](const std::string& name) -> ScreenFace* {
      steps.push_back("find " + name);
      return haveForm ? &face : nullptr;
    });
    previousConfigurer = setResourceConfigurer(
        [this](Resource& resource) { steps.push_back("dialog " + resource.jUID()); });
  }
  // The hooks capture this, so they must be put back before the fixture dies.
  ~ItemConfiguration() override {
    setScreenFaceFinder(previousFinder);
    setResourceConfigurer(previousConfigurer);
    currentQuestionSet() = previousSet;
  }
  // The closer only logs "close", so steps shows whether it ran and what came after it.
  LastScreenFormCloser closer() {
    return [this] { steps.push_back("close"); };
  }

  test::FakeClock clock;
  test::TestKinds kinds;
  test::RoleScope role{Role::Publish};
  std::shared_ptr<QuestionSet> set;
  QuestionSetRef previousSet;
  ScreenFaceFinder previousFinder;
  ResourceConfigurer previousConfigurer;
  RecordingFace face;
  bool haveForm = true;
  std::vector<std::string> steps;
};

TEST_F(ItemConfiguration, ClosesTheLastScreenFormThenGivesTheChosenScreensForm) {
  const Result<ScreenFace*> form = configureNode(2, closer());
  ASSERT_TRUE(form.ok());
  EXPECT_EQ(&face, form.value);
  // Index 2 is the second screen ("two"): items count from 1, since 0 and 3 are rejected below.
  EXPECT_EQ(set->nodes.item(2).get(), face.attached);
  EXPECT_EQ((std::vector<std::string>{"close", "find NTESTFrm"}), steps);
}

TEST_F(ItemConfiguration, AScreenWithoutAFormCannotBeConfigured) {
  haveForm = false;
  const Result<ScreenFace*> form = configureNode(1, closer());
  ASSERT_FALSE(form.ok());
  EXPECT_EQ("This node cannot be configured,\rPossibly due to version differences.",
            form.problem->box.text);
  EXPECT_EQ(Icon::None, form.problem->box.icon);
}

TEST_F(ItemConfiguration, ANumberThatNamesNothingIsError9AndClosesNothing) {
  // With two nodes and two resources, 0, 3 and -1 all lie outside 1..2 for both kinds.
  for (const int index : {0, 3, -1}) {
    const Result<ScreenFace*> form = configureNode(index, closer());
    ASSERT_FALSE(form.ok());
    EXPECT_EQ(9, form.problem->number);
    EXPECT_FALSE(configureResource(index).ok());
  }
  EXPECT_TRUE(steps.empty());
  // With no current set, even a valid number fails, and it fails before any hook runs.
  currentQuestionSet() = nullptr;
  EXPECT_FALSE(configureNode(1, closer()).ok());
  EXPECT_FALSE(configureResource(1).ok());
  EXPECT_TRUE(steps.empty());
}

TEST_F(ItemConfiguration, AResourceOpensItsOwnDialog) {
  EXPECT_TRUE(configureResource(2).ok());
  EXPECT_EQ((std::vector<std::string>{"dialog " + set->resources.item(2)->jUID()}), steps);
}

// In both roles the check answers ok, yet it still carries a critical refusal box.
TEST_F(ItemConfiguration, TheReferenceCheckOnlyRefusesAndAnswersTrue) {
  for (const Role r : {Role::Publish, Role::Receiver}) {
    role.switchTo(r);
    const ReferenceCheck check = checkReferences(*set);
    EXPECT_TRUE(check.ok);
    EXPECT_EQ("CheckReferences accessed in error", check.refusal.box.text);
    EXPECT_EQ(Icon::Critical, check.refusal.box.icon);
  }
}

} // namespace
} // namespace qz
