// Every window of both programs as a screen reader walks it: each control
// that takes the focus has a name, and no sibling that also takes the focus
// shares it. The windows are shown in the states a learner or a teacher meets
// them in (each page of a tab control, each kind of screen, each panel).

#include "model/core/QuestionFileCodec.h"
#include "model/ui/AnsFail.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/NHOTS1Frm.h"
#include "platform/ui/TaskWindow.h"
#include "platform/ui/WidgetMessageService.h"
#include "publisher/core/publishing/PublishConfirmation.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/FindQisFrm.h"
#include "publisher/ui/LocationFrm.h"
#include "publisher/ui/StagePreview.h"
#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/PAAFrame.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "publisher/ui/internet/IPDoctorFrm.h"
#include "publisher/ui/internet/IPTestFrm.h"
#include "publisher/ui/internet/NetConfFrm.h"
#include "publisher/ui/publishing/CheckPubFrm.h"
#include "publisher/ui/publishing/FindFltFrm.h"
#include "publisher/ui/publishing/PQFrame.h"
#include "receiver/ui/FinalFrm.h"
#include "receiver/ui/TakeTest.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"
#include "shell/ui/AboutFrm.h"
#include "shell/ui/BugsForm.h"
#include "shell/ui/HelpFrm.h"
#include "shell/ui/ProgressFrm.h"
#include "stage/ui/FeedbackFrm.h"
#include "tests/publisher/LearnerAttempts.h"
#include "tests/receiver/ReceiverRun.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/gui/AccessibleNames.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/KindsTest.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <filesystem>

namespace qz {
namespace {

using test::ReceiverRun;

// Shows the window as it stands and reports what the walk finds, by Tab
// and by the accessibility tree. A window with controls must show some, or
// the walk proves nothing.
void expectNamed(QWidget& window, const std::string& state, bool hasControls = true) {
  // Showing, activating and processing events lets focus and layout settle before the walk.
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  // The tree first, with the focus where the state left it.
  const test::FocusNames found = test::focusNames(window);
  // Windows with nothing to focus, such as feedback and progress, pass false, so an empty walk is
  // not counted as a fault.
  if (hasControls) {
    EXPECT_GT(found.controls, 0) << state << ": the walk reached no control";
  }
  // Faults from the accessibility tree are reported first, then those from walking by Tab; both
  // carry the state name for reading failures.
  for (const std::string& fault : found.faults)
    ADD_FAILURE() << state << ": " << fault;
  for (const std::string& fault : test::tabFaults(window))
    ADD_FAILURE() << state << ": " << fault;
}

// What a screen reader hears of the map's marks, top to bottom; every cell
// of a row is heard, and tells the whole row in its description.
std::vector<std::string> heardMarks(QTableWidget& map) {
  std::vector<std::string> marks;
  // The map must expose a table interface; without one, no cell can be reached, so the function
  // fails early and returns no marks.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&map);
  QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
  if (!table) {
    ADD_FAILURE() << "the map is no table to assistive technology";
    return marks;
  }
  for (int r = 0; r < table->rowCount(); ++r) {
    for (int c = 0; c < table->columnCount(); ++c) {
      QAccessibleInterface* cell = table->cellAt(r, c);
      EXPECT_TRUE(cell && !cell->text(QAccessible::Name).isEmpty()) << r << ", " << c;
      EXPECT_TRUE(cell && !cell->text(QAccessible::Description).isEmpty()) << r << ", " << c;
    }
    // The description, cut short in its narrow column, is whole in its
    // tooltip and in what is heard.
    const QString description = map.item(r, 3)->text();
    EXPECT_EQ(description, map.item(r, 3)->toolTip()) << r;
    QAccessibleInterface* text = table->cellAt(r, 3);
    EXPECT_TRUE(text && text->text(QAccessible::Description).contains(description)) << r;
    QAccessibleInterface* mark = table->cellAt(r, 2);
    marks.push_back(mark ? mark->text(QAccessible::Name).toStdString() : std::string());
  }
  return marks;
}

// Five rounds let events posted by handlers during earlier rounds also run before the test checks
// anything.
void settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

class AccessibleNames : public ::testing::Test {
protected:
  // Clears Startup settings so that a source, address or name left by another run cannot change
  // which logon page appears.
  AccessibleNames() {
    for (const char* key : {"SourcePath", "SourceIP", "Name"})
      removeSetting("Startup", key);
  }
  // Deletes open task windows and resets the analysis port and the command line, which some tests
  // change.
  ~AccessibleNames() override {
    for (TaskWindow* w : TaskWindow::openWindows())
      delete w;
    removeSetting("Startup", "AnalysisPort");
    setCommandLine("");
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::TestFolder folder;
  test::StartupScope startup_;
};

TEST_F(AccessibleNames, TheReceiversSources) {
  test::RoleScope role{Role::Receiver};
  ReceiverRun run(modal, "");
  ASSERT_TRUE(run.started);
  LogonFrm& logon = *run.logon();
  logon.finishLoad();
  for (const SourceFrame source :
       {SourceFrame::Network, SourceFrame::Internet, SourceFrame::Code}) {
    // Each source frame is chosen and walked in turn, because each shows different controls.
    logon.chooseSource(source);
    expectNamed(*run.stage(), "logon, source " + std::to_string(int(source)));
  }
  for (int page = 1; page <= 2; ++page) {
    logon.logonTab()->setCurrentIndex(page);
    expectNamed(*run.stage(), "logon, page " + std::to_string(page) + " without a test");
  }
  // A test without names: the name box.
  ASSERT_TRUE(test::writePublishedTest(folder.file("maths.qis"), test::arithmeticCheck()));
  logon.logonTab()->setCurrentIndex(0);
  logon.chooseSource(SourceFrame::Network);
  logon.fileText()->setText(toQt(folder.path()));
  logon.connectClicked();
  logon.testListClicked(0);
  // Clicking the first test moves the logon to page 2.
  ASSERT_EQ(2, logon.logonTab()->currentIndex());
  ASSERT_TRUE(logon.nameText()->isVisible());
  expectNamed(*run.stage(), "logon, the name box");
}

// The problem page over the logon: its text and the one button that leads on.
TEST_F(AccessibleNames, TheReceiversProblemPage) {
  test::RoleScope role{Role::Receiver};
  const std::string empty = folder.file("empty");
  std::filesystem::create_directories(empty);
  // A source folder holding no tests makes the logon show its problem page.
  ReceiverRun run(modal, "/c p:" + empty);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.logon()->problemFrame()->isVisible());
  expectNamed(*run.stage(), "logon, a problem");
}

TEST_F(AccessibleNames, EveryReceiverWindow) {
  test::RoleScope role{Role::Receiver};
  test::KindsTestSpec spec = test::kindsTest();
  // One try and every feedback option turned on make the later review show both feedback and
  // scored marks.
  spec.test.tries = 1;
  spec.test.feedbackEach = true;
  spec.test.feedbackFinal = true;
  spec.test.feedbackReview = true;
  spec.test.allowJump = true;
  spec.test.names = {"Ann Lee", "Bo Li"};
  ASSERT_TRUE(test::writeKindsTest(folder.file("kinds.qis"), spec));

  ReceiverRun run(modal, "/c p:" + folder.path());
  ASSERT_TRUE(run.started);
  LogonFrm& logon = *run.logon();
  QWidget& stage = *run.stage();
  logon.finishLoad();
  // With the source given on the command line, the logon opens on page 1, the list of tests.
  ASSERT_EQ(1, logon.logonTab()->currentIndex());
  expectNamed(stage, "logon, the tests");
  logon.logonTab()->setCurrentIndex(0);
  expectNamed(stage, "logon, a source set by the teacher");
  logon.logonTab()->setCurrentIndex(1);
  logon.testListClicked(0);
  ASSERT_EQ(2, logon.logonTab()->currentIndex());
  expectNamed(stage, "logon, the names");
  logon.nameList()->setCurrentRow(0);

  // When the TakeTest dialog opens, the handler walks it, presses OK and returns 1 as the dialog's
  // result.
  modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
    expectNamed(d, "take-test dialog");
    static_cast<TakeTest&>(d).okButton()->click();
    return 1;
  });
  logon.beginButton()->click();
  // Runs deletions queued by starting the test before the panel is fetched.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);

  // Each kind of screen on the stage, beside the player panel; the keys rest
  // on the screen's first answer, heard by its text.
  expectNamed(stage, "a multiple-choice screen");
  ASSERT_TRUE(stage.focusWidget());
  // The focus starts on the screen's first answer, which is heard by its text.
  EXPECT_EQ("Lyon", stage.focusWidget()->accessibleName().toStdString());
  // Choosing an answer opens the feedback popup because feedback is given after each screen.
  run.choose("Paris");
  FeedbackFrm* popup = FeedbackFrm::loaded();
  ASSERT_TRUE(popup);
  expectNamed(*popup, "feedback", false);
  QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(popup);
  ASSERT_TRUE(alert);
  // The popup must be heard as an alert named Feedback, with its description equal to the feedback
  // text.
  EXPECT_EQ(QAccessible::AlertMessage, alert->role());
  EXPECT_EQ("Feedback", alert->text(QAccessible::Name).toStdString());
  EXPECT_EQ(popup->feedback()->text(), alert->text(QAccessible::Description));
  FeedbackFrm::unload();
  test::click(*panel->forwardButton());
  expectNamed(stage, "a user alert");
  // Space on the user alert moves on; the check that follows expects screen 3.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(run.stage()->child.data(), &space);
  settle();
  ASSERT_EQ(3, panel->flow().currentNode());
  expectNamed(stage, "a multiple-response screen");
  // Bookmarking and moving on leaves screen 3 bookmarked and unanswered, which is the third mark
  // heard below.
  test::click(*panel->bookmarkButton()); // bookmarked, and left unanswered
  test::click(*panel->forwardButton());
  ASSERT_EQ(4, panel->flow().currentNode());
  expectNamed(stage, "a hot-spot screen");
  EXPECT_EQ((std::vector<std::string>{"Answered", "No answer needed", "Skipped, bookmarked",
                                      "Shown now"}),
            heardMarks(*panel->qGrid()));
  auto* spots = dynamic_cast<NHOTS1Frm*>(run.stage()->child.data());
  ASSERT_TRUE(spots);
  test::click(*spots->realRegion(2)); // the circle, a wrong answer
  FeedbackFrm::unload();

  // The final window, before and after the analysis server's reply.
  setCommandLine("/host 127.0.0.1");
  resetStartup();
  // The server's reply is URL-encoded and holds two lines separated by CR LF.
  const std::string body = urlEncode("https://results.example/a1\r\nWell done.");
  clock.pauseInRealTime(true);
  test::LoopbackPeer server(test::LoopbackPeer::httpOk(body));
  // The analysis port points the final window at the loopback server started on the line before.
  writeSetting("Startup", "AnalysisPort", std::to_string(server.port()));
  // When the final window opens, it is walked before and after submit, and its OK is pressed.
  modal.on(QStringLiteral("FinalFrm"), [](QDialog& d) {
    auto& window = static_cast<FinalFrm&>(d);
    expectNamed(window, "the final window");
    window.submit();
    expectNamed(window, "the final window's further analysis");
    test::click(*window.analysisOkButton());
    return 1;
  });
  // Answers Yes to every box the end of the test raises.
  boxes.answerAllWith(Answer::Yes);
  test::click(*panel->endButton());
  ASSERT_TRUE(currentQuestionSet()->secured());
  // The review, with its feedback and marks, screen by screen.
  for (int screen = 1; screen <= 4; ++screen) {
    SCOPED_TRACE(screen);
    // clickMap takes a zero-based row, while the flow counts screens from 1.
    panel->clickMap(screen - 1);
    settle();
    ASSERT_EQ(screen, panel->flow().currentNode());
    expectNamed(stage, "review of screen " + std::to_string(screen));
    FeedbackFrm::unload();
  }
  // The review tells how each answer scored.
  EXPECT_EQ((std::vector<std::string>{"Answered, right", "No answer needed", "Skipped, bookmarked",
                                      "Shown now, wrong"}),
            heardMarks(*panel->qGrid()));
  // Drops the scripted Yes answers so they cannot answer boxes later in the test.
  boxes.clear();

  AnsFail answerFile;
  expectNamed(answerFile, "the answer file dialog");
}

TEST_F(AccessibleNames, TheReceiversAutomationQuestionAndTaskWindow) {
  test::RoleScope role{Role::Receiver};
  test::AutomationSpec automation;
  automation.task = test::skyTask();
  ASSERT_TRUE(
      test::writeAutomationTest(folder.file("task.qis"), test::threeScreenTest(), automation));
  // The /i n: option supplies the learner's name, so no name needs to be chosen.
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Ann Lee");
  run.takeOnlyTest(modal);
  auto* form = dynamic_cast<NAUTOMFrm*>(run.stage()->child.data());
  ASSERT_TRUE(form);
  expectNamed(*run.stage(), "an automation question");
  // Restart opens the task window, which the next checks expect to be the only one open.
  form->restartButton()->click();
  settle();
  expectNamed(*run.stage(), "a running automation question");
  ASSERT_EQ(1u, TaskWindow::openWindows().size());
  expectNamed(*TaskWindow::openWindows()[0], "the task window");
}

// The boxes of both programs as the platform shows them: walked while they
// wait, then answered by Return.
TEST_F(AccessibleNames, TheBoxes) {
  WidgetMessageService service;
  int walked = 0;
  // show and input block in their own event loop, so the walk is queued with a zero timer that
  // fires once the box is waiting. state is copied into the queued lambda because this outer
  // lambda returns before the timer fires.
  const auto walkTheBoxSoon = [&walked](const std::string& state) {
    QTimer::singleShot(0, [&walked, state] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_TRUE(box) << state << " is not shown";
      expectNamed(*box, state);
      ++walked;
      // Return presses the default button: Yes in the question box, and OK in the input box, which
      // keeps the text already filled in.
      test::typeKey(Qt::Key_Return);
    });
  };
  walkTheBoxSoon("a question box");
  EXPECT_EQ(Answer::Yes, service.show(MessageRequest{"Really remove location /srv/tests/?",
                                                     Buttons::YesNo, Icon::Question, "", 1}));
  walkTheBoxSoon("an input box");
  EXPECT_EQ(std::optional<std::string>("\\\\SERVER\\TESTS"),
            service.input(
                InputRequest{"Enter a network path to try.", "Network Path", "\\\\SERVER\\TESTS"}));
  // A count of two proves that both queued walks ran and were not skipped.
  EXPECT_EQ(2, walked);
}

TEST_F(AccessibleNames, TheSharedWindows) {
  // The about, help and progress windows are shared, so each is walked under both roles.
  for (const Role role : {Role::Receiver, Role::Publish}) {
    test::RoleScope scope{role};
    AboutFrm about;
    expectNamed(about, "about");
    HelpFrm help;
    expectNamed(help, "help");
    ProgressFrm progress;
    expectNamed(progress, "progress", false);
  }
  // The debug window is loaded as one shared instance and must be shut down explicitly afterwards.
  BugsForm& bugs = BugsForm::load();
  expectNamed(bugs, "debug window");
  BugsForm::shutDown();
}

TEST_F(AccessibleNames, EveryPublisherWindow) {
  test::RoleScope role{Role::Publish};
  installScreenForms();
  startup_.values().settingsFile = folder.file("settings.dat");
  // The command line points the publisher at a settings file inside the test folder.
  setCommandLine("/r " + startup().settingsFile);
  locations().clear();
  // A question set, a published test with names and its answers, in a
  // remembered folder so that every list has files.
  test::TestSpec spec = test::threeScreenTest();
  spec.names = {"Ann Lee", "Bo Li"};
  ASSERT_TRUE(writeQuestionFile(*test::makeTest(spec), folder.file("week.ego"), true).ok());
  ASSERT_TRUE(test::writePublishedTest(folder.file("quiz.qis"), spec));
  test::takeTest(folder.file("quiz.qis"), "Ann Lee", {{1, 2, "1"}, {2, 0, "2"}});
  test::takeTest(folder.file("quiz.qis"), "Bo Li", {{1, 0, "3"}});
  // One remembered location, the test folder, fills every file list the publisher shows.
  writeSetting("Startup", "Locations", "1");
  writeSetting("Startup", "Location1", folder.path() + "/");
  {
    BasePFrm window;
    // Each tab of the welcome panel is walked in turn.
    for (int page = 0; page < window.publisherTab()->count(); ++page) {
      window.publisherTab()->setCurrentIndex(page);
      expectNamed(window, "the welcome, tab " + std::to_string(page));
    }
    window.loadFile(folder.file("week.ego"));
    for (int tab = 0; tab < window.questionPanel()->qTab()->count(); ++tab) {
      window.questionPanel()->qTab()->setCurrentIndex(tab);
      expectNamed(window, "a question set, page " + std::to_string(tab));
    }
    // File > Show Answers and Show Question Sets by their keys leave the keys
    // on the list they show, never on a panel that has given way.
    for (const auto& [key, page] : {std::pair{Qt::Key_A, PublisherPage::Answers},
                                    std::pair{Qt::Key_Q, PublisherPage::Questions}}) {
      // Focus starts in a panel field. Alt+F opens the File menu, and the letter key picks the
      // command.
      window.questionPanel()->headerText(PanelText::Name)->setFocus();
      test::typeKey(Qt::Key_F, Qt::AltModifier);
      test::typeKey(key);
      EXPECT_EQ(QApplication::focusWidget(), window.fileList(page));
      expectNamed(window, "after File > Show, page " + std::to_string(int(page)));
    }
    // Loading an answer file switches the window to the answer panel.
    window.loadFile(folder.file("quiz.ans"));
    ASSERT_EQ(window.answerPanel(), window.panels()->currentWidget());
    PAFrame& answers = *window.answerFrame();
    for (int tab = 0; tab < answers.aTab()->count(); ++tab) {
      answers.aTab()->setCurrentIndex(tab);
      expectNamed(window, "answers, page " + std::to_string(tab));
    }
    // Returning 0 closes the report as soon as it has been walked.
    modal.on(QStringLiteral("ReportFrm"), [](QDialog& d) {
      expectNamed(d, "the report");
      return 0;
    });
    answers.displayButton(PAFrame::ReportButton)->click();
    // Switching once shows the merging panel, and switching again goes back.
    window.switchAnswerPanels();
    ASSERT_EQ(window.mergingFrame(), window.panels()->currentWidget());
    expectNamed(window, "advanced handling of answer files");
    window.switchAnswerPanels();

    IPDoctorFrm doctor(window.questionService());
    expectNamed(doctor, "the diagnostics window");
    // Answers Yes to any box raised while the window closes, then drops those scripted answers.
    boxes.answerAllWith(Answer::Yes);
    window.close();
    boxes.clear();
  }

  // The question preview: each kind of screen on the stage as a learner sees it.
  {
    const QuestionSetRef kinds = test::makeKindsTest(test::kindsTest());
    StagePreview preview;
    for (int i = 1; i <= kinds->nodes.count(); ++i) {
      ASSERT_TRUE(preview.show(*kinds->nodes.item(i)));
      // Only answerable screens are expected to offer controls to the walk.
      expectNamed(*QShowFrm::current(), "the preview of screen " + std::to_string(i),
                  kinds->nodes.item(i)->answerable());
    }
    // The last preview is deleted, and deferred deletions are run, so that no preview outlives the
    // test.
    delete QShowFrm::current();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  PublishConfirmation texts{"Really publish?", "Publish it?", "Intro",
                            "Naming",          "Settings",    "Answers"};
  CheckPubFrm confirmation(texts);
  expectNamed(confirmation, "the publishing confirmation");
  FindQisFrm tests;
  expectNamed(tests, "the test finder");
  FindFltFrm filters;
  expectNamed(filters, "the filter finder");
  GraphFrm graph;
  graph.attach({1, 5, 9}, 10);
  expectNamed(graph, "the score graph");
  LocationFrm places;
  expectNamed(places, "the locations");
  PublisherSettings settings;
  NetConfFrm net(settings, "192.168.4.17");
  expectNamed(net, "the Internet options");
  IPTestFrm served("Maths", std::string(96, 'C'), {}, {});
  served.listClients({"127.0.0.1 (Ann Lee)", "127.0.0.2"});
  expectNamed(served, "a served test's window");

  // Clears the locations and the command line this test set.
  locations().clear();
  setCommandLine("");
}

} // namespace
} // namespace qz
