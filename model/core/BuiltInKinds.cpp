#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"

namespace qz {

// Each kind of this version adds its registration here, for example
//   registerScreenKind("MULTI", [] { return std::make_shared<NMultipleChoice>(); });
// Kinds not yet registered are read and written back as unknown kinds.
void registerBuiltInKinds() {
  registerScreenKind("MULTI", [] { return std::make_shared<NMultipleChoice>(); });
}

} // namespace qz
