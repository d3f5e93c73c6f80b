#pragma once

namespace qz {

// Lays out now every widget whose layout has been asked for, as the event
// loop would over several rounds: a layout that settles asks the widget
// above it again, a round later, so a window changed in many places at
// once would otherwise paint between two rounds and paint again what the
// later one moves (a tab widget repaints itself whole on every request).
// Called once such a change is made, before the window next paints.
void layOutNow();

} // namespace qz
