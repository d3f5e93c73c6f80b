// Writes a published test of three multiple-choice screens (or of one
// screen of each answerable kind), writes the example question sets, or
// shows a screen of a published test on the Receiver's stage as a learner
// sees it.
//
//   qz_stage_demo write <file.qis> [time limit in minutes]
//   qz_stage_demo write-kinds <file.qis>
//   qz_stage_demo task <file.qis>
//   qz_stage_demo examples <folder>
//   qz_stage_demo show <file.qis> [screen number] [choice to click]
//
// "examples" writes the question sets (.ego) of the examples folder, the
// same bytes every time, into a folder, made when it is not there yet.
//
// With a choice to click, the test gives feedback after each attempt and the
// choice is clicked once the stage shows. "task" writes the three screens
// behind an automation question whose task document asks a colour.

#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/ui/AutomationSetup.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "platform/ui/WidgetMessageService.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/StageHost.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/ExampleSets.h"
#include "testsupport/model/KindsTest.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include "model/ui/NMULTIFrm.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The stage of a learner taking the test, without the Receiver's player panel.
class TakingHost final : public qz::StageHost {
public:
  TakingHost(qz::QShowFrm& stage, const qz::QuestionSet* test)
      : StageHost(&stage, qz::ShownFor::Learner), test_(test) {}
  const qz::QuestionSet* test() const override { return test_; }

private:
  const qz::QuestionSet* test_;
};

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "write") {
    QCoreApplication app(argc, argv);
    qz::test::TestSpec spec = qz::test::threeScreenTest();
    if (argc > 3) {
      // A timed test that shows the performance at the end.
      spec.timeLimit = std::atoi(argv[3]);
      spec.feedbackFinal = true;
      spec.name = "Timed demonstration test";
    }
    return qz::test::writePublishedTest(argv[2], spec) ? 0 : 1;
  }
  if (mode == "write-kinds") {
    QCoreApplication app(argc, argv);
    return qz::test::writeKindsTest(argv[2], qz::test::kindsTest()) ? 0 : 1;
  }
  if (mode == "task") {
    QCoreApplication app(argc, argv);
    qz::test::AutomationSpec task;
    task.task = qz::test::skyTask();
    return qz::test::writeAutomationTest(argv[2], qz::test::threeScreenTest(), task) ? 0 : 1;
  }
  if (mode == "examples") {
    QCoreApplication app(argc, argv);
    return qz::test::writeExampleSets(argv[2]) ? 0 : 1;
  }
  if (mode != "show") {
    std::fprintf(stderr,
                 "usage: %s write|write-kinds|task|show <file.qis> [screen]\n"
                 "       %s examples <folder>\n",
                 argv[0], argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  qz::setRole(qz::Role::Receiver);
  qz::WidgetMessageService messages;
  qz::setMessageService(&messages);
  qz::installScreenForms();
  qz::installAutomation();
  auto test = std::make_shared<qz::QuestionSet>();
  const qz::ReadReport read = qz::readQuestionFile(*test, argv[2], qz::ReadPurpose::Learner);
  if (!qz::tellInOrder(read.problems) || !read.ok)
    return 1;
  const int n = argc > 3 ? std::atoi(argv[3]) : 1;
  if (n < 1 || n > test->nodes.count())
    return 1;
  auto* stage = new qz::QShowFrm;
  stage->setAttribute(Qt::WA_DeleteOnClose);
  stage->setScreenHost(std::make_shared<TakingHost>(*stage, test.get()));
  stage->show();
  stage->showScreen(*test->nodes.item(n), true);
  if (argc > 4) {
    test->setFeedbackEach(true);
    const int choice = std::atoi(argv[4]);
    QTimer::singleShot(500, stage, [stage, choice] {
      if (auto* form = dynamic_cast<qz::NMULTIFrm*>(stage->child.data()))
        emit form->choiceButton(choice)->clicked();
    });
  }
  const int code = QApplication::exec();
  qz::setMessageService(nullptr);
  return code;
}
