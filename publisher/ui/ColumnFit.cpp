/*
 * Computes pixel widths for table columns so that no text is cut. cellTextWidth adds the style's
 * focus-frame margins on both sides, a grid line and a rounding pixel to the text's advance.
 * fittedColumnWidth takes the largest of the designed width, the text's width and the header's
 * hint.
 */
#include "publisher/ui/ColumnFit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace qz {

int cellTextWidth(const QTableView& view, const QString& text) {
  // For example, a focus margin of 2 with the grid shown gives 2*(2+1)+1+1 = 8 pixels.
  const int margin =
      2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) +
      (view.showGrid() ? 1 : 0) + 1;
  return int(std::ceil(QFontMetricsF(view.font()).horizontalAdvance(text))) + margin;
}

int fittedColumnWidth(const QTableView& view, int column, int designed, const QString& longest) {
  return std::max(
      {designed, cellTextWidth(view, longest), view.horizontalHeader()->sectionSizeHint(column)});
}

} // namespace qz
