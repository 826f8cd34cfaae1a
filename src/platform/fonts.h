// The fonts, generated at build time from Debian's font packages: the 8 x 8 default graphics font
// and the 8 x 16 console font in the PC character set (bit 7 of a row byte is the leftmost pixel),
// and the stroked font.
#pragma once

#include <cstdint>

namespace fonts {

extern const uint8_t kDefault8x8[256][8];
extern const uint8_t kConsole8x16[256][16];

}  // namespace fonts
