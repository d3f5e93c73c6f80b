#include "publisher/core/analysis/AnswerReading.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "shell/core/Startup.h"

#include <cmath>
#include <limits>
#include <new>

namespace qz {

namespace {

constexpr const char* kReadTitle = "Couldn't read file";

Problem openProblem(const Error& e) {
  return problem("Problem opening answer file (" + std::to_string(e.number()) + ")\r" +
                     e.description() + "\rTry again?",
                 Buttons::YesNo, Icon::Question, kReadTitle, e.number());
}

Problem readProblem(const Error& e, const std::string& path) {
  return problem("Couldn't read answer file (" + std::to_string(e.number()) + ")\r" +
                     e.description() + "\r" + path,
                 Buttons::Ok, Icon::Critical, kReadTitle, e.number());
}

Error outOfRange() {
  return Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
}

} // namespace

FileBytes readAnswerFileBytes(const std::string& path) {
  BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
  FileBytes bytes;
  orOutOfMemory([&] {
    // Read straight into place: neither cleared first nor copied after.
    bytes.resize(std::size_t(file.length()));
    const PagesAsked asked(bytes.data(), bytes.size() >= kHeapKeepsBelow ? bytes.size() : 0);
    file.read(bytes.data(), bytes.size());
  });
  file.close();
  return bytes;
}

namespace {

// Best marks from the list: "x" (and the character after it) for a question
// that is not answerable, else the number before the next ">".
void takeBestMarks(const std::string& list, AnswerSet& set) {
  set.bestMarks.assign(std::size_t(set.questionCount), 0);
  set.answerableFlags.assign(std::size_t(set.questionCount), false);
  std::size_t at = 0;
  for (int q = 0; q < set.questionCount; ++q) {
    if (at < list.size() && list[at] == 'x') {
      at += 2;
      continue;
    }
    const std::size_t end = at < list.size() ? list.find('>', at) : std::string::npos;
    const double best = std::nearbyint(leadingNumber(list.substr(
        std::min(at, list.size()), end == std::string::npos ? std::string::npos : end - at)));
    if (!(best >= -32768.0 && best <= 32767.0))
      throw Error(err::overflow, errorDescription(err::overflow));
    set.bestMarks[std::size_t(q)] = std::int16_t(best);
    set.answerableFlags[std::size_t(q)] = true;
    set.bestSum += std::int32_t(best);
    at = end == std::string::npos ? list.size() : end + 1;
  }
}

// Everything after the header: the logon records into the attempts, the
// answers into the records, which keep the bytes they lie in.
AnswerRecords takeRecords(FileBytes bytes, std::size_t from, AnswerSet& set) {
  AnswerRecordsBuilder builder(std::move(bytes), from, set.attemptCount(), set.questionCount);
  builder.addRecords([&set](const AnswerRecordView& r) {
    AttemptStats& attempt = set.attempts[std::size_t(r.attempt - 1)];
    // A fixed field of 32 characters: a shorter logon text is blank-padded.
    attempt.answererID = std::string(r.text.substr(0, 32));
    attempt.answererID.resize(32, ' ');
    attempt.name = r.text.size() > 32 ? std::string(r.text.substr(32)) : std::string();
    attempt.start = sanitisedDate(r.date);
    attempt.total = 0;
    attempt.fraction = 0;
  });
  return builder.finish();
}

} // namespace

Outcome readAnswerFile(const std::string& path, AnswerSet& set) {
  // The learner's program never analyses answers: it does not even open the
  // file, so no learner is ever locked out by it.
  if (!isPublish())
    return {accessedInErrorProblem("ReadAnswerFile")};
  FileBytes bytes;
  try {
    bytes = readAnswerFileBytes(path);
  } catch (const Error& e) {
    return {openProblem(e)};
  }
  const std::string_view content(bytes.data(), bytes.size());

  try {
    AnswerSet fresh;
    fresh.path = path;
    BinaryFile memory = BinaryFile::overBytes(content);
    const AnswerFileHeader header = readAnswerFileHeader(memory);
    fresh.jUIDCreated = header.jUIDCreated;
    fresh.jUIDModified = header.jUIDModified;
    fresh.jUIDPublished = header.jUIDPublished;
    fresh.hName = header.hName;

    if (header.slotMap.find(kSlotInUse) == std::string::npos)
      return {problem("Nobody appears to have used file\r" + path + ". Cannot load.", Buttons::Ok,
                      Icon::Critical)};

    fresh.questionCount =
        int(std::count(header.bestAnswerList.begin(), header.bestAnswerList.end(), '>'));
    if (fresh.questionCount == 0)
      return {
          problem("File has no questions.\rNothing to analyse.", Buttons::Ok, Icon::Exclamation)};
    takeBestMarks(header.bestAnswerList, fresh);

    const std::size_t blank = header.slotMap.find(kSlotFree);
    const int n = blank == std::string::npos ? int(header.slotMap.size()) : int(blank);
    fresh.slotCount = int(header.slotMap.size());
    // A slot map that starts with a free slot claims no attempts, yet holds one.
    if (n == 0)
      throw outOfRange();
    fresh.attempts.resize(std::size_t(n));
    const auto from = std::size_t(memory.position());
    memory = BinaryFile();
    // The records are read where they lie: the set keeps the file's bytes.
    fresh.records = takeRecords(std::move(bytes), from, fresh);

    set = std::move(fresh);
    return {};
  } catch (const Error& e) {
    return {readProblem(e, path)};
  } catch (const std::bad_alloc&) {
    return {readProblem(outOfMemory(), path)};
  } catch (const std::length_error&) {
    return {readProblem(outOfMemory(), path)};
  }
}

Outcome readAnswerFile(const std::string& path, AnswerSet& set,
                       const std::function<bool(const Problem&)>& tryAgain) {
  for (;;) {
    Outcome outcome = readAnswerFile(path, set);
    if (outcome.ok() || !outcome.problem->asks() || !tryAgain(*outcome.problem))
      return outcome;
  }
}

} // namespace qz
