/*
 * Builds automation questions in memory and writes test files that start with them.
 * addAutomationQuestion makes a task document from the spec, adds it as a resource, then adds a
 * screen tied to it. writeAutomationTest builds the multiple-choice test from the TestSpec, adds
 * each automation question and moves it to the front. The set is then written under the publishing
 * role.
 */
#include "testsupport/model/AutomationTest.h"

#include "model/core/NAutomation.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "platform/core/Problem.h"
#include "testsupport/common/RoleScope.h"

namespace qz::test {

std::string skyTask(const std::string& question) {
  // The task's texts are form-encoded: "+" stands for a space, and %XX stands for a character such
  // as "?" or ",".
  return "on Ask\n"
         "  expect question " +
         question +
         "\n"
         "  set CTL\n"
         "  choose What+colour+is+a+clear+sky+at+noon%3F\n"
         "  option Blue\n"
         "    set ANS blue\n"
         "    set VAL 3\n"
         "    set FEE Right%2C+it+is+blue.\n"
         "  option Green\n"
         "    set ANS green\n"
         "    set VAL 0\n"
         "    set FEE Not+green.\n"
         "  option Grey\n"
         "    set ANS grey\n"
         "    set VAL 7\n"
         "    set FEE Only+when+cloudy.\n"
         "  end\n"
         "  set CTL ANS\n"
         "  signal key\n"
         "on ReadyToClose\n";
}

std::shared_ptr<NAutomation> addAutomationQuestion(QuestionSet& test, const AutomationSpec& spec) {
  auto doc = std::make_shared<RAutoDoc>();
  doc->setDescription(spec.description + " document");
  doc->setAutomationType(spec.type);
  doc->setServer(spec.server);
  doc->setFileType(spec.fileType);
  doc->setProperties(spec.properties);
  // The document's first line is fixed here, which is why AutomationSpec::task holds only the text
  // that follows it.
  doc->setData("QUENZA TASK 1\n" + spec.task);
  test.addResource(doc);

  auto screen = std::make_shared<NAutomation>();
  // The screen's parent is set before the document is attached, and the document is already among
  // the test's resources by then.
  screen->qParent = &test;
  screen->setDescription(spec.description);
  screen->setQuestion(spec.question);
  screen->changeDocument(*doc);
  screen->setBestAnswerValue(spec.best);
  screen->setWorstAnswerValue(spec.worst);
  screen->setAutoStart(spec.autoStart);
  screen->setAutoSkip(spec.autoSkip);
  test.addNode(screen);
  return screen;
}

bool writeAutomationTest(const std::string& path, const TestSpec& spec,
                         const AutomationSpec& automation) {
  return writeAutomationTest(path, spec, std::vector<AutomationSpec>{automation});
}

bool writeAutomationTest(const std::string& path, const TestSpec& spec,
                         const std::vector<AutomationSpec>& automations) {
  // The role applies only while this scope lives, which covers the whole write.
  RoleScope publisher{Role::Publish};
  const auto set = makeTest(spec);
  // First in the test: add at the end, then move the others behind them.
  for (std::size_t i = 0; i < automations.size(); ++i) {
    addAutomationQuestion(*set, automations[i]);
    NodeRef added = set->nodes.item(set->nodes.count());
    set->nodes.remove(set->nodes.count());
    set->nodes.insert(int(i) + 1, added);
  }
  const SaveReport report = writeQuestionFile(*set, path);
  tellInOrder(report.problems);
  return report.ok();
}

} // namespace qz::test
