/*
 * Carries the state every screen kind shares and drives its record transfer: description, jUID,
 * the changed flag and the optional placed items live here, and subclasses add their fields
 * through the protected body hooks. The public writeOut and readIn entry points call the record
 * methods, which handle the node header (NodeHeader.cpp) and then the kind's body. A finished
 * transfer clears the changed flag. Forms are reached through the host, which is held weakly; once
 * the giver drops it, the screen falls back to the unshown host. Exceptions from any layer become
 * false or a RecordRead result at the entry points.
 */
#include "model/core/Node.h"

#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/MessageChannel.h"
#include "model/core/NodeHeader.h"
#include "model/core/ScreenFace.h"
#include "model/core/ScreenHost.h"
#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "platform/core/Role.h"
#include "shell/core/Debug.h"

namespace qz {

// juid_ starts unset so that setJUID accepts exactly one later assignment; placed items exist only
// when the kind asks for them, and every use of instances_ checks for null.
Node::Node(bool hasInstances) : juid_(unsetJuid()) {
  if (hasInstances)
    instances_ = std::make_unique<GInstancesArray>();
  debugObj("Node", true);
}

Node::~Node() { debugObj("Node", false); }

std::string Node::formName() const {
  const KindDescription* entry = kindEntry(kind());
  // Empty when the kind is unregistered or its entry has no screen, which makes configure and show
  // do nothing.
  return entry && entry->screen ? entry->formName : std::string();
}

void Node::setDescription(const std::string& description) {
  description_ = description;
  // Sets changed_ directly rather than through noteChange, so the host's noteChanged is not
  // called.
  changed_ = true;
}

void Node::setJUID(const std::string& juid) {
  // The length is checked first, so a 31-character id is refused even while the jUID is unset.
  if (juid.size() != kJuidLength) {
    reportProblem(problem("Trying to set jUID to\rlength other than 32", Buttons::Ok,
                          Icon::Critical, "Critical error"));
    return;
  }
  // Once set, the jUID cannot be replaced: reading a header carrying an AJUID pair into a screen
  // that already has one raises this box and keeps the old value.
  if (!isUnsetJuid(juid_)) {
    reportProblem(problem("The program tried to change\ran existing question jUID", Buttons::Ok,
                          Icon::Exclamation));
    return;
  }
  // assign skips an equal value; otherwise it stores the value and calls noteChange, so a first
  // jUID marks the screen changed.
  assign(juid_, juid);
}

std::vector<std::string> Node::resjUIDS() const {
  return instances_ ? instances_->resjUIDS() : std::vector<std::string>{};
}

void Node::setAnswer(const std::string&) {}

std::shared_ptr<ScreenHost> Node::host() const {
  if (auto host = host_.lock())
    return host;
  // Reached when lock fails because the giver has released the host.
  return unshownHost();
}

bool Node::changed() const { return changed_ || (instances_ && instances_->changed()); }

void Node::noteChange() {
  const bool was = changed_;
  changed_ = true;
  // The host hears only of the false-to-true transition; later changes stay silent until a record
  // write or read clears changed_.
  if (!was)
    host()->noteChanged();
}

// Only parent, pict and placed items are copied here. If the items cannot be cloned, the copy
// keeps the parent and picture already set, and false follows the box.
bool Node::cloneCommonInto(Node& copy, QuestionSet* newParent) const {
  copy.qParent = newParent;
  copy.pict = pict;
  if (instances_) {
    auto items = instances_->clone();
    if (!items) {
      const Error e(err::invalidCall, errorDescription(err::invalidCall));
      reportProblem(problem("Unable to copy question (" + std::to_string(e.number()) + ")\r" +
                                e.description(),
                            Buttons::Ok, Icon::None, {}, e.number()));
      return false;
    }
    copy.instances_ = std::move(items);
  }
  return true;
}

ScreenFace* Node::configure() {
  const std::string name = formName();
  if (name.empty())
    return nullptr;
  ScreenFace* face = host()->faceFor(name);
  if (!face || !face->attach(*this))
    return nullptr;
  return face;
}

void Node::show(bool live) {
  const std::string name = formName();
  if (name.empty())
    return;
  // Unlike configure, this does not attach the screen; it only asks the face to lay it out.
  if (ScreenFace* face = host()->faceFor(name))
    face->showNode(*this, live);
}

void Node::printMe(PrintTarget& printer, const Picture* stagePicture, Role side) {
  if (side != Role::Publish)
    return;
  printPage(printer, stagePicture);
}

void Node::selfCheck(std::int16_t) {}

void Node::printPage(PrintTarget&, const Picture*) {}

bool Node::writeOut(BinaryFile& file, Role side) {
  // The Receiver's side writes nothing and reports false.
  if (side != Role::Publish)
    return false;
  try {
    // Any exception gives false; changed_ stays set, because writeRecord clears it only after
    // header and body.
    return writeRecord(file);
  } catch (...) {
    return false;
  }
}

bool Node::writeOut(MessageChannel& channel) {
  try {
    return sendRecord(channel);
  } catch (...) {
    return false;
  }
}

RecordRead Node::readIn(BinaryFile& file) {
  try {
    // A header that fails to read gives refusedByItsKind; a std::exception is kept in failedOn;
    // anything else is failedUnexpectedly.
    return readRecord(file) ? RecordRead::read() : RecordRead::refusedByItsKind();
  } catch (const std::exception& e) {
    return RecordRead::failedOn(e);
  } catch (...) {
    return RecordRead::failedUnexpectedly();
  }
}

bool Node::readIn(MessageChannel& channel) {
  try {
    return receiveRecord(channel);
  } catch (...) {
    return false;
  }
}

// With these defaults a kind without its own fields has a record that is only the node header.
void Node::writeBody(BinaryFile&) {}
void Node::readBody(BinaryFile&) {}
bool Node::sendBody(MessageChannel&) { return true; }
bool Node::receiveBody(MessageChannel&) { return true; }

bool Node::writeRecord(BinaryFile& file) {
  if (!writeNodeHeader(file, *this))
    return false;
  writeBody(file);
  // The header writer has already cleared the placed items' flag, so both flags are clear after a
  // full write.
  changed_ = false;
  return true;
}

bool Node::readRecord(BinaryFile& file) {
  if (!readNodeHeader(file, *this))
    return false;
  readBody(file);
  changed_ = false;
  // Reading adds items and may set a jUID, which raises the flags, so both are cleared once the
  // record is in.
  if (instances_)
    instances_->setChanged(false);
  return true;
}

bool Node::sendRecord(MessageChannel& channel) {
  if (channel.side() != Role::Publish) {
    accessedInError(className() + ":WriteOut(socket)");
    return false;
  }
  // Short-circuits: the body is not sent when the header fails.
  if (!writeNodeHeader(channel, *this) || !sendBody(channel))
    return false;
  changed_ = false;
  return true;
}

bool Node::receiveRecord(MessageChannel& channel) {
  // A channel on the Publisher's side may only send, so reading from it is reported and refused.
  if (channel.side() != Role::Receiver) {
    accessedInError(className() + ":ReadIn(socket)");
    return false;
  }
  if (!readNodeHeader(channel, *this) || !receiveBody(channel))
    return false;
  changed_ = false;
  if (instances_)
    instances_->setChanged(false);
  return true;
}

} // namespace qz
