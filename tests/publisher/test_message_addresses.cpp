// Where the administrator's text goes: to the learners the test window shows,
// of a test still being served, and to no one the window did not list.
#include "model/core/QuestionSet.h"
#include "publisher/core/internet/InternetMenu.h"
#include "server/core/ActiveTests.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

QuestionSetRef servedTest(const std::string& created) {
  auto test = std::make_shared<QuestionSet>();
  test->setJUIDCreated(created);
  test->setJUIDModified(std::string(32, 'M'));
  test->setJUIDPublished(std::string(32, 'P'));
  test->setHName("Maths");
  return test;
}

TEST(MessageAddresses, TheClientsTheWindowShowsOfALiveTest) {
  ActiveTests tests;
  const QuestionSetRef live = servedTest(std::string(32, 'L'));
  const QuestionSetRef ended = servedTest(std::string(32, 'E'));
  tests.add(ended, "/srv/ended.qis");
  tests.add(live, "/srv/live.qis");
  tests.endTest(ended->jUIDs());
  // Learners who answered after the window opened.
  tests.addClient(2, "10.0.0.1", "10.0.0.1 (Ann Lee)");
  tests.addClient(2, "10.0.0.2", "10.0.0.2");
  tests.addClient(2, "10.0.0.3", "10.0.0.3 (Bo Li)");
  const std::vector<std::string> shown{"10.0.0.1 (Ann Lee)", "10.0.0.2"};

  struct Case {
    const char* what;
    std::string code;
    std::vector<std::string> shown;
    int which;
    std::vector<std::string> addresses;
  };
  const Case cases[] = {
      {"all hosts shown", live->jUIDs(), shown, 0, {"10.0.0.1", "10.0.0.2"}},
      {"the first shown", live->jUIDs(), shown, 1, {"10.0.0.1"}},
      {"the second shown", live->jUIDs(), shown, 2, {"10.0.0.2"}},
      {"a line the window does not have", live->jUIDs(), shown, 3, {}},
      {"a window that showed no hosts", live->jUIDs(), {}, 0, {}},
      {"an ended test", ended->jUIDs(), shown, 0, {}},
      {"a code no test has", std::string(96, 'Z'), shown, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.addresses, messageAddresses(tests, c.code, c.shown, c.which));
  }
}

} // namespace
} // namespace qz
