// The check that a file failure's message is on screen.
#include "support/file_message_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/fonts.h"

namespace {

// The colour of a pixel of a line of text whose top left is at (left, top): 0 for ink, 7 for
// the grey around it; nothing outside the line.
std::optional<uint8_t> TextPixel(const std::string& text, int left, int top, int x, int y) {
  const int column = x - left;
  const int row = y - top;
  if (column < 0 || column >= static_cast<int>(text.size()) * 8 || row < 0 || row >= 8) {
    return std::nullopt;
  }
  const uint8_t glyph = static_cast<uint8_t>(text[static_cast<size_t>(column / 8)]);
  return (fonts::kDefault8x8[glyph][row] & (0x80 >> (column % 8))) != 0 ? 0 : 7;
}

}  // namespace

// The box is grey from y 345 to 375 with its right edge at x 634, 8 pixels of grey either side of
// the longer line; the lines' tops are at y 351 and 361.
void ExpectMessageOnScreen(const CapturedFrame& frame, const std::string& text,
                           const std::string& reason) {
  const int text_width = static_cast<int>(std::max(text.size(), reason.size())) * 8;
  const int left = 635 - text_width - 16;
  int wrong = 0;
  for (int y = 345; y <= 375; ++y) {
    for (int x = left; x <= 634; ++x) {
      const uint8_t expected = TextPixel(text, left + 8, 351, x, y)
                                   .value_or(TextPixel(reason, left + 8, 361, x, y).value_or(7));
      wrong += frame.At(x, y) != expected ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the message box that differ from \"" << text << "\" over \""
                      << reason << "\"";
}
