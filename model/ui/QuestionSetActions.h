#pragma once

#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"

#include <optional>
#include <string>

namespace qz {

class BinaryFile;

// The designer's and the publisher's side of the question set: the steps a
// person asks for, with the boxes and questions around the document's own
// silent operations. Every box goes through the platform layer.

// A whole read as a window does it: the busy pointer and the "Loading File"
// progress while the file is read, then the kinds' icons on what was read.
// Shows no box: the report is the caller's to tell.
ReadReport readQuestionSetShown(QuestionSet& set, const std::string& path, ReadPurpose purpose);

// Reads a question set or published test, showing the read's notices,
// questions and failure in the order they arose; a question answered No drops
// the read. On success keeps the path (LastGood) and its folder.
bool openQuestionSet(QuestionSet& set, const std::string& path);
bool openQuestionSet(QuestionSet& set, BinaryFile& file, const std::string& path);

// Saves to `target` or the own file (see writeQuestionFile), showing what went
// wrong; a written file's path and folder are kept. The Receiver saves nothing.
bool saveQuestionSet(QuestionSet& set, const std::optional<std::string>& target = std::nullopt,
                     bool keepPublished = false);

// The save dialogs: a new question set file, keeping the publication
// identity, and a new published test, stamping a new one. A name already
// taken is refused; on success fileName becomes the chosen path.
bool saveQuestionSetAs(QuestionSet& set);
bool publishQuestionSet(QuestionSet& set);

// May the set be closed: asks whether to save a changed set.
bool readyToClose(QuestionSet& set);

// Adds a screen (see QuestionSet::addNode), telling a failure.
void addScreen(QuestionSet& set, NodeRef node, std::optional<int> before = std::nullopt,
               std::optional<int> after = std::nullopt);
// Without noConfirm asks "Are you sure?" first. True unless an error occurred
// (also after No).
bool removeScreen(QuestionSet& set, int index, bool noConfirm = false);
bool removeResource(QuestionSet& set, int index, bool noConfirm = false);
bool removeResource(QuestionSet& set, const std::string& key, bool noConfirm = false);

// A copy of the set (see QuestionSet::Clone), or nullptr after telling why not.
QuestionSetRef cloneQuestionSet(const QuestionSet& set);

} // namespace qz
