#pragma once

#include "model/core/QuestionSet.h"
#include "platform/core/Problem.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerSet.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

struct PublisherDocuments;

// The path without one leading and one trailing double quote.
std::string unquotedPath(std::string path);
// Does the path end in ".ans" (any case): an answer file.
bool isAnswerFileName(const std::string& path);
// The file the command line names (see qz::commandLineFile), as an absolute
// path without its quotes; empty when the line holds switches or nothing.
std::string commandLineLoadPath();

enum class LoadedKind { Nothing, AnswerFile, QuestionFile };

// A load made ready without touching what the window shows: a failure leaves
// everything as it was.
struct PreparedLoad {
  LoadedKind kind = LoadedKind::Nothing; // Nothing: the load failed or was dropped
  std::string path;                      // absolute, without quotes
  // Why nothing loads, in the order to tell it (the reader's own problems first).
  std::vector<Problem> problems;
  QuestionSetRef set;           // a question file read whole and locked for review
  std::vector<bool> aliveFlags; // one per screen, all included
  AnswerSet answers;            // an answer file read whole and analysed
  AnswerStatistics statistics;  // what the answer panel shows of it
  bool ready() const { return kind != LoadedKind::Nothing; }
};

// The reader's notices and questions of a read that went through, shown in
// order; false drops the set (a question answered No). The window passes
// qz::tellInOrder.
using AcceptRead = std::function<bool(const std::vector<Problem>&)>;
// The answer file's open failed: the open's question ("Try again?") put to
// the user; true opens it again. The window tells it as a box.
using TryAgain = std::function<bool(const Problem&)>;

// Reads the file the path names. An answer file (".ans", any case) is read
// whole (see readAnswerFile, asking tryAgain while the open fails) and
// analysed (see analyseAnswers); its problem is given unless it asked and was
// answered No, which needs telling no more. Any other file is read as a
// question file: a read that fails gives one box, "Unable to load file "
// path and under it why (the reader's failure, with its title and number;
// any warning before it stays a box of its own, a question it asked is
// dropped); a set with no screens gives "File " path " has no questions."
// CR "Publisher cannot use this file." titled "Cannot use this file". A
// question file read and accepted is kept as the setting LastGood. A
// relative path is taken from the working folder.
PreparedLoad prepareLoad(const std::string& path, const AcceptRead& accept,
                         const TryAgain& tryAgain);

// Puts a ready load in place: a question file replaces loadedSet (the
// previous one released first) and its flags; an answer file replaces
// answerSet and answerStatistics and releases sourceTest. Then offers the
// file's folder as a location. A load that is not ready changes nothing.
void swapIn(PublisherDocuments& documents, PreparedLoad&& load);

// How the question-set panel shows a loaded set: a published test (see
// isPublishedTestName) is locked and keeps its behaviour and feedback boxes
// disabled; a test with names offers them for change and saves instead of
// publishing. A question set that carries names shows them in the list, to
// be published with it. Values that are not given leave the control as it
// was.
struct QuestionPanelLook {
  std::string caption; // "Published test" or "Question set"
  bool locked = false;
  bool behaviourBoxesEnabled = true;
  std::optional<std::string> namesLabel;
  std::optional<bool> useNamesVisible;
  std::optional<std::string> publishCaption;
  // The names that replace the list (a set or test that carries names);
  // "Use the list of names" is then ticked.
  std::optional<std::vector<std::string>> names;
};
QuestionPanelLook questionPanelLook(const QuestionSet& set);

} // namespace qz
