// The twelve lines of the key list, shared by the start-up screen and the help overlay. The keys
// line up in one column in a fixed-pitch font; codes 24 to 27 are the arrow glyphs.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "state/language.h"

// One line: what the keys do, in every language, padded with spaces so that the keys begin at
// key_column (counted from 1).
struct KeyLine {
  ScreenText description;
  size_t key_column;
  std::string_view keys;
};

inline constexpr size_t kKeyListLength = 12;
extern const std::array<KeyLine, kKeyListLength> KeyListTable;

// Line `line` (0 to 11) of the key list in the language of this run.
std::string KeyListLine(size_t line);
