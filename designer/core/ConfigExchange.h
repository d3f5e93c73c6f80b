#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// The text through which a caller hands the item configuration dialog a
// request and reads its result: group codes ("FO" font, "TE" text content,
// "SH" shape, "CO" colour, run together), ".", then a How (twelve geometry
// characters and CR-separated name "~" value lines).
//
// The exchange keeps every byte of the request: a line that is not edited is
// given back exactly as it came (repeated and unknown lines, a trailing CR, a
// geometry of NULs), so a dialog closed without a change answers exactly its
// request. An edited line is written as name "~" value, the value URL-coded
// when the name begins with "Text".
class ConfigExchange {
public:
  explicit ConfigExchange(std::string request);

  const std::string& request() const { return request_; }
  // False for a text without a "." after its codes: such a request offers
  // nothing, and its result is the request.
  bool wellFormed() const { return wellFormed_; }
  // The group codes as given, and the two-letter groups they name.
  const std::string& codes() const { return codes_; }
  std::vector<std::string> groups() const;
  // The properties the dialog lists for the request's groups, in order of the
  // codes: FO FontFace FontSize FontColour FontStyle; TE TextContent;
  // SH ShapeShape ShapeStyle ShapeWidth ShapeBack; CO ColourLine Colour1 Colour2.
  std::vector<std::string> properties() const;
  // The group a property belongs to ("FO" for "FontSize"); empty when none.
  static std::string groupOf(const std::string& property);

  // The value of the first line of that name (case-sensitive), decoded when
  // the name begins with "Text"; empty text when there is none.
  std::string getParam(const std::string& name) const;
  // Gives the first line of that name a new value; a name not yet present
  // gets a new line. Values equal to the present one leave the line's bytes.
  void setParam(const std::string& name, const std::string& value);
  bool edited() const { return edited_; }

  // The codes, ".", the geometry and the lines in order.
  std::string result() const;

private:
  struct Line {
    std::string raw; // the bytes between two CRs, as received
    std::string name;
    std::string value; // decoded for names beginning with "Text"
    bool edited = false;
  };
  static std::string encoded(const Line& line);

  std::string request_;
  bool wellFormed_ = false;
  std::string codes_;
  std::string geometry_;
  std::string lead_; // bytes after the geometry before the first CR
  std::vector<Line> lines_;
  bool edited_ = false;
};

// The groups the dialog offers for a standard item: "TEXT" gives "FOTE",
// "SHEP" gives "SHCO", anything else (case-sensitive) empty text.
std::string configKindForItem(const std::string& what);

// The value rounded to the nearest multiple of step (halves away from zero
// for positive values, as integer division toward zero gives), kept within
// 16 bits; a step of 0 or less gives the value itself.
std::int16_t snapToGrid(std::int16_t value, std::int16_t step);

// Does a result answer a request made with these codes: it starts with the
// codes, ".", and twelve digits. Anything else (an empty text, NULs, another
// caller's codes) must change nothing.
bool answersRequest(const std::string& codes, const std::string& result);

// The new How of a placed item from a result: the part after the codes and
// the dot, or nothing when the result does not answer the request or equals
// it (nothing changed).
std::optional<std::string> howFromResult(const std::string& codes, const std::string& request,
                                         const std::string& result);

// A text style request: "FO.000000000000" CR style.
std::string styleRequest(const std::string& style);
// The style a result gives (from its 17th character on), or nothing when the
// result does not answer a style request, holds a NUL or gives an empty style.
std::optional<std::string> styleFromResult(const std::string& result);

// The placeholder's caption after configuring item `what`: what CR
// "Just edited:" CR how, or what CR "Unchanged".
std::string configuredCaption(const std::string& what, const std::optional<std::string>& how);

} // namespace qz
