#pragma once

#include "platform/net/TcpSocket.h"
#include "stage/core/PerformanceReport.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qz {

// "Test performance": the score of a finished test, its success rate and the
// lowest possible score, with Print (the learner's summary page), Submit (the
// analysis record to the analysis server) and, once the server has answered,
// its analysis to save, copy or follow to a web page. Opened modally at the
// end of a test that shows the performance, and again by the results button.
class FinalFrm final : public QDialog {
  Q_OBJECT
public:
  explicit FinalFrm(QWidget* parent = nullptr);
  ~FinalFrm() override;

  // Fills the window from the finished test, the whole minutes of the time
  // limit left when it ended and the answers that could not be stored;
  // learnerName goes on the printed summary.
  void ShowPerformance(const QFile& test, std::int16_t minutesLeft,
                       const std::vector<UnsavedAnswer>& unsaved, const std::string& learnerName);
  // ShowPerformance, then the window modally; true when it was closed by an OK.
  static bool showModal(const QFile& test, std::int16_t minutesLeft,
                        const std::vector<UnsavedAnswer>& unsaved, const std::string& learnerName);

  // Label(0) score, (1) lowest score, (2) success rate, (4) the advice text.
  QLabel* Label(int i) const;
  // The answers that could not be stored (hidden when there are none).
  QLabel* UnsavedLabel() const { return unsavedLabel_; }
  // Command(0) "&Submit", (1) "&Save", (2) "&Copy", (3) "&Web page", (4) the
  // further analysis' "OK", (5) "OK", (6) "&Print".
  QPushButton* Command(int i) const { return commands_[std::size_t(i)]; }
  // Frame(0) "Overall performance", (1) "Further analysis".
  QGroupBox* Frame(int i) const { return frames_[std::size_t(i)]; }
  QPlainTextEdit* Text1() const { return text1_; }
  TcpSocket& AnalSocket() { return analSocket_; }
  const PerformanceReport& report() const { return report_; }
  // The web page the analysis named ("&Web page"'s Tag).
  const std::string& webPageTag() const { return webPage_; }
  bool closedByOk() const { return closedByOk_; }

  void submit();
  void save();
  void copy();
  void openWebPage();
  void print();
  void ok();
  // Escape is the lower OK while it is usable.
  void reject() override;

  // How a web address is opened (the desktop's browser); tests install their own.
  using WebPageOpener = std::function<bool(const std::string& address)>;
  static WebPageOpener setWebPageOpener(WebPageOpener opener);

private:
  void placeButtons();

  std::array<QLabel*, 5> labels_{};
  QLabel* unsavedLabel_ = nullptr;
  QLabel* picture_ = nullptr;
  QWidget* lower_ = nullptr; // the advice and the button row
  std::array<QPushButton*, 7> commands_{};
  std::array<QGroupBox*, 2> frames_{};
  QPlainTextEdit* text1_ = nullptr;
  TcpSocket analSocket_;
  PerformanceReport report_;
  std::string learnerName_;
  std::string webPage_;
  bool closedByOk_ = false;
};

} // namespace qz
