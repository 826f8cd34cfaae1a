// The check that a file failure's message is on screen.
#include "support/file_message_check.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fonts.h"

// The box is grey from y 345 to 365 with its right edge at x 634, 8 pixels of grey either side of
// the text, whose top is at y 351.
void ExpectMessageOnScreen(const CapturedFrame& frame, const std::string& text) {
  const int text_width = static_cast<int>(text.size()) * 8;
  const int left = 635 - text_width - 16;
  int wrong = 0;
  for (int y = 345; y <= 365; ++y) {
    for (int x = left; x <= 634; ++x) {
      const int column = x - left - 8;
      const int row = y - 351;
      uint8_t expected = 7;
      if (column >= 0 && column < text_width && row >= 0 && row < 8) {
        const uint8_t glyph = static_cast<uint8_t>(text[static_cast<size_t>(column / 8)]);
        if (fonts::kDefault8x8[glyph][row] & (0x80 >> (column % 8))) expected = 0;
      }
      wrong += frame.At(x, y) != expected ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the message box that differ from \"" << text << "\"";
}
