// The SDL2 window, the host of the real program: one resizable window whose frames keep a sharp 4:3
// picture, keys and text turned into our keys, the pointer as a fraction of the shown area, the
// window's own keys (F11 and Alt+Enter for fullscreen, Ctrl+F5 for a screenshot), and the clocks.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/cursor_overlay.h"
#include "host/display_area.h"
#include "host/key_text_filter.h"
#include "host/png_writer.h"
#include "host/screenshot_name.h"
#include "host/sdl/sdl_host_keys.h"
#include "host/sdl/sdl_host_presenter_choice.h"
#include "host/utf8.h"

namespace {

constexpr char kTitle[] = "Vrchovar";
constexpr int kDefaultRefreshHz = 60;
// A button pressed this soon after the window gained focus is the click that focused it.
constexpr uint32_t kFocusClickMillis = 50;

// Passes input on and notes whether any reached the program.
class RecordingInput final : public HostInput {
 public:
  explicit RecordingInput(HostInput& input) : input_(input) {}
  void KeyDown(Key key, Modifiers modifiers) override { Note().KeyDown(key, modifiers); }
  void TextTyped(char32_t character) override { Note().TextTyped(character); }
  void PointerMoved(double x, double y) override { Note().PointerMoved(x, y); }
  void PointerAtPixel(int x, int y) override { Note().PointerAtPixel(x, y); }
  void ButtonChanged(MouseButton button, bool down) override { Note().ButtonChanged(button, down); }
  void QuitRequested(int exit_code) override { Note().QuitRequested(exit_code); }
  uint8_t KeyCharacter(Key key, Modifiers modifiers) override {
    return input_.KeyCharacter(key, modifiers);
  }
  bool delivered() const { return delivered_; }

 private:
  HostInput& Note() {
    delivered_ = true;
    return input_;
  }
  HostInput& input_;
  bool delivered_ = false;
};

std::optional<MouseButton> ButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

uint8_t ButtonBit(MouseButton button) {
  return static_cast<uint8_t>(1u << static_cast<int>(button));
}

constexpr std::array<MouseButton, 3> kButtons = {MouseButton::Left, MouseButton::Right,
                                                 MouseButton::Middle};

uint32_t SdlButtonMask(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return SDL_BUTTON_LMASK;
    case MouseButton::Right:
      return SDL_BUTTON_RMASK;
    case MouseButton::Middle:
      return SDL_BUTTON_MMASK;
  }
  return 0;
}

class SdlWindowHost final : public SdlHost {
 public:
  SdlWindowHost(SDL_Window* window, std::unique_ptr<sdl_host::Presenter> presenter)
      : window_(window), presenter_(std::move(presenter)) {}
  ~SdlWindowHost() override;

  void ShowFrame(const Frame& frame) override;
  bool WaitEvents(HostInput& input, uint64_t timeout_us) override;
  uint64_t NowMicros() override;
  uint64_t TimeOfDayMicros() override;
  uint64_t FrameIntervalMicros() override;
  bool PointingDevicePresent() override { return true; }

 private:
  void Handle(const SDL_Event& event, HostInput& input);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event, HostInput& input);
  void HandleText(const SDL_TextInputEvent& event, HostInput& input);
  void HandleButton(const SDL_MouseButtonEvent& event, HostInput& input);
  void ReportPointer(int x, int y, HostInput& input);
  void WatchHeldButtons();
  void FollowDesktopButtons(HostInput& input);
  void SetHeld(uint8_t held);
  bool IsFocusClick(uint32_t timestamp) const;
  void ToggleFullscreen();
  void WriteScreenshot();
  void Redraw();
  bool Minimised() const;

  SDL_Window* window_;
  std::unique_ptr<sdl_host::Presenter> presenter_;
  KeyTextFilter key_filter_;
  bool fullscreen_ = false;
  int windowed_width_ = 0;
  int windowed_height_ = 0;
  // Until the first focus change, the window counts as focused, so that a host without a window
  // manager (which may never report focus) still gets its clicks.
  bool focused_ = true;
  uint32_t focus_gained_ms_ = 0;
  bool focus_seen_ = false;
  uint8_t held_buttons_ = 0;
  uint8_t dropped_buttons_ = 0;
  // Held buttons whose release may go elsewhere: the window was minimised, hidden or lost the
  // focus while they were held. The desktop's button state is followed for them.
  uint8_t watched_buttons_ = 0;
  // Buttons released elsewhere that SDL still believes held: SDL drops their next press, so the
  // desktop's state stands in for SDL until SDL's own release arrives.
  uint8_t stale_buttons_ = 0;
};

SdlWindowHost::~SdlWindowHost() {
  if (held_buttons_ != 0) SDL_CaptureMouse(SDL_FALSE);
  presenter_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindowHost::ShowFrame(const Frame& frame) {
  presenter_->Keep(frame);
  if (!Minimised()) presenter_->Present();
}

bool SdlWindowHost::WaitEvents(HostInput& input, uint64_t timeout_us) {
  RecordingInput recording(input);
  SDL_Event event;
  // A wait takes the events that are there already at once; each call reads the display's
  // connection again, so an idle poll makes just this one.
  bool pending = false;
  if (timeout_us > 0) {
    const uint64_t timeout_ms = (timeout_us + 999) / 1000;
    pending =
        SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(timeout_ms, 1000))) != 0;
  } else {
    pending = SDL_PollEvent(&event) != 0;
  }
  while (pending) {
    Handle(event, recording);
    pending = SDL_PollEvent(&event) != 0;
  }
  if ((watched_buttons_ | stale_buttons_) != 0) FollowDesktopButtons(recording);
  key_filter_.EndOfBatch(recording);
  return recording.delivered();
}

uint64_t SdlWindowHost::NowMicros() {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(since_start).count());
}

uint64_t SdlWindowHost::TimeOfDayMicros() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count());
}

uint64_t SdlWindowHost::FrameIntervalMicros() {
  SDL_DisplayMode mode;
  int refresh_hz = kDefaultRefreshHz;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    refresh_hz = mode.refresh_rate;
  }
  return 1'000'000 / static_cast<uint64_t>(refresh_hz);
}

void SdlWindowHost::Handle(const SDL_Event& event, HostInput& input) {
  switch (event.type) {
    case SDL_QUIT:
      input.QuitRequested(0);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          event.window.event == SDL_WINDOWEVENT_HIDDEN ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        WatchHeldButtons();
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, input);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text, input);
      break;
    case SDL_MOUSEMOTION:
      ReportPointer(event.motion.x, event.motion.y, input);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button, input);
      break;
    case SDL_RENDER_DEVICE_RESET:
      presenter_->ForgetTextures();
      Redraw();
      break;
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      break;
    default:
      break;
  }
}

void SdlWindowHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      Redraw();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      focus_seen_ = true;
      focus_gained_ms_ = event.timestamp;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    default:
      break;
  }
}

void SdlWindowHost::HandleKeyDown(const SDL_KeyboardEvent& event, HostInput& input) {
  const std::optional<Key> key = sdl_host::KeyFromSdl(event.keysym);
  if (!key) {
    key_filter_.OtherKeyDown(input);
    return;
  }
  const Modifiers modifiers = sdl_host::ModifiersFromSdl(event.keysym.mod);
  const bool enter = *key == Key::Enter || *key == Key::KeypadEnter;
  if (*key == Key::F11 || (enter && modifiers.alt)) {
    if (!event.repeat) ToggleFullscreen();
    key_filter_.KeyTakenByHost(input);
    return;
  }
  if (*key == Key::F5 && modifiers.ctrl && !modifiers.alt) {
    if (!event.repeat) WriteScreenshot();
    key_filter_.KeyTakenByHost(input);
    return;
  }
  key_filter_.KeyDown(input, *key, modifiers, sdl_host::OnlyRightAlt(event.keysym.mod),
                      sdl_host::LayoutCharacter(event.keysym));
}

void SdlWindowHost::HandleText(const SDL_TextInputEvent& event, HostInput& input) {
  for (char32_t character : DecodeUtf8(event.text)) key_filter_.Text(input, character);
}

void SdlWindowHost::HandleButton(const SDL_MouseButtonEvent& event, HostInput& input) {
  const std::optional<MouseButton> button = ButtonFromSdl(event.button);
  if (!button) return;
  const uint8_t bit = ButtonBit(*button);
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  if (down && IsFocusClick(event.timestamp)) {
    dropped_buttons_ |= bit;
    return;
  }
  if (!down && (dropped_buttons_ & bit) != 0) {
    dropped_buttons_ &= static_cast<uint8_t>(~bit);
    return;
  }
  if (!down) watched_buttons_ &= static_cast<uint8_t>(~bit);
  if (!down && (stale_buttons_ & bit) != 0) {
    // SDL's own release of a button it believed held: from now on SDL reports it again.
    stale_buttons_ &= static_cast<uint8_t>(~bit);
    if ((held_buttons_ & bit) == 0) return;
  }
  SetHeld(down ? (held_buttons_ | bit) : (held_buttons_ & static_cast<uint8_t>(~bit)));
  ReportPointer(event.x, event.y, input);
  input.ButtonChanged(*button, down);
}

// While a button is held, the pointer is followed outside the window too.
void SdlWindowHost::SetHeld(uint8_t held) {
  const bool was_held = held_buttons_ != 0;
  held_buttons_ = held;
  if (was_held != (held_buttons_ != 0)) SDL_CaptureMouse(held_buttons_ != 0 ? SDL_TRUE : SDL_FALSE);
}

void SdlWindowHost::WatchHeldButtons() {
  watched_buttons_ |= held_buttons_;
}

// The desktop's state for the watched and stale buttons: a watched button found up was released
// elsewhere; a stale button's press, which SDL does not report, counts while the window has the
// focus.
void SdlWindowHost::FollowDesktopButtons(HostInput& input) {
  const uint32_t desktop = SDL_GetGlobalMouseState(nullptr, nullptr);
  for (MouseButton button : kButtons) {
    const uint8_t bit = ButtonBit(button);
    const bool down = (desktop & SdlButtonMask(button)) != 0;
    const bool held = (held_buttons_ & bit) != 0;
    if ((watched_buttons_ & bit) != 0 && !down) {
      watched_buttons_ &= static_cast<uint8_t>(~bit);
      stale_buttons_ |= bit;
    }
    if ((stale_buttons_ & bit) == 0 || down == held || (down && !focused_)) continue;
    SetHeld(down ? (held_buttons_ | bit) : (held_buttons_ & static_cast<uint8_t>(~bit)));
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    ReportPointer(x, y, input);
    input.ButtonChanged(button, down);
  }
}

// The click that only brings the window to the front: it comes while the window is not focused,
// or just after it gained focus.
bool SdlWindowHost::IsFocusClick(uint32_t timestamp) const {
  if (!focused_) return true;
  return focus_seen_ && timestamp - focus_gained_ms_ < kFocusClickMillis;
}

void SdlWindowHost::ReportPointer(int x, int y, HostInput& input) {
  int window_width = 0;
  int window_height = 0;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  const display_area::Size output = presenter_->OutputSize();
  const display_area::Rect area = display_area::Fit(output.width, output.height);
  input.PointerMoved(display_area::Fraction(x, window_width, output.width, area.x, area.width),
                     display_area::Fraction(y, window_height, output.height, area.y, area.height));
}

void SdlWindowHost::ToggleFullscreen() {
  if (fullscreen_) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
  } else {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  fullscreen_ = !fullscreen_;
  Redraw();
}

void SdlWindowHost::WriteScreenshot() {
  if (!presenter_->HasFrame()) return;
  const std::string path = NextScreenshotPath(".").filename().string();
  const Frame kept = presenter_->KeptFrame();
  const std::vector<uint8_t> shown = ShownPixels(kept);
  if (!WritePalettedPng(path, Frame(kept.width, kept.height, shown.data(), kept.palette))) {
    std::fprintf(stderr, "vrchovar: cannot write %s\n", path.c_str());
  }
}

void SdlWindowHost::Redraw() {
  if (!Minimised()) presenter_->PresentAll();
}

bool SdlWindowHost::Minimised() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// The first window size: the largest multiple of 640 x 480 that fits the usable desktop.
display_area::Size InitialWindowSize() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return display_area::FirstWindowSize(0, 0);
  return display_area::FirstWindowSize(usable.w, usable.h);
}

// An editor, not a game: the desktop compositor stays on, the screensaver may run, and frames
// are presented without waiting for the display.
void SetHints() {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Each texture sets its own scaling; textures made without one stay sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

// SDL falls back to its invisible video drivers when no display answers; a window nobody can see
// is no window, unless those drivers were asked for by name.
bool HasDisplay() {
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && std::string_view(requested).find(driver) != std::string_view::npos;
}

bool FirstRendererUsesOpenGl() {
  SDL_RendererInfo info;
  if (SDL_GetNumRenderDrivers() < 1 || SDL_GetRenderDriverInfo(0, &info) != 0) return false;
  return std::string_view(info.name).starts_with("opengl");
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (!HasDisplay()) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY names one that answers)";
    SDL_Quit();
    return nullptr;
  }
  const display_area::Size size = InitialWindowSize();
  // Hidden until the presenter is ready, and made for the renderer that SDL will try first, so
  // that making the renderer never remakes the window: a remade window flashes, and X may still
  // address the one it replaced.
  const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  SDL_Window* window = nullptr;
  if (FirstRendererUsesOpenGl()) {
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, flags | SDL_WINDOW_OPENGL);
  }
  if (!window) {
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, flags);
  }
  if (!window) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<sdl_host::Presenter> presenter = sdl_host::OpenPresenter(window, error);
  if (!presenter) {
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_ShowWindow(window);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EnableScreenSaver();
  SDL_StartTextInput();
  return std::make_unique<SdlWindowHost>(window, std::move(presenter));
}
