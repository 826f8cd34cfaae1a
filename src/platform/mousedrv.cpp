// The emulated resident mouse driver: functions 0 (reset), 1 (show), 2 (hide), 3 (read) and 9
// (graphics cursor shape) of interrupt 33h, over the pointer and buttons the host reports. The
// cursor goes over each shown frame as an overlay, never into the framebuffer. Without a pointing
// device the driver is not installed: every call returns the registers as they came.
//
// A read reports at most one change of each button: a press released before the program read the
// buttons is still seen by one read, and its release by the next, while the position is always
// the latest.
#include "platform/mousedrv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/machine.h"
#include "platform/memory.h"

namespace mousedrv {
namespace {

struct CursorShape {
  std::array<uint16_t, kCursorSize> screen_mask{};
  std::array<uint16_t, kCursorSize> cursor_mask{};
};

// A cursor from its picture: "." keeps the pixel, "B" makes it black, "W" all ones. Bit 15 is the
// leftmost pixel of a row.
constexpr CursorShape ShapeFromPicture(const std::array<std::string_view, kCursorSize>& rows) {
  CursorShape shape;
  for (size_t row = 0; row < rows.size(); ++row) {
    uint16_t screen = 0xFFFF;
    uint16_t cursor = 0;
    for (size_t column = 0; column < rows[row].size(); ++column) {
      auto bit = static_cast<uint16_t>(0x8000u >> column);
      if (rows[row][column] != '.') screen = static_cast<uint16_t>(screen & ~bit);
      if (rows[row][column] == 'W') cursor = static_cast<uint16_t>(cursor | bit);
    }
    shape.screen_mask[row] = screen;
    shape.cursor_mask[row] = cursor;
  }
  return shape;
}

// The driver's own cursor until a program sets one: a plain arrowhead.
constexpr CursorShape kDefaultShape = ShapeFromPicture({
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWBBBB",
    "BWWB",
    "BWB",
    "BB",
    "B",
});

constexpr size_t kButtonCount = 3;
// Changes kept for a button: two whole clicks. Beyond that the oldest click is forgotten, so the
// state stays the host's.
constexpr uint8_t kMostUnreported = 4;

struct DriverState {
  int counter = -1;  // the cursor is drawn only at 0
  CursorShape shape = kDefaultShape;
  int hot_x = 0;
  int hot_y = 0;
  double pointer_x = 0.5;  // fractions of the display area
  double pointer_y = 0.5;
  uint16_t buttons = 0;  // as the last read reported them: bit 0 left, bit 1 right, bit 2 middle
  // The changes of each button since then, not yet reported.
  std::array<uint8_t, kButtonCount> unreported{};
  uint32_t calls = 0;
};

DriverState& Driver() {
  static DriverState state;
  return state;
}

int ToPixel(double fraction, int size) {
  double pixel = std::floor(fraction * size);
  return static_cast<int>(std::clamp(pixel, 0.0, static_cast<double>(size - 1)));
}

void SetCounter(int counter) {
  bool was_visible = CursorVisible();
  Driver().counter = counter;
  if (CursorVisible() != was_visible) machine::Touch();
}

void ResetDriver(Registers& registers) {
  DriverState& d = Driver();
  SetCounter(-1);
  d.shape = kDefaultShape;
  d.hot_x = 0;
  d.hot_y = 0;
  registers.AX = 0xFFFF;  // installed
  registers.BX = 3;       // buttons
}

uint16_t ButtonBit(size_t button) {
  return static_cast<uint16_t>(1u << button);
}

// The buttons with the oldest unreported change of each one applied.
uint16_t ReportButtons() {
  DriverState& d = Driver();
  for (size_t button = 0; button < kButtonCount; ++button) {
    if (d.unreported[button] == 0) continue;
    d.buttons = static_cast<uint16_t>(d.buttons ^ ButtonBit(button));
    --d.unreported[button];
  }
  return d.buttons;
}

void ReadPointer(Registers& registers) {
  machine::Poll();
  const DriverState& d = Driver();
  registers.CX = static_cast<uint16_t>(ToPixel(d.pointer_x, machine::ShownWidth()));
  registers.DX = static_cast<uint16_t>(ToPixel(d.pointer_y, machine::ShownHeight()));
  registers.BX = ReportButtons();
}

// The mask block at ES:DX: 16 screen-mask words, then 16 cursor-mask words, little-endian.
void SetShape(const Registers& registers) {
  const uint8_t* block = FarPointer(registers.ES, registers.DX);
  if (block == nullptr) return;
  DriverState& d = Driver();
  d.hot_x = static_cast<int16_t>(registers.BX);
  d.hot_y = static_cast<int16_t>(registers.CX);
  const uint8_t* cursor_words = block + 2 * kCursorSize;
  for (size_t row = 0; row < d.shape.screen_mask.size(); ++row) {
    d.shape.screen_mask[row] = static_cast<uint16_t>(block[2 * row] | block[2 * row + 1] << 8);
    d.shape.cursor_mask[row] =
        static_cast<uint16_t>(cursor_words[2 * row] | cursor_words[2 * row + 1] << 8);
  }
  if (CursorVisible()) machine::Touch();
}

}  // namespace

void Reset() {
  Driver() = DriverState{};
}

void HandleInterrupt(Registers& registers) {
  DriverState& d = Driver();
  ++d.calls;
  if (!machine::PointingDevicePresent()) return;
  switch (registers.AX) {
    case 0:
      ResetDriver(registers);
      break;
    case 1:
      SetCounter(std::min(d.counter + 1, 0));
      break;
    case 2:
      SetCounter(std::max(d.counter - 1, int{INT16_MIN}));
      break;
    case 3:
      ReadPointer(registers);
      break;
    case 9:
      SetShape(registers);
      break;
    default:
      break;
  }
}

void SetPointer(double x, double y) {
  DriverState& d = Driver();
  int width = machine::ShownWidth();
  int height = machine::ShownHeight();
  bool moved = ToPixel(x, width) != ToPixel(d.pointer_x, width) ||
               ToPixel(y, height) != ToPixel(d.pointer_y, height);
  d.pointer_x = x;
  d.pointer_y = y;
  if (moved && CursorVisible()) machine::Touch();
}

// The centre of the pixel, so that the mapping back to pixels gives exactly that pixel.
void SetPointerPixel(int x, int y) {
  const auto centre = [](int pixel, int size) {
    return (static_cast<double>(pixel) + 0.5) / static_cast<double>(size);
  };
  SetPointer(centre(x, machine::ShownWidth()), centre(y, machine::ShownHeight()));
}

void SetButton(MouseButton button, bool down) {
  DriverState& d = Driver();
  const auto index = static_cast<size_t>(button);
  uint8_t& unreported = d.unreported[index];
  const bool reported_down = (d.buttons & ButtonBit(index)) != 0;
  const bool host_down = reported_down != (unreported % 2 == 1);
  if (host_down == down) return;
  ++unreported;
  if (unreported > kMostUnreported) unreported = static_cast<uint8_t>(unreported - 2);
}

bool ChangesUnreported() {
  const DriverState& d = Driver();
  return std::any_of(d.unreported.begin(), d.unreported.end(),
                     [](uint8_t changes) { return changes > 0; });
}

int VisibilityCounter() {
  return Driver().counter;
}

bool CursorVisible() {
  return Driver().counter == 0;
}

uint32_t CallsReceived() {
  return Driver().calls;
}

CursorOverlay Cursor(int width, int height, uint8_t colour_mask) {
  const DriverState& d = Driver();
  CursorOverlay cursor;
  cursor.visible = CursorVisible();
  cursor.x = ToPixel(d.pointer_x, width);
  cursor.y = ToPixel(d.pointer_y, height);
  cursor.hot_x = d.hot_x;
  cursor.hot_y = d.hot_y;
  cursor.colour_mask = colour_mask;
  cursor.screen_mask = d.shape.screen_mask;
  cursor.cursor_mask = d.shape.cursor_mask;
  return cursor;
}

}  // namespace mousedrv
