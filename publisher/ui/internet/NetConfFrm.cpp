/*
 * Builds the Internet Configuration dialog, which edits the address range in the settings it was
 * given. It has eight three-character boxes: boxes 0–3 hold the lowest address and boxes 4–7 the
 * highest, filled at start from ipFrom and ipTo. The event filter screens the keys typed into the
 * boxes and can move a typed digit on to the next box. The text and leave handlers correct values
 * that are too large or zero. OK writes the settings and closes only when the range check passes.
 * "All Local" fills the boxes from the local address, and "Explain..." shows the help text once.
 */
#include "publisher/ui/internet/NetConfFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "publisher/core/internet/NetConfRules.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qz {

namespace {

// Builds a word-wrapped label whose text is never read as rich text.
QLabel* wrapped(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

} // namespace

NetConfFrm::NetConfFrm(PublisherSettings& settings, std::string localAddress, QWidget* parent)
    : QDialog(parent), settings_(settings), localAddress_(std::move(localAddress)) {
  loadForm(*this, QStringLiteral("NetConfFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Internet Configuration"));
  // These flags give a title bar without the default window buttons, so the dialog is left through
  // its own buttons or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  options_[0] = new QRadioButton(QStringLiteral("Allow anyone to connect"), this);
  options_[1] = new QRadioButton(QStringLiteral("Only addresses in range"), this);
  options_[0]->setChecked(true);
  auto* grid = new QGridLayout;
  grid->addWidget(options_[0], 0, 0, 1, 8);
  grid->addWidget(options_[1], 1, 0, 1, 8);
  // Box i goes to grid row 2 + i / 4, column i % 4; for example, box 5 lands in row 3, column 1.
  // The filter lets eventFilter see the box's events before the box does.
  for (int i = 0; i < 8; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("IPText%1").arg(i));
    box->setAccessibleName(i < 4 ? QStringLiteral("Lowest address, place %1").arg(i + 1)
                                 : QStringLiteral("Highest address, place %1").arg(i - 3));
    box->setMaxLength(3);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, i] { boxChanged(i); });
    connect(box, &QLineEdit::editingFinished, this, [this, i] { boxLeft(i); });
    boxes_[std::size_t(i)] = box;
    grid->addWidget(box, 2 + i / 4, i % 4);
  }
  layout->addLayout(grid);
  layout->addWidget(wrapped("These settings affect all Quenza-based Internet activities, and "
                            "should be modified with care.",
                            this));
  layout->addWidget(
      wrapped("Consult your IT support staff if you are unsure about any of the settings.", this));
  auto* row = new QHBoxLayout;
  const char* const captions[] = {"OK", "Cancel", "All Local", "Explain..."};
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    commands_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    // With no default button, Enter in an address box presses none of the four buttons.
    commands_[i]->setAutoDefault(false);
    row->addWidget(commands_[i]);
  }
  layout->addLayout(row);
  explanation_ = wrapped(
      "Specifying a range of IP addresses to allow to connect to this machine provides an "
      "additional measure of security to tests that you publish using Internet protocols. If "
      "you select All Local then a range of addresses will be assigned based on the assumption "
      "that this machine is on a Class C network, and that there are no subnets that you wish "
      "to prohibit.",
      this);
  explanation_->hide();
  layout->addWidget(explanation_);
  // A button's keys click it only while it is enabled, so they do nothing once "Explain..." is
  // disabled.
  for (QPushButton* button : commands_)
    clickOnKeys(*button, [button] {
      if (button->isEnabled())
        button->click();
    });
  connect(commands_[0], &QPushButton::clicked, this, [this] { okClicked(); });
  connect(commands_[1], &QPushButton::clicked, this, [this] { reject(); });
  connect(commands_[2], &QPushButton::clicked, this, [this] { allLocal(); });
  connect(commands_[3], &QPushButton::clicked, this, [this] { explain(); });

  // The handlers above are already connected, so these setText calls run boxChanged too. The range
  // option is chosen only when ipCare is set.
  const AddressBoxTexts texts = netConfBoxesOf(settings_.ipFrom, settings_.ipTo);
  for (std::size_t i = 0; i < texts.size(); ++i)
    boxes_[i]->setText(toQt(texts[i]));
  if (settings_.ipCare)
    options_[1]->setChecked(true);
  resize(360, kShortHeight);
}

// Objects other than the eight boxes get the dialog's normal filtering.
bool NetConfFrm::eventFilter(QObject* watched, QEvent* event) {
  const auto it = std::find(boxes_.begin(), boxes_.end(), watched);
  if (it == boxes_.end())
    return QDialog::eventFilter(watched, event);
  const int box = int(it - boxes_.begin());
  QLineEdit* edit = *it;
  if (event->type() == QEvent::FocusIn) {
    // The whole text is selected once the focus has settled in the box.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    return false;
  }
  if (event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  // Backspace always reaches the box.
  if (key->key() == Qt::Key_Backspace)
    return false;
  if (text.size() != 1 || text.at(0).unicode() < 32)
    return false; // Tab, arrows and the like act normally
  const int code = text.at(0).unicode();
  // A refused character beeps and is swallowed, so the box never sees it.
  if (!netConfKeyAccepted(code)) {
    QApplication::beep();
    return true;
  }
  // The whole text counts as selected only when the selection spans all of it, as it does right
  // after focus-in.
  const bool allSelected = edit->hasSelectedText() && edit->selectedText() == edit->text();
  // When netConfDigitMovesOn allows it, the typed character becomes the next box's whole text,
  // with the cursor after it. Indexing box + 1 relies on that function never moving on from box 7.
  if (netConfDigitMovesOn(box, fromQt(edit->text()), allSelected)) {
    QLineEdit* next = boxes_[std::size_t(box + 1)];
    next->setFocus();
    next->setText(text);
    next->setCursorPosition(1);
    return true;
  }
  return false;
}

// A value that is too large is reported and then replaced by 255. That setText calls boxChanged
// again, this time with 255.
void NetConfFrm::boxChanged(int box) {
  QLineEdit* edit = boxes_[std::size_t(box)];
  if (const auto told = netConfTooLarge(fromQt(edit->text()))) {
    msgBox(*told);
    edit->setText(QStringLiteral("255"));
  }
}

// The box already shows 1 when the message appears.
void NetConfFrm::boxLeft(int box) {
  QLineEdit* edit = boxes_[std::size_t(box)];
  if (const auto told = netConfZeroOnLeave(box, fromQt(edit->text()))) {
    edit->setText(QStringLiteral("1"));
    msgBox(*told);
  }
}

// "Anyone" only clears ipCare, keeping the stored range. An invalid range changes no setting: it
// switches the choice to "anyone" and keeps the dialog open.
void NetConfFrm::okClicked() {
  if (options_[0]->isChecked()) {
    settings_.ipCare = false;
    accept();
    return;
  }
  AddressBoxTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = fromQt(boxes_[i]->text());
  const auto range = netConfRange(texts);
  if (!range) {
    msgBox("Those IP addresses are invalid");
    options_[0]->setChecked(true);
    return;
  }
  settings_.ipCare = true;
  settings_.ipFrom = range->from;
  settings_.ipTo = range->to;
  accept();
}

// Nothing changes when allLocalBoxes gives no texts. Otherwise all eight boxes are filled and the
// range option is chosen.
void NetConfFrm::allLocal() {
  const auto texts = allLocalBoxes(localAddress_);
  if (!texts)
    return;
  for (std::size_t i = 0; i < texts->size(); ++i)
    boxes_[i]->setText(toQt((*texts)[i]));
  options_[1]->setChecked(true);
}

// The explanation can only be shown once. The window grows to kTallHeight, keeping its width, and
// the button that did it is disabled.
void NetConfFrm::explain() {
  explanation_->show();
  resize(width(), kTallHeight);
  commands_[3]->setEnabled(false);
}

} // namespace qz
