#pragma once

#include "platform/core/Problem.h"

#include <optional>
#include <string>
#include <vector>

namespace qz {

class BinaryFile;
class ProgressSink;
class QuestionSet;

// The question-file format (.ego question sets and .qis published tests): the
// header, the screen and resource records, and the offset table that finds
// each record. Reading and writing show nothing, ask nothing and keep no
// settings: they report, and the caller decides what the user sees.

enum class ReadDepth {
  Whole,     // the whole set: header, screens and resources
  HeaderOnly // the quick probe: the header alone; fileName stays empty
};

// Why a file is read, which decides what is accepted and how an unexpected
// version is reported.
enum class ReadPurpose {
  // The Publisher's reading: a question set (.ego) not yet published to
  // edit, or a published test under any other name to examine. An older
  // layout is noted; a newer one asks whether to continue.
  Publisher,
  // A learner taking a published test: nothing else is accepted; a newer
  // layout only warns.
  Learner
};

// What a read gave. `ok`: the set is filled. `problems` in the order they
// arose: notices and questions of a read that went through, or the failure
// that stopped it (the last one). A question ("Continue opening?") asks
// whether to keep the set; the caller drops the set when the answer is No.
struct ReadReport {
  bool ok = false;
  std::vector<Problem> problems;
};

// What a save gave. `written`: the new file is complete and in place (the
// set's flag then says saved). A problem after that (the previous version
// could not be removed) still makes the save fail.
struct SaveReport {
  bool written = false;
  std::vector<Problem> problems;
  bool ok() const { return written && problems.empty(); }
};

// Fills an empty set from a file (quotes around the path are removed). A set
// that was already read (fileName set) is refused. A whole read reports to
// `progress` when given: maximum the file's length ("Loading File"), then the
// position after each record. The screens and resources carry no pictures:
// whoever shows them gives them their kinds' icons.
ReadReport readQuestionFile(QuestionSet& set, const std::string& path, ReadPurpose purpose,
                            ReadDepth depth = ReadDepth::Whole, ProgressSink* progress = nullptr);
// The same on an open file (closed afterwards); `path` names it in problems
// and decides the checks that go by the file's name.
ReadReport readQuestionFile(QuestionSet& set, BinaryFile& file, const std::string& path,
                            ReadPurpose purpose, ReadDepth depth = ReadDepth::Whole,
                            ProgressSink* progress = nullptr);

// Writes the set to `target`, or to its own file, with backup and replace.
// Without keepPublished a new publication identity is stamped first. A failed
// save leaves the previous file and identity in place. Only the Publisher
// saves (its windows and publishing say so). Reports to `progress` when given:
// maximum records + 1 ("Saving File"), then each step of encodeQuestionFile.
SaveReport writeQuestionFile(QuestionSet& set,
                             const std::optional<std::string>& target = std::nullopt,
                             bool keepPublished = false, ProgressSink* progress = nullptr);

// What a program does after a person opened or saved a question file: keeps
// the path as the setting LastGood (topic Startup) and its folder as the file
// dialogs' starting folder. The readers and writers above never do it, so a
// batch or a server can read files without touching either.
void rememberGoodQuestionFile(const std::string& path);

// The bytes of the set in the file format, written to an open file; throws
// qz::Error on failure. Progress counts the header and each record.
void encodeQuestionFile(const QuestionSet& set, BinaryFile& file, ProgressSink& progress);

} // namespace qz
