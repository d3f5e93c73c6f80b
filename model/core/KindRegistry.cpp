#include "model/core/KindRegistry.h"

#include "model/core/NErrorGeneric.h"
#include "model/core/RErrorGeneric.h"

#include <map>

namespace qz {

namespace {

std::map<std::string, NodeMaker>& screenMakers() {
  static std::map<std::string, NodeMaker> makers;
  return makers;
}

std::map<std::string, ResourceMaker>& resourceMakers() {
  static std::map<std::string, ResourceMaker> makers;
  return makers;
}

// Marked before the list runs, so that the registrations it makes do not run it again.
void ensureBuiltIns() {
  static bool done = false;
  if (done)
    return;
  done = true;
  registerBuiltInKinds();
}

} // namespace

const std::vector<KindEntry>& kindTable() {
  static const std::vector<KindEntry> table = {
      {"MULTI", true, "NMultipleChoice", "NMULTIFrm"},
      {"MULTR", true, "NMultipleResponse", "NMULTRFrm"},
      {"HOTS1", true, "NHotSpot1", "NHOTS1Frm"},
      {"ALERT", true, "NUserAlert", "NALERTFrm"},
      {"AUTOM", true, "NAutomation", "NAUTOMFrm"},
      {"PICCY", false, "RPicture", "RPICCYFrm"},
      {"AUDOC", false, "RAutoDoc", "RAUDOCFrm"},
  };
  return table;
}

const KindEntry* kindEntry(const std::string& kind) {
  for (const KindEntry& entry : kindTable()) {
    if (kind == entry.kind)
      return &entry;
  }
  return nullptr;
}

void registerScreenKind(const std::string& kind, NodeMaker make) {
  ensureBuiltIns();
  screenMakers()[kind] = std::move(make);
}

void registerResourceKind(const std::string& kind, ResourceMaker make) {
  ensureBuiltIns();
  resourceMakers()[kind] = std::move(make);
}

void unregisterKind(const std::string& kind) {
  screenMakers().erase(kind);
  resourceMakers().erase(kind);
}

std::shared_ptr<Node> NewNode(const std::string& kind, QFile* qfile) {
  ensureBuiltIns();
  std::shared_ptr<Node> node;
  const auto found = screenMakers().find(kind);
  if (found != screenMakers().end() && found->second)
    node = found->second();
  if (!node)
    node = std::make_shared<NErrorGeneric>();
  node->QParent = qfile;
  return node;
}

std::shared_ptr<Resource> NewResource(const std::string& kind) {
  ensureBuiltIns();
  std::shared_ptr<Resource> resource;
  const auto found = resourceMakers().find(kind);
  if (found != resourceMakers().end() && found->second)
    resource = found->second();
  if (!resource)
    resource = std::make_shared<RErrorGeneric>();
  return resource;
}

} // namespace qz
