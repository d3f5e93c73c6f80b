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

// Paths meet the dialog in the file system's own encoding, so a chosen file
// whose name is not code page 1252 text still names that file: where the
// dialog starts (the folder joined with the proposed name), and the path of
// the file chosen in it.
QString qtStartOf(const FileDialogRequest& request);
std::string chosenPath(const QString& selected);

} // namespace qz
