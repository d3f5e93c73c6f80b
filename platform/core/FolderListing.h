#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qz {

// The names of the files (links to files included; folders and links to
// nothing not) in a folder that `wanted` accepts, in the order the choosers
// list them (ignoring the case of A to Z, then by bytes). A folder that does
// not exist has none; throws qz::Error only when one that exists cannot be
// listed.
std::vector<std::string> filesIn(const std::string& folder,
                                 const std::function<bool(const std::string&)>& wanted);

// Does the name end in the extension (".qis", with its dot), ignoring the case of A to Z.
bool hasExtension(const std::string& name, const std::string& extension);

} // namespace qz
