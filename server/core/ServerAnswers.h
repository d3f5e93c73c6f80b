#pragma once

#include "model/core/AnswerFileSave.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// One record a peer asks the server to store (attempt 0: a new attempt).
struct ServerRecord {
  std::int32_t question = 0;
  std::int32_t mark = 0;
  std::string text;
  std::int32_t attempt = 0;
};

// What the server has a say in while records go into the answer file: which
// free slot a new attempt may take (any, unset), and what must happen once
// the slots are chosen, with the file held and nothing written (record k at
// writing.slotOf[k], 0 for one not stored); what that throws stores none of
// them.
struct ServerSaveSteps {
  std::function<bool(std::size_t record, int slot)> mayTake;
  std::function<void(const AnswerFileWriting&)> beforeWriting;
};

// One try of saving several records into the test's answer file at once, in
// their order, in one open that never waits: the try of each (as above),
// busy for all when the file is held.
std::vector<ServerSaveTry> saveAnswerRequestsOnce(QuestionSet& test,
                                                  const std::vector<ServerRecord>& records,
                                                  const ServerSaveSteps& steps);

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
