#pragma once

#include <cstdint>
#include <string>

namespace qz {

class QuestionSet;

// The question server's end of answer saving: a peer's PUT ANSWER, for the
// attempt slot it names (0: a new attempt), is checked against the test and
// then appended to the test's answer file. Nothing here waits for a person or
// runs events: every learner the server serves would wait behind it.
//
// The reply: the slot as five digits ("00007") when stored, otherwise the
// text that says why not.
std::string saveAnswerRequest(QuestionSet& test, std::int32_t question, std::int32_t mark,
                              const std::string& text, std::int32_t attempt);

// One try of a server save that never waits: when the answer file cannot be
// opened now (another program holds it), busy is set and the reply is what
// the last of the tries would say; the caller retries later with its own
// back-off, and nothing was written.
struct ServerSaveTry {
  std::string reply;
  bool busy = false;
  // Why the file could not be opened (busy) or written (its error number
  // and words); 0 when it was stored or refused for its request.
  int number = 0;
  std::string description = {};
};
ServerSaveTry saveAnswerRequestOnce(QuestionSet& test, std::int32_t question, std::int32_t mark,
                                    const std::string& text, std::int32_t attempt);

// What a save that can wait no longer for its answer file is answered,
// though it was not tried itself: what the last of its tries would say, for
// an answer or a logon record (question 0), when the file is as busy as a try
// of it found it.
std::string unavailableReply(std::int32_t question, const ServerSaveTry& busy);

// Whether the test can hold what a peer asks to store: a slot that can exist,
// a screen the test has (0: the logon record, with mark 0), a mark that screen
// can give and a text a record can hold. A request that fails would put a
// record into the file that every reader trips over.
bool answerRequestFits(const QuestionSet& test, std::int32_t question, std::int32_t mark,
                       const std::string& text, std::int32_t attempt);

} // namespace qz
