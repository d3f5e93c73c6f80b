// Eight learners' programs save into one answer file at the same time, each
// a logon and 200 answers, with the real lock and short back-offs. Nothing
// may be lost, torn or mixed up.
#include "AnswerTesting.h"
#include "AnswerWriterArgs.h"
#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace qz {
namespace {

using namespace test;

// Each writer saves one logon and then kAnswers answers, numbered from 1.
constexpr int kWriters = 8;
constexpr int kAnswers = 200;

TEST(AnswerReliability, EightProcessesOneFileNothingLost) {
  AnswerDir dir;
  const std::string testPath = dir.file("shared.qis");
  const std::string go = dir.file("go");
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int w = 0; w < kWriters; ++w) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(QZ_ANSWER_WRITER));
    process->setArguments({QString::fromStdString(testPath), QStringLiteral("writer-%1").arg(w),
                           QString::number(kAnswers), QString::fromStdString(go)});
    process->start();
    ASSERT_TRUE(process->waitForStarted(10000)) << "writer " << w << " did not start";
    writers.push_back(std::move(process));
  }
  // All start together, so that they contend for the file.
  writeFileBytes(go, "");
  int waits = 0;
  for (int w = 0; w < kWriters; ++w) {
    QProcess& process = *writers[std::size_t(w)];
    ASSERT_TRUE(process.waitForFinished(90000)) << "writer " << w << " did not finish";
    const std::string out = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(QProcess::NormalExit, process.exitStatus()) << "writer " << w;
    EXPECT_EQ(0, process.exitCode())
        << "writer " << w << ": " << process.readAllStandardError().toStdString();
    // A writer's output starts with its wait count, which atoi reads as the leading number.
    waits += std::atoi(out.c_str());
  }
  std::cout << "the writers waited for the file " << waits << " times\n";

  BinaryFile file = openAnswerFile(dir.file("shared.ans"), AnswerFileUse::Read);
  const AnswerFileContent content = readAnswerFile(file); // every record whole, to the end
  EXPECT_EQ(kWriterCreated, content.header.jUIDCreated);
  // Every slot in the test's slot map ends up marked in use.
  EXPECT_EQ(std::string(kWriterSlots, kSlotInUse), content.header.slotMap);
  // One logon plus 200 answers from each of 8 writers makes 1608 records.
  ASSERT_EQ(std::size_t(kWriters * (kAnswers + 1)), content.records.size());

  std::map<std::string, int> slotOf; // writer -> its slot
  std::map<std::string, int> nextOf; // writer -> the answer expected next
  std::set<int> takenSlots;
  for (const auto& record : content.records) {
    // A logon is question 0: a 32-byte UID followed by the writer's 8-character name, "writer-0"
    // to "writer-7".
    if (record.question == 0) {
      ASSERT_EQ(32u + 8u, record.text.size()) << record.text;
      const std::string name = record.text.substr(32);
      EXPECT_EQ(0u, slotOf.count(name)) << name << " logged on twice";
      EXPECT_TRUE(takenSlots.insert(record.attempt).second)
          << "slot " << record.attempt << " twice";
      EXPECT_EQ(0, record.mark);
      slotOf[name] = record.attempt;
      nextOf[name] = 1;
      continue;
    }
    // An answer belongs to the writer named before its first '#'. It must follow that writer's
    // logon, be in the writer's slot, run in order 1, 2, 3 and so on, and carry the mark i % 7.
    const std::string name = record.text.substr(0, record.text.find('#'));
    ASSERT_EQ(1u, slotOf.count(name)) << "an answer before its logon: " << record.text;
    const int i = nextOf[name]++;
    EXPECT_EQ(slotOf[name], record.attempt) << record.text;
    EXPECT_EQ(i, record.question) << record.text;
    EXPECT_EQ(i % 7, record.mark) << record.text;
    EXPECT_EQ(writerAnswer(name, i), record.text);
  }
  // The eight logons took slots 1 to 8, each exactly once.
  EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}), takenSlots);
  ASSERT_EQ(std::size_t(kWriters), nextOf.size());
  // Each writer's counter ends at 201, so none of its answers was lost.
  for (const auto& [name, next] : nextOf)
    EXPECT_EQ(kAnswers + 1, next) << name;
}

} // namespace
} // namespace qz
