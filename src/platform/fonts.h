// The fonts, generated at build time from Debian's font packages: the 8 x 8 default graphics font
// and the 8 x 16 console font in the PC character set (bit 7 of a row byte is the leftmost pixel),
// and the stroked font.
#pragma once

#include <cstdint>

namespace fonts {

extern const uint8_t kDefault8x8[256][8];
extern const uint8_t kConsole8x16[256][16];

// The stroked font: characters 32 to 127 as polylines in font units, x to the right and y
// downward, 0 at the glyph's centre; the capitals stand from kStrokeCapTop to kStrokeBaseline.
struct StrokePoint {
  int8_t x = 0;
  int8_t y = 0;
  bool pen_down = false;  // false: a stroke starts here; true: a line from the previous point
};

struct StrokeGlyph {
  int8_t left = 0;  // the glyph's extent around its centre; the pen advances right - left
  int8_t right = 0;
  uint16_t first_point = 0;  // into kStrokePoints
  uint16_t point_count = 0;
};

inline constexpr int kStrokeFirstCode = 32;
inline constexpr int kStrokeGlyphCount = 96;

extern const StrokeGlyph kStrokeGlyphs[kStrokeGlyphCount];
extern const StrokePoint kStrokePoints[];
extern const int8_t kStrokeCapTop;
extern const int8_t kStrokeBaseline;

}  // namespace fonts
