#pragma once

#include "platform/net/TcpSocket.h"
#include "publisher/core/AnswerPanel.h"
#include "publisher/core/FileLists.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/PublisherSettings.h"
#include "publisher/core/PublisherTabs.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace qz {

class PAAFrame;
class PAFrame;
class PQFrame;

// "Quenza Publisher": the files of the remembered folders on the left, one
// tab per kind, and on the right the panel of what was loaded. Closing it
// ends the program.
class BasePFrm : public QMainWindow {
  Q_OBJECT
public:
  explicit BasePFrm(QWidget* parent = nullptr);
  ~BasePFrm() override;

  // Loads an answer file into the answer panel, or a question set or
  // published test into the question-set panel. All or nothing: a load that
  // fails is told and leaves the window as it was.
  void loadFile(const std::string& path);
  // Rebuilds the three file lists from the Locations.
  void refreshFileLists();
  // A click (or Return or Space) on row `row` of a tab's list.
  void listClicked(PublisherPage page, int row);
  // Shows the tab as a change of tab does.
  void showPage(PublisherPage page);

  // True once the user chose to stop at a failing start step.
  bool startAbandoned() const { return startAbandoned_; }

  PublisherDocuments& documents() { return documents_; }
  QTabWidget* publisherTab() const { return publisherTab_; }
  QTableWidget* fileList(PublisherPage page) const { return lists_.at(std::size_t(page)); }
  QPushButton* refreshButton(PublisherPage page) const {
    return refreshButtons_.at(std::size_t(page));
  }
  QStackedWidget* panels() const { return panels_; }
  QWidget* welcomeFrame() const { return noFrame_; }
  QLabel* welcomeTitle() const { return welcomeTitle_; }
  QLabel* welcomeTextLabel() const { return welcomeText_; }
  PQFrame* questionPanel() const { return pqFrame_; }
  QGroupBox* answerPanel() const;
  PAFrame* answerFrame() const { return paFrame_; }
  QGroupBox* mergingPanel() const;
  PAAFrame* mergingFrame() const { return paaFrame_; }
  // "Advanced" / "Basic" below the answers list.
  QPushButton* advancedButton() const { return paButton_; }
  QLabel* advancedLabel() const { return dullLabel_; }
  // Between the plain answer panel and advanced handling.
  void switchAnswerPanels();
  QMenu* fileMenu() const { return fileMenu_; }
  QMenu* helpMenu() const { return helpMenu_; }
  QMenu* internetMenu() const { return internetMenu_; }
  // File menu items 0..9 as numbered there (separators included).
  QAction* fileItem(int index) const { return fileItems_.at(std::size_t(index)); }
  // The ports the question server's sockets took from /p.
  int serverTestPort() const;
  int serverMessagePort() const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void start();
  bool startStep(const std::function<void()>& step);
  void buildWindow();
  void buildMenus();
  void tabChanged(int index);
  void showFront(FrontPanel panel);
  void fillList(PublisherPage page, const FileList& list);
  void addRemoveLocations();
  void hookAnswerPanel();
  void closeStageShowing(const QuestionSet& set);

  PublisherDocuments documents_;
  PublisherSettings settings_;
  AnswerLockOut lockOut_;
  FileLists shownLists_;
  // The question server's listening and message sockets: they take their
  // ports from /p now and serve once Internet mode exists.
  TcpSocket serverListener_;
  TcpSocket messageSocket_;
  bool startAbandoned_ = false;
  bool exiting_ = false;

  QTabWidget* publisherTab_ = nullptr;
  std::array<QTableWidget*, 3> lists_{};
  std::array<QPushButton*, 3> refreshButtons_{};
  QStackedWidget* panels_ = nullptr;
  QWidget* noFrame_ = nullptr;
  QLabel* welcomeTitle_ = nullptr;
  QLabel* welcomeText_ = nullptr;
  PQFrame* pqFrame_ = nullptr;
  PAFrame* paFrame_ = nullptr;
  PAAFrame* paaFrame_ = nullptr;
  QPushButton* paButton_ = nullptr;
  QLabel* dullLabel_ = nullptr;
  bool advanced_ = false;
  QMenu* fileMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QMenu* internetMenu_ = nullptr;
  std::array<QAction*, 10> fileItems_{};
};

} // namespace qz
