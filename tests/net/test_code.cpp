/*
 * Checks the letter code, which turns each byte into two letters of a sixteen-letter alphabet,
 * high half first, and turns them back. The tests cover a round trip over all 256 byte values,
 * decoding that ignores case, the zero low half given to an odd last letter, and how a letter
 * outside the alphabet is reported. codeToBytes still returns text for a bad code: it puts '*' in
 * place of the bad pair and adds an "error " prefix. decodeLetterCode returns nothing for a bad
 * code. The address code builds on this: four dotted numbers become four bytes, so eight letters,
 * and only a good eight-letter code gives an address back.
 */
#include "net/core/MdlCode.h"

#include <gtest/gtest.h>

#include <set>

namespace qz {
namespace {

// Builds a code from alphabet positions, so expectations never spell out letters; {0, 10} is the
// 1st then the 11th letter.
std::string letters(std::initializer_list<int> positions) {
  std::string code;
  for (const int p : positions)
    code += kCodeAlphabet[std::size_t(p)];
  return code;
}

std::string bytes(std::initializer_list<int> codes) {
  std::string text;
  for (const int c : codes)
    text += char(c);
  return text;
}

// Goes through unsigned char because std::tolower on a negative char is undefined; tests use it to
// show that decoding ignores case.
std::string lower(std::string text) {
  for (char& c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(LetterCode, TheAlphabetIsSixteenCapitalsWithoutIOrO) {
  ASSERT_EQ(16u, kCodeAlphabet.size());
  const std::set<char> distinct(kCodeAlphabet.begin(), kCodeAlphabet.end());
  EXPECT_EQ(16u, distinct.size());
  for (const char c : kCodeAlphabet) {
    EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;
    EXPECT_NE('I', c);
    EXPECT_NE('O', c);
  }
}

// 256 bytes give 512 letters, two per byte, and the lower-cased copy must decode to the same
// bytes.
TEST(LetterCode, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int c = 0; c < 256; ++c)
    all += char(c);
  const std::string code = bytesToCode(all);
  EXPECT_EQ(512u, code.size());
  EXPECT_EQ(all, codeToBytes(code));
  EXPECT_EQ(all, codeToBytes(lower(code)));
  EXPECT_EQ(all, decodeLetterCode(code));
}

TEST(LetterCode, HighHalfFirst) {
  // Codes 10, 0, 0, 1: the 1st and 11th letters, 1st and 1st, 1st and 1st, 1st and 2nd.
  const std::string code = bytesToCode(bytes({10, 0, 0, 1}));
  // Byte 10 is 0x0A, so its high half 0 comes first, then its low half 10.
  EXPECT_EQ(letters({0, 10, 0, 0, 0, 0, 0, 1}), code);
  EXPECT_EQ(bytes({10, 0, 0, 1}), codeToBytes(code));
  EXPECT_EQ(bytes({10, 0, 0, 1}), codeToBytes(lower(code)));
}

TEST(LetterCode, EmptyAndOddCodes) {
  EXPECT_EQ("", bytesToCode(""));
  EXPECT_EQ("", codeToBytes(""));
  // A last letter without a partner has a low half of 0.
  EXPECT_EQ(bytes({3 * 16}), codeToBytes(letters({3})));
  // Positions 2 and 1 pair into 0x21; the lone 5 becomes 0x50.
  EXPECT_EQ(bytes({0x21, 0x50}), codeToBytes(letters({2, 1, 5})));
}

TEST(LetterCode, ALetterOutsideTheAlphabetMarksItsPairAndTheResult) {
  const std::string good = bytesToCode("ABC");
  std::string code = good;
  code[3] = 'I'; // the second pair's low half
  // Only the bad pair becomes '*'; the good pairs on either side still decode, behind the "error "
  // prefix.
  EXPECT_EQ("error A*C", codeToBytes(code));
  EXPECT_EQ(std::nullopt, decodeLetterCode(code));
  EXPECT_EQ("error *", codeToBytes("O"));
  EXPECT_EQ("error *", codeToBytes("7A"));
  // A space is outside the alphabet as well, so the whole decode fails.
  EXPECT_EQ(std::nullopt, decodeLetterCode("AB C"));
}

// codeToBytes cannot tell this text from a failure, so a caller that must know uses
// decodeLetterCode, whose optional is set here.
TEST(LetterCode, AGoodCodeMayDecodeToTextThatLooksLikeAnError) {
  const std::string code = bytesToCode("error x");
  EXPECT_EQ("error x", codeToBytes(code));
  EXPECT_EQ("error x", decodeLetterCode(code));
}

TEST(QuenzaCode, OfAnAddress) {
  EXPECT_EQ(bytesToCode(bytes({10, 60, 1, 2})), quenzaCodeOfAddress("10.60.1.2"));
  EXPECT_EQ(bytesToCode(bytes({10, 5, 200, 7})), quenzaCodeOfAddress("10.5.200.7"));
  // Even the largest address is four bytes, so eight letters.
  EXPECT_EQ(8u, quenzaCodeOfAddress("255.255.255.255")->size());
  // Too few or too many parts, a part over 255, an empty part, letters, a trailing space and a
  // sign each give no code.
  for (const char* bad :
       {"", "10.0.0", "10.0.0.1.5", "10.0.0.256", "10..0.1", "a.b.c.d", "10.0.0.1 ", "-1.0.0.0"})
    EXPECT_EQ(std::nullopt, quenzaCodeOfAddress(bad)) << bad;
}

TEST(QuenzaCode, BackToAnAddress) {
  const std::string code = *quenzaCodeOfAddress("10.5.200.7");
  EXPECT_EQ("10.5.200.7", addressOfQuenzaCode(code));
  EXPECT_EQ("10.5.200.7", addressOfQuenzaCode(lower(code)));
  // A bad letter never gives an address to connect to.
  std::string bad = code;
  bad[2] = 'O';
  EXPECT_EQ(std::nullopt, addressOfQuenzaCode(bad));
  // Six or ten letters do not make four bytes, so neither gives an address.
  EXPECT_EQ(std::nullopt, addressOfQuenzaCode(code.substr(0, 6)));
  EXPECT_EQ(std::nullopt, addressOfQuenzaCode(code + "AA"));
  EXPECT_EQ(std::nullopt, addressOfQuenzaCode(""));
}

} // namespace
} // namespace qz
