#pragma once

#include "platform/core/CommonDialog.h"

#include <QString>

namespace qz {

// The common dialog as Qt's file, print, font and colour dialogs.
class WidgetCommonDialog final : public CommonDialogService {
public:
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<PrintSetup> printSetup(const std::string& title) override;
  std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
  std::optional<std::uint32_t> chooseColour(std::uint32_t initial) override;
};

// "Tests (*.qis)|*.qis|All (*.*)|*.*" as Qt's filter list
// ("Tests (*.qis);;All (*.*)"); index is 1-based.
QString qtFilterOf(const std::string& filter, int index, QString* selected);

// Paths are file-system bytes, not code-page text: where the dialog starts
// (the folder and the proposed name) and the path a chosen file gives back
// go through Qt's file-name encoding, so a chosen file can be opened.
QString dialogStartOf(const FileDialogRequest& request);
std::string pathFromDialog(const QString& chosen);

} // namespace qz
