#pragma once

#include "model/core/NMultipleResponse.h"
#include "model/ui/ChoiceForm.h"
#include "model/ui/ShownScreen.h"

#include <QPixmap>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qz {

// The multiple-response screen's form: the multiple-choice layout with a
// check-box picture per response, the review's right and wrong marks (a
// click explains the mark) and, in the editor, the marking scheme and the
// overall score in place of the choices' feedback.
class NMULTRFrm final : public ChoiceForm, public ResponseView {
  Q_OBJECT
public:
  NMULTRFrm();
  ~NMULTRFrm() override;

  void showNode(Node& node, bool live) override;

  void showSelected(int response, bool selected) override;
  void screenGone() override;

  // The review's marks of response d (made with its row).
  ClickableLabel* wasCorrect(int d) const { return (*correct_)(d); }
  ClickableLabel* wasIncorrect(int d) const { return (*incorrect_)(d); }
  NMultipleResponse* shownScreen() const { return shown_.get(); }

  QComboBox* schemeCombo() const { return schemeCombo_; }
  QLineEdit* overallScore() const { return overallBox_; }
  QLabel* overallScoreLabel() const { return overallLabel_; }
  void fillEditingControls() override;
  // A click on an entry of the scheme list.
  void chooseScheme(int index);

protected:
  void rowClicked(int response) override;
  // A response's text toggles it as its button does, without the button's log line.
  void rowTextClicked(int response) override;
  void rowMade(int d) override;
  QWidget* rowShown(int d, int i, const ChoiceRow& row) override;
  void hideRowsFrom(int first) override;

private:
  void buildSchemeEditor();
  void markClicked(bool right, int d);
  NMultipleResponse* editedResponses() const;

  std::unique_ptr<ControlArray<ClickableLabel>> correct_;
  std::unique_ptr<ControlArray<ClickableLabel>> incorrect_;
  QLabel* unselectedPic_ = nullptr;
  ShownScreen<NMultipleResponse> shown_;

  QComboBox* schemeCombo_ = nullptr;
  QLineEdit* overallBox_ = nullptr;
  QLabel* overallLabel_ = nullptr;
};

// The pictures of a response's button: a box, ticked when selected (20 by 20).
QPixmap responseButtonPicture(bool selected);
// The review's marks: a tick for right, a cross for wrong (16 by 16).
QPixmap reviewMarkPicture(bool right);

} // namespace qz
