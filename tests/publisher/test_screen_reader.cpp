// The Publisher's windows with a screen reader listening: entering a table
// or list names the row the keys act on, Escape closes the windows that only
// show something, and what changes is heard: the file tabs' name, what each
// command that moves no focus did, and a field that cannot be edited is read
// only.

#include "LearnerAttempts.h"

#include "model/core/QuestionSet.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/FindQisFrm.h"
#include "publisher/ui/LocationFrm.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "publisher/ui/publishing/CheckPubFrm.h"
#include "publisher/ui/publishing/PQFrame.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/CaseName.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScreenReader.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace qz {
namespace {

using test::activate;

class PublisherHeard : public ::testing::Test {
public:
  PublisherHeard() {
    installScreenForms();
    startup_.values().settingsFile = dir.file("settings.dat");
    setCommandLine("/r " + startup().settingsFile);
    locations().clear();
    removeSetting("Startup", "AddCare");
    test::TestSpec spec = test::threeScreenTest();
    spec.names = {"Ann Lee", "Bo Li"};
    EXPECT_TRUE(writeQuestionFile(*test::makeTest(spec), dir.file("week.ego"), true).ok());
    EXPECT_TRUE(test::writePublishedTest(dir.file("quiz.qis"), spec));
    test::takeTest(dir.file("quiz.qis"), "Ann Lee", {{1, 2, "1"}, {2, 0, "2"}});
    test::writeFileBytes(dir.file("names.txt"), "Cy Moss\r\nDi Park\r\n");
    writeSetting("Startup", "Locations", "1");
    writeSetting("Startup", "Location1", dir.path() + "/");
  }
  ~PublisherHeard() override {
    delete QShowFrm::current();
    locations().clear();
    setCommandLine("");
  }

  // The main window, active, with the keys on its tab bar.
  std::unique_ptr<BasePFrm> openWindow() {
    auto window = std::make_unique<BasePFrm>();
    window->resize(1000, 700);
    activate(*window);
    return window;
  }
  void closeWindow(std::unique_ptr<BasePFrm>& window) {
    boxes.answerAllWith(Answer::Yes);
    window->close();
    window.reset();
  }
  // The set loaded by Return in the Questions list.
  void loadSet(BasePFrm& window, const QString& file) {
    test::tabTo(*window.fileList(PublisherPage::Questions));
    test::arrowDownTo(*window.fileList(PublisherPage::Questions), file);
    test::typeKey(Qt::Key_Return);
    ASSERT_EQ(window.panels()->currentWidget(), window.questionPanel());
  }
  // A button of the question-set panel pressed by Space, the set loaded and
  // the button's tab turned to first.
  void pressOnSet(BasePFrm& window, int tab, PQFrame::ButtonIndex button) {
    loadSet(window, QStringLiteral("week.ego"));
    PQFrame& set = *window.questionPanel();
    turnTo(set, tab);
    test::tabTo(*set.publishButton(button));
    test::typeKey(Qt::Key_Space);
  }
  // The answer file loaded by Return in the Answers list (Yes to the
  // lock-out question).
  void loadAnswers(BasePFrm& window) {
    boxes.answer(Answer::Yes);
    test::tabTo(*window.publisherTab()->tabBar());
    while (window.publisherTab()->currentIndex() != int(PublisherPage::Answers))
      test::typeKey(Qt::Key_Right);
    test::tabTo(*window.fileList(PublisherPage::Answers));
    test::typeKey(Qt::Key_Return);
    ASSERT_EQ(window.panels()->currentWidget(), window.answerPanel());
  }
  // A tab of the question-set panel, turned by the arrows on its tab bar.
  void turnTo(PQFrame& set, int tab) {
    test::tabTo(*set.qTab()->tabBar());
    while (set.qTab()->currentIndex() != tab)
      test::typeKey(set.qTab()->currentIndex() < tab ? Qt::Key_Right : Qt::Key_Left);
  }

  test::RoleScope role{Role::Publish};
  test::AnswerDir dir;
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  test::StartupScope startup_;
  test::ScreenReader reader;
};

TEST_F(PublisherHeard, EnteringATableOrListNamesItsRow) {
  ASSERT_TRUE(reader.listening());
  struct Case {
    const char* name;
    // Shows the window and gives the view the keys go into.
    std::function<QAbstractItemView*(BasePFrm&)> view;
    std::string row;
  };
  FindQisFrm chooser;
  LocationFrm places;
  // A chooser opened in the test folder, and one of its views.
  const auto inChooser = [this](auto& window, auto view) {
    return [this, &window, view](BasePFrm&) -> QAbstractItemView* {
      window.goToFolder(dir.path() + "/");
      activate(window);
      return (window.*view)();
    };
  };
  const Case cases[] = {
      {"the Questions list",
       [](BasePFrm& window) { return window.fileList(PublisherPage::Questions); }, "week.ego"},
      {"the question grid",
       [this](BasePFrm& window) {
         loadSet(window, QStringLiteral("week.ego"));
         turnTo(*window.questionPanel(), PQFrame::ContentTab);
         return window.questionPanel()->aliveGrid();
       },
       " 1"},
      {"the names list",
       [this](BasePFrm& window) {
         loadSet(window, QStringLiteral("week.ego"));
         turnTo(*window.questionPanel(), PQFrame::PublishTab);
         return window.questionPanel()->namesList();
       },
       "Ann Lee"},
      {"the attempt grid",
       [this](BasePFrm& window) {
         loadAnswers(window);
         return window.answerFrame()->testGrid();
       },
       "1"},
      {"a test chooser's folders", inChooser(chooser, &FindQisFrm::folderList), ".."},
      {"a test chooser's files", inChooser(chooser, &FindQisFrm::fileGrid), "quiz.qis"},
      {"the Locations' folders", inChooser(places, &LocationFrm::folderList), ".."},
      {"the Locations' files", inChooser(places, &LocationFrm::fileGrid), "week.ego"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = openWindow();
    QAbstractItemView* view = c.view(*window);
    ASSERT_TRUE(view);
    reader.take();
    test::tabTo(*view);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(0u, reader.lastFocus().rfind("focus: " + c.row, 0)) << reader.lastFocus();
    chooser.hide();
    places.hide();
    closeWindow(window);
  }
}

TEST_F(PublisherHeard, EscapeClosesEachViewer) {
  auto window = openWindow();
  // Show Question, from the question menu the Menu key opens on the grid.
  loadSet(*window, QStringLiteral("week.ego"));
  PQFrame& set = *window->questionPanel();
  turnTo(set, PQFrame::ContentTab);
  test::tabTo(*set.aliveGrid());
  reader.take();
  test::typeKey(Qt::Key_Menu);
  ASSERT_EQ(QApplication::activePopupWidget(), set.questionMenu());
  EXPECT_EQ("focus: Show Question", reader.lastFocus());
  test::typeKey(Qt::Key_Return);
  QPointer<QShowFrm> preview = QShowFrm::current();
  ASSERT_TRUE(preview);
  activate(*preview);
  test::typeKey(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!preview || !preview->isVisible());

  // The graph popped out into a window of its own.
  activate(*window);
  loadAnswers(*window);
  PAFrame& answers = *window->answerFrame();
  test::tabTo(*answers.aTab()->tabBar());
  while (answers.aTab()->currentIndex() != 2)
    test::typeKey(Qt::Key_Right);
  test::tabTo(*answers.displayButton(PAFrame::PopOutButton));
  test::typeKey(Qt::Key_Space);
  QPointer<QWidget> graph = answers.graphWindow(dir.file("quiz.ans"));
  ASSERT_TRUE(graph);
  activate(*graph);
  test::typeKey(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!graph || !graph->isVisible());
  closeWindow(window);
}

TEST_F(PublisherHeard, WhatACommandDidIsHeard) {
  struct Case {
    const char* name;
    std::function<void(PublisherHeard&, BasePFrm&)> command;
    std::function<std::string(PublisherHeard&)> heard;
  };
  const Case cases[] = {
      {"a set loaded",
       [](PublisherHeard& t, BasePFrm& window) { t.loadSet(window, QStringLiteral("week.ego")); },
       [](PublisherHeard&) { return std::string("announced: Question set: Demonstration test"); }},
      {"an answer file loaded", [](PublisherHeard& t, BasePFrm& window) { t.loadAnswers(window); },
       [](PublisherHeard&) {
         return std::string("announced: Answer file details (Demonstration test)");
       }},
      {"a test published",
       [](PublisherHeard& t, BasePFrm& window) {
         t.modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& dialog) {
           static_cast<CheckPubFrm&>(dialog).okButton()->click();
           return dialog.result();
         });
         t.dialogs.choose(t.dir.file("week.qis"));
         t.pressOnSet(window, PQFrame::PublishTab, PQFrame::PublishButton);
       },
       [](PublisherHeard& t) { return "announced: Published: " + t.dir.file("week.qis"); }},
      {"a filter exported",
       [](PublisherHeard& t, BasePFrm& window) {
         t.boxes.input("Week one");
         t.dialogs.choose(t.dir.file("week.txt"));
         t.pressOnSet(window, PQFrame::ContentTab, PQFrame::ExportFilter);
       },
       [](PublisherHeard& t) { return "announced: Filter exported: " + t.dir.file("week.txt"); }},
      {"names imported",
       [](PublisherHeard& t, BasePFrm& window) {
         t.dialogs.choose(t.dir.file("names.txt"));
         t.pressOnSet(window, PQFrame::PublishTab, PQFrame::ImportNames);
       },
       [](PublisherHeard&) { return std::string("announced: Names imported: 2"); }},
      {"a test served",
       [](PublisherHeard& t, BasePFrm& window) {
         window.questionService().testListener().setLocalPort(0);
         window.questionService().webListener().setLocalPort(0);
         test::typeKey(Qt::Key_F, Qt::AltModifier);
         test::typeKey(Qt::Key_I); // Internet Mode
         ASSERT_TRUE(window.questionService().serving());
         const std::string path = t.dir.file("quiz.qis");
         window.chooseServedTest = [path](const std::string&) { return path; };
         test::typeKey(Qt::Key_I, Qt::AltModifier);
         test::typeKey(Qt::Key_P); // Put a Test on the Internet...
       },
       [](PublisherHeard&) {
         return std::string("announced: On the Internet: Demonstration test");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = openWindow();
    reader.take();
    c.command(*this, *window);
    EXPECT_TRUE(reader.heard(c.heard(*this))) << testing::PrintToString(reader.take());
    if (window->questionService().serving() &&
        window->questionService().activeTests().highest() > 0)
      window->endIPTest(window->questionService().activeTests().entry(1).code);
    closeWindow(window);
  }
}

// The file tabs are named by the current one, heard again when it changes,
// and Tab reaches them first; a field that shows a value without taking one
// is read only, and a locked field becomes editable again with the next set.
TEST_F(PublisherHeard, TheFileTabsAndTheFieldsThatCannotBeEdited) {
  auto window = openWindow();
  test::tabTo(*window->publisherTab()->tabBar());
  reader.take();
  test::typeKey(Qt::Key_Right);
  EXPECT_TRUE(reader.heard("name: Tests"));

  const auto editable = [](QWidget* field) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    EXPECT_TRUE(face);
    const QAccessible::State state = face ? face->state() : QAccessible::State();
    EXPECT_NE(state.editable, state.readOnly);
    return state.editable && !state.readOnly;
  };
  test::tabTo(*window->fileList(PublisherPage::Tests));
  test::arrowDownTo(*window->fileList(PublisherPage::Tests), QStringLiteral("quiz.qis"));
  test::typeKey(Qt::Key_Return);
  PQFrame& panel = *window->questionPanel();
  // Tab goes down the file tabs' column before the panel beside it.
  test::tabTo(*window->publisherTab()->tabBar(), false);
  for (QWidget* next : {static_cast<QWidget*>(window->fileList(PublisherPage::Tests)),
                        static_cast<QWidget*>(window->refreshButton(PublisherPage::Tests)),
                        static_cast<QWidget*>(panel.headerText(PanelText::Name))}) {
    test::typeKey(Qt::Key_Tab);
    EXPECT_EQ(next, QApplication::focusWidget());
  }
  EXPECT_FALSE(editable(panel.headerText(PanelText::Name))); // a published test is locked
  EXPECT_FALSE(editable(panel.headerText(PanelText::Marks)));
  test::tabTo(*window->publisherTab()->tabBar(), false);
  test::typeKey(Qt::Key_Left);
  loadSet(*window, QStringLiteral("week.ego"));
  EXPECT_TRUE(editable(panel.headerText(PanelText::Name)));
  EXPECT_FALSE(editable(panel.headerText(PanelText::LowestScore)));
  closeWindow(window);
}

} // namespace
} // namespace qz
