/*
 * Specializes the file chooser for loading a published test. The grid lists the published tests in
 * a folder, the kind column shows each test's listed name, and an added Search button hands the
 * Locations to a TestFinder. find is the entry point, and start must run before the dialog is
 * shown, so that the finder has the identity and any earlier result is cleared. Each action first
 * calls refusedInReceiver, so outside the Publisher an action only reports the access.
 */
#include "publisher/ui/FindQisFrm.h"

#include "platform/core/Error.h"

#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "shell/core/Locations.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

namespace qz {

namespace {

// The chooser's buttons are the Publisher's; in the Receiver they only say so.
bool refusedInReceiver() {
  if (isPublish())
    return false;
  // The access is reported under this one command name, whichever button caused it.
  accessedInError("FindQisFrm:Command1:Click");
  return true;
}

SearchQuestion askTheUser() {
  // Routes each question raised while searching or reading details to the user through tell.
  return [](const Problem& question) { return tell(question); };
}

} // namespace

FindQisFrm::FindQisFrm(QWidget* parent)
    : FileChooser(parent, QStringLiteral("FindQisFrm"), QStringLiteral("Load a Published Test"),
                  QStringLiteral("No question sets found in that location")) {
  search_ = new QPushButton(QStringLiteral("&Search"), this);
  buttonRow()->addWidget(search_);
  connect(search_, &QPushButton::clicked, this, [this] { search(); });
}

std::string FindQisFrm::find(const std::string& path, const TestIdentity& identity,
                             QWidget* parent) {
  if (!isPublish())
    return {};
  FindQisFrm window(parent);
  window.start(path, identity);
  runModal(window);
  return window.result();
}

void FindQisFrm::start(const std::string& path, const TestIdentity& identity) {
  finder_.start(identity);
  setResult({});
  // Search stays disabled when there are no Locations to look through.
  search_->setEnabled(locations().count() > 0);
  startAt(path);
}

std::vector<std::string> FindQisFrm::filesIn(const std::string& folder) const {
  return publishedTestsIn(folder);
}

std::string FindQisFrm::kindText(const std::string& name) const {
  return listedTestName(folder() + name);
}

void FindQisFrm::open() {
  if (refusedInReceiver())
    return;
  setResult(selection());
  accept();
}

void FindQisFrm::rowDoubleClicked(int row) {
  if (refusedInReceiver())
    return;
  // rowClicked sets the selection only for a row that has a name, hence the check for an empty
  // selection.
  rowClicked(row);
  if (selection().empty())
    return;
  setResult(selection());
  accept();
}

void FindQisFrm::details() {
  if (refusedInReceiver())
    return;
  PointerScope busy(PointerShape::Busy);
  // Details stays disabled after one run until fillFileGrid enables it again for a folder that has
  // files.
  detailsButton()->setEnabled(false);
  std::vector<std::string> names;
  for (int row = 0; row < fileGrid()->rowCount(); ++row)
    names.push_back(rowName(row));
  try {
    const std::vector<std::string> described = testDetails(folder(), names, askTheUser());
    // Bounded by both counts, so an answer from testDetails that is shorter or longer than the
    // grid never indexes past either.
    for (int row = 0; row < int(described.size()) && row < fileGrid()->rowCount(); ++row)
      setDescription(row, described[std::size_t(row)]);
  } catch (const Error& e) {
    // The busy scope lasts until the function ends, so the pointer is restored here, before the
    // message box appears.
    busy.change(PointerShape::Normal);
    msgBox("Error reading detail (" + std::to_string(e.number()) + ")\r" + e.description(),
           Buttons::Ok, Icon::Exclamation);
  }
}

void FindQisFrm::search() {
  if (refusedInReceiver())
    return;
  SearchEnd end;
  {
    PointerScope busy(PointerShape::Busy);
    end = finder_.search(locations(), askTheUser());
  }
  if (end.problem)
    tell(*end.problem);
  // A search that does not close the window leaves the chooser open with its result unchanged.
  if (end.closeWindow) {
    setResult(end.chosen);
    accept();
  }
}

} // namespace qz
