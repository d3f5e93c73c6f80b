#include "publisher/ui/analysis/ColumnFit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace qz {

int fittedColumnWidth(const QTableView& view, int column, int designed, const QString& longest) {
  // The text's margins on both sides, the grid line and a pixel for rounding.
  const int margin =
      2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) +
      (view.showGrid() ? 1 : 0) + 1;
  const int text = int(std::ceil(QFontMetricsF(view.font()).horizontalAdvance(longest))) + margin;
  return std::max({designed, text, view.horizontalHeader()->sectionSizeHint(column)});
}

} // namespace qz
