#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qz::test {

// Names the cases of a table run with INSTANTIATE_TEST_SUITE_P by what each
// case says it is (its `what`), kept to the letters and digits a test name
// may hold.
struct CaseName {
  template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
      if (std::isalnum(static_cast<unsigned char>(*c)))
        name += *c;
    return name;
  }
};

} // namespace qz::test
