#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The order of the programs' lists of names and files: ignoring the case of
// A to Z (other bytes as they are), then by bytes, so that names that differ
// only in case still keep one order.
bool lessIgnoringCase(std::string_view a, std::string_view b);

// Puts names in the lessIgnoringCase order, quicker than sorting with it
// when there are many.
void sortIgnoringCase(std::vector<std::string>& names);

// Equal when the case of A to Z is not told apart.
bool equalIgnoringCase(std::string_view a, std::string_view b);

} // namespace qz
