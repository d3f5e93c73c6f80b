#pragma once

#include "designer/core/DesignerRules.h"
#include "model/core/QuestionSet.h"
#include "model/core/ScreenHost.h"
#include "publisher/core/publishing/SettingsPanel.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace qz {

class DesignerList;

// One open question set in the designer: its test settings (a settings panel
// with its own field checks), its screens and resources with the palettes of
// kinds to drag from, and its notes. Lists take drags of rows between windows
// and from the palettes; what a drop does is a plain method, so tests drive it
// without a real drag.
class QFileFrm final : public QWidget, public SettingsPanel {
  Q_OBJECT
public:
  // What the window asks of the designer around it.
  struct Host {
    // Shows a screen on its form for editing (after a double click configured it).
    std::function<void(Node&)> showScreen;
    // Closes the screen form shown last, if any.
    std::function<void()> closeLastScreenForm;
    // The "&Configure" pop-up whose captions the lists set.
    QMenu* configureMenu = nullptr;
    // Called when the window has closed its set.
    std::function<void(QFileFrm&)> closed;
    // The designer's world, in which its screens are configured and its
    // resources' dialogs open.
    std::function<std::shared_ptr<ScreenHost>()> screenHost;
  };

  QFileFrm(QuestionSetRef set, Host host, QWidget* parent = nullptr);
  ~QFileFrm() override;

  // The window a drag names; nullptr when it has closed.
  static QFileFrm* byIdentity(const std::string& identity);
  const std::string& identity() const { return identity_; }

  const QuestionSetRef& qParent() const { return set_; }
  void setQParent(QuestionSetRef set);

  // Puts text and CR LF in front of the notes (newest first).
  void note(const std::string& text);
  // Rebuild a list and scroll to topRow (1-based; 0 leaves it at the top).
  void initialiseNodesGrid(int topRow = 0);
  void initialiseResourcesGrid(int topRow = 0);

  // Shows the window (and its sub-window) and makes it the active one.
  void showWindow();

  // SettingsPanel
  std::string text(PanelText box) const override;
  void setText(PanelText box, const std::string& text) override;
  bool ticked(PanelCheck box) const override;
  void setTicked(PanelCheck box, bool ticked) override;
  void setFileNameText(const std::string& path) override;
  void showSuggestion(const std::optional<std::string>& text) override;

  // The rows a press recorded (1-based), or nothing for "None".
  std::optional<int> nodesTag() const { return nodesTag_; }
  std::string dragTimerTag() const { return dragTimerTag_; }
  std::string resizeTimerTag() const { return resize_.tag(); }

  // Pressing on a list row (list 'N' or 'R'; row 1-based, 0 none) and any
  // release; on a palette row (row 0 is the header).
  void pressList(char list, int row, Qt::MouseButton button);
  void releaseList(char list, int row, Qt::MouseButton button);
  void pressPalette(char palette, int row);
  // Double click (or Return) on a list row.
  void activateRow(char list, int row);

  // The icon a drag shows over a list (0 insert, 1 resource, 2 screen, 3
  // resource onto screen); nothing where the window changes none.
  std::optional<int> dragFeedback(const DragSource& source, char overList, bool leaving) const;
  // The drops. `pointerRow` is the list row under the pointer (1-based; 0 or
  // beyond the last row: below the rows).
  void dropOnScreens(const DragSource& source, int pointerRow);
  void dropOnResources(const DragSource& source);
  // The row a reorder drag highlights for the pointer's row (clamped to the last).
  int highlightFor(int pointerRow) const;

  // What a drag of that row carries: the row (kDesignerDragType) and, for a
  // row of the resource list, the resource's jUID (kResourceDragType), which
  // a screen form takes when the resource is dropped on it.
  QMimeData* dragData(const DragSource& source) const;
  // How a drag leaves a list (a real drag; tests install a recorder).
  using DragStarter = std::function<void(DesignerList& list, const DragSource& source)>;
  void setDragStarter(DragStarter starter) { dragStarter_ = std::move(starter); }

  QTabWidget* qTab() const { return tabs_; }
  DesignerList* nodesGrid() const { return nodesGrid_; }
  DesignerList* resourcesGrid() const { return resourcesGrid_; }
  DesignerList* nodeBag() const { return nodeBag_; }
  DesignerList* resourceBag() const { return resourceBag_; }
  QLineEdit* headerText(int i) const { return headerText_[std::size_t(i)]; }
  QCheckBox* behaviourCheck(int i) const { return checks_[std::size_t(i)]; }
  QCheckBox* feedbackCheck(int i) const { return checks_[std::size_t(3 + i)]; }
  QLabel* fileNameText() const { return fileNameText_; }
  QLabel* suggestion() const { return suggestion_; }
  QGroupBox* frame(int i) const { return frames_[std::size_t(i)]; }
  QPlainTextEdit* noteText() const { return noteText_; }
  QPushButton* selfCheckButton() const { return noteTest_; }
  QPushButton* defaultFeedbackButton() const { return defaultFeedback_; }
  QTimer* dragTimer() const { return dragTimer_; }
  QTimer* resizeTimer() const { return resizeTimer_; }

public slots:
  // Leaving HeaderText i stores it at once, checked as the designer checks it.
  void leaveHeaderText(int i);
  void dragTick();
  void resizeTick();
  void selfCheck();
  void addDefaultFeedback();
  // Lays the window out for its present size.
  void layOut();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildBehaviourTab();
  void fillPalettes();
  void tabChanged(int index);
  void showPopup(char list, int row);
  void startDrag(char list);

  QuestionSetRef set_;
  Host host_;
  std::string identity_;
  QTabWidget* tabs_ = nullptr;
  std::array<QLineEdit*, 6> headerText_{};
  std::array<QCheckBox*, 6> checks_{};
  std::array<QGroupBox*, 3> frames_{}; // Behaviour, Feedback, Other
  QLineEdit* maxAnswer_ = nullptr;
  QLabel* fileNameText_ = nullptr;
  QLabel* suggestion_ = nullptr;
  QLineEdit* hocusFocus_ = nullptr;
  DesignerList* nodesGrid_ = nullptr;
  DesignerList* nodeBag_ = nullptr;
  DesignerList* resourcesGrid_ = nullptr;
  DesignerList* resourceBag_ = nullptr;
  QPlainTextEdit* noteText_ = nullptr;
  QPushButton* noteTest_ = nullptr;
  QPushButton* defaultFeedback_ = nullptr;
  std::array<QLabel*, 4> dragQueens_{};
  QTimer* dragTimer_ = nullptr;
  QTimer* resizeTimer_ = nullptr;
  std::optional<int> nodesTag_;
  std::optional<int> resourcesTag_;
  std::optional<int> nodeBagTag_;
  std::optional<int> resourceBagTag_;
  std::string dragTimerTag_;
  ResizeSteps resize_;
  int previousTab_ = 0;
  DragStarter dragStarter_;
};

} // namespace qz
