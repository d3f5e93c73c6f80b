#pragma once

#include <string>
#include <vector>

namespace qz {

// What users and the other layers know of a screen or resource kind. Each
// kind describes itself once, when the model registers it (KindRegistry.h);
// the type tables, the forms and the factories all read this one entry.
struct KindDescription {
  std::string tag;         // five letters that mark its records in files ("MULTI")
  bool screen = true;      // a screen; otherwise a resource
  std::string description; // its name as users see it ("Multiple choice")
  std::string className;   // the class that answers for it ("NMultipleChoice")
  std::string formName;    // its form ("NMULTIFrm"); empty for a kind without one
};

// Adds a kind after the ones described so far; a tag described again keeps
// its place and takes the new description.
void describeKind(KindDescription kind);
// Removes a kind's description (for tests).
void forgetKind(const std::string& tag);
// The description of a tag (exact comparison); nullptr for a tag not described.
const KindDescription* describedKind(const std::string& tag);
// The screen kinds, or the resource kinds, in the order they were described.
std::vector<KindDescription> describedKinds(bool screens);
// Grows with every change, so that tables built from the catalogue know when
// to build again.
int catalogueGeneration();

} // namespace qz
