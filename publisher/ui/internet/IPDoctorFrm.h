#pragma once

#include "server/core/ServerLog.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <string_view>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qz {

class QuestionService;

// "Internet Diagnostics": the question server's sockets in a read-only grid
// (number, status, state) and its two logs, problems lower left and traffic
// on the right. While it lives it is the server's log sink; the logs repaint
// at most every 100 ms, and TCPTimer (2000 ms, started by the Diagnostics
// item) refreshes the state numbers.
class IPDoctorFrm final : public QWidget, public ServerLogSink {
  Q_OBJECT
public:
  explicit IPDoctorFrm(QuestionService& internet, QWidget* parent = nullptr);
  ~IPDoctorFrm() override;

  void tcpTextSay(std::string_view text, ServerLogLevel level) override;
  void tcpGridSay(int row, int column, std::string_view text) override;
  void tcpGridRows(int rows) override;

  QTableWidget* tcpGrid() const { return grid_; }
  QPlainTextEdit* tcpText(int i) const { return logs_.at(std::size_t(i)); }
  QPushButton* factsButton() const { return facts_; }
  QPushButton* clearButton() const { return clear_; }
  QTimer& tcpTimer() { return tcpTimer_; }
  // Repaints the logs that changed (the repaint timer's work).
  void repaintLogs();
  // The state numbers of the server's sockets (TCPTimer's work).
  void refreshStates();

private:
  QuestionService& internet_;
  QTableWidget* grid_ = nullptr;
  std::array<QPlainTextEdit*, 2> logs_{};
  std::array<LogBoxText, 2> texts_{};
  QPushButton* facts_ = nullptr;
  QPushButton* clear_ = nullptr;
  QTimer tcpTimer_;
  QTimer repaintTimer_;
};

} // namespace qz
