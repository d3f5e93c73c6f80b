#pragma once

#include "platform/core/CommonDialog.h"

#include <QString>

namespace qz {

// The common dialog as Qt's file and print dialogs.
class WidgetCommonDialog final : public CommonDialogService {
public:
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<PrintSetup> printSetup(const std::string& title) override;
};

// "Tests (*.qis)|*.qis|All (*.*)|*.*" as Qt's filter list
// ("Tests (*.qis);;All (*.*)"); index is 1-based.
QString qtFilterOf(const std::string& filter, int index, QString* selected);

} // namespace qz
