#pragma once

#include "platform/core/Problem.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServerTimers.h"
#include "server/core/WebResponder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// The Internet menu's own work, beside the question service
// (server/core/QuestionService.h) that Internet mode switches.

// One item of the Internet menu from item 7 on.
struct TestMenuItem {
  std::string caption;
  bool enabled = false;
  int entry = 0; // the ActiveTests entry it opens; 0 for none
  bool operator==(const TestMenuItem&) const = default;
};
// The items of the served tests: a live entry k as "&k name" (k up to 9, the
// name's own "&" doubled) or the bare name from 10 on; an ended one as "Test
// Finished", disabled; with no entries the single disabled "No Tests
// Currently Active".
std::vector<TestMenuItem> activeTestItems(const ActiveTests& tests);

// "Put a Test on the Internet...": chooses a published test (choose gets the
// folder of the setting LastGood and gives a path or nothing), refuses one
// whose file is served already (the absolute paths compared exactly) or whose
// identity is served under another file, asks again when it cannot be read,
// and asks whether an ended test's list of users is kept; a test read is kept
// as the setting LastGood. The entry it went to, or 0. The questions and
// notices go through the platform's boxes.
int putTestOnInternet(ActiveTests& tests,
                      const std::function<std::string(const std::string&)>& choose);

// The addresses a text for client `which` (1-based; 0 = every client) of the
// live test `code` goes to: the address part of each line the test window
// shows (`shown`, its clients when it opened), so a learner who answered
// later, or a list emptied when the test was put again, gets nothing the
// administrator did not see. None when the test is not live.
std::vector<std::string> messageAddresses(const ActiveTests& tests, const std::string& code,
                                          const std::vector<std::string>& shown, int which);

// "&Show Quenza Code" and "Show &IP Address": the boxes' texts; no code for
// an address that has none.
std::optional<std::string> quenzaCodeText(const std::string& address);
std::string ipAddressText(const std::string& address);

} // namespace qz
