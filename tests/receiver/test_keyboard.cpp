// A learner without a mouse: every control a learner clicks is reached with
// Tab and pressed with Space or Return, with the same effect as the click;
// the test list chooses by the arrows and Return; a whole test is taken by
// keys alone; the chosen answer reads as checked to assistive technology.

#include "ReceiverRun.h"
#include "model/ui/ClickableLabel.h"
#include "receiver/ui/FinalFrm.h"
#include "receiver/ui/TakeTest.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"
#include "stage/ui/FeedbackFrm.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ScriptedRandom.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/PdfPrinter.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

namespace qz {
namespace {

using test::ReceiverRun;

using test::activate;

void mouseClick(QWidget& target, QPoint at = QPoint(5, 5)) {
  QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, at);
}

ClickableLabel* choiceButton(const ReceiverRun& run, const std::string& text) {
  NMULTIFrm* form = run.screen();
  if (!form)
    return nullptr;
  for (int i = 1; i <= form->choiceRowsMade(); ++i)
    if (form->choiceText(i)->isVisible() && form->choiceText(i)->text() == toQt(text))
      return form->choiceButton(i);
  return nullptr;
}

ClickableLabel* choiceText(const ReceiverRun& run, const std::string& text) {
  NMULTIFrm* form = run.screen();
  if (!form)
    return nullptr;
  for (int i = 1; i <= form->choiceRowsMade(); ++i)
    if (form->choiceText(i)->isVisible() && form->choiceText(i)->text() == toQt(text))
      return form->choiceText(i);
  return nullptr;
}

QAccessible::State accessibleState(QWidget& widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
  return face ? face->state() : QAccessible::State();
}

class Keyboard : public ::testing::Test {
protected:
  Keyboard() {
    for (const char* key : {"SourcePath", "SourceIP", "Name"})
      removeSetting("Startup", key);
  }
  ~Keyboard() override {
    removeSetting("Startup", "CalculatorProgram");
    removeSetting("Startup", "NotepadProgram");
    setCommandLine("");
  }
  std::string publish(const test::TestSpec& spec) {
    const std::string path = folder.file("maths.qis");
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }
  // The first screen of the test on show, the stage the active window.
  void logOn(ReceiverRun& run) {
    ASSERT_TRUE(run.started);
    run.logon()->finishLoad();
    run.logon()->testListClicked(0);
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      static_cast<TakeTest&>(d).okButton()->click();
      return 1;
    });
    run.logon()->beginButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(run.panel());
    ASSERT_EQ(1, run.panel()->flow().currentNode());
    activate(*run.stage());
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
  test::StartupScope startup_;
};

// What a click can change: where the learner is, the answers given and
// stored, the panel's buttons and what the learner was told.
std::string runState(const ReceiverRun& run, const std::string& answers) {
  std::ostringstream out;
  QControlFrm& panel = *run.panel();
  out << "screen " << panel.flow().currentNode();
  if (run.stage()->nParent)
    out << " answer '" << run.stage()->nParent->answer() << "'";
  if (run.screen())
    if (auto* shown = run.screen()->shownScreen())
      out << " tries " << shown->tries;
  for (int i = 0; i < 6; ++i) {
    const QImage picture = panel.navButton(NavButton(i))->pixmap().toImage();
    out << " b" << i << (panel.navButton(NavButton(i))->isEnabled() ? "+" : "-")
        << qHashBits(picture.constBits(), std::size_t(picture.sizeInBytes())) << " "
        << fromQt(panel.navButton(NavButton(i))->accessibleName());
  }
  out << " file " << test::readFileBytes(answers).size();
  return out.str();
}

struct ControlCase {
  const char* name;
  std::function<QWidget*(ReceiverRun&)> control;
  std::vector<Qt::Key> keys;                                // once Tab has reached the control
  std::function<void(test::ScriptedMessages&)> expectBoxes; // what the press says, both ways
  std::function<void(ReceiverRun&)> before;                 // the learner's state before it
  std::function<void(QWidget&)> click = [](QWidget& control) { mouseClick(control); };
  // Where Tab stops for it, when that is another control.
  std::function<QWidget*(ReceiverRun&)> stop = {};
};

// A click on the map's line for the second screen.
void clickSecondLine(QWidget& control) {
  auto& map = static_cast<QTableWidget&>(control);
  QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::NoModifier,
                    map.visualItemRect(map.item(1, 3)).center());
}

const ControlCase kControls[] = {
    {"choice button",
     [](ReceiverRun& run) { return choiceButton(run, "Paris"); },
     {Qt::Key_Space},
     {},
     {}},
    {"choice text",
     [](ReceiverRun& run) { return choiceText(run, "Marseille"); },
     {Qt::Key_Return},
     {},
     {},
     [](QWidget& control) { mouseClick(control); },
     [](ReceiverRun& run) { return choiceButton(run, "Marseille"); }},
    {"second try",
     [](ReceiverRun& run) { return choiceButton(run, "Paris"); },
     {Qt::Key_Return},
     {},
     [](ReceiverRun& run) { run.choose("Lyon"); }},
    {"map",
     [](ReceiverRun& run) { return run.panel()->qGrid(); },
     {Qt::Key_Down, Qt::Key_Return},
     {},
     {},
     clickSecondLine},
    {"Forward",
     [](ReceiverRun& run) { return run.panel()->forwardButton(); },
     {Qt::Key_Return},
     {},
     [](ReceiverRun& run) { run.choose("Paris"); }},
    {"Back",
     [](ReceiverRun& run) { return run.panel()->backButton(); },
     {Qt::Key_Space},
     {},
     [](ReceiverRun& run) {
       run.choose("Paris");
       run.panel()->clickButton(2);
     }},
    {"Bookmark",
     [](ReceiverRun& run) { return run.panel()->bookmarkButton(); },
     {Qt::Key_Space},
     {},
     {}},
    {"End test",
     [](ReceiverRun& run) { return run.panel()->endButton(); },
     {Qt::Key_Return},
     [](test::ScriptedMessages& boxes) {
       boxes.expect("Really end now? You still have time to retry some questions.", Answer::No);
     },
     {}},
    {"Calculator",
     [](ReceiverRun& run) { return run.panel()->calculatorButton(); },
     {Qt::Key_Space},
     [](test::ScriptedMessages& boxes) {
       boxes.expect("Error launching application (53)\rFile not found\rLooked for "
                    "/nonexistent/calculator, named by the setting CalculatorProgram in the "
                    "Startup section.");
     },
     [](ReceiverRun&) { writeSetting("Startup", "CalculatorProgram", "/nonexistent/calculator"); }},
    {"Notepad",
     [](ReceiverRun& run) { return run.panel()->notepadButton(); },
     {Qt::Key_Return},
     [](test::ScriptedMessages& boxes) {
       boxes.expect("Error launching application (53)\rFile not found\rLooked for "
                    "/nonexistent/notepad, named by the setting NotepadProgram in the Startup "
                    "section.");
     },
     [](ReceiverRun&) { writeSetting("Startup", "NotepadProgram", "/nonexistent/notepad"); }},
};

TEST_F(Keyboard, TabReachesEachControlAndItsKeyActsAsTheClick) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.allowJump = true;
  spec.allowSkip = true;
  spec.timeLimit = 0;
  publish(spec);
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
    std::string byMouse, byKey, untouched;
    for (const bool keyboard : {false, true}) {
      test::TestFolder answersFolder;
      ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li /a " + answersFolder.path());
      logOn(run);
      if (c.before)
        c.before(run);
      QWidget* control = c.control(run);
      ASSERT_TRUE(control);
      ASSERT_TRUE(control->isVisible());
      const std::string answers = answersFolder.file("maths.ans");
      boxes.clear();
      untouched = runState(run, answers);
      if (c.expectBoxes)
        c.expectBoxes(boxes);
      if (keyboard) {
        QWidget* stop = c.stop ? c.stop(run) : control;
        ASSERT_TRUE(stop);
        test::tabTo(*stop);
        for (const Qt::Key key : c.keys)
          test::typeKey(key);
      } else {
        c.click(*control);
      }
      std::string& after = keyboard ? byKey : byMouse;
      after = runState(run, answers);
      for (const std::string& text : boxes.texts())
        after += " said '" + text + "'";
    }
    EXPECT_EQ(byMouse, byKey);
    EXPECT_NE(untouched, byKey);
  }
}

TEST_F(Keyboard, ALineChosenInTheTestListByKeysIsChosenAsByAClick) {
  publish(test::arithmeticCheck());
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    removeSetting("Startup", "Name"); // the name the first round kept
    ReceiverRun run(modal, "/c p:" + folder.path());
    ASSERT_TRUE(run.started);
    LogonFrm& logon = *run.logon();
    activate(*run.stage());
    logon.finishLoad();
    ASSERT_EQ(1, logon.logonTab()->currentIndex());
    test::tabTo(*logon.qFileList());
    test::typeKey(Qt::Key_Down); // the arrows alone choose nothing
    test::typeKey(Qt::Key_Up);
    EXPECT_FALSE(currentQuestionSet());
    EXPECT_EQ(1, logon.logonTab()->currentIndex());
    test::typeKey(key);
    ASSERT_TRUE(currentQuestionSet());
    EXPECT_EQ("Arithmetic check", currentQuestionSet()->hName());
    ASSERT_EQ(2, logon.logonTab()->currentIndex());
    EXPECT_FALSE(logon.beginButton()->isEnabled());
    test::typeText(QStringLiteral("Bo Li"));
    EXPECT_EQ("Bo Li", fromQt(logon.nameText()->text()));
    ASSERT_TRUE(logon.beginButton()->isEnabled());
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      activate(d);
      test::tabTo(*static_cast<TakeTest&>(d).okButton());
      test::typeKey(Qt::Key_Space);
      return d.result();
    });
    test::tabTo(*logon.beginButton());
    test::typeKey(key);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(run.panel());
    EXPECT_TRUE(run.panel()->flow().started());
    EXPECT_EQ(1, run.panel()->flow().currentNode());
  }
}

TEST_F(Keyboard, ANameFromTheNamesListIsPickedByKeysAsByAClick) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.names = {"Ann Lee", "Bo Li"};
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path());
  ASSERT_TRUE(run.started);
  LogonFrm& logon = *run.logon();
  activate(*run.stage());
  logon.finishLoad();
  test::tabTo(*logon.qFileList());
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Return);
  ASSERT_EQ(2, logon.logonTab()->currentIndex());
  QListWidget* names = logon.nameList();
  ASSERT_TRUE(names->isVisible());
  test::tabTo(*names);
  // Reaching the list highlights no line, so there is no name yet.
  EXPECT_TRUE(names->selectedItems().isEmpty());
  EXPECT_FALSE(logon.beginButton()->isEnabled());
  // Each arrow moves the highlight, and the name with it.
  for (int step = 0; step < 2; ++step) {
    test::typeKey(Qt::Key_Down);
    ASSERT_TRUE(names->currentItem());
    EXPECT_EQ(names->currentItem()->text(), logon.nameText()->text());
    EXPECT_EQ(fromQt(names->currentItem()->text()), run.panel()->whoCaption());
    EXPECT_TRUE(logon.beginButton()->isEnabled());
  }
  EXPECT_EQ("Bo Li", fromQt(logon.nameText()->text()));
  test::typeKey(Qt::Key_Return); // and Return chooses the line under it
  EXPECT_EQ("Bo Li", fromQt(logon.nameText()->text()));
}

// The last learner's name stands as the chosen line; the learner who moves
// the highlight to her own name logs on under it, whether she uses the keys
// or the mouse, and the take-test dialog says so before OK.
TEST_F(Keyboard, TheHighlightedNameIsTheNameLoggedOn) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.names = {"Ann Lee", "Bo Li", "Cy Doe"};
  for (const bool byKeys : {true, false}) {
    SCOPED_TRACE(byKeys ? "keys" : "clicks");
    test::TestFolder here;
    ASSERT_TRUE(test::writePublishedTest(here.file("maths.qis"), spec));
    writeSetting("Startup", "Name", "bo li"); // the last learner on this machine
    ReceiverRun run(modal, "/c p:" + here.path());
    ASSERT_TRUE(run.started);
    LogonFrm& logon = *run.logon();
    activate(*run.stage());
    logon.finishLoad();
    test::tabTo(*logon.qFileList());
    test::typeKey(Qt::Key_Down);
    test::typeKey(Qt::Key_Return);
    ASSERT_EQ(2, logon.logonTab()->currentIndex());
    QListWidget* names = logon.nameList();
    ASSERT_TRUE(names->isVisible());
    ASSERT_TRUE(names->currentItem());
    EXPECT_EQ("Bo Li", fromQt(names->currentItem()->text()));
    ASSERT_EQ(1, names->selectedItems().size());
    EXPECT_EQ(names->currentItem(), names->selectedItems().front());

    std::string shownName;
    modal.on(QStringLiteral("TakeTest"), [&](QDialog& d) {
      auto& dialog = static_cast<TakeTest&>(d);
      shownName = fromQt(dialog.whoLabel()->text());
      activate(d);
      if (byKeys) {
        test::tabTo(*dialog.okButton());
        test::typeKey(Qt::Key_Space);
      } else {
        mouseClick(*dialog.okButton());
      }
      return d.result();
    });
    if (byKeys) {
      test::tabTo(*names);
      test::typeKey(Qt::Key_Up);
      test::tabTo(*logon.beginButton());
      test::typeKey(Qt::Key_Return);
    } else {
      QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier,
                        names->visualItemRect(names->item(2)).center());
      mouseClick(*logon.beginButton());
    }
    const std::string chosen = byKeys ? "Ann Lee" : "Cy Doe";
    EXPECT_EQ(chosen, shownName);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(run.panel());
    ASSERT_TRUE(run.panel()->flow().started());
    EXPECT_EQ(chosen, readSetting("Startup", "Name"));
    const auto content = test::readAnswers(here.file("maths.ans"));
    ASSERT_EQ(1u, content.records.size());
    EXPECT_EQ(chosen, content.records[0].text.substr(32));
  }
}

TEST_F(Keyboard, AWholeTestIsTakenWithKeysAlone) {
  publish(test::arithmeticCheck());
  ReceiverRun run(modal, "/c p:" + folder.path());
  run.beginByKeys(modal, QStringLiteral("Bo Li"));
  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);

  const char* const answers[3] = {"Paris", "100 degrees Celsius", "29"};
  for (int screen = 1; screen <= 3; ++screen) {
    SCOPED_TRACE(screen);
    ClickableLabel* choice = choiceButton(run, answers[screen - 1]);
    ASSERT_TRUE(choice);
    test::tabTo(*choice);
    test::typeKey(Qt::Key_Space);
    if (screen < 3) {
      test::tabTo(*panel->forwardButton());
      test::typeKey(Qt::Key_Return);
      ASSERT_EQ(screen + 1, panel->flow().currentNode());
    }
  }

  int finalWindows = 0;
  modal.on(QStringLiteral("FinalFrm"), [&](QDialog& d) {
    ++finalWindows;
    auto& window = static_cast<FinalFrm&>(d);
    EXPECT_EQ("You achieved a score of 8 out of 8", fromQt(window.scoreLabel()->text()));
    activate(window);
    test::tabTo(*window.okButton());
    test::typeKey(Qt::Key_Space);
    EXPECT_TRUE(window.closedByOk());
    return d.result();
  });
  boxes.answerAllWith(Answer::Yes); // "Really end now?" and its like
  test::tabTo(*panel->endButton());
  test::typeKey(Qt::Key_Return);
  EXPECT_EQ(1, finalWindows);
  ASSERT_TRUE(currentQuestionSet()->secured());

  // Review: the results button opens the final window again.
  activate(*run.stage());
  ASSERT_TRUE(panel->resultsButton()->isVisible());
  modal.on(QStringLiteral("FinalFrm"), [&](QDialog&) {
    ++finalWindows;
    return 0;
  });
  test::tabTo(*panel->resultsButton());
  test::typeKey(Qt::Key_Space);
  EXPECT_EQ(2, finalWindows);

  const auto content = test::readAnswers(folder.file("maths.ans"));
  ASSERT_EQ(4u, content.records.size());
  EXPECT_EQ("Bo Li", content.records[0].text.substr(32));
  const int marks[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i + 1, content.records[std::size_t(i + 1)].question);
    EXPECT_EQ(marks[i], content.records[std::size_t(i + 1)].mark);
  }

  // Close leaves the program.
  activate(*run.stage());
  EXPECT_EQ("Close", fromQt(panel->endButton()->accessibleName()));
  test::tabTo(*panel->endButton());
  test::typeKey(Qt::Key_Space);
  QApplication::sendPostedEvents(run.stage(), QEvent::MetaCall);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(QControlFrm::loaded());
}

// What a screen reader says of the control the keys go to now.
std::string heard(QAccessible::Text which = QAccessible::Name) {
  QWidget* target = test::keyTarget();
  QAccessibleInterface* face = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
  return face ? fromQt(face->text(which)) : std::string();
}

// A learner who hears rather than sees the screen: after each move the keys
// rest on the new screen's first answer, heard by its text; the arrows go
// from answer to answer (round from the last to the first) and choose
// nothing; Space answers the one heard, and the answer file holds exactly the
// answers chosen. Every key goes to the focused control.
TEST_F(Keyboard, ALearnerAnswersByArrowsAndJumpsByTheMap) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.allowJump = true;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path());
  run.beginByKeys(modal, QStringLiteral("Bo Li"));
  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);
  const auto answerShown = [&] { return run.stage()->nParent->answer(); };

  // The first screen: the keys are on its first answer.
  ASSERT_EQ(1, panel->flow().currentNode());
  EXPECT_EQ("Lyon", heard());
  EXPECT_EQ("Geography\nWhich city is the capital of France?\nAnswer 1 of 4",
            heard(QAccessible::Description));
  test::typeKey(Qt::Key_Down);
  EXPECT_EQ("Paris", heard());
  EXPECT_EQ("", answerShown()) << "an arrow chooses nothing";
  test::typeKey(Qt::Key_Space);
  EXPECT_EQ("2", answerShown());
  test::typeKey(Qt::Key_Up);
  test::typeKey(Qt::Key_Up);
  EXPECT_EQ("Toulouse", heard()) << "round from the first to the last";
  test::typeKey(Qt::Key_Right);
  EXPECT_EQ("Lyon", heard());
  EXPECT_EQ("2", answerShown());
  EXPECT_EQ(1, run.screen()->shownScreen()->tries);

  // Forward: the keys go to the next screen's first answer.
  test::tabTo(*panel->forwardButton());
  test::typeKey(Qt::Key_Return);
  ASSERT_EQ(2, panel->flow().currentNode());
  EXPECT_EQ("90 degrees Celsius", heard());
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Return);
  EXPECT_EQ("2", answerShown());

  // The map: down to the third line and Return jumps there.
  test::tabTo(*panel->qGrid());
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Return);
  ASSERT_EQ(3, panel->flow().currentNode());
  ASSERT_TRUE(run.screen());
  EXPECT_EQ(run.screen()->firstControl(), test::keyTarget());
  for (int moves = 0; moves < 5 && heard() != "29"; ++moves)
    test::typeKey(Qt::Key_Down);
  ASSERT_EQ("29", heard());
  test::typeKey(Qt::Key_Space);
  EXPECT_EQ("3", answerShown());

  // The end, the final window and the review, which starts with the keys on
  // the first screen's first answer.
  modal.on(QStringLiteral("FinalFrm"), [](QDialog& d) {
    auto& window = static_cast<FinalFrm&>(d);
    activate(window);
    test::tabTo(*window.okButton());
    test::typeKey(Qt::Key_Space);
    return d.result();
  });
  boxes.expect("Really end now? You still have time to retry some questions.", Answer::Yes);
  test::tabTo(*panel->endButton());
  test::typeKey(Qt::Key_Return);
  ASSERT_TRUE(currentQuestionSet()->secured());
  activate(*run.stage());
  EXPECT_EQ(1, panel->flow().currentNode());
  EXPECT_EQ("Lyon", heard());

  const auto content = test::readAnswers(folder.file("maths.ans"));
  ASSERT_EQ(4u, content.records.size());
  const std::pair<std::string, int> chosen[3] = {{"2", 4}, {"2", 2}, {"3", 2}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const auto& record = content.records[std::size_t(i + 1)];
    EXPECT_EQ(i + 1, record.question);
    EXPECT_EQ(chosen[i].first, record.text);
    EXPECT_EQ(chosen[i].second, record.mark);
  }

  // Close leaves the program.
  boxes.expect("There is a test currently loaded.\r\nAre you sure you want to exit?", Answer::Yes);
  test::tabTo(*panel->endButton());
  test::typeKey(Qt::Key_Space);
  QApplication::sendPostedEvents(run.stage(), QEvent::MetaCall);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(QControlFrm::loaded());
}

// In the final window Return presses the button that has the focus, as a
// click on it does; Print is pressed only when the focus is on it, or on no
// button at all as when the window opens.
TEST_F(Keyboard, ReturnInTheFinalWindowPressesTheFocusedButton) {
  const QuestionSetRef set = test::makeTest(test::arithmeticCheck());
  set->nodes.item(1)->setAnswer("2");
  currentQuestionSet() = set;
  setCommandLine("/host 127.0.0.1");
  resetStartup();
  clock.pauseInRealTime(true); // the analysis server answers from its own thread
  struct Case {
    const char* name;
    std::function<QPushButton*(FinalFrm&)> focus; // none: as the window opens
    bool printed;
    bool closed;
    bool submitted;
  };
  const Case cases[] = {
      {"as it opens", {}, true, false, false},
      {"Print", [](FinalFrm& w) { return w.printButton(); }, true, false, false},
      {"OK", [](FinalFrm& w) { return w.okButton(); }, false, true, false},
      {"Submit", [](FinalFrm& w) { return w.submitButton(); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestFolder pages;
    const std::string pdf = pages.file("summary.pdf");
    const test::PdfPrinter printer(pdf);
    const std::string body = urlEncode("\r\nWell done.");
    test::LoopbackPeer server(test::LoopbackPeer::httpOk(body));
    writeSetting("Startup", "AnalysisPort", std::to_string(server.port()));
    {
      FinalFrm window;
      window.showPerformance(*set, 2, {}, "Bo Li");
      activate(window);
      if (c.focus)
        test::tabTo(*c.focus(window));
      test::typeKey(Qt::Key_Return);
      EXPECT_EQ(c.printed, std::filesystem::exists(pdf));
      EXPECT_EQ(c.closed, window.closedByOk());
      EXPECT_EQ(c.submitted, !window.analysisFrame()->isHidden());
    }
  }
  removeSetting("Startup", "AnalysisPort");
}

TEST_F(Keyboard, TheChosenAnswerReadsAsCheckedAndTheFocusShows) {
  publish(test::arithmeticCheck());
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  logOn(run);
  ClickableLabel* paris = choiceButton(run, "Paris");
  ClickableLabel* lyon = choiceButton(run, "Lyon");
  ASSERT_TRUE(paris && lyon);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(paris);
  ASSERT_TRUE(face);
  EXPECT_EQ(QAccessible::RadioButton, face->role());
  EXPECT_EQ("Paris", fromQt(face->text(QAccessible::Name)));
  EXPECT_EQ("Answer 2 of 4", fromQt(face->text(QAccessible::Description))); // its row, as shown
  EXPECT_TRUE(accessibleState(*paris).checkable);
  EXPECT_FALSE(accessibleState(*paris).checked);

  const QImage unfocused = paris->grab().toImage();
  test::tabTo(*paris);
  EXPECT_NE(unfocused, paris->grab().toImage());                   // a ring shows where the keys go
  EXPECT_EQ(Qt::NoFocus, choiceText(run, "Paris")->focusPolicy()); // one stop per choice
  test::typeKey(Qt::Key_Space);
  EXPECT_TRUE(accessibleState(*paris).checked);
  EXPECT_FALSE(accessibleState(*lyon).checked);
  // The text beside the button is its label, not a second answer.
  QAccessibleInterface* text = QAccessible::queryAccessibleInterface(choiceText(run, "Paris"));
  ASSERT_TRUE(text);
  EXPECT_EQ(QAccessible::StaticText, text->role());
  EXPECT_FALSE(text->state().checkable);
  EXPECT_FALSE(text->state().focusable);

  // A second try moves the check.
  test::tabTo(*lyon);
  test::typeKey(Qt::Key_Return);
  EXPECT_TRUE(accessibleState(*lyon).checked);
  EXPECT_FALSE(accessibleState(*paris).checked);
  EXPECT_EQ(unfocused, paris->grab().toImage()); // and the ring goes with the focus

  // The panel's picture buttons are buttons with their names; the press
  // action clicks.
  QAccessibleInterface* forward =
      QAccessible::queryAccessibleInterface(run.panel()->forwardButton());
  ASSERT_TRUE(forward);
  EXPECT_EQ(QAccessible::Button, forward->role());
  EXPECT_EQ("Forward", fromQt(forward->text(QAccessible::Name)));
  EXPECT_FALSE(accessibleState(*run.panel()->forwardButton()).checkable);
  ASSERT_NE(nullptr, forward->actionInterface());
  forward->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(2, run.panel()->flow().currentNode());
}

TEST_F(Keyboard, TabGoesDownTheChoicesAsTheyAreShown) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.screens[0].shuffle = true;
  publish(spec);
  test::ScriptedRandom random({0.25}, 0.75);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  logOn(run);
  NMULTIFrm* form = run.screen();
  ASSERT_TRUE(form);
  std::vector<std::pair<int, ClickableLabel*>> shown; // top to bottom
  for (int i = 1; i <= 4; ++i)
    shown.emplace_back(form->choiceButton(i)->y(), form->choiceButton(i));
  std::sort(shown.begin(), shown.end());
  // Each is named by the text beside it and tells its row as shown,
  // whichever choice it holds.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ClickableLabel* button = shown[i].second;
    ASSERT_TRUE(button->labelledBy());
    EXPECT_EQ(button->labelledBy()->text(), button->accessibleName());
    // The first row shown is heard with the question before its own row.
    const std::string question = i == 0 ? "Geography\nWhich city is the capital of France?\n" : "";
    EXPECT_EQ(question + "Answer " + std::to_string(i + 1) + " of 4",
              fromQt(button->accessibleDescription()));
  }
  test::tabTo(*shown[0].second);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    test::typeKey(Qt::Key_Tab);
    EXPECT_TRUE(shown[i].second->hasFocus()) << i;
  }
}

TEST_F(Keyboard, FeedbackGoesAtAKeyAndTheKeysComeBack) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.feedbackEach = true;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  logOn(run);
  ClickableLabel* paris = choiceButton(run, "Paris");
  ASSERT_TRUE(paris);
  test::tabTo(*paris);
  test::typeKey(Qt::Key_Space);
  FeedbackFrm* popup = FeedbackFrm::loaded();
  ASSERT_TRUE(popup);
  EXPECT_EQ("Right: Paris has been the capital for centuries.", fromQt(popup->feedback()->text()));
  // The pop-up takes the keys as it takes the focus.
  for (int wait = 0; wait < 100 && QApplication::activeWindow() != popup; ++wait)
    QTest::qWait(10);
  ASSERT_EQ(popup, QApplication::activeWindow());
  test::typeKey(Qt::Key_Escape);
  EXPECT_FALSE(FeedbackFrm::loaded());
  for (int wait = 0; wait < 100 && QApplication::activeWindow() != run.stage(); ++wait)
    QTest::qWait(10);
  ASSERT_EQ(run.stage(), QApplication::activeWindow());
  EXPECT_TRUE(paris->hasFocus());
  test::tabTo(*run.panel()->forwardButton());
  test::typeKey(Qt::Key_Return);
  EXPECT_EQ(2, run.panel()->flow().currentNode());
}

TEST_F(Keyboard, TheMapKeepsTheShownScreenSelectedOnceTheKeysLeaveIt) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.allowJump = true;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  logOn(run);
  QTableWidget* map = run.panel()->qGrid();
  test::tabTo(*map);
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Tab);
  EXPECT_FALSE(map->hasFocus());
  EXPECT_EQ(1, run.panel()->flow().currentNode());
  ASSERT_EQ(1, map->selectionModel()->selectedRows().size());
  EXPECT_EQ(0, map->selectionModel()->selectedRows()[0].row());
}

} // namespace
} // namespace qz
