#pragma once

#include "publisher/core/analysis/ScoreGraph.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QPushButton;

namespace qz {

class GraphPicture;

// The popped-out score graph: a small sizable window whose bars the user
// makes finer or coarser, and prints.
class GraphFrm final : public QWidget {
  Q_OBJECT
public:
  explicit GraphFrm(QWidget* parent = nullptr);

  // Gives the window its scores (the attempts' totals) and the largest
  // possible total; redraws when shown.
  void attach(std::vector<std::int32_t> scores, std::int32_t maximum);

  void fine();
  void coarse();
  void print();

  const GraphBars& bars() const { return bars_; }
  GraphPicture* picture() const { return picture_; }
  QPushButton* fineButton() const { return fine_; }
  QPushButton* coarseButton() const { return coarse_; }
  QPushButton* printButton() const { return print_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void afterButton(bool redraw);
  void layOut();
  std::vector<std::int32_t> scores_;
  std::int32_t maximum_ = 0;
  GraphBars bars_;
  GraphPicture* picture_ = nullptr;
  QPushButton* fine_ = nullptr;
  QPushButton* coarse_ = nullptr;
  QPushButton* print_ = nullptr;
};

} // namespace qz
