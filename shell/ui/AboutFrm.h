#pragma once

#include <QDialog>

#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qz {

// The about box, which is also both programs' splash. Loading it builds the
// screen and resource type tables. In the Receiver the splash timer closes it
// after five seconds; in the Publisher it waits for OK. Typing the access word
// on the OK button turns it into "Debug", which opens the supported types and
// the command line; Enter forgets what was typed (and presses the button).
class AboutFrm final : public QDialog {
  Q_OBJECT
public:
  static constexpr int kSplashIntervalMs = 5000;

  explicit AboutFrm(QWidget* parent = nullptr);

  QLabel* versionLabel() const { return versionLabel_; }
  QPushButton* okButton() const { return okButton_; }     // "OK" or "Debug"
  QPushButton* moreButton() const { return moreButton_; } // "More" or "Less"
  QGroupBox* creditsPanel() const { return creditsPanel_; }
  QGroupBox* typesPanel() const { return typesPanel_; }
  QPlainTextEdit* debugText() const { return debugText_; }
  QTimer* splashTimer() const { return splashTimer_; }
  // Which of the four pictures show: 0 and 2 in full colour, 1 and 3 on
  // displays of 16 colours or fewer.
  std::array<bool, 4> picturesShown() const;

public slots:
  void splashTick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void load();
  void fillTexts();
  void fillTypesPanel();
  void okClicked();
  void moreClicked();
  void noteMaximised();

  std::array<QLabel*, 4> pictures_{};
  QLabel* versionLabel_;
  QLabel* addressLabel_;
  QLabel* contactLabel_;
  QLabel* legalLabel_;
  QLabel* rolesLabel_;
  QLabel* namesLabel_;
  QLabel* testersLabel_;
  QGroupBox* creditsPanel_;
  QGroupBox* typesPanel_;
  QPlainTextEdit* debugText_;
  QPushButton* okButton_;
  QPushButton* moreButton_;
  QTimer* splashTimer_;
  std::string typed_;
  bool debugOffered_ = false; // the access word was typed: OK reads "Debug"
  bool creditsShown_ = false;
};

} // namespace qz
