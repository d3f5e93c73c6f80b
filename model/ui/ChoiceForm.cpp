/*
 * Builds and drives the shared part of the choice forms: the question label, one picture button
 * and one text per choice, and the layout view's region box, each held in a ControlArray. layOut
 * places those controls from a ChoiceLayout the screen has worked out. It wires a row's controls
 * the first time that choice number appears and hides rows left over from an earlier, longer
 * screen. The editor panel writes straight into the attached ChoiceScreen as the author types. The
 * combo's index doubles as the screen's current-choice number, so each write first makes that
 * choice current. The panel refills itself from the screen every time it is shown.
 */
#include "model/ui/ChoiceForm.h"

#include "model/core/ScreenHost.h"

#include "model/ui/FormControls.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Colors.h"
#include "platform/ui/KeyClick.h"
#include "shell/core/Log.h"
#include "shell/core/Placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace qz {

namespace {

constexpr int kOptionIndent = 48; // the choice text starts this far right of its button
// This is the longest text the editor accepts for the question, an answer or a feedback.
constexpr int kTextWidth = 255;

// Width of a label that wraps at `width` and grows downwards to fit its text.
void fitLabel(QLabel& label, int width) {
  // A negative result from heightForWidth is clamped to a height of zero.
  label.resize(width, std::max(label.heightForWidth(width), 0));
}

// Runs its callback on each Show event of the watched widget and always lets the event through.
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

// Each field has two digits, so 9:05:03 prints as 09:05:03; 16 bytes hold the eight characters and
// the terminator.
std::string editorTimeText() {
  const LocalTime t = clock().now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

void onShown(QWidget& watched, std::function<void()> on) {
  // The watcher takes the watched widget as its Qt parent, so it lives and dies with that widget
  // and no pointer to it is kept.
  new ShowWatcher(watched, std::move(on));
}

ChoiceForm::ChoiceForm(const QString& formName, std::string nodeClass,
                       const std::string& createdText, Style style, QPixmap selected, QPixmap plain)
    : ScreenForm(formName, std::move(nodeClass), createdText), style_(std::move(style)),
      selected_(std::move(selected)), plain_(std::move(plain)) {
  // These four controls seed the ControlArrays. The question and the region box are used at index
  // 0, and choice rows from 1 are made from the button and text templates when first asked for.
  auto* region = new QLabel(toQt(style_.regionCaption), this);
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
  button->setCheckable(true);
  buttons_ = std::make_unique<ControlArray<ClickableLabel>>(button);

  auto* option = new ClickableLabel(this);
  option->setObjectName("AnOption");
  option->setTextFormat(Qt::PlainText);
  option->setWordWrap(true);
  option->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  option->setCursor(Qt::PointingHandCursor);
  // One stop of the Tab key per choice, its button (named by the text).
  option->setFocusPolicy(Qt::NoFocus);
  options_ = std::make_unique<ControlArray<ClickableLabel>>(option);

  // This picture stays hidden. Its pixmap is the one setButtonPicture puts on a selected button,
  // and the one showsSelected compares against.
  selectedPic_ = new QLabel(this);
  selectedPic_->setObjectName("SelectedPic");
  selectedPic_->setPixmap(selected_);
  selectedPic_->hide();

  // buildEditor sizes its panel from the form's width and height at this point.
  buildEditor();
}

ChoiceForm::~ChoiceForm() = default;

// --- the views

void ChoiceForm::showRegion(const ChoiceScreen& screen) {
  QLabel* region = regionBox();
  // The box is raised so it covers any choice controls still lying on the form.
  region->raise();
  region->show();
  QPalette palette = region->palette();
  palette.setColor(QPalette::WindowText, colorFromBgr(0x80000008));
  region->setPalette(palette);
  region->setGeometry(screen.left(), screen.top(), screen.width(), screen.height());
}

void ChoiceForm::layOut(const ChoiceLayout& layout) {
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
  std::vector<int> heights;
  for (const ChoiceRow& row : layout.rows) {
    const int d = row.choice;
    // topControl holds the largest row count laid out so far and is raised at the end of this
    // method. A choice number above it has its loading logged, with the number appended.
    if (d > topControl)
      writeLog(style_.loadingLog + std::to_string(d), 4);
    ClickableLabel* button = choiceButton(d);
    ClickableLabel* option = choiceText(d);
    // The "wired" property marks a row whose signals are already connected, so reusing the row on
    // a later screen does not connect its clicks twice.
    if (!button->property("wired").toBool()) {
      button->setProperty("wired", true);
      // Copies of the templates do not take their checkability.
      button->setCheckable(true);
      button->setOneOfMany(style_.oneAnswer);
      // Tying the text to its button makes the text read as static text for screen readers and
      // takes it out of the Tab order.
      option->setLabelFor(button);
      // The lambdas capture the choice number d, not the row position, so a click reports the
      // right choice even when that choice shows at another row.
      connect(button, &ClickableLabel::clicked, this, [this, d] { rowClicked(d); });
      connect(option, &ClickableLabel::clicked, this, [this, d] { rowTextClicked(d); });
      rowMade(d);
    }
    writeLog(style_.fontLogNamesStyle ? "Applying font " + layout.how : "Applying font", 4);
    applyFont(*option, layout.how);
    setButtonPicture(*button, row.selected);
    if (style_.positionLog)
      writeLog("Setting position B", 4);
    option->clear();
    option->resize(8, 8);
    option->setText(toQt(row.text));
    // Texts wrap in the width left beside the button: a layout 300 wide gives texts 252 wide.
    fitLabel(*option, layout.width - kOptionIndent);
    heights.push_back(option->height());
  }
  // Rows of an earlier screen with more choices (or with any, when this one
  // has none) must not stay on show.
  buttons_->hideFrom(n + 1);
  options_->hideFrom(n + 1);
  // Index n + 1 is the first choice not shown: with 3 rows, choices 4 and up are hidden.
  hideRowsFrom(n + 1);
  shownRows_ = n;
  // firstControl reports this button. It is the choice shown on top, which need not be choice 1.
  firstShown_ = n > 0 ? choiceButton(layout.rows.front().choice) : nullptr;
  if (n == 0)
    return;

  writeLog("Tweaking positions", 4);
  // Given the question's place and each text's height, spreadRows gives the top of each text and
  // of its button, in shown order.
  const std::vector<RowPlace> places = ChoiceScreen::spreadRows(
      layout.height, question->y(), question->height(), heights, style_.buttonRaise);
  QWidget* previous = nullptr; // the Tab key goes down the choices as shown
  for (int i = 0; i < n; ++i) {
    const ChoiceRow& row = layout.rows[std::size_t(i)];
    ClickableLabel* button = choiceButton(row.choice);
    ClickableLabel* option = choiceText(row.choice);
    option->move(layout.left + kOptionIndent, places[std::size_t(i)].optionTop);
    button->move(layout.left, places[std::size_t(i)].buttonTop);
    option->show();
    option->raise();
    button->show();
    button->raise();
    const SpokenAnswer spoken =
        ChoiceScreen::spokenRow(layout.rows, std::size_t(i), style_.rowNoun);
    // The button carries the spoken name and description, because its text acts only as the
    // button's label.
    button->setAccessibleName(toQt(spoken.name));
    button->setAccessibleDescription(toQt(spoken.description));
    rowShown(row.choice, i + 1, row);
    // The Tab order follows the shown order, so Tab goes from top to bottom whatever the choice
    // numbers are.
    if (previous)
      QWidget::setTabOrder(previous, button);
    previous = button;
  }
  topControl = std::max(topControl, n);
}

void ChoiceForm::setButtonPicture(ClickableLabel& button, bool selected) {
  // A plain button takes the button template's picture and a selected one takes the hidden
  // selected picture. The button's size then follows its picture.
  button.setPixmap(selected ? selectedPic_->pixmap() : buttons_->templ()->pixmap());
  button.resize(button.pixmap().size());
  button.setChecked(selected);
}

QWidget* ChoiceForm::firstControl() const { return firstShown_; }

bool ChoiceForm::showsSelected(int choice) {
  // Cache keys are compared, so a button counts as selected only while it holds the selected
  // picture's pixmap, as setButtonPicture leaves it.
  return choiceButton(choice)->pixmap().cacheKey() == selectedPic_->pixmap().cacheKey();
}

std::pair<int, int> ChoiceForm::twipsPoint(const QWidget* control) const {
  // A null control maps the form's own origin.
  const QPoint onForm = control ? control->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
  const QWidget* host = parentWidget();
  // The point within the form is mapped as if it lay within the host, that is, as if the form sat
  // at the host's top left. A form still parked elsewhere therefore gives the place where the
  // control will show.
  const QPoint at = host ? host->mapToGlobal(onForm) : mapToGlobal(onForm);
  return {at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel};
}

// --- the editor

void ChoiceForm::buildEditor() {
  QGroupBox* panel = editingPanel();
  panel->resize(width() - 8, height() - 8);
  auto* layout = new QVBoxLayout(panel);
  auto* form = new QFormLayout;
  editorRows_ = form;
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
  // No entry is picked until the author chooses one. Entry 0 is always the "Add another choice"
  // action.
  combo_->setCurrentIndex(-1);
  form->addRow(toQt("Choices"), combo_);

  choiceFrame_ = new QGroupBox(toQt("Current Choice"), panel);
  choiceFrame_->setObjectName("CurrentChoice");
  choiceFrame_->setEnabled(false);
  auto* choiceForm = new QFormLayout(choiceFrame_);
  choiceRows_ = choiceForm;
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
  clickOnKeys(*deleteButton_, [this] { deleteButton_->click(); });
  deleteButton_->setObjectName("DeleteChoice");
  deleteButton_->setEnabled(false);
  choiceForm->addRow(QString(), deleteButton_);
  layout->addWidget(choiceFrame_);
  textStyleButton_ = new QPushButton(toQt("Text Style"), panel);
  clickOnKeys(*textStyleButton_, [this] { textStyleButton_->click(); });
  textStyleButton_->setObjectName("TextStyle");
  layout->addWidget(textStyleButton_);
  layout->addStretch();

  // When the host's style dialog gives no style, the screen keeps the one it has.
  connect(textStyleButton_, &QPushButton::clicked, this, [this] {
    if (ChoiceScreen* s = editedScreen())
      if (const auto style = s->host()->editTextStyle(s->how()))
        s->setHow(*style);
  });

  // textEdited fires only on typing, not on setText. Refilling the panel in fillEditingControls
  // therefore writes nothing back to the screen.
  connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (ChoiceScreen* s = editedScreen())
      s->setDescription(fromQt(text));
  });
  connect(questionBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (ChoiceScreen* s = editedScreen())
      s->setQuestion(fromQt(text));
  });
  connect(shuffle_, &QCheckBox::clicked, this, [this](bool ticked) {
    if (ChoiceScreen* s = editedScreen())
      s->setShuffle(ticked);
  });
  // The combo's index is the screen's choice number, because entry 0 is the add action; entry 2
  // edits choice 2.
  const auto writeAnswer = [this] {
    if (ChoiceScreen* s = editedScreen()) {
      s->setCurrentChoice(combo_->currentIndex());
      s->setChoiceAnswer(fromQt(answerBox_->text()));
    }
  };
  // The answer is written both while the author types and when editing ends.
  connect(answerBox_, &QLineEdit::textEdited, this, writeAnswer);
  connect(answerBox_, &QLineEdit::editingFinished, this, writeAnswer);
  const auto writeFeedback = [this] {
    if (ChoiceScreen* s = editedScreen()) {
      s->setCurrentChoice(combo_->currentIndex());
      s->setChoiceFeedback(fromQt(feedbackBox_->text()));
    }
  };
  connect(feedbackBox_, &QLineEdit::textEdited, this, writeFeedback);
  connect(feedbackBox_, &QLineEdit::editingFinished, this, writeFeedback);
  connect(scoreBox_, &QLineEdit::textEdited, this, [this] {
    applyScoreBox(*scoreBox_);
    // The score goes to the choice the list shows, as the answer does, not
    // to whichever choice something else made current meanwhile.
    if (ChoiceScreen* s = editedScreen()) {
      s->setCurrentChoice(combo_->currentIndex());
      s->setChoiceScore(fromQt(scoreBox_->text()));
    }
  });
  // activated fires only on the user's picks, so the setCurrentIndex calls in chooseComboEntry do
  // not call it again.
  connect(combo_, &QComboBox::activated, this, [this](int index) { chooseComboEntry(index); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteChoiceClicked(); });
  onShown(*panel, [this] { fillEditingControls(); });
}

ChoiceScreen* ChoiceForm::editedScreen() const {
  return attached() ? dynamic_cast<ChoiceScreen*>(attachedNode()) : nullptr;
}

// Reading each answer means making each choice current in turn. The screen's own current choice is
// saved first and restored afterwards, so showing the panel does not move it.
void ChoiceForm::fillEditingControls() {
  ChoiceScreen* s = editedScreen();
  if (!s)
    return;
  description_->setText(toQt(s->description()));
  questionBox_->setText(toQt(s->question()));
  shuffle_->setChecked(s->shuffle());
  // Every entry after entry 0 is removed before the choices are listed again.
  while (combo_->count() > 1)
    combo_->removeItem(combo_->count() - 1);
  const int current = s->currentChoice();
  for (int n = 1; n <= s->choiceCount(); ++n) {
    s->setCurrentChoice(n);
    const std::string text = s->choiceAnswer();
    // A choice with an empty answer is listed by its number: the third choice with no text shows
    // as "Choice 3".
    combo_->addItem(toQt(text.empty() ? "Choice " + std::to_string(n) : text));
  }
  s->setCurrentChoice(current);
  // After a refill nothing is picked, so the choice frame and Delete stay off until the author
  // picks an entry.
  combo_->setCurrentIndex(-1);
  choiceFrame_->setEnabled(false);
  deleteButton_->setEnabled(false);
}

void ChoiceForm::chooseComboEntry(int index) {
  ChoiceScreen* s = editedScreen();
  if (!s || index < 0 || index >= combo_->count())
    return;
  choiceFrame_->setEnabled(true);
  // Entry 0 appends an entry such as "New Choice (14:03:09)" and asks the screen to make a choice.
  // The number the screen gives back must equal the new last index, or a warning is shown.
  if (index == 0) {
    combo_->addItem(toQt("New Choice (" + editorTimeText() + ")"));
    if (s->makeChoice() != combo_->count() - 1)
      msgBox("Internal consistency failure in choice maker.\rThis file may become, or may have "
             "become damaged.",
             Buttons::Ok, style_.makerFailureIcon);
    // Either way, the new last entry becomes the one edited.
    index = combo_->count() - 1;
  }
  combo_->setCurrentIndex(index);
  s->setCurrentChoice(index);
  answerBox_->setText(toQt(s->choiceAnswer()));
  feedbackBox_->setText(toQt(s->choiceFeedback()));
  scoreBox_->setText(toQt(s->choiceScore()));
  applyScoreBox(*scoreBox_);
  // Delete is offered only while more than one choice exists.
  deleteButton_->setEnabled(s->choiceCount() > 1);
}

void ChoiceForm::deleteChoiceClicked() {
  ChoiceScreen* s = editedScreen();
  if (!s)
    return;
  if (msgBox("Really delete this choice?\rYou cannot undo this operation.", Buttons::YesNo,
             Icon::Exclamation) != Answer::Yes)
    return;
  const int index = combo_->currentIndex();
  // Only a choice's own entry is removed; entry 0, the add action, stays in the list.
  if (index > 0)
    combo_->removeItem(index);
  // The choice shown in the list is made current first, so killChoice removes that choice and not
  // whichever one another control left current.
  s->setCurrentChoice(index);
  s->killChoice();
  // Afterwards nothing is picked, the frame is cleared and turned off, and the score is back at 0.
  combo_->setCurrentIndex(-1);
  choiceFrame_->setEnabled(false);
  deleteButton_->setEnabled(false);
  answerBox_->clear();
  feedbackBox_->clear();
  scoreBox_->setText(toQt("0"));
  applyScoreBox(*scoreBox_);
}

} // namespace qz
