// What a window shows, read back from the X server, as 8-bit RGB, and written as a PNG when a
// test fails.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct _XDisplay;

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// The colour of a palette entry (0xAARRGGBB).
Rgb RgbOf(uint32_t argb);
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row

  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool operator==(const Screenshot&) const = default;
  // False when the file cannot be written.
  bool WritePng(const std::string& path) const;
};

// The window's contents as the screen shows them; nothing when the window cannot be read.
std::optional<Screenshot> CaptureWindow(_XDisplay* connection, unsigned long window);
