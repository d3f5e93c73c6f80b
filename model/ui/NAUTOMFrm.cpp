/*
 * Builds the automation screen's form. On a live stage, a status box with Restart and Cancel
 * buttons is placed from the screen's status How and updated through setStatus and the enable and
 * caption setters. In the designer, a placeholder stands in, and a double click on it edits its
 * text style. While running, detector repaints, signalled() and Ctrl+Alt+F8 all go through
 * listenLater, which merges them into one queued listen() on the shown screen. An automation
 * document dropped on the form or its editor replaces the screen's document.
 */
#include "model/ui/NAUTOMFrm.h"

#include "model/core/ScreenHost.h"

#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "model/ui/FormControls.h"
#include "model/ui/ResourceDrag.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Colors.h"
#include "platform/ui/KeyClick.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qz {

namespace {

// The one-pixel picture a document may have repainted.
class Detector final : public QWidget {
public:
  // Covers the form's top-left pixel; each repaint fills it white and then calls painted.
  Detector(QWidget* parent, std::function<void()> painted)
      : QWidget(parent), painted_(std::move(painted)) {
    setObjectName("PictDetector");
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    painted_();
  }

private:
  std::function<void()> painted_;
};

// Takes resources dropped on a widget (the form or the content panel).
class ResourceDrop final : public QObject {
public:
  ResourceDrop(QWidget& target, NAUTOMFrm& form) : QObject(&target), form_(form) {
    target.setAcceptDrops(true);
    target.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Enter and move are accepted only for an automation document found among the attached node's
    // qParent resources. Returning false leaves other drags to the target's own handling.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (form_.draggedDocument(drag->mimeData())) {
        drag->acceptProposedAction();
        return true;
      }
      return false;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      // A drop is consumed only when the form took it; any other drop reaches the target.
      if (form_.dropResource(drop->mimeData())) {
        drop->acceptProposedAction();
        return true;
      }
    }
    return false;
  }

private:
  NAUTOMFrm& form_;
};

// Double clicks on the status box's placeholder.
class DoubleClicks final : public QObject {
public:
  DoubleClicks(QWidget& watched, std::function<void()> on) : QObject(&watched), on_(std::move(on)) {
    watched.installEventFilter(this);
  }

protected:
  // Only double clicks are consumed; every other event reaches the placeholder unchanged.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick)
      return false;
    on_();
    return true;
  }

private:
  std::function<void()> on_;
};

// Characters from..from+2 of the How as a number; above 500 is less 1000.
int howNumber(const std::string& how, std::size_t from) {
  // Non-digits are skipped rather than ending the number, and a short How gives fewer digits. For
  // a How starting "980050", from 0 gives 980 (which showNode makes -20) and from 3 gives 50.
  int v = 0;
  for (std::size_t i = from; i < from + 3 && i < how.size(); ++i)
    if (how[i] >= '0' && how[i] <= '9')
      v = v * 10 + (how[i] - '0');
  return v;
}

} // namespace

NAUTOMFrm::NAUTOMFrm() : ScreenForm("NAUTOMFrm", "NAutomation", "NAUTOMFrm initialize") {
  setWindowTitle(toQt("Automation"));
  // Repaints count as a signal only while keyPreview_, which setRunning sets, is on.
  detector_ = new Detector(this, [this] {
    if (keyPreview_)
      listenLater();
  });

  status_ = new QPlainTextEdit(this);
  status_->setObjectName("ATxtStatus");
  status_->setReadOnly(true);
  status_->setAccessibleName(toQt("Status"));
  status_->hide();

  // Both buttons start hidden and disabled; a live showNode shows them.
  restart_ = new QPushButton(toQt("&Restart"), this);
  restart_->setObjectName("ACmdRestart");
  restart_->setEnabled(false);
  restart_->hide();
  connect(restart_, &QPushButton::clicked, this, [this] {
    if (shown_)
      shown_->restart();
  });

  // Outside a dialog a button takes Space alone; Return presses it too.
  clickOnKeys(*restart_, [this] { restart_->click(); });
  cancel_ = new QPushButton(toQt("&Cancel"), this);
  clickOnKeys(*cancel_, [this] { cancel_->click(); });
  cancel_->setObjectName("ACmdCancel");
  cancel_->setEnabled(false);
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (shown_)
      shown_->cancel();
  });

  placeholder_ = new QLabel(toQt("<Status box and control buttons>"), this);
  placeholder_->setObjectName("AStatusPlaceholder");
  placeholder_->setAlignment(Qt::AlignCenter);
  placeholder_->setAutoFillBackground(true);
  placeholder_->hide();
  new DoubleClicks(*placeholder_, [this] { statusPlaceholderDoubleClicked(); });

  buildEditor();
  // Drops are taken on both the form and its editing panel, so a document can land on either.
  new ResourceDrop(*this, *this);
  new ResourceDrop(*editingPanel(), *this);
}

NAUTOMFrm::~NAUTOMFrm() {
  if (shown_) {
    shown_->leaveStage();
    shown_->setView(nullptr);
  }
}

// The row widgets have no parent when made; adding them to the layout on the editing panel
// reparents them to it.
void NAUTOMFrm::buildEditor() {
  auto* form = new QFormLayout(editingPanel());
  description_ = new QLineEdit;
  description_->setObjectName("InputDescription");
  question_ = new QLineEdit;
  question_->setObjectName("InputQuestion");
  autoDoc_ = new QLineEdit;
  autoDoc_->setObjectName("TxtAutoDoc");
  autoDoc_->setReadOnly(true);
  autoDocButton_ = new QPushButton(toQt("Automation &Document"));
  clickOnKeys(*autoDocButton_, [this] { autoDocButton_->click(); });
  autoDocButton_->setObjectName("CmdAutoDoc");
  best_ = new QLineEdit;
  best_->setObjectName("TxtBest");
  worst_ = new QLineEdit;
  worst_->setObjectName("TxtWorst");
  autoStart_ = new QCheckBox(toQt("Auto Start"));
  autoStart_->setObjectName("ChkAutoStart");
  autoSkip_ = new QCheckBox(toQt("Auto Skip"));
  autoSkip_->setObjectName("ChkAutoSkip");
  form->addRow(toQt("Description:"), description_);
  form->addRow(toQt("Question:"), question_);
  form->addRow(autoDocButton_, autoDoc_);
  form->addRow(toQt("Best Answer Value:"), best_);
  form->addRow(toQt("Worst Answer Value:"), worst_);
  form->addRow(autoStart_);
  form->addRow(autoSkip_);

  // textEdited and clicked fire only for user actions, not for setText or setChecked, so
  // fillEditingControls can load values without writing them back.
  connect(description_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (NAutomation* s = editedScreen())
      s->setDescription(fromQt(t));
  });
  connect(question_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (NAutomation* s = editedScreen())
      s->setQuestion(fromQt(t));
  });
  connect(best_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (NAutomation* s = editedScreen())
      s->setBestText(fromQt(t));
  });
  connect(worst_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (NAutomation* s = editedScreen())
      s->setWorstText(fromQt(t));
  });
  connect(autoStart_, &QCheckBox::clicked, this, [this](bool on) {
    if (NAutomation* s = editedScreen())
      s->setAutoStart(on);
  });
  connect(autoSkip_, &QCheckBox::clicked, this, [this](bool on) {
    if (NAutomation* s = editedScreen())
      s->setAutoSkip(on);
  });
  // The read-only box then shows whatever document name the screen holds after the dialog.
  auto configure = [this] {
    if (NAutomation* s = editedScreen()) {
      s->configureDocument();
      autoDoc_->setText(toQt(s->autoDocName()));
    }
  };
  connect(autoDocButton_, &QPushButton::clicked, this, configure);
}

NAutomation* NAUTOMFrm::editedScreen() const {
  return attached() ? dynamic_cast<NAutomation*>(attachedNode()) : nullptr;
}

void NAUTOMFrm::fillEditingControls() {
  NAutomation* s = editedScreen();
  if (!s)
    return;
  description_->setText(toQt(s->description()));
  question_->setText(toQt(s->question()));
  autoDoc_->setText(toQt(s->autoDocName()));
  best_->setText(QString::number(s->bestAnswerValue()));
  worst_->setText(QString::number(s->worstAnswerValue()));
  autoStart_->setChecked(s->autoStart());
  autoSkip_->setChecked(s->autoSkip());
}

const RAutoDoc* NAUTOMFrm::draggedDocument(const QMimeData* data) const {
  Node* node = attachedNode();
  // Needs mime data, an attached node with a qParent, and the resource drag format. The payload is
  // read as Latin-1 and looked up as a juid, and a resource of any other kind gives null.
  if (!data || !node || !node->qParent || !data->hasFormat(kResourceDragType))
    return nullptr;
  const std::string juid = fromQt(QString::fromLatin1(data->data(kResourceDragType)));
  return dynamic_cast<const RAutoDoc*>(node->qParent->resources.find(juid).get());
}

bool NAUTOMFrm::dropResource(const QMimeData* data) {
  const RAutoDoc* doc = draggedDocument(data);
  if (!doc)
    return false;
  formChangeDocument(*doc);
  return true;
}

void NAUTOMFrm::formChangeDocument(const RAutoDoc& document) {
  if (NAutomation* s = editedScreen()) {
    s->changeDocument(document);
    autoDoc_->setText(toQt(s->autoDocName()));
  }
}

// --- on the stage

void NAUTOMFrm::showNode(Node& node, bool live) {
  auto* screen = dynamic_cast<NAutomation*>(&node);
  if (!screen)
    return;
  // A different screen first leaves the stage and drops its view, so the form serves one screen at
  // a time; showing the same screen again keeps its state.
  if (shown_ != screen) {
    // The running state is the screen's: the one leaving stops its run.
    if (shown_) {
      shown_->leaveStage();
      shown_->setView(nullptr);
    }
    shown_ = screen;
  }
  screen->setView(this);
  setRunning(screen->isRunning());
  const std::string& how = screen->statusHow();
  // The status box leaves 40 units at the bottom, and both buttons sit 26 above the bottom edge.
  // For How "980050400300": left -20, top 50, box 400 by 260, Cancel at (309, 324), Restart at
  // (-20, 324).
  if (live) {
    applyFont(*status_, how);
    int left = howNumber(how, 0);
    int top = howNumber(how, 3);
    if (left > 500)
      left -= 1000;
    if (top > 500)
      top -= 1000;
    const int width = howNumber(how, 6);
    const int height = howNumber(how, 9);
    status_->setGeometry(left, top, width, std::max(height - 40, 0));
    cancel_->move(left + width - 71, top + height - 26);
    restart_->move(left, top + height - 26);
    for (QWidget* w : {static_cast<QWidget*>(status_), static_cast<QWidget*>(restart_),
                       static_cast<QWidget*>(cancel_)}) {
      w->show();
      w->raise();
    }
    // Each showing starts with both buttons disabled until the enable setters turn them on.
    restart_->setEnabled(false);
    cancel_->setEnabled(false);
    placeholder_->hide();
  } else {
    placeFromHow(*placeholder_, how);
    colourPlaceholder(false);
    placeholder_->show();
    placeholder_->raise();
  }
}

void NAUTOMFrm::setStatus(const std::string& text) {
  statusText_ = text;
  // A text box breaks lines at CR LF, CR or LF alike.
  QString shown = toQt(text);
  // CR LF is replaced first so the pair becomes one break rather than two.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  status_->setPlainText(shown);
}
void NAUTOMFrm::setRestartEnabled(bool enabled) { restart_->setEnabled(enabled); }
void NAUTOMFrm::setRestartCaption(const std::string& caption) { restart_->setText(toQt(caption)); }
void NAUTOMFrm::setCancelEnabled(bool enabled) { cancel_->setEnabled(enabled); }

void NAUTOMFrm::setRunning(bool running) {
  keyPreview_ = running;
  // Keeps the detector above the form's other children so its pixel can be repainted.
  if (running)
    detector_->raise();
}

void NAUTOMFrm::listenSoon() { listenLater(); }

bool NAUTOMFrm::ask(const Ask& ask) { return askThenAct(ask); }

void NAUTOMFrm::screenGone() {
  shown_ = nullptr;
  keyPreview_ = false;
}

void NAUTOMFrm::keyPressEvent(QKeyEvent* event) {
  // Only Control, Alt and Shift are compared, so Ctrl+Alt+F8 still matches with other modifiers
  // held, but not with Shift.
  const auto mods =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (keyPreview_ && event->key() == Qt::Key_F8 &&
      mods == (Qt::ControlModifier | Qt::AltModifier)) {
    listenLater();
    event->accept();
    return;
  }
  ScreenForm::keyPressEvent(event);
}

void NAUTOMFrm::hideEvent(QHideEvent* event) {
  // Another screen is hosted, or the stage closes.
  if (shown_ && !isVisible() && !event->spontaneous())
    shown_->leaveStage();
  ScreenForm::hideEvent(event);
}

void NAUTOMFrm::colourPlaceholder(bool active) {
  // The system colours of a title bar and its text, active or not.
  QPalette palette = placeholder_->palette();
  palette.setColor(QPalette::Window, colorFromBgr(active ? 0x80000002 : 0x80000003));
  palette.setColor(QPalette::WindowText, colorFromBgr(active ? 0x80000009 : 0x80000013));
  placeholder_->setPalette(palette);
}

void NAUTOMFrm::statusPlaceholderDoubleClicked() {
  NAutomation* s = editedScreen();
  if (!s)
    return;
  // The placeholder shows active colours while the style editor is open and inactive ones
  // afterwards; the How changes only when the editor returns a style.
  colourPlaceholder(true);
  if (const auto style = s->host()->editTextStyle(s->statusHow()))
    s->setStatusHow(*style);
  colourPlaceholder(false);
}

void NAUTOMFrm::signalled() {
  if (keyPreview_)
    listenLater();
}

void NAUTOMFrm::listenLater() {
  // After the signal's event has returned, once however many signals came.
  if (listenQueued_)
    return;
  listenQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    listenQueued_ = false;
    if (shown_ && keyPreview_)
      shown_->listen();
  });
}

} // namespace qz
