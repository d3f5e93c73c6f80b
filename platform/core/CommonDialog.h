#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qz {

// What a caller asks of the common file dialog. The filter is one text of
// description "|" pattern pairs, joined by "|"
// ("Published tests (*.qis)|*.qis|All files (*.*)|*.*").
struct FileDialogRequest {
  std::string title;
  std::string filter;
  int filterIndex = 1; // 1-based
  std::string initialFolder;
  std::string fileName;         // proposed name or path
  std::string defaultExtension; // without the dot
  bool fileMustExist = false;
  bool overwritePrompt = false;
};

// A printer choice; an empty optional from the service means the user cancelled.
struct PrintSetup {
  int copies = 1;
};

// A font as the font dialog offers and returns it; the size is in points.
struct FontChoice {
  std::string face;
  double size = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool operator==(const FontChoice&) const = default;
};

// The common dialog: open, save, printer set-up, font and colour. One service
// serves the whole program; tests install a scripted one.
class CommonDialogService {
public:
  virtual ~CommonDialogService() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<PrintSetup> printSetup(const std::string& title) = 0;
  // The chosen font or colour (0x00BBGGRR), or nothing when the user
  // cancelled; a service that offers no such dialog cancels.
  virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) {
    (void)initial;
    return std::nullopt;
  }
  virtual std::optional<std::uint32_t> chooseColour(std::uint32_t initial) {
    (void)initial;
    return std::nullopt;
  }
};

CommonDialogService& commonDialog();

// Installs a service (not owned); nullptr restores the fallback, which cancels
// every dialog. Returns the previous one.
CommonDialogService* setCommonDialog(CommonDialogService* service);

// The folder the common dialog opens in when a request names none; the
// question-file reader and writer move it to the last file's folder.
const std::string& commonDialogFolder();
void setCommonDialogFolder(const std::string& folder);

} // namespace qz
