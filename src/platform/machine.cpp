// The emulated PC as a whole: which screen is shown, when a frame goes to the host, and the input
// poll through which host events reach the keyboard buffer and the mouse driver.
#include "platform/machine.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/palette.h"

namespace machine {
namespace {

// The text cursor's blink: on and off for this long each.
constexpr uint64_t kBlinkHalfPeriodMicros = 250'000;

// Rows a multiple of 512 bytes apart fall on a few sets of the L1 cache, so that a line down the
// screen keeps evicting its own rows (the 1024-pixel screen); 16 bytes more spread them out.
int RowPitch(int width) {
  constexpr int kCollidingRows = 512;
  constexpr int kSpread = 16;
  return width % kCollidingRows == 0 ? width + kSpread : width;
}

// Host input on its way to the devices, noting that something arrived and whether the host asked
// to quit.
class InputSink final : public HostInput {
 public:
  void KeyDown(Key key, Modifiers modifiers) override {
    devices->KeyDown(key, modifiers);
    received = true;
  }
  void TextTyped(char32_t character) override {
    devices->TextTyped(character);
    received = true;
  }
  void PointerMoved(double x, double y) override {
    devices->PointerMoved(x, y);
    received = true;
  }
  void PointerAtPixel(int x, int y) override {
    devices->PointerAtPixel(x, y);
    received = true;
  }
  void ButtonChanged(MouseButton button, bool down) override {
    devices->ButtonChanged(button, down);
    received = true;
  }
  void QuitRequested(int exit_code) override {
    quit_exit_code = exit_code;
    received = true;
  }
  void FileDropped(const std::string& path) override {
    devices->FileDropped(path);
    received = true;
  }
  uint8_t KeyCharacter(Key key, Modifiers modifiers) override {
    return devices->KeyCharacter(key, modifiers);
  }
  bool KeyAwaited() const override { return key_awaited; }
  bool InputUnread() const override { return devices->InputUnread(); }

  Devices* devices = nullptr;
  bool key_awaited = false;
  bool received = false;
  std::optional<int> quit_exit_code;
};

struct State {
  Host* host = nullptr;
  int text_width = 0;
  int text_height = 0;
  std::optional<Screen> graphics;
  InputSink input;
  uint64_t generation_at_last_poll = 0;
  uint64_t shown_generation = 0;
  bool shown_cursor_on = false;
  uint64_t last_shown_us = 0;
  bool shown_once = false;
  // The console's picture, drawn at each shown frame of the text screen.
  std::vector<uint8_t> console_frame;
  // The pixels of the last shown frame, and those of a closed graphics screen that was the last
  // shown: a host may read a frame's pixels until the next one is shown.
  const uint8_t* shown_pixels = nullptr;
  std::vector<uint8_t> retired_pixels;
};

State& state() {
  static State instance;
  return instance;
}

void DropGraphicsScreen() {
  state().graphics.reset();
  detail::graphics_screen = nullptr;
}

bool TextCursorOn() {
  return (NowMicros() / kBlinkHalfPeriodMicros) % 2 == 0;
}

bool FrameChanged() {
  State& s = state();
  if (!s.shown_once || detail::generation != s.shown_generation) return true;
  return !s.graphics && TextCursorOn() != s.shown_cursor_on;
}

bool FrameDue() {
  State& s = state();
  return !s.shown_once || NowMicros() - s.last_shown_us >= s.host->FrameIntervalMicros();
}

// The frame of what is shown now. A graphics frame is the screen itself with the mouse cursor as
// an overlay, so showing it copies nothing.
Frame CurrentFrame() {
  State& s = state();
  if (s.graphics) {
    const Screen& screen = *s.graphics;
    return {screen.width,
            screen.height,
            screen.pixels.data(),
            screen.palette,
            s.input.devices->MouseCursor(screen),
            screen.pitch};
  }
  s.shown_cursor_on = TextCursorOn();
  s.console_frame.resize(static_cast<size_t>(s.text_width * s.text_height));
  s.input.devices->RenderTextScreen(s.console_frame.data(), s.shown_cursor_on);
  return {s.text_width, s.text_height, s.console_frame.data(), &kPalette16};
}

void ShowFrame() {
  State& s = state();
  const Frame frame = CurrentFrame();
  s.host->ShowFrame(frame);
  s.shown_pixels = frame.pixels;
  s.retired_pixels = {};
  s.shown_generation = detail::generation;
  s.last_shown_us = NowMicros();
  s.shown_once = true;
}

void ShowFrameIfDue() {
  if (FrameChanged() && FrameDue()) ShowFrame();
}

// How long an idle poll may block: until the next frame is due when one is waiting, until the
// text cursor blinks, and never longer than the host's idle wait (a poll that finds nothing new
// blocks, so an idle program costs almost nothing while input still wakes it at once).
uint64_t IdleWaitMicros() {
  State& s = state();
  uint64_t now = NowMicros();
  uint64_t wait = s.host->LongestIdleWaitMicros();
  if (FrameChanged()) {
    uint64_t due = s.last_shown_us + s.host->FrameIntervalMicros();
    wait = std::min(wait, due > now ? due - now : 0);
  } else if (!s.graphics) {
    uint64_t next_blink = (now / kBlinkHalfPeriodMicros + 1) * kBlinkHalfPeriodMicros;
    wait = std::min(wait, next_blink - now);
  }
  return wait;
}

// Keeps the graphics screen's pixels alive until the next frame is shown.
void RetireGraphicsScreen() {
  State& s = state();
  if (s.graphics && s.graphics->pixels.data() == s.shown_pixels) {
    s.retired_pixels = std::move(s.graphics->pixels);
  }
  DropGraphicsScreen();
}

void WaitForHost(uint64_t timeout_us) {
  State& s = state();
  s.host->WaitEvents(s.input, timeout_us);
  if (s.input.quit_exit_code) s.input.devices->EndRun(*s.input.quit_exit_code);
}

}  // namespace

constinit Screen* detail::graphics_screen = nullptr;
constinit uint64_t detail::generation = 1;

void Start(Host& host, Devices& devices, int text_width, int text_height) {
  State& s = state();
  s.host = &host;
  s.text_width = text_width;
  s.text_height = text_height;
  DropGraphicsScreen();
  s.input = InputSink{};
  s.input.devices = &devices;
  detail::generation = 1;
  s.generation_at_last_poll = 0;
  s.shown_generation = 0;
  s.shown_cursor_on = false;
  s.last_shown_us = 0;
  s.shown_once = false;
  s.shown_pixels = nullptr;
  s.retired_pixels = {};
}

void Stop() {
  State& s = state();
  DropGraphicsScreen();
  s.retired_pixels = {};
  s.shown_pixels = nullptr;
  s.host = nullptr;
}

bool Running() {
  return state().host != nullptr;
}

bool PointingDevicePresent() {
  return state().host->PointingDevicePresent();
}

uint64_t TimeOfDayMicros() {
  return state().host->TimeOfDayMicros();
}

void SetTitle(std::string_view title) {
  state().host->SetTitle(title);
}

Screen& OpenGraphicsScreen(int width, int height, uint8_t colour_mask, const Palette& palette) {
  State& s = state();
  RetireGraphicsScreen();
  const int pitch = RowPitch(width);
  Screen& screen = s.graphics.emplace(
      Screen{width, height, colour_mask, std::vector<uint8_t>(static_cast<size_t>(pitch * height)),
             &palette, pitch});
  detail::graphics_screen = &screen;
  Touch();
  return screen;
}

void CloseGraphicsScreen() {
  RetireGraphicsScreen();
  Touch();
}

int ShownWidth() {
  const State& s = state();
  return s.graphics ? s.graphics->width : s.text_width;
}

int ShownHeight() {
  const State& s = state();
  return s.graphics ? s.graphics->height : s.text_height;
}

void Poll() {
  State& s = state();
  ShowFrameIfDue();
  bool nothing_new = !s.input.received && detail::generation == s.generation_at_last_poll &&
                     !s.input.InputUnread();
  s.input.received = false;
  s.generation_at_last_poll = detail::generation;
  WaitForHost(nothing_new ? IdleWaitMicros() : 0);
}

void PollWithoutWaiting() {
  State& s = state();
  ShowFrameIfDue();
  s.generation_at_last_poll = detail::generation;
  WaitForHost(0);
  // Input waits to be read, so the next poll follows a read: it finds news and does not wait,
  // and a redraw that the read causes is shown before any idle wait.
  s.input.received = true;
}

void PollUntilKey(bool (*key_arrived)()) {
  State& s = state();
  s.input.key_awaited = true;
  do {
    Poll();
  } while (!key_arrived());
  s.input.key_awaited = false;
}

void Wait(uint64_t micros) {
  uint64_t end = NowMicros() + micros;
  for (uint64_t now = NowMicros(); now < end; now = NowMicros()) {
    ShowFrameIfDue();
    WaitForHost(std::min(end - now, IdleWaitMicros()));
  }
  ShowFrameIfDue();
}

uint64_t NowMicros() {
  return state().host->NowMicros();
}

}  // namespace machine
