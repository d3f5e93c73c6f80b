#pragma once

#include "testsupport/common/FileBytes.h"

#include <string>

namespace qz::test {

// A fresh folder removed with everything in it when the object dies. path()
// ends without "/"; file(name) joins a name to it.
class TempDir {
public:
  TempDir();
  // A fresh folder inside base (for files that must not lie in a temporary folder).
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// The text of a PDF as pdftotext reads it (layout kept).
std::string pdfText(const std::string& pdfPath);

} // namespace qz::test
