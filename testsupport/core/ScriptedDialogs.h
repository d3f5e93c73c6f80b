#pragma once

#include "platform/core/CommonDialog.h"

#include <deque>
#include <vector>

namespace qz::test {

// Stands in for the common dialog while it lives. Each dialog takes the next
// scripted result; one with nothing scripted fails the test and is cancelled.
class ScriptedDialogs final : public CommonDialogService {
public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The next open or save dialog returns this path (nothing = cancelled).
  ScriptedDialogs& choose(std::optional<std::string> path);
  ScriptedDialogs& printer(std::optional<PrintSetup> setup);
  const std::vector<FileDialogRequest>& requests() const { return requests_; }

  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<PrintSetup> printSetup(const std::string& title) override;

private:
  std::optional<std::string> next(const FileDialogRequest& request);
  std::deque<std::optional<std::string>> paths_;
  std::deque<std::optional<PrintSetup>> printers_;
  std::vector<FileDialogRequest> requests_;
  CommonDialogService* previous_;
};

} // namespace qz::test
