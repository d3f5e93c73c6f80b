#pragma once

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace qz {

class QFile;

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
  static bool Really(const QFile& test, const std::string& who);

  // Label1(0) the test's name, (1) the learner, (2) whom the test is for,
  // (3) the test's parameters.
  QLabel* Label1(int i) const { return values_[std::size_t(i)]; }
  // Command(0) "OK", Command(1) "Cancel".
  QPushButton* Command(int i) const { return i == 0 ? ok_ : cancel_; }
  bool Accepted = false;

  // Fills the labels (plain text; a CR breaks the line).
  void fill(const QFile& test, const std::string& who);

private:
  std::array<QLabel*, 4> values_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

} // namespace qz
