// Reads arbitrary bytes as a question file. The first byte chooses the
// program (bit 0: Receiver), a header-only probe (bit 1) and the file's name
// (bit 2: a published test's .qis, else a set's .ego); the rest is the file.
// Screens that read are written out again.

#include "fuzz/fuzz_model_support.h"
#include "model/core/BinaryFile.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/model/TestKinds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qz::fuzz::quietModelWorld();
  static qz::test::TestKinds kinds;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::uint8_t control = data[0];
  const auto purpose = control & 1 ? qz::ReadPurpose::Learner : qz::ReadPurpose::Publisher;
  qz::test::RoleScope role{control & 1 ? qz::Role::Receiver : qz::Role::Publish};
  const bool probe = (control & 2) != 0;
  const std::string path = control & 4 ? "/fuzz/test.qis" : "/fuzz/set.ego";
  qz::BinaryFile file =
      qz::BinaryFile::inMemory(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  qz::QuestionSet set;
  const auto depth = probe ? qz::ReadDepth::HeaderOnly : qz::ReadDepth::Whole;
  if (qz::readQuestionFile(set, file, path, purpose, depth).ok && !probe) {
    role.switchTo(qz::Role::Publish);
    qz::BinaryFile out = qz::BinaryFile::inMemory();
    for (const qz::NodeRef& node : set.nodes)
      node->writeOut(out);
    for (const qz::ResourceRef& resource : set.resources)
      resource->writeOut(out);
  }
  return 0;
}
