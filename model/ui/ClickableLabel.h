#pragma once

#include <QLabel>
#include <QPointer>

namespace qz {

// A label that acts as a button, as the screen forms' answer buttons and
// choice texts and the player panel's picture buttons do: a left click (press
// and release inside it) reports clicked(), and so does Space, Return or Enter
// while it has the keyboard focus. Tab reaches it (a mouse click leaves the
// focus where it was), and a ring shows while it has the focus. Assistive
// technology sees a button, or a radio button when it is checkable, with its
// accessible name (its text when it has none).
//
// The checkable labels of one form that take the focus are the answers of a
// screen: the arrow keys move the focus from one to the next (or back) in
// the Tab order, round from the last to the first, as in a radio group, Home
// and End to the first and the last, and none chooses; Space or Return
// answers the one with the focus.
class ClickableLabel final : public QLabel {
  Q_OBJECT
public:
  explicit ClickableLabel(QWidget* parent = nullptr);

  // A checkable label stands for one of several answers; checked is the chosen one.
  bool isCheckable() const { return checkable_; }
  void setCheckable(bool checkable);
  bool isChecked() const { return checked_; }
  void setChecked(bool checked);
  // A checkable label is one of several answers of which one is chosen (a
  // radio button, the default) or one of several that are each chosen or not
  // (a check box).
  bool oneOfMany() const { return oneOfMany_; }
  void setOneOfMany(bool oneOfMany) { oneOfMany_ = oneOfMany; }
  // A toggle is a checkable label that is no answer of a screen but a
  // button that stays pressed in or out (Bookmark): assistive technology
  // hears a check box, checked while it is pressed in, and the arrow keys
  // leave it alone.
  bool isToggle() const { return toggle_; }
  void setToggle(bool toggle);

  // A label that stands beside the control it names (a choice's text beside
  // its button): assistive technology hears it as that control's label, a
  // text rather than a second control, and the control as labelled by it.
  // It takes no focus of its own; a click on it still reports clicked().
  void setLabelFor(ClickableLabel* control);
  ClickableLabel* labelFor() const { return labelFor_; }
  ClickableLabel* labelledBy() const { return labelledBy_; }

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  bool isAnswerBeside(const QWidget* widget) const;
  ClickableLabel* nextAnswer(bool forward) const;
  ClickableLabel* endAnswer(bool last) const;

  bool pressed_ = false;
  bool checkable_ = false;
  bool checked_ = false;
  bool oneOfMany_ = true;
  bool toggle_ = false;
  QPointer<ClickableLabel> labelFor_;
  QPointer<ClickableLabel> labelledBy_;
};

} // namespace qz
