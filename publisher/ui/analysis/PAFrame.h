#pragma once

#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/ScreenPrints.h"
#include "publisher/core/TestFinder.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/ui/StagePreview.h"

#include <QGroupBox>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qz {

class AttemptGridModel;
class LearnerGridModel;
class LearnerListModel;
class PrintTarget;

// What the answer panel borrows from the windows beside it. The score graph
// and the report window fill the graph and report hooks; an empty hook leaves
// its control without effect (the Report button is disabled then).
struct AnswerPanelHooks {
  // The published-test finder: the answer file's folder and the identity
  // parts to search for; the chosen path or "" (cancelled).
  std::function<std::string(const std::string& folder, const TestIdentity& identity)> findTest;
  // Draws the histogram of the totals over 0..bestSum onto the Graph tab's
  // picture (bestSum above 0).
  std::function<void(QLabel& picture, const std::vector<std::int32_t>& sortedTotals,
                     std::int32_t bestSum)>
      drawGraphPicture;
  // Draws the histogram on a printed page.
  std::function<void(PrintTarget& page, const std::vector<std::int32_t>& sortedTotals,
                     std::int32_t bestSum)>
      drawGraphPage;
  // A new pop-out graph window, and one given (again) its totals and caption.
  std::function<QWidget*()> newGraphWindow;
  std::function<void(QWidget& window, const std::vector<std::int32_t>& sortedTotals,
                     std::int32_t bestSum, const std::string& caption)>
      attachGraphWindow;
  // Shows the report window modally.
  std::function<void()> showReport;
};

// "Answer file details": an answer file read and analysed, on three tabs:
// "Whole Test" (statistics, the attempt grid, "Report..."), "Per Student"
// (the learner list and view) and "Graph"; above them the test that the
// answers belong to, once loaded.
class PAFrame final : public QGroupBox {
  Q_OBJECT
public:
  enum Tab { WholeTestTab = 0, PerStudentTab = 1, GraphTab = 2 };
  // The display buttons by index; 1 is left for the score graph, which owns
  // its own controls (displayButton(1) is nullptr here).
  enum DisplayButton { PrintButton = 0, GraphButton = 1, PopOutButton = 2, ReportButton = 3 };

  explicit PAFrame(PublisherDocuments& documents, QWidget* parent = nullptr);
  ~PAFrame() override;

  // Shows the documents' answer set, just loaded, with its statistics: the
  // Whole Test tab in front, its labels, the attempt grid and the learner
  // list.
  void showAnswers(const AnswerStatistics& statistics);

  AnswerPanelHooks hooks;

  // Fills the attempt grid: with a fixed column (0..5) sorted by it in the
  // direction its tag letter gives (and the letter turned), else in attempt
  // order.
  void fillTestGrid(std::optional<int> column);
  // Fills the learner list from the answer set, with dates when ticked.
  void fillStudentCombo();
  // The learner view of the chosen entry; nothing while none is chosen.
  void showStudent();
  // "Load...": finds, reads and checks the test beside the answers.
  void loadSource();
  // The display buttons' actions: 0 Print, 2 Pop Out, 3 Report...
  void testDisplay(int index);

  // A mouse button released on the attempt grid's header over column (-1:
  // right of the last), or on its cells over column.
  void testGridHeaderReleased(Qt::MouseButton button, int column);
  void testGridReleased(Qt::MouseButton button, int column);
  // A mouse button released on the learner view over row (-1: none).
  void studentGridReleased(Qt::MouseButton button, int row);

  QTabWidget* aTab() const { return aTab_; }
  QTableView* testGrid() const { return testGrid_; }
  QTableView* studentGrid() const { return studentGrid_; }
  AttemptGridModel* testGridModel() const { return testModel_; }
  LearnerGridModel* studentGridModel() const { return studentModel_; }
  QComboBox* studentCombo() const { return studentCombo_; }
  QCheckBox* longStudent() const { return longStudent_; }
  QLabel* studentScore() const { return studentScore_; }
  // What the Per Student page says until a learner is chosen.
  QLabel* studentPrompt() const { return studentPrompt_; }
  QLabel* statLabel(int index) const { return statLabels_.at(std::size_t(index)); }
  QLabel* graphPicture() const { return graphPicture_; }
  QGroupBox* sourceFrame() const { return sourceFrame_; }
  QPushButton* loadSourceButton() const { return loadSource_; }
  QLabel* sourceLabel() const { return sourceLabel_; }
  QPushButton* displayButton(int index) const { return displayButtons_.at(std::size_t(index)); }
  QMenu* questionMenu() const { return questionMenu_; }
  // The menu's tag: a question number, or "None".
  const std::string& questionMenuTag() const { return menuTag_; }
  const SortTag& sortTag() const { return sortTag_; }
  // The pop-out graph window of an answer file, while it is open.
  QWidget* graphWindow(const std::string& path) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* makeWholeTestTab();
  QWidget* makeStudentTab();
  QWidget* makeGraphTab();
  void prepareTestGrid();
  void tabChanged(int index);
  void popUpQuestionMenu(int question, const QPoint& at);
  void menuCommand(ScreenCommand command);
  void popOutGraph();
  void printGraph();

  PublisherDocuments& documents_;
  StagePreview stage_;
  SortTag sortTag_;
  std::string menuTag_ = "None";
  int shownTab_ = WholeTestTab;
  bool turningBack_ = false;
  bool filling_ = false;
  std::map<std::string, QPointer<QWidget>> graphWindows_;

  QGroupBox* sourceFrame_ = nullptr;
  QPushButton* loadSource_ = nullptr;
  QLabel* sourceLabel_ = nullptr;
  QTabWidget* aTab_ = nullptr;
  std::array<QLabel*, kStatLabelCount> statLabels_{};
  QTableView* testGrid_ = nullptr;
  AttemptGridModel* testModel_ = nullptr;
  QComboBox* studentCombo_ = nullptr;
  LearnerListModel* studentList_ = nullptr;
  QCheckBox* longStudent_ = nullptr;
  QLabel* studentScore_ = nullptr;
  QLabel* studentPrompt_ = nullptr;
  QTableView* studentGrid_ = nullptr;
  LearnerGridModel* studentModel_ = nullptr;
  QLabel* graphPicture_ = nullptr;
  std::array<QPushButton*, 4> displayButtons_{};
  QMenu* questionMenu_ = nullptr;
  std::array<QAction*, 2> menuItems_{};
};

} // namespace qz
