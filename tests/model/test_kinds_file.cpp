// A question file holding multiple-response, user-alert and hot-spot screens
// and a picture reads them as themselves (no longer as screens and resources
// of an unknown kind), in either program.

#include "model/core/NHotSpot1.h"
#include "model/core/NMultipleResponse.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RPicture.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/KindsTest.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The file is written once, then read in each program's role in turn. Every pass builds a fresh
// QuestionSet, so the second read cannot reuse anything from the first.
TEST(KindsFile, ATestOfTheNewKindsReadsThemAsThemselves) {
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TempDir dir;
  const std::string path = dir.file("kinds.qis");
  ASSERT_TRUE(test::writeKindsTest(path, test::kindsTest()));
  for (const Role role : {Role::Publish, Role::Receiver}) {
    test::RoleScope scope(role);
    QuestionSet set;
    // The receiver reads for a learner and the publisher for publishing, and the read must succeed
    // in both.
    ASSERT_TRUE(
        readQuestionFile(set, path,
                         role == Role::Receiver ? ReadPurpose::Learner : ReadPurpose::Publisher)
            .ok);
    ASSERT_EQ(4, set.nodes.count());
    // Nodes are numbered from 1. A failed dynamic_pointer_cast yields null, so the ASSERT_TRUE
    // after each cast fails if the node came back as another kind.
    auto alert = std::dynamic_pointer_cast<NUserAlert>(set.nodes.item(2));
    ASSERT_TRUE(alert);
    EXPECT_EQ("Break", alert->description());
    EXPECT_EQ("20", alert->timeToShow());
    EXPECT_TRUE(alert->closeOnClick());
    auto responses = std::dynamic_pointer_cast<NMultipleResponse>(set.nodes.item(3));
    ASSERT_TRUE(responses);
    EXPECT_FALSE(responses->isGeneric());
    EXPECT_EQ("Even numbers", responses->description());
    EXPECT_EQ(4, responses->choiceCount());
    EXPECT_EQ(6, responses->bestAnswerValue());
    EXPECT_EQ(-4, responses->worstAnswerValue());
    EXPECT_EQ(1, responses->instances()->count());
    auto spots = std::dynamic_pointer_cast<NHotSpot1>(set.nodes.item(4));
    ASSERT_TRUE(spots);
    EXPECT_EQ(2, spots->spotCount());
    EXPECT_EQ(4, spots->bestAnswerValue());
    EXPECT_EQ(-1, spots->worstAnswerValue());
    // Spots are numbered from 1, and left() and spotFeedback() answer for the current spot, here
    // the second.
    spots->setCurrentSpot(2);
    EXPECT_EQ(260, spots->left());
    EXPECT_EQ("That is the circle.", spots->spotFeedback());
    ASSERT_EQ(4, spots->instances()->count());
    // The picture under the spots is kept whole.
    auto picture =
        std::dynamic_pointer_cast<RPicture>(set.resources.find(spots->instances()->what(1)));
    ASSERT_TRUE(picture);
    EXPECT_EQ("Shapes backdrop", picture->description());
    // The loaded flag and a width of 2 show that the picture's own data came through.
    EXPECT_TRUE(picture->loadedFlag());
    EXPECT_EQ(2, picture->width());
  }
}

} // namespace
} // namespace qz
