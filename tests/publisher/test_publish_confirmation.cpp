/*
 * Checks the texts the publish confirmation shows and what closing it answers. publishConfirmation
 * builds the caption, prompt and paragraphs from whether the test is for named users, the test's
 * name and whether no answers are recorded. confirmationAnswer turns the way the box was closed
 * and the state of its tick box into the answer, and the parameterized cases show that only Ok
 * with the tick writes Publish/DontDate.
 */
#include "publisher/core/publishing/PublishConfirmation.h"
#include "shell/core/Settings.h"
#include "testsupport/core/FakeClock.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(PublishConfirmationText, NamesTheTestAndTheWayItIsPublished) {
  const PublishConfirmation named = publishConfirmation(true, "Week one", false);
  EXPECT_EQ("Publish: Week one", named.caption);
  EXPECT_EQ("Publish for named users?", named.prompt);
  EXPECT_EQ(0u, named.introduction.find("You are about to publish this test, thus making it "
                                        "ready for use."));
  EXPECT_EQ(0u, named.naming.find("Ensure that the published test has a sensible"));
  EXPECT_NE(std::string::npos,
            named.naming.find("reports.\r\rYou should also choose the filename of the published "
                              "test with care."));
  EXPECT_NE(std::string::npos,
            named.settings.find("(although you can add or remove users at a later date).\r\r"));
  EXPECT_EQ(0u, named.answers.find("The answer file that will be created"));
  EXPECT_NE(std::string::npos, named.answers.find("themselves.\r\rIf you wish to review"));

  // An empty name still leaves "Publish: " as the caption, and the last flag swaps the answers
  // paragraph for the warning about recording no answers.
  const PublishConfirmation anyone = publishConfirmation(false, "", true);
  EXPECT_EQ("Publish: ", anyone.caption);
  EXPECT_EQ("Publish?", anyone.prompt);
  EXPECT_EQ("You have chosen not to record any answers for this file. This is an unusual "
            "setting and you should make certain that it is what you require.",
            anyone.answers);
}

// stored is the Publish/DontDate value expected after closing; empty means nothing was written.
struct CloseCase {
  std::string name;
  ConfirmationClose how;
  bool ticked;
  bool answer;
  std::string stored;
};

// Lets gtest name a failing case by its name instead of by its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ConfirmationClosed : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ConfirmationClosed, OnlyOkConfirmsAndOnlyOkStoresTheDay) {
  const CloseCase& c = GetParam();
  // The fake clock fixes the day that Ok with the tick writes, and the setting is removed before
  // and after so each case starts unset.
  test::FakeClock clock;
  removeSetting("Publish", "DontDate");
  EXPECT_EQ(c.answer, confirmationAnswer(c.how, c.ticked));
  EXPECT_EQ(c.stored, readSetting("Publish", "DontDate"));
  removeSetting("Publish", "DontDate");
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Ways, ConfirmationClosed,
    ::testing::Values(CloseCase{"Ok", ConfirmationClose::Ok, false, true, ""},
                      CloseCase{"OkTicked", ConfirmationClose::Ok, true, true, "2026-03-14"},
                      CloseCase{"Cancel", ConfirmationClose::Cancel, false, false, ""},
                      CloseCase{"CancelTicked", ConfirmationClose::Cancel, true, false, ""},
                      CloseCase{"CloseBox", ConfirmationClose::CloseBox, false, false, ""},
                      CloseCase{"CloseBoxTicked", ConfirmationClose::CloseBox, true, false, ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace qz
