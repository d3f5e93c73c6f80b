#pragma once

// The Receiver program as a learner meets it, started under the offscreen
// platform with a command line: its stage, player panel and logon window, and
// a published test of multiple-choice screens in a folder outside every
// temporary folder (answer files there would ask for another place).

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/QuestionSet.h"
#include "model/ui/NMULTIFrm.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Forms.h"
#include "receiver/ui/LogonFrm.h"
#include "receiver/ui/QControlFrm.h"
#include "receiver/ui/ReceiverStart.h"
#include "receiver/ui/TakeTest.h"
#include "shell/ui/Program.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/QStatusFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/AnswerFolder.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace qz::test {

// Three multiple-choice screens whose marks make a score of 1 out of 8 easy
// to reach (a rate of 12.5%, shown as 12: halves go to the even number).
inline TestSpec arithmeticCheck() {
  TestSpec spec = threeScreenTest();
  spec.name = "Arithmetic check";
  spec.branding = "Year 7 maths";
  spec.tries = 2;
  spec.timeLimit = 5;
  spec.allowSkip = false;
  spec.allowJump = false;
  spec.feedbackFinal = true;
  spec.screens[0].choices[0].score = 0; // Lyon
  spec.screens[0].choices[1].score = 4; // Paris
  spec.screens[0].choices[2].score = 1; // Marseille
  spec.screens[0].choices[3].score = -1;
  spec.screens[1].choices[0].score = 0; // 90
  spec.screens[1].choices[1].score = 2; // 100
  spec.screens[1].choices[2].score = -2;
  spec.screens[2].choices[2].score = 2; // 29
  return spec;
}

// A folder for tests and their answer files, outside every temporary folder.
using TestFolder = AnswerFolder;

// The program started with a command line; taken down with the object.
class ReceiverRun {
public:
  explicit ReceiverRun(ScriptedModal& modal, const std::string& commandLine) {
    installReceiver();
    static int runs = 0;
    start_ = std::make_unique<ProgramStart>(
        &makeReceiverMainWindow,
        QStringLiteral("qz-receiver-test-%1-%2").arg(::getpid()).arg(++runs));
    modal.on(QStringLiteral("AboutFrm"), [](QDialog&) { return 1; });
    started = start_->run(commandLine);
  }
  ~ReceiverRun() {
    start_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setReceiverParts({});
    currentQuestionSet().reset();
  }
  ReceiverRun(const ReceiverRun&) = delete;
  ReceiverRun& operator=(const ReceiverRun&) = delete;

  QShowFrm* stage() const { return QShowFrm::current(); }
  LogonFrm* logon() const { return LogonFrm::loaded(); }
  QControlFrm* panel() const { return QControlFrm::loaded(); }
  NMULTIFrm* screen() const { return dynamic_cast<NMULTIFrm*>(stage()->child.data()); }

  // Clicks the choice whose text reads `text` on the screen shown.
  void choose(const std::string& text) const {
    NMULTIFrm* form = screen();
    ASSERT_TRUE(form);
    for (int i = 1; i <= form->choiceRowsMade(); ++i) {
      QLabel* option = form->choiceText(i);
      if (option->isVisible() && option->text() == toQt(text)) {
        emit form->choiceButton(i)->clicked();
        return;
      }
    }
    ADD_FAILURE() << "no choice " << text;
  }

  // Takes the only test the logon lists: picks it, begins and says OK to the
  // box that asks about taking it. onList may look at the list first.
  void takeOnlyTest(ScriptedModal& modal, const std::function<void(LogonFrm&)>& onList = {}) const {
    ASSERT_TRUE(started);
    LogonFrm* shown = logon();
    ASSERT_TRUE(shown);
    shown->finishLoad();
    ASSERT_EQ(1, shown->qFileList()->count());
    if (onList)
      onList(*shown);
    shown->testListClicked(0);
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      static_cast<TakeTest&>(d).okButton()->click();
      return 1;
    });
    shown->beginButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // From the logon to the first screen by keys alone: the only test listed
  // (`inList` runs once the keys are in the list), the name typed, Begin by
  // Return in the name box and OK in the take-test dialog; the stage is then
  // the active window.
  void beginByKeys(ScriptedModal& modal, const QString& name,
                   const std::function<void()>& inList = {}) const {
    ASSERT_TRUE(started);
    activate(*stage());
    LogonFrm& shown = *logon();
    shown.finishLoad();
    tabTo(*shown.qFileList());
    if (inList)
      inList();
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Return);
    typeText(name);
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      activate(d);
      tabTo(*static_cast<TakeTest&>(d).okButton());
      typeKey(Qt::Key_Return);
      return d.result();
    });
    typeKey(Qt::Key_Return); // in the name box, Return is Begin
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(panel());
    ASSERT_EQ(1, panel()->flow().currentNode());
    activate(*stage());
  }

  // Has the status strip been asked to say this.
  bool said(const std::string& text) const {
    const StatusScroller& s = stage()->statusFrm()->scroller();
    for (int i = 0; i < 10; ++i)
      if (s.slot(i) == text)
        return true;
    return s.text(0) == text || s.text(1) == text;
  }

  bool started = false;

private:
  std::unique_ptr<ProgramStart> start_;
};

inline AnswerFileContent readAnswers(const std::string& path) {
  BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
  return readAnswerFile(file);
}

} // namespace qz::test
