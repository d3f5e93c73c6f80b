#pragma once

// The Publisher's main window as its program makes it, for benchmarks that
// time what a teacher waits for: on the offscreen platform unless another is
// asked for, with the screen forms, resource views, automation and pictures
// installed, settings of its own in the benchmark's folder, and its boxes
// answered with no one there.

#include "model/ui/AutomationSetup.h"
#include "model/ui/ScreenForm.h"
#include "model/ui/TypePictures.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/ui/WidgetPointer.h"
#include "publisher/ui/BasePFrm.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Startup.h"

#include "bench/Offscreen.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz::bench {

// Says Yes to the question that locks learners out while an answer file is
// analysed; declines every other box and keeps its text, so that a
// benchmark can stop and say which box came.
class LockOutAnswers final : public MessageService {
public:
  Answer show(const MessageRequest& request) override {
    if (request.text.rfind("Are you sure? While you are analysing", 0) == 0)
      return Answer::Yes;
    unexpected.push_back(request.text);
    return givingUp(request.buttons);
  }
  std::optional<std::string> input(const InputRequest&) override { return std::nullopt; }

  std::vector<std::string> unexpected;
};

// The program's setting while it lives (after the application object): its
// role, installed parts, boxes and busy pointer, and a settings file of its
// own in `folder`, removed at the end.
class PublisherSetting {
public:
  explicit PublisherSetting(const std::string& folder)
      : settingsFile_(folder + "/bench-publisher-settings.dat"),
        previousSettings_(startup().settingsFile) {
    setRole(Role::Publish);
    installScreenForms();
    installAutomation();
    installTypePictures();
    setMessageService(&boxes);
    setPointerService(&pointer_);
    std::filesystem::remove(settingsFile_);
    startup().settingsFile = settingsFile_;
    setCommandLine("/r " + settingsFile_);
    locations().clear();
  }
  ~PublisherSetting() {
    locations().clear();
    setCommandLine("");
    startup().settingsFile = previousSettings_;
    std::filesystem::remove(settingsFile_);
    setPointerService(nullptr);
    setMessageService(nullptr);
  }
  PublisherSetting(const PublisherSetting&) = delete;
  PublisherSetting& operator=(const PublisherSetting&) = delete;

  // The main window, shown at the size a teacher gives it and settled.
  static std::unique_ptr<BasePFrm> openWindow() {
    auto window = std::make_unique<BasePFrm>();
    window->resize(1000, 700);
    window->show();
    settle();
    return window;
  }

  LockOutAnswers boxes;

private:
  std::string settingsFile_;
  std::string previousSettings_;
  WidgetPointer pointer_;
};

} // namespace qz::bench
