// The system's two clocks in microseconds, for the hosts that run on real time: a monotonic one
// for intervals and the wall clock (since 1970, UTC) for the time of day.
#pragma once

#include <cstdint>

namespace clocks {

uint64_t MonotonicMicros();
uint64_t WallClockMicros();

}  // namespace clocks
