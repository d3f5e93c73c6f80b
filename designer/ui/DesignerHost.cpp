#include "designer/ui/DesignerHost.h"

#include "designer/ui/InstanceConfigurer.h"
#include "model/ui/ResourceViews.h"

namespace qz {

DesignerHost::DesignerHost(QShowFrm& stage, QWidget* over)
    : StageHost(stage, ShownFor::Designer), over_(over) {}

std::optional<std::string> DesignerHost::editTextStyle(const std::string& style) {
  return editStyle(style, over_.data());
}

void DesignerHost::configureResource(Resource& resource) { openResourceDialog(resource); }

} // namespace qz
