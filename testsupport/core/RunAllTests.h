#pragma once

namespace qz::test {

// Runs every test of the program as each suite runs them: settings in a fresh
// folder of their own, a box that no test scripted failing the test that
// showed it, and deep problems shown as boxes, as in the programs, so that
// tests script them. The application object is made first.
int runAllTests(int& argc, char** argv);

} // namespace qz::test
