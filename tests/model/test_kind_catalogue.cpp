// Each kind is registered once on each side; the type tables, the factories,
// the forms and the pictures all take what they know of it from there.

#include "model/core/KindRegistry.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ScreenForm.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/KindIcons.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Each test starts with the kind faces ensured, a fake clock, and scripted message boxes to answer
// any dialog.
class KindCatalogue : public ::testing::Test {
protected:
  KindCatalogue() { ensureKindFaces(); }
  test::FakeClock clock;
  test::ScriptedMessages boxes;
};

TEST_F(KindCatalogue, EveryBuiltInKindIsDescribedOnceAndReadFromThereEverywhere) {
  struct Row {
    const char* tag;
    bool screen;
    int typeIndex;
    const char* description;
    const char* className;
    const char* formName;
    bool made; // a factory of its own; otherwise the unknown kind stands in
  };
  // Type indexes start at 1 in both the screen table and the resource table.
  const Row rows[] = {
      {"MULTI", true, 1, "Multiple choice", "NMultipleChoice", "NMULTIFrm", true},
      {"ALERT", true, 2, "User alert", "NUserAlert", "NALERTFrm", true},
      {"HOTS1", true, 3, "Hot spot 1", "NHotSpot1", "NHOTS1Frm", true},
      {"MULTR", true, 4, "Multiple response", "NMultipleResponse", "NMULTRFrm", true},
      {"AUTOM", true, 5, "Automation", "NAutomation", "NAUTOMFrm", true},
      {"PICCY", false, 1, "Picture", "RPicture", "RPICCYFrm", true},
      {"AUDOC", false, 2, "Automation Document", "RAutoDoc", "RAUDOCFrm", true},
  };
  QuestionSet set;
  // The picture for the unregistered tag "ERROR" is the reference each known kind's picture must
  // differ from.
  const QImage unknownPicture = kindPicture("ERROR").toImage();
  for (const Row& row : rows) {
    const KindDescription* kind = kindEntry(row.tag);
    ASSERT_TRUE(kind) << row.tag;
    EXPECT_EQ(row.screen, kind->screen) << row.tag;
    EXPECT_EQ(row.description, kind->description) << row.tag;
    EXPECT_EQ(row.className, kind->className) << row.tag;
    EXPECT_EQ(row.formName, kind->formName) << row.tag;

    // Screen kinds are looked up in the node table and resource kinds in the resource table. In
    // each, the row's index must find the same description as the registry.
    const auto& table = row.screen ? nodeTypes() : resourceTypes();
    EXPECT_EQ(row.typeIndex, row.screen ? nodeTypeIndex(row.tag) : resourceTypeIndex(row.tag));
    EXPECT_EQ(row.description, table[std::size_t(row.typeIndex)].description) << row.tag;
    EXPECT_NE(unknownPicture, kindPicture(row.tag).toImage()) << row.tag;

    if (row.screen) {
      const auto node = newNode(row.tag, &set);
      // A kind with a factory of its own must not come back generic, and its node reports the
      // class and form names from the registry.
      EXPECT_EQ(!row.made, node->isGeneric()) << row.tag;
      if (row.made) {
        EXPECT_EQ(row.className, node->className()) << row.tag;
        EXPECT_EQ(row.formName, node->formName()) << row.tag;
      }
    } else {
      EXPECT_EQ(!row.made, newResource(row.tag)->isGeneric()) << row.tag;
    }
  }
  // The tables hold one more entry than the rows of each side, because index 0 is not a listed
  // kind. Lookup is case-sensitive, so "multi" is unknown, and an unknown tag still yields a
  // generic node.
  EXPECT_EQ(6u, nodeTypes().size());
  EXPECT_EQ(3u, resourceTypes().size());
  EXPECT_EQ(nullptr, kindEntry("ERROR"));
  EXPECT_EQ(nullptr, kindEntry("multi"));
  EXPECT_TRUE(newNode("ERROR", &set)->isGeneric());
}

// A kind this version adds: one registration on each side, and the tables,
// the factory, the form and the picture all know it.
TEST_F(KindCatalogue, AKindRegisteredOnceOnEachSideIsKnownEverywhere) {
  // The screen table's size before registering is the index the new kind must get, since it is
  // appended at the end.
  const int tables = int(nodeTypes().size());
  registerScreenKind({test::kTestScreen, true, "Test screen", "NTestScreen", "NTESTKFrm"},
                     [] { return std::make_shared<test::StandInScreen>(); });
  int formsMade = 0;
  // The face gives the kind a red picture and a form factory that counts its calls and returns no
  // form.
  registerKindFace(
      test::kTestScreen, [](QPainter& p) { p.fillRect(0, 0, 32, 32, Qt::red); },
      [&formsMade]() -> ScreenForm* {
        ++formsMade;
        return nullptr;
      });

  ASSERT_EQ(std::size_t(tables + 1), nodeTypes().size());
  EXPECT_EQ(tables, nodeTypeIndex(test::kTestScreen));
  EXPECT_EQ("Test screen", nodeTypes().back().description);
  QuestionSet set;
  EXPECT_EQ("NTestScreen", newNode(test::kTestScreen, &set)->className());
  // A factory that returns no form makes findScreenForm show this message and return null after
  // calling the factory once.
  boxes.expect("Unable to find a form\rcalled 'NTESTKFrm'.");
  EXPECT_EQ(nullptr, findScreenForm("NTESTKFrm"));
  EXPECT_EQ(1, formsMade);
  EXPECT_EQ(QColor(Qt::red), kindPicture(test::kTestScreen).toImage().pixelColor(16, 16));
  // Both the kind and its form are unregistered, so later tests see the original tables, and the
  // tag falls back to a generic node.
  unregisterKind(test::kTestScreen);
  unregisterScreenForm("NTESTKFrm");
  EXPECT_EQ(std::size_t(tables), nodeTypes().size());
  EXPECT_TRUE(newNode(test::kTestScreen, &set)->isGeneric());
}

} // namespace
} // namespace qz
