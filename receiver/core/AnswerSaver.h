#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qz {

// Stores one answer of the test being taken, with the shape of QFile.SaveAnswer:
// the 1-based screen number (0 for the attempt's logon record), the mark and
// the answer text; true when it was stored. The receiver wires it to the
// test's SaveAnswer: over the player panel's RxSocket for a test that came from
// a question server, into the answer file otherwise. The save may wait, letting
// window events run meanwhile; the run is ready for that.
using AnswerSaver =
    std::function<bool(std::int16_t question, std::int16_t mark, const std::string& text)>;

} // namespace qz
