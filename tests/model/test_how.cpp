/*
 * Checks how strings, which hold a 12-digit placement followed by \r-separated Name~value lines.
 * The tests read parameters by name or number, turn placements into numbers and back, and read
 * font settings with defaults. The GInstancesArray tests cover numbered slots, the changed flag,
 * promotion, placement-only updates and cloning.
 */
#include "model/core/GInstancesArray.h"
#include "model/core/HowString.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The placement comes first and then three named lines. The TextContent value keeps its %7E escape
// when read back.
const std::string kStyled = "995010100050\rFontFace~Arial\rFontSize~10\rTextContent~a%7Eb";

struct ParamCase {
  std::string how;
  std::string name;
  std::string value;
};

// A name matches only a whole name at the start of a line. "Font" and "Size" find nothing, a line
// "XFontFace" is passed over, a string without a placement still works, and a missing or empty
// value gives "".
class HowParamByName : public ::testing::TestWithParam<ParamCase> {};

TEST_P(HowParamByName, FindsTheLine) {
  EXPECT_EQ(GetParam().value, howParam(GetParam().how, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HowParamByName,
    ::testing::Values(ParamCase{kStyled, "FontFace", "Arial"}, ParamCase{kStyled, "FontSize", "10"},
                      ParamCase{kStyled, "TextContent", "a%7Eb"},
                      ParamCase{"FontFace~Arial\rFontSize~10", "FontFace", "Arial"},
                      ParamCase{kStyled, "FontColour", ""}, ParamCase{kStyled, "Font", ""},
                      ParamCase{kStyled, "Size", ""},
                      ParamCase{"\rXFontFace~Bad\rFontFace~Good", "FontFace", "Good"},
                      ParamCase{"\rFontFace~", "FontFace", ""}, ParamCase{"", "FontFace", ""}));

// Number 0 is the placement and 1 to 3 are the named lines. Numbers past the end give "", and the
// count leaves out the placement.
TEST(howParam, ByNumberAndNameAndCount) {
  EXPECT_EQ("995010100050", howParam(kStyled, 0));
  EXPECT_EQ("Arial", howParam(kStyled, 1));
  EXPECT_EQ("a%7Eb", howParam(kStyled, 3));
  EXPECT_EQ("", howParam(kStyled, 4));
  EXPECT_EQ("FontSize", howParamName(kStyled, 2));
  EXPECT_EQ("", howParamName(kStyled, 9));
  EXPECT_EQ(3, howParamCount(kStyled));
}

// Each field is three digits, and values above 500 stand for value minus 1000. So 995 reads as -5
// and 501 as -499, while 500 stays 500. A how with no placement at its start reads as all zeros.
TEST(Placement, RoundTripWithNegatives) {
  const HowPlacement p = placementFromHow(kStyled);
  EXPECT_EQ((HowPlacement{-5, 10, 100, 50}), p);
  EXPECT_EQ("995010100050", howFromPlacement(p.left, p.top, p.width, p.height));
  EXPECT_EQ(-499, placementFromHow("501000000000").left);
  EXPECT_EQ(500, placementFromHow("000500000000").top);
  EXPECT_EQ((HowPlacement{0, 0, 0, 0}), placementFromHow("\rFontFace~Arial"));
}

// Left and top are kept within -499 to 500 and width and height within 0 to 999. For example, -700
// is written as 501, 1500 as 999 and -3 as 000.
TEST(Placement, OutOfRangeValuesAreKeptWithinTheirFields) {
  EXPECT_EQ("501000999000", howFromPlacement(-700, -0.4, 1500, -3));
  EXPECT_EQ("500500000999", howFromPlacement(800, 500.4, 0, 999.2));
  EXPECT_EQ("002003004004", howFromPlacement(2.5, 2.6, 4.4, 3.5)); // halves to even
}

// With no font lines, the defaults are MS Sans Serif, size 8 and colour 0 with no style. Given
// lines override each default.
TEST(HowFont, DefaultsAndSettings) {
  const HowFont plain = fontFromHow("\rTextContent~x");
  EXPECT_EQ("MS Sans Serif", plain.face);
  EXPECT_EQ(8, plain.size);
  EXPECT_EQ(0u, plain.colour);
  EXPECT_FALSE(plain.bold || plain.italic || plain.underline || plain.strikethrough);
  const HowFont f = fontFromHow("\rFontFace~Arial\rFontSize~12\rFontColour~255\rFontStyle~31");
  EXPECT_EQ("Arial", f.face);
  EXPECT_EQ(12, f.size);
  EXPECT_EQ(255u, f.colour);
  EXPECT_TRUE(f.italic && f.strikethrough);
  EXPECT_FALSE(f.bold || f.underline);
}

// A what of 32 characters is what resjUIDS reports, while short whats such as "TEXT" and "SHEP"
// are not reported.
const std::string kPic(32, 'P');

// Slots are numbered from 1. Removing by what blanks every matching slot but keeps the count and
// the changed flag, and a number past the end is ignored by remove and gives "" from what.
TEST(GInstancesArray, SlotsStartAtOneAndRemovalLeavesBlanks) {
  GInstancesArray a;
  EXPECT_EQ(0, a.count());
  EXPECT_FALSE(a.changed());
  EXPECT_EQ(1, a.add("TEXT", "000000010010"));
  EXPECT_EQ(2, a.add(kPic, "010010050050"));
  EXPECT_EQ(3, a.add(kPic, "020020050050"));
  EXPECT_TRUE(a.changed());
  a.setChanged(false);
  a.remove(kPic);
  EXPECT_EQ(3, a.count());
  EXPECT_TRUE(a.isBlank(2) && a.isBlank(3));
  EXPECT_TRUE(a.resjUIDS().empty());
  EXPECT_FALSE(a.changed()); // removing leaves the flag alone
  a.remove(1);
  a.remove(7);
  EXPECT_TRUE(a.isBlank(1));
  EXPECT_EQ("", a.what(9));
}

// promote copies the item into a new last slot and returns that slot's number, blanks the old slot
// and sets the changed flag. A slot number of 0 or one past the count returns 0.
TEST(GInstancesArray, PromoteMovesAnItemToTheFront) {
  GInstancesArray a;
  a.add("TEXT", "a");
  a.add("SHEP", "b");
  a.setChanged(false);
  EXPECT_EQ(3, a.promote(1));
  EXPECT_EQ(3, a.count());
  EXPECT_TRUE(a.isBlank(1));
  EXPECT_EQ("TEXT", a.what(3));
  EXPECT_EQ("a", a.how(3));
  EXPECT_TRUE(a.changed());
  EXPECT_EQ(0, a.promote(0));
  EXPECT_EQ(0, a.promote(4));
}

// A 12-character how replaces only the placement and keeps the named lines, and an unchanged value
// leaves the flag alone. Any other length replaces the whole how.
TEST(GInstancesArray, SetHowReplacesThePlacementOrTheWhole) {
  GInstancesArray a;
  a.add("TEXT", "x");
  a.add("TEXT", "000000010010\rFontFace~Arial");
  a.setChanged(false);
  a.setHow(2, "000000010010\rFontFace~Arial");
  EXPECT_FALSE(a.changed());
  a.setHow(2, "995010100050");
  EXPECT_EQ("995010100050\rFontFace~Arial", a.how(2));
  EXPECT_TRUE(a.changed());
  a.setHow(2, "9950101000501");
  EXPECT_EQ("9950101000501", a.how(2));
  a.setHow(1, "abc");
  EXPECT_EQ("abc", a.how(1));
}

// The clone keeps blank slots and slot numbers and starts marked as changed. resjUIDS lists kPic
// once although two slots hold it.
TEST(GInstancesArray, CloneKeepsSlotNumbersAndResjUIDSAreDistinct) {
  GInstancesArray a;
  a.add("TEXT", "t");
  a.add(kPic, "p1");
  a.add("SHEP", "s");
  a.add(kPic, "p2");
  a.remove(1);
  a.setChanged(false);
  EXPECT_EQ(std::vector<std::string>{kPic}, a.resjUIDS());
  const auto copy = a.clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(4, copy->count());
  EXPECT_TRUE(copy->isBlank(1));
  EXPECT_EQ("p2", copy->how(4));
  EXPECT_TRUE(copy->changed());
}

} // namespace
} // namespace qz
