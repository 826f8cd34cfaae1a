// The armed faults of the typed files' test seam: one errno per step, taken by the next call.
#include "safeguards/runtime_faults.h"

#include <array>
#include <cstddef>

namespace runtime_faults {
namespace {

constexpr size_t kStepCount = static_cast<size_t>(Step::Rename) + 1;

std::array<int, kStepCount>& Armed() {
  static std::array<int, kStepCount> errors{};
  return errors;
}

}  // namespace

void FailNext(Step step, int host_error) {
  Armed()[static_cast<size_t>(step)] = host_error;
}

void Clear() {
  Armed().fill(0);
}

int Take(Step step) {
  int& armed = Armed()[static_cast<size_t>(step)];
  int error = armed;
  armed = 0;
  return error;
}

}  // namespace runtime_faults
