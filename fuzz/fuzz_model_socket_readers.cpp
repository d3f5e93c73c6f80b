// Feeds arbitrary messages to each kind's socket reader, as a question
// server's reply gives them to the learner's program. The first byte chooses
// the kind; the rest is split into messages at each byte 0x1E. A record that
// reads is sent again.

#include "model/core/KindRegistry.h"
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Problem.h"
#include "platform/core/Role.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/common/SilentMessages.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  static qz::test::QuickClock clock;
  qz::setClock(&clock);
  static qz::test::SilentMessages boxes;
  qz::setMessageService(&boxes);
  qz::setProblemSink([](const qz::Problem&) {}); // damaged input is expected here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  static const char* const kKinds[] = {"MULTI", "MULTR", "HOTS1", "ALERT",
                                       "AUTOM", "PICCY", "AUDOC"};
  const std::string kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  std::deque<std::string> messages(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0x1E)
      messages.emplace_back();
    else
      messages.back() += char(data[i]);
  }
  std::vector<std::string> sent;
  qz::MessageChannel channel(
      [&sent](const std::string& text) {
        sent.push_back(text);
        return true;
      },
      [&messages](std::string& text) {
        if (messages.empty())
          return false;
        text = std::move(messages.front());
        messages.pop_front();
        return true;
      });
  qz::test::RoleScope role{qz::Role::Receiver};
  qz::QuestionSet set;
  const bool screen = kind != "PICCY" && kind != "AUDOC";
  bool read = false;
  if (screen) {
    const auto node = qz::newNode(kind, &set);
    read = node->readIn(channel);
    if (read) {
      role.switchTo(qz::Role::Publish);
      node->writeOut(channel);
    }
  } else {
    const auto resource = qz::newResource(kind);
    read = resource->readIn(channel);
    if (read) {
      role.switchTo(qz::Role::Publish);
      resource->writeOut(channel);
    }
  }
  return 0;
}
