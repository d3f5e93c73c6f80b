#pragma once

#include "model/core/Node.h"
#include "model/core/Resource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class QFile;

// One row of the kind table: the tag that marks records in files and selects
// forms and factories, the class that answers for it and its form.
struct KindEntry {
  const char* kind;
  bool screen;
  const char* className;
  const char* formName; // empty: the kind has no form
};

// Every kind of this version: MULTI, MULTR, HOTS1, ALERT, AUTOM (screens),
// PICCY, AUDOC (resources). A tag not listed is the unknown kind "ERROR".
const std::vector<KindEntry>& kindTable();
// The row of a tag (exact comparison); nullptr for a tag not in the table.
const KindEntry* kindEntry(const std::string& kind);

// How a kind's objects are made. A kind registers its factory once, from the
// list of built-in kinds (registerBuiltInKinds); until a kind of the table is
// registered the factories give the unknown kind for its tag. Tests may
// register kinds of their own under other tags.
using NodeMaker = std::function<std::shared_ptr<Node>()>;
using ResourceMaker = std::function<std::shared_ptr<Resource>()>;
void registerScreenKind(const std::string& kind, NodeMaker make);
void registerResourceKind(const std::string& kind, ResourceMaker make);
// Removes a registration (for tests).
void unregisterKind(const std::string& kind);
// Registers every kind this version carries; runs once, on first need.
void registerBuiltInKinds();

// A new screen of that kind (exact comparison; any other text gives an
// NErrorGeneric) whose QParent is `qfile`.
std::shared_ptr<Node> NewNode(const std::string& kind, QFile* qfile);
// A new resource of that kind (any other text gives an RErrorGeneric); no parent.
std::shared_ptr<Resource> NewResource(const std::string& kind);

} // namespace qz
