#pragma once

#include <string>
#include <vector>

namespace qz::test {

// The question sets that ship in the examples folder: one short set for
// each kind of screen that the Publisher publishes and the Receiver takes.
// Their identifiers come from a fixed date and clock, so the same program
// always writes the same bytes and the shipped files can be checked against
// it.

// The file names, in the order they are written ("multiple-choice.ego"...).
std::vector<std::string> exampleSetNames();

// Writes every example set into `folder` (made first when it is not there)
// as question sets (never published), replacing files of the same names. Call it in a fresh
// program: the identifiers follow on from any made before. True when all were written.
bool writeExampleSets(const std::string& folder);

} // namespace qz::test
