#pragma once

#include <optional>
#include <string>

class QWidget;

namespace qz {

class AliveFlags;

// "&Export Filter...": writes the included screens as a filter file. Asks
// for the filter's name (again after a name with a double quote), proposes
// a file in the folder of the setting Filters (the folder of setPath, the
// loaded set, before any filter was kept), writes it under the chosen name
// ending in ".txt" (filterFilePath), so that Import Filter lists it, asking
// "File already exists. Replace?" before replacing one, and remembers it in
// Filters. Every refusal and failure is told; a cancelled question or dialog
// is silent. The file written; none when nothing was.
std::optional<std::string> exportFilterFrom(const AliveFlags& flags,
                                            const std::string& setPath = {});

// "Impo&rt Filter...": lets the user choose a filter file with the filter
// finder (starting in the folder of Filters, else that of setPath),
// remembers it in Filters and includes exactly the screens it lists, telling
// any problem. True when the flags changed: the caller then shows them in
// its grid and recomputes the score summary. `parent` is the finder's parent
// window.
bool importFilterInto(AliveFlags& flags, QWidget* parent = nullptr,
                      const std::string& setPath = {});

} // namespace qz
