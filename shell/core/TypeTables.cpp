/*
 * Builds and caches two tables of kinds, one for nodes and one for resources, from the kind
 * catalogue, and finds a kind's index in them. Each table records the catalogue generation it was
 * built from and is rebuilt when that changes, and the accessors rebuild on demand, so indexes
 * follow the current catalogue.
 */
#include "shell/core/TypeTables.h"

#include "shell/core/KindCatalogue.h"

namespace qz {

namespace {

std::vector<TypeEntry> gNodeTypes;
std::vector<TypeEntry> gResourceTypes;
// The catalogue generation each table was built from; -1 before the first build.
int gNodeGeneration = -1;
int gResourceGeneration = -1;

int indexIn(const std::vector<TypeEntry>& table, const std::string& kind) {
  // Starts at 1 so entry 0 never matches; an unknown kind gets index 0.
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (table[i].kind == kind)
      return int(i);
  }
  return 0;
}

// Entry 0 stands for a kind this version does not know; the described kinds
// follow in the order they were described. Only screens have small pictures.
void build(std::vector<TypeEntry>& table, int& generation, bool screens, const char* unsupported) {
  // Rebuilt only when empty or when the catalogue's generation has moved on.
  if (!table.empty() && generation == catalogueGeneration())
    return;
  generation = catalogueGeneration();
  table.clear();
  // Entry 0 carries the unsupported text and the tag "ERROR".
  table.push_back({true, screens, unsupported, "ERROR"});
  for (const KindDescription& kind : describedKinds(screens))
    table.push_back({true, screens, kind.description, kind.tag});
}

} // namespace

void buildNodeTypes() { build(gNodeTypes, gNodeGeneration, true, "Unsupported node type"); }

void buildResourceTypes() {
  build(gResourceTypes, gResourceGeneration, false, "Unsupported resource type");
}

const std::vector<TypeEntry>& nodeTypes() {
  buildNodeTypes();
  return gNodeTypes;
}

const std::vector<TypeEntry>& resourceTypes() {
  buildResourceTypes();
  return gResourceTypes;
}

// Reports whether both tables exist, without building them.
bool typeTablesBuilt() { return !gNodeTypes.empty() && !gResourceTypes.empty(); }

int nodeTypeIndex(const std::string& kind) { return indexIn(nodeTypes(), kind); }
int resourceTypeIndex(const std::string& kind) { return indexIn(resourceTypes(), kind); }

} // namespace qz
