// What every benchmark of the drawing needs: the emulated machine running on a scripted host that
// keeps no frames, one of the two graphics screens open, a relief to draw and a view of it, and
// the program's primitives recorded for the peer libraries to replay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "state/relief.h"

enum class ScreenSize { k640x480, k1024x768 };
enum class Landscape { kFlat, kGenerated };

// The seed that every generated landscape starts from, so that each run draws the same picture.
inline constexpr uint32_t kLandscapeSeed = 20240601;

constexpr int ScreenWidth(ScreenSize size) {
  return size == ScreenSize::k640x480 ? 640 : 1024;
}
constexpr int ScreenHeight(ScreenSize size) {
  return size == ScreenSize::k640x480 ? 480 : 768;
}
std::string SizeName(ScreenSize size);
std::string LandscapeName(Landscape landscape);
std::string ModeName(bool polygon_mode);
// "What/640x480/polygons/generated/scale:3", the name of a benchmark of one drawing.
std::string DrawingName(std::string_view what, ScreenSize size, bool polygon_mode,
                        Landscape landscape, std::string_view scale);

// Starts the machine and opens the screen: InitGraph with Detect for 640 x 480, the "svga256"
// driver's mode 4 for 1024 x 768. The program-wide state and the mouse unit start afresh.
class BenchMachine {
 public:
  explicit BenchMachine(ScreenSize size);
  ~BenchMachine();
  BenchMachine(const BenchMachine&) = delete;
  BenchMachine& operator=(const BenchMachine&) = delete;

  machine::Screen& Screen() { return *machine::GraphicsScreen(); }
  ScriptedHost& Host() { return host_; }

 private:
  ScriptedHost host_;
};

// The flat relief of the start, or a generated one after RandSeed := kLandscapeSeed.
Relief MakeRelief(Landscape landscape);

struct View {
  int16_t origin_x = 0;
  int16_t origin_y = 0;
  int16_t scale = 1;
};
// The view that the program opens the screen with at this scale.
View StartView(int16_t scale, const Relief& relief);
// The view panned so that the middle of the relief lies at the middle of the screen: at a large
// scale most of the picture is then far off screen on every side.
View CentredView(int16_t scale, const Relief& relief);

void Draw(const View& view, bool polygon_mode, Relief& relief);
// Every primitive of one DrawRelief, in order.
std::vector<GraphCall> RecordDrawing(const View& view, bool polygon_mode, Relief& relief);
