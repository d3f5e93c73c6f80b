/*
 * Builds the texts of the publish confirmation and turns the way it was closed into a yes or no.
 * publishConfirmation only assembles strings: the prompt depends on whether the test is for named
 * users, and the Answers tab on whether answers are stored. confirmationAnswer is the one place
 * that records today through DontDate, and only when the box is closed with OK and the silence box
 * is ticked, so later publishes that day skip the box.
 */
#include "publisher/core/publishing/PublishConfirmation.h"

#include "publisher/core/publishing/DontDate.h"

namespace qz {

PublishConfirmation publishConfirmation(bool forNamedUsers, const std::string& description,
                                        bool noAnswers) {
  PublishConfirmation c;
  // The caption carries the descriptive name, e.g. "Publish: Unit 3 test".
  c.caption = "Publish: " + description;
  c.prompt = forNamedUsers ? "Publish for named users?" : "Publish?";
  c.introduction =
      "You are about to publish this test, thus making it ready for use. The published version "
      "of the test cannot be changed once you have saved it, although you can publish the same "
      "set of questions many times. You should pay particular attention to the following issues:";
  // CR is the line end these texts use; two CRs leave a blank line between paragraphs of a tab.
  c.naming = "Ensure that the published test has a sensible, recognisable and (ideally) unique "
             "descriptive name. The name that you give the published test is the name seen by "
             "students taking the test, and used to refer to the test results and associated "
             "reports.\r\rYou should also choose the filename of the published test with care.";
  c.settings = "Once a test has been published you cannot change any of its settings. You also "
               "cannot turn the named users feature off (although you can add or remove users at "
               "a later date).\r\rIf you are unable to list all named users with confidence you "
               "should consider publishing without a list of names.";
  if (noAnswers)
    c.answers = "You have chosen not to record any answers for this file. This is an unusual "
                "setting and you should make certain that it is what you require.";
  else
    c.answers = "The answer file that will be created when users take the published test will "
                "contain only information on scores and times; it will not contain any "
                "information about the questions themselves.\r\rIf you wish to review test "
                "results in the context of the actual questions that were asked, then you "
                "should be careful to keep the published test file for that purpose.";
  return c;
}

bool confirmationAnswer(ConfirmationClose how, bool silenceToday) {
  // Cancel and the close box both count as no, and neither stores the silence even when the box is
  // ticked.
  if (how != ConfirmationClose::Ok)
    return false;
  if (silenceToday)
    silenceConfirmationToday();
  return true;
}

} // namespace qz
