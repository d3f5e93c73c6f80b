/*
 * Builds the notice of unsaved answers, one CR-separated line per entry in list order, or an empty
 * string for an empty list.
 */
#include "stage/core/UnsavedAnswer.h"

namespace qz {

std::string unsavedAnswersText(const std::vector<UnsavedAnswer>& unsaved) {
  if (unsaved.empty())
    return {};
  std::string text = "Your answers to these questions could not be saved:";
  for (const auto& answer : unsaved)
    text += "\rQuestion " + std::to_string(answer.question) + ": " + answer.description;
  return text;
}

} // namespace qz
