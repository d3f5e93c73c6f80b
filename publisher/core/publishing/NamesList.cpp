#include "publisher/core/publishing/NamesList.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/NoCaseOrder.h"
#include "platform/core/WholeFile.h"
#include "shell/core/TextUtils.h"

#include <QList>

#include <algorithm>
#include <unordered_set>

namespace qz {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr std::size_t kReportedNames = 20;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string folded(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    c = asciiLower(c);
  return key;
}

Problem warning(std::string text) {
  return problem(std::move(text), Buttons::Ok, Icon::Exclamation);
}

// A name as a report shows it: UTF-8 turned into the letters it stands for
// when it is UTF-8, then cut so that a long name does not fill the box.
std::string shownName(const std::string& name) {
  std::string shown = name;
  const QByteArray raw = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
  const QString decoded = QString::fromUtf8(raw);
  if (decoded.toUtf8() == raw)
    shown = fromQt(decoded);
  if (shown.size() > kMaxNameLength)
    shown = shown.substr(0, kMaxNameLength - 3) + "...";
  return shown;
}

} // namespace

bool isNameCharacter(char32_t c) {
  return c == ' ' || c == '-' || c == '\'' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

NameKey nameKey(char32_t c) {
  if (c == kEnter)
    return NameKey::AddName;
  if (c == kBackspace || isNameCharacter(c))
    return NameKey::Accept;
  return NameKey::Refuse;
}

NameBoxText nameBoxText(const QString& pasted) {
  NameBoxText result;
  for (const uint code : pasted.toUcs4()) {
    const char32_t c = code;
    if (isNameCharacter(c))
      result.text += QChar(char16_t(c));
    else
      result.refused = true;
  }
  return result;
}

bool sameName(std::string_view a, std::string_view b) { return equalIgnoringCase(a, b); }

bool nameLess(std::string_view a, std::string_view b) { return lessIgnoringCase(a, b); }

int NamesList::find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (sameName(names_[i], name))
      return int(i);
  }
  return -1;
}

void NamesList::assign(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), nameLess);
  names_ = std::move(names);
}

NamesList::Added NamesList::add(std::string_view boxText) {
  Added result;
  const std::string name = trimBlanks(boxText);
  if (name.empty())
    return result;
  if (count() >= kMaxNames) {
    result.problem = warning("The maximum number of names\ris already in the list.");
    return result;
  }
  if (find(name) >= 0) {
    result.problem = problem(name + " is already in the list.", Buttons::Ok, Icon::Information);
    return result;
  }
  const auto at = std::upper_bound(names_.begin(), names_.end(), name, nameLess);
  result.index = int(at - names_.begin());
  names_.insert(at, name);
  result.added = true;
  return result;
}

void NamesList::removeAt(int index) {
  if (index >= 0 && index < count())
    names_.erase(names_.begin() + index);
}

std::string reportedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kReportedNames; ++i) {
    if (i > 0)
      text += ", ";
    text += shownName(names[i]);
  }
  if (names.size() > kReportedNames)
    text += " and " + std::to_string(names.size() - kReportedNames) + " more";
  return text;
}

NamesImport importNames(std::string_view bytes) {
  NamesImport result;
  if (std::none_of(bytes.begin(), bytes.end(),
                   [](char c) { return isNameCharacter(char32_t(c)); })) {
    result.reports.push_back(
        problem("That file didn't appear to\rcontain any name data.", Buttons::Ok, Icon::Critical));
    return result;
  }
  std::vector<std::string> duplicated;
  std::vector<std::string> tooLong;
  std::vector<std::string> badLetters;
  bool exceeded = false;
  std::unordered_set<std::string> seen;
  std::string current;
  bool bad = false;
  const auto endName = [&] {
    if (current.empty())
      return;
    if (current.size() > kMaxNameLength) {
      tooLong.push_back(current);
    } else if (bad) {
      badLetters.push_back(current);
    } else if (!seen.insert(folded(current)).second) {
      duplicated.push_back(current);
    } else if (result.taken.size() < std::size_t(kMaxNames)) {
      result.taken.push_back(current);
    } else {
      exceeded = true;
    }
    current.clear();
    bad = false;
  };
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      current += c;
      bad = true;
    } else if (isNameCharacter(char32_t(byte))) {
      if (c != ' ' || !current.empty())
        current += c;
    } else {
      endName();
      if (exceeded)
        break;
    }
  }
  if (!exceeded)
    endName();

  if (!duplicated.empty())
    result.reports.push_back(warning("The following names were duplicated.\rDuplicate entries "
                                     "have been ignored:\r" +
                                     reportedNames(duplicated)));
  if (!tooLong.empty())
    result.reports.push_back(
        warning("The following names were too long:\r" + reportedNames(tooLong)));
  if (!badLetters.empty())
    result.reports.push_back(warning("The following names contain letters that cannot be used:\r" +
                                     reportedNames(badLetters)));
  if (exceeded)
    result.reports.push_back(warning("The maximum number of names\rwas exceeded during import."));
  if (result.taken.empty()) {
    result.reports.push_back(
        problem("That file didn't appear to\rcontain any name data.", Buttons::Ok, Icon::Critical));
  }
  std::sort(result.taken.begin(), result.taken.end(), nameLess);
  return result;
}

NamesImport importNamesFile(const std::string& path) {
  try {
    return importNames(readWholeFile(path));
  } catch (const Error& error) {
    NamesImport failed;
    failed.reports.push_back(problem("Error during name list import (" +
                                         std::to_string(error.number()) + ")\r" +
                                         error.description(),
                                     Buttons::Ok, Icon::Critical, {}, error.number()));
    return failed;
  }
}

} // namespace qz
