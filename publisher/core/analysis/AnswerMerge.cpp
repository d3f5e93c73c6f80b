/*
 * Merges answer files of one test into a new file. findMatchingFiles reads a base file and scans a
 * list for files whose leading identity bytes equal the base's. mergeAnswerFiles reads the base
 * and each chosen file in list order and stops at the first that cannot be read, goes over the
 * attempt limit or has different best marks. It then builds the content with mergedAnswers and
 * writes it to a target created only if the name is free, deleting that file again if writing
 * fails. Failures come back as Problem boxes; the remaining functions build message texts.
 */
#include "publisher/core/analysis/AnswerMerge.h"

#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "publisher/core/analysis/AnswerReading.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qz {

namespace {

// A file as the system knows it, whatever name reached it.
using FileId = std::pair<dev_t, ino_t>;

// stat follows links, so two names for one file give the same device and inode pair; a path stat
// cannot reach has no id.
std::optional<FileId> fileId(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

// A path with no id is never seen, so it is read even if listed twice.
bool seen(const std::vector<FileId>& ids, const std::optional<FileId>& id) {
  if (!id)
    return false;
  for (const FileId& known : ids)
    if (known == *id)
      return true;
  return false;
}

// Reads one file for the merge; the reader's own question (whether to try
// the open again) goes to ask, its other problems into `told`.
bool readForMerge(const std::string& path, AnswerSet& set, const MergeAsker& ask,
                  std::vector<Problem>& told) {
  // ask goes to the reader, so it can put its own question about trying the open again.
  const Outcome read = readAnswerFile(path, set, ask);
  if (read.ok())
    return true;
  // A question has been put and answered No already.
  if (!read.problem->asks())
    told.push_back(*read.problem);
  return false;
}

Problem couldNotLoad(const std::string& path) {
  return problem("Couldn't load " + path, Buttons::Ok, Icon::Critical);
}

Problem tooManyAttempts() {
  return problem("Those answer files hold more than\r32767 records beween them.\rThe merge "
                 "operation was aborted.",
                 Buttons::Ok, Icon::Critical);
}

Problem approximateMatch() {
  return problem("The approximate match feature has\rbeen used on badly mismatched files.\rThe "
                 "merge operation was aborted.",
                 Buttons::Ok, Icon::Critical);
}

// Each question gives its best mark, or "x" when it cannot be answered, followed by '>': marks 2,
// unanswerable and 5 give "2>x>5>". at() throws std::out_of_range when bestMarks is shorter than
// questionCount.
std::string rebuiltBestAnswerList(const AnswerSet& set) {
  std::string list;
  for (int q = 1; q <= set.questionCount; ++q) {
    list += set.answerable(q) ? std::to_string(set.bestMarks.at(std::size_t(q - 1))) : "x";
    list += '>';
  }
  return list;
}

// Files join only with equal question count, best marks and answerable flags; any difference is
// refused as an approximate match.
bool sameBestMarks(const AnswerSet& a, const AnswerSet& b) {
  return a.questionCount == b.questionCount && a.bestMarks == b.bestMarks &&
         a.answerableFlags == b.answerableFlags;
}

// Each attempt becomes a logon record (question 0, mark 0, its start, a 32-byte identifier
// followed by the name) and then its answers, renumbered from first: with first 4, three attempts
// become 4, 5 and 6.
void addAttempts(const AnswerSet& set, int first, std::vector<AnswerRecord>& records) {
  for (int a = 1; a <= set.attemptCount(); ++a) {
    const AttemptStats& attempt = set.attempt(a);
    AnswerRecord logon;
    logon.attempt = std::int16_t(first + a - 1);
    logon.question = 0;
    logon.mark = 0;
    logon.date = attempt.start;
    // An attempt without a logon record gets an identifier never set: NULs.
    std::string id = attempt.answererID;
    // An identifier shorter than 32 bytes is padded with spaces; one of 32 or more is kept whole.
    if (id.empty())
      id.assign(32, '\0');
    else if (id.size() < 32)
      id.resize(32, ' ');
    logon.text = id + attempt.name;
    records.push_back(std::move(logon));
    for (const StoredAnswer& answer : set.records.ofAttempt(a))
      records.push_back(set.records.record(first + a - 1, answer));
  }
}

// Creates target only when no file of that name exists (a link or an empty
// file included), then opens it as every answer file is opened.
BinaryFile createMergedFile(const std::string& target) {
  // O_EXCL fails when any entry of that name exists, a dangling link included. The descriptor is
  // closed at once and the file is opened again through openAnswerFile.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    throw errorFromErrno(errno, target);
  ::close(fd);
  return openAnswerFile(target, AnswerFileUse::CreateNew);
}

// lstat, so a link counts as taken even when its target is missing.
bool nameTaken(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// The first 64 bytes of the identity for a question-set match and 96 otherwise; a shorter identity
// is compared whole.
std::string matchKey(const AnswerSet& set, MatchType type) {
  return set.testIdentity().substr(0, type == MatchType::QuestionSet ? 64 : 96);
}

std::optional<MatchScan> findMatchingFiles(const std::string& basePath,
                                           const std::vector<std::string>& all, MatchType type,
                                           const MergeAsker& ask) {
  std::vector<Problem> told;
  AnswerSet base;
  // Problems from reading the base are shown through ask before giving up; nullopt means no scan
  // took place.
  const bool baseRead = readForMerge(basePath, base, ask, told);
  for (const Problem& p : told)
    ask(p);
  if (!baseRead)
    return std::nullopt;
  MatchScan scan;
  scan.baseName = base.hName;
  const std::string key = matchKey(base, type);
  // Holds the base and every match, so a second name for any of them is skipped; files that do not
  // match are not added.
  std::vector<FileId> listed;
  if (const auto id = fileId(basePath))
    listed.push_back(*id);
  for (const std::string& path : all) {
    // Catches the base by name even when stat cannot give it an id.
    if (path == basePath)
      continue;
    const auto id = fileId(path);
    if (seen(listed, id))
      continue;
    AnswerSet other;
    told.clear();
    // An unreadable file's problems are shown and then the user is asked Yes/No; No ends the scan
    // but keeps the matches found so far.
    if (!readForMerge(path, other, ask, told)) {
      for (const Problem& p : told)
        ask(p);
      if (!ask(problem("Loading problems encountered. Continue?", Buttons::YesNo, Icon::Question)))
        break;
      continue;
    }
    if (matchKey(other, type) == key) {
      scan.matches.push_back(path);
      if (id)
        listed.push_back(*id);
    }
  }
  return scan;
}

Result<AnswerFileContent> mergedAnswers(const AnswerSet& base,
                                        const std::vector<const AnswerSet*>& added) {
  Result<AnswerFileContent> result;
  // Counted in 32 bits: two files of 20000 attempts must not wrap below the limit.
  std::int32_t attempts = base.attemptCount();
  for (const AnswerSet* set : added) {
    attempts += set->attemptCount();
    // Checked after each file, so the refusal comes at the first file that takes the running total
    // past kMostAttempts.
    if (attempts > kMostAttempts) {
      result.problem = tooManyAttempts();
      return result;
    }
    if (!sameBestMarks(base, *set)) {
      result.problem = approximateMatch();
      return result;
    }
  }
  // The merged header takes the base's identity and name.
  AnswerFileHeader& header = result.value.header;
  header.jUIDCreated = base.jUIDCreated;
  header.jUIDModified = base.jUIDModified;
  header.jUIDPublished = base.jUIDPublished;
  header.hName = base.hName;
  header.bestAnswerList = rebuiltBestAnswerList(base);
  // One in-use byte for each attempt, then free bytes up to kMostAttempts; the limit check above
  // keeps the free count from going negative.
  header.slotMap = std::string(std::size_t(attempts), kSlotInUse) +
                   std::string(std::size_t(kMostAttempts - attempts), kSlotFree);
  std::vector<AnswerRecord>& records = result.value.records;
  // Attempts are numbered on from 1, base first, then added files in order: with 3, 2 and 4
  // attempts they get 1-3, 4-5 and 6-9.
  int next = 1;
  addAttempts(base, next, records);
  next += base.attemptCount();
  for (const AnswerSet* set : added) {
    addAttempts(*set, next, records);
    next += set->attemptCount();
  }
  return result;
}

std::vector<Problem> mergeAnswerFiles(const std::string& basePath,
                                      const std::vector<std::string>& chosen,
                                      const std::string& target, const MergeAsker& ask,
                                      int* attemptsWritten) {
  std::vector<Problem> problems;
  // Tested before any file is read, so an existing target is refused without any questions being
  // asked.
  if (nameTaken(target))
    return {mergeTargetExistsProblem(target)};
  try {
    AnswerSet base;
    // The reader's own problems are gathered first, and couldNotLoad follows them.
    if (!readForMerge(basePath, base, ask, problems)) {
      problems.push_back(couldNotLoad(basePath));
      return problems;
    }
    // A chosen file that is the base under another name, or repeats an earlier one, is skipped
    // without a word.
    std::vector<FileId> taken;
    if (const auto id = fileId(basePath))
      taken.push_back(*id);
    std::vector<AnswerSet> sets;
    sets.reserve(chosen.size());
    // Each file is read and tested in list order, and the first one that
    // cannot be added ends the merge before the next is opened.
    std::int32_t attempts = base.attemptCount();
    for (const std::string& path : chosen) {
      const auto id = fileId(path);
      if (seen(taken, id))
        continue;
      AnswerSet set;
      if (!readForMerge(path, set, ask, problems)) {
        problems.push_back(couldNotLoad(path));
        return problems;
      }
      attempts += set.attemptCount();
      // These returns give only this problem and drop any gathered while reading.
      if (attempts > kMostAttempts)
        return {tooManyAttempts()};
      if (!sameBestMarks(base, set))
        return {approximateMatch()};
      if (id)
        taken.push_back(*id);
      sets.push_back(std::move(set));
    }
    // Pointers are taken only after sets stops growing, so no reallocation can move what they
    // point at.
    std::vector<const AnswerSet*> added;
    for (const AnswerSet& set : sets)
      added.push_back(&set);
    const Result<AnswerFileContent> merged = mergedAnswers(base, added);
    if (!merged.ok())
      return {*merged.problem};

    BinaryFile file;
    try {
      file = createMergedFile(target);
    } catch (const Error& e) {
      // The name may have appeared since the first test; that case is reported as an existing
      // file, and any other error goes on to the outer handlers.
      if (e.number() == err::fileAlreadyExists || nameTaken(target))
        return {mergeTargetExistsProblem(target)};
      throw;
    }
    try {
      writeAnswerFileHeader(file, merged.value.header);
      for (const AnswerRecord& record : merged.value.records)
        writeAnswerRecord(file, record);
      file.close();
      // The count is set only after the close succeeds; a null pointer asks for no count.
      if (attemptsWritten)
        *attemptsWritten = attempts;
    } catch (...) {
      // Half a merged file would read as a whole one: none is left.
      try {
        // Close failures here are dropped, so the error rethrown below is the one that started the
        // cleanup.
        file.close();
      } catch (...) {
      }
      ::unlink(target.c_str());
      throw;
    }
  } catch (const Error& e) {
    // An Error keeps its number and description; running out of memory shows as 7, and any other
    // exception as 0 with its what() text.
    problems.push_back(mergeErrorProblem(e.number(), e.description()));
  } catch (const std::bad_alloc&) {
    problems.push_back(mergeErrorProblem(7, "Out of memory"));
  } catch (const std::exception& e) {
    problems.push_back(mergeErrorProblem(0, e.what()));
  }
  return problems;
}

// One attempt gives "1 attempt is now in", three give "3 attempts are now in"; lines are joined
// with CR.
Problem mergeDoneMessage(int attempts, const std::string& path) {
  return problem("Merge complete.\r" + std::to_string(attempts) +
                     (attempts == 1 ? " attempt is now in\r" : " attempts are now in\r") + path,
                 Buttons::Ok, Icon::Information);
}

Problem mergeTargetExistsProblem(const std::string& path) {
  return problem("Cannot save to " + path + ".\rThat file already exists.", Buttons::Ok,
                 Icon::Exclamation);
}

// The number appears in the text and is also passed as the problem's own number.
Problem mergeErrorProblem(int number, const std::string& description) {
  return problem("Error during merge (" + std::to_string(number) + ")\r" + description, Buttons::Ok,
                 Icon::Critical, {}, number);
}

Problem selectingErrorProblem(int number, const std::string& description) {
  return problem("Error selecting answer files (" + std::to_string(number) + ")\r" + description,
                 Buttons::Ok, Icon::Critical, {}, number);
}

Problem mergeLockOutQuestion() {
  return problem("Are you sure? While you are analysing\ranswer files other users, "
                 "including\rstudents, will be locked out.",
                 Buttons::YesNo, Icon::Question);
}

std::string answerFilesWelcomeText() {
  return "Selecting the 'Answers' tab shows you a list of the answer files available in your "
         "chosen locations. To add more locations where these files can be found, select the "
         "'Locations' tab.\r\rSelecting one of the answer files in the list will load the "
         "answers in ready for analysis. This can take a few seconds, during which time nobody "
         "else will be able to access the answer file; for this reason you are advised against "
         "analysing an answer file while its corresponding test is still being used.\r\rOnce "
         "you have loaded an answer file you can also load the corresponding test, so that you "
         "can analyse student performance in the context of the original questions.\r\rYou can "
         "also access advanced answer file manipulation tools (for example, tools to allow you "
         "to intelligently merge answer files) from this tab.";
}

} // namespace qz
