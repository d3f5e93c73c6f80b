#pragma once
// What the model's fuzz targets share: a quiet world to read in (settings in
// a scratch folder, a clock that never waits, boxes nobody sees, problems
// dropped because damaged input is expected) and a channel that hands out
// the input's messages one at a time.

#include "model/core/MessageChannel.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Problem.h"
#include "platform/core/Role.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/SilentMessages.h"

#include <QSettings>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <utility>

namespace qz::fuzz {

inline void quietModelWorld() {
  static QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  static test::QuickClock clock;
  setClock(&clock);
  static test::SilentMessages boxes;
  setMessageService(&boxes);
  setProblemSink([](const Problem&) {});
}

// Receives the messages front first, then fails; what is sent goes to send.
// The channel is the given program's side.
inline MessageChannel replayChannel(Role side, std::deque<std::string>& messages,
                                    MessageChannel::Writer send) {
  return MessageChannel(side, std::move(send), [&messages](std::string& text) {
    if (messages.empty())
      return false;
    text = std::move(messages.front());
    messages.pop_front();
    return true;
  });
}

} // namespace qz::fuzz
