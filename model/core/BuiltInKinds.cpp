#include "model/core/KindRegistry.h"
#include "model/core/NAutomation.h"
#include "model/core/NHotSpot1.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/NMultipleResponse.h"
#include "model/core/NUserAlert.h"
#include "model/core/RAutoDoc.h"
#include "model/core/RPicture.h"

namespace qz {

// Every kind of this version, once each: its tag, its name for users, its
// class and form, and how it is made. The order is the order of the type
// tables. A kind without a factory yet is read and written back as an
// unknown kind; its widget side (picture, form) registers in model/ui.
void registerBuiltInKinds() {
  registerScreenKind({"MULTI", true, "Multiple choice", "NMultipleChoice", "NMULTIFrm"},
                     [] { return std::make_shared<NMultipleChoice>(); });
  registerScreenKind({"ALERT", true, "User alert", "NUserAlert", "NALERTFrm"},
                     [] { return std::make_shared<NUserAlert>(); });
  registerScreenKind({"HOTS1", true, "Hot spot 1", "NHotSpot1", "NHOTS1Frm"},
                     [] { return std::make_shared<NHotSpot1>(); });
  registerScreenKind({"MULTR", true, "Multiple response", "NMultipleResponse", "NMULTRFrm"},
                     [] { return std::make_shared<NMultipleResponse>(); });
  registerScreenKind({"AUTOM", true, "Automation", "NAutomation", "NAUTOMFrm"},
                     [] { return std::make_shared<NAutomation>(); });
  registerResourceKind({"PICCY", false, "Picture", "RPicture", "RPICCYFrm"},
                       [] { return std::make_shared<RPicture>(); });
  registerResourceKind({"AUDOC", false, "Automation Document", "RAutoDoc", "RAUDOCFrm"},
                       [] { return std::make_shared<RAutoDoc>(); });
}

} // namespace qz
