#pragma once

#include <string>

class QLabel;
class QWidget;

namespace qz {

class Node;
class ScreenForm;

// Drawing the items placed on a screen onto its form: resources through
// their kind's view, the standard items TEXT and SHEP as a text and a shape.
// In the layout view (live False) every item is a labelled placeholder.

// Element `index` of the form's placeholders (made when missing), shown in
// front in the colours of an inactive title bar.
QLabel* newPlaceholder(ScreenForm& form, int index);

// Draws one standard item (TEXT, SHEP, or ERROR, which draws nothing live)
// for the placeholder `target` of a screen form. False for any other What.
bool showStandardItem(QWidget& target, const std::string& what, const std::string& how, bool live,
                      int index);

// Draws every item placed on the screen onto its form, in slot order (later
// slots in front; pictures on the form's own drawing, under every control).
// Earlier items' controls are hidden first and the form's drawing cleared.
void showInstances(ScreenForm& form, Node& screen, bool live);

} // namespace qz
