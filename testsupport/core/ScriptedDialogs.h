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
  // The next open or save dialog returns the name it proposes, in its
  // initial folder when the name has none: the user pressed Save at once.
  ScriptedDialogs& acceptProposal();
  ScriptedDialogs& printer(std::optional<PrintSetup> setup);
  // The next font or colour dialog returns this (nothing = cancelled).
  ScriptedDialogs& font(std::optional<FontChoice> choice);
  ScriptedDialogs& colour(std::optional<std::uint32_t> choice);
  const std::vector<FileDialogRequest>& requests() const { return requests_; }
  // What the font and colour dialogs were opened with, in order.
  const std::vector<FontChoice>& fontsOffered() const { return fontsOffered_; }
  const std::vector<std::uint32_t>& coloursOffered() const { return coloursOffered_; }

  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<PrintSetup> printSetup(const std::string& title) override;
  std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
  std::optional<std::uint32_t> chooseColour(std::uint32_t initial) override;

private:
  std::optional<std::string> next(const FileDialogRequest& request);
  struct PathStep {
    std::optional<std::string> path;
    bool proposal = false;
  };
  std::deque<PathStep> paths_;
  std::deque<std::optional<PrintSetup>> printers_;
  std::deque<std::optional<FontChoice>> fonts_;
  std::deque<std::optional<std::uint32_t>> colours_;
  std::vector<FileDialogRequest> requests_;
  std::vector<FontChoice> fontsOffered_;
  std::vector<std::uint32_t> coloursOffered_;
  CommonDialogService* previous_;
};

} // namespace qz::test
