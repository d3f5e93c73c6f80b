#include "model/ui/NMULTIFrm.h"
#include "model/ui/ScreenForm.h"

namespace qz {

// Each kind of this version adds its form here, for example
//   registerScreenForm("NMULTIFrm", [] { return new NMULTIFrm; });
void registerBuiltInForms() {
  registerScreenForm("NMULTIFrm", [] { return new NMULTIFrm; });
}

} // namespace qz
