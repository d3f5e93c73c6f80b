#include "publisher/core/publishing/NamesList.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/NoCaseOrder.h"
#include "platform/core/WholeFile.h"
#include "shell/core/TextUtils.h"

#include <QList>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qz {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr std::size_t kReportedNames = 20;

constexpr bool inNameAlphabet(char32_t c) {
  return c == ' ' || c == '-' || c == '\'' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

// The bytes that end a name in a names file: every one below 0x80 outside
// the alphabet. A byte of 0x80 or above stays in its name, so that the name
// is reported whole.
constexpr auto kEndsName = [] {
  std::array<bool, 256> ends{};
  for (char32_t c = 0; c < 0x80; ++c)
    ends[c] = !inNameAlphabet(c);
  return ends;
}();

Problem noNameData() {
  return problem("That file didn't appear to\rcontain any name data.", Buttons::Ok, Icon::Critical);
}

Problem warning(std::string text) {
  return problem(std::move(text), Buttons::Ok, Icon::Exclamation);
}

// A name as a report shows it: UTF-8 turned into the letters it stands for
// when it is UTF-8, then cut so that a long name does not fill the box.
std::string shownName(std::string_view name) {
  std::string shown(name);
  const QByteArray raw = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
  const QString decoded = QString::fromUtf8(raw);
  if (decoded.toUtf8() == raw)
    shown = fromQt(decoded);
  if (shown.size() > kMaxNameLength)
    shown = shown.substr(0, kMaxNameLength - 3) + "...";
  return shown;
}

// The names of one report as an import meets them: only the ones the report
// shows are kept, the rest are counted.
class ReportedNames {
public:
  void add(std::string_view name) {
    if (count_ < kReportedNames)
      shown_[count_] = name;
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  // The names separated by ", ", and how many more there were.
  std::string text() const {
    std::string text;
    for (std::size_t i = 0; i < count_ && i < kReportedNames; ++i) {
      if (i > 0)
        text += ", ";
      text += shownName(shown_[i]);
    }
    if (count_ > kReportedNames)
      text += " and " + std::to_string(count_ - kReportedNames) + " more";
    return text;
  }

private:
  std::array<std::string_view, kReportedNames> shown_;
  std::size_t count_ = 0;
};

// Within the name alphabet, folding A to Z onto a to z is setting bit 0x20
// of every byte (the blank, "-", "'", the digits and a to z have it), so
// eight bytes of a name fold in one step. Only names of the alphabet alone
// are folded this way.
constexpr std::uint64_t kCaseBits = 0x2020202020202020;

// Bytes at..at+8 of a name (fewer at its end, the rest 0), folded, with the
// first byte lowest.
std::uint64_t foldedWord(std::string_view name, std::size_t at) {
  const std::size_t count = std::min<std::size_t>(name.size() - at, 8);
  std::uint64_t word = 0;
  std::memcpy(&word, name.data() + at, count);
  if constexpr (std::endian::native == std::endian::big)
    word = __builtin_bswap64(word);
  const std::uint64_t present =
      count == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << 8 * count) - 1;
  return word | (kCaseBits & present);
}

std::uint64_t mixed(std::uint64_t h) {
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93;
  h ^= h >> 32;
  return h;
}

// The names taken from a file, in the order met, none the same name as
// another when case is ignored: an open-addressed table of their folded
// bytes, sized once for the most names the import can meet.
class FoldedNames {
public:
  explicit FoldedNames(std::size_t most) {
    std::size_t capacity = 16;
    while (capacity < 2 * most)
      capacity *= 2;
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    names_.reserve(most);
  }

  // Adds a name of the alphabet unless the same name is in already; whether it was added.
  bool insert(std::string_view name) {
    std::uint64_t h = name.size();
    for (std::size_t at = 0; at < name.size(); at += 8)
      h = (h ^ foldedWord(name, at)) * 0x9E3779B97F4A7C15;
    h = mixed(h);
    // A slot holds the hash's upper half beside the name's index + 1, so
    // that most other names are passed over without reading their bytes.
    const std::uint64_t tag = h & 0xFFFFFFFF00000000;
    for (std::size_t slot = std::size_t(h) & mask_;; slot = (slot + 1) & mask_) {
      const std::uint64_t held = slots_[slot];
      if (held == 0) {
        names_.push_back(name);
        slots_[slot] = tag | names_.size();
        return true;
      }
      if ((held & 0xFFFFFFFF00000000) == tag && sameFolded(names_[(held & 0xFFFFFFFF) - 1], name))
        return false;
    }
  }

  std::size_t size() const { return names_.size(); }
  const std::vector<std::string_view>& names() const { return names_; }

private:
  static bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
      return false;
    for (std::size_t at = 0; at < a.size(); at += 8) {
      if (foldedWord(a, at) != foldedWord(b, at))
        return false;
    }
    return true;
  }

  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  std::vector<std::string_view> names_;
};

// The first `count` names of the alphabet (all when fewer) in the
// lessIgnoringCase order, as strings of their own. Each is placed by its
// first 16 folded bytes, which decide nearly every comparison; the rule
// itself decides between names that share them.
std::vector<std::string> sortedNames(const std::vector<std::string_view>& names,
                                     std::size_t count) {
  struct Key {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t index;
  };
  const auto orderWord = [](std::string_view name, std::size_t at) {
    // The first byte highest, so that words compare as their bytes do.
    return at < name.size() ? __builtin_bswap64(foldedWord(name, at)) : 0;
  };
  count = std::min(count, names.size());
  std::vector<Key> keys(count);
  for (std::size_t i = 0; i < count; ++i)
    keys[i] = {orderWord(names[i], 0), orderWord(names[i], 8), std::uint32_t(i)};
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.high != b.high)
      return a.high < b.high;
    if (a.low != b.low)
      return a.low < b.low;
    return lessIgnoringCase(names[a.index], names[b.index]);
  });
  std::vector<std::string> sorted;
  sorted.reserve(count);
  for (const Key& key : keys)
    sorted.emplace_back(names[key.index]);
  return sorted;
}

} // namespace

bool isNameCharacter(char32_t c) { return inNameAlphabet(c); }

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
  // An import's names come sorted already.
  if (!std::is_sorted(names.begin(), names.end(), nameLess))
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
  ReportedNames reported;
  for (const std::string& name : names)
    reported.add(name);
  return reported.text();
}

NamesImport importNames(std::string_view bytes) {
  NamesImport result;
  // A name and the byte that ends it take two bytes; the walk stops at the
  // first name past the maximum.
  const std::size_t most = std::min(std::size_t(kMaxNames) + 1, bytes.size() / 2 + 1);
  FoldedNames seen(most);
  ReportedNames duplicated;
  ReportedNames tooLong;
  ReportedNames badLetters;
  bool exceeded = false;
  const auto* const byte = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (!exceeded) {
    // Blanks before a name are skipped, and so is every byte that ends one.
    while (i < size && (byte[i] == ' ' || kEndsName[byte[i]]))
      ++i;
    if (i == size)
      break;
    const std::size_t start = i;
    unsigned char bitsOfName = 0;
    while (i < size && !kEndsName[byte[i]])
      bitsOfName |= byte[i++];
    const std::string_view name = bytes.substr(start, i - start);
    if (name.size() > kMaxNameLength)
      tooLong.add(name);
    else if (bitsOfName >= 0x80)
      badLetters.add(name);
    else if (!seen.insert(name))
      duplicated.add(name);
    else
      exceeded = seen.size() > std::size_t(kMaxNames);
  }
  // A file without a single character of the alphabet is refused whole; one
  // that gave a name has one.
  if (seen.size() == 0 && std::none_of(bytes.begin(), bytes.end(), [](char c) {
        return isNameCharacter(char32_t(static_cast<unsigned char>(c)));
      })) {
    result.reports.push_back(noNameData());
    return result;
  }

  if (!duplicated.empty())
    result.reports.push_back(warning("The following names were duplicated.\rDuplicate entries "
                                     "have been ignored:\r" +
                                     duplicated.text()));
  if (!tooLong.empty())
    result.reports.push_back(warning("The following names were too long:\r" + tooLong.text()));
  if (!badLetters.empty())
    result.reports.push_back(
        warning("The following names contain letters that cannot be used:\r" + badLetters.text()));
  if (exceeded)
    result.reports.push_back(warning("The maximum number of names\rwas exceeded during import."));
  result.taken = sortedNames(seen.names(), std::size_t(kMaxNames));
  if (result.taken.empty()) {
    result.reports.push_back(noNameData());
  }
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
