// Reads a stroked font in the JHF text format: one glyph per record, the glyphs in character order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fontgen {

struct JhfPoint {
  int x = 0;
  int y = 0;
  bool pen_down = false;  // false: the point starts a stroke; true: a line reaches it
};

struct JhfGlyph {
  int left = 0;  // the glyph's horizontal extent around its centre; it advances right - left
  int right = 0;
  std::vector<JhfPoint> points;
};

// The glyphs in the file's order; nothing, with the reason in error, when it cannot be read.
std::optional<std::vector<JhfGlyph>> LoadJhfFont(const std::string& path, std::string& error);

}  // namespace fontgen
