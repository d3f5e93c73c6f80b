#pragma once

#include "publisher/core/analysis/GraphSurface.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

class QLabel;

#include <cstdint>
#include <vector>

namespace qz {

// A picture the score graph is painted on: the graph units stretched over
// the whole image, the background and text colours of a window's contents,
// bars hatched downwards in a tone halfway between the two, which shows in
// any palette (a button-face grey is the background's own grey in many).
class ImageGraph final : public GraphSurface {
public:
  ImageGraph(QImage& image, const QFont& font, const QPalette& palette);

  bool keepsDrawing() const override { return false; }
  void clear() override;
  void line(double x1, double y1, double x2, double y2) override;
  void bar(double left, double bottom, double width, double height) override;
  double textWidth(const std::string& text) const override;
  double textHeight(const std::string& text) const override;
  void text(const std::string& text, double left, double top) override;

private:
  QPointF at(double x, double y) const;
  QImage& image_;
  QPainter painter_;
  QPalette palette_;
};

// The picture that shows a score graph (the graph window's): it keeps the
// scores and draws them whenever it is painted. Assistive technology finds a
// chart named "Score graph" whose description gives each bar's range and
// count, one line each.
class GraphPicture final : public QWidget {
  Q_OBJECT
public:
  explicit GraphPicture(QWidget* parent = nullptr);

  // The graph of scores over 0..maximum in `bars` bars from now on.
  void showGraph(std::vector<std::int32_t> scores, std::int32_t maximum, int bars);
  // An empty picture, as after a new answer file is read.
  void clearGraph();
  // The picture as it is painted now.
  QImage picture();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void redraw();
  std::vector<std::int32_t> scores_;
  std::int32_t maximum_ = 0;
  int bars_ = 10;
  bool shown_ = false;
  QImage image_;
};

// The colour of the bars' hatching on a picture of that palette.
QColor graphHatchColour(const QPalette& palette);

// The size, no smaller than `size`, at which every label of the graph, and
// its note of the attempts left out, lies wholly inside a picture drawn in
// `font`: a label cut at the edge misreads ("2000" shows as "000").
QSize graphSizeFitting(QSize size, const QFont& font, const std::vector<std::int32_t>& scores,
                       std::int32_t maximum, int bars);

// Paints the graph of scores over 0..maximum in `bars` bars as the picture a
// label shows, as large as the label; the label's accessible description
// gives each bar's range and count, one line each.
void paintGraphOn(QLabel& picture, const std::vector<std::int32_t>& scores, std::int32_t maximum,
                  int bars = 10);

} // namespace qz
