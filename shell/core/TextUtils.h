#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qz {

class PrintTarget;

// The text without its leading and trailing blanks (spaces only).
std::string trimBlanks(std::string_view text);

// A fixed-width text field as its content: empty when never set (starts with
// NUL), else without leading and trailing blanks.
std::string cleanText(const std::string& text);
// Does the text start with "True" (case-sensitive).
bool isTrueText(const std::string& text);
// Every "&" doubled, so that a caption shows it instead of taking it as an access key.
std::string& doubleAmpersands(std::string& text);
// A folder as typed or found in the environment, ready for appending names:
// surrounding double quotes removed, "/" appended; empty stays empty.
std::string& normaliseFolder(std::string& text);
// Takes the leading (quoted, or up to the first digit) name off the text; the
// text becomes the rest.
std::string splitLeadingName(std::string& text);
// The text without any occurrence of sought, including ones that removing
// another joins together. An empty sought changes nothing.
std::string& stripAll(std::string& text, const std::string& sought);

// A text from a peer as a box shows it: whole, each NUL (a fixed-width field
// never set) a blank, since a box would end the text at the first one.
std::string nulsAsBlanks(std::string text);

// The text with every line end (CR LF, a lone CR or a lone LF) written as CR
// LF, the line end of the programs' text files.
std::string crLfLineEnds(std::string_view text);

// Prints one line on the target: optional size, x and y first; align "Right"
// ends the line at x, any other align centres it on x.
void printAt(PrintTarget& target, const std::string& text, std::optional<double> x = {},
             std::optional<double> y = {}, std::optional<double> size = {},
             std::optional<std::string> align = {});

// Whether a text holds a number: blanks around an optionally signed decimal
// number with at most one decimal point.
bool isNumericText(std::string_view text);
// Does the text start with the prefix, ignoring the case of A to Z? The
// prefix is given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix);
// Does the text hold the sought text anywhere, ignoring the case of A to Z?
// The sought text is given in lower case.
bool containsNoCase(std::string_view text, std::string_view lowerSought);

// Upper case of code page 1252 letters, the form in which texts are compared
// without regard to case.
std::string upperCase(std::string text);

} // namespace qz
