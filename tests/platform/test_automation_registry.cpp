// The class registry of the office automation layer: what it creates, what it
// finds running, how an unknown class and a missing member fail, and the
// time-outs it records.

#include "platform/core/Automation.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The simplest application: it provides a name and nothing else.
class Plain final : public AutoApplication {
public:
  std::string name() override { return "Plain"; }
};

TEST(AutomationRegistry, CreatesFindsAndRefuses) {
  AutomationRegistry registry;
  auto running = std::make_shared<Plain>();
  bool runs = false;
  // The first function creates a new object; the second gives the running one, or null while runs
  // is false.
  registry.registerClass("My.Class", AutomationClass{[] { return std::make_shared<Plain>(); },
                                                     [&]() -> AutoApplicationRef {
                                                       return runs ? running : nullptr;
                                                     }});
  // Class names match without regard to case, and an empty name is never registered.
  EXPECT_TRUE(registry.isRegistered("my.CLASS"));
  EXPECT_FALSE(registry.isRegistered(""));
  EXPECT_EQ("Plain", registry.createObject("MY.CLASS")->name());
  EXPECT_EQ(nullptr, registry.runningObject("My.Class"));
  runs = true;
  EXPECT_EQ(running, registry.runningObject("my.class"));
  EXPECT_EQ(nullptr, registry.runningObject("Other.Class"));

  // The trailing space shows that only letter case is ignored: any other difference is an unknown
  // class.
  for (const std::string name : {"Other.Class", "", "My.Class "}) {
    try {
      registry.createObject(name);
      ADD_FAILURE() << name;
    } catch (const Error& e) {
      // Every failed creation raises error 429 with the same description.
      EXPECT_EQ(429, e.number());
      EXPECT_EQ("ActiveX component can't create object", e.description());
    }
  }
  // After unregistering, the name can no longer be created.
  registry.unregisterClass("My.Class");
  EXPECT_THROW(registry.createObject("My.Class"), Error);
}

// Members that Plain does not override raise error 438.
TEST(AutomationRegistry, AMemberAnObjectLacksFailsWith438) {
  Plain app;
  try {
    app.version();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(438, e.number());
  }
  EXPECT_THROW(app.run("Ask", {}), Error);
  EXPECT_THROW(app.openWorkbook("x", {}), Error);
  EXPECT_THROW(app.displayDialog(112, 1), Error);
}

TEST(AutomationRegistry, RecordsEveryTimeoutSetting) {
  AutomationRegistry registry;
  registry.setTimeouts(30000, 30000);
  registry.setTimeouts(5000, 10000);
  EXPECT_EQ((OleTimeouts{5000, 10000}), registry.timeouts());
  // Every call is kept in order, and timeouts() gives the latest one.
  EXPECT_EQ((std::vector<OleTimeouts>{{30000, 30000}, {5000, 10000}}), registry.timeoutHistory());
}

TEST(AutoValue, TextOfEachKind) {
  EXPECT_EQ("Q1", AutoValue::ofText("Q1").asText());
  EXPECT_EQ("-3", AutoValue::ofNumber(-3).asText());
  // An array and an empty value both give empty text.
  EXPECT_EQ("", AutoValue::ofArray({AutoValue::ofText("a")}).asText());
  EXPECT_EQ("", AutoValue().asText());
}

} // namespace
} // namespace qz
