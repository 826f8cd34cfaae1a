// The emulated PC as a whole: the host it runs on, the screen it shows (the text console or a
// graphics screen), and the input poll that every waiting operation goes through. A poll shows the
// next frame when one is due and something changed, hands host input to the keyboard and the mouse
// driver, and blocks briefly when nothing is new, so that busy-polling loops cost no CPU.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace machine {

// A graphics screen: 8-bit indices, rows `pitch` indices apart (the width, or a little more where
// rows that far apart would share the processor's cache sets); colour_mask is 15 for a 16-colour
// screen, 255 for 256 colours.
struct Screen {
  int width = 0;
  int height = 0;
  uint8_t colour_mask = 15;
  std::vector<uint8_t> pixels;
  const Palette* palette = nullptr;
  int pitch = 0;

  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y * pitch + x)]; }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * pitch + x)]; }
};

// What the poll needs from the devices around the machine: host input goes to them, they draw the
// text screen and the mouse cursor, and they end the run when the host asks to quit. The PC
// (pc.h) plugs the keyboard, the mouse driver and the console in.
class Devices : public HostInput {
 public:
  // The text screen's picture into text_width x text_height colour indices (see Start).
  virtual void RenderTextScreen(uint8_t* pixels, bool cursor_on) = 0;
  // The mouse cursor over a frame of this graphics screen.
  virtual CursorOverlay MouseCursor(const Screen& screen) = 0;
  // Ends the run with this exit code; does not return.
  [[noreturn]] virtual void EndRun(int exit_code) = 0;
};

// Starts a run on this host with these devices and a text screen of this size in pixels.
void Start(Host& host, Devices& devices, int text_width, int text_height);
// Ends the run; the host is no longer used.
void Stop();
// Whether a run is on: between Start and Stop.
bool Running();

// What the host says of the world: whether a mouse can be read, and the wall clock.
bool PointingDevicePresent();
uint64_t TimeOfDayMicros();
// The window's title (UTF-8), for the port's additions around the program.
void SetTitle(std::string_view title);

// What drawing reads and bumps on every call, kept at namespace scope so that the two accessors
// below are a load and an increment where they are called.
namespace detail {
extern constinit Screen* graphics_screen;
extern constinit uint64_t generation;
}  // namespace detail

// The graphics screen, or nullptr while the text console is shown.
inline Screen* GraphicsScreen() {
  return detail::graphics_screen;
}
Screen& OpenGraphicsScreen(int width, int height, uint8_t colour_mask, const Palette& palette);
void CloseGraphicsScreen();

// Size of what is shown now: the graphics screen, or the 640 x 400 text console.
int ShownWidth();
int ShownHeight();

// Tells the machine that what it shows has changed (drawing, console output, the cursor).
inline void Touch() {
  ++detail::generation;
}

// One input poll: used by KeyPressed, ReadKey, the mouse driver's read and between Delay's slices.
void Poll();
// The same, but never blocking: for a poll while input is known to wait. The poll after it does
// not block either, since the program has read input in between.
void PollWithoutWaiting();
// Polls until key_arrived says yes, the host told meanwhile that the program awaits a key.
void PollUntilKey(bool (*key_arrived)());
// Waits this long on the host's clock, polling so that input is kept and the window stays alive.
void Wait(uint64_t micros);
uint64_t NowMicros();

}  // namespace machine
