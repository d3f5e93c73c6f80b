#pragma once

#include "model/core/ChoiceScreen.h"
#include "model/ui/ClickableLabel.h"
#include "model/ui/ControlArray.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Messages.h"

#include <QPixmap>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qz {

// What the multiple-choice and multiple-response forms share: the question
// and a button and a text per choice laid out as the screen decides, the
// layout view's region box, and the editor of the question and its choices.
// A kind's form adds what only it shows and forwards its clicks.
class ChoiceForm : public ScreenForm {
  Q_OBJECT
public:
  ~ChoiceForm() override;

  // The display controls. Choice d (from 1) has a button picture and a text,
  // made on first use; the layout view shows the region box instead.
  QLabel* questionLabel() const { return (*question_)(0); }
  QLabel* regionBox() const { return (*region_)(0); }
  ClickableLabel* choiceButton(int d) const { return (*buttons_)(d); }
  ClickableLabel* choiceText(int d) const { return (*options_)(d); }
  bool choiceRowExists(int d) const { return d >= 1 && buttons_->exists(d); }
  // The highest choice whose controls have been made.
  int choiceRowsMade() const { return options_->upperBound(); }
  // The number of choices shown.
  int shownChoices() const { return shownRows_; }
  // The picture of a plain choice button.
  const QPixmap& plainPicture() const { return plain_; }
  // The button of the top row shown; none without rows.
  QWidget* firstControl() const override;
  bool showsSelected(int choice);

  // The editing controls of "Content and marking".
  QLineEdit* inputDescription() const { return description_; }
  QLineEdit* questionBox() const { return questionBox_; }
  QComboBox* choiceCombo() const { return combo_; }
  QGroupBox* currentChoiceFrame() const { return choiceFrame_; }
  QLineEdit* choiceAnswer() const { return answerBox_; }
  QLineEdit* choiceFeedback() const { return feedbackBox_; }
  QLineEdit* choiceScore() const { return scoreBox_; }
  QPushButton* deleteChoice() const { return deleteButton_; }
  QPushButton* textStyleButton() const { return textStyleButton_; }
  // Fills the editing controls from the attached screen (when the panel shows).
  virtual void fillEditingControls();
  // A click on an entry of choiceCombo (0 adds a choice).
  void chooseComboEntry(int index);
  void deleteChoiceClicked();

protected:
  // What differs between the kinds' forms.
  struct Style {
    std::string regionCaption; // the layout view's box
    std::string loadingLog;    // "Loading controls for NMULTI " + d
    bool fontLogNamesStyle;    // "Applying font " + the style, or "Applying font"
    bool positionLog;          // "Setting position B"
    int buttonRaise;           // a button stands this far above its text
    Icon makerFailureIcon;     // "Internal consistency failure in choice maker."
    bool oneAnswer;            // one choice is the answer (radio buttons), or any number
    // What a row is called ("Answer"): a button is named by its choice's
    // text, and its description says which row of how many it is ("Answer 2
    // of 4"); a row without a text of its own is named by its number.
    std::string rowNoun;
  };
  ChoiceForm(const QString& formName, std::string nodeClass, const std::string& createdText,
             Style style, QPixmap selected, QPixmap plain);

  void showRegion(const ChoiceScreen& screen);
  // Lays the question and the rows out as the screen decided.
  void layOut(const ChoiceLayout& layout);
  void setButtonPicture(ClickableLabel& button, bool selected);
  // The screen point of a control, in twips: a stage shows its screen at the
  // top left of its client area, but lays it out (and shows the review
  // feedback) while the form is still parked below the view.
  std::pair<int, int> twipsPoint(const QWidget* control) const;
  ChoiceScreen* editedScreen() const;
  // The rows of the editor's "Content and marking" form and its choice frame.
  QFormLayout* editorRows() const { return editorRows_; }
  QFormLayout* choiceRows() const { return choiceRows_; }

  // A click on choice d's button or text.
  virtual void rowClicked(int d) = 0;
  // A click on choice d's text alone.
  virtual void rowTextClicked(int d) { rowClicked(d); }
  // Choice d's controls have just been made.
  virtual void rowMade(int) {}
  // Choice d has been placed at the i-th row (from 1) and shown.
  virtual void rowShown(int /*d*/, int /*i*/, const ChoiceRow&) {}
  // The rows from `first` on are not part of this showing.
  virtual void hideRowsFrom(int) {}

private:
  void buildEditor();

  Style style_;
  std::unique_ptr<ControlArray<QLabel>> question_;
  std::unique_ptr<ControlArray<ClickableLabel>> buttons_;
  std::unique_ptr<ControlArray<ClickableLabel>> options_;
  std::unique_ptr<ControlArray<QLabel>> region_;
  QLabel* selectedPic_ = nullptr; // the hidden picture of a selected button
  QPixmap selected_;
  QPixmap plain_;
  int shownRows_ = 0;
  ClickableLabel* firstShown_ = nullptr;

  QFormLayout* editorRows_ = nullptr;
  QFormLayout* choiceRows_ = nullptr;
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

// The time as "hh:mm:ss", for the names of new choices and spots.
std::string editorTimeText();
// Calls `on` whenever the watched widget is shown.
void onShown(QWidget& watched, std::function<void()> on);

} // namespace qz
