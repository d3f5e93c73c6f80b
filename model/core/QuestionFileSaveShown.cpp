/*
 * Runs writeQuestionFile with the progress sink that whileShowingProgress supplies, then remembers
 * the path through rememberGoodQuestionFile once the file is written.
 */
#include "model/core/QuestionFileSaveShown.h"

#include "model/core/QuestionSet.h"
#include "shell/core/Progress.h"

namespace qz {

SaveReport saveQuestionFileShown(QuestionSet& set, const std::optional<std::string>& target,
                                 bool keepPublished) {
  const std::string path = target ? *target : set.fileName();
  SaveReport report = whileShowingProgress([&](ProgressSink& progress) {
    return writeQuestionFile(set, target, keepPublished, &progress);
  });
  // A written file is remembered even when a later problem makes report.ok() false.
  if (report.written)
    rememberGoodQuestionFile(path);
  return report;
}

} // namespace qz
