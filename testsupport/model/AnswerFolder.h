#pragma once

#include "testsupport/core/TempDir.h"

#include <string>

namespace qz::test {

// A fresh folder outside every temporary folder, where answer files may be
// saved without the save asking for another place: in the build tree, else
// the home folder, else /var/tmp (a clone may well be built under /tmp).
class AnswerFolder {
public:
  AnswerFolder();
  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

private:
  TempDir dir_;
};

} // namespace qz::test
