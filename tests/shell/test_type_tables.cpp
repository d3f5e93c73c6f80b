/*
 * Checks the node and resource kind tables built from the model's kinds. A global environment
 * registers the built-in kinds before any test runs. The first test builds both tables, and the
 * later tests read those same tables. Each entry holds a kind code, a description and picture
 * flags, and a lookup by an unknown code falls back to index 0.
 */
#include "model/core/KindRegistry.h"
#include "shell/core/TypeTables.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The tables show the kinds the model describes.
class BuiltInKinds : public ::testing::Environment {
public:
  void SetUp() override { ensureBuiltInKinds(); }
};
const auto* const kKinds = ::testing::AddGlobalTestEnvironment(new BuiltInKinds);

struct Row {
  const char* kind;
  const char* description;
  bool small;
};

// Compares rows in order: every entry must have a picture, and the small-picture flag must match
// the row.
void expectTable(const std::vector<TypeEntry>& table, std::initializer_list<Row> rows) {
  ASSERT_EQ(rows.size(), table.size());
  std::size_t i = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(row.kind, table[i].kind) << i;
    EXPECT_EQ(row.description, table[i].description) << i;
    EXPECT_TRUE(table[i].hasPict) << i;
    EXPECT_EQ(row.small, table[i].hasSmallPict) << i;
    ++i;
  }
}

TEST(TypeTables, ScreenKindsInTheirOrder) {
  buildNodeTypes();
  buildResourceTypes();
  EXPECT_TRUE(typeTablesBuilt());
  expectTable(nodeTypes(), {{"ERROR", "Unsupported node type", true},
                            {"MULTI", "Multiple choice", true},
                            {"ALERT", "User alert", true},
                            {"HOTS1", "Hot spot 1", true},
                            {"MULTR", "Multiple response", true},
                            {"AUTOM", "Automation", true}});
}

TEST(TypeTables, ResourceKindsInTheirOrder) {
  expectTable(resourceTypes(), {{"ERROR", "Unsupported resource type", false},
                                {"PICCY", "Picture", false},
                                {"AUDOC", "Automation Document", false}});
}

// Building again does not rebuild the tables: the entry keeps its address and both sizes stay the
// same.
TEST(TypeTables, BuiltOncePerRun) {
  const TypeEntry* first = &nodeTypes()[1];
  buildNodeTypes();
  buildResourceTypes();
  EXPECT_EQ(first, &nodeTypes()[1]);
  EXPECT_EQ(6u, nodeTypes().size());
  EXPECT_EQ(3u, resourceTypes().size());
}

// The match is exact and case-sensitive. A code from the other table, a lower-case code or an
// empty one gives 0, the ERROR entry.
TEST(TypeTables, KindCodesFindTheirEntryAndUnknownOnesTheFirst) {
  EXPECT_EQ(3, nodeTypeIndex("HOTS1"));
  EXPECT_EQ(5, nodeTypeIndex("AUTOM"));
  EXPECT_EQ(0, nodeTypeIndex("PICCY"));
  EXPECT_EQ(0, nodeTypeIndex("multi"));
  EXPECT_EQ(2, resourceTypeIndex("AUDOC"));
  EXPECT_EQ(0, resourceTypeIndex("ERROR"));
  EXPECT_EQ(0, resourceTypeIndex(""));
}

} // namespace
} // namespace qz
