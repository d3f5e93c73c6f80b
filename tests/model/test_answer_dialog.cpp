// The AnsFail dialog, alone and as answer saving opens it.
#include "AnswerTesting.h"
#include "model/core/AnswerFileAccess.h"
#include "model/ui/AnsFail.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetPointer.h"
#include "server/core/ServerAnswers.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qz {
namespace {

using namespace test;

const std::string kAnn = kLearnerId + "Ann Lee";
const std::string kLabel = "Enter a different location in which to store your answers. ";

// Records a test failure when the open dialog is not an AnsFail form.
AnsFail& ansFail(QDialog& dialog) {
  auto* form = dynamic_cast<AnsFail*>(&dialog);
  EXPECT_NE(nullptr, form);
  return *form;
}

std::string text(const QLineEdit* field) { return field->text().toStdString(); }

// Records every restore and save call with the window's object name and border, so a test can
// check how the dialog keeps its placement.
class RecordingKeeper final : public PlacementKeeper {
public:
  // Takes over from the current keeper on construction and puts it back on destruction, so keepers
  // nest.
  RecordingKeeper() : previous_(setPlacementKeeper(this)) {}
  ~RecordingKeeper() override { setPlacementKeeper(previous_); }
  void restore(QWidget& window, Border border) override {
    events.push_back("restore " + window.objectName().toStdString() +
                     (border == Border::Fixed ? " fixed" : " sizable"));
  }
  void save(QWidget& window) override {
    events.push_back("save " + window.objectName().toStdString());
  }
  std::vector<std::string> events;

private:
  PlacementKeeper* previous_;
};

// Each test runs as the Receiver role with default startup values and the real widget pointer
// service; TearDown puts back the previous pointer service.
class AnsFailDialog : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Receiver};
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override { previousPointer_ = setPointerService(&pointer_); }
  void TearDown() override { setPointerService(previousPointer_); }
  // The learner's windows with the dialog, as the player panel gives them.
  static Attempt attempt(std::unique_ptr<QuestionSet> test) {
    LearnerAnswerHost windows;
    windows.chooseLocation = [](const LocationQuestion& q) { return AnsFail::getNewAns(q); };
    return Attempt(std::move(test), std::move(windows));
  }
  AnswerDir dir;

private:
  // The pointer as the programs show it.
  WidgetPointer pointer_;
  PointerService* previousPointer_ = nullptr;
};

TEST_F(AnsFailDialog, TheFormAsItOpens) {
  RecordingKeeper keeper;
  ScriptedModal modal;
  modal.on("AnsFail", [&](QDialog& d) {
    AnsFail& form = ansFail(d);
    EXPECT_EQ("Trouble connecting to answer file", form.windowTitle().toStdString());
    // The window has no close button, and its equal minimum and maximum sizes keep it from being
    // resized.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(kLabel + "Because.", form.label()->text().toStdString());
    EXPECT_EQ(Qt::PlainText, form.label()->textFormat());
    EXPECT_EQ("/srv/maths.ans", text(form.guessField()));
    EXPECT_EQ("Use this file", form.useFileButton()->text().toStdString());
    EXPECT_EQ("No answer file", form.noAnswerFileButton()->text().toStdString());
    EXPECT_TRUE(form.useFileButton()->isDefault());
    // The offered guess is the same path that failed, so the button starts disabled.
    EXPECT_FALSE(form.useFileButton()->isEnabled());
    EXPECT_TRUE(loadedForms().contains("AnsFail"));
    // The learner's pointer is the normal one, whatever the save showed.
    EXPECT_EQ(Qt::ArrowCursor, QGuiApplication::overrideCursor()->shape());
    // The typed path has no ".ans", so getNewAns appends it, giving "/srv/other.ans".
    form.guessField()->setText("/srv/other");
    form.useFileButton()->click();
    return int(form.result());
  });
  // The third field, the reason, is appended to the label after its fixed sentence.
  EXPECT_EQ("/srv/other.ans", AnsFail::getNewAns({"/srv/maths.ans", "/srv/maths.ans", "Because."}));
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
  // The placement is restored as a fixed window once and saved once when the dialog closes.
  EXPECT_EQ((std::vector<std::string>{"restore AnsFail fixed", "save AnsFail"}), keeper.events);
}

// One typed path and whether Use this file should be enabled for it.
struct Guess {
  std::string typed;
  bool usable;
};

TEST_F(AnsFailDialog, UseThisFileOnlyForAnotherWritableFile) {
  const std::string failed = dir.file("maths.ans");
  const std::string readOnly = dir.file("locked.ans");
  writeFileBytes(readOnly, "x");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  // An empty field counts as usable. The path that failed does not, and neither does a file
  // without write permission.
  const Guess guesses[] = {
      {"", true},
      {failed, false},
      {readOnly, false},
      {dir.file("MATHS.ANS"), true}, // another file on this system
      {dir.file("maths.ans.d/new"), true},
  };
  ScriptedModal modal;
  modal.on("AnsFail", [&](QDialog& d) {
    AnsFail& form = ansFail(d);
    for (const auto& g : guesses) {
      form.guessField()->setText(QString::fromStdString(g.typed));
      EXPECT_EQ(g.usable, form.useFileButton()->isEnabled()) << g.typed;
    }
    // Only the file name decides whether ".ans" is added.
    form.useFileButton()->click();
    return int(form.result());
  });
  // The click takes the last guess still in the field, which has no extension, so ".ans" is
  // appended to it.
  EXPECT_EQ(dir.file("maths.ans.d/new.ans"), AnsFail::getNewAns({failed, failed, ""}));
}

TEST_F(AnsFailDialog, NoAnswerFileIsConfirmedFirst) {
  ScriptedMessages boxes;
  const std::string question = "If you don't specify an alternative\rlocation for your answers, "
                               "none\rof your answers will not be stored.";
  // Two boxes are expected in order: No for the button, then Yes for Escape.
  boxes.expect(question, Answer::No).expect(question, Answer::Yes);
  ScriptedModal modal;
  modal.on("AnsFail", [&](QDialog& d) {
    AnsFail& form = ansFail(d);
    form.guessField()->setText("/srv/typed.ans");
    form.noAnswerFileButton()->click();
    EXPECT_TRUE(form.isVisible()); // No keeps it open
    form.reject();                 // Escape asks the same
    EXPECT_FALSE(form.isVisible());
    return int(form.result());
  });
  // Choosing to store no answers gives an empty path, whatever was typed.
  EXPECT_EQ("", AnsFail::getNewAns({"/srv/maths.ans", "/srv/maths.ans", ""}));
  const MessageRequest asked = boxes.last();
  EXPECT_EQ("Are you sure?", asked.title);
  EXPECT_EQ(Buttons::YesNo, asked.buttons);
  EXPECT_EQ(Icon::Question, asked.icon);
  EXPECT_EQ(2, asked.defaultButton);
}

// A test in a temporary folder: the learner names another file, which every
// later answer of the attempt uses.
TEST_F(AnsFailDialog, TemporaryFolderThroughTheDialog) {
  // With TEMP pointing at the test folder, the answer file beside the test counts as being in a
  // temporary folder, so the first save opens the dialog.
  setenv("TEMP", dir.path().c_str(), 1);
  Attempt maths = attempt(publishedTest(dir.file("maths.qis")));
  const std::string chosen = dir.file("mine");
  ScriptedModal modal;
  modal.on("AnsFail", [&](QDialog& d) {
    AnsFail& form = ansFail(d);
    EXPECT_EQ(kLabel + "As things stand you might be accidentally saving your answers into a "
                       "temporary folder.",
              form.label()->text().toStdString());
    EXPECT_EQ(dir.file("maths.ans"), text(form.guessField()));
    // The save's hourglass gives way to the normal pointer while the learner chooses.
    EXPECT_EQ(Qt::ArrowCursor, QGuiApplication::overrideCursor()->shape());
    form.guessField()->setText(QString::fromStdString(chosen));
    form.useFileButton()->click();
    return int(form.result());
  });
  // The second save also goes to the chosen file; the size check below finds both records there.
  EXPECT_TRUE(maths.save(0, 0, kAnn));
  EXPECT_TRUE(maths.save(1, 10, "2"));
  unsetenv("TEMP");
  EXPECT_EQ(chosen + ".ans", maths.state().answerPathOverride);
  // Two records of 16 fixed bytes each, plus the logon text, plus the one-byte answer "2", plus
  // the header.
  EXPECT_EQ(2 * 16 + kAnn.size() + 1 + headerBytes("A     ").size(),
            readFileBytes(chosen + ".ans").size());
  // Nothing was written at the default path next to the test.
  EXPECT_FALSE(std::filesystem::exists(dir.file("maths.ans")));
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

// A logon that cannot reach the answer file, after Cancel: the dialog offers
// the learner's home folder, and the file offered there is used as it stands.
TEST_F(AnsFailDialog, TheHomeFolderOfferedIsUsedAsOffered) {
  const std::string home = dir.file("home");
  std::filesystem::create_directory(home);
  const char* old = std::getenv("HOME");
  const std::string oldHome = old ? old : "";
  setenv("HOME", home.c_str(), 1);
  // Allowing only one network retry lets the save give up quickly and reach the Keep trying box.
  startup_.values().netRetries = 1;
  FakeClock clock;
  Attempt maths = attempt(publishedTest(dir.file("maths.qis")));
  // Holding the answer file open here makes the lock refuse the save's own open with permission
  // denied.
  BinaryFile other = openAnswerFile(dir.file("maths.ans"), AnswerFileUse::Update);
  ScriptedMessages boxes;
  // Cancel on the retry box leads on to the dialog.
  boxes.expect("Cannot access answer file (70)\rPermission denied\rKeep trying?", Answer::Cancel);
  const std::string offered = home + "/maths.ans";
  ScriptedModal modal;
  modal.on("AnsFail", [&](QDialog& d) {
    AnsFail& form = ansFail(d);
    // The guess is the learner's home folder with the test's answer file name, and it is usable
    // straight away.
    EXPECT_EQ(offered, text(form.guessField()));
    EXPECT_TRUE(form.useFileButton()->isEnabled());
    test::click(*form.useFileButton());
    return int(form.result());
  });
  const bool saved = maths.save(0, 0, kAnn);
  setenv("HOME", oldHome.c_str(), 1);
  other.close();
  EXPECT_TRUE(saved);
  EXPECT_EQ(offered, maths.state().answerPathOverride);
  // The offered file gets a fresh header and the logon in attempt slot 1, dated by the fake clock.
  EXPECT_EQ(headerBytes("A     ") + recordBytes(1, 0, 0, kAnn, clock.now().toDateNumber()),
            readFileBytes(offered));
  // The held file stays empty: the save never reached it.
  EXPECT_EQ("", readFileBytes(dir.file("maths.ans")));
}

// A read-only answer file: the learner chooses to store nothing; the attempt
// goes on (slot 42) and nothing is written.
TEST_F(AnsFailDialog, ReadOnlyFileThroughTheDialog) {
  Attempt maths = attempt(publishedTest(dir.file("maths.qis")));
  // The file is written after the Attempt is made and then made read-only, so the first save finds
  // a file it cannot write.
  writeFileBytes(dir.file("maths.ans"), "held");
  std::filesystem::permissions(dir.file("maths.ans"), std::filesystem::perms::owner_read);
  ScriptedMessages boxes;
  // Yes confirms that no answers will be stored.
  boxes.answer(Answer::Yes);
  ScriptedModal modal;
  modal.on("AnsFail", [&](QDialog& d) {
    AnsFail& form = ansFail(d);
    EXPECT_EQ(kLabel + "You cannot write your answers to a read-only file.",
              form.label()->text().toStdString());
    EXPECT_FALSE(form.useFileButton()->isEnabled());
    form.noAnswerFileButton()->click();
    return int(form.result());
  });
  EXPECT_TRUE(maths.save(0, 0, kAnn));
  EXPECT_EQ(42, maths.state().attemptSlot);
  // Once the learner has chosen no answer file, the test is marked so that no answers are stored.
  EXPECT_TRUE(maths->dontAnswer());
  EXPECT_EQ("held", readFileBytes(dir.file("maths.ans")));
}

} // namespace
} // namespace qz
