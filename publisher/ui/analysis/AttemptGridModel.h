#pragma once

#include "publisher/core/analysis/AnswerSet.h"

#include <QAbstractTableModel>

#include <vector>

namespace qz {

// The attempt grid's cells over an answer set and an order of its attempts:
// six fixed columns, then one per question. Cells are worked out only when
// the view asks for them. The set must outlive the model or be replaced
// through setAnswers.
class AttemptGridModel final : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit AttemptGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // A new set (or nullptr), shown in attempt order.
  void setAnswers(const AnswerSet* set);
  // The attempt numbers in the order to show them.
  void setOrder(std::vector<int> order);
  const std::vector<int>& order() const { return order_; }
  // The attempt shown on a row (0-based), or 0.
  int attemptAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  const AnswerSet* set_ = nullptr;
  std::vector<int> order_;
};

} // namespace qz
