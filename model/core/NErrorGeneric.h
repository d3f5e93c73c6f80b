#pragma once

#include "model/core/Node.h"
#include "platform/core/Problem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// A screen of a kind this version does not know. It keeps its whole record as
// read, from the tag's length field to the next record, and writes it back
// unchanged, so a question set passes through without losing it. It answers
// with neutral results and refuses what it cannot do.
class NErrorGeneric final : public Node {
public:
  NErrorGeneric();
  ~NErrorGeneric() override;

  std::string kind() const override { return "ERROR"; }
  std::string className() const override { return "NErrorGeneric"; }
  std::string formName() const override { return {}; }
  bool isGeneric() const override { return true; }

  // Says "Generic question type has no jUID!" and gives "".
  std::string jUID() const override;
  void setJUID(const std::string&) override {}
  std::vector<std::string> resjUIDS() const override { return {}; }
  std::string answer() const override { return "-"; }
  std::int16_t answervalue() const override { return 0; }
  std::int16_t bestAnswerValue() const override { return 0; }
  std::int16_t worstAnswerValue() const override { return 0; }
  bool answerable() const override { return false; }
  bool answerSaved() const override { return true; }
  void setAnswerSaved(bool) override {}
  bool changed() const override { return false; }
  // Says it cannot duplicate this screen and gives nothing.
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;
  void show(bool) override {}

  using Node::readIn;
  // Takes `length` bytes from the current position as the record. A length
  // below 1 or a read that fails adds "Unable to read the default screen (n)"
  // to the problems and gives False.
  bool readIn(BinaryFile& file, std::int64_t length, std::vector<Problem>& problems);

protected:
  bool writeRecord(BinaryFile& file) override;
  bool readRecord(BinaryFile& file) override;
  bool sendRecord(MessageChannel& channel) override;
  bool receiveRecord(MessageChannel& channel) override;
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  std::string raw_;
};

} // namespace qz
