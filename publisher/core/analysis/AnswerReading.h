#pragma once

#include "platform/core/Problem.h"
#include "publisher/core/analysis/AnswerSet.h"
#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <functional>
#include <string>

namespace qz {

// Reads the answer file at path into a fresh set and, only when the whole
// read went through, swaps it into `set`; a failed read leaves `set` as it
// was.
//
// The file is opened with openAnswerFile, read whole into memory and closed
// before anything is parsed, so learners saving answers are locked out only
// for the time of one read; nothing here shows a box or runs events while the
// lock is held. The problem told when it fails:
// - the open failed: "Problem opening answer file (n)" CR text CR "Try again?"
//   (Yes/No, question icon, titled "Couldn't read file"); see the asking form;
// - the slot map holds no "A": "Nobody appears to have used file" CR path
//   ". Cannot load." (critical);
// - no question: "File has no questions." CR "Nothing to analyse."
//   (exclamation);
// - anything else (a damaged file, a record out of range, no attempts, a best
//   mark beyond 16 bits, too large for memory: 7): "Couldn't read answer file
//   (n)" CR text CR path (critical, titled "Couldn't read file").
// Dates that are not finite or lie outside the years 100 to 9999 count as 0.
// In the Receiver nothing is opened or read: the refusal "ReadAnswerFile
// accessed in error" comes back and the set stays as it was.
Outcome readAnswerFile(const std::string& path, AnswerSet& set);

// The same, opening again while the open fails and tryAgain (shown the
// open's question) answers true. Pass one that tells the problem and answers
// whether the user chose Yes.
Outcome readAnswerFile(const std::string& path, AnswerSet& set,
                       const std::function<bool(const Problem&)>& tryAgain);

// The whole file's bytes, read with openAnswerFile while its lock is held and
// closed before returning: the only time learners are kept waiting. Throws
// qz::Error (7 when it does not fit in memory).
FileBytes readAnswerFileBytes(const std::string& path);

} // namespace qz
