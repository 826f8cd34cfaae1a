// The emulated PC as a whole: which screen is shown, when a frame goes to the host, and the input
// poll through which host events reach the keyboard buffer and the mouse driver.
#include "platform/machine.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/console.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "platform/palette.h"
#include "platform/runtime.h"

namespace machine {
namespace {

// A poll that finds nothing new blocks at most this long, so an idle program costs almost nothing
// while input still wakes it at once.
constexpr uint64_t kIdleWaitMicros = 10'000;
// The text cursor's blink: on and off for this long each.
constexpr uint64_t kBlinkHalfPeriodMicros = 250'000;

class InputSink final : public HostInput {
 public:
  void KeyDown(Key key, Modifiers modifiers) override {
    if (std::optional<Keystroke> keystroke = keyboard::TranslateKey(key, modifiers)) {
      keyboard::Push(*keystroke);
    }
    received = true;
  }
  void TextTyped(char32_t character) override {
    if (std::optional<Keystroke> keystroke = keyboard::TranslateText(character)) {
      keyboard::Push(*keystroke);
    }
    received = true;
  }
  void PointerMoved(double x, double y) override {
    mousedrv::SetPointer(x, y);
    received = true;
  }
  void ButtonChanged(MouseButton button, bool down) override {
    mousedrv::SetButton(button, down);
    received = true;
  }
  void QuitRequested() override {
    quit = true;
    received = true;
  }

  bool received = false;
  bool quit = false;
};

struct State {
  Host* host = nullptr;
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
    return {screen.width, screen.height, screen.pixels.data(), screen.palette,
            mousedrv::Cursor(screen.width, screen.height, screen.colour_mask)};
  }
  s.shown_cursor_on = TextCursorOn();
  s.console_frame.resize(static_cast<size_t>(console::kPixelWidth * console::kPixelHeight));
  console::Render(s.console_frame.data(), s.shown_cursor_on);
  return {console::kPixelWidth, console::kPixelHeight, s.console_frame.data(), &kPalette16};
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
// text cursor blinks, and never longer than the idle wait.
uint64_t IdleWaitMicros() {
  State& s = state();
  uint64_t now = NowMicros();
  uint64_t wait = kIdleWaitMicros;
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
  if (s.input.quit) Halt(0);
}

}  // namespace

constinit Screen* detail::graphics_screen = nullptr;
constinit uint64_t detail::generation = 1;

void Start(Host& host) {
  State& s = state();
  s.host = &host;
  DropGraphicsScreen();
  s.input = InputSink{};
  detail::generation = 1;
  s.generation_at_last_poll = 0;
  s.shown_generation = 0;
  s.shown_cursor_on = false;
  s.last_shown_us = 0;
  s.shown_once = false;
  s.shown_pixels = nullptr;
  s.retired_pixels = {};
  keyboard::Reset();
  crt::Reset();
  console::Reset();
  mousedrv::Reset();
  dos::Reset();
  runtime::Reset();
  ResetGraph();
}

void Stop() {
  State& s = state();
  DropGraphicsScreen();
  s.retired_pixels = {};
  s.shown_pixels = nullptr;
  s.host = nullptr;
}

Host& CurrentHost() {
  return *state().host;
}

Screen& OpenGraphicsScreen(int width, int height, uint8_t colour_mask, const Palette& palette) {
  State& s = state();
  RetireGraphicsScreen();
  Screen& screen =
      s.graphics.emplace(width, height, colour_mask,
                         std::vector<uint8_t>(static_cast<size_t>(width * height)), &palette);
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
  return s.graphics ? s.graphics->width : console::kPixelWidth;
}

int ShownHeight() {
  const State& s = state();
  return s.graphics ? s.graphics->height : console::kPixelHeight;
}

void Poll() {
  State& s = state();
  ShowFrameIfDue();
  bool nothing_new = !s.input.received && detail::generation == s.generation_at_last_poll;
  s.input.received = false;
  s.generation_at_last_poll = detail::generation;
  WaitForHost(nothing_new ? IdleWaitMicros() : 0);
}

void PollWithoutWaiting() {
  State& s = state();
  ShowFrameIfDue();
  s.input.received = false;
  s.generation_at_last_poll = detail::generation;
  WaitForHost(0);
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
