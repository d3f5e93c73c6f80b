#include "shell/core/TypeTables.h"

namespace qz {

namespace {

std::vector<TypeEntry> gNodeTypes;
std::vector<TypeEntry> gResourceTypes;

int indexIn(const std::vector<TypeEntry>& table, const std::string& kind) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (table[i].Kind == kind)
      return int(i);
  }
  return 0;
}

} // namespace

void BuildNodeTypes() {
  if (!gNodeTypes.empty())
    return;
  gNodeTypes = {
      {true, true, "Unsupported node type", "ERROR"},
      {true, true, "Multiple choice", "MULTI"},
      {true, true, "User alert", "ALERT"},
      {true, true, "Hot spot 1", "HOTS1"},
      {true, true, "Multiple response", "MULTR"},
      {true, true, "Automation", "AUTOM"},
  };
}

void BuildResourceTypes() {
  if (!gResourceTypes.empty())
    return;
  gResourceTypes = {
      {true, false, "Unsupported resource type", "ERROR"},
      {true, false, "Picture", "PICCY"},
      {true, false, "Automation Document", "AUDOC"},
  };
}

const std::vector<TypeEntry>& NodeTypes() {
  BuildNodeTypes();
  return gNodeTypes;
}

const std::vector<TypeEntry>& ResourceTypes() {
  BuildResourceTypes();
  return gResourceTypes;
}

bool typeTablesBuilt() { return !gNodeTypes.empty() && !gResourceTypes.empty(); }

int nodeTypeIndex(const std::string& kind) { return indexIn(NodeTypes(), kind); }
int resourceTypeIndex(const std::string& kind) { return indexIn(ResourceTypes(), kind); }

} // namespace qz
