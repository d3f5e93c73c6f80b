#pragma once

#include "model/core/NMultipleChoice.h"
#include "model/ui/ClickableLabel.h"
#include "model/ui/ControlArray.h"
#include "model/ui/ScreenForm.h"

#include <QPixmap>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qz {

// The multiple-choice screen's form: the face the stage shows (the question,
// a button and a text per choice, laid out as the screen decides) and, in the
// designer, its editor. Clicks on a choice's button or text go to the screen,
// which decides whether they count.
class NMULTIFrm final : public ScreenForm, public ChoiceView {
  Q_OBJECT
public:
  NMULTIFrm();
  ~NMULTIFrm() override;

  // live False: the region box of the layout view; True: the learner's view.
  void showNode(Node& node, bool live) override;

  void showChosen(int choice) override;
  std::pair<int, int> choicePoint(int choice) const override;
  void screenGone() override;

  // The display controls. Choice d (from 1) has a button picture and a text,
  // made on first use; the layout view shows the region box instead.
  QLabel* questionLabel() const { return (*question_)(0); }
  QLabel* regionBox() const { return (*region_)(0); }
  ClickableLabel* choiceButton(int d) const { return (*buttons_)(d); }
  ClickableLabel* choiceText(int d) const { return (*options_)(d); }
  // The highest choice whose controls have been made.
  int choiceRowsMade() const { return options_->upperBound(); }
  // The number of choices shown, and the learner's chosen one (0: none).
  int shownChoices() const { return shownRows_; }
  int chosenChoice() const { return chosen_; }
  // The pictures of a chosen and of a plain choice button.
  const QPixmap& selectedPicture() const { return selected_; }
  const QPixmap& plainPicture() const { return plain_; }
  bool showsSelected(int choice);
  // The screen shown to the learner now (nullptr before the first showing).
  NMultipleChoice* shownScreen() const { return shown_; }

  // The editing controls of "Content and marking".
  QLineEdit* inputDescription() const { return description_; }
  QLineEdit* questionBox() const { return questionBox_; }
  QCheckBox* shuffleCheck() const { return shuffle_; }
  QComboBox* choiceCombo() const { return combo_; }
  QGroupBox* currentChoiceFrame() const { return choiceFrame_; }
  QLineEdit* choiceAnswer() const { return answerBox_; }
  QLineEdit* choiceFeedback() const { return feedbackBox_; }
  QLineEdit* choiceScore() const { return scoreBox_; }
  QPushButton* deleteChoice() const { return deleteButton_; }
  QPushButton* textStyleButton() const { return textStyleButton_; }
  // Fills the editing controls from the attached screen (when the panel shows).
  void fillEditingControls();
  // A click on an entry of choiceCombo (0 adds a choice).
  void chooseComboEntry(int index);
  void deleteChoiceClicked();

private:
  void showRegion(NMultipleChoice& screen);
  void showLive(NMultipleChoice& screen);
  void choiceClicked(int choice);
  void setButtonPicture(ClickableLabel& button, bool selected);
  NMultipleChoice* editedScreen() const;
  void buildEditor();

  std::unique_ptr<ControlArray<QLabel>> question_;
  std::unique_ptr<ControlArray<ClickableLabel>> buttons_;
  std::unique_ptr<ControlArray<ClickableLabel>> options_;
  std::unique_ptr<ControlArray<QLabel>> region_;
  QLabel* selectedPic_ = nullptr; // the hidden picture of a chosen button
  QPixmap selected_;
  QPixmap plain_;
  NMultipleChoice* shown_ = nullptr;
  int shownRows_ = 0;
  int chosen_ = 0;

  QLineEdit* description_ = nullptr;
  QLineEdit* questionBox_ = nullptr;
  QCheckBox* shuffle_ = nullptr;
  QComboBox* combo_ = nullptr;
  QGroupBox* choiceFrame_ = nullptr;
  QLineEdit* answerBox_ = nullptr;
  QLineEdit* feedbackBox_ = nullptr;
  QLineEdit* scoreBox_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* textStyleButton_ = nullptr;
};

// The pictures of a choice button, drawn here (20 by 24 pixels).
QPixmap choiceButtonPicture(bool selected);

} // namespace qz
