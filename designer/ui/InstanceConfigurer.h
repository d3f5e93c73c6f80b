#pragma once

#include <optional>
#include <string>

class QWidget;

namespace qz {

class QShowFrm;

// Configures placed item `slot` of the screen the stage shows: the item's
// placeholder is highlighted while the item configuration dialog is open over
// it, a result in the request's form becomes the item's How, and the
// placeholder then says "Just edited:" or "Unchanged". Resources, items of an
// unknown kind and slots that hold nothing are refused as the texts say.
void configureInstance(QShowFrm& stage, int slot);

// The item configuration dialog for a text style, centred over `over` (or
// where it was last): the new style, or nothing when the dialog gave no
// usable answer.
std::optional<std::string> editStyle(const std::string& style, QWidget* over);

// Connects the dialog to its callers: the stage's "Configure instance" and
// placeholder double clicks, and every form's "Text Style" (editTextStyle).
// The designer installs it; neither program does.
void installItemConfiguration(QShowFrm& stage);

} // namespace qz
