/*
 * Keeps one process-wide list of kind descriptions keyed by tag and searched linearly, with a
 * counter that tells table builders when the list has changed.
 */
#include "shell/core/KindCatalogue.h"

#include <deque>

namespace qz {

namespace {

// A deque keeps every entry where it is while kinds are added, so a
// description handed out stays valid.
std::deque<KindDescription>& catalogue() {
  static std::deque<KindDescription> kinds;
  return kinds;
}

int gGeneration = 0;

} // namespace

void describeKind(KindDescription kind) {
  // Counted before the search, so replacing an existing description counts as a change too.
  ++gGeneration;
  for (KindDescription& known : catalogue()) {
    if (known.tag == kind.tag) {
      known = std::move(kind);
      return;
    }
  }
  catalogue().push_back(std::move(kind));
}

void forgetKind(const std::string& tag) {
  auto& kinds = catalogue();
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    if (it->tag == tag) {
      kinds.erase(it);
      // Only a tag that is actually removed counts as a change.
      ++gGeneration;
      return;
    }
  }
}

const KindDescription* describedKind(const std::string& tag) {
  for (const KindDescription& kind : catalogue()) {
    if (kind.tag == tag)
      return &kind;
  }
  return nullptr;
}

// Returns copies, so the caller's list does not follow later changes; rebuild it when
// catalogueGeneration moves.
std::vector<KindDescription> describedKinds(bool screens) {
  std::vector<KindDescription> kinds;
  for (const KindDescription& kind : catalogue()) {
    if (kind.screen == screens)
      kinds.push_back(kind);
  }
  return kinds;
}

int catalogueGeneration() { return gGeneration; }

} // namespace qz
