/*
 * Keeps two tag-to-factory maps, one for screens and one for resources, beside the description
 * catalogue, and builds objects from them. Every registration and lookup except unregisterKind
 * first runs the built-in list once, so the maps fill on first use. A missing tag, an empty
 * factory or a factory that returns null each fall back to the generic error kind.
 */
#include "model/core/KindRegistry.h"

#include "model/core/NErrorGeneric.h"
#include "model/core/RErrorGeneric.h"

#include <map>

namespace qz {

namespace {

// A function-local static is built on first call, so the map exists before the first registration,
// whenever that comes.
std::map<std::string, NodeMaker>& screenMakers() {
  static std::map<std::string, NodeMaker> makers;
  return makers;
}

std::map<std::string, ResourceMaker>& resourceMakers() {
  static std::map<std::string, ResourceMaker> makers;
  return makers;
}

} // namespace

// Marked before the list runs, so that the registrations it makes do not run it again.
void ensureBuiltInKinds() {
  static bool done = false;
  if (done)
    return;
  done = true;
  registerBuiltInKinds();
}

const KindDescription* kindEntry(const std::string& tag) {
  ensureBuiltInKinds();
  return describedKind(tag);
}

// Describes the kind first, then passes the factory to the tag-only overload.
void registerScreenKind(const KindDescription& kind, NodeMaker make) {
  describeKind(kind);
  registerScreenKind(kind.tag, std::move(make));
}

void registerResourceKind(const KindDescription& kind, ResourceMaker make) {
  describeKind(kind);
  registerResourceKind(kind.tag, std::move(make));
}

void registerScreenKind(const std::string& tag, NodeMaker make) {
  ensureBuiltInKinds();
  // An empty factory is not stored, so an earlier factory for the tag stays. A second factory for
  // the same tag replaces the first.
  if (make)
    screenMakers()[tag] = std::move(make);
}

void registerResourceKind(const std::string& tag, ResourceMaker make) {
  ensureBuiltInKinds();
  if (make)
    resourceMakers()[tag] = std::move(make);
}

// Does not run the built-in list. A built-in tag removed before that list has run comes back when
// a later lookup runs it.
void unregisterKind(const std::string& tag) {
  forgetKind(tag);
  screenMakers().erase(tag);
  resourceMakers().erase(tag);
}

std::shared_ptr<Node> newNode(const std::string& kind, QuestionSet* qfile) {
  ensureBuiltInKinds();
  std::shared_ptr<Node> node;
  const auto found = screenMakers().find(kind);
  if (found != screenMakers().end() && found->second)
    node = found->second();
  // Covers both an unregistered tag and a factory that returned null.
  if (!node)
    node = std::make_shared<NErrorGeneric>();
  // Set on the fallback too, so every screen returned has the caller's question set.
  node->qParent = qfile;
  return node;
}

std::shared_ptr<Resource> newResource(const std::string& kind) {
  ensureBuiltInKinds();
  std::shared_ptr<Resource> resource;
  const auto found = resourceMakers().find(kind);
  if (found != resourceMakers().end() && found->second)
    resource = found->second();
  if (!resource)
    resource = std::make_shared<RErrorGeneric>();
  return resource;
}

std::shared_ptr<Resource> newResourceToRead(const std::string& kind) {
  // The guard lives until this function returns, so it is in force while newResource runs the
  // factory.
  const Resource::MadeForReader forReader;
  return newResource(kind);
}

} // namespace qz
