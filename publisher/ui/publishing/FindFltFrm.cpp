/*
 * Specialises FileChooser for filter files. filterFilesIn lists a folder and listedFilterName
 * gives each row's kind text. The clicked file's name sets the first button's caption, and open
 * reads that caption back to choose between taking the file and unpacking a package. details fills
 * row descriptions from filterDetails. find checks isPublish before showing anything, and open and
 * details check it before acting.
 */
#include "publisher/ui/publishing/FindFltFrm.h"

#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "publisher/core/publishing/FilterFinder.h"
#include "publisher/core/publishing/FilterPackage.h"

#include <QPushButton>
#include <QTableWidget>

namespace qz {

namespace {

// Outside isPublish the handler's access is reported under its event name, and the caller stops
// when this is true.
bool refusedInReceiver() {
  if (isPublish())
    return false;
  accessedInError("FindFltFrm:Command1:Click");
  return true;
}

} // namespace

FindFltFrm::FindFltFrm(QWidget* parent)
    : FileChooser(parent, QStringLiteral("FindFltFrm"), QStringLiteral("Load a Filter"),
                  QStringLiteral("No suitable files found in that location")) {}

std::string FindFltFrm::find(const std::string& path, QWidget* parent) {
  if (!isPublish())
    return {};
  FindFltFrm window(parent);
  window.start(path);
  runModal(window);
  return window.result();
}

void FindFltFrm::start(const std::string& path) {
  // The result is cleared before listing, so a window reused for a second find never hands back
  // the earlier pick.
  setResult({});
  startAt(path);
}

std::vector<std::string> FindFltFrm::filesIn(const std::string& folder) const {
  return filterFilesIn(folder);
}

std::string FindFltFrm::kindText(const std::string& name) const {
  return listedFilterName(folder(), name);
}

void FindFltFrm::fileClicked(const std::string& name) {
  openButton()->setText(QString::fromLatin1(filterOpenCaption(name)));
}

void FindFltFrm::rowDoubleClicked(int row) {
  // The row is clicked first so the selection and caption match it; a row that selects nothing
  // opens nothing.
  rowClicked(row);
  if (!selection().empty())
    open();
}

void FindFltFrm::open() {
  if (refusedInReceiver())
    return;
  if (openButton()->text() != QLatin1String("Unpack")) {
    setResult(selection());
    accept();
    return;
  }
  if (tell(unpackQuestion()) != Answer::Yes)
    return;
  // The package is the grid's current row, not the stored selection.
  const std::string name = rowName(fileGrid()->currentRow());
  if (name.empty())
    return;
  UnpackReport report;
  {
    PointerScope busy(PointerShape::Busy);
    report = unpackFilters(folder() + name);
  }
  tellInOrder(report.problems);
  // The folder is listed again so unpacked filters appear, after every unpack problem was told in
  // order.
  fillFileGrid();
}

void FindFltFrm::details() {
  if (refusedInReceiver())
    return;
  Result<std::vector<std::string>> described;
  {
    PointerScope busy(PointerShape::Busy);
    detailsButton()->setEnabled(false);
    std::vector<std::string> names;
    for (int row = 0; row < fileGrid()->rowCount(); ++row)
      names.push_back(rowName(row));
    described = filterDetails(folder(), names);
    // Descriptions fill rows up to the shorter of the answer and the grid, so a partial answer
    // still fills the rows it covers.
    for (int row = 0; row < int(described.value.size()) && row < fileGrid()->rowCount(); ++row)
      setDescription(row, described.value[std::size_t(row)]);
  }
  if (described.problem)
    tell(*described.problem);
}

} // namespace qz
