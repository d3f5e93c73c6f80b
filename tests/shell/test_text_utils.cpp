/*
 * Tests the text helpers against tables of inputs and expected results. doubleAmpersands,
 * normaliseFolder and stripAll change the string passed in and return a reference to it, which the
 * tests confirm by comparing addresses. splitLeadingName returns the name and leaves the rest in
 * the argument. cleanText, crLfLineEnds and upperCase are judged only by what they return. The
 * last test prints through a recording target to see where printAt places a line and where it
 * leaves the current position.
 */
#include "shell/core/TextUtils.h"
#include "testsupport/core/RecordingPrintTarget.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using Pair = std::pair<std::string, std::string>;

TEST(TextUtils, cleanText) {
  // Blanks are trimmed at both ends but a tab is kept. Text that begins with a NUL becomes empty,
  // while a NUL later in the text is kept.
  const Pair cases[] = {{std::string(255, '\0'), ""},
                        {"   Paris   ", "Paris"},
                        {"Paris" + std::string(250, ' '), "Paris"},
                        {"", ""},
                        {"     ", ""},
                        {"\tParis ", "\tParis"},
                        {std::string("\0abc", 4), ""},
                        {std::string("a\0b ", 4), std::string("a\0b", 3)}};
  for (const auto& [text, clean] : cases)
    EXPECT_EQ(clean, cleanText(text)) << text;
}

TEST(TextUtils, isTrueText) {
  // Only text beginning with "True", in exactly that case, counts; anything may follow it.
  const std::pair<const char*, bool> cases[] = {
      {"True", true},   {"TrueFalse", true}, {"True ", true}, {"true", false},
      {"False", false}, {"Tru", false},      {"", false},     {" True", false}};
  for (const auto& [text, answer] : cases)
    EXPECT_EQ(answer, isTrueText(text)) << text;
}

TEST(TextUtils, DoubleAmpersandsChangesTheCallersText) {
  const Pair cases[] = {{"Salt & Pepper", "Salt && Pepper"},
                        {"no ampersand", "no ampersand"},
                        {"&&", "&&&&"},
                        {"&a&", "&&a&&"},
                        {"", ""}};
  // Each case is copied because doubleAmpersands edits its argument in place, turning every & into
  // &&.
  for (auto [text, doubled] : cases) {
    std::string& result = doubleAmpersands(text);
    EXPECT_EQ(doubled, text);
    EXPECT_EQ(&text, &result);
  }
}

TEST(TextUtils, normaliseFolder) {
  // Quotes are removed only when both are present. A slash is added when the text does not end in
  // one, a backslash counts as an ordinary character, and empty text stays empty.
  const Pair cases[] = {{"\"/home/me/My Files\"", "/home/me/My Files/"},
                        {"/tmp/", "/tmp/"},
                        {"/tmp", "/tmp/"},
                        {"", ""},
                        {"\"", "\""},
                        {"\"/tmp", "\"/tmp/"},
                        {"a\\b", "a\\b/"}};
  for (auto [text, folder] : cases) {
    std::string& result = normaliseFolder(text);
    EXPECT_EQ(folder, text);
    EXPECT_EQ(&text, &result);
  }
}

TEST(TextUtils, splitLeadingName) {
  struct Case {
    std::string text, name, rest;
  };
  // The name runs up to the first digit, or to the closing quote when the text starts with a
  // quoted part, and what follows stays in the text. A lone opening quote stays in the name, and
  // text with no digit is all name.
  const Case cases[] = {{"\"Maths filter\"12", "Maths filter", "12"},
                        {"\"Maths filter\" 12", "Maths filter", " 12"},
                        {"Unit 3 test", "Unit ", "3 test"},
                        {"\"Unit 3", "\"Unit ", "3"},
                        {"No digits", "No digits", ""},
                        {"42 rest", "", "42 rest"},
                        {"", "", ""}};
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(c.name, splitLeadingName(text)) << c.text;
    EXPECT_EQ(c.rest, text) << c.text;
  }
}

TEST(TextUtils, stripAll) {
  struct Case {
    std::string text, sought, stripped;
  };
  // Removal repeats until no match is left, so in "aabb" taking out the middle "ab" joins another
  // one and the text ends empty.
  const Case cases[] = {{"a  b c", " ", "abc"}, {"aabb", "ab", ""}, // removing one joins a new one
                        {"xaabbx", "ab", "xx"}, {"abc", "", "abc"}, // nothing sought: unchanged
                        {"abc", "d", "abc"},    {"ABab", "ab", "AB"}, // case matters
                        {"", " ", ""}};
  for (auto c : cases) {
    std::string& result = stripAll(c.text, c.sought);
    EXPECT_EQ(c.stripped, c.text);
    EXPECT_EQ(&c.text, &result);
  }
}

TEST(TextUtils, CrLfLineEnds) {
  struct Case {
    std::string text, written;
  };
  // A lone CR or a lone LF becomes CRLF, an existing CRLF is kept, and NULs pass through
  // unchanged.
  const Case cases[] = {{"a\nb\n", "a\r\nb\r\n"},
                        {"a\rb", "a\r\nb"},
                        {"a\r\nb", "a\r\nb"},
                        {"\n\r", "\r\n\r\n"}, // LF then CR: two ends
                        {"\r\r\n", "\r\n\r\n"},
                        {"", ""},
                        {std::string("x\0\ny", 4), std::string("x\0\r\ny", 5)}};
  for (const auto& c : cases)
    EXPECT_EQ(c.written, crLfLineEnds(c.text));
}

TEST(TextUtils, UpperCaseCoversCodePage1252Letters) {
  EXPECT_EQ("ABC-\xC9\xC0\x8A\x8C\x8E\x9F\xDF\xB5\xF7",
            upperCase("abC-\xE9\xE0\x9A\x9C\x9E\xFF\xDF\xB5\xF7"));
}

// When x, y, size or align is left empty, printAt uses the target's current position, 10 points
// and left placement. The three doubles are the expected start and font size.
struct PrintCase {
  std::optional<double> x, y, size;
  std::optional<std::string> align;
  double startX, startY, fontSize;
};

TEST(TextUtils, PrintAtPlacesOneLine) {
  // "Result" is 6 characters: 6 units wide at 10 points, 12 at 20 points.
  const PrintCase cases[] = {
      {3000, 100, {}, "Right", 2994, 100, 10},
      {3000, 100, {}, "Center", 2997, 100, 10},
      {3000, 100, {}, "center", 2997, 100, 10},
      {3000.4, 99.6, 19.6, "Right", 2988, 100, 20},
      {{}, {}, {}, {}, 7, 5, 10},
      {40, {}, {}, {}, 40, 5, 10},
  };
  for (const auto& c : cases) {
    test::RecordingPrintTarget target;
    target.setCurrentX(7);
    target.setCurrentY(5);
    printAt(target, "Result", c.x, c.y, c.size, c.align);
    ASSERT_EQ(1u, target.printed().size());
    const auto& line = target.printed()[0];
    EXPECT_EQ("Result", line.text);
    EXPECT_DOUBLE_EQ(c.startX, line.x);
    EXPECT_DOUBLE_EQ(c.startY, line.y);
    EXPECT_DOUBLE_EQ(c.fontSize, line.fontSize);
    EXPECT_DOUBLE_EQ(0, target.currentX()); // the next line starts at the left
    // Y moves down by the font size used, ready for the next line.
    EXPECT_DOUBLE_EQ(c.startY + c.fontSize, target.currentY());
  }
}

} // namespace
} // namespace qz
