#pragma once

#include "receiver/core/LearnerAnswers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qz {

class QuestionSet;
class Socket;

// Stores one answer of the test being taken: the 1-based screen number (0 for
// the attempt's logon record), the mark and the answer text; true when it was
// stored. The save may wait, letting window events run meanwhile; the run is
// ready for that.
using AnswerSaver =
    std::function<bool(std::int16_t question, std::int16_t mark, const std::string& text)>;

// The learner's saver: one answer store per test being taken (a new test
// object starts a new attempt), sending over the socket (the player panel's
// rxSocket) for a test that came from a question server and into the answer
// file otherwise. Every problem is told to the learner; the answer file's
// questions go through `host`.
AnswerSaver learnerAnswerSaver(std::function<std::shared_ptr<QuestionSet>()> currentTest,
                               Socket& socket, LearnerAnswerHost host = {});

} // namespace qz
