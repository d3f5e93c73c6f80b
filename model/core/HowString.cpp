/*
 * Reads and builds How strings as plain text. Settings are found by a name following the start or
 * a CR, or by counting "~" and CR characters. The placement is four three-digit fields at offsets
 * 0, 3, 6 and 9, and negative left and top values are stored as value plus 1000. fontFromHow
 * starts from HowFont's defaults and overrides only the settings present.
 */
#include "model/core/HowString.h"

#include "shell/core/Startup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qz {

namespace {

std::string upToCr(const std::string& how, std::size_t from) {
  const auto cr = how.find('\r', from);
  // With no later CR the value runs to the end of the string.
  return how.substr(from, cr == std::string::npos ? std::string::npos : cr - from);
}

int field(const std::string& how, std::size_t at) {
  if (at >= how.size())
    return 0;
  // A field past the end of the string reads as 0; a short or non-numeric field gives whatever
  // leadingNumber makes of it.
  return int(leadingNumber(how.substr(at, 3)));
}

} // namespace

std::string howParam(const std::string& how, const std::string& name) {
  const std::string key = name + "~";
  // A name is matched only at the start or after a CR, so asking for "Size" does not find the
  // value of "FontSize".
  if (how.compare(0, key.size(), key) == 0)
    return upToCr(how, key.size());
  const std::string line = "\r" + key;
  const auto at = how.find(line);
  if (at == std::string::npos)
    return {};
  return upToCr(how, at + line.size());
}

std::string howParam(const std::string& how, int n) {
  if (n <= 0)
    return upToCr(how, 0);
  std::size_t at = std::string::npos;
  std::size_t from = 0;
  // Finds the n-th "~": in "001002003004\rA~x\rB~y", n = 2 gives "y".
  for (int i = 0; i < n; ++i) {
    at = how.find('~', from);
    if (at == std::string::npos)
      return {};
    from = at + 1;
  }
  return upToCr(how, at + 1);
}

std::string howParamName(const std::string& how, int n) {
  if (n <= 0)
    return {};
  std::size_t at = std::string::npos;
  std::size_t from = 0;
  for (int i = 0; i < n; ++i) {
    at = how.find('\r', from);
    if (at == std::string::npos)
      return {};
    from = at + 1;
  }
  const auto tilde = how.find('~', from);
  const auto cr = how.find('\r', from);
  // A CR before the next "~" means that line has no "~", so it has no name.
  if (tilde == std::string::npos || (cr != std::string::npos && cr < tilde))
    return {};
  return how.substr(from, tilde - from);
}

int howParamCount(const std::string& how) { return int(std::count(how.begin(), how.end(), '~')); }

HowPlacement placementFromHow(const std::string& how) {
  HowPlacement p;
  p.width = field(how, 6);
  p.height = field(how, 9);
  p.left = field(how, 0);
  p.top = field(how, 3);
  // A stored 995 reads back as -5; 500 itself stays 500.
  if (p.left > 500)
    p.left -= 1000;
  if (p.top > 500)
    p.top -= 1000;
  return p;
}

std::string howFromPlacement(double left, double top, double width, double height) {
  const auto whole = [](double v, int low, int high) {
    // A non-finite value becomes 0, and huge values are clamped before rounding so the conversion
    // to int cannot overflow.
    return std::clamp(int(std::nearbyint(std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0)), low,
                      high);
  };
  int l = whole(left, -499, 500);
  int t = whole(top, -499, 500);
  const int w = whole(width, 0, 999);
  const int h = whole(height, 0, 999);
  // Gives the form placementFromHow reads back: howFromPlacement(-5.4, 12, 300.6, 1200) is
  // "995012301999".
  if (l < 0)
    l += 1000;
  if (t < 0)
    t += 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%03d%03d%03d%03d", l, t, w, h);
  return text;
}

HowFont fontFromHow(const std::string& how) {
  HowFont font;
  if (const std::string colour = howParam(how, "FontColour"); !colour.empty())
    font.colour = std::uint32_t(std::int64_t(leadingNumber(colour)));
  if (const std::string size = howParam(how, "FontSize"); !size.empty())
    font.size = leadingNumber(size);
  if (const std::string face = howParam(how, "FontFace"); !face.empty())
    font.face = face;
  const std::string style = howParam(how, "FontStyle");
  // Each digit in FontStyle switches one style on, so "02" gives bold and underline.
  font.bold = style.find('0') != std::string::npos;
  font.italic = style.find('1') != std::string::npos;
  font.underline = style.find('2') != std::string::npos;
  font.strikethrough = style.find('3') != std::string::npos;
  return font;
}

} // namespace qz
