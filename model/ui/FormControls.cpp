/*
 * Connects How strings to Qt controls. Placement and font settings parsed from a How string are
 * applied to a widget, a widget's geometry is turned back into placement digits, and a score box's
 * text is judged, rewritten and recoloured.
 */
#include "model/ui/FormControls.h"

#include "model/core/HowString.h"
#include "model/core/ScoreBox.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Colors.h"

#include <QLineEdit>
#include <QWidget>

#include <exception>

namespace qz {

void placeFromHow(QWidget& control, const std::string& how) {
  const HowPlacement p = placementFromHow(how);
  control.resize(p.width, p.height);
  control.move(p.left, p.top);
}

std::string howFromPlace(const QWidget& control) {
  return howFromPlacement(control.x(), control.y(), control.width(), control.height());
}

void applyFont(QWidget& control, const std::string& how) {
  // Shared by every call in the run, so only the first failure shows a message box; later failures
  // return without one.
  static bool told = false;
  try {
    const HowFont f = fontFromHow(how);
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, colorFromBgr(f.colour));
    palette.setColor(QPalette::Text, colorFromBgr(f.colour));
    palette.setColor(QPalette::ButtonText, colorFromBgr(f.colour));
    control.setPalette(palette);
    QFont font = control.font();
    // A size of zero or less keeps the control's current point size, while face, weight and the
    // other styles are always overwritten.
    if (f.size > 0)
      font.setPointSizeF(f.size);
    font.setFamily(toQt(f.face));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikethrough);
    control.setFont(font);
  } catch (const std::exception& e) {
    if (told)
      return;
    told = true;
    msgBox(std::string("Trouble applying font (5)\r") + e.what() +
               "\rThis message will not be displayed again.",
           Buttons::Ok, Icon::Information);
  }
}

std::int16_t applyScoreBox(QLineEdit& box) {
  const ScoreBoxEntry entry = scoreBoxEntry(fromQt(box.text()));
  // The box is rewritten only when the judged entry replaced its text, so ordinary edits stay as
  // typed.
  if (entry.textReplaced)
    box.setText(toQt(entry.text));
  QPalette palette = box.palette();
  palette.setColor(QPalette::Text, colorFromBgr(entry.colour));
  box.setPalette(palette);
  return entry.value;
}

} // namespace qz
