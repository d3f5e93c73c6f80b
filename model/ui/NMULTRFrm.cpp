/*
 * Multiple-response form on the shared ChoiceForm. Rows use checkbox pictures and may carry a
 * right or wrong review mark beside their button. ChoiceForm calls rowMade for each new row and
 * rowShown on each showing; hideRowsFrom hides marks past a row. Clicks on a button or its text go
 * to the screen, and clicks on a mark ask the screen for feedback at the mark's position. The
 * editor swaps choice feedback for a note and adds the marking scheme and an overall score.
 */
#include "model/ui/NMULTRFrm.h"

#include "model/ui/FormControls.h"
#include "platform/core/Cp1252.h"
#include "shell/core/Log.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace qz {

namespace {

// Combo index 0 to 4 is stored as scheme 1 to 5.
constexpr const char* kSchemes[] = {"Allocate points on a per-choice basis",
                                    "2 correct answers needed", "3 correct answers needed",
                                    "4 correct answers needed", "5 correct answers needed"};

constexpr const char* kRightMark = "Right: why?";
constexpr const char* kWrongMark = "Wrong: why?";

// Builds a mark template sized to its picture; the accessible name is made specific to each row
// when the mark is shown.
ClickableLabel* makeMark(QWidget* parent, const char* name, bool right) {
  auto* mark = new ClickableLabel(parent);
  mark->setObjectName(name);
  const QPixmap picture = reviewMarkPicture(right);
  mark->setPixmap(picture);
  mark->resize(picture.size());
  mark->setCursor(Qt::PointingHandCursor);
  mark->setAccessibleName(toQt(right ? kRightMark : kWrongMark));
  return mark;
}

} // namespace

// A square that gets a tick when selected, using the same blue and grey as the choice buttons.
QPixmap responseButtonPicture(bool selected) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor edge = selected ? QColor(0x1f, 0x5f, 0xae) : QColor(0x76, 0x76, 0x76);
  p.setPen(QPen(edge, 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2, 2, 16, 16));
  if (selected) {
    p.setPen(QPen(edge, 2.5));
    p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(9, 14), QPointF(15, 6)}));
  }
  return pixmap;
}

// A 16-pixel green tick for right and a red cross for wrong.
QPixmap reviewMarkPicture(bool right) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (right) {
    p.setPen(QPen(QColor(0, 0x80, 0), 3));
    p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 13), QPointF(14, 3)}));
  } else {
    p.setPen(QPen(QColor(0xc0, 0, 0), 3));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
  }
  return pixmap;
}

NMULTRFrm::NMULTRFrm()
    : ChoiceForm("NMULTRFrm", "NMultipleResponse", "MULTR initialise",
                 Style{"Region in which to show the multiple response question",
                       "Loading controls for NMULTR ", false, false, 0, Icon::Critical, false,
                       "Response"},
                 responseButtonPicture(true), responseButtonPicture(false)) {
  // These arrays hold the marks for each row, built from these templates.
  correct_ = std::make_unique<ControlArray<ClickableLabel>>(makeMark(this, "WasCorrect", true));
  incorrect_ =
      std::make_unique<ControlArray<ClickableLabel>>(makeMark(this, "WasIncorrect", false));
  unselectedPic_ = new QLabel(this);
  unselectedPic_->setObjectName("UnselectedPic");
  unselectedPic_->setPixmap(plainPicture());
  unselectedPic_->hide();
  buildSchemeEditor();
}

NMULTRFrm::~NMULTRFrm() = default;

// --- the views

void NMULTRFrm::showNode(Node& node, bool live) {
  auto* screen = dynamic_cast<NMultipleResponse*>(&node);
  if (!screen)
    return;
  if (!live) {
    // The review's marks are no part of the layout view.
    hideRowsFrom(1);
    showRegion(*screen);
    return;
  }
  shown_.attach(*screen, this);
  layOut(screen->liveLayout());
}

// Runs when a row is made, so each mark gets its picture and a single click connection.
void NMULTRFrm::rowMade(int d) {
  ClickableLabel* right = wasCorrect(d);
  ClickableLabel* wrong = wasIncorrect(d);
  right->setPixmap(correct_->templ()->pixmap());
  wrong->setPixmap(incorrect_->templ()->pixmap());
  connect(right, &ClickableLabel::clicked, this, [this, d] { markClicked(true, d); });
  connect(wrong, &ClickableLabel::clicked, this, [this, d] { markClicked(false, d); });
}

// Both marks are hidden first, so a row marked None shows neither.
void NMULTRFrm::rowShown(int d, int i, const ChoiceRow& row) {
  ClickableLabel* right = wasCorrect(d);
  ClickableLabel* wrong = wasIncorrect(d);
  right->hide();
  wrong->hide();
  if (row.mark == ReviewMark::None)
    return;
  ClickableLabel* mark = row.mark == ReviewMark::Right ? right : wrong;
  // Named for its row, as the response's button is, so that each mark of a
  // review is told apart.
  mark->setAccessibleName(
      toQt(std::string(row.mark == ReviewMark::Right ? kRightMark : kWrongMark) + " (response " +
           std::to_string(i) + ")"));
  const QWidget* button = choiceButton(d);
  // The mark sits 12 pixels right and 2 down from the button's corner, so it overlaps the 20-pixel
  // button picture.
  mark->move(button->x() + 12, button->y() + 2);
  mark->show();
  mark->raise();
}

void NMULTRFrm::hideRowsFrom(int first) {
  correct_->hideFrom(first);
  incorrect_->hideFrom(first);
}

void NMULTRFrm::rowClicked(int response) {
  writeLog("I've been clicked (" + std::to_string(response) + ")", 4);
  if (shown_)
    shown_->click(response);
}

void NMULTRFrm::rowTextClicked(int response) {
  if (shown_)
    shown_->click(response);
}

void NMULTRFrm::markClicked(bool right, int d) {
  if (!shown_)
    return;
  // Feedback is shown at the clicked mark's position, in twips.
  const auto [x, y] = twipsPoint(right ? wasCorrect(d) : wasIncorrect(d));
  shown_->feedback(right, d, x, y);
}

void NMULTRFrm::showSelected(int response, bool selected) {
  // Responses with no row are ignored.
  if (!choiceRowExists(response))
    return;
  setButtonPicture(*choiceButton(response), selected);
}

void NMULTRFrm::screenGone() { shown_.forget(); }

// --- the editor

void NMULTRFrm::buildSchemeEditor() {
  // Responses keep no feedback.
  choiceRows()->setRowVisible(choiceFeedback(), false);
  auto* unsupported = new QLabel(toQt("Not supported for multiple response questions"));
  unsupported->setObjectName("FeedbackNotSupported");
  choiceRows()->insertRow(2, toQt("Feedback"), unsupported);

  QWidget* panel = editingPanel();
  schemeCombo_ = new QComboBox(panel);
  schemeCombo_->setObjectName("SchemeCombo");
  for (const char* scheme : kSchemes)
    schemeCombo_->addItem(toQt(scheme));
  schemeCombo_->setCurrentIndex(-1);
  editorRows()->addRow(toQt("Scheme"), schemeCombo_);
  overallBox_ = new QLineEdit(toQt("0"), panel);
  overallBox_->setObjectName("OverallScore");
  overallBox_->setMaxLength(4);
  overallLabel_ = new QLabel(toQt("Score:"), panel);
  overallLabel_->setObjectName("OverallScoreLabel");
  overallLabel_->setBuddy(overallBox_);
  editorRows()->addRow(overallLabel_, overallBox_);
  auto* note = new QLabel(
      toQt("This score only applies when the scheme calls for a certain number of correct "
           "answers"),
      panel);
  note->setWordWrap(true);
  editorRows()->addRow(QString(), note);

  connect(schemeCombo_, &QComboBox::activated, this, [this](int index) { chooseScheme(index); });
  connect(overallBox_, &QLineEdit::textEdited, this, [this] {
    // The value applyScoreBox returns is what gets stored as the overall score.
    const std::int16_t value = applyScoreBox(*overallBox_);
    if (NMultipleResponse* s = editedResponses())
      s->setOverallScore(value);
  });
}

NMultipleResponse* NMULTRFrm::editedResponses() const {
  return dynamic_cast<NMultipleResponse*>(editedScreen());
}

void NMULTRFrm::chooseScheme(int index) {
  if (index < 0 || index >= schemeCombo_->count())
    return;
  if (NMultipleResponse* s = editedResponses())
    s->setScheme(std::int16_t(index + 1));
  // The per-choice scheme (index 0) makes the overall score read-only and greys its label, since
  // that score counts only for the "correct answers needed" schemes.
  const bool locked = index == 0;
  overallBox_->setReadOnly(locked);
  overallLabel_->setEnabled(!locked);
}

void NMULTRFrm::fillEditingControls() {
  ChoiceForm::fillEditingControls();
  NMultipleResponse* s = editedResponses();
  if (!s)
    return;
  // A scheme this editor does not offer shows no item.
  const int scheme = s->scheme();
  // Example: scheme 3 selects index 2, "3 correct answers needed"; 0 or 6 select nothing.
  schemeCombo_->setCurrentIndex(scheme >= 1 && scheme <= 5 ? scheme - 1 : -1);
  // Uses the same lock rule as chooseScheme, here written in terms of the stored scheme number 1.
  const bool locked = scheme == 1;
  overallBox_->setReadOnly(locked);
  overallLabel_->setEnabled(!locked);
  overallBox_->setText(toQt(std::to_string(s->overallScore())));
  applyScoreBox(*overallBox_);
}

} // namespace qz
