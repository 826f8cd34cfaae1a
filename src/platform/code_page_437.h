// The PC character set (code page 437): which byte stands for a Unicode character typed on the
// host.
#pragma once

#include <cstdint>
#include <optional>

// The byte for a printable character: ASCII 32 to 126 as they are, and the upper half (128 to
// 255). Codes below 32 and 127 are never produced, because a program reading keys takes them as
// control keys (13 is Enter, 27 is Esc).
std::optional<uint8_t> Cp437FromUnicode(char32_t character);
