/*
 * Turns the "&Connection" page into a test source and into the hint text, parses "x:value"
 * designators, and splits a dotted address into its four boxes. Only the Internet frame checks its
 * boxes for more than blanks; the folder and code frames give their text as it stands, even when
 * it is empty.
 */
#include "receiver/core/TestSource.h"

#include "shell/core/Startup.h"

#include <cmath>

namespace qz {

namespace {
bool moreThanBlanks(const std::string& text) {
  return text.find_first_not_of(' ') != std::string::npos;
}
} // namespace

std::optional<TestSource> TestSource::parse(const std::string& designator) {
  // A designator needs at least the kind and the colon, so "p:" parses to a folder source with an
  // empty value.
  if (designator.size() < 2 || designator[1] != ':')
    return std::nullopt;
  const char kind = designator[0];
  if (kind != 'p' && kind != 'h' && kind != 'i' && kind != 'c')
    return std::nullopt;
  return TestSource{kind, designator.substr(2)};
}

std::optional<TestSource> sourceOfPage(const ConnectionPage& page) {
  switch (page.frame) {
  case SourceFrame::Network:
    // The folder text and the code text are taken as they stand, even when empty or blank.
    return TestSource{'p', page.fileText};
  case SourceFrame::Code:
    return TestSource{'c', page.codeText};
  case SourceFrame::Internet:
    break;
  }
  std::optional<TestSource> source;
  if (page.hostSelected && moreThanBlanks(page.hostText))
    source = TestSource{'h', page.hostText};
  // The address is tested after the host, so it replaces the host source when both qualify.
  if (page.addressSelected && moreThanBlanks(page.address[0]))
    source = TestSource{'i', dottedAddress(page.address)};
  return source;
}

std::string testPageHint(const ConnectionPage& page) {
  std::string where;
  switch (page.frame) {
  case SourceFrame::Network:
    where = "under path: " + page.fileText;
    break;
  case SourceFrame::Code:
    where = "using code: " + page.codeText;
    break;
  case SourceFrame::Internet:
    if (page.hostSelected && moreThanBlanks(page.hostText))
      where = "on host: " + page.hostText;
    if (page.addressSelected && moreThanBlanks(page.address[0]))
      where = "at IP address: " + dottedAddress(page.address);
    break;
  }
  return "Hit 'Update List' to look for tests " + where;
}

AddressBoxes addressBoxesOf(const std::string& dotted) {
  AddressBoxes boxes;
  std::string rest = dotted;
  // An empty text leaves all four boxes empty.
  bool more = !rest.empty();
  for (auto& box : boxes) {
    if (!more)
      break;
    // Each box takes the number leadingNumber reads from the rest of the text, truncated to a
    // whole number. For "10.0.0" the rest is "10.0.0", then "0.0", then "0". The third part has no
    // dot, so the loop stops and the fourth box stays empty.
    box = std::to_string(static_cast<long long>(std::trunc(leadingNumber(rest))));
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) {
      more = false;
    } else {
      rest = rest.substr(dot + 1);
      // A text ending in "." stops here as well: for "10." only the first box is filled.
      more = !rest.empty();
    }
  }
  return boxes;
}

} // namespace qz
