/*
 * The designer's main window. An MDI area holds one QFileFrm per open question set, beside File,
 * Window, Behaviour and Help menus and a stage that is built when first needed. openQFiles_ holds
 * the open sets, windows_ maps each set's jUID to its window, and current_ follows the window last
 * activated. addSet, showSet and setClosed keep these three and the Window menu in step. File
 * commands run through fileCommand, which shows a busy pointer and turns exceptions into message
 * boxes.
 */
#include "designer/ui/BaseFrm.h"

#include "designer/ui/InstanceConfigurer.h"
#include "designer/ui/QFileFrm.h"
#include "model/ui/QuestionSetActions.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "shell/core/Settings.h"
#include "shell/ui/AboutFrm.h"
#include "stage/ui/QShowFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>
#include <exception>

namespace qz {

namespace {

// The common dialog's own number for a cancelled dialog: no box for it.
constexpr int kCancelledDialog = 32755;

// A File command's failure other than a cancelled dialog.
template <class Step> void fileCommand(Step step) {
  // The busy pointer is undone when the scope ends, also when step throws.
  PointerScope busy(PointerShape::Busy);
  try {
    step();
  } catch (const Error& error) {
    if (error.number() != kCancelledDialog)
      msgBox("Error (" + std::to_string(error.number()) + ")\r" + error.description());
  } catch (const std::exception& error) {
    // Any other exception is shown with the invalid-call number and its what() text.
    msgBox("Error (" + std::to_string(err::invalidCall) + ")\r" + error.what());
  }
}

} // namespace

BaseFrm::BaseFrm(QWidget* parent) : QMainWindow(parent) {
  loadForm(*this, QStringLiteral("BaseFrm"));
  // Neither program opens the designer: its loading says it was reached.
  accessedInError("BaseFrm");
  setWindowTitle(QStringLiteral("Quenza Designer"));
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  buildMenus();
  // Activating a window that is not a QFileFrm, or one without a set, leaves current_ unchanged.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    auto* window = sub ? qobject_cast<QFileFrm*>(sub->widget()) : nullptr;
    if (!window || !window->qParent())
      return;
    current_ = window->qParent();
    updateMenu();
  });
  resize(640, 480);
}

BaseFrm::~BaseFrm() {
  // The windows are forgotten before their sets are disposed, and the stage is deleted last.
  windows_.clear();
  for (const QuestionSetRef& set : openQFiles_)
    disposeQuestionSet(set.get());
  delete stage_.data();
}

void BaseFrm::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  new_ = file->addAction(QStringLiteral("&New questions"), this, &BaseFrm::newQuestions);
  new_->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  open_ = file->addAction(QStringLiteral("&Open questions..."), this, &BaseFrm::openQuestions);
  open_->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  // These entries are hidden and connected to nothing.
  file->addAction(QStringLiteral("&Close questions"))->setVisible(false);
  save_ = file->addAction(QStringLiteral("&Save questions"), this, &BaseFrm::saveQuestions);
  save_->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  save_->setVisible(false);
  saveAs_ = file->addAction(QStringLiteral("Save &as..."), this, &BaseFrm::saveQuestionsAs);
  saveAs_->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  saveAs_->setVisible(false);
  file->addAction(QStringLiteral("&Print..."))->setVisible(false);
  file->addAction(QStringLiteral("Print set&up..."))->setVisible(false);
  file->addSeparator();
  exit_ = file->addAction(QStringLiteral("E&xit"), this, &BaseFrm::exitDesigner);

  windowMenu_ = menuBar()->addMenu(QStringLiteral("&Window"));
  windowMenu_->menuAction()->setVisible(false);

  QMenu* behaviour = menuBar()->addMenu(QStringLiteral("&Behaviour"));
  defaultText_ = behaviour->addAction(QStringLiteral("Set default &text format"), this,
                                      &BaseFrm::setDefaultTextFormat);
  behaviour->addSeparator();
  const char* const checks[] = {"Check for screens with no correct answer",
                                "Check for screens with no wrong answer",
                                "Check for problems in feedback", "Check for empty feedback"};
  // Each check entry is checkable and calls checkingChanged when triggered.
  for (std::size_t i = 0; i < checks_.size(); ++i) {
    checks_[i] = behaviour->addAction(QString::fromLatin1(checks[i]));
    checks_[i]->setCheckable(true);
    connect(checks_[i], &QAction::triggered, this, &BaseFrm::checkingChanged);
  }

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  about_ = help->addAction(QStringLiteral("&About Quenza"), this, &BaseFrm::showAbout);

  // Its entries are captioned by the question-file windows and do nothing.
  configureMenu_ = new QMenu(QStringLiteral("&Configure"), this);
  configureMenu_->addAction(QStringLiteral("Configure"));
  configureMenu_->addAction(QStringLiteral("Configure"));
  configureMenu_->addSeparator();
  configureMenu_->addAction(QStringLiteral("Delete"));
  configureMenu_->addAction(QStringLiteral("Delete"));
  configureMenu_->addSeparator();
  configureMenu_->addAction(QStringLiteral("Find..."));
  configureMenu_->addAction(QStringLiteral("Add resource"));
}

QuestionSetRef BaseFrm::current() const { return current_; }

QFileFrm* BaseFrm::windowOf(const QuestionSet& set) const {
  const auto found = windows_.find(set.jUID());
  return found == windows_.end() ? nullptr : found->second.data();
}

QShowFrm& BaseFrm::stage() {
  // The stage is created on first use, and item configuration is installed on it only then.
  if (!stage_) {
    stage_ = new QShowFrm;
    installItemConfiguration(*stage_);
  }
  return *stage_;
}

QFileFrm* BaseFrm::makeWindow(QuestionSet& set) {
  // Only a set already in openQFiles_ gets a window, so addSet must push the set before it calls
  // showSet.
  const auto found =
      std::find_if(openQFiles_.begin(), openQFiles_.end(),
                   [&set](const QuestionSetRef& open) { return open.get() == &set; });
  if (found == openQFiles_.end())
    return nullptr;
  QFileFrm::Host host;
  host.showScreen = [this](Node& screen) {
    QShowFrm& shown = stage();
    shown.show();
    // Marking mode is chosen only when the stage actually showed the screen.
    if (shown.showScreen(screen, false))
      shown.chooseNodeMode(QShowFrm::NodeMode::Marking);
  };
  host.closeLastScreenForm = [this] {
    // With no stage or no child form this does nothing. Otherwise it beeps, clears nParent and
    // deletes the child.
    if (!stage_ || !stage_->child)
      return;
    QApplication::beep();
    stage_->nParent = nullptr;
    delete stage_->child.data();
  };
  host.configureMenu = configureMenu_;
  host.closed = [this](QFileFrm& window) { setClosed(window); };
  // offStage_ serves as the screen host while no stage exists.
  host.screenHost = [this] { return stage_ ? stage_->screenHost() : offStage_; };
  auto* window = new QFileFrm(*found, std::move(host));
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->resize(window->size());
  return window;
}

void BaseFrm::showSet(QuestionSet& set) {
  QFileFrm* window = windowOf(set);
  // An existing window, found by jUID, is reused. A new one is recorded only when makeWindow gives
  // one.
  if (!window) {
    window = makeWindow(set);
    if (window)
      windows_[set.jUID()] = window;
  }
  if (window)
    window->showWindow();
}

void BaseFrm::addSet(const QuestionSetRef& set) {
  openQFiles_.push_back(set);
  showSet(*set);
  current_ = set;
  rebuildWindowMenu();
}

void BaseFrm::setClosed(QFileFrm& window) {
  const QuestionSetRef set = window.qParent();
  // The set leaves the map and the list before it is disposed, and updateMenu runs only when the
  // last set has closed.
  windows_.erase(set->jUID());
  openQFiles_.erase(std::remove(openQFiles_.begin(), openQFiles_.end(), set), openQFiles_.end());
  disposeQuestionSet(set.get());
  current_.reset();
  rebuildWindowMenu();
  if (openQFiles_.empty())
    updateMenu();
}

void BaseFrm::rebuildWindowMenu() {
  windowMenu_->clear();
  for (std::size_t i = 0; i < openQFiles_.size(); ++i) {
    // Each entry captures its index, and the bound check skips an index that is no longer in the
    // list.
    QAction* entry = windowMenu_->addAction(toQtDisplay(openQFiles_[i]->hName()));
    entry->setData(int(i));
    connect(entry, &QAction::triggered, this, [this, i] {
      if (i < openQFiles_.size())
        showSet(*openQFiles_[i]);
    });
  }
}

void BaseFrm::newQuestions() {
  fileCommand([this] {
    // A cancelled box changes nothing. Any answer goes to the counter, which moves on only for the
    // offer taken as it stands, and an empty answer creates no set.
    const std::string offer = untitled_.offer();
    const auto answer = inputBox("Please give a descriptive name for the new question set.",
                                 "Create question set", offer);
    if (answer) {
      untitled_.answered(*answer);
      if (!answer->empty()) {
        auto set = std::make_shared<QuestionSet>();
        set->setHName(*answer);
        addSet(set);
      }
    }
    updateMenu();
  });
}

void BaseFrm::openQuestions() {
  fileCommand([this] {
    FileDialogRequest request;
    request.title = "Open questions";
    request.filter = "Question Sets (*.ego)|*.ego";
    request.fileMustExist = true;
    // The dialog starts at the current set's file when it has one.
    if (const QuestionSetRef set = current(); set && !set->fileName().empty())
      request.fileName = set->fileName();
    const auto path = commonDialog().openFile(request);
    if (!path)
      return;
    // A file that is already open, compared through sameFile, is refused before any set is built.
    for (const QuestionSetRef& open : openQFiles_)
      if (!open->fileName().empty() && sameFile(open->fileName(), *path)) {
        msgBox("That file is already open.");
        return;
      }
    auto set = std::make_shared<QuestionSet>();
    // A set that fails to open is disposed and never added.
    if (!openQuestionSet(*set, *path)) {
      disposeQuestionSet(set.get());
      return;
    }
    addSet(set);
  });
}

void BaseFrm::saveQuestions() {
  fileCommand([this] {
    if (const QuestionSetRef set = current()) {
      // A set with no file name yet goes through Save As.
      if (set->fileName().empty())
        saveQuestionSetAs(*set);
      else
        saveQuestionSet(*set, std::nullopt, true);
    }
    updateMenu();
  });
}

void BaseFrm::saveQuestionsAs() {
  fileCommand([this] {
    if (const QuestionSetRef set = current())
      saveQuestionSetAs(*set);
    updateMenu();
  });
}

void BaseFrm::exitDesigner() { close(); }

void BaseFrm::closeEvent(QCloseEvent* event) {
  // Every set gets its own close request first: one that refuses keeps the
  // designer open, so no unsaved set is dropped.
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (!sub->close()) {
      event->ignore();
      return;
    }
  event->accept();
}

void BaseFrm::setDefaultTextFormat() {
  // An absent style means the dialog was cancelled, and the setting is kept.
  if (const auto style = editStyle(readSetting("Startup", "DefaultFont"), this))
    writeSetting("Startup", "DefaultFont", *style);
}

void BaseFrm::checkingChanged() {
  std::string checking;
  // Only the first three checks are written, as the letters c, w and f in that order.
  if (checks_[0]->isChecked())
    checking += "c";
  if (checks_[1]->isChecked())
    checking += "w";
  if (checks_[2]->isChecked())
    checking += "f";
  writeSetting("Startup", "Checking", checking);
}

void BaseFrm::showAbout() {
  auto* about = new AboutFrm(this);
  // The About window deletes itself when it is closed.
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->show();
}

} // namespace qz
