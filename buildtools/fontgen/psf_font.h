// Reads a gzip-compressed PSF version 1 console font (8 pixels wide) with its Unicode table.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fontgen {

struct PsfFont {
  int height = 0;                            // rows per glyph, one byte per row
  std::vector<std::vector<uint8_t>> glyphs;  // bit 7 of a row is the leftmost pixel
  std::map<char32_t, size_t> glyph_of;       // Unicode value to glyph index, first one wins

  // The glyph's rows for this Unicode value, or nothing when the font lacks it.
  const std::vector<uint8_t>* Find(char32_t unicode) const;
};

// The font in the file; nothing, with the reason in error, when it cannot be read.
std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error);

}  // namespace fontgen
