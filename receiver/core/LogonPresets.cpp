/*
 * Splits the /c, /t and /i switch values into presets by their two-character designators, then
 * startLogon fills the logon window from them. Only when nothing is preset does it fall back to
 * the stored SourcePath and SourceIP. A preset test file is loaded through chooseTestFile, which
 * replaces the current test.
 */
#include "receiver/core/LogonPresets.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionSet.h"
#include "receiver/core/LogonSteps.h"
#include "receiver/core/TestFolder.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"

namespace qz {

LogonPresets logonPresets(const std::string& c, const std::string& t, const std::string& i,
                          const std::string& fileArgument) {
  LogonPresets presets;
  presets.connection = TestSource::parse(c);
  // A file named on the command line wins over /t: a.qis becomes "f:a.qis", so testFile is a.qis.
  const std::string test = fileArgument.empty() ? t : "f:" + fileArgument;
  // A value shorter than two characters gives a designator that matches no case, so the defaults
  // stay.
  const std::string testKind = test.substr(0, 2);
  if (testKind == "f:")
    presets.testFile = test.substr(2);
  else if (testKind == "w:")
    presets.filters.fileName = test.substr(2);
  else if (testKind == "x:")
    presets.filters.testName = test.substr(2);
  const std::string nameKind = i.substr(0, 2);
  if (nameKind == "n:") {
    presets.fixedName = i.substr(2);
    presets.nameGiven = true;
  } else if (nameKind == "o:") {
    presets.filters.namedUsers = i.substr(2);
    presets.nameGiven = true;
  }
  return presets;
}

LogonPresets logonPresetsFromCommandLine() {
  return logonPresets(getSwitch("c"), getSwitch("t"), getSwitch("i"), commandLineFile());
}

LogonStart startLogon(const LogonPresets& presets, const std::string& localAddress,
                      const std::function<void(const std::string&)>& sayStatus) {
  LogonStart start;
  start.filters = presets.filters;
  ConnectionPage& page = start.connection;
  const bool fileGiven = !presets.testFile.empty();

  if (const auto& source = presets.connection) {
    const std::string& v = source->value;
    // Any kind other than c, h and i, p included, is taken as a folder path.
    switch (source->kind) {
    case 'c':
      page.codeText = v;
      page.frame = SourceFrame::Code;
      start.presetLabel = "Connection pre-set to Quenza Code: " + page.codeText;
      break;
    case 'h':
      page.hostText = v;
      page.hostSelected = !v.empty();
      page.frame = SourceFrame::Internet;
      start.presetLabel = "Connection pre-set to host: " + page.hostText;
      break;
    case 'i':
      page.address = addressBoxesOf(v);
      page.addressSelected = addressComplete(page.address);
      page.frame = SourceFrame::Internet;
      start.presetLabel = "Connection pre-set to host at address: " + dottedAddress(page.address);
      // An address whose boxes are incomplete is still shown in the label, but it is also reported
      // as a problem.
      if (!page.addressSelected)
        start.problems.push_back("ERROR: IP address incorrectly specified (" + v + ")");
      break;
    default:
      page.fileText = addBackslash(v);
      start.presetLabel = "File source pre-set to: " + page.fileText;
      // Listing with "*" finds nothing both for a wrong path and for a folder holding no test
      // files, so both give this one problem.
      if (testFilesIn(page.fileText, "*").empty())
        start.problems.push_back(
            "ERROR: Incorrect or inaccessible path, or no questions files present (" + v + ")");
      break;
    }
  }

  if (presets.connection || fileGiven) {
    start.sourcesLocked = true;
  } else {
    // Stored settings fill the page only when nothing was preset; an empty SourceIP falls back to
    // this computer's address.
    const std::string folder = readSetting("Startup", "SourcePath");
    if (!folder.empty())
      page.fileText = folder;
    const std::string stored = readSetting("Startup", "SourceIP");
    page.address = addressBoxesOf(stored.empty() ? localAddress : stored);
    page.addressSelected = addressComplete(page.address);
  }

  // The name is ready even when the preset file fails: the learner may still
  // choose another source and log on.
  if (presets.fixedName) {
    start.nameText = *presets.fixedName;
    start.nameFixed = true;
  } else if (!presets.nameGiven) {
    start.nameText = readSetting("Startup", "Name");
  }

  if (fileGiven) {
    const std::string& path = presets.testFile;
    start.presetLabel = "Connection settings defined by specified file: " + path;
    start.fileLabel = "File specified: " + path;
    start.testPreset = true;
    // A false here means the learner gave up retrying. The early return leaves pressConnect false
    // and no test current.
    if (!chooseTestFile(path, "Couldn't load test", sayStatus)) {
      start.problems.push_back("ERROR: A specified file could not be loaded (" + path + ")");
      start.loadEnded = true;
      return start;
    }
    start.testLoaded = true;
  }

  // Connect is pressed only for a source that can be listed. No presets but a stored SourcePath
  // gives true; a preset file that loaded gives false.
  start.pressConnect =
      !start.testLoaded && (presets.connection || !readSetting("Startup", "SourcePath").empty());
  return start;
}

} // namespace qz
