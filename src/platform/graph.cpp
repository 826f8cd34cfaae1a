// The BGI-style graphics library over the machine's graphics screen: the two screens it can open,
// the registries of user drivers and fonts, the drawing state, and each drawing operation handed
// to the rasteriser with the colours in force.
#include "platform/graph.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/runtime.h"

namespace {

// User drivers and fonts are numbered after the built-in ones, from 11, up to ten of each.
constexpr int16_t kFirstUserNumber = 11;
constexpr size_t kMaxUserEntries = 10;
constexpr std::string_view kSvgaDriverName = "SVGA256";
constexpr int16_t kSvgaMode = 4;
constexpr std::string_view kStrokedFontName = "SIMP";
constexpr uint16_t kMaxTextSize = 10;

struct ScreenMode {
  int width = 0;
  int height = 0;
  uint8_t colour_mask = 0;
  const Palette* palette = nullptr;
};

constexpr ScreenMode kVgaHiMode{640, 480, 15, &kPalette16};
constexpr ScreenMode kSvgaMode4{1024, 768, 255, &kPalette256};

// Everything else the library keeps between calls, so that ResetGraph is two assignments. At
// namespace scope, so that reaching it costs no guard (not constinit: the browser build's C++
// library has no constant-expression vector).
struct Library {
  int16_t result = grOk;
  std::vector<std::string> user_drivers;  // upper-case names; number = 11 + index
  std::vector<std::string> user_fonts;
};

Library library;

// Kept apart from the library's state: a test sets it before the run that resets the library.
GraphObserver& observer() {
  static GraphObserver instance;
  return instance;
}

// Points at the observer while one is set, so that drawing without one costs a single test.
constinit const GraphObserver* active_observer = nullptr;

// Names are file names, so they compare regardless of case.
std::string UpperCase(std::string_view name) {
  std::string upper(name);
  for (char& character : upper)
    character = static_cast<char>(UpCase(static_cast<uint8_t>(character)));
  return upper;
}

int16_t Register(std::vector<std::string>& names, std::string_view name) {
  const std::string upper = UpperCase(name);
  for (size_t index = 0; index < names.size(); ++index) {
    if (names[index] == upper) return static_cast<int16_t>(kFirstUserNumber + index);
  }
  if (names.size() == kMaxUserEntries) {
    library.result = grError;
    return grError;
  }
  names.push_back(upper);
  return static_cast<int16_t>(kFirstUserNumber + names.size() - 1);
}

// The registered name behind a user number, or nothing.
std::optional<std::string_view> Registered(const std::vector<std::string>& names, int number) {
  const int index = number - kFirstUserNumber;
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return std::nullopt;
  return names[static_cast<size_t>(index)];
}

// The screen a driver and mode open, or the library's error code.
int16_t ChooseMode(int16_t& driver, int16_t& mode, ScreenMode& chosen) {
  if (driver == Detect) {
    driver = VGA;
    mode = VGAHi;
  }
  if (driver == VGA) {
    if (mode != VGAHi) return grInvalidMode;
    chosen = kVgaHiMode;
    return grOk;
  }
  const std::optional<std::string_view> name = Registered(library.user_drivers, driver);
  if (!name) return grInvalidDriver;
  if (*name != kSvgaDriverName) return grFileNotFound;
  if (mode != kSvgaMode) return grInvalidMode;
  chosen = kSvgaMode4;
  return grOk;
}

machine::Screen& RequireScreen() {
  machine::Screen* screen = machine::GraphicsScreen();
  if (screen == nullptr) {
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stderr);
    Halt(1);
  }
  return *screen;
}

raster::Surface SurfaceOf(machine::Screen& screen) {
  return {screen.width, screen.height, screen.pixels.data(), screen.pitch};
}

uint8_t Ink(const machine::Screen& screen, uint16_t colour) {
  return static_cast<uint8_t>(colour & screen.colour_mask);
}

// The empty fill paints the background; every other pattern is drawn solid.
uint8_t FillInk(const machine::Screen& screen) {
  const GraphState& state = graph_detail::state;
  return state.fill_pattern == EmptyFill ? 0 : Ink(screen, state.fill_colour);
}

// Reports a call to the observer with the colours in force.
void Report(GraphCall::Kind kind, PointType first, PointType second, PointType third,
            std::string_view text) {
  const GraphState& state = graph_detail::state;
  GraphCall call{};
  call.kind = kind;
  call.x1 = first.x;
  call.y1 = first.y;
  call.x2 = second.x;
  call.y2 = second.y;
  call.x3 = third.x;
  call.y3 = third.y;
  call.colour = state.colour;
  call.fill_colour = state.fill_colour;
  call.text = text;
  (*active_observer)(call);
}

// Shows that the screen changed and reports the call, if anyone listens.
void Finish(GraphCall::Kind kind, PointType first = {}, PointType second = {}, PointType third = {},
            std::string_view text = {}) {
  machine::Touch();
  if (active_observer != nullptr) Report(kind, first, second, third, text);
}

bool IsStrokedFont(uint16_t font) {
  const std::optional<std::string_view> name = Registered(library.user_fonts, font);
  return name && *name == kStrokedFontName;
}

void DrawBitmapText(machine::Screen& screen, int x, int y, std::string_view text, int size) {
  const uint8_t ink = Ink(screen, graph_detail::state.colour);
  for (const char character : text) {
    raster::DrawGlyph(SurfaceOf(screen), {x, y},
                      fonts::kDefault8x8[static_cast<uint8_t>(character)], size, ink);
    x += 8 * size;
  }
}

}  // namespace

constinit GraphState graph_detail::state;

void InitGraph(int16_t& graph_driver, int16_t& graph_mode, std::string_view /*path_to_driver*/) {
  ScreenMode chosen;
  library.result = ChooseMode(graph_driver, graph_mode, chosen);
  if (library.result != grOk) {
    if (machine::GraphicsScreen() != nullptr) machine::CloseGraphicsScreen();
    return;
  }
  machine::OpenGraphicsScreen(chosen.width, chosen.height, chosen.colour_mask, *chosen.palette);
  graph_detail::state = GraphState{};
}

int16_t InstallUserDriver(std::string_view name, void* /*auto_detect*/) {
  return Register(library.user_drivers, name);
}

int16_t InstallUserFont(std::string_view name) {
  return Register(library.user_fonts, name);
}

int16_t GraphResult() {
  const int16_t result = library.result;
  library.result = grOk;
  return result;
}

void CloseGraph() {
  if (machine::GraphicsScreen() != nullptr) machine::CloseGraphicsScreen();
}

// Without a screen there is no drawing area: 0.
int16_t GetMaxX() {
  const machine::Screen* screen = machine::GraphicsScreen();
  return screen == nullptr ? 0 : static_cast<int16_t>(screen->width - 1);
}

int16_t GetMaxY() {
  const machine::Screen* screen = machine::GraphicsScreen();
  return screen == nullptr ? 0 : static_cast<int16_t>(screen->height - 1);
}

void ClearDevice() {
  machine::Screen& screen = RequireScreen();
  std::fill(screen.pixels.begin(), screen.pixels.end(), uint8_t{0});
  MoveTo(0, 0);
  Finish(GraphCall::Kind::ClearDevice);
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  machine::Screen& screen = RequireScreen();
  raster::DrawLine(SurfaceOf(screen), {x1, y1}, {x2, y2}, Ink(screen, graph_detail::state.colour));
  Finish(GraphCall::Kind::Line, {x1, y1}, {x2, y2});
}

// Only triangles are drawn (the program fills nothing else); another count reports grError.
void FillPoly(uint16_t num_points, const PointType* points) {
  machine::Screen& screen = RequireScreen();
  if (num_points != 3) {
    library.result = grError;
    return;
  }
  const raster::Surface surface = SurfaceOf(screen);
  const raster::Point a{points[0].x, points[0].y};
  const raster::Point b{points[1].x, points[1].y};
  const raster::Point c{points[2].x, points[2].y};
  raster::FillTriangle(surface, a, b, c, FillInk(screen));
  const uint8_t outline = Ink(screen, graph_detail::state.colour);
  raster::DrawLine(surface, a, b, outline);
  raster::DrawLine(surface, b, c, outline);
  raster::DrawLine(surface, c, a, outline);
  Finish(GraphCall::Kind::FillPoly, points[0], points[1], points[2]);
}

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  machine::Screen& screen = RequireScreen();
  raster::FillRect(SurfaceOf(screen), {x1, y1}, {x2, y2}, FillInk(screen));
  Finish(GraphCall::Kind::Bar, {x1, y1}, {x2, y2});
}

// Sizes run from 1 to 10. Text is drawn horizontally whatever the direction.
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t char_size) {
  GraphState& state = graph_detail::state;
  state.text_font = font;
  state.text_direction = direction;
  state.text_size = std::clamp<uint16_t>(char_size, 1, kMaxTextSize);
}

// A stroked font other than the one installed as "simp" falls back to the default font.
void OutTextXY(int16_t x, int16_t y, std::string_view text) {
  machine::Screen& screen = RequireScreen();
  const GraphState& state = graph_detail::state;
  if (IsStrokedFont(state.text_font)) {
    raster::DrawStrokedText(SurfaceOf(screen), {x, y}, text, state.text_size,
                            Ink(screen, state.colour));
  } else {
    DrawBitmapText(screen, x, y, text, state.text_size);
  }
  Finish(GraphCall::Kind::OutText, {x, y}, {}, {}, text);
}

const GraphState& CurrentGraphState() {
  return graph_detail::state;
}

void ResetGraph() {
  library = Library{};
  graph_detail::state = GraphState{};
}

void SetGraphObserver(GraphObserver observer_function) {
  observer() = std::move(observer_function);
  active_observer = observer() ? &observer() : nullptr;
}
