// The BGI-style graphics operations over the current graphics screen, with their published names.
// Coordinates are signed 16-bit pixels; everything is clipped to the screen. Drawing while no
// screen is open ends the program with the library's message and exit code 1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

inline constexpr int16_t Detect = 0;
inline constexpr int16_t VGA = 9;
inline constexpr int16_t VGAHi = 2;
inline constexpr uint16_t EmptyFill = 0;
inline constexpr uint16_t SolidFill = 1;
inline constexpr uint16_t DefaultFont = 0;
inline constexpr uint16_t HorizDir = 0;

inline constexpr int16_t grOk = 0;
inline constexpr int16_t grNoInitGraph = -1;
inline constexpr int16_t grNotDetected = -2;
inline constexpr int16_t grFileNotFound = -3;
inline constexpr int16_t grInvalidDriver = -4;
inline constexpr int16_t grInvalidMode = -10;
inline constexpr int16_t grError = -11;
inline constexpr int16_t grInvalidFont = -13;
inline constexpr int16_t grInvalidFontNum = -14;

struct PointType {
  int16_t x = 0;
  int16_t y = 0;
};

void InitGraph(int16_t& graph_driver, int16_t& graph_mode, std::string_view path_to_driver);
int16_t InstallUserDriver(std::string_view name, void* auto_detect);
int16_t InstallUserFont(std::string_view name);
int16_t GraphResult();
void CloseGraph();
int16_t GetMaxX();
int16_t GetMaxY();
void ClearDevice();
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillPoly(uint16_t num_points, const PointType* points);
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t char_size);
void OutTextXY(int16_t x, int16_t y, std::string_view text);

// The whole graphics state, one struct, so that it can be inspected and restored in one piece.
struct GraphState {
  uint16_t colour = 15;
  uint16_t fill_pattern = SolidFill;
  uint16_t fill_colour = 15;
  int16_t pen_x = 0;
  int16_t pen_y = 0;
  uint16_t text_font = DefaultFont;
  uint16_t text_direction = HorizDir;
  uint16_t text_size = 1;
};
const GraphState& CurrentGraphState();

// The state itself, defined in graph.cpp, so that setting a colour or the pen is a store inlined
// where it is called: the renderer sets its colours before every primitive it draws.
namespace graph_detail {
extern constinit GraphState state;
}  // namespace graph_detail

inline void MoveTo(int16_t x, int16_t y) {
  graph_detail::state.pen_x = x;
  graph_detail::state.pen_y = y;
}
inline int16_t GetX() {
  return graph_detail::state.pen_x;
}
inline int16_t GetY() {
  return graph_detail::state.pen_y;
}
inline void SetColor(uint16_t colour) {
  graph_detail::state.colour = colour;
}
inline void SetFillStyle(uint16_t pattern, uint16_t colour) {
  graph_detail::state.fill_pattern = pattern;
  graph_detail::state.fill_colour = colour;
}

// Resets the library to its state before the first InitGraph (drivers, fonts, result).
void ResetGraph();

// Every drawing primitive as it reaches the screen, for tests and benchmarks that count or replay
// what the program drew. Colours are the ones in force for the call.
struct GraphCall {
  enum class Kind : uint8_t { ClearDevice, Line, FillPoly, Bar, OutText } kind;
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  uint16_t colour = 0;
  uint16_t fill_colour = 0;
  std::string_view text;
};
using GraphObserver = std::function<void(const GraphCall&)>;
void SetGraphObserver(GraphObserver observer);
