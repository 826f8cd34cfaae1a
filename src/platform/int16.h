// The program's arithmetic on heights, coordinates, the scale and the origin is signed 16-bit and
// wraps. Compute in a wide type and narrow through Wrap16, which is modular since C++20, so no
// signed type ever overflows.
#pragma once

#include <cstdint>

constexpr int16_t Wrap16(long long value) {
  return static_cast<int16_t>(value);
}
