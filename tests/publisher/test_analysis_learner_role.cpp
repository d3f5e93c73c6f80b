// What the learner's program does with the answer analysis, which is the
// Publisher's alone: answer files are never opened for it, nothing is
// worked out, the graph window's handlers do nothing and no report is opened,
// printed or exported.

#include "AnswerFileBytes.h"

#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Problem.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/GraphPicture.h"
#include "publisher/ui/analysis/ReportFrm.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrinter.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Keeps what is reported deep inside an operation (such as "accessed in error").
class ReportedProblems {
public:
  ReportedProblems()
      : previous_(setProblemSink([this](const Problem& p) { told.push_back(p.box.text); })) {}
  ~ReportedProblems() { setProblemSink(previous_); }
  std::vector<std::string> told;

private:
  ProblemSink previous_;
};

class AnalysisInTheLearnersProgram : public ::testing::Test {
protected:
  // Two attempts at "5>x>3>": totals 5 and 3.
  std::string answerFile() {
    const std::string path = dir.file("class.ans");
    test::writeFileBytes(path, test::answerHeader("5>x>3>", "AA") + test::logonRecord(1, "Ann") +
                                   test::answerRecord(1, 1, 5, "a") + test::logonRecord(2, "Bo") +
                                   test::answerRecord(2, 3, 3, "b"));
    return path;
  }
  AnswerSet readAsPublisher(const std::string& path) {
    test::RoleScope publisher(Role::Publish);
    AnswerSet set;
    EXPECT_TRUE(readAnswerFile(path, set).ok());
    return set;
  }
  ~AnalysisInTheLearnersProgram() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<GraphFrm*>(w))
        delete w;
  }

  test::TempDir dir;
  test::RoleScope learner{Role::Receiver};
};

TEST_F(AnalysisInTheLearnersProgram, AnAnswerFileIsNeitherOpenedNorRead) {
  const std::string path = answerFile();
  // A learner's save holds the file: the reader would have to ask to try again.
  BinaryFile held = openAnswerFile(path, AnswerFileUse::Update);
  AnswerSet set;
  set.path = "/earlier.ans";
  int asked = 0;
  const Outcome outcome = readAnswerFile(path, set, [&](const Problem&) {
    ++asked;
    return false;
  });
  held.close();
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ("ReadAnswerFile accessed in error", outcome.problem->box.text);
  EXPECT_EQ(Icon::Critical, outcome.problem->box.icon);
  EXPECT_EQ(0, asked);
  EXPECT_EQ("/earlier.ans", set.path);
  EXPECT_EQ(0, set.attemptCount());
}

TEST_F(AnalysisInTheLearnersProgram, NothingIsWorkedOut) {
  AnswerSet set = readAsPublisher(answerFile());
  const AnswerStatistics stats = analyseAnswers(set);
  EXPECT_TRUE(stats.sortedTotals.empty());
  for (const std::string& label : stats.statLabels)
    EXPECT_EQ("", label);
  for (const AttemptStats& attempt : set.attempts) {
    EXPECT_EQ(0, attempt.total);
    EXPECT_EQ(0, attempt.tried);
    EXPECT_EQ(0, attempt.rank);
  }
  // The same set in the Publisher.
  test::RoleScope publisher(Role::Publish);
  EXPECT_EQ((std::vector<std::int32_t>{3, 5}), analyseAnswers(set).sortedTotals);
}

TEST_F(AnalysisInTheLearnersProgram, TheGraphWindowsHandlersDoNothing) {
  ReportedProblems reported;
  test::RecordingPrinter printer;
  auto* window = new GraphFrm;
  window->attach({2, 5, 5, 9}, 10);
  window->show();
  QApplication::processEvents();
  const QRect printAt = window->printButton()->geometry();

  struct Step {
    const char* name;
    void (GraphFrm::*act)();
  };
  const Step steps[] = {
      {"&Fine", &GraphFrm::fine}, {"&Coarse", &GraphFrm::coarse}, {"&Print", &GraphFrm::print}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    (window->*step.act)();
    EXPECT_EQ(10, window->bars().bars());
  }
  EXPECT_EQ(0, printer.opened());

  // The picture stays blank: the graph is never drawn, so nothing is reported.
  const QImage image = window->picture()->picture();
  const QColor background = window->picture()->palette().color(QPalette::Base);
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      drawn += image.pixelColor(x, y) != background;
  EXPECT_EQ(0, drawn);
  EXPECT_TRUE(reported.told.empty());

  // Resizing lays nothing out again.
  window->resize(window->width() + 120, window->height() + 80);
  QApplication::processEvents();
  EXPECT_EQ(printAt, window->printButton()->geometry());
}

TEST_F(AnalysisInTheLearnersProgram, NoReportIsOpenedPrintedOrExported) {
  AnswerSet set = readAsPublisher(answerFile());
  {
    test::RoleScope publisher(Role::Publish);
    analyseAnswers(set);
  }
  test::ScriptedModal modal; // a modal window would fail the test
  ReportFrm::showModal(set, {1, 2}, {});

  // A window made all the same neither prints nor exports.
  test::ScriptedDialogs dialogs;
  test::ScriptedMessages boxes;
  test::RecordingPrinter printer;
  ReportFrm window(set, {1, 2}, {});
  window.output();
  EXPECT_EQ(0, printer.opened());
  window.destinationOption(ReportDestination::Csv)->click();
  window.output(); // a save dialog would fail the test
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace qz
