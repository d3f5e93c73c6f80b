#include "model/core/KindRegistry.h"

namespace qz {

// Each kind of this version adds its registration here, for example
//   registerScreenKind("MULTI", [] { return std::make_shared<NMultipleChoice>(); });
// Kinds not yet registered are read and written back as unknown kinds.
void registerBuiltInKinds() {}

} // namespace qz
