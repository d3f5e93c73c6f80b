#pragma once

#include "model/core/Node.h"
#include "platform/core/Error.h"
#include "publisher/core/ScreenPreview.h"

#include <set>
#include <string>
#include <vector>

namespace qz::test {

// A stage that shows screens by description and keeps a log of what it did.
class PreviewDouble final : public ScreenPreview {
public:
  class Image final : public Picture {
  public:
    double width() const override { return 489; }
    double height() const override { return 430; }
    void draw(PrintTarget&, double, double, double, double) const override {}
  };

  bool mayLeave() override {
    log.push_back("leave?");
    // The log entry is written before the throw, so a failed leave still shows up in log.
    if (failLeaving)
      throw Error(err::corruptFile, "File seems corrupted (test)");
    return leaving;
  }
  bool show(Node& screen) override {
    if (formless.count(screen.description()) != 0) {
      log.push_back("no form " + screen.description());
      return false;
    }
    shown = &screen;
    log.push_back("show " + screen.description());
    return true;
  }
  PictureRef picture() override { return shown ? image : nullptr; }
  // Logs only when a screen was shown, so closing twice adds one entry.
  void close() override {
    if (shown)
      log.push_back("close");
    shown = nullptr;
  }

  bool leaving = true;
  bool failLeaving = false;
  std::set<std::string> formless;
  Node* shown = nullptr;
  std::vector<std::string> log;
  PictureRef image = std::make_shared<Image>();
};

} // namespace qz::test
