#pragma once

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace qz {

// A desktop program the player panel starts for the learner beside the test:
// the calculator or the notepad. The program is a setting (topic Startup): a
// program and its arguments, started directly, never through a shell; blanks
// part the words, and a word in double quotes keeps its blanks. When
// the setting is empty, the first of the candidates found on the search path
// is used.
class HelperProgram {
public:
  HelperProgram(std::string settingKey, std::vector<std::string> candidates);
  ~HelperProgram();
  HelperProgram(const HelperProgram&) = delete;
  HelperProgram& operator=(const HelperProgram&) = delete;

  // Starts the program, unless the one started before is still running (then
  // nothing happens). A program that cannot be started is told in the box
  // "Error launching application (n)" CR description CR what was looked for
  // and the setting that names the program. True when it runs.
  bool start();
  bool running() const;
  // The program and arguments start() would run now.
  std::vector<std::string> command() const;
  // The process started last (nullptr before the first start).
  QProcess* process() const { return process_.get(); }

private:
  // The program looked for, and the setting that names it (or may).
  std::string lookedFor() const;

  std::string settingKey_;
  std::vector<std::string> candidates_;
  std::unique_ptr<QProcess> process_;
};

// The calculator's setting and the usual desktop calculators.
inline constexpr const char* kCalculatorSetting = "CalculatorProgram";
std::vector<std::string> calculatorCandidates();
// The notepad's setting and the usual plain text editors.
inline constexpr const char* kNotepadSetting = "NotepadProgram";
std::vector<std::string> notepadCandidates();

} // namespace qz
