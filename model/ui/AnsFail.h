#pragma once

#include "model/core/AnswerFileSave.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qz {

// "Trouble connecting to answer file": when the answer file cannot be used,
// the learner names another file for the answers, or chooses to go on
// without storing them. Opened by the learner's answer saving through the
// host the player panel gives it (receiver/core/LearnerAnswers.h).
class AnsFail final : public QDialog {
  Q_OBJECT
public:
  explicit AnsFail(QWidget* parent = nullptr);

  // Shows the dialog modally with the question's path proposed (its failed
  // path stays no choice) and its reason added to its text; the chosen path,
  // or empty when the learner chose "No answer file". The mouse pointer is
  // the normal one meanwhile.
  static std::string getNewAns(const LocationQuestion& question);

  QLineEdit* guessField() const { return guessField_; }
  QPushButton* useFileButton() const { return useButton_; }
  QPushButton* noAnswerFileButton() const { return noneButton_; }
  QLabel* label() const { return label_; }
  const std::string& chosen() const { return chosen_; }

  // Escape and closing the window count as "No answer file".
  void reject() override;

private:
  void prepare(const LocationQuestion& question);
  void guessChanged();
  void useThisFile();
  void noAnswerFile();

  QLineEdit* guessField_;
  QPushButton* useButton_;
  QPushButton* noneButton_;
  QLabel* label_;
  QLabel* icon_;
  std::string failedPath_;
  std::string chosen_;
};

} // namespace qz
