#pragma once

#include "publisher/core/publishing/AliveFlags.h"

#include "publisher/core/QuestionMenu.h"
#include "publisher/core/publishing/SettingsPanel.h"
#include "publisher/ui/StagePreview.h"

#include <QGroupBox>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace qz {

class NameBox;

class QuestionSet;
struct PublisherDocuments;
struct QuestionPanelLook;

// The question-set panel: the loaded set's settings ("Behaviour"), its
// screens with their include marks ("Content") and the names and publishing
// ("Publish"). It shows and forwards; the rules live in publisher/core/publishing.
class PQFrame final : public QGroupBox, public SettingsPanel {
  Q_OBJECT
public:
  // The buttons of the panel, by the number the click handler knows them by.
  enum ButtonIndex {
    PublishButton = 0,
    ReapplyDefaults = 1,
    IncludeAll = 2,
    ImportFilter = 3,
    PrintList = 4,
    ImportNames = 5,
    AddName = 6,
    RemoveName = 7,
    ExportFilter = 8,
  };
  enum TabIndex { BehaviourTab = 0, ContentTab = 1, PublishTab = 2 };

  PQFrame(PublisherDocuments& documents, QWidget* parent = nullptr);
  ~PQFrame() override;

  // Shows the set just put in place: the first tab, one grid row per screen
  // (all included), its settings and the look its name asks for.
  void showLoadedSet(const QuestionSet& set, const QuestionPanelLook& look);

  // Called after publishing wrote a new test whose folder may have become a
  // location, so the window can rebuild its file lists.
  std::function<void()> afterPublishing;

  // The button's action, as a click or Space/Return on it runs it.
  void buttonClicked(int index);
  void publishTest();
  // A double-click on grid row `row` (screen row + 1).
  void gridDoubleClicked(int row);
  // A right-button click on the grid over row `rowUnderMouse` (-1: none):
  // the selection and the question menu made ready; the menu to pop up.
  QMenu* prepareQuestionMenu(int rowUnderMouse);
  // Any other mouse-up on the grid forgets which screen the menu names.
  void clearMenuTag() { menu_.tag.clear(); }
  const QuestionMenu& questionMenuState() const { return menu_; }
  // The selected block of grid rows (row 0 when none is selected).
  GridRows selectedRows() const;

  QTabWidget* qTab() const { return qTab_; }
  QTableWidget* aliveGrid() const { return aliveGrid_; }
  QPushButton* publishButton(int index) const { return buttons_.at(std::size_t(index)); }
  QLineEdit* headerText(PanelText box) const { return headerText_.at(std::size_t(box)); }
  QCheckBox* checkBox(PanelCheck box) const { return checks_.at(std::size_t(box)); }
  QCheckBox* answerCheck() const { return answerCheck_; }
  QCheckBox* useNamesCheck() const { return useNames_; }
  QListWidget* namesList() const { return namesList_; }
  QLineEdit* nameEntry() const { return nameEntry_; }
  QLabel* namesLabel() const { return namesLabel_; }
  QLabel* lockPicture(int tab) const { return lockPictures_.at(std::size_t(tab)); }
  QMenu* questionMenu() const { return questionMenu_; }
  std::vector<std::string> names() const;

  // SettingsPanel
  std::string text(PanelText box) const override;
  void setText(PanelText box, const std::string& text) override;
  bool ticked(PanelCheck box) const override;
  void setTicked(PanelCheck box, bool ticked) override;
  void setFileNameText(const std::string& path) override;
  void showSuggestion(const std::optional<std::string>& text) override;
  bool hasAnswerCheck() const override { return true; }
  bool storeAnswers() const override;
  void setStoreAnswers(bool store) override;
  bool isNodeAlive(int n) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* makeBehaviourTab();
  QWidget* makeContentTab();
  QWidget* makePublishTab();
  // Tab follows the panel as it is drawn, page by page.
  void followTheLayoutByTab();
  void showMark(int row);
  void showAllMarks();
  void recomputeScores();
  void tabChanged(int index);
  void menuCommand(int item);
  // Import or export a filter through the choosers; the grid and the
  // score summary follow an import that changed the include flags.
  void importFilter();
  void exportFilter();
  AliveFlags currentFlags() const;

  PublisherDocuments& documents_;
  StagePreview stage_;
  QuestionMenu menu_;
  GridRows menuRows_;
  int shownTab_ = BehaviourTab;
  bool turningBack_ = false;
  std::array<std::string, 9> buttonClicks_;

  QTabWidget* qTab_ = nullptr;
  QTableWidget* aliveGrid_ = nullptr;
  std::array<QPushButton*, 9> buttons_{};
  std::array<QLineEdit*, 6> headerText_{};
  std::array<QCheckBox*, 6> checks_{};
  QCheckBox* answerCheck_ = nullptr;
  QCheckBox* useNames_ = nullptr;
  QListWidget* namesList_ = nullptr;
  QLineEdit* nameEntry_ = nullptr;
  NameBox* nameBox_ = nullptr;
  QLabel* namesLabel_ = nullptr;
  QLabel* fileNameText_ = nullptr;
  QLabel* suggestion_ = nullptr;
  std::array<QLabel*, 2> lockPictures_{};
  QMenu* questionMenu_ = nullptr;
  std::array<QAction*, 6> menuItems_{};
};

} // namespace qz
