// The question pop-up of the answer grids carried out on the real stage: the
// teacher right-clicks a question in the attempt grid or in one learner's
// answers, with the test loaded beside the answers, and shows or prints it.

#include "../model/AnswerTesting.h"
#include "AnswerPanelLoad.h"

#include "model/core/QuestionFileCodec.h"
#include "model/ui/ScreenForm.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/ui/analysis/LearnerGridModel.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "shell/core/Locations.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrinter.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace qz {
namespace {

using Strings = std::vector<std::string>;

void rightRelease(QWidget* target, QPoint at) {
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(at), Qt::RightButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

class AnswerQuestionMenu : public ::testing::Test {
protected:
  AnswerQuestionMenu() { installScreenForms(); }
  ~AnswerQuestionMenu() override {
    delete QShowFrm::current();
    // Each answer file opened offers its folder as a location.
    locations().clear();
  }

  // "Quiz": three multiple-choice screens "Add", "Take" and "Times"; two
  // learners answer it as the learner's program saves answers.
  std::string classAnswers() {
    test::TestSpec spec;
    spec.name = "Quiz";
    const char* const descriptions[] = {"Add", "Take", "Times"};
    for (const char* description : descriptions) {
      test::ScreenSpec screen;
      screen.description = description;
      screen.question = std::string("Question ") + description;
      screen.choices = {{"right", "", 1}, {"wrong", "", 0}};
      spec.screens.push_back(screen);
    }
    testPath = dir.file("quiz.qis");
    EXPECT_TRUE(test::writePublishedTest(testPath, spec));
    for (const char* name : {"Ann", "Bo"}) {
      test::RoleScope learner(Role::Receiver);
      auto read = std::make_unique<QuestionSet>();
      EXPECT_TRUE(readQuestionFile(*read, testPath, ReadPurpose::Learner).ok);
      test::Attempt attempt(std::move(read));
      EXPECT_TRUE(attempt.save(0, 0, test::kLearnerId + name));
      for (std::int16_t q = 1; q <= 3; ++q)
        EXPECT_TRUE(attempt.save(q, 1, "right"));
    }
    return dir.file("quiz.ans");
  }

  // The panel showing the class's answers, with the test loaded beside them.
  void openWithTest(PAFrame& frame) {
    frame.resize(900, 600);
    frame.show();
    ASSERT_TRUE(test::openInAnswerPanel(frame, documents, classAnswers()).shown);
    frame.hooks.findTest = [this](const std::string&, const TestIdentity&) { return testPath; };
    frame.loadSourceButton()->click();
    ASSERT_NE(nullptr, documents.sourceTest);
  }

  // Right on question q's column of the attempt grid.
  static void rightOnQuestionColumn(PAFrame& frame, int question) {
    QTableView* grid = frame.testGrid();
    rightRelease(grid->viewport(), QPoint(grid->columnViewportPosition(5 + question) + 3, 3));
  }
  // Right on question q's row of the learner view of the first learner.
  static void rightOnLearnerRow(PAFrame& frame, int question) {
    frame.aTab()->setCurrentIndex(PAFrame::PerStudentTab);
    frame.studentCombo()->setCurrentIndex(0);
    QTableView* grid = frame.studentGrid();
    rightRelease(grid->viewport(), QPoint(4, grid->rowViewportPosition(question - 1) + 3));
  }
  static QAction* item(PAFrame& frame, int index) {
    return frame.questionMenu()->actions().at(index);
  }

  test::RoleScope role{Role::Publish};
  test::AnswerDir dir;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  PublisherDocuments documents;
  std::string testPath;
};

TEST_F(AnswerQuestionMenu, ShowQuestionPutsTheScreenOnTheStage) {
  struct Case {
    const char* from;
    bool learnerView;
    int question;
    const char* description;
  };
  const Case cases[] = {
      {"attempt grid", false, 2, "Take"},
      {"attempt grid", false, 3, "Times"},
      {"learner view", true, 1, "Add"},
      {"learner view", true, 3, "Times"},
  };
  PAFrame frame(documents);
  openWithTest(frame);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.question));
    if (c.learnerView)
      rightOnLearnerRow(frame, c.question);
    else
      rightOnQuestionColumn(frame, c.question);
    EXPECT_EQ(std::to_string(c.question), frame.questionMenuTag());
    EXPECT_TRUE(frame.questionMenu()->isVisible());
    ASSERT_TRUE(item(frame, 0)->isEnabled());
    EXPECT_EQ(QStringLiteral("Show Question"), item(frame, 0)->text());
    frame.questionMenu()->hide();
    item(frame, 0)->trigger();
    QShowFrm* stage = QShowFrm::current();
    ASSERT_NE(nullptr, stage);
    EXPECT_TRUE(stage->isVisible());
    ASSERT_NE(nullptr, stage->nParent);
    EXPECT_EQ(documents.sourceTest->nodes.item(c.question).get(), stage->nParent);
    EXPECT_EQ(c.description, stage->nParent->description());
  }
  // The test beside the answers is secured: showing its screens keeps it so.
  EXPECT_TRUE(documents.sourceTest->secured());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AnswerQuestionMenu, PrintQuestionPrintsTheScreensPageAndClosesTheStage) {
  struct Case {
    const char* from;
    bool learnerView;
    int question;
    const char* questionText;
  };
  const Case cases[] = {
      {"attempt grid", false, 1, "Multiple Choice Question: Add"},
      {"learner view", true, 2, "Multiple Choice Question: Take"},
  };
  PAFrame frame(documents);
  openWithTest(frame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    test::RecordingPrinter printer;
    if (c.learnerView)
      rightOnLearnerRow(frame, c.question);
    else
      rightOnQuestionColumn(frame, c.question);
    ASSERT_TRUE(item(frame, 1)->isEnabled());
    EXPECT_EQ(QStringLiteral("Print Question"), item(frame, 1)->text());
    frame.questionMenu()->hide();
    item(frame, 1)->trigger();
    EXPECT_EQ(1, printer.ended());
    const std::string page = [&] {
      std::string all;
      for (const std::string& line : printer.lines())
        all += line + "\n";
      return all;
    }();
    EXPECT_NE(std::string::npos, page.find(c.questionText)) << page;
    EXPECT_EQ(nullptr, QShowFrm::current());
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AnswerQuestionMenu, AFailedPrintIsToldAndTheStageIsClosed) {
  PAFrame frame(documents);
  openWithTest(frame);
  test::RecordingPrinter printer(test::RecordingPrintTarget::Failure::AtEnd);
  rightOnLearnerRow(frame, 2);
  frame.questionMenu()->hide();
  boxes.expect("Error in printing (482)\rPrinter error");
  item(frame, 1)->trigger();
  EXPECT_EQ(1u, boxes.shown().size());
  EXPECT_EQ(nullptr, QShowFrm::current());
}

TEST_F(AnswerQuestionMenu, WithoutATestOrBeyondItsScreensNothingIsShown) {
  PAFrame frame(documents);
  frame.resize(900, 600);
  frame.show();
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, classAnswers()).shown);

  // No test beside the answers: both items off, and nothing to show.
  rightOnQuestionColumn(frame, 2);
  EXPECT_EQ("2", frame.questionMenuTag());
  EXPECT_FALSE(item(frame, 0)->isEnabled());
  EXPECT_FALSE(item(frame, 1)->isEnabled());
  frame.questionMenu()->hide();
  item(frame, 0)->trigger();
  EXPECT_EQ(nullptr, QShowFrm::current());

  // A test of two screens beside answers to three: the third is not offered
  // in either grid, and the learner view lists only the two.
  auto shorter = std::make_shared<QuestionSet>();
  ASSERT_TRUE(readQuestionFile(*shorter, testPath, ReadPurpose::Publisher).ok);
  ASSERT_TRUE(shorter->removeNode(3).ok());
  shorter->secure();
  documents.sourceTest = shorter;
  rightOnQuestionColumn(frame, 3);
  EXPECT_EQ("3", frame.questionMenuTag());
  EXPECT_FALSE(item(frame, 0)->isEnabled());
  EXPECT_FALSE(item(frame, 1)->isEnabled());
  frame.questionMenu()->hide();
  item(frame, 0)->trigger();
  EXPECT_EQ(nullptr, QShowFrm::current());

  rightOnLearnerRow(frame, 2);
  EXPECT_EQ(2, frame.studentGridModel()->rowCount());
  EXPECT_EQ("2", frame.questionMenuTag());
  EXPECT_TRUE(item(frame, 0)->isEnabled());
  frame.questionMenu()->hide();
  item(frame, 0)->trigger();
  ASSERT_NE(nullptr, QShowFrm::current());
  EXPECT_EQ(shorter->nodes.item(2).get(), QShowFrm::current()->nParent);
  EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace qz
