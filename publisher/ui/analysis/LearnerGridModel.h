#pragma once

#include "publisher/core/analysis/AttemptGrid.h"

#include <QAbstractTableModel>
#include <QImage>

#include <vector>

namespace qz {

// The learner view's rows: one per question of one attempt. With the test
// beside the answers six columns (description, picture, the screen's small
// picture, mark, the stored answer and what it chose in the screen's words),
// else four (number, picture, mark, the stored answer).
class LearnerGridModel final : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit LearnerGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // smallPictures: one per row when withTest (an empty image for none).
  void setRows(std::vector<LearnerRow> rows, bool withTest, std::vector<QImage> smallPictures);
  const std::vector<LearnerRow>& rows() const { return rows_; }
  bool withTest() const { return withTest_; }
  // The column of the mark and the answer.
  int markColumn() const { return withTest_ ? 3 : 2; }
  int answerColumn() const { return markColumn() + 1; }
  // With the test: the chosen answers' texts; -1 without.
  int chosenColumn() const { return withTest_ ? answerColumn() + 1 : -1; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  std::vector<LearnerRow> rows_;
  std::vector<QImage> smallPictures_;
  bool withTest_ = false;
};

} // namespace qz
