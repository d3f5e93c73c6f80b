#pragma once

#include "publisher/core/analysis/AttemptGrid.h"

#include <QAbstractTableModel>
#include <QImage>

#include <vector>

namespace qz {

// The learner view's rows: one per question of one attempt. With the test
// beside the answers five columns (description, picture, the screen's small
// picture, mark, answer), else four (number, picture, mark, answer).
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
