#pragma once

// What the answer-file tests share: a published test with known identities,
// answer-file bytes built by hand from the field layouts, and a folder that is
// not a temporary one.

#include "model/core/AnswerFileSave.h"
#include "model/core/AnswerPath.h"
#include "model/core/AnswerStore.h"
#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Clock.h"
#include "receiver/core/LearnerAnswers.h"
#include "receiver/core/LearnerWaits.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/AnswerFolder.h"
#include "testsupport/model/StandInScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qz::test {

inline const std::string kCreated = "QZ001CREATED 1403260926000012345";
inline const std::string kModified = std::string(32, '\0');
inline const std::string kPublished = "QZ001PUBLISHD1403260931000067890";

// A test of three screens: best 10 (worst -5), a screen that takes no answer,
// best 5 (worst 0); "Fractions & decimals", six attempt slots.
inline std::unique_ptr<QuestionSet> publishedTest(const std::string& path,
                                                  const std::string& created = kCreated) {
  auto test = std::make_unique<QuestionSet>();
  test->setJUIDCreated(created);
  test->setJUIDModified(kModified);
  test->setJUIDPublished(kPublished);
  test->setHName("Fractions & decimals");
  test->setMaxAnswers(6);
  test->addNode(markedScreen(10, -5, true));
  test->addNode(markedScreen(0, 0, false));
  test->addNode(markedScreen(5, 0, true));
  test->setFileName(path);
  return test;
}

// The header of that test's answer file, with the slot map given.
inline std::string headerBytes(const std::string& slotMap, const std::string& created = kCreated) {
  return created + kModified + kPublished + str("Fractions+%26+decimals") + str("10>x>5>") +
         str(slotMap);
}

// The fake clock's start, 14 March 2026 09:26:53, counted by hand: 1 January
// 2000 is day 36526; 26 years with 7 leap days bring 1 January 2026 to day
// 46023; 31 + 28 + 13 days more give 46095; the time is 34013 seconds of 86400.
inline const double kSaveDate = 46095.0 + 34013.0 / 86400.0;
inline const LocalTime kSaveTime{2026, 3, 14, 9, 26, 53, 0};

inline std::string recordBytes(int attempt, int question, int mark, const std::string& text,
                               double date = kSaveDate) {
  return le16(attempt) + le16(question) + le16(mark) + leDouble(date) + le16(int(text.size())) +
         text;
}

inline const std::string kLearnerId = "QZ001ANSWERER1403260927000011111";

// A folder for answer files outside every temporary folder.
using AnswerDir = AnswerFolder;

// One learner's attempt at a test, saved as the learner's program saves: into
// the answer file, or with a socket as a request to the question server, and
// every problem told in a box. The answer file's questions go to `windows`
// (none by default).
class Attempt {
public:
  Attempt(std::unique_ptr<QuestionSet> test, LearnerAnswerHost windows = {})
      : parts_(std::make_unique<Parts>(std::move(test), std::move(windows))) {}
  QuestionSet* operator->() const { return parts_->test.get(); }
  QuestionSet& operator*() const { return *parts_->test; }
  AnswerState& state() { return parts_->store.state(); }

  bool save(std::int16_t question, std::int16_t mark, const std::string& text) {
    parts_->socket = nullptr;
    return tell(parts_->store.save(question, mark, text));
  }
  bool save(std::int16_t question, std::int16_t mark, const std::string& text, Socket& socket) {
    parts_->socket = &socket;
    return tell(parts_->store.save(question, mark, text));
  }

private:
  // Sends over the socket when one is given, into the file otherwise.
  struct Parts final : AnswerTransport {
    Parts(std::unique_ptr<QuestionSet> t, LearnerAnswerHost windows)
        : test(std::move(t)), questions(std::move(windows)), file(*test, questions),
          store(*test, *this) {}
    StepOutcome send(AnswerState& state, std::int16_t question, std::int16_t mark,
                     const std::string& text) override {
      if (!socket)
        return file.send(state, question, mark, text);
      SocketAnswerTransport remote(*test, *socket, learnerWaits());
      return remote.send(state, question, mark, text);
    }
    std::unique_ptr<QuestionSet> test;
    LearnerAnswerQuestions questions;
    AnswerFileTransport file;
    AnswerStore store;
    Socket* socket = nullptr;
  };
  std::unique_ptr<Parts> parts_;
};

// A chooser that gives the scripted paths in turn and keeps what it was
// asked; one not scripted fails the test and chooses nothing. The windows it
// gives (host()) must not outlive it.
class ScriptedChooser {
public:
  using Asked = LocationQuestion;
  ScriptedChooser() = default;
  ~ScriptedChooser() {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted location(s) never asked for";
  }
  // The learner's windows with this chooser as the answer location dialog.
  LearnerAnswerHost host() {
    LearnerAnswerHost windows;
    windows.chooseLocation = [this](const LocationQuestion& question) {
      asked_.push_back(question);
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected answer location dialog: " << question.path << " / "
                      << question.reason;
        return std::string();
      }
      std::string answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    };
    return windows;
  }
  ScriptedChooser(const ScriptedChooser&) = delete;
  ScriptedChooser& operator=(const ScriptedChooser&) = delete;
  ScriptedChooser& choose(std::string path) {
    answers_.push_back(std::move(path));
    return *this;
  }
  const std::vector<Asked>& asked() const { return asked_; }

private:
  std::vector<std::string> answers_;
  std::vector<Asked> asked_;
};

} // namespace qz::test
