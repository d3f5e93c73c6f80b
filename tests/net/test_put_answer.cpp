// The answer request as the learner's program writes it and the question
// server reads it back: one layout, both ways.
#include "net/core/ServerProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

// 96 bytes with NULs in the middle, so the code field must round-trip by length rather than ending
// at a NUL.
const std::string kCode = std::string(32, 'C') + std::string(32, '\0') + std::string(32, 'P');
const LocalTime kSent{2026, 3, 14, 9, 26, 53, 0};

// The request's size is the fixed part plus the text, so the text is not padded; a text holding
// NUL, CR LF and request keywords still reads back, as do the widest slot, question and mark.
TEST(PutAnswer, WhatIsWrittenReadsBack) {
  const struct {
    int slot, question, mark;
    std::string text;
  } cases[] = {
      {0, 0, 0, "QZ001ANSWERER1403260927000011111Ann Lee"},
      {7, 3, -5, "2"},
      {32767, 99999, -9999, ""},
      {1, 1, 10, std::string("a\0b\r\nPUT ANSWER ", 16)},
  };
  for (const auto& c : cases) {
    const auto request = putAnswerRequest(kCode, c.slot, c.question, c.mark, kSent, c.text);
    ASSERT_TRUE(request);
    EXPECT_EQ(kPutAnswerFixedLength + c.text.size(), request->size());
    const PutAnswerRead read = readPutAnswer(*request);
    ASSERT_TRUE(read.fields) << c.slot;
    EXPECT_EQ(PutAnswerFault::None, read.fault);
    EXPECT_EQ(kCode, read.fields->code);
    EXPECT_EQ(c.slot, read.fields->slot);
    EXPECT_EQ(c.question, read.fields->question);
    EXPECT_EQ(c.mark, read.fields->mark);
    EXPECT_EQ(c.text, read.fields->text);
  }
}

// Each five-character field reads as its leading number: blanks and a sign are allowed, trailing
// text is ignored, a field with no digits gives 0, "0x001" reads no hex, and 1.5 rounds to 2.
TEST(PutAnswer, NumbersAreWhatTheirLeadingCharactersForm) {
  const struct {
    const char* field;
    std::int32_t value;
  } cases[] = {
      {"    7", 7}, {"7    ", 7}, {"  -12", -12},   {"  abc", 0}, {"     ", 0},
      {"0x001", 0}, {"  1.5", 2}, {"99999", 99999}, {" +3 x", 3},
  };
  for (const auto& c : cases) {
    // Prefix, the 96-byte code, three five-character numbers, a six-character time, then the text.
    const std::string request =
        kPutAnswerPrefix + kCode + c.field + c.field + c.field + "120000" + "text";
    const PutAnswerRead read = readPutAnswer(request);
    ASSERT_TRUE(read.fields) << c.field;
    EXPECT_EQ(c.value, read.fields->slot) << c.field;
    EXPECT_EQ(c.value, read.fields->question) << c.field;
    EXPECT_EQ(c.value, read.fields->mark) << c.field;
    EXPECT_EQ("text", read.fields->text);
  }
}

TEST(PutAnswer, WhatIsNoAnswerSaysWhy) {
  const std::string whole = *putAnswerRequest(kCode, 1, 1, 1, kSent, "");
  EXPECT_EQ(PutAnswerFault::NotAnAnswer, readPutAnswer("GET TESTS").fault);
  EXPECT_EQ(PutAnswerFault::NotAnAnswer, readPutAnswer("put answer " + kCode).fault);
  EXPECT_EQ(PutAnswerFault::NotAnAnswer, readPutAnswer("").fault);
  // Every cut of a whole request from 11 characters on lacks part of the fixed layout, while a
  // lower-case, unrelated or empty request is not an answer at all.
  for (std::size_t n = 11; n < whole.size(); ++n) {
    const PutAnswerRead read = readPutAnswer(whole.substr(0, n));
    EXPECT_FALSE(read.fields) << n;
    EXPECT_EQ(PutAnswerFault::ShortOfFixedPart, read.fault) << n;
  }
  EXPECT_TRUE(readPutAnswer(whole).fields);
}

} // namespace
} // namespace qz
