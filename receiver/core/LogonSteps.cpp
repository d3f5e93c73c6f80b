/*
 * Carries the logon window from a chosen test to a started run, all working on the one
 * process-wide current test (currentQuestionSet). A file or a listed test is read with retries,
 * each try into a fresh test, and replaces the current one. The identity page is then filled from
 * that test's names. Name-box keys and edits are filtered against the looping phrase. Begin
 * finally stores settings and saves the logon record through the saver, dropping the test if that
 * fails.
 */
#include "receiver/core/LogonSteps.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionFileCodec.h"
#include "platform/core/Messages.h"
#include "platform/core/Problem.h"
#include "receiver/core/LoopingTest.h"
#include "receiver/core/ServerTestList.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Debug.h"
#include "shell/core/Progress.h"
#include "shell/core/Settings.h"
#include "shell/core/TextUtils.h"

#include <algorithm>

namespace qz {

namespace {

void dropCurrentTest() { dropChosenTest(); }

// Only ASCII A to Z are folded, so names are matched case-insensitively without touching accented
// bytes.
std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return text;
}

// Digits and punctuation are not name characters; they pass only through the looping-phrase
// exception.
bool nameCharacter(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == ' ';
}

} // namespace

QuestionSetRef chosenTest() { return currentQuestionSet(); }

// The slot is cleared after disposing, so nothing keeps pointing at the disposed test.
void dropChosenTest() {
  disposeQuestionSet(currentQuestionSet().get());
  currentQuestionSet() = nullptr;
}

QuestionSetRef readTestWithRetries(const std::function<bool(QuestionSet&)>& read,
                                   const std::string& failure, const StatusSayer& sayStatus) {
  // Each failed test is disposed before the learner is asked, so no half-filled test outlives its
  // try.
  for (;;) {
    auto test = std::make_shared<QuestionSet>();
    if (read(*test))
      return test;
    disposeQuestionSet(test.get());
    if (sayStatus)
      sayStatus(failure);
    // Any answer but Yes, a closed box included, ends the loop with nullptr.
    if (msgBox(failure + ". Try again?", Buttons::YesNo, Icon::Question) != Answer::Yes)
      return nullptr;
  }
}

bool openTestFile(QuestionSet& test, const std::string& path) {
  const ReadReport read = whileShowingProgress([&](ProgressSink& progress) {
    return readQuestionFile(test, path, ReadPurpose::Learner, ReadDepth::Whole, &progress);
  });
  // The read fails if tellInOrder returns false, even when the read itself reported ok.
  if (!tellInOrder(read.problems) || !read.ok)
    return false;
  // upperCase makes the switch match /a:off in any case.
  if (upperCase(getSwitch("a")) == "OFF") {
    // A setting of this run, not an edit of the test.
    const bool changed = test.changed();
    test.setDontAnswer(true);
    test.setChanged(changed);
  }
  // Only a file that fully loaded is remembered.
  rememberGoodQuestionFile(test.fileName());
  return true;
}

bool chooseTestFile(const std::string& path, const std::string& failure,
                    const StatusSayer& sayStatus) {
  // The old test goes first, so a learner who gives up is left with no current test.
  dropCurrentTest();
  currentQuestionSet() = readTestWithRetries(
      [&](QuestionSet& test) { return openTestFile(test, path); }, failure, sayStatus);
  return currentQuestionSet() != nullptr;
}

bool chooseListedTest(const TestList& list, int itemData, const ServerTestReader& readFromServer,
                      const StatusSayer& sayStatus) {
  // These early returns leave the current test as it was.
  if (itemData < 0 || !list.source)
    return false;
  if (!list.source->fromServer()) {
    // An index past the list's files is refused rather than read.
    if (itemData >= int(list.files.size()))
      return false;
    return chooseTestFile(addBackslash(list.source->value) + list.files[std::size_t(itemData)],
                          "Couldn't load test file", sayStatus);
  }
  // An unknown code or a missing reader returns false before the current test is dropped.
  const std::string code = serverTestCode(list.codes, itemData);
  if (code.empty() || !readFromServer)
    return false;
  dropCurrentTest();
  currentQuestionSet() =
      readTestWithRetries([&](QuestionSet& test) { return readFromServer(test, code); },
                          "Couldn't load test from Internet", sayStatus);
  if (!currentQuestionSet())
    return false;
  // The reader knows the address and ports it used; a reader that did not say
  // still leaves a test that is known to have come from the server.
  if (!currentQuestionSet()->origin().fromServer())
    currentQuestionSet()->setOrigin(TestOrigin::onServer(list.source->value, 0, 0));
  debugSay("finished");
  return true;
}

IdentityPage enterIdentityPage(const std::string& testIds, const std::string& nameText,
                               bool nameFixed, const std::string& namedUserFilter) {
  IdentityPage page;
  page.testIds = testIds;
  const QuestionSetRef test = currentQuestionSet();
  if (!test) {
    page.noTest = true;
    page.label = "You must select a test before you can give a name for logging on.";
    return page;
  }
  // For the same test the page comes back with refreshed false, so the window keeps what it shows.
  if (test->jUIDs() == testIds)
    return page;
  page.refreshed = true;
  page.testIds = test->jUIDs();
  if (test->nameCount() == 0) {
    page.label = nameFixed ? "Your logon name, below, has been fixed by the administrator."
                           : "Enter and check your name, below, before beginning the questions.";
    return page;
  }
  page.label = "Select your name from the list below.";
  page.showList = true;
  bool found = false;
  // Test names are numbered from 1.
  for (int i = 1; i <= test->nameCount(); ++i) {
    const std::string name = test->name(i);
    const bool same = lowerAscii(name) == lowerAscii(nameText);
    // The o: filter is a case-sensitive substring match, unlike the name comparison above.
    if (namedUserFilter == "*" || name.find(namedUserFilter) != std::string::npos) {
      if (same && page.chosenLine < 0)
        page.chosenLine = int(page.names.size());
      page.names.push_back(name);
    }
    // A match counts even when the filter hides it. With names Ann and Bob, filter "B" and name
    // "ann", found is true but chosenLine stays -1, so an unfixed name empties the box.
    found = found || same;
  }
  if (!found && nameFixed) {
    msgBox("The pre-determined logon name given to\ryou by the administrator cannot be "
           "used\rwith this test.");
    dropCurrentTest();
    page.rejected = true;
  } else if (nameFixed) {
    page.showList = false;
    page.label = "Your logon name, below, has been fixed by the administrator.";
  } else if (page.chosenLine < 0) {
    // A name the list does not offer (last time's learner kept by a filter
    // out of sight included) would be used unseen.
    page.emptyNameBox = true;
  }
  return page;
}

NameKey nameKey(int key, const std::string& text) {
  // Enter is checked first, so it begins the test even after the looping phrase.
  if (key == 13)
    return NameKey::Begin;
  if (beginsWithLoopingPhrase(text))
    return NameKey::Accept;
  return nameCharacter(key) || key == 8 ? NameKey::Accept : NameKey::Refuse;
}

std::string allowedNameText(const std::string& text) { return editedNameText({}, text); }

std::string editedNameText(const std::string& before, const std::string& after) {
  std::string allowed;
  if (beginsWithLoopingPhrase(after)) {
    allowed = after;
  } else {
    // What the edit put in lies between what it left alone at either end.
    const std::size_t shorter = std::min(before.size(), after.size());
    // With before "Ann" and after "An1n", kept is 2 and keptAtEnd is 1. The middle "1" is refused,
    // so the result is "Ann".
    std::size_t kept = 0;
    while (kept < shorter && before[kept] == after[kept])
      ++kept;
    std::size_t keptAtEnd = 0;
    // Limiting the end match to shorter - kept keeps the two matched ends from overlapping in the
    // shorter text.
    while (keptAtEnd < shorter - kept &&
           before[before.size() - 1 - keptAtEnd] == after[after.size() - 1 - keptAtEnd])
      ++keptAtEnd;
    allowed = after.substr(0, kept);
    // The byte is passed as unsigned char so that bytes above 127 become positive codes, which are
    // refused.
    for (std::size_t i = kept; i < after.size() - keptAtEnd; ++i)
      if (nameCharacter(static_cast<unsigned char>(after[i])))
        allowed += after[i];
    allowed += after.substr(after.size() - keptAtEnd);
  }
  // Text that begins with the phrase is cut to 50 characters too.
  if (allowed.size() > kNameLength)
    allowed.resize(kNameLength);
  return allowed;
}

BeginOutcome begin(const BeginRequest& request, const TakeTestDialog& really,
                   const AnswerSaver& saver) {
  // underWay turns away any Begin that arrives while this one is running. Done resets it on every
  // way out, exceptions included.
  static bool underWay = false;
  const QuestionSetRef test = currentQuestionSet();
  if (underWay || !beginUsable(test != nullptr, request.nameText))
    return BeginOutcome::Ignored;
  underWay = true;
  struct Done {
    ~Done() { underWay = false; }
  } done;

  if (printerReminderNeeded(*test))
    msgBox(kPrinterReminder, Buttons::Ok, Icon::Information, kPrinterReminderTitle);
  // A missing dialog counts as a cancel.
  if (!really || !really(*test, request.nameText))
    return BeginOutcome::Declined;
  // Preset labels begin with "Connection", so SourceIP is stored only for an address the learner
  // typed.
  if (request.source && request.source->kind == 'i' &&
      request.presetLabel.compare(0, 10, "Connection") != 0)
    writeSetting("Startup", "SourceIP", dottedAddress(request.address));
  // Name is stored before the logon record, so it is kept even if the logon fails.
  writeSetting("Startup", "Name", request.nameText);

  bool ok = true;
  // A test that stores no answers starts with no record; a missing saver counts as a failure.
  if (!test->dontAnswer())
    ok = saver && saver(0, 0, logonRecordText(request.nameText));
  if (ok)
    return BeginOutcome::Started;
  msgBox("Couldn't log onto answer file.");
  // The test is dropped only if it is still the current one.
  if (currentQuestionSet() == test)
    dropCurrentTest();
  return BeginOutcome::LogonFailed;
}

} // namespace qz
