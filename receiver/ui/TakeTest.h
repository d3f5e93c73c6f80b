#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace qz {

class QuestionSet;

// "Really Take Test?": before the logon record is written, the learner sees
// the test's name, their own name, whom the test is for and its parameters
// (time, map, tries, skipping, sequence, feedback, recording), and chooses OK
// or Cancel. Cancel is the default: Escape and Enter both cancel unless OK has
// the focus.
class TakeTest final : public QDialog {
  Q_OBJECT
public:
  explicit TakeTest(QWidget* parent = nullptr);
  ~TakeTest() override;

  // Shows the dialog modally for the test and the learner's name; true after
  // OK. In the Publisher it shows nothing and gives false.
  static bool really(const QuestionSet& test, const std::string& who);

  QLabel* testNameLabel() const { return testName_; }
  QLabel* whoLabel() const { return who_; }
  QLabel* testForLabel() const { return testFor_; }
  // Inside "Test parameters".
  QLabel* parametersLabel() const { return parameters_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  bool accepted = false;

  // Fills the labels (plain text; a CR breaks the line).
  void fill(const QuestionSet& test, const std::string& who);

private:
  QLabel* testName_ = nullptr;
  QLabel* who_ = nullptr;
  QLabel* testFor_ = nullptr;
  QLabel* parameters_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

} // namespace qz
