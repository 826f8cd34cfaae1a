// The PC character set (code page 437) as Unicode, so that console fonts with Unicode tables can be
// laid out in the order the PC's display uses.
#pragma once

#include <cstdint>

namespace fontgen {

// The Unicode value shown for this code of the PC character set; 0 for code 0, which is blank.
char32_t Cp437ToUnicode(uint8_t code);

}  // namespace fontgen
