#pragma once

#include "model/core/QFile.h"

#include <optional>
#include <string>

namespace qz {

class BinaryFile;

// The designer's and the publisher's side of the question set: the steps a
// person asks for, with the boxes and questions around the document's own
// silent operations. Every box goes through the platform layer.

// Reads a question set or published test, showing the read's notices,
// questions and failure in the order they arose; a question answered No drops
// the read. On success keeps the path (LastGood) and its folder.
bool openQuestionSet(QFile& set, const std::string& path);
bool openQuestionSet(QFile& set, BinaryFile& file, const std::string& path);

// Saves to `target` or the own file (see writeQuestionFile), showing what went
// wrong; a written file's path and folder are kept.
bool saveQuestionSet(QFile& set, const std::optional<std::string>& target = std::nullopt,
                     bool keepPublished = false);

// The save dialogs: a new question set file, keeping the publication
// identity, and a new published test, stamping a new one. A name already
// taken is refused; on success FileName becomes the chosen path.
bool saveQuestionSetAs(QFile& set);
bool publishQuestionSet(QFile& set);

// May the set be closed: asks whether to save a changed set.
bool readyToClose(QFile& set);

// Adds a screen (see QFile::AddNode), telling a failure.
void addScreen(QFile& set, NodeRef node, std::optional<int> before = std::nullopt,
               std::optional<int> after = std::nullopt);
// Without noConfirm asks "Are you sure?" first. True unless an error occurred
// (also after No).
bool removeScreen(QFile& set, int index, bool noConfirm = false);
bool removeResource(QFile& set, int index, bool noConfirm = false);
bool removeResource(QFile& set, const std::string& key, bool noConfirm = false);

// A copy of the set (see QFile::Clone), or nullptr after telling why not.
QFileRef cloneQuestionSet(const QFile& set);

} // namespace qz
