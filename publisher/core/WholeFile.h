#pragma once

#include <string>
#include <string_view>

namespace qz {

// The bytes of a whole file; throws qz::Error (53, 76, 70, ...) when it
// cannot be read.
std::string readWholeFile(const std::string& path);

// Puts the bytes in place of the file at path, or as a new file: they are
// written to a new file beside it first and renamed over it only once
// complete, so a failure (a full disk) leaves the old file as it was. An old
// file's permissions are kept. Throws qz::Error.
void replaceWholeFile(const std::string& path, std::string_view bytes);

} // namespace qz
