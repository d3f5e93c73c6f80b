#pragma once

#include "model/ui/ScreenForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qz {

class NUserAlert;

// The user alert's form: the stage shows the alert's placed items on it and,
// in the designer, its editor sets the time and whether a click ends it. A
// mouse button pressed on the form or on one of its texts (or Space or Return
// while it has the focus) is a click on the alert; the alert decides whether
// it ends, and its end runs once the event has returned.
class NALERTFrm final : public ScreenForm {
  Q_OBJECT
public:
  NALERTFrm();
  ~NALERTFrm() override;

  void showNode(Node& node, bool live) override;

  // A click on the alert shown now.
  void alertClicked();

  // The editing controls of "Content and marking".
  QLineEdit* inputDescription() const { return description_; }
  QComboBox* timeCombo() const { return time_; }
  QCheckBox* closeCheck() const { return close_; }

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  NUserAlert* editedAlert() const;
  void timeChanged(const QString& text);

  NUserAlert* shown_ = nullptr;
  std::weak_ptr<const int> shownLife_;
  QLineEdit* description_ = nullptr;
  QComboBox* time_ = nullptr;
  QCheckBox* close_ = nullptr;
  bool judging_ = false;
};

} // namespace qz
