// The cases of parameterised tests, each known by its name: a case type derives from NamedCase
// (its name first, so that a table reads {"Name", ...}), gtest prints a failing case by its name,
// and CaseName() names each instance of a test after its case.
#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

struct NamedCase {
  std::string_view name;  // a literal of the case's table
};

template <std::derived_from<NamedCase> Case>
void PrintTo(const Case& named, std::ostream* out) {
  *out << named.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for any case with a name.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};
