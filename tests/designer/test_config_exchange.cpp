// The exchange text between the item configuration dialog and its callers:
// an unedited request comes back byte for byte, each offered setting comes
// back edited in the request's form, and callers take nothing from a result
// that does not answer their request.

#include "designer/core/ConfigExchange.h"
#include "designer/core/InstanceConfiguration.h"
#include "model/core/GInstancesArray.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Twelve NULs placed where the twelve geometry digits follow the dot.
const std::string kTwelveNuls(12, '\0');

TEST(ConfigExchange, AnUneditedRequestComesBackByteForByte) {
  // The list covers blank lines, a trailing CR, duplicate and unknown names, a line with no name,
  // NUL geometry, a request with no settings, a short geometry, no dot and nothing at all.
  const std::vector<std::string> requests = {
      "FOTE.030040200010\rFontFace~Arial\rTextContent~Fish+%26+Chips",
      "SHCO.010020100050\rShapeShape~2\rShapeStyle~0\rColour1~255",
      "FO.000000000000\rFontFace~Arial\rFontStyle~01",
      "FO.000000000000\r\rFontFace~Arial\rFontSize~10\r",
      "FOTE.000000000000\rWeird line\rFontFace~A\rFontFace~B\rZZ~1\r~x",
      "FO." + kTwelveNuls,
      "FO.000000000000\r",
      "FOTE.12",
      "no dot at all",
      "",
  };
  for (const std::string& request : requests) {
    ConfigExchange exchange(request);
    EXPECT_EQ(request, exchange.result()) << request;
    // Storing what a line already holds is no edit either.
    for (const char* name : {"FontFace", "TextContent"}) {
      // Only names with a non-empty value are written back, each with the very value getParam
      // read, and that must leave the bytes as they were.
      if (const std::string value = exchange.getParam(name); !value.empty())
        exchange.setParam(name, value);
    }
    EXPECT_EQ(request, exchange.result()) << request;
  }
}

// One edit: the request, the setting written, its value and the exact text expected back.
struct Edit {
  std::string request;
  std::string name;
  std::string value;
  std::string result;
};

TEST(ConfigExchange, EachOfferedSettingComesBackEditedInTheRequestsForm) {
  const std::vector<Edit> edits = {
      {"FO.000000000000\rFontFace~Arial\rFontSize~10", "FontFace", "Times New Roman",
       "FO.000000000000\rFontFace~Times New Roman\rFontSize~10"},
      {"FO.000000000000\rFontFace~Arial\rFontSize~10", "FontSize", "12",
       "FO.000000000000\rFontFace~Arial\rFontSize~12"},
      {"FO.000000000000\rFontFace~Arial", "FontColour", "255",
       "FO.000000000000\rFontFace~Arial\rFontColour~255"},
      {"FO.000000000000\rFontStyle~0", "FontStyle", "013", "FO.000000000000\rFontStyle~013"},
      {"FOTE.030040200010\rTextContent~Fish+%26+Chips\rFontSize~12", "TextContent", "Tea & cake",
       "FOTE.030040200010\rTextContent~Tea+%26+cake\rFontSize~12"},
      {"SHCO.010020100050\rShapeShape~0\rColour1~0", "ShapeShape", "2 - Oval",
       "SHCO.010020100050\rShapeShape~2 - Oval\rColour1~0"},
      {"SHCO.010020100050\rShapeShape~0\rColour1~0", "Colour1", "65280",
       "SHCO.010020100050\rShapeShape~0\rColour1~65280"},
      {"SHCO.010020100050\rShapeShape~0", "ColourLine", "16711680",
       "SHCO.010020100050\rShapeShape~0\rColourLine~16711680"},
      // Only the first of repeated lines is the setting; the rest keep their bytes.
      {"FO.000000000000\rFontFace~A\rOdd\rFontFace~B", "FontFace", "C",
       "FO.000000000000\rFontFace~C\rOdd\rFontFace~B"},
      // A How ending in CR: the new line takes the empty last line.
      {"FO.000000000000\rFontFace~Arial\r", "FontSize", "9",
       "FO.000000000000\rFontFace~Arial\rFontSize~9"},
      // A style request for an empty default text format.
      {"FO.000000000000\r", "FontFace", "Arial", "FO.000000000000\rFontFace~Arial"},
      // A geometry of NULs stays as it came: callers then refuse the result.
      {"FO." + kTwelveNuls, "FontFace", "Arial", "FO." + kTwelveNuls + "\rFontFace~Arial"},
  };
  for (const Edit& edit : edits) {
    ConfigExchange exchange(edit.request);
    exchange.setParam(edit.name, edit.value);
    // Every case writes a value that differs from the request, so each must count as edited.
    EXPECT_TRUE(exchange.edited());
    EXPECT_EQ(edit.result, exchange.result()) << edit.name;
    // getParam gives back the value as written, so TextContent reads Tea & cake even though the
    // result holds it coded.
    EXPECT_EQ(edit.value, exchange.getParam(edit.name));
  }
}

TEST(ConfigExchange, AMalformedRequestTakesNoSettings) {
  // With no dot there is no code part, so the request is not well formed, takes no setting and
  // lists no properties.
  ConfigExchange exchange("FontFace~Arial");
  EXPECT_FALSE(exchange.wellFormed());
  exchange.setParam("FontFace", "Times");
  EXPECT_EQ("FontFace~Arial", exchange.result());
  EXPECT_TRUE(exchange.properties().empty());
}

TEST(ConfigExchange, TheCodesNameTheListedProperties) {
  // The two-letter groups before the dot name the rows: FO gives four font settings, TE the text,
  // SH four shape settings and CO three colours. An unknown group such as XX adds none, and
  // lowercase codes are not read.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"FOTE.", {"FontFace", "FontSize", "FontColour", "FontStyle", "TextContent"}},
      {"SHCO.",
       {"ShapeShape", "ShapeStyle", "ShapeWidth", "ShapeBack", "ColourLine", "Colour1", "Colour2"}},
      {"FO.", {"FontFace", "FontSize", "FontColour", "FontStyle"}},
      {"XXTE.", {"TextContent"}},
      {"fo.", {}},
      {".", {}},
  };
  for (const auto& [request, properties] : cases)
    EXPECT_EQ(properties, ConfigExchange(request).properties()) << request;
  // groupOf maps a setting back to its group, and a name that no group lists gives an empty
  // string.
  EXPECT_EQ("FO", ConfigExchange::groupOf("FontColour"));
  EXPECT_EQ("CO", ConfigExchange::groupOf("Colour2"));
  EXPECT_EQ("", ConfigExchange::groupOf("Colour3"));
}

TEST(ConfigExchange, GetParamDecodesTextsAndIsCaseSensitive) {
  const ConfigExchange exchange("FOTE.000000000000\rTextContent~Fish+%26+Chips\rFontFace~Arial");
  // A + decodes to a space and %26 to an ampersand.
  EXPECT_EQ("Fish & Chips", exchange.getParam("TextContent"));
  EXPECT_EQ("Arial", exchange.getParam("FontFace"));
  // Names are matched exactly, so lowercase finds nothing; a missing name or an empty request also
  // gives an empty string.
  EXPECT_EQ("", exchange.getParam("fontface"));
  EXPECT_EQ("", exchange.getParam("FontSize"));
  EXPECT_EQ("", ConfigExchange("").getParam("FontFace"));
}

TEST(ConfigKindForItem, OnlyTheStandardItemsHaveGroups) {
  // Only the exact type names TEXT and SHEP have request codes; lowercase, ERROR and empty names
  // give none.
  EXPECT_EQ("FOTE", configKindForItem("TEXT"));
  EXPECT_EQ("SHCO", configKindForItem("SHEP"));
  EXPECT_EQ("", configKindForItem("text"));
  EXPECT_EQ("", configKindForItem("ERROR"));
  EXPECT_EQ("", configKindForItem(""));
}

TEST(SnapToGrid, RoundsToTheNearestGridPointWithinSixteenBits) {
  struct Case {
    std::int16_t value, step, snapped;
  };
  // The expected values follow from adding half a step and truncating toward zero: 14 by 8 gives
  // 18/8 = 2, so 16, and -5 by 8 gives -1/8 = 0, so 0. A step of 0 or less returns the value as it
  // is. Where the result would pass 32767, as 32767 by 8 would give 32768, one step less is
  // expected: 32760.
  const Case cases[] = {
      {14, 8, 16},         {11, 8, 8},
      {12, 8, 16},         {-5, 8, 0},
      {5, 0, 5},           {-7, 0, -7},
      {9, -4, 9},          {32767, 8, 32760},
      {32767, 1, 32767},   {32767, 32767, 32767},
      {-32768, 8, -32760}, {-32767, 10, -32760},
      {100, 30000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.snapped, snapToGrid(c.value, c.step)) << c.value << " by " << c.step;
}

TEST(ConfigResults, CallersTakeOnlyAResultThatAnswersTheirRequest) {
  const std::string request = "FOTE.030040200010\rFontFace~Arial";
  const std::string edited = "FOTE.030040200010\rFontFace~Times";
  // An accepted result loses its FOTE. prefix and keeps the geometry and settings.
  EXPECT_EQ("030040200010\rFontFace~Times", howFromResult("FOTE", request, edited));
  const std::vector<std::string> refused = {
      request,                                                     // unchanged
      "",                                                          // nothing
      "." + kTwelveNuls,                                           // an empty dialog's answer
      "FOTE." + kTwelveNuls + "\rFontFace~Times",                  // NUL geometry
      "SHCO.030040200010\rFontFace~Times",                         // another caller's codes
      "FOTE.03004020001",                                          // too short
      "FOTE.0300402000x0\rFontFace~Times",                         // not digits
      std::string("FOTE.030040200010\rFontFace~Ti") + '\0' + "es", // a NUL inside
  };
  for (const std::string& result : refused)
    EXPECT_FALSE(howFromResult("FOTE", request, result).has_value()) << result;
}

TEST(ConfigResults, AStyleComesFromTheSeventeenthCharacterOn) {
  // A style is wrapped as FO, a dot, twelve zeros and a CR: 3 + 12 + 1 = 16 characters, so the
  // style starts at the seventeenth.
  EXPECT_EQ("FO.000000000000\rFontFace~Arial", styleRequest("FontFace~Arial"));
  // Everything from the seventeenth character on comes back, a leading CR included.
  EXPECT_EQ("\rFontFace~Arial", styleFromResult("FO.000000000000\r\rFontFace~Arial"));
  EXPECT_EQ("FontFace~Arial", styleFromResult("FO.000000000000\rFontFace~Arial"));
  // Refused: nothing, NUL geometry, a missing or misplaced CR, an empty style, another code, or a
  // NUL inside. The last string is built with length 25 so the NUL and what follows are kept.
  const std::vector<std::string> refused = {"",
                                            "." + kTwelveNuls,
                                            "FO." + kTwelveNuls + "\rFontFace~Arial",
                                            "FO.000000000000",
                                            "FO.000000000000\r",
                                            "FO.000000000000XFontFace~Arial",
                                            "FOTE.000000000000\rFontFace~A",
                                            std::string("FO.000000000000\rFont\0Face", 25)};
  for (const std::string& result : refused)
    EXPECT_FALSE(styleFromResult(result).has_value()) << result;
}

TEST(ConfigResults, ThePlaceholderSaysWhatHappened) {
  // An answer puts the How under Just edited:, and nullopt gives Unchanged.
  EXPECT_EQ("TEXT\rJust edited:\r000000000000\rFontFace~A",
            configuredCaption("TEXT", std::string("000000000000\rFontFace~A")));
  EXPECT_EQ("SHEP\rUnchanged", configuredCaption("SHEP", std::nullopt));
}

TEST(InstanceStep, EachItemKindGetsItsOwnAnswer) {
  GInstancesArray items;
  const std::string resource(32, 'R');
  items.add("TEXT", "000000000000");   // 1
  items.add("SHEP", "000000000000");   // 2
  items.add("text", "000000000000");   // 3
  items.add(resource, "000000000000"); // 4
  items.add("ERROR", "000000000000");  // 5
  items.add("TEXT", "000000000000");   // 6, blanked below
  // Removing slot 6 leaves a blank slot, unlike 0, 7 and -1, which lie outside the array.
  items.remove(6);
  struct Case {
    int slot;
    InstanceStep::Kind kind;
    std::string groups;
    std::string message;
  };
  const Case cases[] = {
      {1, InstanceStep::Kind::Configure, "FOTE", ""},
      {2, InstanceStep::Kind::Configure, "SHCO", ""},
      {3, InstanceStep::Kind::NoOptions, "", "That type of item has no configurable options."},
      {4, InstanceStep::Kind::Refuse, "", "Resources have no configuration options here."},
      {5, InstanceStep::Kind::Refuse, "",
       "That item is of an unknown type and cannot be configured."},
      {6, InstanceStep::Kind::Nothing, "", ""},
      {0, InstanceStep::Kind::Nothing, "", ""},
      {7, InstanceStep::Kind::Nothing, "", ""},
      {-1, InstanceStep::Kind::Nothing, "", ""},
  };
  for (const Case& c : cases) {
    // Configure carries the item's request codes; the other kinds carry the box text or nothing.
    const InstanceStep step = instanceStep(&items, c.slot);
    EXPECT_EQ(c.kind, step.kind) << c.slot;
    EXPECT_EQ(c.groups, step.groups) << c.slot;
    EXPECT_EQ(c.message, step.message) << c.slot;
  }
  // A null array also gives Nothing.
  EXPECT_EQ(InstanceStep::Kind::Nothing, instanceStep(nullptr, 1).kind);
}

} // namespace
} // namespace qz
