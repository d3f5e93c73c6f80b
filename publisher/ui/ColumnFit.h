#pragma once

#include <QString>

class QTableView;

namespace qz {

// The width a cell of the view needs to show `text` whole: the text in the
// view's font, with the cell's margins, the grid line and a pixel for
// rounding.
int cellTextWidth(const QTableView& view, const QString& text);

// The width a column of a grid is given: its designed width, or more where
// its heading or its longest text needs it, so that no text is cut (a cut
// "100.0%" reads as "1…").
int fittedColumnWidth(const QTableView& view, int column, int designed, const QString& longest);

} // namespace qz
