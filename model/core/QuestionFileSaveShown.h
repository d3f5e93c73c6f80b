#pragma once

#include "model/core/QuestionFileCodec.h"

#include <optional>
#include <string>

namespace qz {

// A save a person asked for: writeQuestionFile with the hourglass and the
// progress shown while the file is written (both gone before any box), and
// a file written remembered as the one to start from next time
// (rememberGoodQuestionFile). The problems are the caller's to tell.
SaveReport saveQuestionFileShown(QuestionSet& set, const std::optional<std::string>& target,
                                 bool keepPublished);

} // namespace qz
