#pragma once

#include "model/core/GInstancesArray.h"
#include "model/core/Picture.h"
#include "model/core/RecordRead.h"
#include "platform/core/Role.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class BinaryFile;
class MessageChannel;
class PrintTarget;
class QuestionSet;
class ScreenFace;
class ScreenHost;

// The member set every screen kind answers (`Node`). Everything outside the
// kinds (the question file, the test transfer, the answer file, the stage,
// the player, the publisher) reaches a screen only through these members.
//
// A kind is three pieces: its record codec (the bodies below, one description
// walked by the file and message forms of RecordForms.h), its logic and
// state (a subclass of Node in model/core: answers, marking, clicks as methods
// that return what to show) and a thin form in model/ui that only shows and
// forwards. It plugs in once on each side: registerScreenKind (tag,
// description, class, form name and factory; KindRegistry.h) from
// registerBuiltInKinds, and registerKindFace (picture and form;
// model/ui/ScreenForm.h) from registerBuiltInForms.
class Node {
public:
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The five-letter kind tag ("MULTI"; "ERROR" for a kind this version does not know).
  virtual std::string kind() const = 0;
  // The kind's class ("NMultipleChoice"): forms check it when attaching.
  virtual std::string className() const = 0;
  // The kind's form ("NMULTIFrm"); empty for a kind without one.
  virtual std::string formName() const;
  virtual bool isGeneric() const { return false; }
  // Whether the kind's record travels to a question server's learners (its
  // sendBody and receiveBody carry every field). A test holding a screen
  // that cannot travel is not offered whole, so it is not offered at all.
  virtual bool hasSocketForm() const { return false; }

  virtual std::string description() const { return description_; }
  // Sets the changed flag (without the designer's menu refresh).
  virtual void setDescription(const std::string& description);

  // 32 characters; 32 NULs while unset.
  virtual std::string jUID() const { return juid_; }
  // Accepted only for exactly 32 characters while the jUID is unset;
  // otherwise a box says why and nothing is stored.
  virtual void setJUID(const std::string& juid);
  // The distinct resource jUIDs of the placed items.
  virtual std::vector<std::string> resjUIDS() const;

  // The learner's current answer in the kind's own form ("" before any, "-"
  // for kinds that take none); the kinds that take one can be given it.
  virtual std::string answer() const = 0;
  virtual void setAnswer(const std::string& answer);
  // What a stored answer of this screen chose, in the screen's own words
  // (the texts of the chosen answers, joined by "; "); empty where the kind
  // has no such words or the answer names nothing of the screen.
  virtual std::string answerWords(const std::string& answer) const {
    (void)answer;
    return {};
  }
  virtual std::int16_t answervalue() const { return answervalue_; }
  virtual std::int16_t bestAnswerValue() const = 0;
  virtual std::int16_t worstAnswerValue() const = 0;
  virtual bool answerable() const = 0;
  virtual bool answerSaved() const { return answerSaved_; }
  virtual void setAnswerSaved(bool saved) { answerSaved_ = saved; }

  // The own flag, or the placed items' flag.
  virtual bool changed() const;

  // A deep copy for the set newParent, without jUID, answer, saved flag,
  // tries or small picture; nullptr (after a box) when it cannot be made.
  virtual std::shared_ptr<Node> clone(QuestionSet* newParent) const = 0;

  // The world the screen is shown in: whoever shows the screen gives it
  // (the screen keeps it only while its giver does); a screen nobody has
  // shown has the unshown host.
  void setHost(const std::shared_ptr<ScreenHost>& host) { host_ = host; }
  std::shared_ptr<ScreenHost> host() const;

  // Finds or loads the kind's form and attaches this screen to it; nullptr
  // when that fails or the kind has no form.
  ScreenFace* configure();
  // Lays the screen out on its form (after the stage has drawn the placed
  // items): live False = layout view, True = the learner's view.
  virtual void show(bool live);
  // Prints the screen's page on a started page; the stage picture is the
  // stage showing this screen. Printing screens is the Publisher's: printed
  // for the Receiver's side, nothing is printed.
  void printMe(PrintTarget& printer, const Picture* stagePicture, Role side);
  virtual bool queryLeave() { return true; }
  // The screen is left without being asked (the test's time is up): whatever
  // it runs ends as leaving the stage ends it.
  virtual void leaveNow() {}
  virtual void fakeAnswer() {}
  virtual void selfCheck(std::int16_t position);

  // The record from the node header on, in a file at its current position
  // or as messages. Failures inside give False. Question files are the
  // Publisher's: written for the Receiver's side, nothing is written.
  bool writeOut(BinaryFile& file, Role side = Role::Publish);
  bool writeOut(MessageChannel& channel);
  // The record after its tag (which the reader has taken); a failure says why.
  RecordRead readIn(BinaryFile& file);
  bool readIn(MessageChannel& channel);

  // The placed items; nullptr for a kind that has none.
  GInstancesArray* instances() { return instances_.get(); }
  const GInstancesArray* instances() const { return instances_.get(); }

  PictureRef pict;
  PictureRef smallPict;
  // The owning question set (not owned); cleared by disposeQuestionSet.
  QuestionSet* qParent = nullptr;
  // Answering clicks on this screen in the current run.
  int tries = 0;

protected:
  explicit Node(bool hasInstances = true);

  // Stores a different value, sets the changed flag and, the first time,
  // refreshes the designer's menu; the same value changes nothing.
  template <class T, class U> void assign(T& field, const U& value) {
    if (field == value)
      return;
    field = value;
    noteChange();
  }
  void noteChange();
  void setOwnChanged(bool changed) { changed_ = changed; }

  // The common part of Clone: parent, picture and placed items. False (after
  // "Unable to copy question") when the items cannot be copied.
  bool cloneCommonInto(Node& copy, QuestionSet* newParent) const;

  // The kind's own fields after the node header. Bodies throw on failure.
  virtual void writeBody(BinaryFile& file);
  virtual void readBody(BinaryFile& file);
  virtual bool sendBody(MessageChannel& channel);
  virtual bool receiveBody(MessageChannel& channel);

  // Whole records; the defaults write the node header then the body. Sending
  // is the Publisher's channel's, receiving the Receiver's: on the other
  // side's channel, className() + ":WriteOut(socket) accessed in error" (or
  // ReadIn) is reported.
  virtual bool writeRecord(BinaryFile& file);
  virtual bool readRecord(BinaryFile& file);
  virtual bool sendRecord(MessageChannel& channel);
  virtual bool receiveRecord(MessageChannel& channel);

  // The kind's page; the default prints nothing.
  virtual void printPage(PrintTarget& printer, const Picture* stagePicture);

  std::int16_t answervalue_ = 0;

private:
  std::string description_;
  std::string juid_;
  bool changed_ = false;
  bool answerSaved_ = true;
  std::unique_ptr<GInstancesArray> instances_;
  std::weak_ptr<ScreenHost> host_;
};

using NodeRef = std::shared_ptr<Node>;

} // namespace qz
