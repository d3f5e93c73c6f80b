/*
 * Checks URL encoding both ways from tables: each round-trip pair must encode to the given form
 * and decode back to the text, and the lenient table covers malformed escapes that still decode
 * without failing.
 */
#include "shell/core/URLCoding.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

struct Coding {
  std::string text;
  std::string encoded;
};

class UrlRoundTrip : public ::testing::TestWithParam<Coding> {};

TEST_P(UrlRoundTrip, EncodesAndDecodesBack) {
  const Coding& c = GetParam();
  EXPECT_EQ(c.encoded, urlEncode(c.text));
  EXPECT_EQ(c.text, urlDecode(c.encoded));
}

// Space becomes "+" and a literal "+" becomes %2B; control bytes, NUL, high bytes, "%", ">", "~"
// and CR become %XX with upper-case hex, while letters and digits stay as they are.
INSTANTIATE_TEST_SUITE_P(Table, UrlRoundTrip,
                         ::testing::Values(Coding{"a b+c", "a+b%2Bc"}, Coding{"\x0F", "%0F"},
                                           Coding{"\n", "%0A"}, Coding{"100%", "100%25"},
                                           Coding{"Caf\xE9", "Caf%E9"}, Coding{"AZaz09", "AZaz09"},
                                           Coding{std::string("\0", 1), "%00"},
                                           Coding{"a>b~c\r", "a%3Eb%7Ec%0D"}, Coding{"", ""}));

struct Lenient {
  std::string encoded;
  std::string text;
};

class UrlDecodeLeniently : public ::testing::TestWithParam<Lenient> {};

TEST_P(UrlDecodeLeniently, Decodes) { EXPECT_EQ(GetParam().text, urlDecode(GetParam().encoded)); }

// The two characters after "%" are both consumed, but their hex value stops at the first non-hex
// one: "%G1x" gives NUL then x, "%1Gx" gives byte 1 then x, "%%41" gives NUL then 1; a lone "%" at
// the end gives NUL, "%4" gives byte 4, and lower-case hex is accepted.
INSTANTIATE_TEST_SUITE_P(Table, UrlDecodeLeniently,
                         ::testing::Values(Lenient{"abc%", std::string("abc\0", 4)},
                                           Lenient{"%4", "\x04"},
                                           Lenient{"%G1x", std::string("\0x", 2)},
                                           Lenient{"%1Gx", "\x01x"}, Lenient{"%e9", "\xE9"},
                                           Lenient{"a+%2b", "a +"},
                                           Lenient{"%%41", std::string("\0"
                                                                       "1",
                                                                       2)}));

} // namespace
} // namespace qz
