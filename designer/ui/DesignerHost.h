#pragma once

#include "stage/ui/StageHost.h"

#include <QPointer>
#include <QWidget>

namespace qz {

// The designer as the world of the screens it edits: the stage it shows them
// on (with the resources' own dialogs) and the item configuration's text
// styles over the given window.
class DesignerHost : public StageHost {
public:
  // `stage` may be none yet: screens are then configured off the stage.
  DesignerHost(QShowFrm* stage, QWidget* over);

  std::optional<std::string> editTextStyle(const std::string& style) override;

private:
  QPointer<QWidget> over_;
};

} // namespace qz
