#pragma once

#include <string>
#include <vector>

namespace qz {

// One kind of screen or resource as users see it. The pictures are drawn by
// the widget layer from the kind code; the flags say which ones the entry has.
struct TypeEntry {
  bool hasPict = false;
  bool hasSmallPict = false;
  std::string description;
  std::string kind;
};

// The screen kinds and the resource kinds of the catalogue (KindCatalogue.h)
// in the order they were described, after entry 0, the kind this version does
// not know ("ERROR"). With the built-in kinds: ERROR, MULTI, ALERT, HOTS1,
// MULTR, AUTOM; and ERROR, PICCY, AUDOC.
const std::vector<TypeEntry>& nodeTypes();
const std::vector<TypeEntry>& resourceTypes();

// Fill the tables from the catalogue; later calls leave them alone unless a
// kind was described since.
void buildNodeTypes();
void buildResourceTypes();
bool typeTablesBuilt();

// The index of a kind code in a table; 0 (the unknown kind) when absent.
int nodeTypeIndex(const std::string& kind);
int resourceTypeIndex(const std::string& kind);

} // namespace qz
