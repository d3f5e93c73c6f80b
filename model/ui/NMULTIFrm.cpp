#include "model/ui/NMULTIFrm.h"

#include "model/core/DesignerHooks.h"
#include "model/ui/FormControls.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Colors.h"
#include "shell/core/Log.h"
#include "shell/core/Placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace qz {

namespace {

constexpr int kOptionIndent = 48; // the choice text starts this far right of its button
constexpr int kTextWidth = 255;

// Width of a label that wraps at `width` and grows downwards to fit its text.
void fitLabel(QLabel& label, int width) {
  label.resize(width, std::max(label.heightForWidth(width), 0));
}

std::string timeText() {
  const LocalTime t = clock().now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

// Calls `on` when the watched widget is shown.
class ShowWatcher final : public QObject {
public:
  ShowWatcher(QWidget& watched, std::function<void()> on) : QObject(&watched), on_(std::move(on)) {
    watched.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show)
      on_();
    return false;
  }

private:
  std::function<void()> on_;
};

} // namespace

QPixmap choiceButtonPicture(bool selected) {
  // The button stands 4 pixels above its text; the disc sits level with the
  // text's first line.
  QPixmap pixmap(20, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ring = selected ? QColor(0x1f, 0x5f, 0xae) : QColor(0x76, 0x76, 0x76);
  p.setPen(QPen(ring, 1.5));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(2, 4, 16, 16));
  if (selected) {
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(QRectF(6, 8, 8, 8));
  }
  return pixmap;
}

NMULTIFrm::NMULTIFrm() : ScreenForm("NMULTIFrm", "NMultipleChoice", "NMULTIFrm initialize") {
  selected_ = choiceButtonPicture(true);
  plain_ = choiceButtonPicture(false);

  auto* region = new QLabel(toQt("Region in which to show the multiple choice question"), this);
  region->setObjectName("ARegion");
  region->setFrameShape(QFrame::Box);
  region->setWordWrap(true);
  region->setAlignment(Qt::AlignCenter);
  region_ = std::make_unique<ControlArray<QLabel>>(region);

  auto* question = new QLabel(this);
  question->setObjectName("AQuestion");
  question->setTextFormat(Qt::PlainText);
  question->setWordWrap(true);
  question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  question_ = std::make_unique<ControlArray<QLabel>>(question);

  auto* button = new ClickableLabel(this);
  button->setObjectName("AButton");
  button->setPixmap(plain_);
  button->resize(plain_.size());
  button->setCursor(Qt::PointingHandCursor);
  button->setAccessibleName(toQt("Choose this answer"));
  button->setCheckable(true);
  buttons_ = std::make_unique<ControlArray<ClickableLabel>>(button);

  auto* option = new ClickableLabel(this);
  option->setObjectName("AnOption");
  option->setTextFormat(Qt::PlainText);
  option->setWordWrap(true);
  option->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  option->setCursor(Qt::PointingHandCursor);
  option->setCheckable(true);
  // One stop of the Tab key per choice, its button (named by the text).
  option->setFocusPolicy(Qt::NoFocus);
  options_ = std::make_unique<ControlArray<ClickableLabel>>(option);

  selectedPic_ = new QLabel(this);
  selectedPic_->setObjectName("SelectedPic");
  selectedPic_->setPixmap(selected_);
  selectedPic_->hide();

  buildEditor();
}

NMULTIFrm::~NMULTIFrm() {
  if (shown_)
    shown_->setView(nullptr);
}

// --- the views

void NMULTIFrm::showNode(Node& node, bool live) {
  auto* screen = dynamic_cast<NMultipleChoice*>(&node);
  if (!screen)
    return;
  if (live)
    showLive(*screen);
  else
    showRegion(*screen);
}

void NMULTIFrm::showRegion(NMultipleChoice& screen) {
  QLabel* region = regionBox();
  region->raise();
  region->show();
  QPalette palette = region->palette();
  palette.setColor(QPalette::WindowText, colorFromBgr(0x80000008));
  region->setPalette(palette);
  region->setGeometry(screen.left(), screen.top(), screen.width(), screen.height());
}

void NMULTIFrm::showLive(NMultipleChoice& screen) {
  if (shown_ != &screen) {
    if (shown_)
      shown_->setView(nullptr);
    shown_ = &screen;
  }
  screen.setView(this);
  const ChoiceLayout layout = screen.liveLayout();

  QLabel* question = questionLabel();
  question->move(layout.left, layout.top);
  question->clear();
  question->resize(8, 8);
  applyFont(*question, layout.how);
  question->setText(toQt(layout.question));
  fitLabel(*question, layout.width);
  question->show();
  question->raise();

  const int n = int(layout.rows.size());
  int chosen = 0;
  std::vector<int> heights;
  for (const ChoiceRow& row : layout.rows) {
    const int d = row.choice;
    if (d > topControl)
      writeLog("Loading controls for NMULTI " + std::to_string(d), 4);
    ClickableLabel* button = choiceButton(d);
    ClickableLabel* option = choiceText(d);
    if (!button->property("wired").toBool()) {
      button->setProperty("wired", true);
      // Copies of the templates do not take their checkability.
      button->setCheckable(true);
      option->setCheckable(true);
      connect(button, &ClickableLabel::clicked, this, [this, d] { choiceClicked(d); });
      connect(option, &ClickableLabel::clicked, this, [this, d] { choiceClicked(d); });
    }
    writeLog("Applying font " + layout.how, 4);
    applyFont(*option, layout.how);
    if (row.chosen)
      chosen = d;
    setButtonPicture(*button, row.selected);
    option->setChecked(row.selected);
    button->setAccessibleDescription(toQt(row.text));
    writeLog("Setting position B", 4);
    option->clear();
    option->resize(8, 8);
    option->setText(toQt(row.text));
    fitLabel(*option, layout.width - kOptionIndent);
    heights.push_back(option->height());
  }
  // Rows of an earlier screen with more choices (or with any, when this one
  // has none) must not stay on show.
  buttons_->hideFrom(n + 1);
  options_->hideFrom(n + 1);
  shownRows_ = n;
  chosen_ = chosen;
  if (n == 0)
    return;

  writeLog("Tweaking positions", 4);
  const std::vector<RowPlace> places =
      NMultipleChoice::spreadRows(layout.height, question->y(), question->height(), heights);
  QWidget* previous = nullptr; // the Tab key goes down the choices as shown
  for (int i = 0; i < n; ++i) {
    const int d = layout.rows[std::size_t(i)].choice;
    ClickableLabel* button = choiceButton(d);
    ClickableLabel* option = choiceText(d);
    option->move(layout.left + kOptionIndent, places[std::size_t(i)].optionTop);
    button->move(layout.left, places[std::size_t(i)].buttonTop);
    option->show();
    option->raise();
    button->show();
    button->raise();
    if (previous)
      QWidget::setTabOrder(previous, button);
    previous = button;
  }
  if (layout.reviewFeedback) {
    const auto [x, y] = choicePoint(layout.reviewFeedback);
    screen.feedback(x, y);
  }
  topControl = std::max(topControl, n);
}

void NMULTIFrm::setButtonPicture(ClickableLabel& button, bool selected) {
  button.setPixmap(selected ? selectedPic_->pixmap() : buttons_->templ()->pixmap());
  button.resize(button.pixmap().size());
  button.setChecked(selected);
}

bool NMULTIFrm::showsSelected(int choice) {
  return choiceButton(choice)->pixmap().cacheKey() == selectedPic_->pixmap().cacheKey();
}

void NMULTIFrm::choiceClicked(int choice) {
  if (shown_)
    shown_->click(choice);
}

void NMULTIFrm::showChosen(int choice) {
  for (int i = 1; i <= shownRows_; ++i) {
    ClickableLabel* button = choiceButton(i);
    const bool chosen = i == choice;
    setButtonPicture(*button, chosen);
    choiceText(i)->setChecked(chosen);
  }
  chosen_ = choice >= 1 && choice <= shownRows_ ? choice : 0;
}

std::pair<int, int> NMULTIFrm::choicePoint(int choice) const {
  // The point on the form where the screen is shown: a stage shows its screen
  // at the top left of its client area, but lays it out (and shows the review
  // feedback) while the form is still parked below the view.
  const QPoint onForm =
      buttons_->exists(choice) ? (*buttons_)(choice)->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
  const QWidget* host = parentWidget();
  const QPoint at = host ? host->mapToGlobal(onForm) : mapToGlobal(onForm);
  return {at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel};
}

void NMULTIFrm::screenGone() { shown_ = nullptr; }

// --- the editor

void NMULTIFrm::buildEditor() {
  QGroupBox* panel = editingPanel();
  panel->resize(width() - 8, height() - 8);
  auto* layout = new QVBoxLayout(panel);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  description_ = new QLineEdit(panel);
  description_->setObjectName("InputDescription");
  form->addRow(toQt("Description"), description_);
  questionBox_ = new QLineEdit(panel);
  questionBox_->setObjectName("Question");
  questionBox_->setMaxLength(kTextWidth);
  form->addRow(toQt("Question"), questionBox_);
  shuffle_ = new QCheckBox(toQt("Shuffle the choices for each learner"), panel);
  shuffle_->setObjectName("ShuffleCheck");
  form->addRow(QString(), shuffle_);
  combo_ = new QComboBox(panel);
  combo_->setObjectName("ChoiceCombo");
  combo_->addItem(toQt("Add another choice"));
  combo_->setCurrentIndex(-1);
  form->addRow(toQt("Choices"), combo_);

  choiceFrame_ = new QGroupBox(toQt("Current Choice"), panel);
  choiceFrame_->setObjectName("CurrentChoice");
  choiceFrame_->setEnabled(false);
  auto* choiceForm = new QFormLayout(choiceFrame_);
  answerBox_ = new QLineEdit(choiceFrame_);
  answerBox_->setObjectName("ChoiceAnswer");
  answerBox_->setMaxLength(kTextWidth);
  choiceForm->addRow(toQt("Answer"), answerBox_);
  feedbackBox_ = new QLineEdit(choiceFrame_);
  feedbackBox_->setObjectName("ChoiceFeedback");
  feedbackBox_->setMaxLength(kTextWidth);
  choiceForm->addRow(toQt("Feedback"), feedbackBox_);
  scoreBox_ = new QLineEdit(toQt("0"), choiceFrame_);
  scoreBox_->setObjectName("ChoiceScore");
  scoreBox_->setMaxLength(4);
  choiceForm->addRow(toQt("Score"), scoreBox_);
  deleteButton_ = new QPushButton(toQt("Delete Choice"), choiceFrame_);
  deleteButton_->setObjectName("DeleteChoice");
  deleteButton_->setEnabled(false);
  choiceForm->addRow(QString(), deleteButton_);
  layout->addWidget(choiceFrame_);
  textStyleButton_ = new QPushButton(toQt("Text Style"), panel);
  textStyleButton_->setObjectName("TextStyle");
  layout->addWidget(textStyleButton_);
  layout->addStretch();

  connect(textStyleButton_, &QPushButton::clicked, this, [this] {
    if (NMultipleChoice* s = editedScreen())
      if (const auto style = editTextStyle(s->how()))
        s->setHow(*style);
  });

  connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (NMultipleChoice* s = editedScreen())
      s->setDescription(fromQt(text));
  });
  connect(questionBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (NMultipleChoice* s = editedScreen())
      s->setQuestion(fromQt(text));
  });
  connect(shuffle_, &QCheckBox::clicked, this, [this](bool ticked) {
    if (NMultipleChoice* s = editedScreen())
      s->setShuffle(ticked);
  });
  const auto writeAnswer = [this] {
    if (NMultipleChoice* s = editedScreen()) {
      s->setCurrentChoice(combo_->currentIndex());
      s->setChoiceAnswer(fromQt(answerBox_->text()));
    }
  };
  connect(answerBox_, &QLineEdit::textEdited, this, writeAnswer);
  connect(answerBox_, &QLineEdit::editingFinished, this, writeAnswer);
  const auto writeFeedback = [this] {
    if (NMultipleChoice* s = editedScreen()) {
      s->setCurrentChoice(combo_->currentIndex());
      s->setChoiceFeedback(fromQt(feedbackBox_->text()));
    }
  };
  connect(feedbackBox_, &QLineEdit::textEdited, this, writeFeedback);
  connect(feedbackBox_, &QLineEdit::editingFinished, this, writeFeedback);
  connect(scoreBox_, &QLineEdit::textEdited, this, [this] {
    applyScoreBox(*scoreBox_);
    if (NMultipleChoice* s = editedScreen())
      s->setChoiceScore(fromQt(scoreBox_->text()));
  });
  connect(combo_, &QComboBox::activated, this, [this](int index) { chooseComboEntry(index); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteChoiceClicked(); });
  new ShowWatcher(*panel, [this] { fillEditingControls(); });
}

NMultipleChoice* NMULTIFrm::editedScreen() const {
  return attached() ? dynamic_cast<NMultipleChoice*>(attachedNode()) : nullptr;
}

void NMULTIFrm::fillEditingControls() {
  NMultipleChoice* s = editedScreen();
  if (!s)
    return;
  description_->setText(toQt(s->description()));
  questionBox_->setText(toQt(s->question()));
  shuffle_->setChecked(s->shuffle());
  while (combo_->count() > 1)
    combo_->removeItem(combo_->count() - 1);
  const int current = s->currentChoice();
  for (int n = 1; n <= s->choiceCount(); ++n) {
    s->setCurrentChoice(n);
    const std::string text = s->choiceAnswer();
    combo_->addItem(toQt(text.empty() ? "Choice " + std::to_string(n) : text));
  }
  s->setCurrentChoice(current);
  combo_->setCurrentIndex(-1);
  choiceFrame_->setEnabled(false);
  deleteButton_->setEnabled(false);
}

void NMULTIFrm::chooseComboEntry(int index) {
  NMultipleChoice* s = editedScreen();
  if (!s || index < 0 || index >= combo_->count())
    return;
  choiceFrame_->setEnabled(true);
  if (index == 0) {
    combo_->addItem(toQt("New Choice (" + timeText() + ")"));
    if (s->makeChoice() != combo_->count() - 1)
      msgBox("Internal consistency failure in choice maker.\rThis file may become, or may have "
             "become damaged.");
    index = combo_->count() - 1;
  }
  combo_->setCurrentIndex(index);
  s->setCurrentChoice(index);
  answerBox_->setText(toQt(s->choiceAnswer()));
  feedbackBox_->setText(toQt(s->choiceFeedback()));
  scoreBox_->setText(toQt(s->choiceScore()));
  applyScoreBox(*scoreBox_);
  deleteButton_->setEnabled(s->choiceCount() > 1);
}

void NMULTIFrm::deleteChoiceClicked() {
  NMultipleChoice* s = editedScreen();
  if (!s)
    return;
  if (msgBox("Really delete this choice?\rYou cannot undo this operation.", Buttons::YesNo,
             Icon::Exclamation) != Answer::Yes)
    return;
  const int index = combo_->currentIndex();
  if (index > 0)
    combo_->removeItem(index);
  s->setCurrentChoice(index);
  s->killChoice();
  combo_->setCurrentIndex(-1);
  choiceFrame_->setEnabled(false);
  deleteButton_->setEnabled(false);
  answerBox_->clear();
  feedbackBox_->clear();
  scoreBox_->setText(toQt("0"));
  applyScoreBox(*scoreBox_);
}

} // namespace qz
