#pragma once

#include <QLabel>
#include <QWidget>

#include <string>

namespace qz {

// The feedback pop-up: a small tool window that shows a feedback text beside
// the point of the screen the learner chose, and goes at the learner's next
// click (anywhere, without taking that click from where it lands), at a key
// pressed while it has the focus, or when it loses the focus.
class FeedbackFrm final : public QWidget {
  Q_OBJECT
public:
  // The pop-up while it is loaded; load() makes one when there is none.
  static FeedbackFrm* loaded();
  static FeedbackFrm& load();
  // Closes and releases the pop-up (nothing when none is loaded).
  static void unload();
  // Say on the loaded pop-up (loaded first when the text is not empty).
  static void present(const std::string& text, int xTwips, int yTwips);

  // Shows the text beside the screen point (twips). A text whose first
  // character is NUL, or that is blank, unloads the pop-up instead. The text
  // wraps at a fixed width; the window grows or shrinks with it and keeps its
  // note below it; it stays on the screen vertically.
  void say(const std::string& text, int xTwips, int yTwips);

  QLabel* feedback() const { return feedback_; }
  // "Your next click or key press will remove this feedback", under the text.
  QLabel* dismissNote() const { return note_; }

public slots:
  // The window lost the focus, or the learner clicked: the pop-up goes.
  void dismiss();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit FeedbackFrm(QWidget* parent);
  ~FeedbackFrm() override;

  QLabel* feedback_;
  QLabel* note_;
  bool active_ = false;
  bool leaving_ = false;
};

} // namespace qz
