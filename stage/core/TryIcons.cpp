/*
 * tryIconRow lays out the status strip's try icons, and tryIcons decides each one's picture by
 * comparing its number with usedTries. usedTries divides the clicks by the choice count on MULTR
 * screens, through a reader that setChoiceCountReader can replace.
 */
#include "stage/core/TryIcons.h"

#include "model/core/ChoiceScreen.h"
#include "model/core/Node.h"

namespace qz {

namespace {
ChoiceCountReader& choiceCountReader() {
  // The multiple-response screen counts its responses.
  static ChoiceCountReader reader = [](const Node& screen) {
    const auto* choices = dynamic_cast<const ChoiceScreen*>(&screen);
    return choices ? choices->choiceCount() : 0;
  };
  return reader;
}
} // namespace

ChoiceCountReader setChoiceCountReader(ChoiceCountReader reader) {
  // The reader in use is handed back, so a caller can put it back later.
  ChoiceCountReader previous = std::move(choiceCountReader());
  choiceCountReader() = std::move(reader);
  return previous;
}

TryIconRow tryIconRow(int testTries) {
  TryIconRow row;
  if (testTries < 1)
    return row;
  row.count = testTries;
  // For 3 tries: 3 × 16 + 3 = 51 pixels.
  row.statusShift = testTries * row.spacing + 3;
  return row;
}

double usedTries(const Node& screen) {
  double used = screen.tries;
  if (screen.kind() == "MULTR" && choiceCountReader()) {
    const int choices = choiceCountReader()(screen);
    if (choices > 0)
      used /= choices;
  }
  return used;
}

std::vector<TryIcon> tryIcons(int testTries, const Node* shown) {
  std::vector<TryIcon> icons;
  if (testTries <= 0)
    return icons;
  const bool answerable = shown && shown->answerable();
  const double used = answerable ? usedTries(*shown) : 0;
  for (int i = 1; i <= testTries; ++i)
    icons.push_back(!answerable ? TryIcon::None : i > used ? TryIcon::Good : TryIcon::Bad);
  return icons;
}

} // namespace qz
