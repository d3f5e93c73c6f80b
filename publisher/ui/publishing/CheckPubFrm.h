#pragma once

#include "publisher/core/publishing/PublishConfirmation.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace qz {

// "Really publish?": reminds the user of naming, settings and answer
// recording before a test is published. Its answer is OK only when "&OK" was
// pressed; OK with "Don't show this dialog again today" ticked silences it for
// the rest of the day.
class CheckPubFrm final : public QDialog {
  Q_OBJECT
public:
  explicit CheckPubFrm(const PublishConfirmation& texts, QWidget* parent = nullptr);

  // Shows the confirmation modally (through qz::runModal); true for OK.
  static bool areYouSure(const PublishConfirmation& texts, QWidget* parent = nullptr);
  // How it was closed so far: the close box until a button is pressed.
  ConfirmationClose closedBy() const { return closedBy_; }

  QLabel* promptLabel() const { return prompt_; }
  QTabWidget* tabs() const { return tabs_; }
  QLabel* tabLabel(int tab) const;
  QCheckBox* silenceCheck() const { return silence_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

private:
  ConfirmationClose closedBy_ = ConfirmationClose::CloseBox;
  QLabel* prompt_ = nullptr;
  QLabel* introduction_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QCheckBox* silence_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

} // namespace qz
