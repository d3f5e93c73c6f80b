#include "publisher/ui/BasePFrm.h"

#include "shell/core/CommandLine.h"

#include "model/core/QuestionSet.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Pointer.h"
#include "platform/core/Problem.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "publisher/core/AnswerMerge.h"
#include "publisher/core/FileLoading.h"
#include "publisher/core/PrintedGraph.h"
#include "publisher/core/PublisherExit.h"
#include "publisher/core/ScoreGraph.h"
#include "publisher/ui/AttemptGridModel.h"
#include "publisher/ui/GraphFrm.h"
#include "publisher/ui/GraphPicture.h"
#include "publisher/ui/LocationFrm.h"
#include "publisher/ui/PAAFrame.h"
#include "publisher/ui/PAFrame.h"
#include "publisher/ui/PQFrame.h"
#include "publisher/ui/ReportFrm.h"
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
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace qz {

namespace {

QString pathText(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

BasePFrm::BasePFrm(QWidget* parent) : QMainWindow(parent) {
  loadForm(*this, QStringLiteral("BasePFrm"));
  setWindowTitle(QStringLiteral("Quenza Publisher"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  resize(800, 560);
  // A set leaves memory only after the stage has let go of its screens.
  documents_.beforeRelease = [this](const QuestionSet& set) { closeStageShowing(set); };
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
  documents_.beforeRelease = {};
}

void BasePFrm::buildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  publisherTab_ = new QTabWidget(central);
  const char* const tabNames[] = {"Questions", "Tests", "Answers"};
  for (std::size_t i = 0; i < 3; ++i) {
    auto* page = new QWidget(publisherTab_);
    auto* list = new QTableWidget(0, 1, page);
    list->setAccessibleName(QString::fromLatin1(tabNames[i]));
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ContiguousSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    const auto kind = PublisherPage(i);
    connect(list, &QTableWidget::cellClicked, this,
            [this, kind](int row, int) { listClicked(kind, row); });
    clickOnKeys(*list, [this, kind, list] {
      if (list->currentRow() >= 0)
        listClicked(kind, list->currentRow());
    });
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), page);
    connect(refresh, &QPushButton::clicked, this, [this] { refreshFileLists(); });
    clickOnKeys(*refresh, [this] { refreshFileLists(); });
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(list, 1);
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
    if (kind == PublisherPage::Answers) {
      paButton_ = new QPushButton(QStringLiteral("Advanced"), page);
      connect(paButton_, &QPushButton::clicked, this, [this] { switchAnswerPanels(); });
      pageLayout->addWidget(paButton_);
    }
    lists_[i] = list;
    refreshButtons_[i] = refresh;
    publisherTab_->addTab(page, QString::fromLatin1(tabNames[i]));
  }
  connect(publisherTab_, &QTabWidget::currentChanged, this, &BasePFrm::tabChanged);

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
  pqFrame_ = new PQFrame(documents_, panels_);
  pqFrame_->setEnabled(false);
  pqFrame_->afterPublishing = [this] { refreshFileLists(); };
  paFrame_ = new PAFrame(documents_, panels_);
  paFrame_->setEnabled(false);
  hookAnswerPanel();
  paaFrame_ = new PAAFrame(panels_);
  paaFrame_->setEnabled(false);
  panels_->addWidget(noFrame_);
  panels_->addWidget(pqFrame_);
  panels_->addWidget(paFrame_);
  panels_->addWidget(paaFrame_);

  layout->addWidget(publisherTab_, 2);
  layout->addWidget(panels_, 5);
  setCentralWidget(central);
}

void BasePFrm::buildMenus() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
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
  // Internet mode waits for the question server.
  fileItems_[4]->setEnabled(false);
  connect(fileItems_[5], &QAction::triggered, this, [this] { addRemoveLocations(); });
  fileItems_[6]->setVisible(false);
  fileItems_[7]->setVisible(false);
  connect(fileItems_[7], &QAction::triggered, this,
          [] { commonDialog().printSetup("Print Setup"); });
  connect(fileItems_[9], &QAction::triggered, this, [this] { close(); });

  // The Internet menu belongs to Internet mode, which waits for the question
  // server: hidden, with its Diagnostics item following debug mode.
  internetMenu_ = menuBar()->addMenu(QStringLiteral("&Internet"));
  internetMenu_->menuAction()->setVisible(false);
  internetMenu_->addAction(QStringLiteral("&Diagnostics"))->setVisible(startup().debugMode);

  helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* help = helpMenu_->addAction(QStringLiteral("&Obtaining help"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] {
    HelpFrm window(this);
    runModal(window);
  });
  helpMenu_->addSeparator();
  connect(helpMenu_->addAction(QStringLiteral("&Credits")), &QAction::triggered, this, [this] {
    AboutFrm window(this);
    runModal(window);
  });
}

bool BasePFrm::startStep(const std::function<void()>& step) {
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
    exiting_ = true;
    close();
    QApplication::quit();
  });
  return false;
}

void BasePFrm::start() {
  int storedCount = 0;
  startStep([this] { documents_.activeTests.clear(); });
  startStep([this] { settings_ = readPublisherSettings(); });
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
  startStep([this] {
    const std::string path = commandLineLoadPath();
    if (!path.empty())
      loadFile(path);
  });
  startStep([this] { refreshFileLists(); });
  startStep([this] {
    for (const Problem& problem : applyServerPorts(getSwitch("p"), serverListener_, messageSocket_))
      tell(problem);
  });
}

QGroupBox* BasePFrm::answerPanel() const { return paFrame_; }
QGroupBox* BasePFrm::mergingPanel() const { return paaFrame_; }

int BasePFrm::serverTestPort() const { return serverListener_.localPort(); }
int BasePFrm::serverMessagePort() const { return messageSocket_.remotePort(); }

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

void BasePFrm::fillList(PublisherPage page, const FileList& list) {
  QTableWidget* widget = lists_[std::size_t(page)];
  widget->clearContents();
  if (list.files.empty()) {
    widget->setRowCount(1);
    widget->setItem(0, 0, new QTableWidgetItem(QString::fromLatin1(list.emptyLine.c_str())));
  } else {
    widget->setRowCount(int(list.files.size()));
    for (std::size_t i = 0; i < list.files.size(); ++i) {
      auto* item = new QTableWidgetItem(pathText(list.files[i].name));
      item->setData(Qt::UserRole, list.files[i].location);
      widget->setItem(int(i), 0, item);
    }
  }
  widget->setEnabled(list.enabled());
}

void BasePFrm::refreshFileLists() {
  shownLists_ = qz::refreshFileLists(locations());
  fillList(PublisherPage::Questions, shownLists_.questions);
  fillList(PublisherPage::Tests, shownLists_.tests);
  fillList(PublisherPage::Answers, shownLists_.answers);
  std::vector<std::string> answerPaths;
  for (const auto& file : shownLists_.answers.files)
    answerPaths.push_back(listedFilePath(locations(), file));
  paaFrame_->showAnswerFiles(answerPaths, shownLists_.answers.emptyLine);
}

void BasePFrm::listClicked(PublisherPage page, int row) {
  const FileList& list = page == PublisherPage::Questions ? shownLists_.questions
                         : page == PublisherPage::Tests   ? shownLists_.tests
                                                          : shownLists_.answers;
  if (row < 0 || row >= int(list.files.size()))
    return;
  try {
    if (page == PublisherPage::Answers) {
      if (const auto question = lockOut_.question()) {
        if (tell(*question) != Answer::Yes) {
          lists_[std::size_t(page)]->clearSelection();
          return;
        }
        lockOut_.accept();
      }
    }
    loadFile(listedFilePath(locations(), list.files[std::size_t(row)]));
  } catch (const Error& e) {
    tell(listClickProblem(e.number(), e.description()));
  } catch (const std::exception& e) {
    tell(listClickProblem(0, e.what()));
  }
}

void BasePFrm::loadFile(const std::string& path) {
  const int locationsBefore = locations().count();
  // The hourglass shows while the file is read; every box in between shows
  // the normal pointer.
  auto busy = std::make_unique<PointerScope>(PointerShape::Busy);
  PreparedLoad load = prepareLoad(path, *paFrame_, [](const std::vector<Problem>& notices) {
    PointerScope normal(PointerShape::Normal);
    return tellInOrder(notices);
  });
  busy.reset();
  if (!load.ready()) {
    tellInOrder(load.problems);
    if (isAnswerFileName(load.path))
      lists_[std::size_t(PublisherPage::Answers)]->clearSelection();
    return;
  }
  const LoadedKind kind = load.kind;
  swapIn(documents_, std::move(load));
  if (kind == LoadedKind::QuestionFile && documents_.loadedSet) {
    const QuestionSet& set = *documents_.loadedSet;
    pqFrame_->showLoadedSet(set, questionPanelLook(set));
    pqFrame_->setEnabled(true);
    paFrame_->setEnabled(false);
    paaFrame_->setEnabled(false);
    showFront(FrontPanel::QuestionSet);
  }
  if (kind == LoadedKind::AnswerFile) {
    paFrame_->setEnabled(true);
    pqFrame_->setEnabled(false);
    paaFrame_->setEnabled(false);
    showFront(FrontPanel::AnswerFile);
  }
  if (locations().count() != locationsBefore)
    refreshFileLists();
}

void BasePFrm::showPage(PublisherPage page) {
  if (publisherTab_->currentIndex() == int(page))
    tabChanged(int(page));
  else
    publisherTab_->setCurrentIndex(int(page));
}

void BasePFrm::tabChanged(int index) {
  const TabView view = publisherTabView(PublisherPage(index), documents_.loadedSet.get(),
                                        !documents_.answerSet.path.empty(), advanced_);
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
  AnswerPanelHooks& hooks = paFrame_->hooks;
  hooks.drawGraphPicture = [](QLabel& picture, const std::vector<std::int32_t>& totals,
                              std::int32_t bestSum) { paintGraphOn(picture, totals, bestSum); };
  hooks.drawGraphPage = [](PrintTarget& page, const std::vector<std::int32_t>& totals,
                           std::int32_t bestSum) {
    PrintedGraph surface(page);
    drawGraph(surface, totals, bestSum, 0, bestSum, 10);
  };
  hooks.newGraphWindow = []() -> QWidget* { return new GraphFrm; };
  hooks.attachGraphWindow = [](QWidget& window, const std::vector<std::int32_t>& totals,
                               std::int32_t bestSum, const std::string& caption) {
    if (auto* graph = qobject_cast<GraphFrm*>(&window)) {
      graph->attach(totals, bestSum);
      graph->setWindowTitle(toQtDisplay(caption));
    }
  };
  hooks.showReport = [this] {
    std::array<std::string, 7> labels;
    for (int i = 0; i < 7; ++i)
      labels[std::size_t(i)] = fromQt(paFrame_->statLabel(i)->text());
    ReportFrm::showModal(documents_.answerSet, paFrame_->testGridModel()->order(), labels, this);
  };
}

void BasePFrm::addRemoveLocations() {
  LocationFrm::showModal(this);
  refreshFileLists();
}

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
  if (exiting_) {
    event->accept();
    return;
  }
  if (!mayExit(documents_, [](const Problem& p) { return tell(p); })) {
    event->ignore();
    return;
  }
  exiting_ = true;
  delete QShowFrm::current();
  releaseAtExit(documents_);
  // Every other window goes too, the last opened first.
  const QList<QWidget*> forms = loadedFormWidgets();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    QWidget* form = *it;
    if (form != this && form->objectName() != QStringLiteral("BugsForm") && form->isWindow() &&
        form->isVisible())
      form->close();
  }
  storeAtExit(settings_, locations());
  event->accept();
}

} // namespace qz
