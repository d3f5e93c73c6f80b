#include "model/ui/KindPictures.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/NMULTIFrm.h"
#include "model/ui/ScreenForm.h"

namespace qz {

// The widget side of every kind of this version, once each: its picture and
// its form. The kind's core side (tag, description, factory) registers in
// model/core (registerBuiltInKinds).
void registerBuiltInForms() {
  registerKindFace("MULTI", drawMultipleChoice, [] { return new NMULTIFrm; });
  registerKindFace("ALERT", drawUserAlert);
  registerKindFace("HOTS1", drawHotSpot);
  registerKindFace("MULTR", drawMultipleResponse);
  registerKindFace("AUTOM", drawAutomation, [] { return new NAUTOMFrm; });
  registerKindFace("PICCY", drawPicture);
  registerKindFace("AUDOC", drawAutomationDocument);
}

} // namespace qz
