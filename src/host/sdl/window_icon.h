// The program's icon for its window: the icon's one design drawn at 64 x 64 pixels by the build
// (buildtools/icongen), straight RGBA bytes row by row from the top.
#pragma once

#include <cstdint>

inline constexpr int kWindowIconSize = 64;
extern const uint8_t kWindowIconPixels[kWindowIconSize * kWindowIconSize * 4];
