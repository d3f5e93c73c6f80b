/*
 * Runs the whole program start through ProgramStart for each role. Scripted handlers drive the
 * modal splash, a fake clock fixes log times, and scripted boxes and a temp folder stand in for
 * user and disk. Each test registers an AboutFrm handler before calling run, since run shows the
 * splash modally and waits on it. The handler inspects the splash, ticks it or clicks it, and
 * returns its result. The test then checks the main window, the debug form, the log file and
 * startup(). PreviousCopies starts a first copy under a fixed instance name, then checks how a
 * second start under that name finds the first copy and ends.
 */
#include "platform/core/FileSizeSignal.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "publisher/ui/BasePFrm.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Debug.h"
#include "shell/core/Startup.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/AboutFrm.h"
#include "shell/ui/BugsForm.h"
#include "shell/ui/PreviousCopy.h"
#include "shell/ui/Program.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qz {
namespace {

// Each test gets a fresh instance name, so the single-copy check never sees a copy that another
// test left running.
QString uniqueInstance() {
  return QStringLiteral("quenza-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Publish gets BasePFrm as its main window; any other role gets QShowFrm.
MainWindowFactory mainWindowOf(Role role) {
  if (role == Role::Publish)
    return [] { return new BasePFrm; };
  return [] { return new QShowFrm; };
}

class Startup : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_{StartupValues{}};
  void TearDown() override { setCommandLine(""); }
  // Casts the dialog handed to a modal handler to the splash form, recording a failure when it is
  // some other dialog.
  AboutFrm& aboutOf(QDialog& dialog) {
    auto* about = qobject_cast<AboutFrm*>(&dialog);
    EXPECT_NE(nullptr, about);
    return *about;
  }

  // The clock stays at 08:00:00, which every log line below carries.
  test::FakeClock clock{LocalTime{2026, 3, 14, 8, 0, 0, 0}};
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::TempDir dir;
};

TEST_F(Startup, PublisherWaitsForOkOnTheSplashThenOpensItsWindow) {
  role_.switchTo(Role::Publish);
  const std::string log = dir.file("publish.log");
  QString version;
  bool tablesBuilt = false;
  bool stillOpenAfterTick = false;
  // The handler runs while run() is blocked on the splash. It records the version text and whether
  // the type tables are already built, then closes the splash with OK.
  modal.on(QStringLiteral("AboutFrm"), [&](QDialog& dialog) {
    AboutFrm& about = aboutOf(dialog);
    version = about.versionLabel()->text();
    tablesBuilt = typeTablesBuilt();
    // For the publisher, one timer tick leaves the splash open; only OK closes it.
    about.splashTick();
    stillOpenAfterTick = about.isVisible();
    about.okButton()->click();
    return about.result();
  });
  // Restores the default action for the file-size signal, so the check below shows that start-up
  // itself made the signal ignored.
  std::signal(SIGXFSZ, SIG_DFL);
  ProgramStart start(mainWindowOf(Role::Publish), uniqueInstance());
  // /l 2,path logs at level 2 to that path; /n 3.4 gives 3 retries and backoff 4, and both are
  // logged.
  ASSERT_TRUE(start.run("/l 2," + log + " /n 3.4"));
  // A write past the file-size limit fails and is told; it does not end the program.
  EXPECT_TRUE(fileSizeSignalIgnored());

  EXPECT_EQ(QStringLiteral("Version 1.1.21 (Publisher)"), version);
  EXPECT_TRUE(tablesBuilt);
  EXPECT_TRUE(stillOpenAfterTick);
  ASSERT_NE(nullptr, start.mainWindow());
  EXPECT_EQ(QStringLiteral("Quenza Publisher"), start.mainWindow()->windowTitle());
  EXPECT_TRUE(start.mainWindow()->isVisible());
  // Without /d ON the debug form is never loaded.
  EXPECT_EQ(nullptr, BugsForm::loaded());
  EXPECT_EQ(3, startup().netRetries);
  EXPECT_EQ("08:00:00 Logging started to " + log +
                " at level 2\r\n"
                "08:00:00 Setting network tweaks to 3.4\r\n"
                "08:00:00 Using 3 retries, Backoff 4\r\n"
                // The main window's last start step: no /p, so the port is 0.
                "08:00:00 Setting ports to 0\r\n",
            test::readFileBytes(log));
}

TEST_F(Startup, PublisherKeepsTheFileNamedOnTheCommandLine) {
  role_.switchTo(Role::Publish);
  modal.on(QStringLiteral("AboutFrm"), [&](QDialog& dialog) {
    aboutOf(dialog).okButton()->click();
    return dialog.result();
  });
  // The window loads the named file; that one does not exist.
  boxes.expect("Unable to load file /home/me/my sets/maths.ego\r\rCannot open /home/me/my "
               "sets/maths.ego.\rFile does not exist.");
  ProgramStart start(mainWindowOf(Role::Publish), uniqueInstance());
  ASSERT_TRUE(start.run("/home/me/my sets/maths.ego"));
  // A first word that is not a switch is kept as the file to open, blanks included.
  EXPECT_EQ("/home/me/my sets/maths.ego", commandLineFile());
}

TEST_F(Startup, ReceiverSplashClosesByItsTimerThenTheStageOpens) {
  role_.switchTo(Role::Receiver);
  modal.on(QStringLiteral("AboutFrm"), [&](QDialog& dialog) {
    AboutFrm& about = aboutOf(dialog);
    EXPECT_EQ(QStringLiteral("Version 1.1.21 (Receiver)"), about.versionLabel()->text());
    EXPECT_EQ(QStringLiteral("Quenza Question System Debug"), about.windowTitle());
    // For the receiver a single tick closes the splash with no button, and its title carries the
    // word Debug under /d ON.
    about.splashTick();
    EXPECT_FALSE(about.isVisible());
    return about.result();
  });
  std::signal(SIGXFSZ, SIG_DFL);
  ProgramStart start(mainWindowOf(Role::Receiver), uniqueInstance());
  ASSERT_TRUE(start.run("/d ON"));
  EXPECT_TRUE(fileSizeSignalIgnored());

  ASSERT_NE(nullptr, start.mainWindow());
  EXPECT_EQ(QStringLiteral("Quenza Receiver"), start.mainWindow()->windowTitle());
  EXPECT_TRUE(start.mainWindow()->isVisible());
  EXPECT_FALSE(start.mainWindow()->isMaximized());
  ASSERT_NE(nullptr, BugsForm::loaded());
  EXPECT_TRUE(BugsForm::loaded()->isVisible());
  // The debug form collects debugSay text, ending each line with CRLF.
  debugSay("create qfile");
  EXPECT_EQ("create qfile\r\n", BugsForm::loaded()->bugsText());
  const QStringList forms = loadedForms();
  // The debug form is loaded before the stage.
  EXPECT_LT(forms.indexOf(QStringLiteral("BugsForm")), forms.indexOf(QStringLiteral("QShowFrm")));
}

TEST_F(Startup, AStartRemovesTheAutomationFoldersOfEndedCopies) {
  role_.switchTo(Role::Receiver);
  modal.on(QStringLiteral("AboutFrm"), [&](QDialog& dialog) {
    aboutOf(dialog).splashTick();
    return dialog.result();
  });
  // Forks a child that exits at once and reaps it, which gives a process id known to have ended.
  const pid_t ended = ::fork();
  if (ended == 0)
    ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  // The leftover folder name carries the ended process id; start-up must delete the folder even
  // though a file is inside.
  const std::string left = dir.file("qz-automation-" + std::to_string(ended) + "-7-AbCdEf");
  ASSERT_EQ(0, ::mkdir(left.c_str(), 0700));
  test::writeFileBytes(left + "/RABCDEFG.$$$", "each option's score");
  ProgramStart start(mainWindowOf(Role::Receiver), uniqueInstance());
  // /temp points start-up at the folder that holds the leftover.
  ASSERT_TRUE(start.run("/temp " + dir.path()));
  struct stat st {};
  // lstat failing means the folder no longer exists.
  EXPECT_NE(0, ::lstat(left.c_str(), &st));
}

TEST_F(Startup, AMaximisedSplashMaximisesTheStage) {
  role_.switchTo(Role::Receiver);
  modal.on(QStringLiteral("AboutFrm"), [&](QDialog& dialog) {
    AboutFrm& about = aboutOf(dialog);
    // The window state the splash has when it closes decides whether the stage opens maximised.
    about.setWindowState(Qt::WindowMaximized);
    about.splashTick();
    return about.result();
  });
  ProgramStart start(mainWindowOf(Role::Receiver), uniqueInstance());
  ASSERT_TRUE(start.run(""));
  EXPECT_TRUE(startup().startMaximized);
  EXPECT_TRUE(start.mainWindow()->isMaximized());
  EXPECT_EQ(nullptr, BugsForm::loaded());
}

class PreviousCopies : public Startup {
protected:
  // The first copy, running with its main window open.
  void startFirst(Role role) {
    role_.switchTo(role);
    modal.on(QStringLiteral("AboutFrm"), [&](QDialog& dialog) {
      // Closes the splash as accepted at once, without a timer or a button.
      aboutOf(dialog).done(QDialog::Accepted);
      return QDialog::Accepted;
    });
    // Kept as a member, so the first copy and its window stay alive while second copies start.
    first = std::make_unique<ProgramStart>(mainWindowOf(role), instance);
    ASSERT_TRUE(first->run(""));
  }
  // Starts another copy under the same instance name with logging asked for; it must never get a
  // main window. The result says whether the start went on.
  bool secondStarts() {
    ProgramStart second(mainWindowOf(role()), instance);
    const bool started = second.run("/l 1," + dir.file("second.log"));
    EXPECT_EQ(nullptr, second.mainWindow());
    return started;
  }

  QString instance = uniqueInstance();
  std::unique_ptr<ProgramStart> first;
};

TEST_F(PreviousCopies, TheRunningCopyComesForwardAndTheNewOneEndsQuietly) {
  startFirst(Role::Publish);
  EXPECT_FALSE(secondStarts());
  EXPECT_TRUE(boxes.shown().empty());
  // The second copy stops before it reads its switches, so its log file stays empty and logPath is
  // never set.
  EXPECT_EQ("", test::readFileBytes(dir.file("second.log")));
  EXPECT_EQ("", startup().logPath);
}

TEST_F(PreviousCopies, CaptionsMatchExactlyThenByPrefixThenTestPerformance) {
  startFirst(Role::Receiver);
  QWidget* stage = first->mainWindow();
  // A title that only begins with the program name still counts as the running copy.
  stage->setWindowTitle(QStringLiteral("Quenza Receiver - Unit 3"));
  EXPECT_FALSE(secondStarts());
  stage->hide();
  // With the stage hidden, a visible window titled "Test performance" is found in its place.
  QWidget performance;
  performance.setWindowTitle(QStringLiteral("Test performance"));
  performance.show();
  EXPECT_FALSE(secondStarts());
  EXPECT_TRUE(boxes.shown().empty());

  QWidget other;
  other.setWindowTitle(QStringLiteral("Quenza Receiver"));
  other.show();
  // bringForward returns whether it found a window. "Test performance" also answers for the
  // publisher's name, and once that window is hidden nothing matches.
  EXPECT_TRUE(PreviousCopy::bringForward("Quenza Receiver"));
  EXPECT_TRUE(PreviousCopy::bringForward("Quenza Publisher")); // by "Test performance"
  performance.hide();
  EXPECT_FALSE(PreviousCopy::bringForward("Quenza Publisher"));
}

TEST_F(PreviousCopies, WithNoWindowToBringForwardTheNewCopySaysSo) {
  startFirst(Role::Publish);
  first->mainWindow()->hide();
  // When no window is found, the second copy shows this exclamation box and still ends.
  boxes.expect("A copy of Quenza Publisher\ris already running.");
  EXPECT_FALSE(secondStarts());
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
}

TEST_F(PreviousCopies, OneCopyPerProgramAndUser) {
  role_.switchTo(Role::Publish);
  // The default instance name differs per role, so each program is allowed its own single copy.
  const QString publish = PreviousCopy::defaultName();
  role_.switchTo(Role::Receiver);
  EXPECT_NE(publish, PreviousCopy::defaultName());
}

} // namespace
} // namespace qz
