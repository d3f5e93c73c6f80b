/*
 * Keeps one debug window that receives the program's diagnostic reports through the DebugChannel
 * interface. gLoaded holds the window while it exists. While none exists, gLoader is the installed
 * channel, and its first report creates a hidden window, which installs itself as the channel.
 * When that window closes or is destroyed, handOver puts the loader back, unless something else
 * has become the channel in the meantime.
 */
#include "shell/ui/BugsForm.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/Forms.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qz {

namespace {

// The single loaded window or nullptr; the constructor sets it and handOver clears it.
BugsForm* gLoaded = nullptr;

// Stands in while no window is loaded: the first report loads one.
class Loader final : public DebugChannel {
public:
  void say(const std::string& text) override { BugsForm::load().say(text); }
  void obj(const std::string& className, bool created) override {
    BugsForm::load().obj(className, created);
  }
};
// One loader for the whole program, installed by installLoader and by handOver.
Loader gLoader;

QPlainTextEdit* textBox(bool scrolling) {
  auto* box = new QPlainTextEdit;
  box->setReadOnly(true);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  return box;
}

void showText(QPlainTextEdit& box, const std::string& text) {
  box.setPlainText(toQtDisplay(text));
  // Repaints at once, because reports can arrive while no event loop is running.
  if (box.isVisible())
    box.repaint();
}

} // namespace

void BugsForm::installLoader() {
  if (!gLoaded)
    setDebugChannel(&gLoader);
}

BugsForm* BugsForm::loaded() { return gLoaded; }

BugsForm& BugsForm::load() {
  // The constructor stores itself in gLoaded, so the new object does not need to be kept here.
  if (!gLoaded)
    new BugsForm;
  return *gLoaded;
}

void BugsForm::shutDown() {
  // The destructor's handOver puts the loader back, which the next line then replaces with no
  // channel at all.
  delete gLoaded;
  setDebugChannel(nullptr);
}

BugsForm::BugsForm(QWidget* parent)
    : QWidget(parent, Qt::Tool), tabs_(new QTabWidget(this)), bugsBox_(textBox(true)),
      objectsBox_(textBox(false)), formsBox_(textBox(false)) {
  loadForm(*this, QStringLiteral("BugsForm"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Debugging"));
  // Closing deletes the window, and the destructor's handOver then finds gLoaded already cleared
  // and does nothing.
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing the main window ends the program even while this one is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  tabs_->setAccessibleName(QStringLiteral("Debugging pages"));
  bugsBox_->setAccessibleName(QStringLiteral("Debug lines"));
  objectsBox_->setAccessibleName(QStringLiteral("Objects in use"));
  formsBox_->setAccessibleName(QStringLiteral("Loaded forms"));
  tabs_->addTab(bugsBox_, QStringLiteral("Each"));
  tabs_->addTab(objectsBox_, QStringLiteral("Total"));
  tabs_->addTab(formsBox_, QStringLiteral("Forms"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);
  setFixedSize(360, 300);
  connect(tabs_, &QTabWidget::currentChanged, this, &BugsForm::tabChanged);
  gLoaded = this;
  setDebugChannel(this);
}

BugsForm::~BugsForm() { handOver(); }

// Reports after this window has gone load a fresh one.
void BugsForm::handOver() {
  if (gLoaded != this)
    return;
  gLoaded = nullptr;
  // setDebugChannel returns the channel it replaced. The loader goes back only if this window was
  // the installed channel; otherwise the other channel is put back unchanged.
  DebugChannel* installed = setDebugChannel(nullptr);
  setDebugChannel(installed == this ? &gLoader : installed);
}

void BugsForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted())
    handOver();
}

void BugsForm::say(const std::string& text) {
  // prependDebugLine is given the new line and the existing text, so the "Each" tab is rebuilt in
  // full on each report.
  bugs_ = prependDebugLine(text, bugs_);
  showText(*bugsBox_, bugs_);
}

void BugsForm::obj(const std::string& className, bool created) {
  counters_.count(className, created);
  showText(*objectsBox_, counters_.text());
}

// The "Forms" list is built only when its tab is chosen, so it shows the windows loaded at that
// moment.
void BugsForm::tabChanged(int index) {
  if (index != Forms)
    return;
  forms_ = "Forms:";
  for (const QString& name : loadedForms())
    forms_ += "\r\n" + fromQt(name);
  showText(*formsBox_, forms_);
}

} // namespace qz
