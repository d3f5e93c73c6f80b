#pragma once

#include <optional>
#include <string>

namespace qz {

inline constexpr int kTwipsPerPixel = 15;

// A window's client area (without the frame a window manager adds) on the
// screen, in twips.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TwipsRect&) const = default;
};

// Left, top, width and height, each right-aligned in 5 characters ("   15   30 4800 3600").
std::string formatPlacement(const TwipsRect& rect);

// Where a window goes given its stored value: centred when nothing is stored;
// a fixed-size window keeps its size; off-screen left or top is centred on
// that axis only.
TwipsRect restoredPlacement(const std::string& stored, const TwipsRect& current, int screenWidth,
                            int screenHeight, bool sizable);

} // namespace qz
