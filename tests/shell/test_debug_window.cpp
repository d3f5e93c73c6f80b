/*
 * Tests the object counters, the newest-first debug text and the hidden debugging window that
 * debug reports load on demand. Counter cases feed create and destroy steps into a fresh
 * DebugCounters and compare its whole report. The window fixture turns debug mode on in a startup
 * scope and installs the form loader before each test, then shuts the form down afterwards.
 * debugSay and debugObj reach the form only through that loader, so the tests check both what the
 * form shows and when it exists.
 */
#include "platform/ui/Forms.h"
#include "shell/core/Debug.h"
#include "shell/core/Startup.h"
#include "shell/ui/BugsForm.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace qz {
namespace {

// A name is listed at its first report. A true step adds one and a false step takes one away, so
// QFile created twice and destroyed once shows 01. Names that differ only in case count apart, and
// a negative count puts its sign before the two digits.
TEST(DebugCounters, ListNamesInFirstReportedOrderWithTwoDigitCounts) {
  struct Step {
    const char* name;
    bool created;
  };
  struct Case {
    std::vector<Step> steps;
    const char* text;
  };
  const Case cases[] = {
      {{}, "Object counts:"},
      {{{"QFile", true}, {"QFile", true}, {"QFile", false}}, "Object counts:\r\n01 QFile"},
      {{{"Node", true}, {"QFile", true}, {"Node", true}}, "Object counts:\r\n02 Node\r\n01 QFile"},
      {{{"Resource", false}}, "Object counts:\r\n-01 Resource"},
      {{{"qfile", true}, {"QFile", true}}, "Object counts:\r\n01 qfile\r\n01 QFile"},
      // the empty name is entry 0, which is never shown
      {{{"", true}, {"GInstances", true}}, "Object counts:\r\n01 GInstances"},
  };
  for (const Case& c : cases) {
    // Each case starts from new counters, so no count carries over between cases.
    DebugCounters counters;
    for (const Step& step : c.steps)
      counters.count(step.name, step.created);
    EXPECT_EQ(c.text, counters.text());
  }
  // Counts past nine need no padding, and 22 destructions print as -22.
  DebugCounters many;
  for (int i = 0; i < 12; ++i)
    many.count("Node", true);
  for (int i = 0; i < 22; ++i)
    many.count("Resource", false);
  EXPECT_EQ("Object counts:\r\n12 Node\r\n-22 Resource", many.text());
}

// Each line is 40 characters: "line", a three-digit index, a blank and 31 zero digits. After 200
// prepends the newest line leads, followed by CRLF and exactly 4096 characters of older text, so
// anything older is cut.
TEST(DebugLines, NewestFirstAndAtMost4096OlderCharacters) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    char line[41];
    std::snprintf(line, sizeof line, "line %03d %031d", i, 0);
    text = prependDebugLine(line, text);
  }
  EXPECT_EQ(0u, text.find("line 199 "));
  EXPECT_EQ(40u + 2u + 4096u, text.size());
  EXPECT_EQ("\r\nline 198 ", text.substr(40, 11));
  // Prepending to empty text still ends the line with CRLF.
  EXPECT_EQ("a\r\n", prependDebugLine("a", ""));
}

class DebugWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // The reports read debug mode from these startup values. NothingWithoutDebugMode turns it off
    // again to show that the reports then load nothing.
    startup_.values().debugMode = true;
    BugsForm::installLoader();
  }
  void TearDown() override { BugsForm::shutDown(); }
  // Delivers posted deferred deletes, so that a closed form really goes away before loaded() is
  // checked.
  static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  test::StartupScope startup_{StartupValues{}};
  test::ScriptedMessages boxes;
};

TEST_F(DebugWindow, ReportsLoadItHiddenWithItsThreeTabs) {
  // No form exists until the first report arrives, and that report loads it hidden.
  EXPECT_EQ(nullptr, BugsForm::loaded());
  debugSay("create qfile");
  BugsForm* form = BugsForm::loaded();
  ASSERT_NE(nullptr, form);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(QStringLiteral("Debugging"), form->windowTitle());
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
  ASSERT_EQ(3, form->tabs()->count());
  EXPECT_EQ(QStringLiteral("Each"), form->tabs()->tabText(0));
  EXPECT_EQ(QStringLiteral("Total"), form->tabs()->tabText(1));
  EXPECT_EQ(QStringLiteral("Forms"), form->tabs()->tabText(2));

  debugSay("initialise node");
  debugObj("QFile", true);
  debugObj("QFile", true);
  debugObj("QFile", false);
  // Lines show newest first, each ending in CRLF, and object counts follow the same rules as the
  // DebugCounters test.
  EXPECT_EQ("initialise node\r\ncreate qfile\r\n", form->bugsText());
  EXPECT_EQ("Object counts:\r\n01 QFile", form->objectsText());
}

TEST_F(DebugWindow, NothingWithoutDebugMode) {
  startup_.values().debugMode = false;
  debugSay("quiet");
  debugObj("QFile", true);
  EXPECT_EQ(nullptr, BugsForm::loaded());
}

TEST_F(DebugWindow, FormsTabListsLoadedWindowsWhenChosen) {
  BugsForm& form = BugsForm::load();
  QWidget other;
  // The Forms text is filled only while that tab is current and stays empty on Each or Total.
  // BugsForm is listed before HelpFrm, which was loaded after it.
  loadForm(other, QStringLiteral("HelpFrm"));
  EXPECT_EQ("", form.formListText());
  form.tabs()->setCurrentIndex(BugsForm::Total);
  EXPECT_EQ("", form.formListText());
  form.tabs()->setCurrentIndex(BugsForm::Forms);
  const std::string list = form.formListText();
  EXPECT_EQ(0u, list.find("Forms:\r\n"));
  const auto bugs = list.find("\r\nBugsForm");
  const auto help = list.find("\r\nHelpFrm");
  ASSERT_NE(std::string::npos, bugs);
  ASSERT_NE(std::string::npos, help);
  EXPECT_LT(bugs, help);
}

TEST_F(DebugWindow, AfterTheUserClosesItTheNextReportStartsAfresh) {
  BugsForm& first = BugsForm::load();
  first.show();
  debugSay("old line");
  debugObj("Node", true);
  // Closing ends the form. The next report loads a new hidden one whose lines start empty and
  // whose counts begin with that report.
  first.close();
  settle();
  EXPECT_EQ(nullptr, BugsForm::loaded());

  debugObj("Node", true);
  BugsForm* second = BugsForm::loaded();
  ASSERT_NE(nullptr, second);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ("", second->bugsText());
  EXPECT_EQ("Object counts:\r\n01 Node", second->objectsText());
  debugSay("new line");
  EXPECT_EQ("new line\r\n", second->bugsText());
}

} // namespace
} // namespace qz
