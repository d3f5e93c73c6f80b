#pragma once

#include "model/core/NMultipleChoice.h"
#include "model/ui/ChoiceForm.h"
#include "model/ui/ShownScreen.h"

#include <QPixmap>

namespace qz {

// The multiple-choice screen's form: the face the stage shows (the question,
// a button and a text per choice, laid out as the screen decides) and, in the
// designer, its editor. Clicks on a choice's button or text go to the screen,
// which decides whether they count.
class NMULTIFrm final : public ChoiceForm, public ChoiceView {
  Q_OBJECT
public:
  NMULTIFrm();
  ~NMULTIFrm() override;

  // live False: the region box of the layout view; True: the learner's view.
  void showNode(Node& node, bool live) override;

  void showChosen(int choice) override;
  std::pair<int, int> choicePoint(int choice) const override;
  void screenGone() override;

  // The learner's chosen choice (0: none).
  int chosenChoice() const { return chosen_; }
  // The screen shown to the learner now (nullptr before the first showing).
  NMultipleChoice* shownScreen() const { return shown_.get(); }

protected:
  void rowClicked(int choice) override;

private:
  ShownScreen<NMultipleChoice> shown_;
  int chosen_ = 0;
};

// The pictures of a choice button, drawn here (20 by 24 pixels).
QPixmap choiceButtonPicture(bool selected);

} // namespace qz
