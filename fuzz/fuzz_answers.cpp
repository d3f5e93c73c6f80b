// Reads arbitrary bytes as an answer file: every record read must write back
// to the same bytes, and anything else must be error 17. With the first
// byte odd, the bytes also become an answer file on disk into which the
// question server saves a logon (the second byte picks the slot asked for):
// either the file then reads back whole with that record at its end, or the
// save is refused and the file is left exactly as it was.

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "server/core/ServerAnswers.h"
#include "testsupport/common/FileBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

// True when the bytes read as a whole answer file.
bool readBack(const std::string& bytes) {
  qz::BinaryFile file = qz::BinaryFile::inMemory(bytes);
  try {
    const qz::AnswerFileContent content = qz::readAnswerFile(file);
    std::string records;
    for (const auto& record : content.records)
      records += qz::encodeAnswerRecord(record);
    check(bytes.size() >= records.size() &&
              bytes.compare(bytes.size() - records.size(), records.size(), records) == 0,
          "records do not write back");
    check(std::size_t(content.header.slotMapPosition) + content.header.slotMap.size() ==
              bytes.size() - records.size(),
          "the slot map is not where the records begin");
    return true;
  } catch (const qz::Error& e) {
    check(e.number() == qz::err::corruptFile, "a reading error other than 17");
    return false;
  }
}

qz::QuestionSet& servedTest() {
  static qz::QuestionSet* test = [] {
    qz::setRole(qz::Role::Publish);
    auto* t = new qz::QuestionSet;
    t->setJUIDCreated("QZ001CREATED 1403260926000012345");
    t->setJUIDPublished("QZ001PUBLISHD1403260931000067890");
    t->setMaxAnswers(4);
    t->setFileName("fuzz_answers.qis");
    return t;
  }();
  return *test;
}

void serverSave(const std::string& bytes, bool whole, int attempt) {
  const std::string path = "fuzz_answers.ans";
  qz::test::writeFileBytes(path, bytes);
  const std::string logon = std::string(32, 'L') + "Fuzz";
  const std::string reply = saveAnswerRequest(servedTest(), 0, 0, logon, attempt);
  const std::string after = qz::test::readFileBytes(path);
  check(qz::BinaryFile::openCount() == 0, "a file was left open");
  if (reply.size() != 5 || reply.find_first_not_of("0123456789") != std::string::npos) {
    check(after == bytes, "a refused save changed the file");
    return;
  }
  // The logon is appended whole at the end, whatever came before it.
  check(after.size() >= logon.size() + 16 &&
            after.compare(after.size() - logon.size(), logon.size(), logon) == 0,
        "the stored logon is not at the end");
  if (!whole && !bytes.empty())
    return;
  qz::BinaryFile file = qz::BinaryFile::inMemory(after);
  const qz::AnswerFileContent content = qz::readAnswerFile(file);
  check(!content.records.empty(), "a stored logon is missing");
  const qz::AnswerRecord& last = content.records.back();
  check(last.text == logon && last.question == 0 && last.attempt == std::atoi(reply.c_str()),
        "the stored logon is not the last record");
  check(content.header.slotMap[std::size_t(last.attempt - 1)] == qz::kSlotInUse,
        "the slot of a stored logon is not in use");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const bool whole = readBack(bytes);
  if (data[0] & 1)
    serverSave(bytes, whole, data[1] % 8);
  return 0;
}
