// One learner's program for the reliability test: waits for the start
// signal, then saves a logon and `count` answers into the test's answer file
// with the real lock. Its back-offs are short: a second of the save's clock
// lasts a millisecond here. Exit status 0 when every save succeeded and no
// box was shown.
#include "AnswerWriterArgs.h"
#include "model/core/AnswerFileSave.h"
#include "model/core/AnswerStore.h"
#include "model/core/Identifiers.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "receiver/core/LearnerAnswers.h"
#include "receiver/core/LearnerWaits.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono;

class ShortSeconds final : public qz::Clock {
public:
  qz::LocalTime now() const override { return system_.now(); }
  std::int64_t tickMs() const override {
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void pause(std::int64_t ms, qz::ServiceEvents) override {
    ++pauses;
    std::this_thread::sleep_for(microseconds(ms));
  }
  int pauses = 0;

private:
  qz::Clock& system_ = qz::clock();
};

class CountedBoxes final : public qz::MessageService {
public:
  qz::Answer show(const qz::MessageRequest& request) override {
    ++shown;
    std::fprintf(stderr, "box: %s\n", request.text.c_str());
    return request.buttons == qz::Buttons::RetryCancel ? qz::Answer::Retry : qz::Answer::Yes;
  }
  std::optional<std::string> input(const qz::InputRequest&) override { return std::nullopt; }
  int shown = 0;
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: answer_writer test.qis name count go-file\n");
    return 2;
  }
  const std::string testPath = argv[1];
  const std::string name = argv[2];
  const int count = std::stoi(argv[3]);
  const std::string go = argv[4];

  qz::test::RoleScope role{qz::Role::Receiver};
  qz::startup().netRetries = 32767;
  qz::startup().netBackoff = 0;
  CountedBoxes boxes;
  qz::setMessageService(&boxes);

  qz::QuestionSet test; // one per process: making one waits for the clock to tick
  test.setJUIDCreated(qz::test::kWriterCreated);
  test.setJUIDPublished(qz::test::kWriterPublished);
  test.setHName("Reliability");
  test.setMaxAnswers(qz::test::kWriterSlots);
  test.setFileName(testPath);
  const std::string logon = qz::makeUID("ANSWERER") + name;

  while (!std::filesystem::exists(go))
    std::this_thread::sleep_for(milliseconds(1));

  ShortSeconds shortSeconds;
  qz::setClock(&shortSeconds);
  // No windows: a learner's program with nobody at it.
  qz::LearnerAnswerQuestions questions;
  qz::AnswerFileTransport file(test, questions);
  qz::AnswerStore attempt(test, file);
  const auto save = [&](std::int16_t question, std::int16_t mark, const std::string& text) {
    return qz::tell(attempt.save(question, mark, text));
  };
  int failed = save(0, 0, logon) ? 0 : 1;
  for (int i = 1; i <= count; ++i) {
    if (!save(std::int16_t(i), std::int16_t(i % 7), qz::test::writerAnswer(name, i)))
      ++failed;
  }
  qz::setClock(nullptr);
  qz::setMessageService(nullptr);
  std::printf("%d waits for the file\n", shortSeconds.pauses);
  if (failed || boxes.shown) {
    std::fprintf(stderr, "%s: %d failed saves, %d boxes\n", name.c_str(), failed, boxes.shown);
    return 1;
  }
  return 0;
}
