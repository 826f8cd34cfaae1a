// The browser host over emscripten's HTML5 API. The page's event handlers run while the program
// waits; they note what happened in a queue (acting at once only where the browser asks for it:
// fullscreen needs the key's own handler) and wake the wait, which hands the queue to the program.
#include "host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/frame/cursor_overlay.h"
#include "host/frame/display_area.h"
#include "host/frame/frame_copy.h"
#include "host/frame/upright_text_area.h"
#include "host/input/key_text_filter.h"
#include "host/input/touch_gestures.h"
#include "host/system/clocks.h"
#include "host/web/web_host_keys.h"
#include "host/web/web_page.h"
#include "host/web/web_touch.h"

namespace {

// Browsers deliver pointer moves once per display frame (16.7 ms at 60 Hz), a little early or
// late; a shorter frame interval lets every move be shown in the display frame it came in.
constexpr uint64_t kFrameIntervalMicros = 12'000;
// A program that never waits still lets the page paint and handle events this often.
constexpr uint64_t kLongestRunMicros = 16'000;
// Files made by the program can be read back: the browser's file system starts with no
// permissions at all.
constexpr mode_t kFileCreationMask = 022;

// One thing the page reported, kept until the program next asks for input.
struct PageEvent {
  enum class Kind { kKey, kOtherKey, kTakenKey, kPointer, kButton, kTouch };
  Kind kind = Kind::kOtherKey;
  Key key = Key::Escape;
  Modifiers modifiers;
  bool right_alt = false;
  char32_t layout_character = 0;
  char32_t text = 0;
  double x = 0;
  double y = 0;
  MouseButton button = MouseButton::Left;
  bool down = false;
  web_touch::Phase touch_phase = web_touch::Phase::kDown;
  int touch_id = 0;
  TouchPlace touch_place;
  uint64_t time_ms = 0;
};

// Touch gestures' reports, as the program's mouse and keyboard take them.
class TouchToProgram final : public TouchOutput {
 public:
  TouchToProgram(HostInput& input, KeyTextFilter& key_filter)
      : input_(input), key_filter_(key_filter) {}
  void PointerAt(double fraction_x, double fraction_y) override {
    input_.PointerMoved(fraction_x, fraction_y);
  }
  void LeftButton(bool down) override { input_.ButtonChanged(MouseButton::Left, down); }
  void AnyKey() override {
    key_filter_.KeyDown(input_, Key::Space, {}, false, U' ');
    key_filter_.Text(input_, U' ');
  }
  bool KeyAwaited() override { return input_.KeyAwaited(); }
  bool ButtonChangeUnread() override { return input_.InputUnread(); }

 private:
  HostInput& input_;
  KeyTextFilter& key_filter_;
};

constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

// The button's bit in a mouse event's `buttons`.
unsigned short ButtonsBit(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return 1;
    case MouseButton::Right:
      return 2;
    case MouseButton::Middle:
      return 4;
  }
  return 0;
}

std::optional<MouseButton> ButtonFromBrowser(unsigned short button) {
  switch (button) {
    case 0:
      return MouseButton::Left;
    case 1:
      return MouseButton::Middle;
    case 2:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

// A wait in the page's whole milliseconds, at least as long as asked (but never above a minute).
int WholeMillis(uint64_t micros) {
  return static_cast<int>(std::min<uint64_t>((micros + 999) / 1000, 60'000));
}

// 0xAARRGGBB colours as the bytes R, G, B, A in memory, opaque.
Palette RgbaPalette(const Palette& palette) {
  Palette rgba;
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint32_t colour = palette[i];
    rgba[i] =
        0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
  }
  return rgba;
}

class WebPageHost final : public WebHost {
 public:
  WebPageHost();
  ~WebPageHost() override;

  void ShowFrame(const Frame& frame) override;
  void WaitEvents(HostInput& input, uint64_t timeout_us) override;
  uint64_t NowMicros() override;
  uint64_t TimeOfDayMicros() override;
  uint64_t FrameIntervalMicros() override { return kFrameIntervalMicros; }
  // Every event of the page ends a wait: the program sleeps until it comes or its own time is up.
  uint64_t LongestIdleWaitMicros() override { return kNoIdleLimit; }
  bool PointingDevicePresent() override { return true; }
  void SetTitle(std::string_view title) override { web_page::SetDocumentTitle(std::string(title)); }

 private:
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* host);
  static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* host);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* host);
  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* host);
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* host);
  static EM_BOOL OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent*, void* host);
  static void OnTouch(void* host, web_touch::Phase phase, int id, double css_x, double css_y);

  bool KeyDown(const EmscriptenKeyboardEvent& event);
  bool Mouse(int type, const EmscriptenMouseEvent& event);
  void ReleaseButtonsUpIn(unsigned short buttons, const PageEvent& where);
  PageEvent PointerAt(double css_x, double css_y) const;
  void DeliverTouch(const PageEvent& event, HostInput& input);
  void Queue(PageEvent event);
  void Deliver(const PageEvent& event, HostInput& input);
  void Layout();
  void Suspend(int timeout_ms);

  std::vector<PageEvent> queue_;
  KeyTextFilter key_filter_;
  TouchGestures touch_gestures_;
  bool left_alt_held_ = false;
  bool right_alt_held_ = false;
  // The buttons held as the program was told (ButtonsBit values).
  unsigned short held_buttons_ = 0;
  PageEvent last_pointer_;
  // The frame in the canvas now: its indices, to find the rows that change, and as RGBA.
  FrameCopy kept_;
  std::vector<uint32_t> rgba_;
  int frame_width_ = 0;
  int frame_height_ = 0;
  web_page::AreaSize area_size_;
  display_area::Rect area_;
  int output_width_ = 0;
  int output_height_ = 0;
  uint64_t last_suspended_us_ = 0;
};

WebPageHost::WebPageHost() {
  umask(kFileCreationMask);
  const char* canvas = web_page::kCanvasSelector;
  const char* area = web_page::kAreaSelector;
  emscripten_set_keydown_callback(canvas, this, true, OnKeyDown);
  emscripten_set_keyup_callback(canvas, this, true, OnKeyUp);
  emscripten_set_mousedown_callback(area, this, true, OnMouse);
  emscripten_set_mouseup_callback(area, this, true, OnMouse);
  emscripten_set_mousemove_callback(area, this, true, OnMouse);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnResize);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true,
                                           OnFullscreenChange);
  web_touch::Listen(OnTouch, this);
  Layout();
  last_suspended_us_ = NowMicros();
}

WebPageHost::~WebPageHost() {
  web_touch::StopListening();
  emscripten_html5_remove_all_event_listeners();
}

// Only the frame rows that changed (the cursor's included) are converted and painted: the frame
// is compared as colour indices, a quarter of its converted bytes.
void WebPageHost::ShowFrame(const Frame& frame) {
  const bool new_size = frame.width != frame_width_ || frame.height != frame_height_;
  frame_width_ = frame.width;
  frame_height_ = frame.height;
  kept_.Keep(frame);
  const Palette rgba_palette = RgbaPalette(kept_.palette());
  const Frame rgba_frame(frame.width, frame.height, frame.pixels, &rgba_palette, frame.cursor,
                         frame.pitch);
  rgba_.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  int first_changed = frame.height;
  int end_changed = 0;
  kept_.ForEachChangedRun([&](int first, int count) {
    ConvertShownRows(rgba_frame, first, count,
                     rgba_.data() + static_cast<size_t>(first) * static_cast<size_t>(frame.width),
                     frame.width);
    first_changed = std::min(first_changed, first);
    end_changed = first + count;
  });
  kept_.ClearChanges();
  if (end_changed > first_changed) {
    web_page::PaintFrame(reinterpret_cast<const uint8_t*>(rgba_.data()), frame.width, frame.height,
                         first_changed, end_changed - first_changed);
  }
  if (new_size) Layout();
}

void WebPageHost::WaitEvents(HostInput& input, uint64_t timeout_us) {
  // Touch reports waiting for the program to read a button change: it reads soon, and never waits.
  if (queue_.empty() && !touch_gestures_.Waiting() && timeout_us > 0) {
    Suspend(timeout_us == kNoIdleLimit ? -1 : WholeMillis(timeout_us));
  } else if (NowMicros() - last_suspended_us_ >= kLongestRunMicros) {
    Suspend(0);
  }
  std::vector<PageEvent> events;
  events.swap(queue_);
  TouchToProgram touch_output(input, key_filter_);
  touch_gestures_.Deliver(touch_output);
  for (const PageEvent& event : events) Deliver(event, input);
  key_filter_.EndOfBatch(input);
}

uint64_t WebPageHost::NowMicros() {
  return clocks::MonotonicMicros();
}

uint64_t WebPageHost::TimeOfDayMicros() {
  return clocks::WallClockMicros();
}

void WebPageHost::Suspend(int timeout_ms) {
  web_page::WaitForPageEvent(timeout_ms);
  last_suspended_us_ = NowMicros();
}

EM_BOOL WebPageHost::OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* host) {
  return static_cast<WebPageHost*>(host)->KeyDown(*event);
}

EM_BOOL WebPageHost::OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* host) {
  auto& self = *static_cast<WebPageHost*>(host);
  const std::string_view code = event->code;
  if (code == "AltLeft") self.left_alt_held_ = false;
  if (code == "AltRight") self.right_alt_held_ = false;
  return false;
}

EM_BOOL WebPageHost::OnMouse(int type, const EmscriptenMouseEvent* event, void* host) {
  return static_cast<WebPageHost*>(host)->Mouse(type, *event);
}

EM_BOOL WebPageHost::OnResize(int, const EmscriptenUiEvent*, void* host) {
  static_cast<WebPageHost*>(host)->Layout();
  return false;
}

// The page lost the focus: a button held now is released where the page cannot see it.
EM_BOOL WebPageHost::OnBlur(int, const EmscriptenFocusEvent*, void* host) {
  auto& self = *static_cast<WebPageHost*>(host);
  self.left_alt_held_ = false;
  self.right_alt_held_ = false;
  self.ReleaseButtonsUpIn(0, self.last_pointer_);
  return false;
}

EM_BOOL WebPageHost::OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent*, void* host) {
  static_cast<WebPageHost*>(host)->Layout();
  return false;
}

// Returns whether the browser must not act on the key itself. Keys with the system's own modifier
// and Ctrl+Shift combinations stay the browser's.
bool WebPageHost::KeyDown(const EmscriptenKeyboardEvent& event) {
  const std::string_view code = event.code;
  const std::string_view key_value = event.key;
  if (code == "AltLeft") left_alt_held_ = true;
  if (code == "AltRight") right_alt_held_ = true;
  if (event.metaKey || (event.ctrlKey && event.shiftKey && !event.altKey)) return false;
  const std::optional<Key> key = web_host::KeyFromCode(code, key_value);
  PageEvent noted;
  if (!key) {
    Queue(noted);
    return false;
  }
  const Modifiers modifiers =
      web_host::ModifiersOf(code, key_value, event.shiftKey, event.ctrlKey, event.altKey);
  const bool enter = *key == Key::Enter || *key == Key::KeypadEnter;
  noted.kind = PageEvent::Kind::kTakenKey;
  if (*key == Key::F11 || (enter && modifiers.alt)) {
    if (!event.repeat) web_page::ToggleFullscreen();
    Queue(noted);
    return true;
  }
  if (*key == Key::F5 && modifiers.ctrl && !modifiers.alt) {
    if (!event.repeat) web_page::DownloadScreenshot();
    Queue(noted);
    return true;
  }
  noted.kind = PageEvent::Kind::kKey;
  noted.key = *key;
  noted.modifiers = modifiers;
  noted.right_alt = right_alt_held_ && !left_alt_held_;
  noted.layout_character = web_host::LayoutCharacter(key_value);
  noted.text = web_host::TypedCharacter(key_value);
  Queue(noted);
  return true;
}

void WebPageHost::OnTouch(void* host, web_touch::Phase phase, int id, double css_x, double css_y) {
  auto& self = *static_cast<WebPageHost*>(host);
  PageEvent noted = self.PointerAt(css_x, css_y);
  noted.kind = PageEvent::Kind::kTouch;
  noted.touch_phase = phase;
  noted.touch_id = id;
  noted.touch_place = {css_x, css_y, noted.x, noted.y};
  noted.time_ms = self.NowMicros() / 1000;
  self.Queue(noted);
}

// A pointer at this place of the area (CSS pixels), as a fraction of the program's screen.
PageEvent WebPageHost::PointerAt(double css_x, double css_y) const {
  PageEvent noted;
  noted.kind = PageEvent::Kind::kPointer;
  const int window_width = static_cast<int>(area_size_.css_width);
  const int window_height = static_cast<int>(area_size_.css_height);
  noted.x = display_area::Fraction(static_cast<int>(css_x), window_width, output_width_, area_.x,
                                   area_.width);
  noted.y = display_area::Fraction(static_cast<int>(css_y), window_height, output_height_, area_.y,
                                   area_.height);
  return noted;
}

bool WebPageHost::Mouse(int type, const EmscriptenMouseEvent& event) {
  PageEvent noted = PointerAt(event.targetX, event.targetY);
  last_pointer_ = noted;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    // A move without a button the program holds: its release went where the page cannot see.
    ReleaseButtonsUpIn(event.buttons, noted);
    Queue(noted);
    return false;
  }
  const std::optional<MouseButton> button = ButtonFromBrowser(event.button);
  if (!button) return false;
  noted.kind = PageEvent::Kind::kButton;
  noted.button = *button;
  noted.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  const unsigned short bit = ButtonsBit(*button);
  const bool held = (held_buttons_ & bit) != 0;
  if (noted.down == held) return true;
  held_buttons_ =
      static_cast<unsigned short>(noted.down ? held_buttons_ | bit : held_buttons_ & ~bit);
  Queue(noted);
  return true;
}

void WebPageHost::ReleaseButtonsUpIn(unsigned short buttons, const PageEvent& where) {
  for (MouseButton button : kButtons) {
    const unsigned short bit = ButtonsBit(button);
    if ((held_buttons_ & bit) == 0 || (buttons & bit) != 0) continue;
    held_buttons_ = static_cast<unsigned short>(held_buttons_ & ~bit);
    PageEvent release = where;
    release.kind = PageEvent::Kind::kButton;
    release.button = button;
    release.down = false;
    Queue(release);
  }
}

void WebPageHost::Queue(PageEvent event) {
  queue_.push_back(event);
  web_page::WakeFromEvent();
}

void WebPageHost::Deliver(const PageEvent& event, HostInput& input) {
  switch (event.kind) {
    case PageEvent::Kind::kKey:
      key_filter_.KeyDown(input, event.key, event.modifiers, event.right_alt,
                          event.layout_character);
      if (event.text != 0) key_filter_.Text(input, event.text);
      break;
    case PageEvent::Kind::kOtherKey:
      key_filter_.OtherKeyDown(input);
      break;
    case PageEvent::Kind::kTakenKey:
      key_filter_.KeyTakenByHost(input);
      break;
    case PageEvent::Kind::kPointer:
      input.PointerMoved(event.x, event.y);
      break;
    case PageEvent::Kind::kButton:
      input.PointerMoved(event.x, event.y);
      input.ButtonChanged(event.button, event.down);
      break;
    case PageEvent::Kind::kTouch:
      DeliverTouch(event, input);
      break;
  }
}

// Touches are read as gestures here, in the program's own time, so that a tap becomes a key
// exactly when the program awaits one.
void WebPageHost::DeliverTouch(const PageEvent& event, HostInput& input) {
  TouchToProgram output(input, key_filter_);
  switch (event.touch_phase) {
    case web_touch::Phase::kDown:
      touch_gestures_.Down(output, event.touch_id, event.touch_place, event.time_ms);
      break;
    case web_touch::Phase::kMove:
      touch_gestures_.Move(output, event.touch_id, event.touch_place, event.time_ms);
      break;
    case web_touch::Phase::kUp:
      touch_gestures_.Up(output, event.touch_id, event.touch_place, event.time_ms);
      break;
    case web_touch::Phase::kCancel:
      touch_gestures_.Cancel(output, event.touch_id);
      break;
  }
}

// The canvas in the largest 4:3 area of the page's area (the text screen taller on an upright
// phone), in device pixels: a drawing buffer of whole multiples of the screen, which the browser
// fits to the area.
void WebPageHost::Layout() {
  area_size_ = web_page::MeasureArea();
  const double ratio = area_size_.device_pixel_ratio;
  output_width_ = static_cast<int>(area_size_.css_width * ratio);
  output_height_ = static_cast<int>(area_size_.css_height * ratio);
  area_ = upright_text_area::Place(output_width_, output_height_, frame_width_, frame_height_);
  if (frame_width_ == 0) return;
  const display_area::Size buffer =
      display_area::WholeFactorSize(frame_width_, frame_height_, area_);
  web_page::PlaceCanvas(area_.x / ratio, area_.y / ratio, area_.width / ratio, area_.height / ratio,
                        buffer.width, buffer.height);
}

}  // namespace

std::unique_ptr<WebHost> WebHost::Open(std::string& error) {
  double width = 0;
  double height = 0;
  if (emscripten_get_element_css_size(web_page::kCanvasSelector, &width, &height) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    error = "the page has no canvas";
    return nullptr;
  }
  return std::make_unique<WebPageHost>();
}

void WebHost::EndRun(int exit_code) {
  emscripten_force_exit(exit_code);
  __builtin_unreachable();
}
