// Feeds arbitrary messages to a screen kind's socket reader, as a question
// server's reply would bring them after the record's kind. The first byte
// chooses the kind (multiple choice, multiple response, hot spot); the rest
// is the messages, each a 16-bit little-endian length and that many bytes.
// A screen that reads is sent out again.

#include "model/core/KindRegistry.h"
#include "model/core/MessageChannel.h"
#include "model/core/Node.h"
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
  qz::ensureBuiltInKinds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  static const char* const kKinds[] = {"MULTI", "MULTR", "HOTS1"};
  const std::string kind = kKinds[data[0] % 3];
  std::deque<std::string> messages;
  for (std::size_t at = 1; at + 2 <= size;) {
    const std::size_t length = std::size_t(data[at]) | (std::size_t(data[at + 1]) << 8);
    at += 2;
    const std::size_t taken = std::min(length, size - at);
    messages.emplace_back(reinterpret_cast<const char*>(data) + at, taken);
    at += taken;
  }
  qz::test::RoleScope role{qz::Role::Receiver};
  qz::QuestionSet set;
  const qz::NodeRef screen = qz::newNode(kind, &set);
  qz::MessageChannel in([](const std::string&) { return false; },
                        [&messages](std::string& text) {
                          if (messages.empty())
                            return false;
                          text = std::move(messages.front());
                          messages.pop_front();
                          return true;
                        });
  if (screen->readIn(in)) {
    role.switchTo(qz::Role::Publish);
    std::size_t sent = 0;
    qz::MessageChannel out(
        [&sent](const std::string& text) {
          sent += text.size();
          return true;
        },
        [](std::string&) { return false; });
    screen->writeOut(out);
    screen->answervalue();
    screen->bestAnswerValue();
    screen->worstAnswerValue();
  }
  return 0;
}
