// The colours of the screens: the 16-colour and the 256-colour palette.
#pragma once

#include <cstdint>

#include "host/host.h"

// The 16 standard colours (black, blue, green, cyan, red, magenta, brown, light grey, dark grey
// and the light ones, white last); indices 16 to 255 repeat them, as a 16-colour screen takes its
// colours modulo 16.
extern const Palette kPalette16;

// The standard VGA 256-colour palette: the 16 colours, a grey ramp from black (16) to white (31),
// the hue circles in three saturations at three intensities (32 to 247), then black, except
// index 255, which is white so that the mouse cursor's all-ones pixels show white.
extern const Palette kPalette256;
