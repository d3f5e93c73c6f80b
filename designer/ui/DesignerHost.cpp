/*
 * Passes the designer's stage to StageHost and edits text styles over the given window.
 */
#include "designer/ui/DesignerHost.h"

#include "designer/ui/InstanceConfigurer.h"

namespace qz {

DesignerHost::DesignerHost(QShowFrm* stage, QWidget* over)
    : StageHost(stage, ShownFor::Designer), over_(over) {}

std::optional<std::string> DesignerHost::editTextStyle(const std::string& style) {
  return editStyle(style, over_.data());
}

} // namespace qz
