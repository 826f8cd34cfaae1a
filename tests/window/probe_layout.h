// What the window probe shows and says, shared by the probe and the tests that look at it: the
// text console with rows of full-block cells, and on each graphics screen bars of known colours in
// the corners and the middle, a line and a text. Rectangles are inclusive, in logical pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace probe {

// The probe's commands, read as keys; every code read is first reported on a line of its own.
inline constexpr uint8_t kEditScreenKey = 'g';   // the 640 x 480 screen
inline constexpr uint8_t kViewScreenKey = 'v';   // the 1024 x 768 screen
inline constexpr uint8_t kTextScreenKey = 't';   // back to the text console
inline constexpr uint8_t kMouseReportKey = 'm';  // reports "mouse X Y BUTTONS"
inline constexpr uint8_t kExitKey = 27;          // Esc ends the probe with exit code 0

// After drawing a screen the probe reports "screen WIDTH HEIGHT".
inline constexpr std::string_view kScreenReport = "screen";
inline constexpr std::string_view kMouseReport = "mouse";

// The first row of the console.
inline constexpr std::string_view kTitle = "Vrchovar window probe";

struct CellRun {
  int row = 0;
  int column = 0;
  int count = 0;
};

// Full-block cells (code 219) on the console, light grey on black; the title follows the first.
inline constexpr uint8_t kFullBlock = 219;
inline constexpr std::array<CellRun, 3> kTextBlocks = {{{0, 0, 1}, {12, 30, 20}, {24, 78, 1}}};
inline constexpr int kTitleColumn = 2;

struct Bar {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  uint8_t colour = 0;
};

struct Segment {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  uint8_t colour = 0;
};

struct GraphicsLayout {
  int width = 0;
  int height = 0;
  std::array<Bar, 3> bars;
  Segment line;
  int text_x = 0;
  int text_y = 0;
  uint8_t text_colour = 0;
};

inline constexpr std::string_view kText = "PROBE";

inline constexpr GraphicsLayout kEditLayout = {
    640,
    480,
    {{{0, 0, 39, 29, 4}, {300, 220, 339, 259, 14}, {600, 450, 639, 479, 1}}},
    {100, 400, 299, 400, 15},
    100,
    100,
    15};

inline constexpr GraphicsLayout kViewLayout = {
    1024,
    768,
    {{{0, 0, 63, 47, 12}, {480, 352, 543, 415, 40}, {960, 720, 1023, 767, 10}}},
    {100, 600, 399, 600, 255},
    100,
    100,
    255};

}  // namespace probe
