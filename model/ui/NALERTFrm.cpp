/*
 * Builds the user alert's screen form. Its editing panel writes description, time and
 * close-on-click straight into the attached alert. On the stage, presses and keys on the form or
 * its placed texts become clicks on the shown alert. showNode keeps the alert with a weak token of
 * its life, and alertClicked checks that token before asking the alert whether the click ends it.
 */
#include "model/ui/NALERTFrm.h"

#include "model/core/NUserAlert.h"
#include "platform/core/Cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace qz {

NALERTFrm::NALERTFrm() : ScreenForm("NALERTFrm", "NUserAlert", "NALERTFrm initialize") {
  setWindowTitle(toQt("User Alert"));
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(toQt("User Alert"));

  auto* layout = new QVBoxLayout(editingPanel());
  layout->addWidget(new QLabel(toQt("Description"), editingPanel()));
  description_ = new QLineEdit(editingPanel());
  description_->setObjectName("InputDescription");
  description_->setMaxLength(255);
  layout->addWidget(description_);
  layout->addWidget(new QLabel(toQt("Time to show (seconds)"), editingPanel()));
  time_ = new QComboBox(editingPanel());
  time_->setObjectName("TimeCombo");
  time_->setEditable(true);
  // The combo is editable, so these items are only suggestions; typed text is judged by
  // timeChanged.
  for (const char* item : {"Forever", "5", "10", "15", "20", "30", "60"})
    time_->addItem(toQt(item));
  layout->addWidget(time_);
  layout->addWidget(new QLabel(toQt("(Maximum 999)"), editingPanel()));
  close_ = new QCheckBox(toQt("Close on click"), editingPanel());
  close_->setObjectName("CloseCheck");
  layout->addWidget(close_);
  editingPanel()->adjustSize();

  // Each handler writes only while the attached node is an alert; otherwise the edit stays in the
  // control alone.
  connect(description_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (NUserAlert* alert = editedAlert())
      alert->setDescription(fromQt(text));
  });
  connect(time_, &QComboBox::currentTextChanged, this, &NALERTFrm::timeChanged);
  connect(close_, &QCheckBox::toggled, this, [this](bool checked) {
    if (NUserAlert* alert = editedAlert())
      alert->setCloseOnClick(checked);
  });
}

NALERTFrm::~NALERTFrm() { clearSurface(); }

NUserAlert* NALERTFrm::editedAlert() const {
  return attached() ? dynamic_cast<NUserAlert*>(attachedNode()) : nullptr;
}

void NALERTFrm::timeChanged(const QString& text) {
  // Stops the setCurrentText below from re-entering this handler through currentTextChanged.
  if (judging_)
    return;
  const AlertTimeEntry entry = judgeAlertTime(fromQt(text));
  if (toQt(entry.boxText) != text) {
    judging_ = true;
    time_->setCurrentText(toQt(entry.boxText));
    judging_ = false;
  }
  if (NUserAlert* alert = editedAlert())
    alert->setTimeToShow(entry.timeToShow);
}

void NALERTFrm::showNode(Node& node, bool live) {
  auto* alert = dynamic_cast<NUserAlert*>(&node);
  // Only a live showing is recorded for clicks; a designer showing leaves the form's state
  // unchanged.
  if (!alert || !live)
    return;
  shown_ = alert;
  shownLife_ = alert->life();
  // The texts placed on the alert take clicks as the form does.
  for (int i = 0; i <= aLabel().upperBound(); ++i) {
    // Indices below upperBound may have gaps, and calling aLabel()(i) on a missing index would
    // make a new element, so only existing ones are filtered.
    if (aLabel().exists(i))
      aLabel()(i)->installEventFilter(this);
  }
}

void NALERTFrm::alertClicked() {
  NUserAlert* alert = shownLife_.expired() ? nullptr : shown_;
  if (!alert || !alert->click())
    return;
  // The hide waits on a zero-delay timer so it runs after the press or key event returns. The
  // token is copied so the queued call can tell whether the alert still lives.
  std::weak_ptr<const int> life = shownLife_;
  QTimer::singleShot(0, this, [alert, life] {
    if (!life.expired())
      alert->hide();
  });
}

void NALERTFrm::mousePressEvent(QMouseEvent* event) {
  ScreenForm::mousePressEvent(event);
  alertClicked();
}

void NALERTFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    alertClicked();
    return;
  }
  ScreenForm::keyPressEvent(event);
}

bool NALERTFrm::eventFilter(QObject* watched, QEvent* event) {
  // Only presses and double clicks on the texts named ALabel count, and they are consumed so the
  // label handles nothing more.
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
      qobject_cast<QLabel*>(watched) && watched->objectName() == QLatin1String("ALabel")) {
    alertClicked();
    return true;
  }
  return ScreenForm::eventFilter(watched, event);
}

} // namespace qz
