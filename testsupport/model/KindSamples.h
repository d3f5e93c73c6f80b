#pragma once

// One filled object of every screen and resource kind this version carries,
// for the tests that hold every registered kind to what all kinds must do:
// its records in both forms, each program's socket side and its printed
// page. Every field a record carries is set away from its default, so a
// form that drops or mangles a field shows. A kind registered without a
// sample here fails those tests until it is given one.

#include "model/core/Node.h"
#include "model/core/Resource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {
class QuestionSet;
}

namespace qz::test {

struct KindSample {
  std::string tag;
  // Screen kinds: a new screen of the set, filled, with its identifier set.
  std::function<std::shared_ptr<Node>(QuestionSet* set)> screen;
  // Resource kinds: a new resource, filled.
  std::function<std::shared_ptr<Resource>()> resource;
  // Screen kinds: what the title of the printed page says before the description.
  std::string pageTitle;
};

// Every sample, screen kinds first.
const std::vector<KindSample>& kindSamples();
// The sample of a kind; nullptr for a kind without one.
const KindSample* kindSample(const std::string& tag);

} // namespace qz::test
