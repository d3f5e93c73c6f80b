/*
 * Stands in for a screen record of an unknown kind. readIn keeps the record's bytes, taking as
 * many as the caller's length gives, and writeRecord puts them back byte for byte. The things a
 * placeholder cannot do (a jUID, duplication, sending, printing) report a problem instead. The
 * constructor clears the own-changed flag after setting the description, so the placeholder starts
 * unchanged.
 */
#include "model/core/NErrorGeneric.h"

#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "shell/core/Debug.h"

namespace qz {

NErrorGeneric::NErrorGeneric() : Node(false) {
  Node::setDescription("Unsupported node type");
  setOwnChanged(false);
  debugSay("initialise node (bad)");
}

NErrorGeneric::~NErrorGeneric() { debugSay("terminate node (bad)"); }

std::string NErrorGeneric::jUID() const {
  reportProblem(problem("Generic question type has no jUID!", Buttons::Ok, Icon::Critical));
  return {};
}

std::shared_ptr<Node> NErrorGeneric::clone(QuestionSet*) const {
  reportProblem(
      problem("Can't duplicate that type of screen,\rpossibly due to version differences."));
  return nullptr;
}

// A length below 1 is thrown so both failure paths share the catch blocks. An Error keeps its own
// number; any other exception is recorded under invalidCall with its message. For example, length
// 0 adds a subscriptOutOfRange problem and gives false.
bool NErrorGeneric::readIn(BinaryFile& file, std::int64_t length, std::vector<Problem>& problems) {
  try {
    if (length < 1)
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    // Exactly `length` bytes are kept; writeRecord writes these same bytes back.
    raw_ = file.readBytes(std::size_t(length));
    return true;
  } catch (const Error& e) {
    problems.push_back(problem("Unable to read the default screen (" + std::to_string(e.number()) +
                                   ")\r" + e.description(),
                               Buttons::Ok, Icon::None, {}, e.number()));
  } catch (const std::exception& e) {
    problems.push_back(problem("Unable to read the default screen (" +
                                   std::to_string(err::invalidCall) + ")\r" + e.what(),
                               Buttons::Ok, Icon::None, {}, err::invalidCall));
  }
  return false;
}

bool NErrorGeneric::writeRecord(BinaryFile& file) {
  file.write(raw_);
  return true;
}

// Only ever read with its length.
bool NErrorGeneric::readRecord(BinaryFile&) { return false; }

// Nothing is sent; a critical problem is reported instead.
bool NErrorGeneric::sendRecord(MessageChannel&) {
  reportProblem(problem("Serious error trying to send an\runknown generic screen by Internet.",
                        Buttons::Ok, Icon::Critical));
  return true;
}

bool NErrorGeneric::receiveRecord(MessageChannel&) { return false; }

void NErrorGeneric::printPage(PrintTarget&, const Picture*) {
  reportProblem(problem("You cannot print this screen. It is a\rplaceholder for something "
                        "corrupted\rof from a different version of Quenza.",
                        Buttons::Ok, Icon::Exclamation));
}

} // namespace qz
