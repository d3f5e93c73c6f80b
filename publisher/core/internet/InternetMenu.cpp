/*
 * Builds the Internet menu's test items, loads a chosen test into the served list, picks the
 * addresses for an administrator's text, and words the code and address boxes.
 */
#include "publisher/core/internet/InternetMenu.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionFileCodec.h"
#include "net/core/MdlCode.h"
#include "platform/core/Messages.h"
#include "shell/core/Progress.h"
#include "shell/core/Settings.h"
#include "shell/core/TextUtils.h"

namespace qz {

std::vector<TestMenuItem> activeTestItems(const ActiveTests& tests) {
  std::vector<TestMenuItem> items;
  if (tests.empty()) {
    items.push_back({"No Tests Currently Active", false, 0});
    return items;
  }
  // Ended entries get items too, so the items run in entry order from 1 to highest.
  for (int k = 1; k <= tests.highest(); ++k) {
    const ActiveTest& entry = tests.entry(k);
    if (!entry.live()) {
      items.push_back({"Test Finished", false, k});
      continue;
    }
    std::string name = entry.test->hName();
    doubleAmpersands(name);
    // Only entries 1 to 9 get a digit key. The name's own ampersands are doubled so they show as
    // text and do not mark a key.
    items.push_back({k <= 9 ? "&" + std::to_string(k) + " " + name : name, true, k});
  }
  return items;
}

int putTestOnInternet(ActiveTests& tests,
                      const std::function<std::string(const std::string&)>& choose) {
  // A missing chooser or a cancelled choice gives an empty path, and nothing is loaded.
  const std::string path = choose ? choose(folderOf(readSetting("Startup", "LastGood"))) : "";
  if (path.empty())
    return 0;
  const std::string absolute = ActiveTests::absolutePath(path);
  if (tests.liveEntryWithPath(absolute) != 0) {
    msgBox("That file is already included.", Buttons::Ok, Icon::Information);
    return 0;
  }
  QuestionSetRef test;
  // The loop repeats until a read succeeds and tellInOrder of its problems gives true, or the user
  // answers No. Each failed set is disposed of before asking.
  for (;;) {
    auto read = std::make_shared<QuestionSet>();
    const ReadReport report = whileShowingProgress([&](ProgressSink& progress) {
      return readQuestionFile(*read, path, ReadPurpose::Publisher, ReadDepth::Whole, &progress);
    });
    if (report.ok && tellInOrder(report.problems)) {
      rememberGoodQuestionFile(path);
      test = read;
      break;
    }
    disposeQuestionSet(read.get());
    if (msgBox("Couldn't load test. Try again?", Buttons::YesNo, Icon::Question) != Answer::Yes)
      return 0;
  }
  // The set's jUIDs find an entry served before under any file name: a live one is refused, and an
  // ended one is revived in place.
  const int k = tests.entryWithCode(test->jUIDs());
  if (k != 0 && tests.entry(k).live()) {
    disposeQuestionSet(test.get());
    msgBox("That test is already loaded under a different filename.", Buttons::Ok,
           Icon::Information);
    return 0;
  }
  if (k != 0) {
    const bool keep = msgBox("That test was published earlier.\rWould you like to retain the\r"
                             "list of users who accessed it?",
                             Buttons::YesNo, Icon::Exclamation) == Answer::Yes;
    tests.revive(k, test, absolute, keep);
    return k;
  }
  return tests.add(test, absolute);
}

std::vector<std::string> messageAddresses(const ActiveTests& tests, const std::string& code,
                                          const std::vector<std::string>& shown, int which) {
  std::vector<std::string> addresses;
  if (tests.liveEntryWithCode(code) == 0)
    return addresses;
  // j counts from 1 to match which. For example, three shown lines with which 2 give only the
  // second line's address, and which 4 gives none.
  for (std::size_t j = 1; j <= shown.size(); ++j)
    if (which == 0 || std::size_t(which) == j)
      addresses.emplace_back(ActiveTests::addressPart(shown[j - 1]));
  return addresses;
}

std::optional<std::string> quenzaCodeText(const std::string& address) {
  const std::optional<std::string> code = quenzaCodeOfAddress(address);
  if (!code)
    return std::nullopt;
  // Each \r starts a new line in the box.
  return "The Quenza Code for\rthis computer is:\r" + *code;
}

std::string ipAddressText(const std::string& address) {
  return "The IP address for\rthis computer is:\r" + address;
}

} // namespace qz
