#pragma once

#include "model/core/Node.h"
#include "model/core/Resource.h"
#include "shell/core/KindCatalogue.h"

#include <functional>
#include <memory>
#include <string>

namespace qz {

class QuestionSet;

// How a kind's objects are made.
using NodeMaker = std::function<std::shared_ptr<Node>()>;
using ResourceMaker = std::function<std::shared_ptr<Resource>()>;

// A kind registers once, from the list of built-in kinds (registerBuiltInKinds):
// its description (tag, name for users, class, form) goes to the catalogue
// that the type tables and the forms read, its factory to the factories
// below. A kind described without a factory (not made yet) is read and
// written back as the unknown kind. Tests may register kinds of their own
// under other tags.
void registerScreenKind(const KindDescription& kind, NodeMaker make = {});
void registerResourceKind(const KindDescription& kind, ResourceMaker make = {});
// Only a factory, for a tag that needs no description (tests).
void registerScreenKind(const std::string& tag, NodeMaker make);
void registerResourceKind(const std::string& tag, ResourceMaker make);
// Removes a kind: its factory and its description (for tests).
void unregisterKind(const std::string& tag);
// Registers every kind this version carries.
void registerBuiltInKinds();
// Runs registerBuiltInKinds once per run; every factory and the programs'
// start call it before they need the kinds.
void ensureBuiltInKinds();

// The description of a tag (exact comparison); nullptr for a tag that is not
// described, such as the unknown kind "ERROR".
const KindDescription* kindEntry(const std::string& tag);

// A new screen of that kind (exact comparison; any other text gives an
// NErrorGeneric) whose qParent is `qfile`.
std::shared_ptr<Node> newNode(const std::string& kind, QuestionSet* qfile);
// A new resource of that kind (any other text gives an RErrorGeneric); no parent.
std::shared_ptr<Resource> newResource(const std::string& kind);
// A new resource made only to be filled by its record's reader: its
// identifier stays unset until the record's jUID (or a failed read) gives one.
std::shared_ptr<Resource> newResourceToRead(const std::string& kind);

} // namespace qz
