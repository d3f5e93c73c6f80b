#pragma once

#include <string>
#include <vector>

namespace qz {

// One kind of screen or resource as users see it. The pictures are drawn by
// the widget layer from the kind code; the flags say which ones the entry has.
struct TypeEntry {
  bool hasPict = false;
  bool hasSmallPict = false;
  std::string Description;
  std::string Kind;
};

// Screens: ERROR, MULTI, ALERT, HOTS1, MULTR, AUTOM. Entry 0 is the kind this
// version does not know.
const std::vector<TypeEntry>& NodeTypes();
// Resources: ERROR, PICCY, AUDOC.
const std::vector<TypeEntry>& ResourceTypes();

// Fill the tables once per run; later calls leave them alone.
void BuildNodeTypes();
void BuildResourceTypes();
bool typeTablesBuilt();

// The index of a kind code in a table; 0 (the unknown kind) when absent.
int nodeTypeIndex(const std::string& kind);
int resourceTypeIndex(const std::string& kind);

} // namespace qz
