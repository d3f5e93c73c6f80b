#pragma once

#include <QString>

class QTableView;

namespace qz {

// The width a column of an analysis grid is given: its designed width, or
// more where its heading or its longest text needs it, so that no text is cut
// (a cut "100.0%" reads as "1…"). The text is measured in the view's font
// with the cell's margins and the grid line.
int fittedColumnWidth(const QTableView& view, int column, int designed, const QString& longest);

} // namespace qz
