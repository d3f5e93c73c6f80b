#include "model/ui/KindPictures.h"
#include "model/ui/NALERTFrm.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/NHOTS1Frm.h"
#include "model/ui/NMULTIFrm.h"
#include "model/ui/NMULTRFrm.h"
#include "model/ui/ScreenForm.h"

namespace qz {

// The widget side of every kind of this version, once each: its picture and
// its form. The kind's core side (tag, description, factory) registers in
// model/core (registerBuiltInKinds).
void registerBuiltInForms() {
  registerKindFace("MULTI", drawMultipleChoice, [] { return new NMULTIFrm; });
  registerKindFace("ALERT", drawUserAlert, [] { return new NALERTFrm; });
  registerKindFace("HOTS1", drawHotSpot, [] { return new NHOTS1Frm; });
  registerKindFace("MULTR", drawMultipleResponse, [] { return new NMULTRFrm; });
  registerKindFace("AUTOM", drawAutomation, [] { return new NAUTOMFrm; });
  registerKindFace("PICCY", drawPicture);
  registerKindFace("AUDOC", drawAutomationDocument);
}

} // namespace qz
