#include "shell/core/CommandLine.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

struct SwitchCase {
  const char* line;
  const char* name;
  const char* value;
};

class GetSwitchTable : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(GetSwitchTable, ReadsTheValue) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(c.value, switchValue(c.line, c.name)) << c.line << " /" << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetSwitchTable,
    ::testing::Values(SwitchCase{"/d ON", "d", "ON"}, SwitchCase{"/D ON", "d", ""},
                      SwitchCase{"/l 3,/home/me/run log.txt /d on", "l", "3,/home/me/run log.txt"},
                      SwitchCase{"/temp /var/tmp /t w:maths", "t", "w:maths"},
                      SwitchCase{"/temp /var/tmp", "t", ""},
                      SwitchCase{"/t w:maths /temp /var/tmp", "temp", "/var/tmp"},
                      SwitchCase{"/d /l 2,x", "d", "/l 2,x"}, SwitchCase{"/d  /l 2,x", "d", ""},
                      SwitchCase{"/a /home/me/answers", "a", "/home/me/answers"},
                      SwitchCase{"/home/me/temp files/x.ego", "temp", ""},
                      SwitchCase{"/n   10.2   ", "n", "10.2"}, SwitchCase{"", "d", ""}));

TEST(CommandLineFile, AFirstWordThatIsNoSwitchNamesAFile) {
  setCommandLine("/home/me/maths.ego");
  EXPECT_EQ("/home/me/maths.ego", commandLineFile());
  setCommandLine("/d ON /l 1,x");
  EXPECT_EQ("", commandLineFile());
  setCommandLine("maths test.qis");
  EXPECT_EQ("maths test.qis", commandLineFile());
  setCommandLine("");
  EXPECT_EQ("", commandLineFile());
}

} // namespace
} // namespace qz
