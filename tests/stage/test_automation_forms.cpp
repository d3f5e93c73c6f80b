// The automation forms on the stage: the Publisher's try-out, the layout
// view, a run stopped by hosting another screen, and the document's dialog.

#include "model/core/NAutomation.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "model/core/RErrorGeneric.h"
#include "model/ui/AutomationSetup.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/RAUDOCFrm.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/TaskWindow.h"
#include "shell/core/AutomationFolder.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/OfficeStandIns.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/model/AutomationTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Runs five rounds of delivering posted events and then processing the event queue, so that work
// queued by work queued earlier has run before a test checks. Anything posted more than five
// rounds deep would still be waiting.
void settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Requires exactly one open task window and clicks its option button whose caption matches
// `label`, then settles. A failed ASSERT_EQ returns only from this helper, and the test goes on. A
// missing label is recorded as a failure without clicking anything.
void pick(const std::string& label) {
  const auto windows = TaskWindow::openWindows();
  ASSERT_EQ(1u, windows.size());
  for (QPushButton* b : windows[0]->optionButtons())
    if (fromQt(b->text()) == label) {
      b->click();
      settle();
      return;
    }
  ADD_FAILURE() << "no option " << label;
}

// Each test gets a fresh set holding one automation question built from the sky task. Any message
// box shown while the fixture is set up is answered Ok.
class AutomationForms : public ::testing::Test {
protected:
  AutomationForms() {
    installScreenForms();
    installAutomation();
    boxes.answerAllWith(Answer::Ok);
    test::AutomationSpec spec;
    spec.task = test::skyTask();
    screen = test::addAutomationQuestion(set, spec);
  }
  ~AutomationForms() override {
    // A test can leave a task window open, for example while a run is still going. Deleting each
    // one here keeps it from carrying into the next test.
    for (TaskWindow* w : TaskWindow::openWindows())
      delete w;
    // Widgets scheduled with deleteLater are only destroyed when DeferredDelete events are
    // delivered, so they are flushed here before the next fixture starts.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The question shown for the learner on a stage that shows, and its form.
  NAUTOMFrm* shownOn(QShowFrm& stage) {
    // The stage is shown before the screen is put on it. Passing true asks for the learner's view;
    // false gives the layout view, as TheLayoutViewShowsThePlaceholder shows. The result is null
    // when showScreen fails or when the hosted child is not an NAUTOMFrm.
    stage.show();
    if (!stage.showScreen(*screen, true))
      return nullptr;
    return dynamic_cast<NAUTOMFrm*>(stage.child.data());
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  test::TempDir temp;
  QuestionSet set;
  std::shared_ptr<NAutomation> screen;
};

// The status box and both buttons have fixed positions. While a try-out runs, the form previews
// keys. Picking an option in the task window ends the run and writes the result.
TEST_F(AutomationForms, ThePublisherTriesTheQuestionOut) {
  QShowFrm stage;
  auto* form = shownOn(stage);
  ASSERT_TRUE(form);
  EXPECT_EQ(QRect(117, 194, 245, 157), form->statusBox()->geometry());
  EXPECT_EQ(QPoint(117, 365), form->restartButton()->pos());
  EXPECT_EQ(QPoint(291, 365), form->cancelButton()->pos());
  EXPECT_EQ("You have not tried this question out yet", form->statusText());
  EXPECT_EQ("&Try out", fromQt(form->restartButton()->text()));
  form->restartButton()->click();
  EXPECT_TRUE(form->keyPreview());
  pick("Blue");
  EXPECT_FALSE(form->keyPreview());
  // The status text keeps \r\n line breaks, while the box shows the same lines with plain \n, as
  // the next check proves.
  EXPECT_EQ("Answer: blue\r\nScore: 3\r\nFeedback: Right, it is blue.", form->statusText());
  EXPECT_EQ("Answer: blue\nScore: 3\nFeedback: Right, it is blue.",
            fromQt(form->statusBox()->toPlainText()));
}

// Each stage hands its own windows to the documents it runs: a stage opened
// later neither takes the first one's signals nor hears them.
TEST_F(AutomationForms, AStageOpenedLaterLeavesTheFirstStagesDocumentAlone) {
  QShowFrm stage;
  auto* form = shownOn(stage);
  ASSERT_TRUE(form);
  test::click(*form->restartButton());
  ASSERT_TRUE(form->keyPreview());
  QShowFrm later;
  // The later stage's host sends a key signal addressed with the first stage's window number. The
  // first form keeps previewing keys, so the signal has not ended or changed the first stage's
  // run.
  later.screenHost()->signalWindow(stage.windowNumber(), AutomationSignal::Key);
  settle();
  EXPECT_TRUE(form->keyPreview());
  pick("Blue");
  EXPECT_FALSE(form->keyPreview());
  EXPECT_EQ("Answer: blue\r\nScore: 3\r\nFeedback: Right, it is blue.", form->statusText());
}

// Unlike QPushButton::click, QTest::mouseClick sends real press and release events at the centre.
// A hidden button would not take them, hence the visibility assert first.
void clickButton(QPushButton* button) {
  ASSERT_TRUE(button->isVisible());
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  settle();
}

// The document's temporary folder cannot be made until the person has made
// room for it, whoever runs the program.
struct WriteAgainCase {
  Answer answer;
  bool runs;
};

// The automation temp folder is removed, and the startup temp folder is pointed at `later`, a path
// inside the test's temp directory that is not made. Writing the document therefore fails with
// "Path not found" until something creates the folder. The destructor removes the folder again.
class WriteAgain : public AutomationForms, public ::testing::WithParamInterface<WriteAgainCase> {
protected:
  WriteAgain() {
    removeAutomationTempFolder();
    // The folder is given with a trailing slash.
    startup.values().tempFolder = later + "/";
  }
  ~WriteAgain() override { removeAutomationTempFolder(); }
  test::StartupScope startup;
  std::string later = temp.file("later");
};

TEST_P(WriteAgain, ATryOutWhoseDocumentCannotBeWrittenIsOfferedAgain) {
  const WriteAgainCase& c = GetParam();
  QShowFrm stage;
  auto* form = shownOn(stage);
  ASSERT_TRUE(form);
  // Boxes shown while the screen was put on the stage are dropped, so shown().size() counts only
  // the write error.
  boxes.clear();
  boxes.expect("Error writing temporary file for automation question:\r\nPath not found", c.answer,
               [&] {
                 if (c.answer == Answer::Retry)
                   std::filesystem::create_directory(later);
               });
  clickButton(form->restartButton());
  ASSERT_EQ(1u, boxes.shown().size());
  EXPECT_EQ(Buttons::AbortRetryIgnore, boxes.last().buttons);
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ(2, boxes.last().defaultButton);
  if (c.runs) {
    EXPECT_TRUE(form->keyPreview());
    pick("Blue");
    EXPECT_EQ("Answer: blue\r\nScore: 3\r\nFeedback: Right, it is blue.", form->statusText());
  } else {
    EXPECT_FALSE(form->keyPreview());
    EXPECT_EQ("There was a problem:\r\n(76) Path not found", form->statusText());
    EXPECT_EQ("&Try out", fromQt(form->restartButton()->text()));
    EXPECT_FALSE(form->cancelButton()->isEnabled());
    EXPECT_TRUE(TaskWindow::openWindows().empty());
  }
}

// Only Retry, the one case that creates the folder, ends in a run.
INSTANTIATE_TEST_SUITE_P(EachAnswer, WriteAgain,
                         ::testing::Values(WriteAgainCase{Answer::Abort, false},
                                           WriteAgainCase{Answer::Retry, true},
                                           WriteAgainCase{Answer::Ignore, false}));

TEST_F(AutomationForms, ClosingTheStageOnARunningQuestionAsksFirst) {
  test::StandInOffice office;
  test::StandInKnobs knobs;
  knobs.closeFails = std::make_pair(1004, "Close method of Workbook class failed");
  office.install("EXL", knobs);
  test::AutomationSpec spec;
  spec.description = "Budget task";
  spec.type = "EXL";
  spec.server = "";
  spec.task = "workbook";
  auto book = test::addAutomationQuestion(set, spec);
  QShowFrm stage;
  stage.show();
  ASSERT_TRUE(stage.showScreen(*book, true));
  auto* form = dynamic_cast<NAUTOMFrm*>(stage.child.data());
  ASSERT_TRUE(form);
  clickButton(form->restartButton());
  ASSERT_TRUE(form->keyPreview());
  boxes.clear();
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::No);
  EXPECT_FALSE(stage.close());
  EXPECT_TRUE(stage.isVisible());
  EXPECT_TRUE(form->keyPreview());
  EXPECT_EQ(Buttons::YesNo, boxes.last().buttons);
  EXPECT_EQ(Icon::Question, boxes.last().icon);
  EXPECT_EQ(2, boxes.last().defaultButton);
  // Expectations queue in order: the leave question answered Yes, then the close-failure box,
  // whose text puts the code in brackets before the message.
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::Yes)
      .expect("Problem closing question down: \r\n(1004) Close method of Workbook class failed");
  EXPECT_TRUE(stage.close());
  EXPECT_FALSE(stage.isVisible());
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_EQ(Buttons::Ok, boxes.last().buttons);
  EXPECT_FALSE(book->isRunning());
}

// Passing false asks for the layout view, where the status box is replaced by a placeholder label.
// isVisibleTo is used because this stage is never shown.
TEST_F(AutomationForms, TheLayoutViewShowsThePlaceholder) {
  QShowFrm stage;
  ASSERT_TRUE(stage.showScreen(*screen, false));
  auto* form = dynamic_cast<NAUTOMFrm*>(stage.child.data());
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->statusPlaceholder()->isVisibleTo(form));
  EXPECT_EQ("<Status box and control buttons>", fromQt(form->statusPlaceholder()->text()));
  EXPECT_FALSE(form->statusBox()->isVisibleTo(form));
}

// Starting a try-out and then putting another screen on the same stage ends the run and closes its
// task window. No answer is recorded.
TEST_F(AutomationForms, HostingAnotherScreenStopsTheRun) {
  QShowFrm stage;
  auto* form = shownOn(stage);
  ASSERT_TRUE(form);
  form->restartButton()->click();
  ASSERT_TRUE(screen->isRunning());
  NMultipleChoice other;
  // The multiple-choice screen is given the same set as its parent before it is hosted.
  other.qParent = &set;
  ASSERT_TRUE(stage.showScreen(other, true));
  settle();
  EXPECT_FALSE(screen->isRunning());
  EXPECT_TRUE(TaskWindow::openWindows().empty());
  EXPECT_EQ("", screen->answer());
}

// The editor writes straight into the attached question. It keeps the last valid best-answer
// value, sets auto skip from the check box, and refuses to attach to a node of another kind with a
// message.
TEST_F(AutomationForms, TheEditorWritesOnlyWhileAttached) {
  auto* form = new NAUTOMFrm;
  ASSERT_TRUE(form->attach(*screen));
  form->fillEditingControls();
  EXPECT_EQ("Colour task document", fromQt(form->txtAutoDoc()->text()));
  form->txtBest()->setText("9");
  // setText does not emit textEdited, which Qt sends only for user edits, so the signal is emitted
  // by hand.
  emit form->txtBest()->textEdited("9");
  EXPECT_EQ(9, screen->bestAnswerValue());
  // "nine" is not a number, so the value stays 9.
  emit form->txtBest()->textEdited("nine");
  EXPECT_EQ(9, screen->bestAnswerValue());
  form->chkAutoSkip()->click();
  EXPECT_TRUE(screen->autoSkip());
  NMultipleChoice wrong;
  boxes.clear();
  EXPECT_FALSE(form->attach(wrong));
  EXPECT_EQ("Trying to configure with wrong node type", boxes.last().text);
  delete form;
}

// The form and its editing panel both accept drops. dropResource takes only the custom resource
// type whose payload is the jUID of a document in the set. On success it rebinds the question and
// shows the new document's description. Plain text and an unknown jUID are refused, and the
// current document is kept.
TEST_F(AutomationForms, ADroppedDocumentBecomesTheQuestions) {
  auto other = std::make_shared<RAutoDoc>();
  other->setDescription("Second document");
  set.addResource(other);
  auto* form = new NAUTOMFrm;
  ASSERT_TRUE(form->attach(*screen));
  EXPECT_TRUE(form->acceptDrops());
  EXPECT_TRUE(form->editingPanel()->acceptDrops());
  QMimeData data;
  data.setData("application/x-quenza-resource", QByteArray::fromStdString(other->jUID()));
  EXPECT_TRUE(form->dropResource(&data));
  EXPECT_EQ(other->jUID(), screen->autoDocjUID());
  EXPECT_EQ("Second document", fromQt(form->txtAutoDoc()->text()));
  // Anything else is not taken.
  QMimeData text;
  text.setText("hello");
  EXPECT_FALSE(form->dropResource(&text));
  QMimeData unknown;
  unknown.setData("application/x-quenza-resource", "QZ001NOSUCH");
  EXPECT_FALSE(form->dropResource(&unknown));
  EXPECT_EQ(other->jUID(), screen->autoDocjUID());
  delete form;
}

// A dialog attached to a resource of another class refuses it and names that class in the message.
TEST_F(AutomationForms, TheDocumentsDialog) {
  RErrorGeneric unknown;
  {
    RAUDOCFrm dialog;
    boxes.clear();
    EXPECT_FALSE(dialog.attach(unknown));
    EXPECT_EQ("Trying to configure with wrong resource type (RErrorGeneric)", boxes.last().text);
  }
  // A new document starts with type GEN, file type $$$, no data and a Load button. Save is
  // disabled until data is held.
  RAutoDoc doc;
  RAUDOCFrm dialog;
  ASSERT_TRUE(dialog.attach(doc));
  EXPECT_EQ("GEN", fromQt(dialog.txtType()->text()));
  EXPECT_EQ("$$$", fromQt(dialog.txtFileType()->text()));
  EXPECT_EQ("<No data>", fromQt(dialog.txtDataLen()->text()));
  EXPECT_EQ("&Load", fromQt(dialog.loadButton()->text()));
  EXPECT_FALSE(dialog.saveButton()->isEnabled());

  const std::string source = temp.file("sheet.xls");
  test::writeFileBytes(source, "12345");
  test::ScriptedDialogs dialogs;
  dialogs.choose(source);
  // The scripted file dialog picks a 5-byte file. The document remembers its path, the length
  // shows 5, the button becomes Re&load and Save is enabled.
  dialog.loadButton()->click();
  EXPECT_EQ(source, doc.rememberFilename);
  EXPECT_EQ("5", fromQt(dialog.txtDataLen()->text()));
  EXPECT_EQ("Re&load", fromQt(dialog.loadButton()->text()));
  EXPECT_TRUE(dialog.saveButton()->isEnabled());
  // nullopt cancels the dialog, so the save writes nothing. The second request still proposes the
  // loaded file's name.
  dialogs.choose(std::nullopt);
  dialog.saveButton()->click(); // cancelled: nothing
  ASSERT_EQ(2u, dialogs.requests().size());
  EXPECT_EQ(source, dialogs.requests()[1].fileName);

  boxes.clear();
  // The type check is case-sensitive: "exl" is refused here while "EXL" is accepted below.
  dialog.txtType()->setText("exl");
  dialog.okButton()->click();
  EXPECT_EQ("Invalid Automation Type", boxes.last().text);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  // A refused OK writes nothing, so the type stays GEN. The same holds after the bad file type.
  EXPECT_EQ("GEN", doc.automationType());
  dialog.txtType()->setText("EXL");
  dialog.txtFileType()->setText("../x");
  dialog.okButton()->click();
  EXPECT_EQ("Invalid File Type", boxes.last().text);
  EXPECT_EQ("GEN", doc.automationType());
  dialog.txtFileType()->setText("xls");
  dialog.txtDesc()->setText("Sheet");
  // Properties are written as {!NAME!value!}, which OK stores so that getProperty("INSTR") returns
  // "Fill it in".
  dialog.txtProperties()->setPlainText("{!INSTR!Fill it in!}");
  dialog.chkRefreshing()->setChecked(true);
  dialog.okButton()->click();
  EXPECT_EQ("EXL", doc.automationType());
  EXPECT_EQ("xls", doc.fileType());
  EXPECT_EQ("Sheet", doc.description());
  EXPECT_EQ("Fill it in", doc.getProperty("INSTR"));
  EXPECT_TRUE(doc.refreshing());
}

} // namespace
} // namespace qz
