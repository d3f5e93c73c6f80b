#pragma once

#include <cstdint>
#include <string>

class QLineEdit;
class QWidget;

namespace qz {

// Places a control from the first twelve characters of a How string.
void placeFromHow(QWidget& control, const std::string& how);
// The twelve placement digits of a control.
std::string howFromPlace(const QWidget& control);
// Sets the control's text colour and font from a How string, with the
// defaults for absent settings. The first failure of a run says so once.
void applyFont(QWidget& control, const std::string& how);

// A score box after a change: a value outside -100..100 puts "100" or "-100"
// in the box, and the text takes the score's colour. Returns the value.
std::int16_t applyScoreBox(QLineEdit& box);

} // namespace qz
