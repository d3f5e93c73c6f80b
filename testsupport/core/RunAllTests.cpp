/*
 * Prepares one environment for the whole process, then runs every registered Google Test.
 */
#include "testsupport/core/RunAllTests.h"

#include "platform/core/Problem.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qz::test {

int runAllTests(int& argc, char** argv) {
  // Lives until RUN_ALL_TESTS returns, so user-scope INI settings land in this folder and vanish
  // afterwards.
  QTemporaryDir settingsHome;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
  ::testing::InitGoogleTest(&argc, argv);
  // Installed for the whole run, so an unscripted box fails whichever test shows it.
  ScriptedMessages strict;
  setProblemSink([](const Problem& problem) { tell(problem); });
  return RUN_ALL_TESTS();
}

} // namespace qz::test
