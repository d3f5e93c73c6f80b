#pragma once

#include "platform/net/TcpSocket.h"
#include "stage/core/PerformanceReport.h"

#include <QDialog>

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
  void showPerformance(const QuestionSet& test, std::int16_t minutesLeft,
                       const std::vector<UnsavedAnswer>& unsaved, const std::string& learnerName);
  // showPerformance, then the window modally; true when it was closed by an OK.
  static bool showModal(const QuestionSet& test, std::int16_t minutesLeft,
                        const std::vector<UnsavedAnswer>& unsaved, const std::string& learnerName);

  // The score, the lowest possible score, the success rate and the advice.
  QLabel* scoreLabel() const { return score_; }
  QLabel* lowestLabel() const { return lowest_; }
  QLabel* rateLabel() const { return rate_; }
  // The answers that could not be stored (hidden when there are none).
  QLabel* unsavedLabel() const { return unsavedLabel_; }
  QPushButton* submitButton() const { return submit_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* okButton() const { return ok_; }
  // "Further analysis": its text, "&Save", "&Copy", "&Web page" and its "OK".
  QGroupBox* analysisFrame() const { return analysisFrame_; }
  QPlainTextEdit* analysisText() const { return analysisText_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* webPageButton() const { return webPageButton_; }
  QPushButton* analysisOkButton() const { return analysisOk_; }
  const PerformanceReport& report() const { return report_; }
  // The web page the analysis named, which "&Web page" opens.
  const std::string& webPage() const { return webPage_; }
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

  QLabel* score_ = nullptr;
  QLabel* lowest_ = nullptr;
  QLabel* rate_ = nullptr;
  QLabel* advice_ = nullptr;
  QLabel* unsavedLabel_ = nullptr;
  QLabel* picture_ = nullptr;
  QWidget* lower_ = nullptr; // the advice and the button row
  QPushButton* submit_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* webPageButton_ = nullptr;
  QPushButton* analysisOk_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* print_ = nullptr;
  QGroupBox* performanceFrame_ = nullptr;
  QGroupBox* analysisFrame_ = nullptr;
  QPlainTextEdit* analysisText_ = nullptr;
  TcpSocket analSocket_;
  PerformanceReport report_;
  std::string learnerName_;
  std::string webPage_;
  bool closedByOk_ = false;
};

} // namespace qz
