// The cursor rule of the emulated mouse driver, applied to indices or to converted pixels.
#include "host/frame/cursor_overlay.h"

#include <algorithm>
#include <cstddef>

#include "host/frame/palette_conversion.h"

namespace {

// The highest of the kCursorSize bits is the leftmost column. A set bit widens to the whole colour
// mask, so that one mask bit acts on all the bits of a colour index.
uint8_t Widened(uint16_t mask_word, int column, uint8_t colour_mask) {
  return ((mask_word >> (kCursorSize - 1 - column)) & 1) != 0 ? colour_mask : uint8_t{0};
}

// Both factors are widened before the multiplication, so the product is not formed in int.
size_t Offset(int x, int y, int pitch) {
  return static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x);
}

// The screen's rows from first_y up to end_y.
struct RowRange {
  int first_y = 0;
  // Not included, so the single row y is {y, y + 1}.
  int end_y = 0;
};

// Calls apply(x, y, shown) for every cell of the cursor that lies on the width x height screen
// `indices` (rows `pitch` apart) within `rows`, with the index that the cell shows: (old AND
// screen bit) XOR cursor bit.
template <typename Apply>
void ForEachCursorCell(const CursorOverlay& cursor, const uint8_t* indices, int width, int height,
                       int pitch, RowRange rows, Apply apply) {
  if (!cursor.visible) return;
  const int left = cursor.x - cursor.hot_x;
  const int top = cursor.y - cursor.hot_y;
  // Clips the cursor to the screen and to the rows asked for, in the cursor's own cells. With y 3
  // and hot_y 5 the top is -2, so drawing starts at cursor row 2. A cursor wholly outside leaves
  // an empty loop.
  const int first_row = std::max(0, std::max(0, rows.first_y) - top);
  const int end_row = std::min(kCursorSize, std::min(height, rows.end_y) - top);
  const int first_column = std::max(0, -left);
  const int end_column = std::min(kCursorSize, width - left);
  for (int row = first_row; row < end_row; ++row) {
    const uint16_t screen = cursor.screen_mask[static_cast<size_t>(row)];
    const uint16_t flips = cursor.cursor_mask[static_cast<size_t>(row)];
    for (int column = first_column; column < end_column; ++column) {
      const int x = left + column;
      const int y = top + row;
      // With colour mask 15 and screen index 5, keep 15 and flip 0 show 5, keep 0 and flip 15 show
      // 15, and keep 15 and flip 15 show the inverse, 10.
      const uint8_t keep = Widened(screen, column, cursor.colour_mask);
      const uint8_t flip = Widened(flips, column, cursor.colour_mask);
      apply(x, y, static_cast<uint8_t>((indices[Offset(x, y, pitch)] & keep) ^ flip));
    }
  }
}

}  // namespace

// Reads and writes the same buffer, which works because each cell is visited once and depends on
// its own pixel alone. A second call on the same pixels would apply the XOR again, so it needs a
// fresh copy of the frame.
void DrawCursorOverlay(const CursorOverlay& cursor, uint8_t* pixels, int width, int height) {
  ForEachCursorCell(cursor, pixels, width, height, width, {0, height},
                    [&](int x, int y, uint8_t shown) { pixels[Offset(x, y, width)] = shown; });
}

// The copy is packed: rows lie width apart whatever the frame's pitch, as DrawCursorOverlay
// expects.
std::vector<uint8_t> ShownPixels(const Frame& frame) {
  std::vector<uint8_t> pixels(static_cast<size_t>(frame.width * frame.height));
  for (int y = 0; y < frame.height; ++y) {
    std::copy(frame.Row(y), frame.Row(y) + frame.width,
              pixels.begin() + static_cast<ptrdiff_t>(Offset(0, y, frame.width)));
  }
  DrawCursorOverlay(frame.cursor, pixels.data(), frame.width, frame.height);
  return pixels;
}

// The cursor's cells are worked out from the frame and not from out, so out needs room for only
// one row, and the column alone places a cell in it.
void ShownRow(const Frame& frame, int y, uint8_t* out) {
  std::copy(frame.Row(y), frame.Row(y) + frame.width, out);
  ForEachCursorCell(frame.cursor, frame.pixels, frame.width, frame.height, frame.pitch, {y, y + 1},
                    [&](int x, int, uint8_t shown) { out[x] = shown; });
}

void ConvertShownFrame(const Frame& frame, uint32_t* out, int out_pitch_pixels) {
  // The whole frame is converted first, since this would otherwise paint over the cursor. The
  // cursor then takes its indices from the frame, because out already holds colours, to which the
  // masks do not apply.
  ConvertFrame(frame, out, out_pitch_pixels);
  const Palette& palette = *frame.palette;
  ForEachCursorCell(
      frame.cursor, frame.pixels, frame.width, frame.height, frame.pitch, {0, frame.height},
      [&](int x, int y, uint8_t shown) { out[Offset(x, y, out_pitch_pixels)] = palette[shown]; });
}

void ConvertShownRows(const Frame& frame, int first, int count, uint32_t* out,
                      int out_pitch_pixels) {
  CursorOverlay cursor = frame.cursor;
  // The strip's row 0 is the frame's row first, so the cursor moves up by as much: at y 100 with
  // first 96 it lies at 4. A cursor that begins above the strip gets a negative top, and the
  // clipping keeps the part inside. Row 0 of out likewise receives row first.
  cursor.y -= first;
  const Frame rows(frame.width, count, frame.Row(first), frame.palette, cursor, frame.pitch);
  ConvertShownFrame(rows, out, out_pitch_pixels);
}
