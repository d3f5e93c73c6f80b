// Reads arbitrary bytes as a question file. The first byte chooses the
// program (bit 0: Receiver), a header-only probe (bit 1) and the file's name
// (bit 2: a published test's .qis, else a set's .ego); the rest is the file.
// Screens that read are written out again.

#include "model/core/BinaryFile.h"
#include "model/core/QFile.h"
#include "model/core/QuestionFileCodec.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "tests/model/TestKinds.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Answers every box with its last button (No, Cancel...) and shows nothing.
class SilentBoxes final : public qz::MessageService {
public:
  qz::Answer show(const qz::MessageRequest& request) override {
    return request.buttons == qz::Buttons::Ok ? qz::Answer::Ok : qz::Answer::No;
  }
  std::optional<std::string> input(const qz::InputRequest&) override { return std::nullopt; }
};

// Time that moves only when waited on, so that making identifiers (which waits
// for the next 10 ms step) costs nothing.
class QuickClock final : public qz::Clock {
public:
  qz::LocalTime now() const override { return qz::LocalTime{2026, 3, 14, 9, 26, 53, 0}; }
  std::int64_t tickMs() const override { return tick_; }
  void pause(std::int64_t ms, qz::ServiceEvents) override { tick_ += ms; }

private:
  std::int64_t tick_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  static QuickClock clock;
  qz::setClock(&clock);
  static SilentBoxes boxes;
  qz::setMessageService(&boxes);
  static qz::test::TestKinds kinds;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::uint8_t control = data[0];
  qz::setRole(control & 1 ? qz::Role::Receiver : qz::Role::Publish);
  const bool probe = (control & 2) != 0;
  const std::string path = control & 4 ? "/fuzz/test.qis" : "/fuzz/set.ego";
  qz::BinaryFile file =
      qz::BinaryFile::inMemory(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  qz::QFile set;
  const auto depth = probe ? qz::ReadDepth::HeaderOnly : qz::ReadDepth::Whole;
  if (qz::readQuestionFile(set, file, path, depth).ok && !probe) {
    qz::setRole(qz::Role::Publish);
    qz::BinaryFile out = qz::BinaryFile::inMemory();
    for (const qz::NodeRef& node : set.Nodes)
      node->WriteOut(out);
    for (const qz::ResourceRef& resource : set.Resources)
      resource->WriteOut(out);
  }
  return 0;
}
