#pragma once

#include "platform/net/TcpSocket.h"
#include "publisher/core/FileLists.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/PublisherSettings.h"
#include "publisher/core/PublisherTabs.h"
#include "publisher/core/internet/AdminTextSender.h"
#include "publisher/core/internet/InternetMenu.h"
#include "server/core/QuestionService.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace qz {

class FileListModel;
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

  PublisherDocuments& documents() { return documents_; }
  QTabWidget* publisherTab() const { return publisherTab_; }
  QTableView* fileList(PublisherPage page) const { return lists_.at(std::size_t(page)); }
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
  PAAFrame* mergingFrame() const { return paaFrame_; }
  // "Advanced" / "Basic" below the answers list.
  QPushButton* advancedButton() const { return paButton_; }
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

  // Internet mode on: the question server listens on the test port with the
  // address range of the settings, then the web responder on its port. True
  // when the question server listens; every refusal is shown in its box (and
  // logged) before this returns.
  bool startServing();
  // Internet mode off: both listeners close, every connection ends and the
  // served tests are dropped. False, after its box, when it was refused (a
  // test is still live, a socket would not close).
  bool stopServing();
  // The served tests, the server and its log (the Internet menu and the
  // diagnostics window use them).
  QuestionService& questionService() { return *service_; }
  // The socket administrator messages leave from (its remote port from /p).
  TcpSocket& messageSocket() { return messageSocket_; }

  // --- Internet mode
  // Internet menu item i as numbered there (0 "&Configure..." .. 6, then the
  // tests from 7); nullptr beyond the last.
  QAction* netItem(int index) const;
  // File menu item 4 clicked: Internet mode on or off.
  void internetModeClicked();
  // Rebuilds the Internet menu's items from 7 on from the table of tests.
  void refreshActiveTestsMenu();
  // Ends the live test whose code is `code`.
  void endIPTest(const std::string& code);
  // Sends the text to client `which` (0: all) of the live test `code`, among
  // the clients its window shows (`shown`), without waiting; `done` hears
  // whether every learner got every byte.
  void sendIPText(const std::string& code, const std::string& text, int which,
                  const std::vector<std::string>& shown, std::function<void(bool)> done);
  // Chooses a published test for "Put a Test on the Internet..." from the
  // folder given; the test chooser unless a test replaces it.
  std::function<std::string(const std::string& folder)> chooseServedTest;
  // This computer's address as the Quenza Code, IP address and "All Local" use it.
  std::function<std::string()> thisAddress;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void start();
  bool startStep(const std::function<void()>& step);
  void buildWindow();
  void buildMenus();
  void tabChanged(int index);
  void showFront(FrontPanel panel);
  void showList(PublisherPage page, const FileList& list);
  // After a refused question file: the lists select the set still loaded
  // (where they list it), not the file that was refused.
  void selectLoadedSet();
  void addRemoveLocations();
  void hookAnswerPanel();
  void closeStageShowing(const QuestionSet& set);
  void buildInternetMenu();
  void internetItemClicked(int index);
  void openTestWindow(int entry);

  PublisherDocuments documents_;
  PublisherSettings settings_;
  AnswerLockOut lockOut_;
  FileLists shownLists_;
  // The question server and web responder (their listeners take the test
  // port from /p) and the socket for administrator messages.
  std::unique_ptr<QuestionService> service_;
  // Sends administrators' texts to the learners' message port (from /p).
  std::unique_ptr<AdminTextSender> textSender_;
  TcpSocket messageSocket_;
  bool startAbandoned_ = false;
  bool exiting_ = false;

  QTabWidget* publisherTab_ = nullptr;
  std::array<QTableView*, 3> lists_{};
  std::array<FileListModel*, 3> listModels_{};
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
  std::vector<QAction*> netItems_;
};

} // namespace qz
