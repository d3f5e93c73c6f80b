#pragma once

#include "model/core/NHotSpot1.h"
#include "model/ui/ClickableLabel.h"
#include "model/ui/ControlArray.h"
#include "model/ui/ScreenForm.h"
#include "model/ui/ShapeControl.h"
#include "model/ui/ShownScreen.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qz {

// The hot-spot screen's form: transparent click regions over the screen's
// pictures with an outline per spot for the learner, labelled spot boxes in
// the layout view and, in the designer, the editor of the spots. Clicks and
// hovering go to the screen, which decides what counts and what shows.
class NHOTS1Frm final : public ScreenForm, public SpotView {
  Q_OBJECT
public:
  NHOTS1Frm();
  ~NHOTS1Frm() override;

  void showNode(Node& node, bool live) override;

  void showAnswered(int spot) override;
  std::pair<int, int> spotPoint(int spot) const override;
  void screenGone() override;

  // Spot i (from 1): its click region and outline (live view), its box
  // (layout view); made on first use.
  ClickableLabel* realRegion(int i) const { return (*realRegions_)(i); }
  ShapeControl* colourPatch(int i) const { return (*patches_)(i); }
  QLabel* regionBox(int i) const { return (*regions_)(i); }
  NHotSpot1* shownScreen() const { return shown_.get(); }
  // The learner's mouse is over a click region, or elsewhere on the screen.
  void hovered(bool overRegion);

  // The editing controls of "Content and marking".
  QLineEdit* inputDescription() const { return description_; }
  QComboBox* hotsCombo() const { return combo_; }
  QGroupBox* currentSpotFrame() const { return spotFrame_; }
  QPlainTextEdit* spotFeedback() const { return feedbackBox_; }
  QLineEdit* spotScore() const { return scoreBox_; }
  QPushButton* deleteSpot() const { return deleteButton_; }
  void fillEditingControls();
  // A click on an entry of hotsCombo (0 adds a spot).
  void chooseComboEntry(int index);
  void deleteSpotClicked();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void regionClicked(int spot);
  void outline(ShapeControl& patch, const SpotOutline& look);
  NHotSpot1* editedScreen() const;
  void buildEditor();

  std::unique_ptr<ControlArray<ClickableLabel>> realRegions_;
  std::unique_ptr<ControlArray<ShapeControl>> patches_;
  std::unique_ptr<ControlArray<QLabel>> regions_;
  ShownScreen<NHotSpot1> shown_;
  int shownSpots_ = 0;

  QLineEdit* description_ = nullptr;
  QComboBox* combo_ = nullptr;
  QGroupBox* spotFrame_ = nullptr;
  QPlainTextEdit* feedbackBox_ = nullptr;
  QLineEdit* scoreBox_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
};

} // namespace qz
