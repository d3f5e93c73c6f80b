/*
 * Reads and writes filter files, each a selection of a question set's screens. Export turns
 * include flags into 1-based screen numbers, checks the name, proposes and normalises a ".txt"
 * path, and writes the bytes through replaceWholeFile. Import walks the runs of digits in the
 * bytes and sets one flag per number, stopping at the first number outside 1 to screenCount. An
 * Error thrown by the file helpers becomes a Problem that is returned, not rethrown.
 */
#include "publisher/core/publishing/FilterFile.h"

#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"
#include "shell/core/TextUtils.h"

#include <algorithm>

namespace qz {

namespace {

constexpr std::size_t kProposedLetters = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

Problem errorProblem(const std::string& what, const Error& error) {
  // Builds the box text as what, the error number in brackets, CR, then the description, and
  // passes the number along with the problem.
  return problem(what + " (" + std::to_string(error.number()) + ")\r" + error.description(),
                 Buttons::Ok, Icon::Critical, {}, error.number());
}

} // namespace

std::string filterFileBytes(const FilterFile& filter) {
  // For example, name "week" with screens {2, 5} gives "\"week\"\r\n2\r\n5\r\n".
  std::string bytes = "\"" + filter.name + "\"";
  for (const int screen : filter.screens)
    bytes += "\r\n" + std::to_string(screen);
  return bytes + "\r\n";
}

std::vector<int> includedScreens(const std::vector<bool>& included) {
  std::vector<int> screens;
  for (std::size_t i = 0; i < included.size(); ++i) {
    if (included[i])
      screens.push_back(int(i) + 1);
  }
  return screens;
}

Problem emptyFilterProblem() {
  return problem("You haven't selected any questions.\rThe filter would be empty", Buttons::Ok,
                 Icon::Exclamation);
}

Result<std::string> exportFilterName(std::string_view answer) {
  Result<std::string> result;
  result.value = trimBlanks(answer);
  // The check runs on the trimmed text, and value keeps that text even when the problem is set.
  if (result.value.find('"') != std::string::npos)
    result.problem =
        problem("The name cannot contain double quotes.", Buttons::Ok, Icon::Exclamation);
  return result;
}

std::string proposedFilterPath(std::string_view name, const std::string& lastFilter) {
  std::string file;
  for (const char c : name) {
    // Characters that are not letters are skipped and do not count toward the limit, so "Week 12
    // b" gives "Weekb".
    if (isLetter(c) && file.size() < kProposedLetters)
      file += c;
  }
  if (file.empty())
    file = "filter";
  // The folder keeps its trailing slash: "/a/b/old.txt" gives "/a/b/", and a lastFilter without a
  // slash gives no folder.
  const auto slash = lastFilter.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : lastFilter.substr(0, slash + 1);
  return folder + file + ".txt";
}

std::string filterFilePath(const std::string& chosen) {
  const std::size_t nameStart = chosen.rfind('/') == std::string::npos ? 0 : chosen.rfind('/') + 1;
  const std::size_t dot = chosen.rfind('.');
  // A dot before the last slash belongs to a folder, not to an ending, so "/my.dir/week" keeps its
  // whole text as the stem and gives "/my.dir/week.txt".
  const std::string stem =
      dot == std::string::npos || dot < nameStart ? chosen : chosen.substr(0, dot);
  // The ending ".txt" in any case keeps the path unchanged ("week.TxT"). A bare "week." has stem
  // "week" and gives "week.txt".
  if (stem.size() < chosen.size() && upperCase(chosen.substr(stem.size())) == ".TXT")
    return chosen;
  return stem + ".txt";
}

Problem replaceFilterQuestion() {
  return problem("File already exists. Replace?", Buttons::YesNo, Icon::Question);
}

Outcome exportFilter(const std::string& path, const FilterFile& filter) {
  try {
    replaceWholeFile(path, filterFileBytes(filter));
    return {};
  } catch (const Error& error) {
    return {errorProblem("Error during filter export", error)};
  }
}

FilterImport importFilter(std::string_view bytes, int screenCount) {
  FilterImport result;
  // A file with no digit at all leaves changed false and included empty, so the caller keeps its
  // flags.
  if (std::none_of(bytes.begin(), bytes.end(), isDigit)) {
    result.problem =
        problem("That file didn't appear to\rcontain any numbers.", Buttons::Ok, Icon::Critical);
    return result;
  }
  std::string text(bytes);
  splitLeadingName(text);
  result.changed = true;
  // A negative screenCount counts as zero screens. Every screen starts excluded, so only the
  // numbers that are read get included.
  result.included.assign(std::size_t(std::max(screenCount, 0)), false);

  // The digits of the number being built, without leading zeros; kept as
  // text so that no length of number can wrap into a screen that exists.
  std::string digits;
  bool building = false;
  // Ends the number; false when the walk must stop.
  const auto endNumber = [&](bool last) {
    building = false;
    // Empty digits means the run held only zeros: "000" is shown as "0".
    const std::string shown = digits.empty() ? "0" : digits;
    digits.clear();
    if (shown == "0") {
      result.problem =
          problem("Error during filter import (9)\r" + errorDescription(err::subscriptOutOfRange),
                  Buttons::Ok, Icon::Critical, {}, err::subscriptOutOfRange);
      return false;
    }
    const std::string most = std::to_string(std::max(screenCount, 0));
    // The number is compared as text against screenCount, longer text first, so no digit count can
    // overflow. With 12 screens, "13" and "100" are both too large.
    const bool tooLarge =
        shown.size() > most.size() || (shown.size() == most.size() && shown > most);
    if (tooLarge) {
      result.problem = problem(last ? "The last number (" + shown + ")\rwas too large."
                                    : "The number " + shown + "\rwas too large.",
                               Buttons::Ok, Icon::Critical);
      return false;
    }
    // stoi only sees a number between 1 and screenCount here, and number n sets flag n - 1.
    result.included[std::size_t(std::stoi(shown) - 1)] = true;
    return true;
  };
  for (const char c : text) {
    if (isDigit(c)) {
      building = true;
      if (!digits.empty() || c != '0')
        digits += c;
    } else if (building && !endNumber(false)) {
      return result;
    }
  }
  // A number at the very end, with no byte after it, is still applied and gets the "last number"
  // wording.
  if (building)
    endNumber(true);
  return result;
}

FilterImport importFilterFile(const std::string& path, int screenCount) {
  try {
    return importFilter(readWholeFile(path), screenCount);
  } catch (const Error& error) {
    FilterImport failed;
    failed.problem = errorProblem("Error during filter import", error);
    return failed;
  }
}

} // namespace qz
