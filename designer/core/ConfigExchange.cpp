/*
 * Parses a configuration request into group codes, twelve geometry characters, a lead and
 * CR-separated name "~" value lines, lets callers read and set those lines, and rebuilds a result
 * text. The constructor splits the request once. setParam marks lines edited, and result()
 * re-encodes only those lines while copying the raw bytes of every other part. The free functions
 * work on the dialog's answer: they check it, take out the How or the style, and build the
 * placeholder caption; snapToGrid rounds a value to a grid step.
 */
#include "designer/core/ConfigExchange.h"

#include "shell/core/URLCoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace qz {

namespace {

// The geometry is the first twelve characters of the How, and answersRequest wants exactly twelve
// digits in that place.
constexpr std::size_t kGeometryWidth = 12;
constexpr const char* kStylePrefix = "FO.000000000000";
// kStylePrefix is fifteen characters, so the CR sits at index 15 and the style begins at index 16.
constexpr std::size_t kStyleStart = 16; // after the prefix and its CR

struct Group {
  const char* code;
  std::vector<std::string> properties;
};

// A function-local static is built once, on the first call. Its order of groups and properties
// fixes the order that properties() returns.
const std::vector<Group>& knownGroups() {
  static const std::vector<Group> groups = {
      {"FO", {"FontFace", "FontSize", "FontColour", "FontStyle"}},
      {"TE", {"TextContent"}},
      {"SH", {"ShapeShape", "ShapeStyle", "ShapeWidth", "ShapeBack"}},
      {"CO", {"ColourLine", "Colour1", "Colour2"}},
  };
  return groups;
}

// rfind at position 0 tests only the prefix, so "TextContent" is coded and "FontText" is not.
bool isCodedName(const std::string& name) { return name.rfind("Text", 0) == 0; }

bool allDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

// Without a dot, wellFormed_ stays false and every part stays empty, so setParam does nothing and
// result() gives back the request.
ConfigExchange::ConfigExchange(std::string request) : request_(std::move(request)) {
  const auto dot = request_.find('.');
  if (dot == std::string::npos)
    return;
  wellFormed_ = true;
  codes_ = request_.substr(0, dot);
  const std::string how = request_.substr(dot + 1);
  // A short How is kept as it is: "FO.12345" gives the geometry "12345", an empty rest and no
  // lines.
  geometry_ = how.substr(0, std::min(kGeometryWidth, how.size()));
  std::string rest = how.size() > kGeometryWidth ? how.substr(kGeometryWidth) : std::string();
  std::size_t cr = rest.find('\r');
  // With no CR, cr is npos and substr takes the whole rest as the lead, which leaves no lines.
  lead_ = rest.substr(0, cr);
  while (cr != std::string::npos) {
    const std::size_t next = rest.find('\r', cr + 1);
    Line line;
    // Each line runs from just after one CR to just before the next. "\rA~1\rB~2" gives "A~1" and
    // "B~2", and a trailing CR gives a last line that is empty.
    line.raw = rest.substr(cr + 1, next == std::string::npos ? std::string::npos : next - cr - 1);
    // A line without "~" keeps an empty name. getParam skips empty names and setParam refuses
    // them, so such a line is only ever copied raw.
    if (const auto tilde = line.raw.find('~'); tilde != std::string::npos) {
      line.name = line.raw.substr(0, tilde);
      line.value = line.raw.substr(tilde + 1);
      if (isCodedName(line.name))
        line.value = urlDecode(line.value);
    }
    lines_.push_back(std::move(line));
    cr = next;
  }
}

std::vector<std::string> ConfigExchange::groups() const {
  std::vector<std::string> found;
  // Only whole pairs are taken, so an odd last character is dropped: "FOTEX" gives FO and TE.
  for (std::size_t i = 0; i + 1 < codes_.size(); i += 2)
    found.push_back(codes_.substr(i, 2));
  return found;
}

// Unknown codes add nothing, and a property already listed from a repeated code is not added
// again.
std::vector<std::string> ConfigExchange::properties() const {
  std::vector<std::string> list;
  for (const std::string& code : groups())
    for (const Group& group : knownGroups())
      if (code == group.code)
        for (const std::string& property : group.properties)
          if (std::find(list.begin(), list.end(), property) == list.end())
            list.push_back(property);
  return list;
}

std::string ConfigExchange::groupOf(const std::string& property) {
  for (const Group& group : knownGroups())
    if (std::find(group.properties.begin(), group.properties.end(), property) !=
        group.properties.end())
      return group.code;
  return {};
}

std::string ConfigExchange::getParam(const std::string& name) const {
  for (const Line& line : lines_)
    if (!line.name.empty() && line.name == name)
      return line.value;
  return {};
}

void ConfigExchange::setParam(const std::string& name, const std::string& value) {
  if (name.empty() || !wellFormed_)
    return;
  for (Line& line : lines_) {
    if (line.name != name)
      continue;
    // Setting a value equal to the present one leaves edited false, so result() can still give
    // back the request unchanged.
    if (line.value != value) {
      line.value = value;
      line.edited = true;
      edited_ = true;
    }
    return;
  }
  // A How that ends in CR has an empty last line: the new setting fills it.
  if (lines_.empty() || !lines_.back().raw.empty() || lines_.back().edited)
    lines_.emplace_back();
  Line& line = lines_.back();
  line.name = name;
  line.value = value;
  line.edited = true;
  edited_ = true;
}

std::string ConfigExchange::encoded(const Line& line) {
  if (!line.edited)
    return line.raw;
  return line.name + "~" + (isCodedName(line.name) ? urlEncode(line.value) : line.value);
}

std::string ConfigExchange::result() const {
  if (!wellFormed_ || !edited_)
    return request_;
  // Each line is written after a CR, so the lines come back with the separators they were split
  // on.
  std::string text = codes_ + "." + geometry_ + lead_;
  for (const Line& line : lines_)
    text += "\r" + encoded(line);
  return text;
}

std::string configKindForItem(const std::string& what) {
  if (what == "TEXT")
    return "FOTE";
  if (what == "SHEP")
    return "SHCO";
  return {};
}

std::int16_t snapToGrid(std::int16_t value, std::int16_t step) {
  if (step <= 0)
    return value;
  // The value plus half a step is divided by the step, and the division truncates. With step 5, 8
  // gives (8+2)/5*5 = 10 and 7 gives 5. With step 10, 32767 gives 32770, which is above INT16_MAX
  // and so becomes 32760.
  std::int32_t snapped = ((std::int32_t(value) + step / 2) / step) * step;
  // The nearest grid point that still fits.
  if (snapped > INT16_MAX)
    snapped -= step;
  if (snapped < INT16_MIN)
    snapped += step;
  return std::int16_t(snapped);
}

bool answersRequest(const std::string& codes, const std::string& result) {
  const std::string head = codes + ".";
  // The length check comes first, so compare and substr stay inside the result.
  if (result.size() < head.size() + kGeometryWidth || result.compare(0, head.size(), head) != 0)
    return false;
  return allDigits(result.substr(head.size(), kGeometryWidth));
}

std::optional<std::string> howFromResult(const std::string& codes, const std::string& request,
                                         const std::string& result) {
  // A result equal to the request means nothing changed. A NUL anywhere also rejects the result.
  if (result == request || !answersRequest(codes, result) || result.find('\0') != std::string::npos)
    return std::nullopt;
  // The How returned keeps the geometry and skips only the codes and the dot.
  return result.substr(codes.size() + 1);
}

std::string styleRequest(const std::string& style) { return kStylePrefix + ("\r" + style); }

std::optional<std::string> styleFromResult(const std::string& result) {
  // A result of exactly sixteen characters holds an empty style, and that is refused.
  if (!answersRequest("FO", result) || result.size() < kStyleStart || result[15] != '\r' ||
      result.find('\0') != std::string::npos || result.size() == kStyleStart)
    return std::nullopt;
  return result.substr(kStyleStart);
}

std::string configuredCaption(const std::string& what, const std::optional<std::string>& how) {
  if (!how)
    return what + "\rUnchanged";
  return what + "\rJust edited:\r" + *how;
}

} // namespace qz
