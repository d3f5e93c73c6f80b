#include "publisher/core/analysis/AttemptGrid.h"

#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "publisher/core/analysis/AnswerFormats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

namespace qz {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Alphabetical ignoring the case of A to Z; names equal but for case tie.
int compareNames(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(upper(a[i]));
    const auto y = static_cast<unsigned char>(upper(b[i]));
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Eight bytes of the name from `from` (0 past its end), folded as
// compareNames folds them, packed so that the numbers compare as the bytes
// do. All eight are folded at once: a byte from a to z has its 0x20 taken off.
[[gnu::always_inline]] inline std::uint64_t foldedWord(const std::string& name, std::size_t from) {
  std::uint64_t word = 0;
  if (name.size() >= from + 8) {
    std::memcpy(&word, name.data() + from, 8);
  } else {
    unsigned char bytes[8] = {};
    for (std::size_t i = from; i < name.size(); ++i)
      bytes[i - from] = static_cast<unsigned char>(name[i]);
    std::memcpy(&word, bytes, 8);
  }
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t low = word & (0x7F * kOnes);
  // The top bit of each byte: set where the byte is at least 'a', and where
  // it is past 'z'; neither sum carries into the next byte.
  const std::uint64_t fromA = low + (0x80 - 'a') * kOnes;
  const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes;
  const std::uint64_t small = fromA & ~pastZ & ~word & (0x80 * kOnes);
  word -= small >> 2;
  if constexpr (std::endian::native == std::endian::little)
    word = __builtin_bswap64(word);
  return word;
}

__extension__ using FoldedStart = unsigned __int128;

// The attempts by name, ties in attempt order. Each name is placed by its
// first sixteen bytes folded as compareNames folds them, in one number, and
// sorted by it keeping the attempt order of those that tie; only names that
// share those bytes and may still differ are then compared whole.
std::vector<int> orderByName(const AnswerSet& set, bool down) {
  struct Key {
    FoldedStart start;
    int attempt;
  };
  const std::size_t n = set.attempts.size();
  std::vector<Key> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& name = set.attempts[i].name;
    keys[i] = {FoldedStart(foldedWord(name, 0)) << 64 | foldedWord(name, 8), int(i) + 1};
  }
  if (down)
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& x, const Key& y) { return x.start < y.start; });
  else
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& x, const Key& y) { return y.start < x.start; });
  const auto nameOf = [&set](const Key& key) -> const std::string& {
    return set.attempts[std::size_t(key.attempt - 1)].name;
  };
  for (std::size_t from = 0; from < n;) {
    // Names of one start can still differ past their sixteenth byte, or in
    // length alone where one ends in zero bytes.
    const std::size_t length = nameOf(keys[from]).size();
    bool differ = false;
    std::size_t to = from + 1;
    for (; to < n && keys[to].start == keys[from].start; ++to)
      differ = differ || length > 16 || nameOf(keys[to]).size() != length;
    if (differ)
      std::stable_sort(keys.begin() + std::ptrdiff_t(from), keys.begin() + std::ptrdiff_t(to),
                       [&nameOf, down](const Key& x, const Key& y) {
                         const int d = compareNames(nameOf(x), nameOf(y));
                         return down ? d < 0 : d > 0;
                       });
    from = to;
  }
  std::vector<int> order(n);
  for (std::size_t i = 0; i < n; ++i)
    order[i] = keys[i].attempt;
  return order;
}

// Negative when x comes before y in the column's "D" order.
int compareDown(const AnswerSet& set, int column, int x, int y) {
  const AttemptStats& a = set.attempt(x);
  const AttemptStats& b = set.attempt(y);
  const auto cmp = [](auto u, auto v) { return u < v ? -1 : (v < u ? 1 : 0); };
  switch (column) {
  case ColAttempt:
    return cmp(x, y);
  case ColStart:
    return cmp(a.start, b.start);
  case ColPercent:
  case ColRank:
    return cmp(b.fraction, a.fraction);
  case ColTried:
    return cmp(b.tried, a.tried);
  default:
    return 0;
  }
}

} // namespace

const char* attemptColumnHeader(int column) {
  static const char* const headers[kFixedAttemptColumns] = {"",  "Name",  "Start",
                                                            "%", "Tried", "Rank"};
  return column >= 0 && column < kFixedAttemptColumns ? headers[column] : "";
}

std::string questionColumnHeader(int question) {
  const std::string number = std::to_string(question);
  return number.size() > 2 ? number.substr(number.size() - 2) : number;
}

bool SortTag::take(int column) {
  if (column < 0 || column >= int(letters_.size()))
    return true;
  char& letter = letters_[std::size_t(column)];
  const bool down = letter == 'D';
  letter = down ? 'U' : 'D';
  return down;
}

std::vector<int> attemptOrder(const AnswerSet& set, std::optional<int> column, bool down) {
  if (column == ColName)
    return orderByName(set, down);
  std::vector<int> order(std::size_t(set.attemptCount()));
  std::iota(order.begin(), order.end(), 1);
  if (!column || *column < 0 || *column >= kFixedAttemptColumns || order.empty())
    return order;
  const int c = *column;
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const int d = compareDown(set, c, x, y);
    return down ? d < 0 : d > 0;
  });
  return order;
}

const char* cellPictureText(CellPicture picture) {
  switch (picture) {
  case CellPicture::Wrong:
    return "wrong";
  case CellPicture::Right:
    return "right";
  case CellPicture::NotAttempted:
    return "not attempted";
  case CellPicture::NotScoredLearner:
  case CellPicture::NotScoredGrid:
    return "not scored";
  case CellPicture::None:
    break;
  }
  return "";
}

GridCell attemptCell(const AnswerSet& set, int attempt, int column) {
  return attemptCell(set, attempt, column, shortMonthNames());
}

GridCell attemptCell(const AnswerSet& set, int attempt, int column, const MonthNames& months) {
  const AttemptStats& a = set.attempt(attempt);
  switch (column) {
  case ColAttempt:
    return {std::to_string(attempt)};
  case ColName:
    return {a.name};
  case ColStart:
    return {gridStartText(a.start, months)};
  case ColPercent:
    return {set.bestSum > 0 ? percentText(a.total, set.bestSum, 1) : percentText(0, 1, 1)};
  case ColTried:
    return {std::to_string(a.tried)};
  case ColRank:
    return {std::to_string(a.rank)};
  default:
    break;
  }
  const int question = column - ColRank;
  if (question < 1 || question > set.questionCount)
    return {};
  if (!set.answerable(question))
    return {">", CellPicture::NotScoredGrid};
  const auto answer = set.records.find(attempt, question);
  if (!answer)
    return {".", CellPicture::NotAttempted};
  return {std::to_string(answer->mark), answer->mark < 1 ? CellPicture::Wrong : CellPicture::Right};
}

std::string longestAttemptCell(const AnswerSet& set, int column) {
  std::string longest;
  for (int a = 1; a <= set.attemptCount(); ++a) {
    std::string text = attemptCell(set, a, column).text;
    if (text.size() > longest.size())
      longest = std::move(text);
  }
  return longest;
}

std::vector<LearnerRow> learnerRows(const AnswerSet& set, int attempt, const QuestionSet* source) {
  const int rows = source ? std::min(set.questionCount, source->nodes.count()) : set.questionCount;
  std::vector<LearnerRow> out;
  out.reserve(std::size_t(std::max(rows, 0)));
  for (int q = 1; q <= rows; ++q) {
    LearnerRow row;
    row.question = q;
    row.label = source ? source->nodes.item(q)->description() : std::to_string(q);
    if (!set.answerable(q)) {
      row.picture = CellPicture::NotScoredLearner;
      row.mark = "-";
      row.answer = "-";
    } else if (const auto answer = set.records.find(attempt, q)) {
      row.picture = answer->mark <= 0 ? CellPicture::Wrong : CellPicture::Right;
      row.mark = std::to_string(answer->mark);
      row.answer = std::string(answer->text);
      if (source)
        row.chosen = source->nodes.item(q)->answerWords(row.answer);
    } else {
      row.picture = CellPicture::NotAttempted;
      row.mark = "0";
      row.answer = "question not attempted";
    }
    out.push_back(std::move(row));
  }
  return out;
}

std::string learnerScoreText(const AnswerSet& set, int attempt) {
  const AttemptStats& a = set.attempt(attempt);
  const std::string percent =
      set.bestSum > 0 ? percentText(a.total, set.bestSum, 2) : percentText(0, 1, 2);
  return percent + " (" + std::to_string(a.total) + " out of " + std::to_string(set.bestSum) + ")";
}

std::vector<std::string> learnerListEntries(const AnswerSet& set, bool withDates) {
  std::vector<std::string> entries;
  entries.reserve(set.attempts.size());
  for (const AttemptStats& a : set.attempts)
    entries.push_back(withDates ? a.name + " (" + generalDateText(a.start) + ")" : a.name);
  return entries;
}

} // namespace qz
