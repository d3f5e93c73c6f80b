#pragma once

#include <string>

namespace qz {

// The first of stem + extension, stem "2" + extension, stem "3" + extension,
// ... that names no file (nor a link) yet: what a command that only ever
// writes a new file proposes, so that the name offered is one it can use.
std::string unusedFileName(const std::string& stem, const std::string& extension);

} // namespace qz
