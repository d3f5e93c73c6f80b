// Parses arbitrary text as a How string, as placed items and style strings
// are read from files and peers, and checks the URL coding round trip.

#include "model/core/GInstancesArray.h"
#include "model/core/HowString.h"
#include "shell/core/URLCoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string how(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"TextContent", "FontFace", "FontSize", "FontColour", "FontStyle",
                           "ShapeShape", "Colour1", ""})
    qz::howParam(how, name);
  const int count = qz::howParamCount(how);
  for (int n = 0; n <= count + 1 && n < 64; ++n) {
    qz::howParam(how, n);
    qz::howParamName(how, n);
  }
  const qz::HowPlacement p = qz::placementFromHow(how);
  const std::string digits = qz::howFromPlacement(p.left, p.top, p.width, p.height);
  if (digits.size() != 12)
    std::abort();
  qz::fontFromHow(how);

  qz::GInstancesArray items;
  items.add("TEXT", how);
  items.setHow(1, how.substr(0, 12));
  items.setHow(1, how);

  if (qz::urlDecode(qz::urlEncode(how)) != how)
    std::abort();
  qz::urlDecode(how);
  return 0;
}
