/*
 * A name's last four characters, upper-cased, decide whether it is a published test; shorter names
 * always are.
 */
#include "publisher/core/publishing/PublishedTestName.h"

#include "shell/core/TextUtils.h"

namespace qz {

bool isPublishedTestName(const std::string& fileName) {
  constexpr std::size_t kLength = 4;
  if (fileName.size() < kLength)
    return true;
  return upperCase(fileName.substr(fileName.size() - kLength)) != ".EGO";
}

} // namespace qz
