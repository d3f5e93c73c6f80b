// The Publisher's main window driven as a teacher uses it: the remembered
// folders, a set loaded from a list, screens excluded, a test published
// through the confirmation and the save dialog, the test found by the
// Receiver's list, and its names revised after a restart.

#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "publisher/core/PublisherTabs.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/FileChooser.h"
#include "publisher/ui/publishing/CheckPubFrm.h"
#include "publisher/ui/publishing/FindFltFrm.h"
#include "publisher/ui/publishing/PQFrame.h"
#include "receiver/core/LogonSteps.h"
#include "receiver/core/TestList.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/CaseName.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/RecordingPrinter.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qz {
namespace {

using Strings = std::vector<std::string>;

// Reads the column-0 text of every row of the view's model, in model order, so placeholder rows
// such as "Add locations to see files" appear just as file names do.
Strings rows(const QTableView* list) {
  Strings result;
  const QAbstractItemModel& model = *list->model();
  for (int i = 0; i < model.rowCount(); ++i)
    result.push_back(fromQt(model.index(i, 0).data().toString()));
  return result;
}

// Returns each item's text in the order the list widget shows it, which is how the sorted names
// list is checked.
Strings lines(const QListWidget* list) {
  Strings result;
  for (int i = 0; i < list->count(); ++i)
    result.push_back(fromQt(list->item(i)->text()));
  return result;
}

// Names are numbered from 1 to nameCount(), so the loop starts at 1 and includes the last.
Strings names(const QuestionSet& set) {
  Strings list;
  for (int i = 1; i <= set.nameCount(); ++i)
    list.push_back(set.name(i));
  return list;
}

// Chooses row `row` of a list from the keyboard.
void choose(QTableView* list, int row) {
  list->setFocus();
  // The row is made current first, so the Return typed next acts on that row.
  list->setCurrentIndex(list->model()->index(row, 0));
  test::typeKeyOn(*list, Qt::Key_Return);
}

void rightRelease(QWidget* target, Qt::KeyboardModifiers modifiers) {
  // Only a release is sent, with no matching press, at (4, 4) inside the target. The held
  // modifiers are what the Print List sequence in a later test tells apart.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::RightButton,
                 Qt::NoButton, modifiers);
  QApplication::sendEvent(target, &up);
}

// Every test starts in the Publish role with a fresh temporary folder. Message boxes, file dialogs
// and modal windows are scripted instead of shown.
class PublisherWindow : public ::testing::Test {
protected:
  PublisherWindow() {
    installScreenForms();
    // The settings file lives in the temporary folder, so settings written by one test cannot
    // reach another.
    startup_.values().settingsFile = dir.file("settings.dat");
    // Locations are global. Clearing them here and in the destructor keeps a folder added by one
    // test out of the next window's lists.
    locations().clear();
    std::filesystem::create_directory(sets());
    // The command line names the settings file after "/r". Tests that pass a file or a "/p" switch
    // replace it before building a window.
    setCommandLine("/r " + startup().settingsFile);
  }
  ~PublisherWindow() override {
    // A stage opened by Show Question would otherwise outlive the test that opened it.
    delete QShowFrm::current();
    locations().clear();
    // Emptied so a switch set by one test is not read by the next window.
    setCommandLine("");
  }

  std::string sets() const { return dir.file("sets"); }
  // The trailing "/" lets a file name be appended directly. It is also the form in which Locations
  // are stored and compared, as the checks on Location1 show.
  std::string folder() const { return sets() + "/"; }

  // A question set of three screens ("One", "Two", "Three") in the sets folder.
  std::string writeSet(const std::string& name, const Strings& learners = {}) {
    // The descriptive name "Week one" is what the confirmation caption, the Receiver's list and
    // the printed list header show later.
    test::TestSpec spec = test::threeScreenTest();
    spec.name = "Week one";
    spec.names = learners;
    const auto set = test::makeTest(spec);
    const char* const descriptions[] = {"One", "Two", "Three"};
    // Screens are numbered from 1, and screen i gets the i-th description, so grid row 1 shows
    // "Two".
    for (int i = 1; i <= 3; ++i)
      set->nodes.item(i)->setDescription(descriptions[i - 1]);
    const std::string path = folder() + name;
    // A failed write is reported, but the path is still returned.
    EXPECT_TRUE(writeQuestionFile(*set, path, true).ok());
    return path;
  }
  void rememberSetsFolder() {
    // This must run before a BasePFrm is built, since the lists a window shows come from the
    // stored count and entries.
    writeSetting("Startup", "Locations", "1");
    writeSetting("Startup", "Location1", folder());
  }
  std::shared_ptr<QuestionSet> readBack(const std::string& path) {
    auto set = std::make_shared<QuestionSet>();
    // The file is read as the Publisher reads, so a published test opens too. A failed read is
    // flagged, but the set is still returned.
    EXPECT_TRUE(readQuestionFile(*set, path, ReadPurpose::Publisher).ok);
    return set;
  }

  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  test::StartupScope startup_;
};

TEST_F(PublisherWindow, PublishedFromALocationTakenByTheReceiverAndRevisedAfterARestart) {
  writeSet("week.ego");
  rememberSetsFolder();
  const std::string published = folder() + "week.qis";
  std::string identity;
  {
    BasePFrm window;
    // Only week.ego is listed because the folder was remembered before the window was built.
    // Nothing is loaded yet, so the welcome is in front.
    EXPECT_EQ(rows(window.fileList(PublisherPage::Questions)), Strings{"week.ego"});
    EXPECT_EQ(window.panels()->currentWidget(), window.welcomeFrame());

    // Row 0 is week.ego. Choosing it loads the set and brings forward the enabled question panel
    // titled for a question set.
    choose(window.fileList(PublisherPage::Questions), 0);
    PQFrame* panel = window.questionPanel();
    ASSERT_EQ(window.panels()->currentWidget(), panel);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->title(), "Question set");
    QTableWidget* grid = panel->aliveGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    // Column 0 holds the screen number with a leading space and column 2 its description, so row 1
    // is screen 2, "Two".
    EXPECT_EQ(grid->item(1, 0)->text(), " 2");
    EXPECT_EQ(grid->item(1, 2)->text(), "Two");

    // Screen 2 left out from the keyboard: Return on its row toggles it.
    panel->qTab()->setCurrentIndex(PQFrame::ContentTab);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    test::typeKeyOn(*grid, Qt::Key_Return);
    // Inclusion is read through the accessible text of column 1. isNodeAlive takes the 1-based
    // screen number, so grid row 1 is screen 2.
    EXPECT_EQ(grid->item(1, 1)->data(Qt::AccessibleTextRole).toString(), "Excluded");
    EXPECT_EQ(grid->item(0, 1)->data(Qt::AccessibleTextRole).toString(), "Included");
    EXPECT_FALSE(panel->isNodeAlive(2));

    panel->qTab()->setCurrentIndex(PQFrame::PublishTab);
    EXPECT_EQ(panel->qTab()->currentIndex(), PQFrame::PublishTab);
    // A name that differs from a listed one only in case is the same name.
    boxes.expect("bob Jones is already in the list.");
    // The list keeps names sorted. The fourth name matches "Bob Jones" apart from case, so it
    // raises the expected box and is not added, leaving three names.
    for (const char* name : {"Bob Jones", "Alice Smith", "Zed Zane", "bob Jones"}) {
      panel->nameEntry()->setText(name);
      test::typeKeyOn(*panel->publishButton(PQFrame::AddName), Qt::Key_Space);
    }
    EXPECT_EQ(lines(panel->namesList()), (Strings{"Alice Smith", "Bob Jones", "Zed Zane"}));
    // Row 2 of the sorted list is "Zed Zane", the name removed.
    panel->namesList()->setCurrentRow(2);
    test::typeKeyOn(*panel->publishButton(PQFrame::RemoveName), Qt::Key_Space);
    EXPECT_EQ(lines(panel->namesList()), (Strings{"Alice Smith", "Bob Jones"}));
    // With the box ticked, the confirmation asks to publish for named users and the test carries
    // the two names.
    panel->useNamesCheck()->setChecked(true);

    std::string caption;
    // The handler stands in for the confirmation: it records the caption, presses OK and reports 1
    // as the result, so publishing goes on to the save dialog.
    modal.on(QStringLiteral("CheckPubFrm"), [&](QDialog& d) {
      auto& confirmation = static_cast<CheckPubFrm&>(d);
      caption = fromQt(confirmation.windowTitle());
      EXPECT_EQ(fromQt(confirmation.promptLabel()->text()), "Publish for named users?");
      confirmation.okButton()->click();
      return 1;
    });
    // When the save dialog is asked, it returns this path.
    dialogs.choose(published);
    // A question set offers "&Publish...", while a published test offers "&Save" instead, as
    // checked after the restart.
    EXPECT_EQ(panel->publishButton(PQFrame::PublishButton)->text(), "&Publish...");
    test::typeKeyOn(*panel->publishButton(PQFrame::PublishButton), Qt::Key_Space);
    EXPECT_EQ(caption, "Publish: Week one");
    ASSERT_TRUE(std::filesystem::exists(published));
    // Publishing into a remembered Location rebuilds the Tests list, which now shows the new file.
    EXPECT_EQ(rows(window.fileList(PublisherPage::Tests)), Strings{"week.qis"});
    // The loaded set is untouched.
    EXPECT_EQ(window.documents().loadedSet->nodes.count(), 3);

    const auto test = readBack(published);
    // Screen 2 was excluded, so the test holds two screens, One and Three, renumbered 1 and 2.
    ASSERT_EQ(test->nodes.count(), 2);
    EXPECT_EQ(test->nodes.item(1)->description(), "One");
    EXPECT_EQ(test->nodes.item(2)->description(), "Three");
    EXPECT_EQ(names(*test), (Strings{"Alice Smith", "Bob Jones"}));
    // The published identity is kept to check that saving revised names later leaves it unchanged.
    identity = test->jUIDPublished();
    EXPECT_FALSE(identity.empty());

    // Answered Yes, the exit question lets the window close and drop the loaded set.
    boxes.expect("Really exit?", Answer::Yes);
    window.close();
    EXPECT_TRUE(window.documents().loadedSet == nullptr);
  }
  // The Locations are written back to the settings when the window closes, so the next window
  // finds the folder.
  EXPECT_EQ(readSetting("Startup", "Locations"), "1");
  EXPECT_EQ(readSetting("Startup", "Location1"), folder());

  {
    // The Receiver's list of that folder shows the test.
    test::RoleScope receiver{Role::Receiver};
    // The Receiver looks in the folder given as its file text, and the fake socket stands in for
    // the network. The test is listed by its descriptive name, not its file name.
    ConnectionPage page;
    page.fileText = folder();
    test::FakeSocket socket;
    const TestList list = updateTestList(page, ListFilters{}, socket);
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].text, "Week one");
    // Chosen there, it offers the learner exactly the names it was published for.
    ASSERT_TRUE(chooseListedTest(list, list.lines[0].itemData, {}, [](const std::string&) {}));
    const IdentityPage identityPage = enterIdentityPage("", "", false, "*");
    EXPECT_TRUE(identityPage.showList);
    EXPECT_EQ(identityPage.names, (Strings{"Alice Smith", "Bob Jones"}));
    // Choosing the test made it the current question set. Resetting it keeps it away from the
    // second window below.
    currentQuestionSet().reset();
  }

  {
    // A second window reading the same settings stands for a restart: the Tests list is filled
    // without adding the folder again.
    BasePFrm window;
    ASSERT_EQ(rows(window.fileList(PublisherPage::Tests)), Strings{"week.qis"});
    // The Tests tab is brought forward before its list is used, so the chosen row opens into the
    // panel.
    window.publisherTab()->setCurrentIndex(int(PublisherPage::Tests));
    choose(window.fileList(PublisherPage::Tests), 0);
    PQFrame* panel = window.questionPanel();
    ASSERT_EQ(window.panels()->currentWidget(), panel);
    EXPECT_EQ(panel->title(), "Published test");
    // A published test opens locked: the lock picture shows on the first tab, the name is
    // read-only, the behaviour boxes are disabled and the button saves rather than publishes.
    EXPECT_TRUE(panel->lockPicture(0)->isVisibleTo(panel->qTab()->widget(0)));
    EXPECT_TRUE(panel->headerText(PanelText::Name)->isReadOnly());
    EXPECT_FALSE(panel->checkBox(PanelCheck::AllowSkip)->isEnabled());
    EXPECT_EQ(panel->publishButton(PQFrame::PublishButton)->text(), "&Save");
    EXPECT_EQ(lines(panel->namesList()), (Strings{"Alice Smith", "Bob Jones"}));

    // A double-click on a published test's row changes nothing.
    panel->gridDoubleClicked(0);
    EXPECT_TRUE(panel->isNodeAlive(1));

    panel->qTab()->setCurrentIndex(PQFrame::PublishTab);
    panel->nameEntry()->setText("Carol White");
    // Return in the name entry adds the name just as the Add button does.
    test::typeKeyOn(*panel->nameEntry(), Qt::Key_Return);
    // Saving asks first, and Yes writes the revised names into the same file.
    boxes.expect("Really save these revised names?", Answer::Yes);
    test::typeKeyOn(*panel->publishButton(PQFrame::PublishButton), Qt::Key_Return);

    const auto test = readBack(published);
    EXPECT_EQ(names(*test), (Strings{"Alice Smith", "Bob Jones", "Carol White"}));
    // The identity and the two screens are unchanged; only the names list grew.
    EXPECT_EQ(test->jUIDPublished(), identity);
    EXPECT_EQ(test->nodes.count(), 2);

    boxes.expect("Really exit?", Answer::Yes);
    window.close();
  }
}

TEST_F(PublisherWindow, TabsTellWhatTheyAreForUntilAFileOfTheirKindIsLoaded) {
  BasePFrm window;
  // With no Locations stored, the general welcome title shows and its text carries the first-time
  // hint.
  EXPECT_EQ(fromQt(window.welcomeTitle()->text()), kWelcomeTitle);
  EXPECT_NE(fromQt(window.welcomeTextLabel()->text()).find("If this is the first time"),
            std::string::npos);
  // Without Locations, the Questions list holds a single placeholder row and is disabled, so
  // nothing can be chosen.
  EXPECT_EQ(rows(window.fileList(PublisherPage::Questions)), Strings{"Add locations to see files"});
  EXPECT_FALSE(window.fileList(PublisherPage::Questions)->isEnabled());

  struct Case {
    int menuItem;
    PublisherPage page;
    const char* title;
    const char* opening;
  };
  // menuItem is the index given to fileItem() for the item that switches to the page. Each switch
  // shows the welcome with that tab's own title and opening sentence while nothing of its kind is
  // loaded, and the question panel stays disabled.
  const Case cases[] = {
      {1, PublisherPage::Tests, "Handling published tests", "The Tests tab allows you"},
      {2, PublisherPage::Answers, "Manipulating answer files", "Selecting the Answers tab"},
      {0, PublisherPage::Questions, "Handling question sets", "The Questions tab allows you"},
  };
  for (const Case& c : cases) {
    window.fileItem(c.menuItem)->trigger();
    EXPECT_EQ(window.publisherTab()->currentIndex(), int(c.page));
    EXPECT_EQ(window.panels()->currentWidget(), window.welcomeFrame());
    EXPECT_EQ(fromQt(window.welcomeTitle()->text()), c.title);
    // rfind(opening, 0) can only match at position 0, so this checks that the text starts with the
    // opening.
    EXPECT_EQ(fromQt(window.welcomeTextLabel()->text()).rfind(c.opening, 0), 0u) << c.title;
    EXPECT_FALSE(window.questionPanel()->isEnabled());
  }
  // A set loaded from the Questions tab is hidden by Tests and back with Questions.
  window.loadFile(writeSet("week.ego"));
  window.fileItem(1)->trigger();
  EXPECT_EQ(window.panels()->currentWidget(), window.welcomeFrame());
  window.fileItem(0)->trigger();
  EXPECT_EQ(window.panels()->currentWidget(), window.questionPanel());
  EXPECT_TRUE(window.questionPanel()->isEnabled());

  EXPECT_TRUE(window.fileItem(4)->isEnabled());
  EXPECT_TRUE(window.fileItem(4)->isVisible());
  EXPECT_FALSE(window.fileItem(7)->isVisible());
  // close() returns false, and the window stays open, while the exit question is answered No.
  boxes.expect("Really exit?", Answer::No);
  EXPECT_FALSE(window.close());
  boxes.expect("Really exit?", Answer::Yes);
  EXPECT_TRUE(window.close());
}

TEST_F(PublisherWindow, APublishedTestWithoutNamesKeepsThePublishTabClosed) {
  test::TestSpec spec = test::threeScreenTest();
  // A published test written with no names, which is the case the Publish tab refuses.
  ASSERT_TRUE(test::writePublishedTest(folder() + "plain.qis", spec));
  BasePFrm window;
  window.loadFile(folder() + "plain.qis");
  PQFrame* panel = window.questionPanel();
  // The Content tab is made current first, so the refusal has a tab to go back to.
  panel->qTab()->setCurrentIndex(PQFrame::ContentTab);
  boxes.expect("This is a published test. You cannot\rrepublish it, and it has no list of\r"
               "named users for you to modify.");
  // Asking for the Publish tab shows the refusal, the tab returns to Content, and the box appears
  // just once.
  panel->qTab()->setCurrentIndex(PQFrame::PublishTab);
  EXPECT_EQ(panel->qTab()->currentIndex(), PQFrame::ContentTab);
  EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(PublisherWindow, AFailedLoadChangesNothingInTheWindow) {
  const std::string good = writeSet("week.ego");
  {
    // Plain text under a question set's name, so loading it fails.
    std::ofstream damaged(folder() + "damaged.ego", std::ios::binary);
    damaged << "not a question file";
  }
  BasePFrm window;
  window.loadFile(good);
  PQFrame* panel = window.questionPanel();
  // Screen 3 is excluded before the failed load, so the checks below can see that the exclusion
  // survives it.
  panel->gridDoubleClicked(2);
  // The set object and the name box's text are recorded to compare after the failed load.
  const QuestionSet* loaded = window.documents().loadedSet.get();
  const QString name = panel->headerText(PanelText::Name)->text();

  // Every box is answered Ok, so the failure message closes whatever it says.
  boxes.answerAllWith(Answer::Ok);
  window.loadFile(folder() + "damaged.ego");
  ASSERT_EQ(boxes.shown().size(), 1u) << "one box says that and why";
  // The message starts with the path and two carriage returns, and the reason follows.
  EXPECT_EQ(boxes.last().text.find("Unable to load file " + folder() + "damaged.ego\r\r"), 0u);
  // The window keeps the same set object, its three rows, the exclusion of screen 3, the name and
  // the panel in front.
  EXPECT_EQ(window.documents().loadedSet.get(), loaded);
  EXPECT_EQ(panel->aliveGrid()->rowCount(), 3);
  EXPECT_EQ(panel->aliveGrid()->item(2, 1)->data(Qt::AccessibleTextRole).toString(), "Excluded");
  EXPECT_FALSE(panel->isNodeAlive(3));
  EXPECT_EQ(panel->headerText(PanelText::Name)->text(), name);
  EXPECT_EQ(window.panels()->currentWidget(), panel);
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, LoadingAnotherSetFirstClosesTheStageShowingTheOldOne) {
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  PQFrame* panel = window.questionPanel();
  // The menu is built for row 1 as a right-click would build it, without being shown.
  QMenu* menu = panel->prepareQuestionMenu(1);
  ASSERT_TRUE(menu);
  EXPECT_EQ(panel->questionMenuState().tag, "Active2");
  // The first action shows the row's screen on the stage. QShowFrm::current() is the open stage
  // and nParent the node it shows.
  menu->actions().at(0)->trigger(); // "Show Question"
  ASSERT_TRUE(QShowFrm::current());
  ASSERT_TRUE(QShowFrm::current()->nParent);

  // Loading another set closes the stage first, so no stage is left showing a screen of the set
  // replaced.
  window.loadFile(writeSet("other.ego"));
  EXPECT_EQ(QShowFrm::current(), nullptr);
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, TheQuestionMenuShowsOrPrintsTheScreenOfTheRowRightClicked) {
  struct Case {
    const char* item;
    int row;
    const char* description;
    bool printed; // else shown on the stage
  };
  // Row 1 is shown on the stage and row 2 printed; the printed field tells which.
  const Case cases[] = {
      {"Show Question", 1, "Two", false},
      {"Print Question", 2, "Three", true},
  };
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  // The window is shown so the right-click has real geometry and the menu can open.
  window.show();
  PQFrame* panel = window.questionPanel();
  QTableWidget* grid = panel->aliveGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A new recording printer for each case keeps the print counts at zero at the start of each.
    test::RecordingPrinter printer;
    // A point inside column 2 of the row, in viewport coordinates; the event also carries it in
    // global coordinates.
    const QPoint at(grid->columnViewportPosition(2) + 3, grid->rowViewportPosition(c.row) + 3);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    // The menu the panel opened is searched by item text, and the item is clicked at its centre as
    // a mouse would click it.
    QMenu* menu = panel->questionMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromLatin1(c.item))
        item = action;
    ASSERT_TRUE(item);
    test::click(*menu, menu->actionGeometry(item).center());

    if (c.printed) {
      // Exactly one print job ended, the joined printed lines contain the screen's description,
      // and nothing went to the stage.
      EXPECT_EQ(printer.ended(), 1);
      const std::string page = [&] {
        std::string all;
        for (const std::string& line : printer.lines())
          all += line + "\n";
        return all;
      }();
      EXPECT_NE(page.find(c.description), std::string::npos) << page;
      EXPECT_EQ(QShowFrm::current(), nullptr);
    } else {
      // Showing opens no print job and puts the clicked row's screen on the stage.
      EXPECT_EQ(printer.opened(), 0);
      ASSERT_TRUE(QShowFrm::current());
      ASSERT_TRUE(QShowFrm::current()->nParent);
      EXPECT_EQ(QShowFrm::current()->nParent->description(), c.description);
    }
  }
  // Neither command raised a message box.
  EXPECT_TRUE(boxes.shown().empty());
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, AFileOnTheCommandLineLoadsAndItsFolderBecomesALocation) {
  const std::string path = writeSet("week.ego");
  startup_.values().settingsFile = dir.file("settings.dat");
  // The quoted path replaces the "/r" command line, so the window loads the set while being built
  // and makes its folder the only Location.
  setCommandLine("\"" + path + "\"");
  BasePFrm window;
  ASSERT_TRUE(window.documents().loadedSet);
  EXPECT_EQ(window.documents().loadedSet->fileName(), path);
  EXPECT_EQ(locations().folders(), Strings{folder()});
  EXPECT_EQ(rows(window.fileList(PublisherPage::Questions)), Strings{"week.ego"});
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, NothingIsPublishedUnlessTheConfirmationSaysOk) {
  writeSet("week.ego");
  BasePFrm window;
  window.loadFile(folder() + "week.ego");
  QPushButton* publish = window.questionPanel()->publishButton(PQFrame::PublishButton);

  // Cancel, then the close box: no save dialog, no file.
  modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& d) {
    auto& confirmation = static_cast<CheckPubFrm&>(d);
    EXPECT_EQ(fromQt(confirmation.promptLabel()->text()), "Publish?");
    EXPECT_EQ(fromQt(confirmation.tabs()->tabText(0)), "Naming");
    EXPECT_EQ(fromQt(confirmation.tabLabel(0)->text()).rfind("Ensure that the published test", 0),
              0u);
    confirmation.silenceCheck()->setChecked(true);
    confirmation.cancelButton()->click();
    return 0;
  });
  publish->click();
  // Returning 0 without pressing anything stands for the close box.
  modal.on(QStringLiteral("CheckPubFrm"), [](QDialog&) { return 0; });
  publish->click();
  // Neither refusal reached the save dialog, and the ticked silence was not stored.
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_EQ(readSetting("Publish", "DontDate"), "");

  // OK with the silence ticked: the next publish asks no confirmation today.
  modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& d) {
    auto& confirmation = static_cast<CheckPubFrm&>(d);
    confirmation.silenceCheck()->setChecked(true);
    confirmation.okButton()->click();
    return 1;
  });
  // The save dialog is cancelled this time, yet the silence is stored, since it is kept as soon as
  // the confirmation says OK.
  dialogs.choose(std::nullopt);
  publish->click();
  EXPECT_NE(readSetting("Publish", "DontDate"), "");
  // The save dialog's answer decides the file, so second.qis is written and the proposed week.qis
  // never is.
  dialogs.choose(folder() + "second.qis");
  publish->click();
  EXPECT_TRUE(std::filesystem::exists(folder() + "second.qis"));
  EXPECT_FALSE(std::filesystem::exists(folder() + "week.qis"));
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, TheQuestionMenuAndIncludeAllChangeTheMarksAndScores) {
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  PQFrame* panel = window.questionPanel();
  QTableWidget* grid = panel->aliveGrid();
  // The highest score with all screens in, kept to compare after the changes.
  const QString highest = panel->headerText(PanelText::HighestScore)->text();
  panel->gridDoubleClicked(1); // screen 2 out

  // A block of three rows stays selected on a right-click; the cell commands work on it.
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 2), true);
  QMenu* menu = panel->prepareQuestionMenu(0);
  ASSERT_TRUE(menu);
  // The panel reports this selection as rows 0 and 2.
  EXPECT_EQ(panel->selectedRows(), (GridRows{0, 2}));
  const QList<QAction*> items = menu->actions();
  // With a block selected, the first item, Show Question, is disabled, while Toggle Selected Cells
  // is shown and enabled.
  EXPECT_FALSE(items.at(0)->isEnabled());
  EXPECT_TRUE(items.at(3)->isVisible());
  EXPECT_TRUE(items.at(3)->isEnabled());
  // Each selected screen flips on its own. Screens 1 and 3 go out and screen 2 comes back, which
  // changes the highest score.
  items.at(3)->trigger(); // "Toggle Selected Cells"
  EXPECT_FALSE(panel->isNodeAlive(1));
  EXPECT_TRUE(panel->isNodeAlive(2));
  EXPECT_FALSE(panel->isNodeAlive(3));
  EXPECT_EQ(grid->item(0, 1)->data(Qt::AccessibleTextRole).toString(), "Excluded");
  EXPECT_NE(panel->headerText(PanelText::HighestScore)->text(), highest);

  // Answered No, nothing changes and screen 1 stays out.
  boxes.expect("Really allow all questions?", Answer::No);
  panel->publishButton(PQFrame::IncludeAll)->click();
  EXPECT_FALSE(panel->isNodeAlive(1));
  // Answered Yes, every screen is back in and the highest score returns to its first value.
  boxes.expect("Really allow all questions?", Answer::Yes);
  panel->publishButton(PQFrame::IncludeAll)->click();
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(panel->isNodeAlive(n)) << n;
  EXPECT_EQ(panel->headerText(PanelText::HighestScore)->text(), highest);
  // With every screen already in, the button only says so.
  boxes.expect("All questions are already included");
  panel->publishButton(PQFrame::IncludeAll)->click();
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, NamesAndFiltersArriveThroughThePanelsButtons) {
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  PQFrame* panel = window.questionPanel();

  // A names file fills the list and ticks "Use the list of names".
  const std::string namesFile = folder() + "class.txt";
  {
    // The names are written with CRLF line ends and out of order; the list shows them sorted.
    std::ofstream out(namesFile, std::ios::binary);
    out << "Zed Zane\r\nAlice Smith\r\n";
  }
  dialogs.choose(namesFile);
  // Importing names ticks the box as well as filling the list.
  panel->publishButton(PQFrame::ImportNames)->click();
  EXPECT_EQ(lines(panel->namesList()), (Strings{"Alice Smith", "Zed Zane"}));
  EXPECT_TRUE(panel->useNamesCheck()->isChecked());

  // Screen 2 out, exported as a filter; all back in; the filter takes it out again.
  panel->gridDoubleClicked(1);
  // The scripted input box gives the filter's name, and the save dialog gives its file.
  boxes.input("Two out");
  dialogs.choose(folder() + "Twoout.txt");
  panel->publishButton(PQFrame::ExportFilter)->click();
  ASSERT_TRUE(std::filesystem::exists(folder() + "Twoout.txt"));
  boxes.expect("Really allow all questions?", Answer::Yes);
  panel->publishButton(PQFrame::IncludeAll)->click();
  EXPECT_TRUE(panel->isNodeAlive(2));
  // The chooser picks the row named Twoout.txt, presses Open and passes the dialog's own result
  // back.
  modal.on(QStringLiteral("FindFltFrm"), [](QDialog& dialog) {
    auto& chooser = static_cast<FindFltFrm&>(dialog);
    for (int row = 0; row < chooser.fileGrid()->rowCount(); ++row)
      if (chooser.rowName(row) == "Twoout.txt")
        chooser.fileGrid()->setCurrentCell(row, 0);
    chooser.openButton()->click();
    return dialog.result();
  });
  panel->publishButton(PQFrame::ImportFilter)->click();
  // Importing the filter excludes screen 2 again and leaves screen 1 in.
  EXPECT_FALSE(panel->isNodeAlive(2));
  EXPECT_EQ(panel->aliveGrid()->item(1, 1)->data(Qt::AccessibleTextRole).toString(), "Excluded");
  EXPECT_TRUE(panel->isNodeAlive(1));
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

// The first filter is offered in the set's own folder, and whatever name it
// is saved under, Import Filter lists it.
TEST_F(PublisherWindow, AFilterStartsBesideTheSetAndImportListsWhatExportWrote) {
  BasePFrm window;
  // A sized, shown window lets the clicks land on real widgets.
  window.resize(1000, 700);
  window.show();
  window.loadFile(writeSet("week.ego"));
  PQFrame* panel = window.questionPanel();
  QTabBar* tabs = panel->qTab()->tabBar();
  test::click(*tabs, tabs->tabRect(1).center()); // "Content"
  QTableWidget* grid = panel->aliveGrid();
  test::doubleClickItem(*grid, grid->model()->index(1, 2)); // screen 2 out
  ASSERT_FALSE(panel->isNodeAlive(2));

  // The input "Week two" becomes the proposed file name.
  boxes.input("Week two");
  dialogs.choose(folder() + "Week.flt");
  test::click(*panel->publishButton(PQFrame::ExportFilter));
  // The save dialog is asked to start in the set's folder with a name made from the input without
  // its space and ending in ".txt".
  EXPECT_EQ(dialogs.requests().at(0).initialFolder, folder());
  EXPECT_EQ(dialogs.requests().at(0).fileName, folder() + "Weektwo.txt");
  // The chosen "Week.flt" is written as "Week.txt", because the chosen extension is replaced by
  // ".txt".
  EXPECT_FALSE(std::filesystem::exists(folder() + "Week.flt"));
  ASSERT_TRUE(std::filesystem::exists(folder() + "Week.txt"));

  boxes.expect("Really allow all questions?", Answer::Yes);
  test::click(*panel->publishButton(PQFrame::IncludeAll));
  ASSERT_TRUE(panel->isNodeAlive(2));
  modal.on(QStringLiteral("FindFltFrm"), [&](QDialog& dialog) {
    auto& chooser = static_cast<FindFltFrm&>(dialog);
    // The chooser opens in the set's folder and lists the file Export wrote. A click on its row
    // and then on Open pass the dialog's result back.
    EXPECT_EQ(chooser.folder(), folder());
    QTableWidget* files = chooser.fileGrid();
    for (int row = 0; row < files->rowCount(); ++row)
      if (chooser.rowName(row) == "Week.txt")
        test::clickItem(*files, files->model()->index(row, 0));
    test::click(*chooser.openButton());
    return dialog.result();
  });
  test::click(*panel->publishButton(PQFrame::ImportFilter));
  EXPECT_FALSE(panel->isNodeAlive(2));
  EXPECT_TRUE(panel->isNodeAlive(3));
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

// A test published where no Location looks becomes one, so it is listed; a
// published test's names show in name order whatever order it holds them in.
TEST_F(PublisherWindow, APublishedTestIsListedAndItsNamesShowInOrder) {
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  const std::string elsewhere = dir.file("tests") + "/";
  // Loading from the sets folder has made it a Location.
  EXPECT_EQ(locations().folders(), Strings{folder()});
  std::filesystem::create_directories(elsewhere);
  modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& d) {
    static_cast<CheckPubFrm&>(d).okButton()->click();
    return 1;
  });
  dialogs.choose(elsewhere + "week.qis");
  window.questionPanel()->publishButton(PQFrame::PublishButton)->click();
  ASSERT_TRUE(std::filesystem::exists(elsewhere + "week.qis"));
  // Publishing into a folder that no Location covered adds that folder as the second Location, and
  // the Tests list shows the test.
  EXPECT_EQ(locations().folders(), (Strings{folder(), elsewhere}));
  EXPECT_EQ(rows(window.fileList(PublisherPage::Tests)), Strings{"week.qis"});

  test::TestSpec spec = test::threeScreenTest();
  // The names are given out of order and in mixed case.
  spec.names = {"Zed Zane", "alice Smith", "Bob Jones"};
  ASSERT_TRUE(test::writePublishedTest(elsewhere + "named.qis", spec));
  window.loadFile(elsewhere + "named.qis");
  // The names are sorted without regard to case, so "alice Smith" comes before "Bob Jones".
  EXPECT_EQ(lines(window.questionPanel()->namesList()),
            (Strings{"alice Smith", "Bob Jones", "Zed Zane"}));
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

// The question server's sockets take their ports from /p at start; a port
// the server may not use is refused there.
TEST_F(PublisherWindow, TheServerPortsComeFromTheSwitch) {
  // "/p" gives the test port and the message port, separated by a dot.
  setCommandLine("/p 2013.2014");
  {
    BasePFrm window;
    EXPECT_EQ(window.serverTestPort(), 2013);
    EXPECT_EQ(window.serverMessagePort(), 2014);
    boxes.expect("Really exit?", Answer::Yes);
    window.close();
  }
  setCommandLine("/p 80");
  // A test port of 80 is refused with this box at start, and the window uses some other test port.
  boxes.expect("Not allowed test port as 80");
  BasePFrm window;
  EXPECT_NE(window.serverTestPort(), 80);
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, TimeAndTriesTakeDigitsOnlyHoweverTheyArrive) {
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  struct Case {
    PanelText box;
    const char* typed;
    const char* kept;
  };
  // The time limit takes up to three digits and the number of tries takes one. Anything else,
  // including a sign or a letter, is refused.
  const Case cases[] = {{PanelText::TimeLimit, "12a", ""},  {PanelText::TimeLimit, "125", "125"},
                        {PanelText::TimeLimit, "1234", ""}, {PanelText::TimeLimit, "-5", ""},
                        {PanelText::Tries, "3", "3"},       {PanelText::Tries, "12", ""},
                        {PanelText::Tries, "\xC2\xB2", ""}};
  for (const Case& c : cases) {
    QLineEdit* box = window.questionPanel()->headerText(c.box);
    // The box is cleared so each case starts empty. A refused insertion leaves nothing rather than
    // a cut-down part, so "1234" keeps nothing instead of "123".
    box->clear();
    box->insert(QString::fromUtf8(c.typed));
    EXPECT_EQ(fromQt(box->text()), c.kept) << c.typed;
  }
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, TheAnswersListAsksOnceBeforeItsFirstFile) {
  // An answer file holding one byte, which cannot be read, placed in the remembered folder.
  test::writeFileBytes(folder() + "week.ans", "x");
  rememberSetsFolder();
  BasePFrm window;
  QTableView* answers = window.fileList(PublisherPage::Answers);
  ASSERT_EQ(rows(answers), Strings{"week.ans"});
  const std::string question = "Are you sure? While you are analysing\ra question file other "
                               "users, including\rstudents, will be locked out.";
  // Answered No, the click is undone: the row is deselected and no file is read.
  boxes.expect(question, Answer::No);
  answers->setCurrentIndex(answers->model()->index(0, 0));
  window.listClicked(PublisherPage::Answers, 0);
  EXPECT_TRUE(answers->selectionModel()->selectedIndexes().isEmpty());
  // Once asked, the file is read at once (a damaged one is refused).
  const std::string damaged = "Couldn't read answer file (17)\r";
  // Answered Yes, the file is read at once; it is damaged, so an error box follows and is answered
  // Ok.
  boxes.expect(question, Answer::Yes);
  boxes.answer(Answer::Ok);
  window.listClicked(PublisherPage::Answers, 0);
  EXPECT_EQ(0u, boxes.last().text.find(damaged));
  // The question is not asked again after a Yes, so this click goes straight to reading the file.
  boxes.answer(Answer::Ok);
  window.listClicked(PublisherPage::Answers, 0);
  EXPECT_EQ(0u, boxes.last().text.find(damaged));
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, AMissingLocationKeyIsToldAtStartAndForgottenAtExit) {
  std::filesystem::create_directory(dir.file("other"));
  // The count says three but Location2 is missing, so one box at start reports the single missing
  // entry.
  writeSetting("Startup", "Locations", "3");
  writeSetting("Startup", "Location1", folder());
  writeSetting("Startup", "Location3", dir.file("other") + "/");
  boxes.expect("1 location(s) entries were\rmissing from the registry.");
  {
    BasePFrm window;
    // Only the two stored entries are kept. With Locations present, the first-time hint is left
    // out.
    EXPECT_EQ(locations().count(), 2);
    EXPECT_EQ(fromQt(window.welcomeTextLabel()->text()).find("If this is the first time"),
              std::string::npos);
    boxes.expect("Really exit?", Answer::Yes);
    window.close();
  }
  // At exit the entries are written back renumbered: the second Location moves to Location2 and
  // Location3 is gone.
  EXPECT_EQ(readSetting("Startup", "Locations"), "2");
  EXPECT_EQ(readSetting("Startup", "Location2"), dir.file("other") + "/");
  EXPECT_EQ(readSetting("Startup", "Location3"), "");
}

TEST_F(PublisherWindow, AddRemoveLocationsRebuildsTheListsWhenItCloses) {
  writeSet("week.ego");
  BasePFrm window;
  EXPECT_EQ(rows(window.fileList(PublisherPage::Questions)), Strings{"Add locations to see files"});
  // The Locations window is replaced by a handler that adds the sets folder and reports 1.
  modal.on(QStringLiteral("LocationFrm"), [this](QDialog&) {
    locations().add(folder());
    return 1;
  });
  // fileItem(5) opens that window, and every list is rebuilt once it closes.
  window.fileItem(5)->trigger();
  EXPECT_EQ(rows(window.fileList(PublisherPage::Questions)), Strings{"week.ego"});
  EXPECT_TRUE(window.fileList(PublisherPage::Questions)->isEnabled());
  // The Tests list shows its own placeholder, because a Location exists but holds no test.
  EXPECT_EQ(rows(window.fileList(PublisherPage::Tests)),
            Strings{"No appropriate files in those locations"});
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, TheHelpMenuOpensHelpAndCredits) {
  BasePFrm window;
  const QList<QAction*> items = window.helpMenu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items.at(0)->text(), "&Obtaining help");
  EXPECT_EQ(items.at(0)->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(items.at(1)->isSeparator());
  EXPECT_EQ(items.at(2)->text(), "&Credits");
  bool helpShown = false;
  bool creditsShown = false;
  // Each handler only records that its dialog was run and returns 1.
  modal.on(QStringLiteral("HelpFrm"), [&](QDialog&) {
    helpShown = true;
    return 1;
  });
  items.at(0)->trigger();
  modal.on(QStringLiteral("AboutFrm"), [&](QDialog&) {
    creditsShown = true;
    return 1;
  });
  items.at(2)->trigger();
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(creditsShown);
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, OnlyASetEndingInEgoOpensUnlockedWithItsBehaviourBoxes) {
  struct Case {
    const char* name;
    const char* caption;
    bool locked;
  };
  // A question set loads unlocked whatever the case of ".ego", while ".txt" and ".qis" files load
  // as published tests, locked.
  const Case cases[] = {{"week.ego", "Question set", false},
                        {"week.EGO", "Question set", false},
                        {"week.txt", "Published test", true},
                        {"week.qis", "Published test", true}};
  BasePFrm window;
  PQFrame* panel = window.questionPanel();
  for (const Case& c : cases) {
    // A published identity is what lets a file not named ".ego" be read.
    const std::string path = folder() + c.name;
    if (c.locked)
      ASSERT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
    else
      writeSet(c.name);
    // The same panel is reused for every case, and each load replaces the file before it.
    window.loadFile(path);
    EXPECT_EQ(fromQt(panel->title()), c.caption) << c.name;
    // When locked, the behaviour boxes, the answer box and the Include All, Import Filter and
    // Export Filter buttons are disabled. The time limit is also read-only and the lock picture on
    // tab 1 is shown.
    EXPECT_EQ(panel->checkBox(PanelCheck::FeedbackEach)->isEnabled(), !c.locked) << c.name;
    EXPECT_EQ(panel->headerText(PanelText::TimeLimit)->isReadOnly(), c.locked) << c.name;
    EXPECT_EQ(panel->answerCheck()->isEnabled(), !c.locked) << c.name;
    EXPECT_EQ(panel->publishButton(PQFrame::IncludeAll)->isEnabled(), !c.locked) << c.name;
    EXPECT_EQ(panel->publishButton(PQFrame::ImportFilter)->isEnabled(), !c.locked) << c.name;
    EXPECT_EQ(panel->publishButton(PQFrame::ExportFilter)->isEnabled(), !c.locked) << c.name;
    EXPECT_EQ(panel->lockPicture(1)->isHidden(), !c.locked) << c.name;
    // A double-click toggles a question set's screen only.
    panel->gridDoubleClicked(0);
    // Screen 1 starts in for each new file, so after the double-click it is still in only when the
    // file is locked.
    EXPECT_EQ(panel->isNodeAlive(1), c.locked) << c.name;
  }
  // The Internet menu stays hidden in this window.
  EXPECT_FALSE(window.internetMenu()->menuAction()->isVisible());
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, PrintListAsksThenPrintsAndRightClicksOfTheCodeAskForEveryScreen) {
  test::RecordingPrinter printer;
  BasePFrm window;
  window.loadFile(writeSet("week.ego"));
  PQFrame* panel = window.questionPanel();
  QPushButton* printList = panel->publishButton(PQFrame::PrintList);

  // Answered No, nothing is printed; answered Yes, a list headed with the set's descriptive name
  // is printed.
  boxes.expect("Really print list?", Answer::No);
  printList->click();
  EXPECT_TRUE(printer.lines().empty());
  boxes.expect("Really print list?", Answer::Yes);
  printList->click();
  ASSERT_FALSE(printer.lines().empty());
  EXPECT_EQ(printer.lines().front(), "Question list from Week one");

  // The code, newest click first, is D U U D D: in time order D D U U D.
  const Qt::KeyboardModifiers order[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                         Qt::ControlModifier, Qt::NoModifier};
  for (const Qt::KeyboardModifiers held : order)
    rightRelease(panel->publishButton(PQFrame::IncludeAll), held);
  EXPECT_TRUE(boxes.shown().size() == 2); // another button: nothing asked
  // The first four releases on Print List ask nothing.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    rightRelease(printList, order[i]);
  boxes.expect("Administrative feature!\rPrint all nodes in loaded set?", Answer::No);
  // The fifth release completes the sequence and asks to print every screen. No prints nothing
  // more, and the box count reaches three.
  rightRelease(printList, order[std::size(order) - 1]);
  EXPECT_EQ(boxes.shown().size(), 3u);
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, ExitIsRefusedWhileATestIsServed) {
  BasePFrm window;
  const auto served = std::make_shared<QuestionSet>();
  // A test registered as being served blocks exit.
  window.questionService().activeTests().add(served, "/tests/served.qis");
  boxes.expect("You cannot exit while there\rare Internet tests being run.");
  // close() returns false, and the refusal is shown instead of the exit question.
  EXPECT_FALSE(window.close());
  // Ending the test by its identities leaves no test served, so exit is asked as usual.
  window.questionService().activeTests().endTest(served->jUIDs());
  boxes.expect("Really exit?", Answer::Yes);
  EXPECT_TRUE(window.close());
}

// The window on a desktop, used with the mouse: a tab's title clicked, a
// list's file clicked, the panel's buttons and boxes clicked. Each case
// starts with the sets folder remembered as a Location, holding the question
// sets week.ego (no names) and named.ego (carrying two names), a published
// test class.qis with two names, and damaged.ego, which is no question file.
struct PanelUse {
  // References to the fixture's window and scripted helpers, so each case's lambda can drive and
  // script them.
  BasePFrm& window;
  test::ScriptedMessages& boxes;
  test::ScriptedDialogs& dialogs;
  test::ScriptedModal& modal;
  // The sets folder, ending in "/".
  std::string folder;
  // Fetched from the window on each call.
  PQFrame& panel() const { return *window.questionPanel(); }
};

struct PanelMouseCase {
  // Describes the case; PrintTo prints it when the case fails.
  const char* what;
  std::function<void(PanelUse&)> act;
};

// gtest calls PrintTo to print a parameter, so a failing case shows its description instead of raw
// bytes.
void PrintTo(const PanelMouseCase& c, std::ostream* out) { *out << c.what; }

// Clicks the centre of the tab's title with the mouse, then checks that the tab became current.
void clickTab(QTabWidget& tabs, int index) {
  QTabBar& bar = *tabs.tabBar();
  test::click(bar, bar.tabRect(index).center());
  EXPECT_EQ(tabs.currentIndex(), index);
}

// Returns the first row whose column-0 text matches. When none does, it records a failure and
// returns an invalid index.
QModelIndex rowNamed(const QTableView& list, const std::string& text) {
  const QAbstractItemModel& model = *list.model();
  for (int i = 0; i < model.rowCount(); ++i)
    if (fromQt(model.index(i, 0).data().toString()) == text)
      return model.index(i, 0);
  ADD_FAILURE() << text << " is not listed";
  return {};
}

// The same search over a list widget's items, giving the model index a click needs.
QModelIndex lineNamed(const QListWidget& list, const std::string& text) {
  for (int i = 0; i < list.count(); ++i)
    if (fromQt(list.item(i)->text()) == text)
      return list.model()->index(i, 0);
  ADD_FAILURE() << text << " is not listed";
  return {};
}

// A file of a tab's list clicked, after a click on that tab.
void clickFile(PanelUse& use, PublisherPage page, const std::string& name) {
  // The tab is clicked first so its list is the visible one.
  clickTab(*use.window.publisherTab(), int(page));
  test::clickItem(*use.window.fileList(page), rowNamed(*use.window.fileList(page), name));
}

// Publish clicked, the confirmation's OK clicked, and the name the save
// dialog proposes taken; the file published.
std::string publishAsProposed(PanelUse& use, const std::string& prompt) {
  // The Publish tab is clicked first so its button is on screen.
  clickTab(*use.panel().qTab(), PQFrame::PublishTab);
  use.modal.on(QStringLiteral("CheckPubFrm"), [&prompt](QDialog& d) {
    auto& confirmation = static_cast<CheckPubFrm&>(d);
    EXPECT_EQ(fromQt(confirmation.promptLabel()->text()), prompt);
    test::click(*confirmation.okButton());
    // The OK click has set the dialog's result, which is passed back.
    return d.result();
  });
  // The save dialog will accept whatever name it proposes.
  use.dialogs.acceptProposal();
  // Exactly one new save-dialog request must follow the click. If none follows, publishing stopped
  // before the dialog, and an empty path is returned after a failure.
  const std::size_t asked = use.dialogs.requests().size();
  test::click(*use.panel().publishButton(PQFrame::PublishButton));
  if (use.dialogs.requests().size() != asked + 1) {
    ADD_FAILURE() << "no save dialog";
    return {};
  }
  // The name proposed in that request is the file written.
  const std::string path = use.dialogs.requests().back().fileName;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return path;
}

// Reads the file as the Publisher does and returns its names in stored order.
Strings publishedNames(const std::string& path) {
  QuestionSet test;
  EXPECT_TRUE(readQuestionFile(test, path, ReadPurpose::Publisher).ok) << path;
  return names(test);
}

class PanelUnderTheMouse : public PublisherWindow,
                           public ::testing::WithParamInterface<PanelMouseCase> {};

// The four files are written and the folder remembered before the window is built, so the lists
// hold them. The window is shown and made active so the mouse clicks land.
TEST_P(PanelUnderTheMouse, ShowsWhatItDoes) {
  writeSet("week.ego");
  writeSet("named.ego", {"Zoe Set", "Ann Set"});
  test::TestSpec spec = test::threeScreenTest();
  spec.names = {"Tess Test", "Bob Test"};
  ASSERT_TRUE(test::writePublishedTest(folder() + "class.qis", spec));
  {
    std::ofstream damaged(folder() + "damaged.ego", std::ios::binary);
    damaged << "not a question file";
  }
  rememberSetsFolder();
  BasePFrm window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  PanelUse use{window, boxes, dialogs, modal, folder()};
  // Runs the case's own steps against this window.
  GetParam().act(use);
}

const PanelMouseCase kPanelMouseCases[] = {
    {"a set loaded after a test with names shows them ticked and publishes them",
     [](PanelUse& use) {
       // The names of class.qis, shown sorted, carry over to week.ego, which has none of its own.
       clickFile(use, PublisherPage::Tests, "class.qis");
       EXPECT_EQ(use.panel().title(), "Published test");
       clickFile(use, PublisherPage::Questions, "week.ego");
       EXPECT_EQ(use.panel().title(), "Question set");
       clickTab(*use.panel().qTab(), PQFrame::PublishTab);
       QCheckBox& useNames = *use.panel().useNamesCheck();
       EXPECT_EQ(lines(use.panel().namesList()), (Strings{"Bob Test", "Tess Test"}));
       EXPECT_TRUE(useNames.isVisible());
       EXPECT_TRUE(useNames.isEnabled());
       EXPECT_TRUE(useNames.isChecked());
       const std::string first = publishAsProposed(use, "Publish for named users?");
       EXPECT_EQ(publishedNames(first), (Strings{"Bob Test", "Tess Test"}));

       // Unticked with the mouse: the next test carries no names.
       test::click(useNames);
       EXPECT_FALSE(useNames.isChecked());
       const std::string second = publishAsProposed(use, "Publish?");
       EXPECT_EQ(publishedNames(second), Strings{});
     }},
    {"a set that carries names shows them and publishes them as the list holds them",
     [](PanelUse& use) {
       clickFile(use, PublisherPage::Questions, "named.ego");
       clickTab(*use.panel().qTab(), PQFrame::PublishTab);
       QListWidget& list = *use.panel().namesList();
       EXPECT_EQ(lines(&list), (Strings{"Ann Set", "Zoe Set"}));
       EXPECT_TRUE(use.panel().useNamesCheck()->isChecked());
       // The published names are those left in the list, not those the set carried.
       test::clickItem(list, lineNamed(list, "Zoe Set"));
       test::click(*use.panel().publishButton(PQFrame::RemoveName));
       EXPECT_EQ(lines(&list), Strings{"Ann Set"});
       const std::string path = publishAsProposed(use, "Publish for named users?");
       EXPECT_EQ(publishedNames(path), Strings{"Ann Set"});
     }},
    {"every name removed unticks the box and publishes none",
     [](PanelUse& use) {
       clickFile(use, PublisherPage::Questions, "named.ego");
       clickTab(*use.panel().qTab(), PQFrame::PublishTab);
       QListWidget& list = *use.panel().namesList();
       for (const char* name : {"Ann Set", "Zoe Set"}) {
         test::clickItem(list, lineNamed(list, name));
         test::click(*use.panel().publishButton(PQFrame::RemoveName));
       }
       EXPECT_EQ(list.count(), 0);
       // With the list empty the box is also disabled, and the prompt no longer names users.
       EXPECT_FALSE(use.panel().useNamesCheck()->isEnabled());
       EXPECT_FALSE(use.panel().useNamesCheck()->isChecked());
       const std::string path = publishAsProposed(use, "Publish?");
       EXPECT_EQ(publishedNames(path), Strings{});
     }},
    {"a name typed and added ticks the box",
     [](PanelUse& use) {
       clickFile(use, PublisherPage::Questions, "week.ego");
       clickTab(*use.panel().qTab(), PQFrame::PublishTab);
       // A set without names starts with the box disabled. After the typed name is added, the
       // prompt names users because the box is ticked.
       EXPECT_FALSE(use.panel().useNamesCheck()->isEnabled());
       test::click(*use.panel().nameEntry());
       test::typeText(QStringLiteral("Cleo"));
       test::click(*use.panel().publishButton(PQFrame::AddName));
       EXPECT_TRUE(use.panel().useNamesCheck()->isChecked());
       const std::string path = publishAsProposed(use, "Publish for named users?");
       EXPECT_EQ(publishedNames(path), Strings{"Cleo"});
     }},
    {"every screen excluded with double-clicks is refused",
     [](PanelUse& use) {
       clickFile(use, PublisherPage::Questions, "week.ego");
       clickTab(*use.panel().qTab(), PQFrame::ContentTab);
       QTableWidget& grid = *use.panel().aliveGrid();
       // Double-clicking column 2 of every row excludes all three screens.
       for (int row = 0; row < grid.rowCount(); ++row)
         test::doubleClickItem(grid, grid.model()->index(row, 2));
       for (int n = 1; n <= 3; ++n)
         EXPECT_FALSE(use.panel().isNodeAlive(n)) << n;
       clickTab(*use.panel().qTab(), PQFrame::PublishTab);
       // The refusal comes before the confirmation and the save dialog, so no dialog is requested
       // and no file is written.
       use.boxes.expect("You haven't selected any questions.\rThe test would be empty");
       test::click(*use.panel().publishButton(PQFrame::PublishButton));
       EXPECT_TRUE(use.dialogs.requests().empty());
       EXPECT_FALSE(std::filesystem::exists(use.folder + "week.qis"));
     }},
    {"republishing takes the name the save dialog offers",
     [](PanelUse& use) {
       clickFile(use, PublisherPage::Questions, "week.ego");
       // A second publish of the same set is offered a name that avoids the existing file by
       // adding 2.
       EXPECT_EQ(publishAsProposed(use, "Publish?"), use.folder + "week.qis");
       EXPECT_EQ(publishAsProposed(use, "Publish?"), use.folder + "week2.qis");
       // The sorted Tests list shows both new tests beside class.qis.
       EXPECT_EQ(rows(use.window.fileList(PublisherPage::Tests)),
                 (Strings{"class.qis", "week.qis", "week2.qis"}));
     }},
    {"a refused file leaves the loaded set selected",
     [](PanelUse& use) {
       clickFile(use, PublisherPage::Questions, "week.ego");
       // The failure box is answered Ok.
       use.boxes.answerAllWith(Answer::Ok);
       clickFile(use, PublisherPage::Questions, "damaged.ego");
       EXPECT_EQ(use.boxes.last().text.find("Unable to load file " + use.folder + "damaged.ego"),
                 0u);
       // week.ego stays loaded, and the list's selection goes back to its row instead of staying
       // on the refused file.
       EXPECT_EQ(use.window.documents().loadedSet->fileName(), use.folder + "week.ego");
       QTableView& list = *use.window.fileList(PublisherPage::Questions);
       const QModelIndexList selected = list.selectionModel()->selectedRows();
       ASSERT_EQ(selected.size(), 1);
       EXPECT_EQ(fromQt(selected.front().data().toString()), "week.ego");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PanelUnderTheMouse, ::testing::ValuesIn(kPanelMouseCases),
                         test::CaseName());

// An item of a menu of the window's menu bar, clicked as a person does: the
// menu's title, then the item.
void clickMenuItem(QMainWindow& window, QMenu& menu, const char* item) {
  // Clicking the menu's title in the menu bar opens the menu. If it did not open, the assertion
  // ends the function before any item is searched.
  QMenuBar& bar = *window.menuBar();
  test::click(bar, bar.actionGeometry(menu.menuAction()).center());
  ASSERT_TRUE(menu.isVisible()) << item;
  for (QAction* action : menu.actions())
    if (action->text() == QString::fromLatin1(item)) {
      test::click(menu, menu.actionGeometry(action).center());
      return;
    }
  // No item had that text.
  ADD_FAILURE() << item << " is not in the menu";
}

TEST_F(PublisherWindow, PutATestStartsWhereTheLastSetWasReadOrSaved) {
  writeSet("week.ego");
  rememberSetsFolder();
  const std::string elsewhere = dir.file("elsewhere") + "/";
  std::filesystem::create_directory(elsewhere);
  BasePFrm window;
  // Port 0 asks the system for any free port when serving starts.
  window.questionService().testListener().setLocalPort(0);
  window.questionService().webListener().setLocalPort(0);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  PanelUse use{window, boxes, dialogs, modal, folder()};
  // Nothing has been read or saved yet, so LastGood is empty.
  EXPECT_EQ(readSetting("Startup", "LastGood"), "");

  clickFile(use, PublisherPage::Questions, "week.ego");
  // Loading week.ego stores its path as LastGood, which can also be read through the three-part
  // key.
  EXPECT_EQ(readSetting("Startup", "LastGood"), folder() + "week.ego");
  EXPECT_EQ(readSetting("Kelvory", "Quenza Publisher Startup", "LastGood"), folder() + "week.ego");
  // Published elsewhere: the test written is the one kept.
  use.dialogs.choose(elsewhere + "week.qis");
  clickTab(*use.panel().qTab(), PQFrame::PublishTab);
  use.modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& d) {
    test::click(*static_cast<CheckPubFrm&>(d).okButton());
    return d.result();
  });
  test::click(*use.panel().publishButton(PQFrame::PublishButton));
  EXPECT_EQ(readSetting("Startup", "LastGood"), elsewhere + "week.qis");

  // Internet Mode starts the question service.
  clickMenuItem(window, *window.fileMenu(), "&Internet Mode");
  ASSERT_TRUE(window.questionService().serving());
  std::string startedIn;
  // The chooser is cancelled, and only the folder it opened in is recorded, which is the folder of
  // LastGood.
  modal.on(QStringLiteral("FindQisFrm"), [&startedIn](QDialog& d) {
    auto& chooser = static_cast<FileChooser&>(d);
    startedIn = chooser.folder();
    test::click(*chooser.cancelButton());
    return d.result();
  });
  clickMenuItem(window, *window.internetMenu(), "&Put a Test on the Internet...");
  EXPECT_EQ(startedIn, elsewhere);
  // No box was raised along the way.
  EXPECT_TRUE(boxes.shown().empty());
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, AFileListMovesWithTheKeysFindsByTypingAndNamesItsRows) {
  writeSet("week.ego");
  // One-byte files, which are listed as question sets but fail to load.
  test::writeFileBytes(folder() + "apple.ego", "x");
  test::writeFileBytes(folder() + "Zebra.ego", "x");
  rememberSetsFolder();
  BasePFrm window;
  window.show();
  clickTab(*window.publisherTab(), int(PublisherPage::Questions));
  QTableView* list = window.fileList(PublisherPage::Questions);
  // Rows are sorted without regard to case: "apple", "week", "Zebra".
  ASSERT_EQ(rows(list), (Strings{"apple.ego", "week.ego", "Zebra.ego"}));
  EXPECT_TRUE(list->isEnabled());

  // Readers hear the list's name and each row's file.
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
  ASSERT_TRUE(reader && reader->tableInterface());
  EXPECT_EQ(reader->text(QAccessible::Name), "Questions");
  EXPECT_EQ(reader->tableInterface()->rowCount(), 3);
  QAccessibleInterface* cell = reader->tableInterface()->cellAt(1, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->text(QAccessible::Name), "week.ego");

  list->setFocus();
  const auto currentFile = [list] { return fromQt(list->currentIndex().data().toString()); };
  const auto selectedFiles = [list] {
    Strings files;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
      files.push_back(fromQt(index.data().toString()));
    return files;
  };
  // Typing a name's first letter goes to it, whatever its case.
  QTest::keyClicks(list, "z");
  EXPECT_EQ(currentFile(), "Zebra.ego");
  EXPECT_EQ(selectedFiles(), Strings{"Zebra.ego"});
  // Up moves the current row and the selection to the row above.
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(currentFile(), "week.ego");
  EXPECT_EQ(selectedFiles(), Strings{"week.ego"});
  // Space opens the row the keys reached.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(window.panels()->currentWidget(), window.questionPanel());
  EXPECT_EQ(window.documents().loadedSet->fileName(), folder() + "week.ego");
  // The mouse reaches a row the same way.
  boxes.expect("Unable to load file " + folder() + "apple.ego\r\rCouldn't open " + folder() +
               "apple.ego\r(17) File seems corrupted (Unexpected end of file)");
  test::clickItem(*list, rowNamed(*list, "apple.ego"));
  // The failed load leaves week.ego loaded.
  EXPECT_EQ(window.documents().loadedSet->fileName(), folder() + "week.ego");
  boxes.expect("Really exit?", Answer::Yes);
  window.close();
}

TEST_F(PublisherWindow, TheDescriptiveNameIsAnnouncedByItsLabel) {
  BasePFrm window;
  QLineEdit* name = window.questionPanel()->headerText(PanelText::Name);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(name);
  ASSERT_TRUE(box);
  // The name box takes its accessible name from its label.
  EXPECT_EQ(box->text(QAccessible::Name), "Descriptive Name:");
}

TEST_F(PublisherWindow, TheConfirmationsTabTextsStartAtTheirTop) {
  writeSet("week.ego");
  BasePFrm window;
  window.loadFile(folder() + "week.ego");
  modal.on(QStringLiteral("CheckPubFrm"), [](QDialog& d) {
    auto& confirmation = static_cast<CheckPubFrm&>(d);
    // Each of the three tabs is clicked, and its label must be visible and aligned to the top.
    for (int tab = 0; tab < 3; ++tab) {
      clickTab(*confirmation.tabs(), tab);
      QLabel* text = confirmation.tabLabel(tab);
      EXPECT_TRUE(text->isVisible());
      EXPECT_EQ(text->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop) << tab;
    }
    // The confirmation is cancelled, so nothing is published.
    test::click(*confirmation.cancelButton());
    return d.result();
  });
  clickTab(*window.questionPanel()->qTab(), PQFrame::PublishTab);
  test::click(*window.questionPanel()->publishButton(PQFrame::PublishButton));
}

} // namespace
} // namespace qz
