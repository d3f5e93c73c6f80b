#pragma once

#include "designer/core/DesignerRules.h"
#include "designer/ui/DesignerHost.h"
#include "model/core/QuestionSet.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

namespace qz {

class QFileFrm;
class QShowFrm;

// "Quenza Designer": the designer's main window. It carries only menus and
// the question-file windows of the sets it has open (OpenQFiles), each in its
// own sub-window. Neither program makes one; tests do, and its loading says
// "BaseFrm accessed in error" (a critical box) in either program.
class BaseFrm final : public QMainWindow {
  Q_OBJECT
public:
  explicit BaseFrm(QWidget* parent = nullptr);
  ~BaseFrm() override;

  // The designer's menu refresh: it has nothing to refresh.
  static void updateMenu() {}

  const std::vector<QuestionSetRef>& openQFiles() const { return openQFiles_; }
  // The window showing a set, if it has one (none once it closed).
  QFileFrm* windowOf(const QuestionSet& set) const;
  QMdiArea* mdiArea() const { return mdi_; }
  // The stage on which screens are edited, made when first needed.
  QShowFrm& stage();
  const UntitledCounter& untitled() const { return untitled_; }

  QAction* newAction() const { return new_; }
  QAction* openAction() const { return open_; }
  QAction* saveAction() const { return save_; }
  QAction* saveAsAction() const { return saveAs_; }
  QAction* exitAction() const { return exit_; }
  QAction* defaultTextAction() const { return defaultText_; }
  QAction* checkAction(int i) const { return checks_[std::size_t(i)]; }
  QAction* aboutAction() const { return about_; }
  QMenu* windowMenu() const { return windowMenu_; }
  // The "&Configure" pop-up: entries 0 and 1 configure, 3 and 4 delete, 6
  // finds and 7 adds a resource to every screen; 2 and 5 are separators.
  QMenu* configureMenu() const { return configureMenu_; }

public slots:
  void newQuestions();
  void openQuestions();
  void saveQuestions();
  void saveQuestionsAs();
  void exitDesigner();
  void setDefaultTextFormat();
  void checkingChanged();
  void showAbout();

  // The set whose window was activated or opened last; nothing once it closed.
  QuestionSetRef current() const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  void addSet(const QuestionSetRef& set);
  void setClosed(QFileFrm& window);
  void rebuildWindowMenu();
  QFileFrm* makeWindow(QuestionSet& set);
  // Shows the set's window, making one first when it has none.
  void showSet(QuestionSet& set);

  QMdiArea* mdi_ = nullptr;
  std::vector<QuestionSetRef> openQFiles_;
  UntitledCounter untitled_;
  QPointer<QShowFrm> stage_;
  // The window of each open set, by the set's run identity (its jUID); the
  // document knows nothing of windows.
  std::map<std::string, QPointer<QFileFrm>> windows_;
  // The set whose window was activated last.
  QuestionSetRef current_;
  // The designer's world for screens configured before its stage is made.
  std::shared_ptr<ScreenHost> offStage_ = std::make_shared<DesignerHost>(nullptr, this);
  QAction* new_ = nullptr;
  QAction* open_ = nullptr;
  QAction* save_ = nullptr;
  QAction* saveAs_ = nullptr;
  QAction* exit_ = nullptr;
  QAction* defaultText_ = nullptr;
  std::array<QAction*, 4> checks_{};
  QAction* about_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* configureMenu_ = nullptr;
};

} // namespace qz
