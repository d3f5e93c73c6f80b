/*
 * Shows the logon screen inside the stage's client area as three tabs that take the learner from
 * choosing a source, to listing and picking a test, to giving a name and pressing Begin. load()
 * gets the presets from startLogon and fills the pages. Connect and "&Update List" snapshot the
 * widgets into a ConnectionPage for updateTestList. A clicked line goes to chooseListedTest, and
 * Begin passes the name and source to begin(). A problem frame can cover everything and sets
 * blocked_, which stops Connect, Begin and the automatic connect until "Choose Another Source"
 * clears it.
 */
#include "receiver/ui/LogonFrm.h"

#include "platform/core/Pointer.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionSet.h"
#include "model/ui/TypePictures.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/core/Problem.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyboardRules.h"
#include "receiver/core/LearnerWaits.h"
#include "receiver/core/LogonSteps.h"
#include "receiver/core/ServerTestRead.h"
#include "receiver/core/TestFolder.h"
#include "receiver/ui/QControlFrm.h"
#include "receiver/ui/TakeTest.h"
#include "shell/core/Placement.h"
#include "stage/core/LogonRules.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/QStatusFrm.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qz {

namespace {

// A QPointer, so loaded() gives null once the window has been deleted, as it is after a successful
// Begin.
QPointer<LogonFrm> gLoaded;

// The system's button text colour, which the learner's name takes at Begin.
constexpr std::uint32_t kButtonText = 0x80000012;

// Sizes are written in twips and divided by kTwipsPerPixel to give pixels.
constexpr int kWidth = 7335 / kTwipsPerPixel;
constexpr int kTabTop = 1080 / kTwipsPerPixel;
constexpr int kMargin = 120 / kTwipsPerPixel;
constexpr int kTabWidth = 7095 / kTwipsPerPixel;

QLabel* textLabel(const QString& text = {}) {
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("Label"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QGroupBox* frame(const char* caption, const char* objectName) {
  auto* box = new QGroupBox(QString::fromLatin1(caption));
  box->setObjectName(QString::fromLatin1(objectName));
  return box;
}

// Trims spaces only, not tabs or other blanks, and gives an empty string for an all-space text: "
// Ann " becomes "Ann".
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The key code the name filter judges a key press by: a character's code
// page 1252 value, 8 for backspace, 13 for Enter; 0 for a key that types
// nothing (arrows, Tab and the like pass untouched).
int keyCode(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
    return 13;
  if (key.key() == Qt::Key_Backspace)
    return 8;
  const QString text = key.text();
  // Control characters, DEL and any text that is not exactly one character give 0, so such keys
  // reach the edit without being judged.
  if (text.size() != 1 || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
    return 0;
  const std::string bytes = fromQt(text);
  // The key's first byte after code-page conversion; an empty conversion gives 0.
  return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

// The line the arrow keys rest on, chosen as a click on it chooses it.
void clickCurrentLine(QListWidget& list) {
  if (QListWidgetItem* item = list.currentItem())
    emit list.itemClicked(item);
}

} // namespace

LogonFrm::LogonFrm(QShowFrm& stage) : QWidget(stage.clientArea()), stage_(stage) {
  loadForm(*this, QStringLiteral("LogonFrm"), Placement::Placed);
  // Each new logon window replaces the one loaded() returns.
  gLoaded = this;
  setWindowTitle(QStringLiteral("Quenza Logon"));
  setAutoFillBackground(true);
  // This height is provisional; doSize sets the real one from logonSizes.
  setGeometry(0, 0, kWidth, 6450 / kTwipsPerPixel);

  auto* welcome = new QLabel(QStringLiteral("Welcome to Quenza"), this);
  welcome->setObjectName(QStringLiteral("WelcomeLabel"));
  {
    QFont font = welcome->font();
    font.setPointSize(24);
    font.setBold(true);
    font.setItalic(true);
    welcome->setFont(font);
    QPalette palette = welcome->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1f, 0x3a, 0x68));
    welcome->setPalette(palette);
  }
  // The welcome line fills the strip between the top margin and the top of the tab area.
  welcome->setGeometry(kMargin, kMargin, kTabWidth, kTabTop - kMargin - 4);

  // "Connecting to test" lies under the tab control and shows whenever it hides.
  connectingFrame_ = new QGroupBox(QStringLiteral("Connecting to test"), this);
  connectingFrame_->setObjectName(QStringLiteral("ConnectingFrame"));
  {
    auto* layout = new QVBoxLayout(connectingFrame_);
    layout->addWidget(textLabel(QStringLiteral(
        "Please be patient. If the network is busy or many users are starting the test at the "
        "same time, then there will be a short delay. If you could not be connected to answer "
        "file location for the test, then you will be given the opportunity to keep trying, or "
        "to specify an alternative location for your answers.")));
    layout->addWidget(textLabel(QStringLiteral(
        "In general you should keep trying, although in certain circumstances (eg when you are "
        "taking a test directly from a CD-ROM) you will need to specify an alternative "
        "location. You can also choose not to save any of your answers; this is a suitable "
        "option when you are taking a test as a learning rather than an assessment exercise.")));
    layout->addWidget(
        textLabel(QStringLiteral("If in doubt please speak to your teacher or trainer.")));
    layout->addStretch(1);
  }

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("LogonTab"));
  tabs_->setAccessibleName(QStringLiteral("Logon steps"));
  auto* connection = new QWidget;
  auto* test = new QWidget;
  auto* identity = new QWidget;
  buildConnectionPage(*connection);
  buildTestPage(*test);
  buildIdentityPage(*identity);
  tabs_->addTab(connection, QStringLiteral("&Connection"));
  tabs_->addTab(test, QStringLiteral("&Test"));
  tabs_->addTab(identity, QStringLiteral("&Identity"));
  // The tabs stay hidden, leaving the "Connecting to test" frame in view, until load() finds that
  // the load did not end early.
  tabs_->hide();

  // The problem covers the whole window, on a ground of its own, so that
  // nothing under it shows through its text.
  problemFrame_ = new QGroupBox(QStringLiteral("There has been a problem"), this);
  problemFrame_->setObjectName(QStringLiteral("ProblemFrame"));
  problemFrame_->setAutoFillBackground(true);
  {
    auto* layout = new QVBoxLayout(problemFrame_);
    // problemLabel_ starts as the intro; each showProblem adds to it through withProblem.
    problemLabel_ = kProblemIntro;
    problemText_ = textLabel(toQtDisplay(problemLabel_));
    problemText_->setObjectName(QStringLiteral("ProblemText"));
    anotherSourceButton_ = new QPushButton(QStringLiteral("Choose Another Source"));
    anotherSourceButton_->setObjectName(QStringLiteral("AnotherSourceButton"));
    connect(anotherSourceButton_, &QPushButton::clicked, this, [this] { chooseAnotherSource(); });
    layout->addWidget(problemText_);
    layout->addStretch(1);
    layout->addWidget(anotherSourceButton_, 0, Qt::AlignRight);
  }
  problemFrame_->hide();
  // Places the frames before load() runs; the stage's fitted signal later moves them by its
  // logonShift.
  doSize(0);

  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { tabChanged(page); });
  connect(&stage, &QShowFrm::fitted, this,
          [this](const ReceiverFit& fit) { doSize(fit.logonShift); });
  // load() comes last, because it fills widgets built above and may raise the problem frame.
  load();
}

LogonFrm::~LogonFrm() = default;

void LogonFrm::waitForAnswerFile() {
  // "Begin" cannot be pressed again: the tab control hides and the patience
  // text shows.
  tabs_->hide();
}

LogonFrm* LogonFrm::loaded() { return gLoaded.data(); }

// The stage's player, when it is a QControlFrm; otherwise null, and every caller checks for that.
QControlFrm* LogonFrm::panel() const { return dynamic_cast<QControlFrm*>(stage_.player()); }

// --- the pages

void LogonFrm::buildConnectionPage(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  layout->addWidget(textLabel(QStringLiteral(
      "Select a connection method by which to access a test. Some or all of the options may be "
      "disabled, or may have been completed by your teacher, trainer or tutor.")));

  // Via Network: the folder box, the folder list and the folder's test files.
  QGroupBox* network = frame("Via Network", "NetworkFrame");
  // sourceFrames_ is indexed by SourceFrame value, so it holds Network, Internet and Code in that
  // order, matching the source buttons.
  sourceFrames_[std::size_t(SourceFrame::Network)] = network;
  {
    auto* grid = new QGridLayout(network);
    fileText_ = new QLineEdit;
    fileText_->setObjectName(QStringLiteral("FileText"));
    fileText_->setAccessibleName(QStringLiteral("Folder"));
    folderList_ = new QListWidget;
    folderList_->setObjectName(QStringLiteral("FolderList"));
    folderList_->setAccessibleName(QStringLiteral("Folders"));
    folderList_->setIconSize(QSize(16, 16));
    fileList_ = new QListWidget;
    fileList_->setObjectName(QStringLiteral("FileList"));
    fileList_->setAccessibleName(QStringLiteral("Test files"));
    fileList_->hide();
    folderNote_ = textLabel();
    folderNote_->setObjectName(QStringLiteral("FolderNote"));
    grid->addWidget(fileText_, 0, 0, 1, 2);
    grid->addWidget(folderList_, 1, 0);
    grid->addWidget(fileList_, 1, 1);
    // fileList_ and folderNote_ share one cell; fileTextChanged shows exactly one of them.
    grid->addWidget(folderNote_, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    connect(fileText_, &QLineEdit::textChanged, this, [this] { fileTextChanged(); });
    connect(folderList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      // Each folder line carries its absolute path, so activating ".." or a subfolder lists that
      // folder and writes it into the box.
      setDirPath(fromQt(item->data(Qt::UserRole).toString()));
    });
    connect(fileList_, &QListWidget::itemClicked, this, [this] { fileListClicked(); });
  }

  // Via Internet: a host name or an address in four boxes.
  QGroupBox* internet = frame("Via Internet", "InternetFrame");
  sourceFrames_[std::size_t(SourceFrame::Internet)] = internet;
  {
    auto* grid = new QGridLayout(internet);
    hostOption_ = new QRadioButton(QStringLiteral("Hostname:"));
    hostOption_->setObjectName(QStringLiteral("HostOption"));
    addressOption_ = new QRadioButton(QStringLiteral("IP Address:"));
    addressOption_->setObjectName(QStringLiteral("AddressOption"));
    for (QRadioButton* option : {hostOption_, addressOption_}) {
      // Either may be unselected too: the boxes' rules select and unselect them.
      option->setAutoExclusive(false);
      connect(option, &QRadioButton::clicked, this,
              [this, option] { setOption(option == hostOption_ ? 1 : 2, true); });
    }
    hostText_ = new QLineEdit;
    hostText_->setObjectName(QStringLiteral("HostText"));
    hostText_->setAccessibleName(QStringLiteral("Hostname"));
    hostText_->setMaxLength(255);
    hostText_->installEventFilter(this);
    connect(hostText_, &QLineEdit::textChanged, this,
            [this](const QString& text) { setOption(1, !text.isEmpty()); });
    auto* address = new QHBoxLayout;
    address->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
      auto* box = new QLineEdit;
      box->setObjectName(QStringLiteral("AddressPart"));
      box->setMaxLength(3);
      box->setFixedWidth(40);
      box->setAlignment(Qt::AlignCenter);
      box->setAccessibleName(QStringLiteral("Address part %1").arg(i + 1));
      box->installEventFilter(this);
      connect(box, &QLineEdit::textChanged, this, [this] {
        // The address option is selected only once addressComplete accepts all four boxes.
        // Clearing a box does not unselect it here; the FocusIn handler does that.
        if (addressComplete(addressBoxes()))
          setOption(2, true);
      });
      addressParts_[std::size_t(i)] = box;
      // A dot goes before every box but the first, giving three dots for four boxes.
      if (i > 0) {
        auto* dot = new QLabel(QString::fromUtf8("\u2022"));
        dot->setAccessibleName(QStringLiteral("Dot"));
        address->addWidget(dot);
      }
      address->addWidget(box);
    }
    address->addStretch(1);
    grid->addWidget(hostOption_, 0, 0);
    grid->addWidget(hostText_, 0, 1);
    grid->addWidget(addressOption_, 1, 0);
    grid->addLayout(address, 1, 1);
    grid->addWidget(
        textLabel(QStringLiteral("You can give either the hostname or the IP address.")), 2, 0, 1,
        2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
  }

  QGroupBox* code = frame("Via Code", "CodeFrame");
  sourceFrames_[std::size_t(SourceFrame::Code)] = code;
  {
    auto* box = new QVBoxLayout(code);
    codeText_ = new QLineEdit;
    codeText_->setObjectName(QStringLiteral("CodeText"));
    codeText_->setAccessibleName(QStringLiteral("Quenza Code"));
    codeText_->setMaxLength(255);
    box->addWidget(codeText_);
    box->addWidget(textLabel(
        QStringLiteral("You can give the Quenza Code of a machine that you wish to connect to.")));
    box->addStretch(1);
  }

  presetSourceFrame_ = frame("Already set", "PresetSourceFrame");
  {
    auto* box = new QVBoxLayout(presetSourceFrame_);
    presetSourceLabel_ = textLabel();
    presetSourceLabel_->setObjectName(QStringLiteral("PresetSourceLabel"));
    box->addWidget(presetSourceLabel_);
    box->addStretch(1);
  }
  for (QGroupBox* source : sourceFrames_)
    layout->addWidget(source, 1);
  layout->addWidget(presetSourceFrame_, 1);

  auto* buttons = new QHBoxLayout;
  const char* captions[3] = {"Local Network", "Internet", "Quenza Code"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(captions[i]));
    button->setObjectName(QStringLiteral("SourceButton"));
    sourceButtons_[std::size_t(i)] = button;
    // The button's index is cast to SourceFrame, so the caption order must follow the enum:
    // Network, Internet, Code.
    connect(button, &QPushButton::clicked, this, [this, i] { chooseSource(SourceFrame(i)); });
    buttons->addWidget(button);
  }
  connectButton_ = new QPushButton(QStringLiteral("Connect"));
  connectButton_->setObjectName(QStringLiteral("ConnectButton"));
  connect(connectButton_, &QPushButton::clicked, this, [this] { connectClicked(); });
  buttons->addStretch(1);
  buttons->addWidget(connectButton_);
  {
    QFont bold = connectButton_->font();
    bold.setBold(true);
    connectButton_->setFont(bold);
  }
  layout->addLayout(buttons);
}

void LogonFrm::buildTestPage(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  testFrame_ = frame("Use which test?", "TestFrame");
  {
    auto* box = new QVBoxLayout(testFrame_);
    testHint_ = textLabel();
    testHint_->setObjectName(QStringLiteral("TestHint"));
    testListLabel_ =
        textLabel(QStringLiteral("Go back to 'Connection' to reach a source of tests."));
    testListLabel_->setObjectName(QStringLiteral("TestListLabel"));
    testList_ = new QListWidget;
    testList_->setObjectName(QStringLiteral("QFileList"));
    testList_->setAccessibleName(QStringLiteral("Tests"));
    // Stays disabled until updateList gets a usable list.
    testList_->setEnabled(false);
    updateButton_ = new QPushButton(QStringLiteral("&Update List"));
    updateButton_->setObjectName(QStringLiteral("TestListUpdate"));
    auto* row = new QHBoxLayout;
    row->addWidget(testListLabel_, 1);
    row->addWidget(updateButton_, 0, Qt::AlignBottom);
    box->addWidget(testHint_);
    box->addLayout(row);
    box->addWidget(testList_, 1);
    connect(updateButton_, &QPushButton::clicked, this, [this] { updateList(); });
    connect(testList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { testListClicked(testList_->row(item)); });
    clickOnKeys(*testList_, [this] { clickCurrentLine(*testList_); });
  }
  presetTestFrame_ = frame("Already set", "PresetTestFrame");
  {
    auto* box = new QVBoxLayout(presetTestFrame_);
    presetTestLabel_ = textLabel();
    presetTestLabel_->setObjectName(QStringLiteral("PresetTestLabel"));
    box->addWidget(presetTestLabel_);
    box->addStretch(1);
  }
  presetTestFrame_->hide();
  layout->addWidget(testFrame_, 1);
  layout->addWidget(presetTestFrame_, 1);
}

void LogonFrm::buildIdentityPage(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  whoFrame_ = frame("Who are you?", "WhoFrame");
  {
    auto* box = new QVBoxLayout(whoFrame_);
    nameNote_ = textLabel();
    nameNote_->setObjectName(QStringLiteral("NameNote"));
    nameText_ = new QLineEdit;
    nameText_->setObjectName(QStringLiteral("NameText"));
    nameText_->setAccessibleName(QStringLiteral("Your name"));
    nameText_->setMaxLength(int(kNameLength));
    nameText_->installEventFilter(this);
    nameList_ = new QListWidget;
    nameList_->setObjectName(QStringLiteral("NameList"));
    nameList_->setAccessibleName(QStringLiteral("Names"));
    nameList_->hide();
    box->addWidget(nameNote_);
    box->addWidget(nameText_);
    box->addWidget(nameList_, 1);
    box->addStretch(0);
    // Only the learner's own edits pass the name rule; a name put in whole
    // (picked, fixed or kept from last time) stays as written.
    connect(nameText_, &QLineEdit::textEdited, this, [this] { nameTextEdited(); });
    connect(nameText_, &QLineEdit::textChanged, this, [this] { nameTextChanged(); });
    // The highlighted line is the name Begin uses: the arrows move both, and
    // with no line highlighted there is no name.
    connect(nameList_, &QListWidget::itemSelectionChanged, this, [this] { nameLineChosen(); });
    connect(nameList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseNameLine(nameList_->row(item)); });
    clickOnKeys(*nameList_, [this] { chooseNameLine(nameList_->currentRow()); });
  }
  layout->addWidget(whoFrame_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  rejoinButton_ = new QPushButton(QStringLiteral("Rejoin"));
  rejoinButton_->setObjectName(QStringLiteral("RejoinButton"));
  beginButton_ = new QPushButton(QStringLiteral("Begin"));
  beginButton_->setObjectName(QStringLiteral("BeginButton"));
  for (QPushButton* button : {rejoinButton_, beginButton_}) {
    // Both start disabled; updateBeginButton alone enables Begin, once a test and a name allow it.
    button->setEnabled(false);
    button->setMinimumWidth(96);
    // Rejoin and Begin run the same handler.
    connect(button, &QPushButton::clicked, this, [this] { beginClicked(); });
    row->addWidget(button);
  }
  QFont bold = beginButton_->font();
  bold.setBold(true);
  beginButton_->setFont(bold);
  // As the default, Begin is what Return presses on this page while it is enabled.
  beginButton_->setDefault(true);
  rejoinButton_->hide(); // nothing makes "Rejoin" usable
  layout->addLayout(row);
}

// --- the load

void LogonFrm::load() {
  const auto sayStatus = [](const std::string& text) { qz::sayStatus(text); };
  QControlFrm* player = panel();
  // The player's rx socket gives the local address; with no player the address is empty.
  const std::string localAddress = player ? player->rxSocket().localAddress() : std::string();
  const LogonStart start = startLogon(logonPresetsFromCommandLine(), localAddress, sayStatus);
  // A test preset by startLogon gets its type pictures now, as one chosen from the list does.
  if (start.testLoaded && currentQuestionSet())
    assignTypePictures(*currentQuestionSet());
  filters_ = start.filters;

  const ConnectionPage& page = start.connection;
  frame_ = page.frame;
  codeText_->setText(toQt(page.codeText));
  hostText_->setText(toQt(page.hostText));
  for (int i = 0; i < 4; ++i)
    addressParts_[std::size_t(i)]->setText(toQt(page.address[std::size_t(i)]));
  // Host goes first, then address only when selected. Selecting the address unselects the host, so
  // the address wins when the preset gives both.
  setOption(1, page.hostSelected);
  if (page.addressSelected)
    setOption(2, true);
  // Setting the box runs fileTextChanged, which can list that folder and set dirPath_; only when
  // it did not is the home folder listed.
  fileText_->setText(toQt(page.fileText));
  if (dirPath_.empty())
    listFolders(fromQt(QDir::homePath()));
  sourcesLocked_ = start.sourcesLocked;
  presetSourceLabel_->setText(toQt(start.presetLabel));
  showSourceFrame();
  if (start.testPreset) {
    presetTestLabel_->setText(toQt(start.fileLabel));
    testFrame_->hide();
    presetTestFrame_->show();
  }
  nameFixed_ = start.nameFixed;
  nameText_->setText(toQt(start.nameText));
  // A fixed name cannot be edited, but stays as readable as any other text.
  nameText_->setReadOnly(nameFixed_);
  // Each start problem is added to the problem frame, and the first one sets blocked_.
  for (const std::string& problem : start.problems)
    showProblem(problem);
  // An ended load leaves the tabs hidden, so only the connecting text or the problem frame shows.
  if (start.loadEnded)
    return;

  tabs_->show();
  // With a test already loaded, the learner starts on the Identity tab.
  if (start.testLoaded)
    tabs_->setCurrentIndex(2);
  // The automatic Connect is remembered only when no problem blocked the load; showEvent acts on
  // it.
  pressConnect_ = start.pressConnect && !blocked_;
}

void LogonFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Deferred to the event loop, so Connect runs after the window is on screen.
  if (!loadFinished_ && pressConnect_)
    QTimer::singleShot(0, this, [this] { finishLoad(); });
}

void LogonFrm::finishLoad() {
  if (loadFinished_)
    return;
  // Set first, so a second show or a second timer cannot connect again.
  loadFinished_ = true;
  // blocked_ is checked again, because a problem can come up between load() and the timer.
  if (pressConnect_ && !blocked_)
    connectClicked();
}

void LogonFrm::showSourceFrame() {
  for (int i = 0; i < 3; ++i)
    sourceFrames_[std::size_t(i)]->setVisible(!sourcesLocked_ && int(frame_) == i);
  presetSourceFrame_->setVisible(sourcesLocked_);
  // A preset source cannot be swapped for another behind the teacher's back.
  for (QPushButton* button : sourceButtons_)
    button->setEnabled(!sourcesLocked_);
}

// --- the connection page

AddressBoxes LogonFrm::addressBoxes() const {
  // The four boxes' texts, raw and untrimmed.
  AddressBoxes boxes;
  for (int i = 0; i < 4; ++i)
    boxes[std::size_t(i)] = fromQt(addressParts_[std::size_t(i)]->text());
  return boxes;
}

// A snapshot of the Connection page's widgets, as updateTestList and testPageHint read it.
ConnectionPage LogonFrm::connectionPage() const {
  ConnectionPage page;
  page.frame = frame_;
  page.fileText = fromQt(fileText_->text());
  page.hostSelected = hostOption_->isChecked();
  page.hostText = fromQt(hostText_->text());
  page.addressSelected = addressOption_->isChecked();
  page.address = addressBoxes();
  page.codeText = fromQt(codeText_->text());
  return page;
}

void LogonFrm::setOption(int option, bool selected) {
  // Option 1 is "Hostname:" and any other number is "IP Address:".
  QRadioButton* chosen = option == 1 ? hostOption_ : addressOption_;
  chosen->setChecked(selected);
  // Because the options are not auto-exclusive, selecting one must clear the other here, while
  // unselecting one leaves the other as it is.
  if (selected)
    (option == 1 ? addressOption_ : hostOption_)->setChecked(false);
}

void LogonFrm::chooseSource(SourceFrame source) {
  frame_ = source;
  showSourceFrame();
}

void LogonFrm::connectClicked() {
  // An empty code box makes Connect do nothing, with no message.
  if (frame_ == SourceFrame::Code && codeText_->text().isEmpty())
    return;
  updateList();
  // An enabled test list means a usable list was found, so the Test tab opens.
  if (testList_->isEnabled())
    tabs_->setCurrentIndex(1);
  else
    msgBox("Couldn't connect to any questions");
}

void LogonFrm::updateList() {
  // The busy pointer and the disabled window cover a listing that may wait on the network.
  PointerScope busy(PointerShape::Busy);
  setEnabled(false);
  testList_->clear();
  // Reset first, so without a player the list stays empty, disabled and unlabelled.
  list_ = {};
  QControlFrm* player = panel();
  if (player)
    list_ = updateTestList(connectionPage(), filters_, player->rxSocket());
  for (const TestListLine& line : list_.lines) {
    auto* item = new QListWidgetItem(toQt(line.text));
    // The item data rides on each line for testListClicked: a file index, a 1-based server
    // position, or -1.
    item->setData(Qt::UserRole, line.itemData);
    testList_->addItem(item);
  }
  testList_->setEnabled(list_.usable);
  testListLabel_->setText(toQt(list_.label));
  if (list_.beep)
    QApplication::beep();
  setEnabled(true);
  // Unreadable-file reasons are told only after the window is enabled again.
  if (list_.unreadable)
    tell(*list_.unreadable);
}

// --- the folder browser: plain listings of the folders, read when asked

void LogonFrm::setDirPath(const std::string& folder) {
  if (!listFolders(folder))
    return;
  // Both sides get a trailing "/", so "/a" and "/a/" count as the same and the box is not
  // rewritten; rewriting it would run fileTextChanged.
  if (addBackslash(fromQt(fileText_->text())) != addBackslash(dirPath_))
    fileText_->setText(toQt(dirPath_));
}

bool LogonFrm::listFolders(const std::string& folder) {
  QDir dir(toQt(folder));
  // A missing or unreadable folder leaves dirPath_ and the folder list as they were.
  if (!dir.exists() || !dir.isReadable())
    return false;
  // The canonical path lets fileTextChanged compare a typed folder with this one.
  dirPath_ = fromQt(dir.canonicalPath());
  folderList_->clear();
  const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
  // Every folder but the root gets a ".." line that carries the parent's absolute path.
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent),
                                   QStringLiteral(".."));
    QDir parent = dir;
    parent.cdUp();
    up->setData(Qt::UserRole, parent.absolutePath());
    folderList_->addItem(up);
  }
  for (const QFileInfo& sub :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(icon, sub.fileName());
    item->setData(Qt::UserRole, sub.absoluteFilePath());
    folderList_->addItem(item);
  }
  listsFolder(*folderList_, toQt(addBackslash(dirPath_)));
  return true;
}

void LogonFrm::fileTextChanged() {
  const std::string text = fromQt(fileText_->text());
  const std::optional<std::string> folder = openableFolder(text);
  fileList_->clear();
  // The typed text counts only when openableFolder gives it back with "/" appended; anything else
  // shows the invalid-path note.
  if (!folder || *folder != addBackslash(text)) {
    fileList_->hide();
    folderNote_->setText(
        QStringLiteral("That file location or network path is invalid or cannot be accessed"));
    folderNote_->show();
    return;
  }
  // "*" lists every test file, with no name filter.
  for (const std::string& file : testFilesIn(*folder, "*"))
    fileList_->addItem(toQt(file));
  // Exactly one of the file list and the note is shown.
  if (fileList_->count() > 0) {
    folderNote_->hide();
    fileList_->show();
  } else {
    fileList_->hide();
    folderNote_->setText(
        QStringLiteral("That file location or network path contains no published tests"));
    folderNote_->show();
  }
  // The folder list follows a folder typed into the box.
  if (fromQt(QDir(toQt(*folder)).canonicalPath()) != dirPath_)
    listFolders(*folder);
}

void LogonFrm::fileListClicked() {
  // The hint shows once per window. The selection is always cleared, so this list never holds a
  // choice.
  if (!fileHintShown_) {
    msgBox("This is a list of test files found\rin the currently selected location.\r"
           "Click on 'Connect' to use them.",
           Buttons::Ok, Icon::Information);
    fileHintShown_ = true;
  }
  fileList_->clearSelection();
}

// --- the test and name pages

void LogonFrm::testListClicked(int row) {
  QListWidgetItem* item = testList_->item(row);
  if (!item)
    return;
  const int itemData = item->data(Qt::UserRole).toInt();
  // Negative data marks an unreadable file or the "No published tests" line; these, and a list
  // with no source, are ignored.
  if (itemData < 0 || !list_.source)
    return;
  bool chosen = false;
  {
    PointerScope busy(PointerShape::Busy);
    QControlFrm* player = panel();
    ServerTestReader fromServer;
    // Without a player, chooseListedTest gets an empty server reader.
    if (player)
      fromServer = [player](QuestionSet& test, const std::string& code) {
        return tell(readServerTest(test, player->rxSocket(), code,
                                   player->messageSocket().localPort(), learnerWaits()));
      };
    chosen = chooseListedTest(list_, itemData, fromServer,
                              [](const std::string& text) { qz::sayStatus(text); });
  }
  if (chosen && currentQuestionSet())
    assignTypePictures(*currentQuestionSet());
  // A chosen test moves on to Identity; otherwise Begin is checked again, because the current test
  // may have changed.
  if (chosen)
    tabs_->setCurrentIndex(2);
  else
    updateBeginButton();
}

void LogonFrm::tabChanged(int page) {
  if (page == 1) {
    // The hint is rebuilt from the Connection page each time the Test tab opens, so it follows
    // later edits.
    testHint_->setText(toQt(testPageHint(connectionPage())));
  } else if (page == 2) {
    enterIdentityPage();
  }
}

void LogonFrm::enterIdentityPage() {
  // nameFilledFor_ holds the test identities the page was last filled for; qz::enterIdentityPage
  // decides from it whether to fill the page again.
  const IdentityPage id = qz::enterIdentityPage(nameFilledFor_, fromQt(nameText_->text()),
                                                nameFixed_, filters_.namedUsers);
  if (id.noTest) {
    nameText_->hide();
    nameList_->hide();
    nameNote_->setText(toQt(id.label));
    // The page is filled afresh for whichever test comes next.
    nameFilledFor_.clear();
    updateBeginButton();
    return;
  }
  if (id.refreshed) {
    nameFilledFor_ = id.testIds;
    {
      // Emptying the list is no choice of the learner's.
      const QSignalBlocker quiet(nameList_);
      nameList_->clear();
    }
    if (id.rejected) {
      nameFilledFor_.clear();
      updateBeginButton();
      // A rejected test sends the learner back to the Test tab, and the page is filled again next
      // time.
      tabs_->setCurrentIndex(1);
      return;
    }
    nameNote_->setText(toQt(id.label));
    nameList_->setVisible(id.showList);
    nameText_->setVisible(!id.showList);
    {
      // Adding the names selects nothing; only chooseNameLine below picks the starting line.
      const QSignalBlocker quiet(nameList_);
      for (const std::string& name : id.names)
        nameList_->addItem(toQt(name));
    }
    if (id.emptyNameBox)
      nameText_->clear();
    if (id.showList)
      chooseNameLine(id.chosenLine);
  }
  // A fixed name gets no focus or selection, since it cannot be edited.
  if (nameText_->isVisible() && !nameFixed_) {
    nameText_->setFocus();
    nameText_->selectAll();
  } else if (nameList_->isVisible() && nameList_->isEnabled()) {
    nameList_->setFocus();
  }
  updateBeginButton();
}

void LogonFrm::chooseNameLine(int row) {
  // ClearAndSelect leaves exactly one line highlighted; a row outside the list changes nothing.
  if (QListWidgetItem* item = nameList_->item(row))
    nameList_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void LogonFrm::nameLineChosen() {
  // Selection changes while the list is hidden never overwrite the name box.
  if (nameList_->isHidden())
    return;
  const QList<QListWidgetItem*> chosen = nameList_->selectedItems();
  // With no line chosen the box is emptied, which disables Begin.
  nameText_->setText(chosen.isEmpty() ? QString() : chosen.front()->text());
}

void LogonFrm::nameTextEdited() {
  const std::string text = fromQt(nameText_->text());
  // A pasted name passes the same rules as a typed one.
  const std::string allowed = nameFixed_ ? text : editedNameText(nameBefore_, text);
  if (allowed != text) {
    // The cursor moves back by the number of characters removed: if a text of 4 characters becomes
    // 3 with the cursor at 3, it goes to 2, clamped to the new length.
    const int cursor = nameText_->cursorPosition() - int(text.size() - allowed.size());
    // setText emits textChanged but not textEdited, so this does not run again; nameTextChanged
    // records the new text.
    nameText_->setText(toQt(allowed));
    nameText_->setCursorPosition(std::clamp(cursor, 0, int(allowed.size())));
  }
}

void LogonFrm::nameTextChanged() {
  const std::string text = fromQt(nameText_->text());
  // Recorded on every change, including names set in whole, so the next edit is judged against
  // what the box really held.
  nameBefore_ = text;
  if (QControlFrm* player = panel())
    player->setWhoCaption(trimmed(text));
  updateBeginButton();
}

void LogonFrm::updateBeginButton() {
  // While a problem stands, Begin stays disabled as showProblem left it.
  if (blocked_)
    return;
  beginButton_->setEnabled(beginUsable(currentQuestionSet() != nullptr, fromQt(nameText_->text())));
}

bool LogonFrm::nameKeyPressed(int key) {
  switch (nameKey(key, fromQt(nameText_->text()))) {
  case NameKey::Begin:
    if (beginButton_->isEnabled())
      beginButton_->click();
    // True consumes the key, so the edit never receives it.
    return true;
  case NameKey::Refuse:
    QApplication::beep();
    return true;
  case NameKey::Accept:
    return false;
  }
  return false;
}

bool LogonFrm::addressKeyPressed(int box, int key) {
  QLineEdit* edit = addressParts_[std::size_t(box)];
  switch (addressKey(box, key, fromQt(edit->text()), int(edit->selectedText().size()))) {
  case AddressKey::Refuse:
    QApplication::beep();
    return true;
  case AddressKey::MoveOn: {
    QLineEdit* next = addressParts_[std::size_t(box + 1)];
    next->setFocus();
    // Lets the focus change finish, including the select-all queued by the FocusIn handler, before
    // the key becomes the next box's whole text.
    QCoreApplication::processEvents();
    next->setText(QString(QChar(key)));
    next->setCursorPosition(1);
    return true;
  }
  case AddressKey::Accept:
    return false;
  }
  return false;
}

bool LogonFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = keyCode(*static_cast<QKeyEvent*>(event));
    // Keys that type nothing pass to the edit unjudged.
    if (key != 0) {
      if (watched == nameText_)
        return nameKeyPressed(key);
      for (int i = 0; i < 4; ++i)
        if (watched == addressParts_[std::size_t(i)])
          return addressKeyPressed(i, key);
    }
  } else if (event->type() == QEvent::FocusIn) {
    // Entering a host box that already holds text selects "Hostname:".
    if (watched == hostText_ && !hostText_->text().isEmpty()) {
      setOption(1, true);
    } else {
      for (int i = 0; i < 4; ++i) {
        if (watched != addressParts_[std::size_t(i)])
          continue;
        QLineEdit* box = addressParts_[std::size_t(i)];
        // The select-all runs after the focus event has been handled, rather than inside it.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        const AddressBoxes boxes = addressBoxes();
        // Entering any address box while any box is empty unselects "IP Address:".
        if (std::any_of(boxes.begin(), boxes.end(), [](const std::string& b) { return b.empty(); }))
          addressOption_->setChecked(false);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Begin

void LogonFrm::beginClicked() {
  QControlFrm* player = panel();
  if (!player || blocked_)
    return;
  // Disabled before begin(), so a second click cannot start the test twice while begin() runs.
  beginButton_->setEnabled(false);
  rejoinButton_->setEnabled(false);
  // begin() can run long enough for this window to be deleted; self tells whether it still exists.
  const QPointer<LogonFrm> self(this);
  BeginRequest request;
  request.nameText = fromQt(nameText_->text());
  request.source = list_.source;
  request.presetLabel = fromQt(presetSourceLabel_->text());
  request.address = addressBoxes();
  const BeginOutcome outcome = begin(
      request,
      [](const QuestionSet& test, const std::string& who) { return TakeTest::really(test, who); },
      player->answerSaver());
  if (!self)
    return;
  // The tabs come back, whether or not waitForAnswerFile hid them during begin().
  tabs_->show();
  switch (outcome) {
  case BeginOutcome::Started: {
    player->setWhoColour(kButtonText);
    // After a successful start the logon window hides and deletes itself, and loaded() then
    // returns null.
    player->takeTest();
    hide();
    deleteLater();
    // The stage turns white behind the screens; the status strip keeps its own colour.
    if (QStatusFrm* strip = stage_.statusFrm()) {
      QPalette own = strip->palette();
      own.setColor(QPalette::Window, own.color(QPalette::Window));
      strip->setPalette(own);
    }
    QPalette palette = stage_.clientArea()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    stage_.clientArea()->setPalette(palette);
    return;
  }
  case BeginOutcome::LogonFailed:
    // A failed logon sends the learner back to the Connection tab.
    tabs_->setCurrentIndex(0);
    break;
  case BeginOutcome::Declined:
  case BeginOutcome::Ignored:
    break;
  }
  // Declined, ignored and failed starts all leave Begin's state recomputed.
  updateBeginButton();
}

// --- problems and size

void LogonFrm::showProblem(const std::string& text) {
  // Problems build up under the intro until chooseAnotherSource resets it.
  problemLabel_ = withProblem(problemLabel_, text);
  problemText_->setText(toQtDisplay(problemLabel_));
  problemFrame_->show();
  problemFrame_->raise();
  // blocked_ stops Connect, Begin, updateBeginButton and the automatic connect.
  blocked_ = true;
  tabs_->setEnabled(false);
  beginButton_->setEnabled(false);
  rejoinButton_->setEnabled(false);
  // Nobody is logging on while the problem stands: the panel names no one.
  if (QControlFrm* player = panel())
    player->setWhoCaption({});
  anotherSourceButton_->setFocus();
}

void LogonFrm::chooseAnotherSource() {
  problemFrame_->hide();
  // The problem text goes back to the intro alone, ready for the next problem.
  problemLabel_ = kProblemIntro;
  problemText_->setText(toQtDisplay(problemLabel_));
  blocked_ = false;
  // The teacher's preset could not be used: the learner chooses the source,
  // and the test, as when nothing was preset.
  sourcesLocked_ = false;
  showSourceFrame();
  presetTestFrame_->hide();
  testFrame_->show();
  tabs_->setEnabled(true);
  tabs_->setCurrentIndex(0);
  tabs_->show();
  if (QControlFrm* player = panel())
    player->setWhoCaption(trimmed(fromQt(nameText_->text())));
  updateBeginButton();
  // Focus goes to the button of the frame now shown.
  sourceButtons_[std::size_t(frame_)]->setFocus();
}

void LogonFrm::doSize(int extra) {
  // logonSizes gives twips, which are converted to pixels for the window, the tabs and the problem
  // frame.
  const LogonSizes sizes = logonSizes(extra);
  resize(kWidth, sizes.window / kTwipsPerPixel);
  const QRect tabArea(kMargin, kTabTop, kTabWidth, sizes.tabs / kTwipsPerPixel);
  tabs_->setGeometry(tabArea);
  // The connecting frame takes the tabs' exact area, so it shows wherever the tabs are hidden.
  connectingFrame_->setGeometry(tabArea);
  // The problem frame starts at the top margin, so it covers the welcome line as well as the tabs.
  problemFrame_->setGeometry(kMargin, kMargin, kTabWidth, sizes.problemFrame / kTwipsPerPixel);
}

} // namespace qz
