// The seam between the emulated PC and the outside world. A host shows frames, delivers input,
// tells the time and waits. Four hosts implement it: the SDL window (sdl/), the browser page
// (web/), the scripted host of the tests (scripted/) and the headless host of the command line
// (headless/). The platform's machine talks to the host the program runs on; above the machine,
// only the command line does, to draw the program's picture on the headless host, and the entry
// points, which pick the host.
//
// What a host must provide, operation by operation:
//   ShowFrame      show this logical screen with its cursor, fitted into the display area; keep
//                  what a redraw needs (the frame's pixels stay readable until the next ShowFrame,
//                  but the program may draw into them meanwhile)
//   WaitEvents     deliver every pending event to the input; when none is pending, wait for one
//                  at most timeout_us
//   NowMicros      a monotonic clock
//   TimeOfDayMicros the wall clock, for seeding the random generator
//   FrameIntervalMicros the shortest time between two shown frames (a display refresh)
//   LongestIdleWaitMicros how long a wait may last when the program asked for no time: a host
//                  whose waits end at every input may wait without end (kNoIdleLimit)
//   PointingDevicePresent whether a mouse can be read at all
//   SetTitle       the window's title (the page's document title), UTF-8; a host that has no
//                  title ignores it
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host_keys.h"

// 0xAARRGGBB for every colour index.
using Palette = std::array<uint32_t, 256>;

// The side of the emulated mouse cursor, in cells.
inline constexpr int kCursorSize = 16;

// The emulated mouse cursor over a frame: a 16 x 16 shape whose top-left cell lies at the pointer
// less the hot spot. Each cell it covers becomes (old AND screen bit) XOR cursor bit, each bit
// widened to the colour mask; bit 15 of a mask word is the leftmost cell of its row.
struct CursorOverlay {
  bool visible = false;
  int x = 0;  // the pointer, in the screen's pixels
  int y = 0;
  int hot_x = 0;
  int hot_y = 0;
  uint8_t colour_mask = 0;
  std::array<uint16_t, kCursorSize> screen_mask{};
  std::array<uint16_t, kCursorSize> cursor_mask{};

  bool operator==(const CursorOverlay&) const = default;
};

// One logical screen as the emulated display shows it: 8-bit colour indices, row by row, and the
// mouse cursor that goes over them (never into them).
struct Frame {
  Frame() = default;
  Frame(int frame_width, int frame_height, const uint8_t* frame_pixels,
        const Palette* frame_palette, const CursorOverlay& frame_cursor = {}, int frame_pitch = 0)
      : width(frame_width),
        height(frame_height),
        pixels(frame_pixels),
        palette(frame_palette),
        cursor(frame_cursor),
        pitch(frame_pitch > 0 ? frame_pitch : frame_width) {}

  // Row y's first index.
  const uint8_t* Row(int y) const {
    return pixels + static_cast<ptrdiff_t>(y) * static_cast<ptrdiff_t>(pitch);
  }

  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;
  const Palette* palette = nullptr;
  CursorOverlay cursor;
  int pitch = 0;  // indices from one row to the next, at least the width
};

// What a host reports. Pointer positions are fractions of the display area (0 to 1 across the
// shown screen, outside that range while a button holds the pointer captured).
class HostInput {
 public:
  virtual ~HostInput() = default;
  virtual void KeyDown(Key key, Modifiers modifiers) = 0;
  virtual void TextTyped(char32_t character) = 0;
  virtual void PointerMoved(double x, double y) = 0;
  // The pointer on a pixel of the screen shown now: for a host that speaks in pixels (the tests').
  virtual void PointerAtPixel(int x, int y) = 0;
  virtual void ButtonChanged(MouseButton button, bool down) = 0;
  // The window was closed (exit code 0), or the host ends the run for a reason of its own.
  virtual void QuitRequested(int exit_code) = 0;
  // A file was dropped on the window: its path, UTF-8.
  virtual void FileDropped(const std::string& path) = 0;
  // What the emulated keyboard types for this key: the character code of its keystroke, 0 when
  // it gives none or an extended one. A host asks it to tell a key's own text from another's.
  virtual uint8_t KeyCharacter(Key key, Modifiers modifiers) = 0;
  // Whether the program is blocked until a key comes (ReadKey on an empty buffer): a host without
  // a keyboard at hand may then give a key for a tap.
  virtual bool KeyAwaited() const { return false; }
  // Whether a button change already given has yet to be read by the program (a press and its
  // release given together are read one at a time).
  virtual bool InputUnread() const { return false; }
};

class Host {
 public:
  static constexpr uint64_t kNoIdleLimit = UINT64_MAX;

  virtual ~Host() = default;
  virtual void ShowFrame(const Frame& frame) = 0;
  virtual void WaitEvents(HostInput& input, uint64_t timeout_us) = 0;
  virtual uint64_t NowMicros() = 0;
  virtual uint64_t TimeOfDayMicros() = 0;
  virtual uint64_t FrameIntervalMicros() = 0;
  // 10 ms: the window hosts' waits end at most that late, so an idle program costs almost nothing.
  virtual uint64_t LongestIdleWaitMicros() { return 10'000; }
  virtual bool PointingDevicePresent() = 0;
  virtual void SetTitle(std::string_view title) = 0;
};
