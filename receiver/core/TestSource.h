#pragma once

#include "stage/core/LogonRules.h"

#include <optional>
#include <string>

namespace qz {

// Where the tests come from: a designator of two characters and a value, as
// a teacher's preset gives it and the listed tests keep it.
//   "p:" folder    the published test files (.qis) in that folder
//   "h:" host name a question server found by name
//   "i:" address   a question server at that dotted IPv4 address
//   "c:" code      a question server whose address the Quenza Code gives
struct TestSource {
  char kind = 'p'; // 'p', 'h', 'i' or 'c'
  std::string value;

  std::string designator() const { return std::string(1, kind) + ":" + value; }
  bool fromServer() const { return kind != 'p'; }
  // Nothing for any other designator.
  static std::optional<TestSource> parse(const std::string& designator);
  bool operator==(const TestSource&) const = default;
};

// The source frame shown on the "&Connection" page.
enum class SourceFrame { Network = 0, Internet = 1, Code = 2 };

// What the "&Connection" page holds when "&Update List" reads it.
struct ConnectionPage {
  SourceFrame frame = SourceFrame::Network;
  std::string fileText;      // "Via Network"
  bool hostSelected = false; // "Hostname:"
  std::string hostText;
  bool addressSelected = false; // "IP Address:"
  AddressBoxes address;
  std::string codeText; // "Via Code"
};

// The source the page names: the folder; the host name when "Hostname:" is
// selected and the box holds more than blanks, the address when "IP Address:"
// is selected and its first box holds more than blanks (the address wins when
// both are); the code. Nothing when "Via Internet" names neither.
std::optional<TestSource> sourceOfPage(const ConnectionPage& page);

// The "Use which test?" page's first label: "Hit 'Update List' to look for
// tests " and where ("under path: ...", "on host: ...", "at IP address: ...",
// "using code: ...").
std::string testPageHint(const ConnectionPage& page);

// The four address boxes of a dotted text: each part is the number its text
// starts with, as a whole number, the text then going on after the next ".";
// boxes beyond the last part stay empty ("10.0.0" fills three).
AddressBoxes addressBoxesOf(const std::string& dotted);

} // namespace qz
