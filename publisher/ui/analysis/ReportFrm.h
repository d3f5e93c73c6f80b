#pragma once

#include "platform/core/Pointer.h"
#include "publisher/core/analysis/AnswerSet.h"
#include "publisher/core/analysis/ReportGrid.h"
#include "publisher/core/analysis/ReportOptions.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QAbstractTableModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace qz {

// "Report": the analysed answer file as a report of chosen columns, one row
// per attempt in the chosen order, previewed here and then printed or
// exported. Every change marks the preview stale, with the busy pointer; it
// is compiled again on the second tick of Timer1 after the last change, or at
// once by a destination, Print or Export, which stay live meanwhile.
class ReportFrm final : public QDialog {
  Q_OBJECT
public:
  // The answer panel's set, the order its attempt grid shows, and its
  // statistics labels.
  ReportFrm(const AnswerSet& set, std::vector<int> gridOrder, std::array<std::string, 7> statLabels,
            QWidget* parent = nullptr);
  ~ReportFrm() override;

  // Opens the window modally (through qz::runModal). Nothing in the Receiver.
  static void showModal(const AnswerSet& set, std::vector<int> gridOrder,
                        std::array<std::string, 7> statLabels, QWidget* parent = nullptr);

  void compile();
  void timerTick();
  void output();
  void doneClicked();

  const ReportOptions& options() const { return options_; }
  const ReportGrid& grid() const { return grid_; }
  QRadioButton* destinationOption(ReportDestination d) const {
    return destination_.at(std::size_t(d));
  }
  QCheckBox* includeCheck(int box) const { return include_.at(std::size_t(box)); }
  QRadioButton* sortOption(ReportSort sort) const { return sort_.at(std::size_t(sort)); }
  QRadioButton* directionOption(bool descending) const { return direction_.at(descending); }
  QPushButton* outputButton(int index) const { return outputs_.at(std::size_t(index)); }
  QTableView* reportGrid() const { return view_; }
  QLabel* changeLabel() const { return changeLabel_; }
  QLabel* summaryOnlyLabel() const { return summaryOnly_; }
  QLabel* compilingLabel() const { return compiling_; }
  QTimer* timer() const { return timer_; }
  const QString& timerTag() const { return timerTag_; }

private:
  void showOptions();
  void markStale();
  void exportReport();
  void printReport();

  const AnswerSet& set_;
  std::vector<int> gridOrder_;
  std::array<std::string, 7> statLabels_;
  ReportOptions options_;
  ReportGrid grid_;
  std::array<QRadioButton*, 3> destination_{};
  std::array<QCheckBox*, kReportIncludeCount> include_{};
  std::array<QRadioButton*, 4> sort_{};
  std::array<QRadioButton*, 2> direction_{};
  std::array<QPushButton*, 3> outputs_{};
  QTableView* view_ = nullptr;
  QAbstractTableModel* model_ = nullptr;
  QLabel* changeLabel_ = nullptr;
  QLabel* summaryOnly_ = nullptr;
  QLabel* compiling_ = nullptr;
  QTimer* timer_ = nullptr;
  QString timerTag_;
  std::optional<PointerScope> stalePointer_;
};

} // namespace qz
