// The conversion of a frame's colour indices to 32-bit pixels through its palette, once for each
// instruction set that can do it. ConvertFrame uses the best one this machine runs;
// the tests compare every one that runs with the plain lookup.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace palette_conversion {

enum class InstructionSet { kPortable, kSsse3, kAvx2 };

// Whether this machine, and this build, can run the conversion with that instruction set.
bool Runs(InstructionSet set);

// The fastest set that runs here, chosen once.
InstructionSet Best();

// Writes the frame's pixels through its palette into `out`, rows `out_pitch_pixels` apart. The set
// must run here.
void Convert(InstructionSet set, const Frame& frame, uint32_t* out, int out_pitch_pixels);

}  // namespace palette_conversion

// Writes the frame's pixels through its palette into `out`, rows `out_pitch_pixels` apart, with
// the best conversion this machine runs.
void ConvertFrame(const Frame& frame, uint32_t* out, int out_pitch_pixels);
