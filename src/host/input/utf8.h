// Decoding of the UTF-8 text that hosts deliver for typed characters.
#pragma once

#include <string>
#include <string_view>

// The characters of the text; a malformed or cut-off sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(std::string_view text);
