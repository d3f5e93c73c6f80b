#pragma once

#include <functional>
#include <vector>

namespace qz {

class Node;

// The try icons on the status strip: one per permitted try of a test that
// limits tries, each showing whether that try is still to come.
enum class TryIcon { None, Good, Bad };

// SetUpTryIcons as a layout: `count` icons in a row from the left of the
// status texts, `spacing` pixels apart and `top` pixels down; the two status
// labels then start `statusShift` pixels further right. No icons when tries
// are unlimited (0) or the test holds a value below 1.
struct TryIconRow {
  int count = 0;
  int spacing = 16;
  int top = 2;
  int statusShift = 0;
};
TryIconRow tryIconRow(int testTries);

// The tries used on a screen: its answering clicks; on a multiple-response
// screen with choices, its clicks per choice (a fraction is kept).
double usedTries(const Node& screen);

// showTries: the picture of icons 1..testTries for the screen shown (nullptr:
// none). Good for a try still to come, Bad for one used, None on a screen
// that takes no answer. Empty when tries are unlimited.
std::vector<TryIcon> tryIcons(int testTries, const Node* shown);

// The number of choices of a multiple-response screen; the built-in reader
// asks the screen. A screen the reader does not know counts as having none.
using ChoiceCountReader = std::function<int(const Node&)>;
ChoiceCountReader setChoiceCountReader(ChoiceCountReader reader);

} // namespace qz
