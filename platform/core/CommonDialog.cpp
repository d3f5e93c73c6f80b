/*
 * Routes common file and print dialogs through an installable service, falling back to one that
 * cancels every dialog, and keeps one shared dialog folder.
 */
#include "platform/core/CommonDialog.h"

namespace qz {

namespace {

// Every dialog ends as if the user cancelled: no path and no print setup.
class CancellingDialogs final : public CommonDialogService {
public:
  std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<PrintSetup> printSetup(const std::string&) override { return std::nullopt; }
};

CancellingDialogs gFallback;
CommonDialogService* gService = nullptr;

} // namespace

CommonDialogService& commonDialog() { return gService ? *gService : gFallback; }

namespace {
std::string gFolder;
}

const std::string& commonDialogFolder() { return gFolder; }
void setCommonDialogFolder(const std::string& folder) { gFolder = folder; }

// Stores the pointer as given; returning the previous one lets a caller put it back, and nullptr
// brings back the cancelling fallback.
CommonDialogService* setCommonDialog(CommonDialogService* service) {
  CommonDialogService* previous = gService;
  gService = service;
  return previous;
}

} // namespace qz
