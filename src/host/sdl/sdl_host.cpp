// The SDL2 window, the host of the real program: one resizable window whose frames keep a sharp 4:3
// picture, keys and text turned into our keys, the pointer as a fraction of the shown area, the
// window's own keys (F11 and Alt+Enter for fullscreen, Ctrl+F5 for a screenshot), files dropped
// on the window, and the clocks.
#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/frame/cursor_overlay.h"
#include "host/frame/display_area.h"
#include "host/frame/png_writer.h"
#include "host/input/key_text_filter.h"
#include "host/input/pointer_buttons.h"
#include "host/input/utf8.h"
#include "host/sdl/sdl_host_display_loss.h"
#include "host/sdl/sdl_host_end_signals.h"
#include "host/sdl/sdl_host_event_wait.h"
#include "host/sdl/sdl_host_first_fit.h"
#include "host/sdl/sdl_host_keys.h"
#include "host/sdl/sdl_host_presenter_choice.h"
#include "host/sdl/sdl_host_session_end.h"
#include "host/sdl/sdl_library.h"
#include "host/sdl/window_icon.h"
#include "host/system/clocks.h"
#include "host/system/screenshot_name.h"

namespace {

constexpr char kTitle[] = "Vrchovar";
constexpr int kDefaultRefreshHz = 60;
// How long the title names a screenshot just written.
constexpr uint32_t kScreenshotNoteMs = 2000;
constexpr int kScreenshotAttempts = 10;

// Buttons beyond these three give nullopt, and HandleButton ignores them.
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

// The desktop's held buttons as a set of PointerButtons::Bit values.
uint8_t DesktopButtons() {
  // Asks the desktop itself: SDL_GetMouseState knows only what the window's events told it, and so
  // would miss a release elsewhere.
  const uint32_t desktop = SDL_GetGlobalMouseState(nullptr, nullptr);
  uint8_t buttons = 0;
  if ((desktop & SDL_BUTTON_LMASK) != 0) buttons |= PointerButtons::Bit(MouseButton::Left);
  if ((desktop & SDL_BUTTON_RMASK) != 0) buttons |= PointerButtons::Bit(MouseButton::Right);
  if ((desktop & SDL_BUTTON_MMASK) != 0) buttons |= PointerButtons::Bit(MouseButton::Middle);
  return buttons;
}

class SdlHost final : public Host {
 public:
  SdlHost(SDL_Window* window, std::unique_ptr<sdl_host::Presenter> presenter,
          const sdl_host::FirstWindowFit& first_fit)
      : window_(window),
        presenter_(std::move(presenter)),
        event_wait_(window),
        first_fit_(first_fit) {}
  ~SdlHost() override;

  void ShowFrame(const Frame& frame) override;
  void WaitEvents(HostInput& input, uint64_t timeout_us) override;
  uint64_t NowMicros() override;
  uint64_t TimeOfDayMicros() override;
  uint64_t FrameIntervalMicros() override;
  bool PointingDevicePresent() override { return true; }
  void SetTitle(std::string_view title) override;

 private:
  class ButtonOutput;

  void Handle(const SDL_Event& event, HostInput& input);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event, HostInput& input);
  void HandleText(const SDL_TextInputEvent& event, HostInput& input);
  void HandleButton(const SDL_MouseButtonEvent& event, HostInput& input);
  void ReportPointer(int x, int y, HostInput& input);
  void ToggleFullscreen();
  void WriteScreenshot();
  void EndScreenshotNoteWhenDue();
  void Redraw();
  bool Minimised() const;

  SDL_Window* window_;
  std::unique_ptr<sdl_host::Presenter> presenter_;
  sdl_host::EventWait event_wait_;
  // Until the first window has its place inside the desktop.
  std::optional<sdl_host::FirstWindowFit> first_fit_;
  KeyTextFilter key_filter_;
  bool fullscreen_ = false;
  int windowed_width_ = 0;
  int windowed_height_ = 0;
  PointerButtons buttons_;
  // The program's title, shown whenever no screenshot is named in its place.
  std::string title_ = kTitle;
  // While the title names the last screenshot: the SDL tick when it shows title_ again.
  std::optional<uint32_t> screenshot_note_until_;
};

// Carries the button bookkeeping's answers to the program and to SDL.
class SdlHost::ButtonOutput final : public PointerButtonsOutput {
 public:
  // Holds references only and is made anew on the stack for each use, so the bookkeeping must not
  // keep it after a call.
  ButtonOutput(SdlHost& host, HostInput& input) : host_(host), input_(input) {}
  void PointerAt(int x, int y) override { host_.ReportPointer(x, y, input_); }
  void PointerNow() override {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    host_.ReportPointer(x, y, input_);
  }
  void ButtonChanged(MouseButton button, bool down) override { input_.ButtonChanged(button, down); }
  void FollowPointerOutside(bool follow) override {
    SDL_CaptureMouse(follow ? SDL_TRUE : SDL_FALSE);
  }

 private:
  SdlHost& host_;
  HostInput& input_;
};

SdlHost::~SdlHost() {
  if (buttons_.AnyHeld()) SDL_CaptureMouse(SDL_FALSE);
  // Reset by hand because members are destroyed only after this body, when the window that the
  // presenter draws in and SDL would already be gone.
  presenter_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::ShowFrame(const Frame& frame) {
  // Kept even while minimised, so that the redraw on restoring the window, or a screenshot, has
  // the newest frame.
  presenter_->Keep(frame);
  if (!Minimised()) presenter_->Present();
}

void SdlHost::WaitEvents(HostInput& input, uint64_t timeout_us) {
  SDL_Event event;
  // A wait takes the events that are there already at once; each call reads the display's
  // connection again, so an idle poll makes just this one.
  if (const std::optional<uint32_t> due_ms = buttons_.MillisUntilDue(SDL_GetTicks())) {
    timeout_us = std::min<uint64_t>(timeout_us, uint64_t{*due_ms} * 1000);
  }
  if (screenshot_note_until_) {
    const uint32_t now = SDL_GetTicks();
    const uint32_t left = *screenshot_note_until_ > now ? *screenshot_note_until_ - now : 0;
    timeout_us = std::min<uint64_t>(timeout_us, uint64_t{left} * 1000);
  }
  if (timeout_us > 0) {
    const uint64_t timeout_ms = (timeout_us + 999) / 1000;
    event_wait_.Wait(static_cast<int>(std::min<uint64_t>(timeout_ms, 1000)));
  }
  while (SDL_PollEvent(&event) != 0) Handle(event, input);
  if (first_fit_ && first_fit_->TryFit(window_)) first_fit_.reset();
  ButtonOutput output(*this, input);
  if (buttons_.FollowsDesktop()) buttons_.FollowDesktop(output, DesktopButtons());
  buttons_.EndOfBatch(output, SDL_GetTicks());
  key_filter_.EndOfBatch(input);
  EndScreenshotNoteWhenDue();
  if (sdl_host::EndSignalled()) input.QuitRequested(0);
}

uint64_t SdlHost::NowMicros() {
  return clocks::MonotonicMicros();
}

uint64_t SdlHost::TimeOfDayMicros() {
  return clocks::WallClockMicros();
}

uint64_t SdlHost::FrameIntervalMicros() {
  SDL_DisplayMode mode;
  int refresh_hz = kDefaultRefreshHz;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL gives a refresh rate of 0 when it does not know it. The default then stands, which also
  // keeps the division below from dividing by zero: 60 Hz gives 16,666 us, 144 Hz gives 6,944.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    refresh_hz = mode.refresh_rate;
  }
  return 1'000'000 / static_cast<uint64_t>(refresh_hz);
}

void SdlHost::Handle(const SDL_Event& event, HostInput& input) {
  sdl_host::NoteDisplayEvent(event);
  switch (event.type) {
    case SDL_QUIT:
      input.QuitRequested(0);
      break;
    case SDL_DROPFILE:
      input.FileDropped(event.drop.file);
      SDL_free(event.drop.file);
      break;
    case SDL_DROPTEXT:  // text dragged from another program is no file
      SDL_free(event.drop.file);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, input);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text, input);
      break;
    case SDL_MOUSEMOTION: {
      ButtonOutput output(*this, input);
      buttons_.Moved(output, event.motion.x, event.motion.y, event.motion.timestamp);
      break;
    }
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

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      // The program sends no new frame for these events, so the kept one is presented again.
      Redraw();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      buttons_.FocusGained(event.timestamp);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      buttons_.FocusLost();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      buttons_.Hidden();
      break;
    default:
      break;
  }
}

// Sorts a key into one of three: unknown to us, taken by the window, or meant for the program.
// Each way out tells the key filter, which also gets the text that SDL reports as separate events.
void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& event, HostInput& input) {
  const std::optional<Key> key = sdl_host::KeyFromSdl(event.keysym);
  if (!key) {
    key_filter_.OtherKeyDown(input);
    return;
  }
  const Modifiers modifiers = sdl_host::ModifiersFromSdl(event.keysym.mod);
  const bool enter = *key == Key::Enter || *key == Key::KeypadEnter;
  if (*key == Key::F11 || (enter && modifiers.alt)) {
    // A held key repeats, and each repeat would flip the mode again. Repeats are still taken here,
    // so the program never sees them.
    if (!event.repeat) ToggleFullscreen();
    key_filter_.KeyTakenByHost(input);
    return;
  }
  // With Alt held as well, or without Ctrl, F5 goes on to the program. Shift makes no difference.
  if (*key == Key::F5 && modifiers.ctrl && !modifiers.alt) {
    if (!event.repeat) WriteScreenshot();
    key_filter_.KeyTakenByHost(input);
    return;
  }
  key_filter_.KeyDown(input, *key, modifiers, sdl_host::OnlyRightAlt(event.keysym.mod),
                      sdl_host::LayoutCharacter(event.keysym));
}

void SdlHost::HandleText(const SDL_TextInputEvent& event, HostInput& input) {
  // One text event can carry several characters, as from an input method; they are passed on one
  // by one in their order.
  for (char32_t character : DecodeUtf8(event.text)) key_filter_.Text(input, character);
}

void SdlHost::HandleButton(const SDL_MouseButtonEvent& event, HostInput& input) {
  const std::optional<MouseButton> button = ButtonFromSdl(event.button);
  if (!button) return;
  ButtonOutput output(*this, input);
  // The position goes with the button, so that the pointer can be put where the click happened
  // before the program hears of it.
  buttons_.Button(output, *button, event.type == SDL_MOUSEBUTTONDOWN, event.x, event.y,
                  event.timestamp);
}

void SdlHost::ReportPointer(int x, int y, HostInput& input) {
  int window_width = 0;
  int window_height = 0;
  // Mouse positions are in window units but the shown area is in output pixels. On a high-density
  // display a window 800 units wide can have 1,600 pixels, so both sizes are needed to relate the
  // two.
  SDL_GetWindowSize(window_, &window_width, &window_height);
  const display_area::Size output = presenter_->OutputSize();
  const display_area::Rect area = presenter_->Area();
  input.PointerMoved(display_area::Fraction(x, window_width, output.width, area.x, area.width),
                     display_area::Fraction(y, window_height, output.height, area.y, area.height));
}

void SdlHost::ToggleFullscreen() {
  if (fullscreen_) {
    SDL_SetWindowFullscreen(window_, 0);
    // Set after leaving fullscreen, so that it applies to the ordinary window.
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
  } else {
    // Read before the switch; afterwards the window would report the fullscreen size.
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    // The desktop kind of fullscreen covers the screen without changing the display's mode.
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  fullscreen_ = !fullscreen_;
  Redraw();
}

void SdlHost::WriteScreenshot() {
  if (!presenter_->HasFrame()) return;
  const Frame kept = presenter_->KeptFrame();
  const std::vector<uint8_t> shown = ShownPixels(kept);
  const Frame picture(kept.width, kept.height, shown.data(), kept.palette);
  // A name taken since it was found free (another run's screenshot) gives way to the next one.
  std::string path;
  int error = EEXIST;
  for (int attempt = 0; attempt < kScreenshotAttempts && error == EEXIST; ++attempt) {
    path = NextScreenshotPath(".").filename().string();
    error = WriteNewPalettedPng(path, picture);
  }
  if (error != 0) {
    std::fprintf(stderr, "vrchovar: cannot write %s: %s\n", path.c_str(), std::strerror(error));
    return;
  }
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + path).c_str());
  screenshot_note_until_ = SDL_GetTicks() + kScreenshotNoteMs;
}

void SdlHost::EndScreenshotNoteWhenDue() {
  if (!screenshot_note_until_ || SDL_GetTicks() < *screenshot_note_until_) return;
  SDL_SetWindowTitle(window_, title_.c_str());
  screenshot_note_until_.reset();
}

void SdlHost::SetTitle(std::string_view title) {
  title_ = title;
  if (!screenshot_note_until_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlHost::Redraw() {
  // Skipping is harmless to the picture: the restored and shown events call this again once the
  // window can be seen.
  if (!Minimised()) presenter_->PresentAll();
}

bool SdlHost::Minimised() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// The usable desktop of the first display; empty when SDL cannot tell.
SDL_Rect UsableDesktop() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
  return usable;
}

// The window's icon, from the program's own picture; the window keeps a copy of it.
void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(kWindowIconPixels), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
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
  // The end signals are ours (sdl_host_end_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// SDL falls back to its invisible video drivers when no display answers; a window nobody can see
// is no window, unless those drivers were asked for by name.
bool HasDisplay() {
  // Call only after SDL's video has started: before that SDL returns null, from which no string
  // can be made.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // The variable may hold a list, so the driver's name is looked for anywhere in it: "x11,dummy"
  // allows dummy.
  return requested != nullptr && std::string_view(requested).find(driver) != std::string_view::npos;
}

bool FirstRendererUsesOpenGl() {
  SDL_RendererInfo info;
  // Entry 0 is the driver SDL tries first when none is asked for. The prefix covers OpenGL ES too,
  // as in "opengles2".
  if (SDL_GetNumRenderDrivers() < 1 || SDL_GetRenderDriverInfo(0, &info) != 0) return false;
  return std::string_view(info.name).starts_with("opengl");
}

bool HasVideoDriver(std::string_view name) {
  // Lists the drivers built into SDL, whether or not they would work on this desktop.
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (name == SDL_GetVideoDriver(i)) return true;
  }
  return false;
}

// On a desktop of X11 or Wayland: false when neither names a display; with only one named, SDL
// tries that one alone, so that the other's library prints no complaints of its own.
bool PickDesktopDriver() {
  // A driver chosen by the user stands, and is left for SDL_Init to judge.
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;
  // An SDL with neither driver, as on Windows, does not depend on the two display variables.
  if (!HasVideoDriver("x11") && !HasVideoDriver("wayland")) return true;
  const bool x11 = SDL_getenv("DISPLAY") != nullptr;
  const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  // With both named there is no hint and SDL chooses; with neither, the result is false and SDL is
  // not started.
  if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  return x11 || wayland;
}

}  // namespace

std::unique_ptr<Host> OpenSdlHost(std::string& error) {
  if (!sdl_library::Load(error)) {
    error = "cannot load SDL: " + error;
    return nullptr;
  }
  if (!PickDesktopDriver()) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display answers (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (!HasDisplay()) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY names one that answers)";
    SDL_Quit();
    return nullptr;
  }
  const SDL_Rect usable = UsableDesktop();
  const display_area::Size size = display_area::FirstWindowSize(usable.w, usable.h);
  // Hidden until the presenter is ready, and made for the renderer that SDL will try first, so
  // that making the renderer never remakes the window: a remade window flashes, and X may still
  // address the one it replaced.
  const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  SDL_Window* window = nullptr;
  if (sdl_host::RendererWorthTrying() && FirstRendererUsesOpenGl()) {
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
  const display_area::Size minimum = display_area::MinimumWindowSize(usable.w, usable.h);
  SDL_SetWindowMinimumSize(window, minimum.width, minimum.height);
  SetWindowIcon(window);
  sdl_host::WatchSessionEnd(window);
  sdl_host::WatchDisplayLoss(window);
  SDL_ShowWindow(window);
  const sdl_host::FirstWindowFit first_fit(usable, minimum);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EnableScreenSaver();
  SDL_StartTextInput();
  return std::make_unique<SdlHost>(window, std::move(presenter), first_fit);
}
