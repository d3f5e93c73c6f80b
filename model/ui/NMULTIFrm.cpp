/*
 * Draws the radio-style choice buttons and shows a multiple-choice screen on the shared
 * ChoiceForm, keeping track of which choice is picked. Clicks on a row go to the screen, which
 * calls back showChosen; choicePoint gives the screen a button's position for review feedback.
 */
#include "model/ui/NMULTIFrm.h"

#include <QPainter>

namespace qz {

QPixmap choiceButtonPicture(bool selected) {
  // The button stands 4 pixels above its text; the disc sits level with the
  // text's first line.
  QPixmap pixmap(20, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The same colour is used for the ring and, when selected, for the inner dot.
  const QColor ring = selected ? QColor(0x1f, 0x5f, 0xae) : QColor(0x76, 0x76, 0x76);
  p.setPen(QPen(ring, 1.5));
  p.setBrush(Qt::white);
  // A 16-pixel disc set 4 pixels down in the 24-high picture; the 8-pixel dot is centred on it at
  // (10, 12).
  p.drawEllipse(QRectF(2, 4, 16, 16));
  if (selected) {
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(QRectF(6, 8, 8, 8));
  }
  return pixmap;
}

NMULTIFrm::NMULTIFrm()
    : ChoiceForm("NMULTIFrm", "NMultipleChoice", "NMULTIFrm initialize",
                 Style{"Region in which to show the multiple choice question",
                       "Loading controls for NMULTI ", true, true, 4, Icon::None, true, "Answer"},
                 choiceButtonPicture(true), choiceButtonPicture(false)) {}

NMULTIFrm::~NMULTIFrm() = default;

void NMULTIFrm::showNode(Node& node, bool live) {
  auto* screen = dynamic_cast<NMultipleChoice*>(&node);
  if (!screen)
    return;
  // The layout view shows only the region box and does not attach the screen.
  if (!live) {
    showRegion(*screen);
    return;
  }
  shown_.attach(*screen, this);
  const ChoiceLayout layout = screen->liveLayout();
  // Reset first; if several rows are marked chosen, the last one wins.
  chosen_ = 0;
  for (const ChoiceRow& row : layout.rows)
    if (row.chosen)
      chosen_ = row.choice;
  layOut(layout);
  // A non-zero reviewFeedback names the choice whose feedback the screen shows beside its button.
  if (layout.reviewFeedback) {
    const auto [x, y] = choicePoint(layout.reviewFeedback);
    screen->feedback(x, y);
  }
}

void NMULTIFrm::rowClicked(int choice) {
  if (shown_)
    shown_->click(choice);
}

void NMULTIFrm::showChosen(int choice) {
  for (int i = 1; i <= shownChoices(); ++i)
    setButtonPicture(*choiceButton(i), i == choice);
  // Example: with 5 choices shown, showChosen(7) clears every button and sets chosen_ to 0.
  chosen_ = choice >= 1 && choice <= shownChoices() ? choice : 0;
}

std::pair<int, int> NMULTIFrm::choicePoint(int choice) const {
  return twipsPoint(choiceRowExists(choice) ? choiceButton(choice) : nullptr);
}

void NMULTIFrm::screenGone() { shown_.forget(); }

} // namespace qz
