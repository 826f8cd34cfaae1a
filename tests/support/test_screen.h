// A screen being drawn on, for the presenters' tests: its pixels and its cursor, shown as one frame
// through the 16-colour palette, and the arrow-like cursor they move.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/host.h"
#include "platform/palette.h"

inline CursorOverlay Arrow(int x, int y) {
  CursorOverlay cursor;
  cursor.visible = true;
  cursor.x = x;
  cursor.y = y;
  cursor.hot_x = 2;
  cursor.hot_y = 3;
  cursor.colour_mask = 15;
  for (size_t row = 0; row < 16; ++row) {
    cursor.screen_mask[row] = static_cast<uint16_t>(0x7FFFu >> row);
    cursor.cursor_mask[row] = static_cast<uint16_t>(0x8000u >> row);
  }
  return cursor;
}

// Its rows lie a few bytes further apart than it is wide, as the wide screen's do; the bytes
// between them hold a colour that shows wherever they are read.
struct TestScreen {
  static constexpr int kRowGap = 3;
  static constexpr uint8_t kBetweenRows = 15;

  int width = 0;
  int height = 0;
  int pitch = 0;
  std::vector<uint8_t> pixels;
  CursorOverlay cursor;

  TestScreen(int screen_width, int screen_height)
      : width(screen_width),
        height(screen_height),
        pitch(screen_width + kRowGap),
        pixels(static_cast<size_t>(pitch * screen_height), kBetweenRows) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) At(x, y) = static_cast<uint8_t>((y * width + x) % 13);
    }
  }
  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y * pitch + x)]; }
  Frame AsFrame() const { return {width, height, pixels.data(), &kPalette16, cursor, pitch}; }
  void FillRows(int first, int count, uint8_t colour) {
    for (int y = first; y < first + count; ++y) std::fill_n(&At(0, y), width, colour);
  }
  // Whether a kept frame, its rows side by side, holds this screen's pixels.
  bool SameAs(const Frame& kept) {
    for (int y = 0; y < height; ++y) {
      if (!std::equal(&At(0, y), &At(0, y) + width, kept.Row(y))) return false;
    }
    return kept.width == width && kept.height == height;
  }
};

// One change of a screen between two shown frames.
struct ScreenChange {
  const char* name;
  std::function<void(TestScreen&)> change;
};

// Changes of the picture's rows and of the cursor, each after the one before.
inline std::vector<ScreenChange> ScreenChanges() {
  return {
      {"the first frame", [](TestScreen&) {}},
      {"a band of rows", [](TestScreen& s) { s.FillRows(20, 7, 4); }},
      {"the last row", [](TestScreen& s) { s.FillRows(s.height - 1, 1, 9); }},
      {"one pixel of the first row", [](TestScreen& s) { s.At(5, 0) = 14; }},
      {"the cursor shown", [](TestScreen& s) { s.cursor = Arrow(50, 40); }},
      {"the cursor moved by a row", [](TestScreen& s) { s.cursor = Arrow(50, 41); }},
      {"the cursor moved far", [](TestScreen& s) { s.cursor = Arrow(120, 100); }},
      {"the cursor's shape", [](TestScreen& s) { s.cursor.cursor_mask[4] = 0xFFFF; }},
      {"the cursor at the bottom edge",
       [](TestScreen& s) { s.cursor = Arrow(s.width - 1, s.height - 1); }},
      {"the cursor hidden", [](TestScreen& s) { s.cursor.visible = false; }},
      {"nothing", [](TestScreen&) {}},
  };
}
