// The learner's road through the Receiver program, window by window: a
// published test in a folder, the logon with the teacher's presets, the
// take-test dialog, three screens under the test's rules, the clock running
// out, the final window with its printed summary, review, and the answer
// file read back.

#include "ReceiverRun.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "model/ui/AnsFail.h"
#include "receiver/ui/FinalFrm.h"
#include "receiver/ui/TakeTest.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/PdfPrinter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <sys/stat.h>

namespace qz {
namespace {

using test::ReceiverRun;

// Drives the Receiver end to end as a learner would, with a fixture that publishes a test into a
// temporary folder, starts the program with command-line switches, and scripts every dialog and
// message box instead of showing it. The fake clock lets the test's time limit run out without
// waiting, the role scope runs the code as the Receiver, and the PDF printer catches Print
// Summary's page as a file in the same folder. publish writes a test, and logOn walks the logon
// window to the first screen. Each test then checks the panel's state and reads the answer file
// back to see which records were written.
class ReceiverProgram : public ::testing::Test {
protected:
  // Writes the test into the folder; its path.
  std::string publish(const test::TestSpec& spec, const std::string& name = "maths.qis") {
    // The default name, maths.qis, is why the checks below look for the answers in maths.ans in
    // the same folder.
    const std::string path = folder.file(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a helper that returns a
    // value; a failed write shows up here and again later when the list is empty.
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }

  // From the logon's load to the first screen: the list, the test, Begin, OK.
  // `meanwhile` scripts what shows after the take-test dialog.
  void logOn(ReceiverRun& run, const std::string& testName,
             const std::function<void()>& meanwhile = {}) {
    // An ASSERT in this void helper returns only from logOn, not from the test, so callers check
    // run.panel() themselves before they use it.
    ASSERT_TRUE(run.started);
    LogonFrm* logon = run.logon();
    ASSERT_TRUE(logon);
    // finishLoad lists the preset folder, and exactly one published test is expected there.
    logon->finishLoad();
    ASSERT_EQ(1, logon->qFileList()->count());
    EXPECT_EQ(toQt(testName), logon->qFileList()->item(0)->text());
    // Clicking the only line loads that test and moves to tab 2, the name page, where Begin needs
    // a name, here given by the /i n: switch.
    logon->testListClicked(0);
    ASSERT_EQ(2, logon->logonTab()->currentIndex());
    ASSERT_TRUE(logon->beginButton()->isEnabled());
    // The handler is set before Begin so that it catches the modal TakeTest dialog; clicking OK
    // and returning 1 accepts it.
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      static_cast<TakeTest&>(d).okButton()->click();
      return 1;
    });
    // meanwhile runs after the TakeTest handler is set but before Begin, so it can add handlers or
    // expected boxes for what shows while the logon record is written.
    if (meanwhile)
      meanwhile();
    logon->beginButton()->click();
    // Begin schedules the logon window for deletion; flushing deferred deletes makes it go now, so
    // LogonFrm::loaded() can be checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The fake clock decides when timer time passes, so a timer tick sees only the time the test has
  // advanced.
  test::FakeClock clock;
  // boxes answers message boxes in the order they are expected, and modal runs the handler
  // registered under a dialog's class name instead of showing the dialog.
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
  // Print Summary's page.
  test::PdfPrinter printer{folder.file("summary.pdf")};
};

TEST_F(ReceiverProgram, ALearnerTakesATestFromAFolderToThePrintedSummary) {
  publish(test::arithmeticCheck());
  // /c p: presets the folder as the source and /i n: fixes the learner's name, which makes the
  // name box read-only.
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  ASSERT_TRUE(run.started);
  LogonFrm* logon = run.logon();
  ASSERT_TRUE(logon);
  EXPECT_EQ("File source pre-set to: " + folder.path() + "/",
            fromQt(logon->presetSourceLabel()->text()));
  EXPECT_TRUE(logon->nameText()->isReadOnly());
  EXPECT_EQ("Alice Smith", fromQt(logon->nameText()->text()));

  // The list shows the test's name.
  logon->finishLoad();
  // After loading, the logon shows tab 1, the test list; the list shows the test's title, not its
  // file name.
  EXPECT_EQ(1, logon->logonTab()->currentIndex());
  ASSERT_EQ(1, logon->qFileList()->count());
  EXPECT_EQ("Arithmetic check", fromQt(logon->qFileList()->item(0)->text()));
  logon->testListClicked(0);
  ASSERT_EQ(2, logon->logonTab()->currentIndex());
  EXPECT_EQ("Your logon name, below, has been fixed by the administrator.",
            fromQt(logon->nameNote()->text()));

  // Begin shows the take-test text; OK writes the logon record.
  std::string parameters;
  // Starts true, so the EXPECT_FALSE below also fails if the dialog never shows.
  bool beginUsableMeanwhile = true;
  modal.on(QStringLiteral("TakeTest"), [&](QDialog& d) {
    auto& dialog = static_cast<TakeTest&>(d);
    EXPECT_EQ("Arithmetic check", fromQt(dialog.testNameLabel()->text()));
    EXPECT_EQ("Alice Smith", fromQt(dialog.whoLabel()->text()));
    EXPECT_EQ("Year 7 maths", fromQt(dialog.testForLabel()->text()));
    parameters = fromQt(dialog.parametersLabel()->text());
    // Read while the dialog is open: Begin must already be disabled, so a second Begin cannot
    // start another logon.
    beginUsableMeanwhile = logon->beginButton()->isEnabled();
    dialog.okButton()->click();
    return 1;
  });
  logon->beginButton()->click();
  EXPECT_FALSE(beginUsableMeanwhile);
  // The text follows arithmeticCheck's rules: five minutes, a map, two tries, no skipping, no
  // going back, and feedback only at the end.
  EXPECT_EQ("You have 5 minutes to complete this test.\n"
            "You will be shown the map of the test\n"
            "You can try each question twice\n"
            "You must answer each question before moving on\n"
            "You must answer the questions in order. You cannot go back to a question\n"
            "You will receive feedback:\n"
            "\xB7   At the end of the test",
            parameters);
  const std::string answers = folder.file("maths.ans");
  {
    // After OK only the logon record exists: attempt 1, question 0, mark 0.
    const auto content = test::readAnswers(answers);
    ASSERT_EQ(1u, content.records.size());
    EXPECT_EQ(1, content.records[0].attempt);
    EXPECT_EQ(0, content.records[0].question);
    EXPECT_EQ(0, content.records[0].mark);
    // The record's text is a 32-character identity followed by the name; "Alice Smith" has 11
    // characters, so 43 in all.
    EXPECT_EQ(32u + 11u, content.records[0].text.size());
    EXPECT_EQ("Alice Smith", content.records[0].text.substr(32));
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(LogonFrm::loaded());

  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ("Alice Smith", panel->whoCaption());
  // Screens count from 1 in the flow, and the map has one row for each of the three screens.
  EXPECT_EQ(1, panel->flow().currentNode());
  ASSERT_TRUE(run.screen());
  EXPECT_TRUE(panel->qGrid()->isVisibleTo(panel));
  EXPECT_EQ(3, panel->qGrid()->rowCount());
  EXPECT_TRUE(panel->clockDigit(0)->isVisibleTo(panel));
  EXPECT_TRUE(panel->quizTimer().isActive());
  EXPECT_FALSE(panel->backButton()->isEnabled()); // no going back

  // Forward without an answer is refused: skipping is off.
  panel->clickButton(2);
  EXPECT_EQ(1, panel->flow().currentNode());
  EXPECT_TRUE(run.said("You have to answer each question."));

  // Tries are counted and limited: two answers, then no more.
  run.choose("Lyon");
  run.choose("Marseille");
  run.choose("Paris");
  EXPECT_EQ("3", run.stage()->nParent->answer());
  QStatusFrm* strip = run.stage()->statusFrm();
  EXPECT_EQ("A try used", fromQt(strip->aTry()(1)->accessibleName()));
  EXPECT_EQ("A try used", fromQt(strip->aTry()(2)->accessibleName()));

  // Leaving the screen appends its record.
  panel->clickButton(2);
  ASSERT_EQ(2, panel->flow().currentNode());
  EXPECT_EQ(2u, test::readAnswers(answers).records.size());
  EXPECT_EQ("A try left", fromQt(strip->aTry()(1)->accessibleName()));

  // The map refuses a jump when jumping is off.
  panel->clickMap(0);
  EXPECT_EQ(2, panel->flow().currentNode());
  EXPECT_TRUE(run.said("You must do all questions in sequence."));
  run.choose("90 degrees Celsius");
  // Row 2 is screen 3, the next screen in order, so the map allows the move once screen 2 is
  // answered.
  panel->clickMap(2);
  ASSERT_EQ(3, panel->flow().currentNode());
  run.choose("27");
  // Kept so that screen 3's record can be compared with it after the time runs out.
  const std::string thirdAnswer = run.stage()->nParent->answer();
  EXPECT_EQ("2", thirdAnswer); // the choice's own number, shuffled or not

  // The clock runs out and ends the test once: the final window shows the score.
  int finalWindows = 0;
  modal.on(QStringLiteral("FinalFrm"), [&](QDialog& d) {
    // Counts the showings, so the extra tick below can prove the window opens only once.
    ++finalWindows;
    auto& window = static_cast<FinalFrm&>(d);
    EXPECT_EQ("You achieved a score of 1 out of 8", fromQt(window.scoreLabel()->text()));
    EXPECT_EQ("This is a success rate of 12%", fromQt(window.rateLabel()->text()));
    EXPECT_EQ("The lowest possible score was -3", fromQt(window.lowestLabel()->text()));
    EXPECT_FALSE(window.lowestLabel()->isHidden());
    EXPECT_TRUE(window.unsavedLabel()->isHidden());
    EXPECT_TRUE(window.submitButton()->isEnabled());
    // Print runs before OK, so the PDF exists when it is read after the window closes.
    window.printButton()->click();
    window.okButton()->click();
    return 1;
  });
  // Four of the five minutes pass: the tick leaves the test running and shows 1 minute left.
  clock.advance(4 * 60 * 1000);
  panel->quizTimerTick();
  EXPECT_EQ(3, panel->flow().currentNode());
  EXPECT_EQ("1", fromQt(panel->minutesTag()));
  // The last minute reaches the limit, so this tick ends the test, shows the final window and
  // stops the timer.
  clock.advance(60 * 1000);
  panel->quizTimerTick();
  EXPECT_EQ(1, finalWindows);
  EXPECT_FALSE(panel->quizTimer().isActive());
  // A further tick after the end must not show the window again.
  panel->quizTimerTick();
  EXPECT_EQ(1, finalWindows);
  // After the end the set is secured, review starts at screen 1, Results shows, the clock digits
  // hide and End becomes Close.
  EXPECT_TRUE(currentQuestionSet()->secured());
  EXPECT_EQ(1, panel->flow().currentNode()); // review starts at the first screen
  EXPECT_TRUE(panel->resultsButton()->isVisibleTo(panel));
  EXPECT_FALSE(panel->clockDigit(0)->isVisibleTo(panel));
  EXPECT_EQ("Close", fromQt(panel->endButton()->accessibleName()));

  // Print made a PDF of the summary.
  const std::string summary = test::pdfText(folder.file("summary.pdf"));
  // Each phrase is searched on its own, and a failure prints the whole extracted text.
  for (const char* expected :
       {"Arithmetic check", "Alice Smith", "Scored 1 out of 8 (12.0%)",
        "Took approximately 5 minutes (Time limit was 5 minutes)",
        "Questions for which part credit awarded", "Capital of France", "Boiling water",
        "Questions answered wrongly", "Prime numbers", "Signed", "Dated"})
    EXPECT_NE(std::string::npos, summary.find(expected)) << expected << "\n" << summary;

  // Review mode writes nothing.
  const std::string before = test::readFileBytes(answers);
  // In review, a choice, Forward and a map jump change the screen but must leave the answer file's
  // bytes as they were.
  run.choose("Paris");
  panel->clickButton(2);
  EXPECT_EQ(2, panel->flow().currentNode());
  panel->clickMap(2);
  EXPECT_EQ(3, panel->flow().currentNode());
  EXPECT_EQ(before, test::readFileBytes(answers));

  // The answer file holds exactly the logon and the three answers.
  const auto content = test::readAnswers(answers);
  EXPECT_EQ("Arithmetic check", content.header.hName);
  // The header's three identity parts joined together equal the set's jUIDs.
  EXPECT_EQ(currentQuestionSet()->jUIDs(), content.header.jUIDCreated +
                                               content.header.jUIDModified +
                                               content.header.jUIDPublished);
  // One logon record and one record per screen: four in all.
  ASSERT_EQ(4u, content.records.size());
  struct Expected {
    int question;
    int mark;
    std::string text;
  };
  // Screen 1 keeps Marseille's "3" with its part credit of 1; screens 2 and 3 score 0.
  const Expected expected[] = {{1, 1, "3"}, {2, 0, "1"}, {3, 0, thirdAnswer}};
  for (int i = 0; i < 3; ++i) {
    // i + 1 skips the logon record at index 0.
    const AnswerRecord& record = content.records[std::size_t(i + 1)];
    EXPECT_EQ(1, record.attempt) << i;
    EXPECT_EQ(expected[i].question, record.question) << i;
    EXPECT_EQ(expected[i].mark, record.mark) << i;
    EXPECT_EQ(expected[i].text, record.text) << i;
  }

  // The results button opens the final window again; End leaves the program.
  modal.on(QStringLiteral("FinalFrm"), [](QDialog& d) {
    EXPECT_EQ("You achieved a score of 1 out of 8",
              fromQt(static_cast<FinalFrm&>(d).scoreLabel()->text()));
    return 0;
  });
  // Results shows the final window again with the same score; the handler returns 0 to close it.
  panel->clickResults();
  boxes.expect("There is a test currently loaded.\r\nAre you sure you want to exit?", Answer::Yes);
  // Button 3 is End; while a test is loaded it asks before exiting, and the answer is Yes.
  panel->clickButton(3);
  // The close is queued as a meta-call to the stage; running it and then the deferred deletes
  // leaves no panel and no current set.
  QApplication::sendPostedEvents(run.stage(), QEvent::MetaCall);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(QControlFrm::loaded());
  EXPECT_FALSE(currentQuestionSet());
}

TEST_F(ReceiverProgram, ATestThatStoresNoAnswersCreatesNoFile) {
  test::TestSpec spec = test::arithmeticCheck();
  // With dontAnswer set, not even the logon record is written, so the answer file is never made.
  spec.dontAnswer = true;
  // Without final feedback, End leads to review through two message boxes instead of the final
  // window.
  spec.feedbackFinal = false;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  logOn(run, "Arithmetic check");
  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);
  run.choose("Paris");
  panel->clickButton(2);
  ASSERT_EQ(2, panel->flow().currentNode());
  boxes.expect("Really end now?", Answer::Yes);
  boxes.expect("You may now review the test");
  panel->clickButton(3);
  EXPECT_TRUE(currentQuestionSet()->secured());
  EXPECT_FALSE(std::filesystem::exists(folder.file("maths.ans")));
}

TEST_F(ReceiverProgram, AnswersGoToTheFolderTheSwitchNames) {
  publish(test::arithmeticCheck());
  test::TestFolder elsewhere;
  // /a names another folder, and the answer file goes there with the test's own name, maths.ans.
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li /a " + elsewhere.path());
  logOn(run, "Arithmetic check");
  run.choose("Paris");
  run.panel()->clickButton(2);
  EXPECT_FALSE(std::filesystem::exists(folder.file("maths.ans")));
  const auto content = test::readAnswers(elsewhere.file("maths.ans"));
  ASSERT_EQ(2u, content.records.size());
  EXPECT_EQ("Bo Li", content.records[0].text.substr(32));
  // Paris is worth 4, the mark the closing-during-a-test check also expects for it.
  EXPECT_EQ(4, content.records[1].mark);
}

TEST_F(ReceiverProgram, AReadOnlyAnswerFileAsksForAnotherPlace) {
  publish(test::arithmeticCheck());
  // No write permission at all: read-only even for the administrator the
  // tests may run as.
  const std::string readOnly = folder.file("maths.ans");
  // An empty answer file made read-only with mode 0444, so the Receiver cannot write its records
  // there.
  test::writeFileBytes(readOnly, "");
  ASSERT_EQ(0, ::chmod(readOnly.c_str(), 0444));
  const std::string chosen = folder.file("mine.ans");
  std::string reason;
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  // The AnsFail handler is set inside meanwhile so that it is in place before Begin; it records
  // the reason shown and gives another path.
  logOn(run, "Arithmetic check", [&] {
    modal.on(QStringLiteral("AnsFail"), [&](QDialog& d) {
      auto& dialog = static_cast<AnsFail&>(d);
      reason = fromQt(dialog.label()->text());
      dialog.guessField()->setText(toQt(chosen));
      dialog.useFileButton()->click();
      return 1;
    });
  });
  EXPECT_NE(std::string::npos, reason.find("You cannot write your answers to a read-only file."));
  ASSERT_TRUE(run.panel());
  run.choose("Lyon");
  run.panel()->clickButton(2);
  // The read-only file stays empty; the chosen file receives the logon record and then screen 1's
  // record.
  EXPECT_EQ("", test::readFileBytes(readOnly));
  const auto content = test::readAnswers(chosen);
  ASSERT_EQ(2u, content.records.size());
  EXPECT_EQ(0, content.records[0].question);
  EXPECT_EQ(1, content.records[1].question);
}

// While the logon record waits for a held answer file, the logon's tabs are
// hidden so that Begin cannot be pressed a second time.
TEST_F(ReceiverProgram, ALogonRecordWaitingForTheAnswerFileHidesTheLogonTabs) {
  publish(test::arithmeticCheck());
  // Held open for update here, the answer file refuses the Receiver's write with a permission
  // error.
  BinaryFile held = openAnswerFile(folder.file("maths.ans"), AnswerFileUse::Update);
  const std::string chosen = folder.file("mine.ans");
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  bool hiddenWhileWaiting = false;
  logOn(run, "Arithmetic check", [&] {
    // Cancel stops the retries; the callback runs while the box shows and records whether the
    // logon tabs are hidden at that moment.
    boxes.expect("Cannot access answer file (70)\rPermission denied\rKeep trying?", Answer::Cancel,
                 [&] { hiddenWhileWaiting = run.logon() && run.logon()->logonTab()->isHidden(); });
    modal.on(QStringLiteral("AnsFail"), [&](QDialog& d) {
      // Real clicks and keys this time: Ctrl+A selects the box's text, so the typed path replaces
      // it.
      auto& dialog = static_cast<AnsFail&>(d);
      test::click(*dialog.guessField());
      QTest::keyClick(dialog.guessField(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(dialog.guessField(), toQt(chosen));
      test::click(*dialog.useFileButton());
      return 1;
    });
  });
  EXPECT_TRUE(hiddenWhileWaiting);
  ASSERT_TRUE(run.panel());
  // Released only after the run; the logon record went to the chosen file, its only record so far.
  held.close();
  EXPECT_EQ(1u, test::readAnswers(chosen).records.size());
}

} // namespace
} // namespace qz
