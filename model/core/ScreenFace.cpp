/*
 * Keeps the single installed finder that maps a form name to its ScreenFace; without one, every
 * lookup gives nullptr.
 */
#include "model/core/ScreenFace.h"

namespace qz {

namespace {
ScreenFaceFinder gFinder;
}

ScreenFaceFinder setScreenFaceFinder(ScreenFaceFinder finder) {
  ScreenFaceFinder previous = std::move(gFinder);
  gFinder = std::move(finder);
  return previous;
}

ScreenFace* findScreenFace(const std::string& formName) {
  return gFinder ? gFinder(formName) : nullptr;
}

} // namespace qz
