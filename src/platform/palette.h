// The colours of the graphics screens and the conversion of a frame to 32-bit pixels for display.
#pragma once

#include <cstdint>

#include "platform/host.h"

// The 16 standard colours (black, blue, green, cyan, red, magenta, brown, light grey, dark grey
// and the light ones, white last); indices 16 to 255 repeat them, as a 16-colour screen takes its
// colours modulo 16.
extern const Palette kPalette16;

// The standard VGA 256-colour palette: the 16 colours, a grey ramp from black (16) to white (31),
// the hue circles in three saturations at three intensities (32 to 247), then black, except
// index 255, which is white so that the mouse cursor's all-ones pixels show white.
extern const Palette kPalette256;

// Writes the frame's pixels through its palette into `out`, rows `out_pitch_pixels` apart.
void ConvertFrame(const Frame& frame, uint32_t* out, int out_pitch_pixels);
