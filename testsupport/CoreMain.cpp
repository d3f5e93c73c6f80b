#include "platform/core/Problem.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir settingsHome;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
  ::testing::InitGoogleTest(&argc, argv);
  qz::test::ScriptedMessages strict; // a box no test scripted fails that test
  // Deep problems show their boxes, as in the programs, so tests script them.
  qz::setProblemSink([](const qz::Problem& problem) { qz::tell(problem); });
  return RUN_ALL_TESTS();
}
