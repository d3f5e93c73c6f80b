#include "platform/ui/Colors.h"

#include <QApplication>
#include <QPalette>

namespace qz {

namespace {

QColor systemColor(std::uint32_t index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
  case 1:  // desktop
  case 12: // application workspace
    return palette.color(QPalette::Dark);
  case 2:  // active title bar
  case 13: // highlight
    return palette.color(QPalette::Highlight);
  case 9:  // active title text
  case 14: // highlight text
    return palette.color(QPalette::HighlightedText);
  case 3:  // inactive title bar
  case 10: // active border
  case 11: // inactive border
  case 15: // button face
  case 0:  // scroll bars
  case 4:  // menu bar
    return palette.color(QPalette::Button);
  case 5: // window background
    return palette.color(QPalette::Base);
  case 6:  // window frame
  case 21: // dark shadow
    return palette.color(QPalette::Shadow);
  case 7: // menu text
  case 8: // window text
    return palette.color(QPalette::WindowText);
  case 16: // button shadow
    return palette.color(QPalette::Mid);
  case 17: { // grey text: a text that must still be read, half way to the background
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    return QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                  (text.blue() + back.blue()) / 2);
  }
  case 19: // inactive title text
    return palette.color(QPalette::Disabled, QPalette::Text);
  case 18: // button text
    return palette.color(QPalette::ButtonText);
  case 20: // button highlight
  case 22: // light
    return palette.color(QPalette::Light);
  case 23: // tool tip text
    return palette.color(QPalette::ToolTipText);
  case 24: // tool tip background
    return palette.color(QPalette::ToolTipBase);
  default:
    return palette.color(QPalette::Window);
  }
}

} // namespace

QColor colorFromBgr(std::uint32_t value) {
  if (value & 0x80000000u)
    return systemColor(value & 0xFFu);
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace qz
