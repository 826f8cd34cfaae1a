// The clocks through std::chrono, which every system here provides.
#include "host/system/clocks.h"

#include <chrono>

namespace clocks {
namespace {

template <typename Clock>
uint64_t MicrosOf() {
  const auto since_epoch = Clock::now().time_since_epoch();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count());
}

}  // namespace

uint64_t MonotonicMicros() {
  return MicrosOf<std::chrono::steady_clock>();
}

uint64_t WallClockMicros() {
  return MicrosOf<std::chrono::system_clock>();
}

}  // namespace clocks
