#pragma once

#include "stage/ui/StageHost.h"

#include <QPointer>
#include <QWidget>

namespace qz {

// The designer as the world of the screens it edits: the stage it shows them
// on, the item configuration's text styles (over the given window) and the
// resources' own dialogs.
class DesignerHost : public StageHost {
public:
  DesignerHost(QShowFrm& stage, QWidget* over);

  std::optional<std::string> editTextStyle(const std::string& style) override;
  void configureResource(Resource& resource) override;

private:
  QPointer<QWidget> over_;
};

} // namespace qz
