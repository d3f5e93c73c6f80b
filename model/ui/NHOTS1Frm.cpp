/*
 * Shows a hot-spot screen in two ways. In the live view, each spot gets a translucent click region
 * with an outline patch under it; in the layout view, each spot gets a boxed label with its
 * caption. Each control array grows from a template built in the constructor. showNode places the
 * controls from the screen's spotLayout and hides the ones left over. Mouse movement goes through
 * hovered, which asks the screen which outlines to show; clicks go to the screen, which calls back
 * showAnswered. In the editor, combo entry 0 adds a spot and entry n stands for spot n, so every
 * edit selects that spot with setCurrentSpot before writing to it.
 */
#include "model/ui/NHOTS1Frm.h"

#include "model/ui/ChoiceForm.h"
#include "model/ui/FormControls.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "platform/ui/KeyClick.h"
#include "shell/core/Log.h"
#include "shell/core/Placement.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {

namespace {

// The longest feedback text the editor keeps; the feedback handler cuts anything longer to this
// length.
constexpr int kTextWidth = 255;

} // namespace

NHOTS1Frm::NHOTS1Frm() : ScreenForm("NHOTS1Frm", "NHotSpot1", "NHOTS1Frm initialize") {
  setWindowTitle(toQt("Hot Spot 1"));
  // The form hears the mouse pass over its own drawing (the placed pictures).
  setMouseTracking(true);

  // Template of the click regions, made translucent so the placed pictures beneath it still show
  // through.
  auto* real = new ClickableLabel(this);
  real->setObjectName("ARealRegion");
  real->setCursor(Qt::PointingHandCursor);
  real->setAttribute(Qt::WA_TranslucentBackground);
  realRegions_ = std::make_unique<ControlArray<ClickableLabel>>(real);

  auto* patch = new ShapeControl(this);
  patch->setObjectName("AColourPatch");
  patch->setBorderWidth(3);
  patch->setBorderColour(0x00C000);
  patch->setFillColour(0x00FF00);
  patch->setBackColour(0x00FF00);
  patch->setFillStyle(ShapeControl::Transparent);
  // Each new patch takes the template's parent, name and every look setting, so all outlines start
  // out the same before outline() changes the border.
  patches_ = std::make_unique<ControlArray<ShapeControl>>(patch, [](const ShapeControl& templ) {
    auto* copy = new ShapeControl(templ.parentWidget());
    copy->setObjectName(templ.objectName());
    copy->setBorderWidth(templ.borderWidth());
    copy->setBorderColour(templ.borderColour());
    copy->setFillColour(templ.fillColour());
    copy->setBackColour(templ.backColour());
    copy->setFillStyle(templ.fillStyle());
    return copy;
  });

  auto* region = new QLabel(this);
  region->setObjectName("ARegion");
  region->setFrameShape(QFrame::Box);
  region->setWordWrap(true);
  region->setTextFormat(Qt::PlainText);
  region->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Bold 9.75-point font for the layout view's spot boxes.
  QFont bold(QStringLiteral("MS Sans Serif"));
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  region->setFont(bold);
  regions_ = std::make_unique<ControlArray<QLabel>>(region);

  buildEditor();
}

NHOTS1Frm::~NHOTS1Frm() = default;

// --- the views

void NHOTS1Frm::showNode(Node& node, bool live) {
  // Nodes that are not an NHotSpot1 are ignored.
  auto* screen = dynamic_cast<NHotSpot1*>(&node);
  if (!screen)
    return;
  // The screen is kept for clicks, hovering and review feedback until screenGone drops it.
  shown_.attach(*screen, this);
  const SpotLayout layout = screen->spotLayout(live);
  const int n = int(layout.spots.size());
  // Controls are indexed by each spot's own number (spot.spot), not by its position in the layout.
  for (std::size_t position = 0; position < layout.spots.size(); ++position) {
    const SpotShow& spot = layout.spots[position];
    const int i = spot.spot;
    // Logged only when a spot number goes above the highest count shown so far, which is when new
    // controls get made.
    if (i > topControl)
      writeLog("Loading controls for NHOTS1 " + std::to_string(i), 4);
    QLabel* control = nullptr;
    if (live) {
      ClickableLabel* real = realRegion(i);
      // showNode runs on every showing, so this flag makes sure each region gets its filter and
      // click connection only once; without it, a single click would reach regionClicked once per
      // earlier showing.
      if (!real->property("wired").toBool()) {
        real->setProperty("wired", true);
        // One spot is the answer: a radio button to assistive technology,
        // checked as its outline is marked.
        real->setCheckable(true);
        real->installEventFilter(this);
        connect(real, &ClickableLabel::clicked, this, [this, i] { regionClicked(i); });
      }
      // The spoken name and description use the spot's position among all spots and the form's
      // size.
      const SpokenAnswer spoken = spokenSpot(layout.spots, position, width(), height());
      real->setAccessibleName(toQt(spoken.name));
      real->setAccessibleDescription(toQt(spoken.description));
      control = real;
    } else {
      control = regionBox(i);
    }
    control->setGeometry(spot.left, spot.top, spot.width, spot.height);
    control->setProperty("Tag", QString::number(n));
    control->raise();
    if (live) {
      ShapeControl* patch = colourPatch(i);
      patch->setGeometry(control->geometry());
      // Only the marked spot gets the marked outline and starts out visible; the other outlines
      // appear only while hovering.
      outline(*patch, spot.marked ? kMarkedOutline : kPlainOutline);
      patch->setVisible(spot.marked);
      realRegion(i)->setChecked(spot.marked);
    } else {
      std::string caption = spot.caption;
      std::replace(caption.begin(), caption.end(), '\r', '\n');
      control->setText(toQt(caption));
    }
    control->show();
  }
  // Spots of an earlier screen, and the other view's controls, stay hidden.
  realRegions_->hideFrom(live ? n + 1 : 1);
  patches_->hideFrom(live ? n + 1 : 1);
  regions_->hideFrom(live ? 1 : n + 1);
  shownSpots_ = n;
  // topControl only ever grows, so the log line above fires only for spot numbers never reached
  // before.
  topControl = std::max(topControl, n);
  // Hovering over a placed text shows only the answer's outline.
  for (int i = 1; i <= aLabel().upperBound(); ++i)
    aLabel()(i)->installEventFilter(this);
  // A non-zero reviewFeedback names the spot whose feedback the screen shows at that spot's screen
  // position.
  if (layout.reviewFeedback) {
    const auto [x, y] = spotPoint(layout.reviewFeedback);
    screen->feedback(x, y);
  }
}

// Changes only the border; whether the patch is visible is decided by the callers.
void NHOTS1Frm::outline(ShapeControl& patch, const SpotOutline& look) {
  patch.setBorderWidth(look.borderWidth);
  patch.setBorderColour(look.borderColour);
}

// Clicks after the screen is gone are dropped.
void NHOTS1Frm::regionClicked(int spot) {
  if (shown_)
    shown_->click(spot);
}

// Every shown patch gets reset, so a spot of 0 or one out of range leaves no outline marked.
void NHOTS1Frm::showAnswered(int spot) {
  for (int i = 1; i <= shownSpots_; ++i) {
    outline(*colourPatch(i), i == spot ? kMarkedOutline : kPlainOutline);
    realRegion(i)->setChecked(i == spot);
  }
  // A region answered from the keyboard is not under the mouse: its outline
  // shows all the same. The others' visibility is left to hovering.
  if (spot >= 1 && spot <= shownSpots_)
    colourPatch(spot)->show();
}

// The region's corner is mapped onto the form and then to the screen through the parent widget
// when there is one. Each pixel coordinate is multiplied by kTwipsPerPixel. A spot with no region
// uses the form's own origin.
std::pair<int, int> NHOTS1Frm::spotPoint(int spot) const {
  const QWidget* region = spot >= 1 && realRegions_->exists(spot) ? realRegion(spot) : nullptr;
  const QPoint onForm = region ? region->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
  const QWidget* host = parentWidget();
  const QPoint at = host ? host->mapToGlobal(onForm) : mapToGlobal(onForm);
  return {at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel};
}

void NHOTS1Frm::screenGone() { shown_.forget(); }

// Nothing happens with no screen or when isReceiver is false. Only the first min(shownSpots_,
// size) flags are applied, so a short list from the screen leaves the later patches as they were.
void NHOTS1Frm::hovered(bool overRegion) {
  if (!shown_ || !isReceiver())
    return;
  const std::vector<bool> shown = shown_->outlinesShown(overRegion);
  for (int i = 1; i <= std::min(shownSpots_, int(shown.size())); ++i)
    colourPatch(i)->setVisible(shown[std::size_t(i - 1)]);
}

// The form's own enter and move events count as being away from any region.
bool NHOTS1Frm::event(QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
    hovered(false);
  return ScreenForm::event(event);
}

// Only the click regions count as being over a region; placed texts and other watched objects
// count as elsewhere.
bool NHOTS1Frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
    hovered(watched->objectName() == QStringLiteral("ARealRegion"));
  return ScreenForm::eventFilter(watched, event);
}

// --- the editor

void NHOTS1Frm::buildEditor() {
  // The panel fills the form less 8 pixels each way.
  QGroupBox* panel = editingPanel();
  panel->resize(width() - 8, height() - 8);
  auto* layout = new QVBoxLayout(panel);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  description_ = new QLineEdit(panel);
  description_->setObjectName("InputDescription");
  form->addRow(toQt("Description"), description_);
  combo_ = new QComboBox(panel);
  combo_->setObjectName("HotsCombo");
  combo_->addItem(toQt("Add another hot spot"));
  // No entry starts out chosen, so the spot frame stays disabled until the user picks one.
  combo_->setCurrentIndex(-1);
  form->addRow(toQt("Hot spots"), combo_);

  spotFrame_ = new QGroupBox(toQt("Current Hot Spot"), panel);
  spotFrame_->setObjectName("CurrentHotSpot");
  spotFrame_->setEnabled(false);
  auto* spotForm = new QFormLayout(spotFrame_);
  feedbackBox_ = new QPlainTextEdit(spotFrame_);
  feedbackBox_->setObjectName("SpotFeedback");
  feedbackBox_->setTabChangesFocus(true);
  spotForm->addRow(toQt("Feedback"), feedbackBox_);
  scoreBox_ = new QLineEdit(toQt("0"), spotFrame_);
  scoreBox_->setObjectName("SpotScore");
  scoreBox_->setMaxLength(4);
  spotForm->addRow(toQt("Score"), scoreBox_);
  deleteButton_ = new QPushButton(toQt("Delete Hot Spot"), spotFrame_);
  clickOnKeys(*deleteButton_, [this] { deleteButton_->click(); });
  deleteButton_->setObjectName("DeleteHotSpot");
  deleteButton_->setEnabled(false);
  spotForm->addRow(QString(), deleteButton_);
  layout->addWidget(spotFrame_);
  layout->addStretch();

  connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (NHotSpot1* s = editedScreen())
      s->setDescription(fromQt(text));
  });
  // Cutting the text calls setPlainText, which fires textChanged again, and that second pass
  // stores the text. Example: pasting 300 characters keeps the first 255.
  connect(feedbackBox_, &QPlainTextEdit::textChanged, this, [this] {
    // At most 255 characters, as the record holds.
    const QString text = feedbackBox_->toPlainText();
    if (text.size() > kTextWidth) {
      feedbackBox_->setPlainText(text.left(kTextWidth));
      return;
    }
    NHotSpot1* s = editedScreen();
    // Entry 0 is the "add" entry, so any index above 0 is also the spot's number.
    if (s && combo_->currentIndex() > 0) {
      s->setCurrentSpot(combo_->currentIndex());
      s->setSpotFeedback(fromQt(text));
    }
  });
  connect(scoreBox_, &QLineEdit::textEdited, this, [this] {
    applyScoreBox(*scoreBox_);
    NHotSpot1* s = editedScreen();
    if (s && combo_->currentIndex() > 0) {
      s->setCurrentSpot(combo_->currentIndex());
      s->setSpotScore(fromQt(scoreBox_->text()));
    }
  });
  connect(combo_, &QComboBox::activated, this, [this](int index) { chooseComboEntry(index); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteSpotClicked(); });
  // The controls are filled again each time the panel is shown.
  onShown(*panel, [this] { fillEditingControls(); });
}

NHotSpot1* NHOTS1Frm::editedScreen() const {
  return attached() ? dynamic_cast<NHotSpot1*>(attachedNode()) : nullptr;
}

void NHOTS1Frm::fillEditingControls() {
  NHotSpot1* s = editedScreen();
  if (!s)
    return;
  description_->setText(toQt(s->description()));
  // Every entry except the "add" entry at 0 is removed before the spots are listed again.
  while (combo_->count() > 1)
    combo_->removeItem(combo_->count() - 1);
  for (int n = 1; n <= s->spotCount(); ++n)
    combo_->addItem(toQt("Hot spot " + std::to_string(n)));
  combo_->setCurrentIndex(-1);
  spotFrame_->setEnabled(false);
  deleteButton_->setEnabled(false);
}

// Adding a spot appends an entry first; the number makeSpot returns must equal that entry's index.
// Example: with 3 spots the entries are 0 to 3, so the new entry is 4 and makeSpot should return
// 4.
void NHOTS1Frm::chooseComboEntry(int index) {
  NHotSpot1* s = editedScreen();
  if (!s || index < 0 || index >= combo_->count())
    return;
  spotFrame_->setEnabled(true);
  if (index == 0) {
    combo_->addItem(toQt("New Hot Spot (" + editorTimeText() + ")"));
    if (s->makeSpot() != combo_->count() - 1)
      msgBox("Internal consistency failure in hot spot maker.\rThis file may become, or may have "
             "become damaged.");
    index = combo_->count() - 1;
  }
  combo_->setCurrentIndex(index);
  s->setCurrentSpot(index);
  {
    // The signals are blocked so loading the spot's feedback does not fire the textChanged handler
    // and write it straight back.
    const QSignalBlocker quiet(feedbackBox_);
    feedbackBox_->setPlainText(toQt(s->spotFeedback()));
  }
  // setText does not emit textEdited, so the score handler stays quiet without a blocker.
  scoreBox_->setText(toQt(s->spotScore()));
  applyScoreBox(*scoreBox_);
  // Delete is enabled only when the screen has more than one spot, so at least one always remains.
  deleteButton_->setEnabled(s->spotCount() > 1);
}

void NHOTS1Frm::deleteSpotClicked() {
  NHotSpot1* s = editedScreen();
  if (!s)
    return;
  if (msgBox("Really delete this hot spot?\rYou cannot undo this operation.", Buttons::YesNo,
             Icon::Exclamation) != Answer::Yes)
    return;
  // An entry is removed only for a real spot, never for the "add" entry; the screen is then
  // pointed at that same index and its spot killed.
  const int index = combo_->currentIndex();
  if (index > 0)
    combo_->removeItem(index);
  s->setCurrentSpot(index);
  s->killSpot();
  combo_->setCurrentIndex(-1);
  spotFrame_->setEnabled(false);
  deleteButton_->setEnabled(false);
  {
    // The signals are blocked so clearing the box writes no empty feedback into any spot.
    const QSignalBlocker quiet(feedbackBox_);
    feedbackBox_->clear();
  }
  scoreBox_->setText(toQt("0"));
  applyScoreBox(*scoreBox_);
}

} // namespace qz
