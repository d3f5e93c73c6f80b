#pragma once

namespace qz {

// A write that passes the file-size limit (ulimit -f) ends the program by
// SIGXFSZ, with no word and half a file left behind, unless the program
// ignores that signal. Ignored, the write fails ("file too large") and the
// writer reports it and takes it back as it does a full disk. Both programs
// ignore it from their start.
void ignoreFileSizeSignal();

// Whether the signal is ignored now.
bool fileSizeSignalIgnored();

} // namespace qz
