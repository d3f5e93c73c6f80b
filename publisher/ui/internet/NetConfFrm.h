#pragma once

#include "publisher/core/PublisherSettings.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qz {

// "Internet Configuration": who may connect to the question server, anyone
// or only the addresses in a range, kept in the settings IPCare, IPFrom and
// IPTo. Shown modally; "OK" changes the settings it was given.
class NetConfFrm final : public QDialog {
  Q_OBJECT
public:
  // localAddress is this computer's, for "All Local".
  NetConfFrm(PublisherSettings& settings, std::string localAddress, QWidget* parent = nullptr);

  QRadioButton* serverOption(int i) const { return options_.at(std::size_t(i)); }
  QLineEdit* ipText(int i) const { return boxes_.at(std::size_t(i)); }
  QPushButton* command(int i) const { return commands_.at(std::size_t(i)); }
  QLabel* explanation() const { return explanation_; }

  // Height of the window without and with the explanation (2580 and 4440 twips).
  static constexpr int kShortHeight = 172;
  static constexpr int kTallHeight = 296;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void boxChanged(int box);
  void boxLeft(int box);
  void okClicked();
  void allLocal();
  void explain();

  PublisherSettings& settings_;
  std::string localAddress_;
  std::array<QRadioButton*, 2> options_{};
  std::array<QLineEdit*, 8> boxes_{};
  std::array<QPushButton*, 4> commands_{};
  QLabel* explanation_ = nullptr;
};

} // namespace qz
