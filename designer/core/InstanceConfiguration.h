#pragma once

#include <string>

namespace qz {

class GInstancesArray;

// What configuring placed item `slot` of a screen comes to, before any window
// opens.
struct InstanceStep {
  enum class Kind {
    Nothing,   // no such item (slot 0, a blank slot, beyond the count): do nothing
    Refuse,    // tell `message` and stop; the placeholder is left alone
    NoOptions, // highlight the placeholder, then tell `message` and stop
    Configure  // highlight and open the dialog with `groups`
  };
  Kind kind = Kind::Nothing;
  std::string message;
  std::string what;
  std::string groups;
};

InstanceStep instanceStep(const GInstancesArray* items, int slot);

} // namespace qz
