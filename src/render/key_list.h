// The twelve lines of the key list, shared by the start-up screen and the help overlay. The keys
// line up in one column in a fixed-pitch font; codes 24 to 27 are the arrow glyphs.
#pragma once

#include <array>
#include <string_view>

extern const std::array<std::string_view, 12> KeyListLines;
