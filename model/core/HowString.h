#pragma once

#include <cstdint>
#include <string>

namespace qz {

// A How string places an item and styles texts: twelve digits of left, top,
// width and height (three each), then setting lines, each a CR and
// Name "~" value. Style strings (a question's text style, DefaultFont) are
// only setting lines and start with a CR.

// The value of the first setting line named exactly `name` (the name starts
// the string or follows a CR, and "~" follows it), up to the next CR; empty
// when there is none.
std::string howParam(const std::string& how, const std::string& name);
// By number: 0 gives the text before the first CR (the placement); n gives
// the text after the n-th "~" up to the next CR, empty when there is none.
std::string howParam(const std::string& how, int n);
// The name of the n-th setting line (after the n-th CR, up to its "~"); empty
// when there is none.
std::string howParamName(const std::string& how, int n);
// The number of "~" in the text.
int howParamCount(const std::string& how);

// A placement in pixels of the screen form. Left and top run from -499 to
// 500, width and height from 0 to 999.
struct HowPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const HowPlacement&) const = default;
};

// The placement the first twelve characters give (lenient numbers; a left or
// top above 500 is that value minus 1000, so 995 is -5).
HowPlacement placementFromHow(const std::string& how);
// The twelve digits of a placement: each value rounded, kept within its
// range, and a negative left or top written as the value plus 1000.
std::string howFromPlacement(double left, double top, double width, double height);

// The text style a How string gives, with the defaults for absent settings.
struct HowFont {
  std::string face = "MS Sans Serif";
  double size = 8;
  std::uint32_t colour = 0; // 0x00BBGGRR
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
};
HowFont fontFromHow(const std::string& how);

} // namespace qz
