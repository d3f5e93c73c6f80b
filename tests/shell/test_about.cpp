/*
 * Tests for the about box, the help box and the pictures drawn for each question kind. A global
 * environment registers the built-in kind pictures before any test runs, so the types panel and
 * the kindPicture calls have drawings to show. The About fixture puts the role and startup values
 * in scopes and clears the command line around each test. Each test builds an AboutFrm and checks
 * it through its accessors: version label, OK and More buttons, splash timer and panels. Keys
 * reach the box as events sent straight to its OK button.
 */
#include "BuildSettings.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Role.h"
#include "platform/ui/Display.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/AboutFrm.h"
#include "shell/ui/HelpFrm.h"
#include "shell/ui/KindIcons.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace qz {
namespace {

// The box shows the kinds the model describes, with the pictures they register.
class BuiltInKinds : public ::testing::Environment {
public:
  void SetUp() override { ensureKindFaces(); }
};
// Kept as a namespace-scope constant, so registration happens during static initialisation, before
// the tests run; gtest owns the environment from then on.
const auto* const kKinds = ::testing::AddGlobalTestEnvironment(new BuiltInKinds);

class About : public ::testing::Test {
protected:
  // role_ and startup_ are members, so they are in place before SetUp and the box's constructor
  // see them.
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override { setCommandLine(""); }
  void TearDown() override {
    // Resets the colour depth and command line so later tests start from the defaults.
    setColourDepthOverride(0);
    setCommandLine("");
  }
  // Keys typed while the OK button has the focus.
  static void type(AboutFrm& about, const std::string& keys) {
    for (char c : keys) {
      // Key_unknown with the character as text, so the box matches on the typed text alone;
      // sendEvent delivers it at once.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(about.okButton(), &press);
    }
  }
  static void enter(AboutFrm& about) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(about.okButton(), &press);
  }
  test::ScriptedMessages boxes;
};

TEST_F(About, ShowsTheVersionAndRoleAndBuildsTheTypeTables) {
  // The label is "Version major.minor.revision " followed by the role's suffix; building the box
  // also builds the type tables.
  const std::pair<Role, QString> cases[] = {{Role::Publish, QStringLiteral("(Publisher)")},
                                            {Role::Receiver, QStringLiteral("(Receiver)")}};
  for (const auto& [role, suffix] : cases) {
    role_.switchTo(role);
    AboutFrm about;
    EXPECT_EQ(QStringLiteral("Version %1.%2.%3 ")
                      .arg(build::kVersionMajor)
                      .arg(build::kVersionMinor)
                      .arg(build::kVersionRevision) +
                  suffix,
              about.versionLabel()->text());
    EXPECT_EQ(QStringLiteral("About Quenza Question System"), about.windowTitle());
    EXPECT_TRUE(typeTablesBuilt());
  }
  // Pins the build numbers themselves: 1.1.21 for the Publisher.
  role_.switchTo(Role::Publish);
  AboutFrm about;
  EXPECT_EQ(QStringLiteral("Version 1.1.21 (Publisher)"), about.versionLabel()->text());
}

TEST_F(About, DebugModeChangesTheCaption) {
  startup_.values().debugMode = true;
  AboutFrm about;
  EXPECT_EQ(QStringLiteral("Quenza Question System Debug"), about.windowTitle());
}

TEST_F(About, FewColoursShowTheSimplePictures) {
  // At 4 bits, the second and fourth pictures are shown; at 5 and 24 bits, the first and third.
  const std::pair<int, std::array<bool, 4>> cases[] = {{4, {false, true, false, true}},
                                                       {5, {true, false, true, false}},
                                                       {24, {true, false, true, false}}};
  for (const auto& [bits, shown] : cases) {
    setColourDepthOverride(bits);
    AboutFrm about;
    EXPECT_EQ(shown, about.picturesShown()) << bits;
  }
}

// The 5000 ms splash timer runs for both roles, but a tick hides only the Receiver's box, which
// ends as Accepted.
TEST_F(About, SplashTimerClosesOnlyTheReceiversBox) {
  for (Role role : {Role::Publish, Role::Receiver}) {
    role_.switchTo(role);
    AboutFrm about;
    EXPECT_TRUE(about.splashTimer()->isActive());
    EXPECT_EQ(5000, about.splashTimer()->interval());
    about.show();
    about.splashTick();
    EXPECT_EQ(role == Role::Publish, about.isVisible());
    if (role == Role::Receiver) {
      EXPECT_EQ(QDialog::Accepted, about.result());
    }
  }
}

TEST_F(About, OkClosesTheBox) {
  AboutFrm about;
  about.show();
  about.okButton()->click();
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(QDialog::Accepted, about.result());
}

TEST_F(About, MoreAndLessToggleTheCredits) {
  AboutFrm about;
  EXPECT_TRUE(about.creditsPanel()->isHidden());
  about.moreButton()->click();
  EXPECT_EQ(QStringLiteral("Less"), about.moreButton()->text());
  EXPECT_FALSE(about.creditsPanel()->isHidden());
  about.moreButton()->click();
  EXPECT_EQ(QStringLiteral("More"), about.moreButton()->text());
  EXPECT_TRUE(about.creditsPanel()->isHidden());
}

// Every character but the last leaves the button as OK; the last turns it into Debug. Enter shows
// the types panel and the command line while the box stays open, and typing the word again re-arms
// Debug.
TEST_F(About, TheAccessWordOpensTheDebugView) {
  setCommandLine("/d ON /l 2,/home/me/q.log");
  AboutFrm about;
  about.show();
  const std::string word = build::kAboutAccessWord;
  type(about, word.substr(0, word.size() - 1));
  EXPECT_EQ(QStringLiteral("OK"), about.okButton()->text());
  type(about, word.substr(word.size() - 1));
  EXPECT_EQ(QStringLiteral("Debug"), about.okButton()->text());

  enter(about); // empties what was typed and presses "Debug"
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(QStringLiteral("OK"), about.okButton()->text());
  EXPECT_FALSE(about.typesPanel()->isHidden());
  EXPECT_EQ(QStringLiteral("/d ON /l 2,/home/me/q.log"), about.debugText()->toPlainText());

  type(about, word);
  EXPECT_EQ(QStringLiteral("Debug"), about.okButton()->text());
}

// A leading "x" spoils the match. For the second box, an "x" is added only when lowering changes
// nothing, so that what is typed always differs from the word.
TEST_F(About, TheAccessWordIsExact) {
  AboutFrm about;
  std::string word = build::kAboutAccessWord;
  type(about, "x" + word);
  EXPECT_EQ(QStringLiteral("OK"), about.okButton()->text());
  std::string lower = word;
  for (char& c : lower)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  AboutFrm again;
  type(again, lower == word ? lower + "x" : lower);
  EXPECT_EQ(QStringLiteral("OK"), again.okButton()->text());
}

// Maximising the splash records a maximised start in the startup values, and the box itself does
// not stay maximised.
TEST_F(About, AMaximisedSplashMeansAMaximisedStart) {
  AboutFrm about;
  about.show();
  EXPECT_FALSE(startup().startMaximized);
  about.setWindowState(Qt::WindowMaximized);
  EXPECT_TRUE(startup().startMaximized);
  EXPECT_FALSE(about.isMaximized());
}

TEST_F(About, TheTypesPanelShowsEveryKindWithItsPictures) {
  AboutFrm about;
  QStringList captions;
  int named = 0;
  // Labels with a pixmap must carry an accessible name and are counted; the rest are taken as
  // captions, in the panel's order.
  for (const QLabel* label : about.typesPanel()->findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) {
      EXPECT_FALSE(label->accessibleName().isEmpty());
      ++named;
    } else {
      captions << label->text();
    }
  }
  EXPECT_EQ(QStringList({"Multiple choice", "User alert", "Hot spot 1", "Multiple response",
                         "Automation", "Picture", "Automation Document", "Unsupported node type"}),
            captions);
  // 14 labelled pictures in all.
  EXPECT_EQ(5 * 2 + 2 + 2, named);
}

// Each kind has a 32x32 and a 16x16 picture, and no two large pictures are equal. An unknown kind
// draws as ERROR, and resourceTypes()[1] has no small picture.
TEST(KindIcons, LargeAndSmallPicturesForEveryKind) {
  const char* kinds[] = {"MULTI", "ALERT", "HOTS1", "MULTR", "AUTOM", "PICCY", "AUDOC", "ERROR"};
  std::vector<QImage> seen;
  for (const char* kind : kinds) {
    EXPECT_EQ(QSize(32, 32), kindPicture(kind).size()) << kind;
    EXPECT_EQ(QSize(16, 16), kindSmallPicture(kind).size()) << kind;
    const QImage image = kindPicture(kind).toImage();
    for (const QImage& other : seen)
      EXPECT_NE(other, image) << kind << " looks like another kind";
    seen.push_back(image);
  }
  EXPECT_EQ(kindPicture("ERROR").toImage(), kindPicture("WHAT?").toImage());
  EXPECT_TRUE(smallPictOf(resourceTypes()[1]).isNull());
  EXPECT_FALSE(smallPictOf(nodeTypes()[1]).isNull());
  EXPECT_FALSE(pictOf(resourceTypes()[0]).isNull());
}

// Pictures are drawn once and kept; a kind that registers a new drawing shows
// the new one at both sizes.
TEST(KindIcons, ANewDrawingReplacesTheKeptPicture) {
  // Fills the whole 32x32 drawing, so the centre pixel is checked at both sizes.
  const auto fill = [](QColor colour) {
    return [colour](QPainter& p) { p.fillRect(QRectF(0, 0, 32, 32), colour); };
  };
  registerKindPicture("TESTPAINT", fill(Qt::red));
  EXPECT_EQ(QColor(Qt::red), kindPicture("TESTPAINT").toImage().pixelColor(16, 16));
  EXPECT_EQ(QColor(Qt::red), kindSmallPicture("TESTPAINT").toImage().pixelColor(8, 8));
  // Registering a second drawing for the same kind replaces the kept picture at both sizes.
  registerKindPicture("TESTPAINT", fill(Qt::blue));
  EXPECT_EQ(QColor(Qt::blue), kindPicture("TESTPAINT").toImage().pixelColor(16, 16));
  EXPECT_EQ(QColor(Qt::blue), kindSmallPicture("TESTPAINT").toImage().pixelColor(8, 8));
}

TEST(Help, FourParagraphsOfReadOnlyText) {
  test::ScriptedMessages boxes;
  HelpFrm help;
  EXPECT_TRUE(help.textBox()->isReadOnly());
  const QString text = help.textBox()->toPlainText();
  EXPECT_EQ(HelpFrm::helpText(), text);
  // Splitting on blank lines gives exactly four paragraphs.
  EXPECT_EQ(4, text.split(QStringLiteral("\n\n")).size());
  EXPECT_TRUE(text.contains(QStringLiteral("example.org")));
  EXPECT_TRUE(text.contains(QStringLiteral("PDF")));
  EXPECT_EQ(QStringLiteral("HelpFrm"), help.objectName());
}

} // namespace
} // namespace qz
