// A teacher's first hour by the keyboard alone: every key goes to the
// control that has the focus, as a person without a mouse works. The
// examples become a Location, a set is loaded and one of its questions shown
// from the Question menu, the set is published for two typed names, and the
// answers come back as a report exported to a CSV file and a popped-out graph.

#include "LearnerAttempts.h"

#include "model/core/QuestionSet.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "publisher/core/QuestionMenu.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/LocationFrm.h"
#include "publisher/ui/analysis/AttemptGridModel.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "publisher/ui/analysis/ReportFrm.h"
#include "publisher/ui/publishing/CheckPubFrm.h"
#include "publisher/ui/publishing/PQFrame.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace qz {
namespace {

namespace fs = std::filesystem;

void settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

class KeyboardFirstHour : public ::testing::Test {
protected:
  KeyboardFirstHour() {
    installScreenForms();
    startup_.values().settingsFile = dir.file("settings.dat");
    setCommandLine("/r " + startup().settingsFile);
    locations().clear();
    removeSetting("Startup", "AddCare");
    const char* source = std::getenv("QZ_SOURCE_DIR");
    EXPECT_TRUE(source);
    fs::create_directory(dir.file("examples"));
    fs::create_directory(dir.file("tests"));
    for (const auto& entry : fs::directory_iterator(fs::path(source ? source : ".") / "examples"))
      if (entry.path().extension() == ".ego")
        fs::copy_file(entry.path(), dir.file("examples/" + entry.path().filename().string()));
    // Add/Remove Locations opens in the folder that holds the examples.
    writeSetting("Startup", "Dir", dir.path() + "/");
  }
  ~KeyboardFirstHour() override {
    delete QShowFrm::current();
    locations().clear();
    removeSetting("Startup", "Dir");
    setCommandLine("");
  }

  test::RoleScope role{Role::Publish};
  test::AnswerDir dir; // answers are saved there without asking where
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  test::StartupScope startup_;
};

TEST_F(KeyboardFirstHour, EveryStepByKeys) {
  BasePFrm window;
  window.resize(1000, 700);
  window.show();
  window.activateWindow();
  settle();

  // 1. File > Add/Remove Locations: into the examples folder, Add This
  // Folder, Finish.
  modal.on(QStringLiteral("LocationFrm"), [this](QDialog& dialog) {
    auto& places = static_cast<LocationFrm&>(dialog);
    dialog.activateWindow();
    settle();
    test::tabTo(*places.folderList());
    test::arrowDownTo(*places.folderList(), QStringLiteral("examples"));
    test::typeKey(Qt::Key_Return);
    EXPECT_EQ(places.folder(), dir.file("examples") + "/");
    // The list, still focused, says which folder it now lists.
    EXPECT_EQ(QApplication::focusWidget(), places.folderList());
    EXPECT_TRUE(places.folderList()->accessibleName().endsWith(QStringLiteral("/examples/")))
        << places.folderList()->accessibleName().toStdString();
    EXPECT_EQ(places.folderList()->currentRow(), 0);
    test::tabTo(*places.addButton());
    test::typeKey(Qt::Key_Space);
    test::tabTo(*places.finishButton());
    test::typeKey(Qt::Key_Return);
    return dialog.result();
  });
  test::typeKey(Qt::Key_F, Qt::AltModifier);
  test::typeKey(Qt::Key_L);
  ASSERT_EQ(locations().count(), 1);
  EXPECT_EQ(window.fileList(PublisherPage::Questions)->model()->rowCount(), 5);

  // 2. Load a set from the Questions list, and show its second question from
  // the Question menu, opened by the Menu key on the Content tab's grid.
  test::tabTo(*window.fileList(PublisherPage::Questions));
  test::arrowDownTo(*window.fileList(PublisherPage::Questions),
                    QStringLiteral("multiple-choice.ego"));
  test::typeKey(Qt::Key_Return);
  PQFrame& set = *window.questionPanel();
  ASSERT_EQ(window.panels()->currentWidget(), &set);
  test::tabTo(*set.qTab()->tabBar());
  test::typeKey(Qt::Key_Right);
  ASSERT_EQ(set.qTab()->currentIndex(), PQFrame::ContentTab);
  test::tabTo(*set.aliveGrid());
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Menu);
  ASSERT_EQ(QApplication::activePopupWidget(), set.questionMenu());
  // The menu opens with its first item, Show Question, current.
  ASSERT_TRUE(set.questionMenu()->activeAction());
  EXPECT_EQ(set.questionMenu()->activeAction()->text(), QStringLiteral("Show Question"));
  test::typeKey(Qt::Key_Return);
  settle();
  ASSERT_TRUE(QShowFrm::current());
  ASSERT_TRUE(window.documents().loadedSet);
  EXPECT_EQ(QShowFrm::current()->nParent, window.documents().loadedSet->nodes.item(2).get());
  // The window manager's Alt+Tab goes back to the main window.
  window.activateWindow();
  settle();

  // 3. On the Publish tab, two names typed in, each added by Return; then
  // Publish..., OK in the confirmation and the name typed in the save dialog.
  test::tabTo(*set.qTab()->tabBar(), false);
  test::typeKey(Qt::Key_Right);
  ASSERT_EQ(set.qTab()->currentIndex(), PQFrame::PublishTab);
  test::tabTo(*set.nameEntry());
  for (const char* name : {"Ann Lee", "Bo Diaz"}) {
    test::typeText(QString::fromLatin1(name));
    test::typeKey(Qt::Key_Return);
  }
  EXPECT_EQ(set.names(), (std::vector<std::string>{"Ann Lee", "Bo Diaz"}));
  test::tabTo(*set.useNamesCheck());
  EXPECT_TRUE(set.useNamesCheck()->isChecked());
  test::tabTo(*set.publishButton(PQFrame::PublishButton));
  modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& dialog) {
    auto& confirmation = static_cast<CheckPubFrm&>(dialog);
    dialog.activateWindow();
    settle();
    test::tabTo(*confirmation.okButton());
    test::typeKey(Qt::Key_Return);
    return dialog.result();
  });
  const std::string test = dir.file("tests/multiple-choice.qis");
  dialogs.choose(test);
  test::typeKey(Qt::Key_Space);
  ASSERT_TRUE(fs::exists(test));

  // 4. Two learners take it; on the Answers tab, Refresh and the answer
  // file opened by Return (Yes to the lock-out question).
  test::takeTest(test, "Ann Lee", {{1, 2, "right"}, {2, 0, "wrong"}});
  test::takeTest(test, "Bo Diaz", {{1, 0, "wrong"}});
  test::tabTo(*window.publisherTab()->tabBar());
  test::typeKey(Qt::Key_Right);
  test::typeKey(Qt::Key_Right);
  ASSERT_EQ(window.publisherTab()->currentIndex(), int(PublisherPage::Answers));
  test::tabTo(*window.refreshButton(PublisherPage::Answers));
  test::typeKey(Qt::Key_Space);
  QTableView* answers = window.fileList(PublisherPage::Answers);
  test::tabTo(*answers, false);
  test::arrowDownTo(*answers, QStringLiteral("multiple-choice.ans"));
  boxes.answer(Answer::Yes);
  test::typeKey(Qt::Key_Return);
  PAFrame& panel = *window.answerFrame();
  ASSERT_EQ(window.panels()->currentWidget(), window.answerPanel());
  EXPECT_EQ(panel.testGridModel()->rowCount(), 2);

  // 5. From the attempt grid Tab reaches Report...; the report goes to a CSV
  // file.
  const std::string csv = dir.file("tests/report.csv");
  modal.on(QStringLiteral("ReportFrm"), [&csv](QDialog& dialog) {
    auto& report = static_cast<ReportFrm&>(dialog);
    dialog.activateWindow();
    settle();
    test::tabTo(*report.destinationOption(ReportDestination::Printer));
    test::typeKey(Qt::Key_Down);
    EXPECT_TRUE(report.destinationOption(ReportDestination::Csv)->isChecked());
    // Tab passes the preview on its way to the buttons.
    test::tabTo(*report.reportGrid());
    test::typeKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), report.outputButton(0));
    EXPECT_EQ(report.outputButton(0)->text(), QStringLiteral("Export..."));
    test::typeKey(Qt::Key_Return);
    test::tabTo(*report.outputButton(2));
    test::typeKey(Qt::Key_Return);
    return dialog.result();
  });
  dialogs.choose(csv);
  test::tabTo(*panel.testGrid());
  test::typeKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), panel.displayButton(PAFrame::ReportButton));
  test::typeKey(Qt::Key_Space);
  EXPECT_TRUE(test::readFileBytes(csv).find("Ann Lee") != std::string::npos);

  // 6. Ctrl+Tab twice to the Graph tab, and its graph popped out into a
  // window of its own.
  test::typeKey(Qt::Key_Tab, Qt::ControlModifier);
  test::typeKey(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(panel.aTab()->currentIndex(), 2);
  test::tabTo(*panel.displayButton(PAFrame::PopOutButton));
  test::typeKey(Qt::Key_Space);
  QWidget* graph = panel.graphWindow(dir.file("tests/multiple-choice.ans"));
  ASSERT_TRUE(graph);
  EXPECT_TRUE(graph->isVisible());
}

// Each right-click menu opens by the Menu key and by Shift+F10 on the
// current row (or question column) of its grid, as a right-click there does.
TEST_F(KeyboardFirstHour, EveryQuestionMenuOpensByKeysAtTheCurrentRow) {
  const std::string test = dir.file("tests/quiz.qis");
  ASSERT_TRUE(test::writePublishedTest(test, test::threeScreenTest()));
  test::takeTest(test, "Ann Lee", {{1, 2, "right"}, {2, 0, "wrong"}, {3, 1, "half"}});
  test::takeTest(test, "Bo Diaz", {{1, 0, "wrong"}});
  BasePFrm window;
  window.resize(1000, 700);
  window.show();
  window.activateWindow();
  settle();

  // With the menu open by each key in turn, `names` checks what it names.
  const auto opensByBothKeys = [](QMenu* menu, const std::function<void()>& names) {
    for (const auto& [key, held] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
      SCOPED_TRACE(key == Qt::Key_Menu ? "the Menu key" : "Shift+F10");
      test::typeKey(key, held);
      ASSERT_EQ(QApplication::activePopupWidget(), menu);
      names();
      test::typeKey(Qt::Key_Escape);
      ASSERT_FALSE(QApplication::activePopupWidget());
    }
  };

  window.loadFile(dir.file("examples/multiple-choice.ego"));
  PQFrame& set = *window.questionPanel();
  test::tabTo(*set.qTab()->tabBar());
  test::typeKey(Qt::Key_Right);
  test::tabTo(*set.aliveGrid());
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Down);
  opensByBothKeys(set.questionMenu(), [&set] {
    EXPECT_EQ(set.questionMenuState().tag, "Active3");
    EXPECT_EQ(set.selectedRows(), (GridRows{2, 2}));
  });

  window.loadFile(dir.file("tests/quiz.ans"));
  PAFrame& answers = *window.answerFrame();
  test::tabTo(*answers.testGrid());
  for (int column = 0; column < ColRank + 2; ++column)
    test::typeKey(Qt::Key_Right);
  opensByBothKeys(answers.questionMenu(),
                  [&answers] { EXPECT_EQ(answers.questionMenuTag(), "2"); });

  test::tabTo(*answers.aTab()->tabBar(), false);
  test::typeKey(Qt::Key_Right);
  test::tabTo(*answers.studentCombo());
  test::typeKey(Qt::Key_Down);
  test::tabTo(*answers.studentGrid());
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Down);
  opensByBothKeys(answers.questionMenu(),
                  [&answers] { EXPECT_EQ(answers.questionMenuTag(), "3"); });
}

} // namespace
} // namespace qz
