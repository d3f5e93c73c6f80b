/*
 * Runs every test under a QCoreApplication and returns the runner's exit code.
 */
#include "testsupport/core/RunAllTests.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return qz::test::runAllTests(argc, argv);
}
