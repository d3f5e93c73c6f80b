/*
 * Moves the set of included screens between AliveFlags and filter files on disk. Export turns the
 * flags into the filter's screen list, asks for a name until one is accepted, lets the save dialog
 * pick a path, asks before replacing a file, and writes it under a busy pointer. Import lets
 * FindFltFrm pick a file, applies it, and copies the result into the caller's flags. Both start
 * from the setting Files/Filters and update it on success, so the next export or import opens
 * where the last one ended.
 */
#include "publisher/ui/publishing/FilterActions.h"

#include "model/core/FileNames.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/core/publishing/FilterFile.h"
#include "publisher/ui/publishing/FindFltFrm.h"
#include "shell/core/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace qz {

std::optional<std::string> exportFilterFrom(const AliveFlags& flags, const std::string& setPath) {
  std::vector<bool> included;
  // Flags are numbered from 1, so included[n - 1] holds node n.
  for (int n = 1; n <= flags.count(); ++n)
    included.push_back(flags.isNodeAlive(n));
  FilterFile filter;
  filter.screens = includedScreens(included);
  if (filter.screens.empty()) {
    tell(emptyFilterProblem());
    return std::nullopt;
  }

  std::string proposal;
  // Cancelling ends silently. A refused name is told, and the box opens again holding what the
  // user typed so it can be corrected. An accepted name that comes back empty also ends without
  // writing.
  for (;;) {
    const std::optional<std::string> answer =
        inputBox("Choose a descriptive name for this filter.", "Export Filter", proposal);
    if (!answer)
      return std::nullopt;
    const Result<std::string> name = exportFilterName(*answer);
    if (name.ok()) {
      if (name.value.empty())
        return std::nullopt;
      filter.name = name.value;
      break;
    }
    tell(*name.problem);
    proposal = *answer;
  }

  // Before any filter was kept, the set's own folder.
  const std::string lastFilter = readSetting("Files", "Filters");
  const std::string proposed =
      proposedFilterPath(filter.name, lastFilter.empty() ? setPath : lastFilter);
  FileDialogRequest request;
  request.filter = "Filters (*.txt)|*.txt";
  request.fileName = proposed;
  // The starting folder is the proposal up to and including its last '/': "/sets/filters/Week.txt"
  // gives "/sets/filters/". With no '/', the dialog's own default is kept.
  const auto slash = proposed.rfind('/');
  if (slash != std::string::npos)
    request.initialFolder = proposed.substr(0, slash + 1);
  request.defaultExtension = "txt";
  // The question before replacing a file is asked here, once.
  request.overwritePrompt = false;
  const std::optional<std::string> named = commonDialog().saveFile(request);
  if (!named || named->empty())
    return std::nullopt;
  const std::string chosen = filterFilePath(*named);

  const QString shown = QFile::decodeName(QByteArray::fromStdString(chosen));
  // isSymLink also catches a link whose target is missing, which exists() reports as absent, so
  // such a name is asked about rather than written over.
  if (QFileInfo::exists(shown) || QFileInfo(shown).isSymLink()) {
    if (tell(replaceFilterQuestion()) != Answer::Yes)
      return std::nullopt;
  } else if (const Outcome name = checkFileExtension(chosen); !name.ok()) {
    tell(*name.problem);
    return std::nullopt;
  }

  Outcome written;
  {
    PointerScope busy(PointerShape::Busy);
    // The setting changes only after a successful write, so a failed export keeps the last folder.
    // The problem is told after the pointer is back to normal.
    written = exportFilter(chosen, filter);
    if (written.ok())
      writeSetting("Files", "Filters", chosen);
  }
  if (!written.ok()) {
    tell(*written.problem);
    return std::nullopt;
  }
  return chosen;
}

bool importFilterInto(AliveFlags& flags, QWidget* parent, const std::string& setPath) {
  const std::string lastFilter = readSetting("Files", "Filters");
  const std::string chosen = FindFltFrm::find(lastFilter.empty() ? setPath : lastFilter, parent);
  if (chosen.empty())
    return false;
  FilterImport applied;
  {
    PointerScope busy(PointerShape::Busy);
    applied = importFilterFile(chosen, flags.count());
    // The file is remembered when it changed the flags, or when its problem (if any) has number 0.
    if (applied.changed || !applied.problem || applied.problem->number == 0)
      writeSetting("Files", "Filters", chosen);
    if (applied.changed)
      for (int n = 1; n <= flags.count(); ++n)
        flags.set(n, n <= int(applied.included.size()) && applied.included[std::size_t(n - 1)]);
  }
  if (applied.problem)
    tell(*applied.problem);
  return applied.changed;
}

} // namespace qz
