/*
 * Starts a helper desktop program and keeps hold of its process. command() takes the words from
 * the Startup setting, or else the first candidate found on the search path. start() resolves and
 * checks that program, launches it with forwarded channels and keeps the process only once it has
 * started. Every failure becomes one message box that lookedFor() completes with where the program
 * was sought. The destructor lets a running process go, so the program outlives this object.
 */
#include "receiver/core/HelperProgram.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "shell/core/Log.h"
#include "shell/core/Settings.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qz {

namespace {

// The program file a name stands for: a path as given, a bare name on the
// search path; empty when there is none.
QString resolve(const QString& program) {
  // A name containing a slash is a path and is only checked to be a file; any other name is
  // searched on the search path.
  if (program.contains(QLatin1Char('/')))
    return QFileInfo(program).isFile() ? program : QString();
  return QStandardPaths::findExecutable(program);
}

} // namespace

HelperProgram::HelperProgram(std::string settingKey, std::vector<std::string> candidates)
    : settingKey_(std::move(settingKey)), candidates_(std::move(candidates)) {}

HelperProgram::~HelperProgram() {
  // The learner's calculator or notes outlive the test: the process is let go.
  if (process_ && process_->state() != QProcess::NotRunning)
    process_.release()->setParent(nullptr);
}

bool HelperProgram::running() const {
  return process_ && process_->state() != QProcess::NotRunning;
}

std::vector<std::string> HelperProgram::command() const {
  // Split as a command line is, without a shell: blanks part the words and
  // double quotes keep blanks inside one ("Calculator stand-in").
  const std::string stored = readSettingAsWritten("Startup", settingKey_);
  std::vector<std::string> words;
  if (!stored.empty()) {
    for (const QString& word : QProcess::splitCommand(toQt(stored)))
      words.push_back(fromQt(word));
    return words;
  }
  for (const std::string& candidate : candidates_) {
    if (!QStandardPaths::findExecutable(toQt(candidate)).isEmpty())
      return {candidate};
  }
  // When no candidate is found, the first is still returned, so start() reports it as not found;
  // with no candidates the empty list gives the same error.
  return candidates_.empty() ? words : std::vector<std::string>{candidates_.front()};
}

bool HelperProgram::start() {
  if (running())
    return true;
  try {
    const std::vector<std::string> words = command();
    if (words.empty())
      throw Error(err::fileNotFound, errorDescription(err::fileNotFound));
    const QString program = resolve(toQt(words.front()));
    if (program.isEmpty())
      throw Error(err::fileNotFound, errorDescription(err::fileNotFound));
    // A file that is found but lacks execute permission gets its own permission error.
    if (!QFileInfo(program).isExecutable())
      throw Error(err::permissionDenied, errorDescription(err::permissionDenied));
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
      arguments << toQt(words[i]);
    auto process = std::make_unique<QProcess>();
    // Output and input are forwarded to the player's own channels, so nothing needs reading from
    // the process.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->start(program, arguments);
    // A program that has not started within 5 seconds fails with Qt's error text; process_ is
    // replaced only after a successful start.
    if (!process->waitForStarted(5000))
      throw Error(err::invalidCall, fromQt(process->errorString()));
    writeLog("Started " + fromQt(program), 2);
    process_ = std::move(process);
    return true;
  } catch (const Error& e) {
    msgBox("Error launching application (" + std::to_string(e.number()) + ")\r" + e.description() +
           "\r" + lookedFor());
    return false;
  }
}

std::string HelperProgram::lookedFor() const {
  const std::string setting = "the setting " + settingKey_ + " in the Startup section";
  if (!readSetting("Startup", settingKey_).empty()) {
    const std::vector<std::string> words = command();
    if (words.empty())
      return "No program is named by " + setting + ".";
    return "Looked for " + words.front() + ", named by " + setting + ".";
  }
  std::string names;
  for (std::size_t i = 0; i < candidates_.size(); ++i)
    names += (i == 0 ? "" : i + 1 == candidates_.size() ? " or " : ", ") + candidates_[i];
  return "Looked for " + names + " on the search path; " + setting + " can name another program.";
}

std::vector<std::string> calculatorCandidates() {
  return {"gnome-calculator", "galculator", "kcalc", "mate-calc", "qalculate-gtk", "xcalc"};
}

std::vector<std::string> notepadCandidates() {
  return {"gnome-text-editor", "gedit",   "mousepad", "kwrite", "kate", "pluma", "xed",
          "featherpad",        "leafpad", "xedit"};
}

} // namespace qz
