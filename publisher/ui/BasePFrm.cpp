/*
 * The Publisher's main window. It puts three file lists (questions, tests, answers) in tabs on the
 * left and a stack of panels on the right, wires the File, Internet and Help menus, and runs a
 * start-up sequence in which every step is guarded. A file load goes through prepareLoad and then
 * swapIn into documents_; after that one panel is enabled and brought to the front. Internet mode
 * switches the QuestionService on and off. The Internet menu keeps seven fixed items and adds one
 * per active test, and it is rebuilt whenever the test table changes. Closing asks mayExit,
 * releases the sets with the stage first, closes the other windows and stores the settings and
 * locations.
 */
#include "publisher/ui/BasePFrm.h"

#include "shell/core/CommandLine.h"

#include "model/core/QuestionSet.h"
#include "model/ui/TypePictures.h"
#include "net/core/NetWait.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Problem.h"
#include "platform/net/TcpSocket.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/LayoutNow.h"
#include "platform/ui/SpokenTexts.h"
#include "publisher/core/FileLoading.h"
#include "publisher/core/PublisherExit.h"
#include "publisher/core/analysis/AnswerMerge.h"
#include "publisher/core/analysis/PrintedGraph.h"
#include "publisher/core/analysis/ScoreGraph.h"
#include "publisher/ui/FileListModel.h"
#include "publisher/ui/FindQisFrm.h"
#include "publisher/ui/LocationFrm.h"
#include "publisher/ui/analysis/AttemptGridModel.h"
#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/GraphPicture.h"
#include "publisher/ui/analysis/PAAFrame.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "publisher/ui/analysis/ReportFrm.h"
#include "publisher/ui/internet/IPDoctorFrm.h"
#include "publisher/ui/internet/IPTestFrm.h"
#include "publisher/ui/internet/NetConfFrm.h"
#include "publisher/ui/publishing/PQFrame.h"
#include "server/core/ServerSettings.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Locations.h"
#include "shell/core/Startup.h"
#include "shell/ui/AboutFrm.h"
#include "shell/ui/HelpFrm.h"
#include "stage/ui/QShowFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace qz {

// Construction order matters: service_ exists before textSender_ borrows its timers, the callbacks
// are set before any widget exists, and start() runs last because it fills widgets that
// buildWindow and buildMenus create.
BasePFrm::BasePFrm(QWidget* parent)
    : QMainWindow(parent),
      service_(std::make_unique<QuestionService>([] { return std::make_unique<TcpSocket>(); })) {
  loadForm(*this, QStringLiteral("BasePFrm"));
  // The sender shares the service's timers, so it can only be made once service_ exists.
  textSender_ = std::make_unique<AdminTextSender>(
      service_->timers(), [] { return std::unique_ptr<Socket>(std::make_unique<TcpSocket>()); });
  // documents_ points at the service's own table, so the documents and the Internet menu see the
  // same set of served tests.
  documents_.servedTests = &service_->activeTests();
  service_->log().setBeeper([] { QApplication::beep(); });
  // Every change to the table of served tests rebuilds the Internet menu. The destructor clears
  // this hook before the window's members go.
  service_->activeTests().onChange = [this] { refreshActiveTestsMenu(); };
  // This is the default chooser. It is a public member, so a caller can replace it before "Put a
  // Test on the Internet..." is used.
  chooseServedTest = [this](const std::string& folder) {
    return FindQisFrm::find(folder, {}, this);
  };
  thisAddress = [] { return thisComputerAddress(); };
  setWindowTitle(QStringLiteral("Quenza Publisher"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  resize(800, 560);
  // A set leaves memory only after the stage has let go of its screens.
  documents_.beforeRelease = [this](const QuestionSet& set) { closeStageShowing(set); };
  // buildMenus comes after buildWindow and before start(), because buildInternetMenu fills the
  // test items from the service.
  buildWindow();
  buildMenus();
  start();
}

BasePFrm::~BasePFrm() {
  // The children outlive the window's own members: nothing they signal may
  // reach the window now.
  publisherTab_->disconnect(this);
  if (!exiting_) {
    // Taken down without the exit sequence (a test, a failed start): the
    // sets still go through their release, the stage first.
    releaseAtExit(documents_);
  }
  // The hooks are emptied so that a release or a table change from now on calls nothing in this
  // half-destroyed window.
  documents_.beforeRelease = {};
  service_->activeTests().onChange = {};
  // The diagnostics window hears the server until it goes: before the server.
  for (IPDoctorFrm* window : findChildren<IPDoctorFrm*>())
    delete window;
  // The sender is dropped here in the body, before any member is destroyed. By declaration order
  // alone, messageSocket_ would be destroyed before it.
  textSender_.reset();
}

void BasePFrm::buildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  publisherTab_ = new QTabWidget(central);
  publisherTab_->setAccessibleName(QStringLiteral("Kinds of file"));
  const char* const tabNames[] = {"Questions", "Tests", "Answers"};
  // Index i is also the PublisherPage value. The tab order and the lists_, listModels_ and
  // refreshButtons_ arrays all follow Questions, Tests, Answers.
  for (std::size_t i = 0; i < 3; ++i) {
    auto* page = new QWidget(publisherTab_);
    auto* list = new QTableView(page);
    auto* model = new FileListModel(list);
    list->setModel(model);
    list->setAccessibleName(QString::fromLatin1(tabNames[i]));
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // ContiguousSelection lets a selection span rows, but a click still loads only the clicked
    // row.
    list->setSelectionMode(QAbstractItemView::ContiguousSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    const auto kind = PublisherPage(i);
    connect(list, &QTableView::clicked, this,
            [this, kind](const QModelIndex& index) { listClicked(kind, index.row()); });
    // Return or Space loads the current row. Nothing happens when the list has no current index.
    clickOnKeys(*list, [this, kind, list] {
      if (list->currentIndex().isValid())
        listClicked(kind, list->currentIndex().row());
    });
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), page);
    connect(refresh, &QPushButton::clicked, this, [this] { refreshFileLists(); });
    clickOnKeys(*refresh, [this] { refreshFileLists(); });
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(list, 1);
    // Only the Answers page gets the label. It stays hidden until switchAnswerPanels turns on
    // advanced handling.
    if (kind == PublisherPage::Answers) {
      // In advanced handling the list gives way to what the tab now does.
      dullLabel_ = new QLabel(toQtDisplay(advancedHandlingText()), page);
      dullLabel_->setWordWrap(true);
      dullLabel_->setTextFormat(Qt::PlainText);
      dullLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
      dullLabel_->hide();
      pageLayout->addWidget(dullLabel_, 1);
    }
    pageLayout->addWidget(refresh);
    // paButton_ is made only on the Answers page, which is the last pass of the loop, so
    // tabInOrder below receives a non-null button.
    if (kind == PublisherPage::Answers) {
      paButton_ = new QPushButton(QStringLiteral("Advanced"), page);
      connect(paButton_, &QPushButton::clicked, this, [this] { switchAnswerPanels(); });
      pageLayout->addWidget(paButton_);
    }
    lists_[i] = list;
    listModels_[i] = model;
    refreshButtons_[i] = refresh;
    publisherTab_->addTab(page, QString::fromLatin1(tabNames[i]));
  }
  // This is connected only after all three tabs exist. Adding the first tab changes the current
  // index, and tabChanged would then reach panels that are not built yet.
  connect(publisherTab_, &QTabWidget::currentChanged, this, &BasePFrm::tabChanged);

  // showFront picks a panel by its pointer, not its index, so the order in which the four panels
  // are added does not matter to it.
  panels_ = new QStackedWidget(central);
  noFrame_ = new QWidget(panels_);
  welcomeTitle_ = new QLabel(QString::fromLatin1(kWelcomeTitle), noFrame_);
  QFont titleFont = welcomeTitle_->font();
  titleFont.setBold(true);
  titleFont.setPointSize(12);
  welcomeTitle_->setFont(titleFont);
  welcomeText_ = new QLabel(noFrame_);
  welcomeText_->setWordWrap(true);
  welcomeText_->setTextFormat(Qt::PlainText);
  welcomeText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* welcomeLayout = new QVBoxLayout(noFrame_);
  welcomeLayout->addWidget(welcomeTitle_);
  welcomeLayout->addWidget(welcomeText_, 1);
  // The question and answer panels stay disabled until a load fills them, and the merging panel
  // until advanced handling is chosen.
  pqFrame_ = new PQFrame(documents_, panels_);
  pqFrame_->setEnabled(false);
  // After publishing or merging the file lists are rebuilt, so they pick up whatever those actions
  // wrote.
  pqFrame_->afterPublishing = [this] { refreshFileLists(); };
  paFrame_ = new PAFrame(documents_, panels_);
  paFrame_->setEnabled(false);
  // The hooks need paFrame_ and documents_ to exist, and both do by this point.
  hookAnswerPanel();
  paaFrame_ = new PAAFrame(panels_);
  paaFrame_->afterMerging = [this] { refreshFileLists(); };
  paaFrame_->setEnabled(false);
  panels_->addWidget(noFrame_);
  panels_->addWidget(pqFrame_);
  panels_->addWidget(paFrame_);
  panels_->addWidget(paaFrame_);

  // With stretch factors 2 and 5, the lists get about two sevenths of the width and the panel five
  // sevenths.
  layout->addWidget(publisherTab_, 2);
  layout->addWidget(panels_, 5);
  setCentralWidget(central);
  // Tab goes down the left column as it is drawn, the tab bar above its
  // page's list and buttons, and only then to the panel on the right.
  tabInOrder({publisherTab_->tabBar(), lists_[0], refreshButtons_[0], lists_[1], refreshButtons_[1],
              lists_[2], refreshButtons_[2], paButton_});
}

void BasePFrm::buildMenus() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  // There is one caption per fileItems_ slot (10 of them). A caption starting with '-' becomes a
  // separator, so fileItem(i) and these indices line up, with separators at 3, 6 and 8.
  const char* const captions[] = {"Show &Question Sets",
                                  "Show Published &Tests",
                                  "Show &Answers",
                                  "-",
                                  "&Internet Mode",
                                  "Add/Remove &Locations",
                                  "-",
                                  "Print Set&up...",
                                  "-",
                                  "E&xit"};
  for (std::size_t i = 0; i < fileItems_.size(); ++i) {
    fileItems_[i] = captions[i][0] == '-' ? fileMenu_->addSeparator()
                                          : fileMenu_->addAction(QString::fromLatin1(captions[i]));
  }
  connect(fileItems_[0], &QAction::triggered, this, [this] { showPage(PublisherPage::Questions); });
  connect(fileItems_[1], &QAction::triggered, this, [this] { showPage(PublisherPage::Tests); });
  connect(fileItems_[2], &QAction::triggered, this, [this] { showPage(PublisherPage::Answers); });
  // Qt flips the check mark on each click; internetModeClicked then sets it to the service's real
  // state.
  fileItems_[4]->setCheckable(true);
  connect(fileItems_[4], &QAction::triggered, this, [this] { internetModeClicked(); });
  connect(fileItems_[5], &QAction::triggered, this, [this] { addRemoveLocations(); });
  fileItems_[6]->setVisible(false);
  fileItems_[7]->setVisible(false);
  connect(fileItems_[7], &QAction::triggered, this,
          [] { commonDialog().printSetup("Print Setup"); });
  // Exit goes through close(), so closeEvent's exit questions and clean-up run just as they do for
  // the window's own close box.
  connect(fileItems_[9], &QAction::triggered, this, [this] { close(); });

  buildInternetMenu();

  helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* help = helpMenu_->addAction(QStringLiteral("&Obtaining help"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] {
    // The help and credits windows are local objects. Each lives only while runModal shows it.
    HelpFrm window(this);
    runModal(window);
  });
  helpMenu_->addSeparator();
  connect(helpMenu_->addAction(QStringLiteral("&Credits")), &QAction::triggered, this, [this] {
    AboutFrm window(this);
    runModal(window);
  });
}

// Runs one start-up step. An Error or any std::exception is shown as a question. Yes lets start-up
// go on, and any other answer abandons it.
bool BasePFrm::startStep(const std::function<void()>& step) {
  // Once start-up is abandoned, every later step returns false without running.
  if (startAbandoned_)
    return false;
  try {
    step();
    return true;
  } catch (const Error& e) {
    if (tell(startupProblem(e.number(), e.description())) == Answer::Yes)
      return true;
  } catch (const std::exception& e) {
    if (tell(startupProblem(0, e.what())) == Answer::Yes)
      return true;
  }
  startAbandoned_ = true;
  // No ends the program at once: the window closes as soon as events run.
  QTimer::singleShot(0, this, [this] {
    // Setting exiting_ first makes closeEvent accept at once, without mayExit's questions.
    exiting_ = true;
    close();
    QApplication::quit();
  });
  return false;
}

void BasePFrm::start() {
  // The lambdas run synchronously inside startStep, so capturing storedCount by reference is
  // valid. If the locations step fails, storedCount stays 0 for the welcome text.
  int storedCount = 0;
  startStep([this] { service_->activeTests().clear(); });
  startStep([this] { settings_ = readPublisherSettings(); });
  // The count is taken before the stored locations are read. The callback turns each question
  // about a stored location into whether the user answered Yes.
  startStep([&storedCount] {
    storedCount = storedLocationCount();
    const StoredLocations stored =
        readStoredLocations([](const Problem& p) { return tell(p) == Answer::Yes; });
    locations().assign(stored.kept);
    if (stored.report)
      tell(*stored.report);
  });
  startStep([this, &storedCount] { welcomeText_->setText(toQtDisplay(welcomeText(storedCount))); });
  startStep([this] { showFront(FrontPanel::Welcome); });
  // A path given on the command line is loaded before the lists are built. The next step rebuilds
  // them in any case.
  startStep([this] {
    const std::string path = commandLineLoadPath();
    if (!path.empty())
      loadFile(path);
  });
  startStep([this] { refreshFileLists(); });
  // Each port problem from the p switch is told on its own, and none of them stops the start.
  startStep([this] {
    for (const Problem& problem :
         applyServerPorts(getSwitch("p"), service_->testListener(), messageSocket_))
      tell(problem);
  });
}

// PAFrame is handed out as its QGroupBox base. The conversion is done here because the header sees
// only a forward declaration of PAFrame.
QGroupBox* BasePFrm::answerPanel() const { return paFrame_; }

// The test port is where the listener is bound locally. The message port is the remote port that
// administrator messages are sent to.
int BasePFrm::serverTestPort() const { return service_->testListener().localPort(); }
int BasePFrm::serverMessagePort() const { return messageSocket_.remotePort(); }

bool BasePFrm::startServing() {
  // The address range comes from the stored settings. Each problem the service reports is told in
  // order, whether or not the server ended up listening.
  const QuestionService::Start start =
      service_->startServing(AddressRange{settings_.ipCare, settings_.ipFrom, settings_.ipTo});
  for (const Problem& problem : start.problems)
    tell(problem);
  return start.listening;
}

bool BasePFrm::stopServing() {
  // Returns true only when the service raised no refusal.
  const std::optional<Problem> refused = service_->stopServing();
  if (refused)
    tell(*refused);
  return !refused;
}

void BasePFrm::showFront(FrontPanel panel) {
  switch (panel) {
  case FrontPanel::Welcome:
    panels_->setCurrentWidget(noFrame_);
    break;
  case FrontPanel::QuestionSet:
    panels_->setCurrentWidget(pqFrame_);
    break;
  case FrontPanel::AnswerFile:
    panels_->setCurrentWidget(paFrame_);
    break;
  case FrontPanel::Merging:
    panels_->setCurrentWidget(paaFrame_);
    break;
  }
}

// Each model receives its list plus the shared folder table. A list the refresh marks as not
// enabled is greyed out.
void BasePFrm::showList(PublisherPage page, const FileList& list) {
  listModels_[std::size_t(page)]->show(list, shownLists_.folders);
  lists_[std::size_t(page)]->setEnabled(list.enabled());
}

void BasePFrm::refreshFileLists() {
  // shownLists_ is replaced whole. listClicked indexes into it, so the row numbers always match
  // what the lists show.
  shownLists_ = qz::refreshFileLists(locations());
  showList(PublisherPage::Questions, shownLists_.questions);
  showList(PublisherPage::Tests, shownLists_.tests);
  showList(PublisherPage::Answers, shownLists_.answers);
  // The merging panel keeps the paths: nothing else here uses them.
  paaFrame_->showAnswerFiles(std::move(shownLists_.allAnswerFiles), shownLists_.answers.emptyLine);
}

void BasePFrm::listClicked(PublisherPage page, int row) {
  const FileList& list = page == PublisherPage::Questions ? shownLists_.questions
                         : page == PublisherPage::Tests   ? shownLists_.tests
                                                          : shownLists_.answers;
  // Rows outside the list shown are ignored, for example -1 or a row from before a refresh.
  if (row < 0 || row >= int(list.files.size()))
    return;
  try {
    if (page == PublisherPage::Answers) {
      // Only answer files can be locked out. Any answer but Yes clears the selection and loads
      // nothing; after a Yes, accept() is called before the load.
      if (const auto question = lockOut_.question()) {
        if (tell(*question) != Answer::Yes) {
          lists_[std::size_t(page)]->clearSelection();
          return;
        }
        lockOut_.accept();
      }
    }
    // Errors thrown during the load are reported as list-click problems; the window keeps its
    // state.
    loadFile(listedFilePath(locations(), list.files[std::size_t(row)]));
  } catch (const Error& e) {
    tell(listClickProblem(e.number(), e.description()));
  } catch (const std::exception& e) {
    tell(listClickProblem(0, e.what()));
  }
}

void BasePFrm::loadFile(const std::string& path) {
  // If the number of locations changes during the load (prepareLoad may add one), the lists are
  // rebuilt at the end.
  const int locationsBefore = locations().count();
  // The hourglass shows while the file is read; every box in between shows
  // the normal pointer.
  auto busy = std::make_unique<PointerScope>(PointerShape::Busy);
  PreparedLoad load = prepareLoad(
      path,
      [](const std::vector<Problem>& notices) {
        PointerScope normal(PointerShape::Normal);
        return tellInOrder(notices);
      },
      [](const Problem& question) {
        PointerScope normal(PointerShape::Normal);
        return tell(question) == Answer::Yes;
      });
  // The hourglass ends here, before the boxes and panel work below.
  busy.reset();
  if (load.set)
    assignTypePictures(*load.set);
  // A load that is not ready changes nothing. Its problems are told, and the list selection is put
  // back: cleared for an answer file, or set to the set still loaded for any other file.
  if (!load.ready()) {
    tellInOrder(load.problems);
    if (isAnswerFileName(load.path))
      lists_[std::size_t(PublisherPage::Answers)]->clearSelection();
    else
      selectLoadedSet();
    return;
  }
  // The kind is copied out because swapIn takes load by move.
  const LoadedKind kind = load.kind;
  swapIn(documents_, std::move(load));
  // The question panel is filled only when swapIn left a set loaded.
  if (kind == LoadedKind::QuestionFile && documents_.loadedSet) {
    const QuestionSet& set = *documents_.loadedSet;
    pqFrame_->showLoadedSet(set, questionPanelLook(set));
    pqFrame_->setEnabled(true);
    paFrame_->setEnabled(false);
    paaFrame_->setEnabled(false);
    showFront(FrontPanel::QuestionSet);
    // The keys stay on the list: a screen reader hears what was loaded.
    announce(*this, pqFrame_->title() + QStringLiteral(": ") + toQt(set.hName()));
  }
  if (kind == LoadedKind::AnswerFile) {
    // The answer panel takes its figures from the statistics swapIn stored in documents_.
    paFrame_->showAnswers(documents_.answerStatistics);
    paFrame_->setEnabled(true);
    pqFrame_->setEnabled(false);
    paaFrame_->setEnabled(false);
    showFront(FrontPanel::AnswerFile);
    announce(*this, paFrame_->title());
  }
  if (locations().count() != locationsBefore)
    refreshFileLists();
  // The panel just filled is laid out whole before it first paints.
  layOutNow();
}

void BasePFrm::selectLoadedSet() {
  // With no set loaded the name is empty, and the check below then selects no row.
  const std::string loaded = documents_.loadedSet ? documents_.loadedSet->fileName() : "";
  for (const PublisherPage page : {PublisherPage::Questions, PublisherPage::Tests}) {
    const FileList& files =
        page == PublisherPage::Questions ? shownLists_.questions : shownLists_.tests;
    QTableView* list = lists_[std::size_t(page)];
    // While the selection is rewritten here, the list emits no signals.
    const QSignalBlocker quiet(list);
    list->clearSelection();
    // Rows are compared by full path. A set listed on both the Questions and the Tests pages is
    // selected on both.
    for (std::size_t row = 0; row < files.files.size(); ++row) {
      if (!loaded.empty() && listedFilePath(locations(), files.files[row]) == loaded)
        list->selectRow(int(row));
    }
  }
}

void BasePFrm::showPage(PublisherPage page) {
  // Setting the index a tab already has emits no currentChanged, so tabChanged is called directly
  // to give the same result.
  if (publisherTab_->currentIndex() == int(page))
    tabChanged(int(page));
  else
    publisherTab_->setCurrentIndex(int(page));
  // The keys go on from the list that was asked for, never from a panel
  // that has just given way to another.
  QTableView* list = lists_[std::size_t(page)];
  // Focus goes to the list only when it is shown and enabled. For example, on Answers in advanced
  // handling the list is hidden, so the Refresh button takes focus.
  QWidget* next = list->isVisibleTo(publisherTab_) && list->isEnabled()
                      ? static_cast<QWidget*>(list)
                      : refreshButtons_[std::size_t(page)];
  next->setFocus(Qt::OtherFocusReason);
}

void BasePFrm::tabChanged(int index) {
  // The view is worked out from the page, the loaded set (if any), whether an answer file is
  // loaded and the advanced flag.
  const TabView view = publisherTabView(PublisherPage(index), documents_.loadedSet.get(),
                                        !documents_.answerSet.path.empty(), advanced_);
  // The welcome labels are rewritten only when the welcome panel is the one to show.
  if (view.front == FrontPanel::Welcome) {
    welcomeTitle_->setText(toQtDisplay(view.title));
    welcomeText_->setText(toQtDisplay(view.text));
  }
  showFront(view.front);
  pqFrame_->setEnabled(view.questionPanelEnabled);
  paFrame_->setEnabled(view.answerPanelEnabled);
  paaFrame_->setEnabled(view.mergingPanelEnabled);
  if (view.clearAllAnswersMark)
    paaFrame_->clearLockOutMark();
}

void BasePFrm::switchAnswerPanels() {
  // The toggle swaps the Answers page between its list and the label, and relabels the button with
  // the mode it would switch to.
  advanced_ = !advanced_;
  paButton_->setText(advanced_ ? QStringLiteral("Basic") : QStringLiteral("Advanced"));
  lists_[std::size_t(PublisherPage::Answers)]->setVisible(!advanced_);
  dullLabel_->setVisible(advanced_);
  if (advanced_) {
    paFrame_->setEnabled(false);
    showFront(FrontPanel::Merging);
    paaFrame_->setEnabled(true);
    return;
  }
  // Back in basic mode, a loaded answer file returns to its panel. Otherwise the welcome panel
  // explains answer files.
  if (!documents_.answerSet.path.empty()) {
    showFront(FrontPanel::AnswerFile);
    paFrame_->setEnabled(true);
  } else {
    showFront(FrontPanel::Welcome);
    welcomeTitle_->setText(QString::fromLatin1(kManipulatingAnswerFiles));
    welcomeText_->setText(toQtDisplay(answerFilesWelcomeText()));
    paFrame_->setEnabled(false);
  }
  paaFrame_->setEnabled(false);
}

void BasePFrm::hookAnswerPanel() {
  // Through these hooks PAFrame draws graphs, opens graph windows and shows the report without
  // knowing the graph and report classes.
  AnswerPanelHooks& hooks = paFrame_->hooks;
  hooks.drawGraphPicture = [](QLabel& picture, const std::vector<std::int32_t>& totals,
                              std::int32_t bestSum) { paintGraphOn(picture, totals, bestSum); };
  hooks.drawGraphPage = [](PrintTarget& page, const std::vector<std::int32_t>& totals,
                           std::int32_t bestSum) {
    PrintedGraph surface(page);
    drawGraph(surface, totals, bestSum, 0, bestSum, 10);
  };
  // The graph window is made with no parent.
  hooks.newGraphWindow = []() -> QWidget* { return new GraphFrm; };
  hooks.attachGraphWindow = [](QWidget& window, const std::vector<std::int32_t>& totals,
                               std::int32_t bestSum, const std::string& caption) {
    // A window that is not a GraphFrm is left untouched.
    if (auto* graph = qobject_cast<GraphFrm*>(&window)) {
      graph->attach(totals, bestSum);
      graph->setWindowTitle(toQtDisplay(caption));
    }
  };
  hooks.showReport = [this] {
    // The report follows the grid's current row order and the statistics' labels.
    ReportFrm::showModal(documents_.answerSet, paFrame_->testGridModel()->order(),
                         documents_.answerStatistics.statLabels, this);
  };
}

void BasePFrm::addRemoveLocations() {
  // The dialog may add or remove folders, so the lists are rebuilt after it closes.
  LocationFrm::showModal(this);
  refreshFileLists();
}

// Closes the stage before a set is released, if the stage is showing one of that set's nodes. A
// stage with no node, or one showing another set, stays open.
void BasePFrm::closeStageShowing(const QuestionSet& set) {
  QShowFrm* stage = QShowFrm::current();
  if (!stage || !stage->nParent)
    return;
  for (const NodeRef& node : set.nodes) {
    if (node.get() == stage->nParent) {
      delete stage;
      return;
    }
  }
}

void BasePFrm::closeEvent(QCloseEvent* event) {
  // A close during exit, such as the one from an abandoned start, is accepted with no further
  // questions.
  if (exiting_) {
    event->accept();
    return;
  }
  // If mayExit refuses, the window stays open and nothing is released.
  if (!mayExit(documents_, [](const Problem& p) { return tell(p); })) {
    event->ignore();
    return;
  }
  // exiting_ is set before the other windows close, so a re-entrant close, and the destructor,
  // skip the exit work.
  exiting_ = true;
  // The stage goes before the sets are released, the same order that beforeRelease keeps.
  delete QShowFrm::current();
  releaseAtExit(documents_);
  // Every other window goes too, the last opened first.
  const QList<QWidget*> forms = loadedFormWidgets();
  // Windows are closed from last to first. The main window, the one named "BugsForm", child
  // widgets and hidden windows are skipped.
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    QWidget* form = *it;
    if (form != this && form->objectName() != QStringLiteral("BugsForm") && form->isWindow() &&
        form->isVisible())
      form->close();
  }
  // Settings and locations are stored only after every other window has closed.
  storeAtExit(settings_, locations());
  event->accept();
}

// --- Internet mode

void BasePFrm::buildInternetMenu() {
  // Shown only while Internet mode is on.
  internetMenu_ = menuBar()->addMenu(QStringLiteral("&Internet"));
  // The menu stays hidden until internetModeClicked finds the service serving.
  internetMenu_->menuAction()->setVisible(false);
  const char* const captions[] = {
      "&Configure...",     "&Diagnostics",     "-", "&Put a Test on the Internet...",
      "&Show Quenza Code", "Show &IP Address", "-"};
  // Seven fixed items, indices 0 to 6. Separators at 2 and 6 get no handler; each real item passes
  // its own index to internetItemClicked.
  for (int i = 0; i < 7; ++i) {
    QAction* item = captions[i][0] == '-'
                        ? internetMenu_->addSeparator()
                        : internetMenu_->addAction(QString::fromLatin1(captions[i]));
    if (captions[i][0] != '-')
      connect(item, &QAction::triggered, this, [this, i] { internetItemClicked(i); });
    netItems_.push_back(item);
  }
  // Diagnostics appears only in debug mode.
  netItems_[1]->setVisible(startup().debugMode);
  refreshActiveTestsMenu();
}

QAction* BasePFrm::netItem(int index) const {
  // A negative index or one past the end gives nullptr instead of throwing.
  return index >= 0 && std::size_t(index) < netItems_.size() ? netItems_[std::size_t(index)]
                                                             : nullptr;
}

void BasePFrm::internetModeClicked() {
  const bool wasOn = service_->serving();
  if (wasOn)
    stopServing();
  else
    startServing();
  // The check mark and the menu follow what the service actually does after the attempt. A start
  // that failed leaves both off.
  const bool on = service_->serving();
  fileItems_[4]->setChecked(on);
  internetMenu_->menuAction()->setVisible(on);
  // The test items are rebuilt only when serving has really stopped, since stopping drops the
  // served tests.
  if (wasOn && !on)
    refreshActiveTestsMenu();
}

void BasePFrm::refreshActiveTestsMenu() {
  // onChange is set in the constructor before this menu exists, so a call that comes earlier does
  // nothing.
  if (!internetMenu_)
    return;
  // Everything after the seven fixed items is removed and deleted, then added again from the
  // current table.
  while (netItems_.size() > 7) {
    internetMenu_->removeAction(netItems_.back());
    delete netItems_.back();
    netItems_.pop_back();
  }
  for (const TestMenuItem& entry : activeTestItems(service_->activeTests())) {
    QAction* item = internetMenu_->addAction(toQt(entry.caption));
    item->setEnabled(entry.enabled);
    // Only rows with a positive entry get a handler. Entry k reaches internetItemClicked as k + 6,
    // so entry 1 becomes item 7 and then openTestWindow(1).
    if (entry.entry > 0) {
      const int k = entry.entry;
      connect(item, &QAction::triggered, this, [this, k] { internetItemClicked(k + 6); });
    }
    netItems_.push_back(item);
  }
}

void BasePFrm::internetItemClicked(int index) {
  try {
    switch (index) {
    case 0: {
      // The options cannot change while any test is live.
      if (service_->activeTests().anyLive()) {
        msgBox("You cannot configure Internet options\rwhile there are tests being run.",
               Buttons::Ok, Icon::Information);
        return;
      }
      NetConfFrm window(settings_, thisAddress ? thisAddress() : std::string(), this);
      // Settings are stored, and the server's range updated, only when the dialog is accepted.
      if (runModal(window) == QDialog::Accepted) {
        storePublisherSettings(settings_);
        service_->server().setRange(
            AddressRange{settings_.ipCare, settings_.ipFrom, settings_.ipTo});
      }
      return;
    }
    case 1: {
      // The diagnostics window is not modal and is owned by this window; the destructor deletes it
      // before the server goes. Its timer starts once it shows.
      auto* window = new IPDoctorFrm(*service_, this);
      window->show();
      window->tcpTimer().start();
      return;
    }
    case 3:
      // A nonzero k is the table entry of the test just added. It gets its type pictures and is
      // announced.
      if (const int k = putTestOnInternet(service_->activeTests(), chooseServedTest); k != 0) {
        if (const QuestionSetRef& test = service_->activeTests().entry(k).test)
          assignTypePictures(*test);
        announce(*this, QStringLiteral("On the Internet: ") +
                            toQt(service_->activeTests().entry(k).hName));
      }
      return;
    case 4: {
      const std::optional<std::string> text =
          quenzaCodeText(thisAddress ? thisAddress() : std::string());
      // When no code can be made, an invalid-call Error is thrown, and the handler below shows it.
      if (!text)
        throw Error(err::invalidCall, errorDescription(err::invalidCall));
      msgBox(*text);
      return;
    }
    case 5:
      msgBox(ipAddressText(thisAddress ? thisAddress() : std::string()));
      return;
    default:
      // Items 7 and up are test entries. Index 2 and index 6 are separators and never arrive here.
      if (index >= 7)
        openTestWindow(index - 6);
      return;
    }
  } catch (const std::exception& e) {
    // An exception that is not an Error is shown as an invalid call.
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    // The message prefix depends on the item. Items 1, 5 and the test entries fall through to
    // "Unable to examine file (".
    const char* prefix = index == 0   ? "Unable to configure Internet options ("
                         : index == 3 ? "Unable to add file ("
                         : index == 4 ? "Unable to make code ("
                                      : "Unable to examine file (";
    msgBox(prefix + std::to_string(error.number()) + ")\r" + error.description(), Buttons::Ok,
           Icon::Critical);
  }
}

void BasePFrm::openTestWindow(int entry) {
  // Entries outside 1 to highest() open nothing.
  if (entry < 1 || entry > service_->activeTests().highest())
    return;
  const ActiveTest& test = service_->activeTests().entry(entry);
  // A window whose tag is this test's code is raised and activated instead of opening a second
  // one.
  for (QWidget* form : loadedFormWidgets()) {
    auto* window = qobject_cast<IPTestFrm*>(form);
    if (window && window->tag() == test.code) {
      window->raise();
      window->activateWindow();
      return;
    }
  }
  // The window sends texts and ends its test through this window, which routes both to the
  // service.
  auto* window = new IPTestFrm(
      test.hName, test.code,
      [this](const std::string& code, const std::string& text, int which,
             const std::vector<std::string>& shown, std::function<void(bool)> done) {
        sendIPText(code, text, which, shown, std::move(done));
      },
      [this](const std::string& code) { endIPTest(code); }, this);
  // The client list is filled before the window first shows.
  window->listClients(test.clients);
  window->show();
}

void BasePFrm::endIPTest(const std::string& code) { service_->activeTests().endTest(code); }

void BasePFrm::sendIPText(const std::string& code, const std::string& text, int which,
                          const std::vector<std::string>& shown, std::function<void(bool)> done) {
  // The addresses are picked from the test's clients by code, shown list and which. The wait
  // converts seconds to milliseconds, so a limit of 30 gives 30000. The call does not wait; done
  // hears the result later.
  textSender_->send(messageAddresses(service_->activeTests(), code, shown, which),
                    messageSocket_.remotePort(), text, NetWait::limitSeconds() * 1000,
                    std::move(done));
}

} // namespace qz
