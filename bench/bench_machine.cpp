// The running machine, reliefs and views of the benchmarks.
#include "bench_machine.h"

#include "mouse/mouse.h"
#include "platform/int16.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "render/relief_renderer.h"
#include "state/globals.h"
#include "tools/terrain_generator.h"

namespace {

// The scripted host ends a run after this much idle virtual time; a benchmark polls for as long
// as it likes.
constexpr uint64_t kNeverIdleLimitMs = uint64_t{1} << 40;

// Row and column of the vertex that CentredView puts at the screen's middle. It lies 21 steps from
// vertex (43, 43), whose height both views use to place the origin.
constexpr int kMiddle = 22;

void OpenScreen(ScreenSize size) {
  int16_t driver = Detect;
  int16_t mode = VGAHi;
  const char* path = " ";
  // InstallUserDriver has to run before InitGraph, because the driver number it returns is what
  // InitGraph is given.
  if (size == ScreenSize::k1024x768) {
    driver = InstallUserDriver("svga256", nullptr);
    mode = 4;
    path = "";
  }
  InitGraph(driver, mode, path);
}

}  // namespace

std::string SizeName(ScreenSize size) {
  return std::to_string(ScreenWidth(size)) + "x" + std::to_string(ScreenHeight(size));
}

std::string LandscapeName(Landscape landscape) {
  return landscape == Landscape::kFlat ? "flat" : "generated";
}

std::string ModeName(bool polygon_mode) {
  return polygon_mode ? "polygons" : "wireframe";
}

std::string DrawingName(std::string_view what, ScreenSize size, bool polygon_mode,
                        Landscape landscape, std::string_view scale) {
  std::string name(what);
  for (const std::string& part :
       {SizeName(size), ModeName(polygon_mode), LandscapeName(landscape)}) {
    name += '/';
    name += part;
  }
  name += "/scale:";
  name += scale;
  return name;
}

BenchMachine::BenchMachine(ScreenSize size)
    : host_(ScriptedHost::Options{.frames_kept = 0, .idle_limit_ms = kNeverIdleLimitMs}) {
  // The machine is powered on before anything resets or draws, and the screen opens last, so it
  // starts from fresh program and mouse state.
  pc::PowerOn(host_);
  ResetProgramState();
  ResetMouseUnit();
  OpenScreen(size);
}

BenchMachine::~BenchMachine() {
  // Closed while the machine is still powered; host_ is destroyed only after this body, so it
  // outlives both calls.
  CloseGraph();
  pc::PowerOff();
}

// Goes through the global TheRelief, so a call also resets that one; the caller gets its own copy.
// Seeding right before GenerateRelief makes each call yield the same landscape.
Relief MakeRelief(Landscape landscape) {
  InitRelief();
  Relief relief = TheRelief;
  if (landscape == Landscape::kGenerated) {
    RandSeed = kLandscapeSeed;
    GenerateRelief(relief);
  }
  return relief;
}

View StartView(int16_t scale, const Relief& relief) {
  return {Wrap16(GetMaxX() - 40), Wrap16(250 - relief(43, 43).H * scale), scale};
}

// Inverts the projection for the middle vertex: X = originX - scale * (5 * 21 + 2 * 21) and
// Y = originY + scale * (2 * 21 + H(43, 43) - H(22, 22)).
View CentredView(int16_t scale, const Relief& relief) {
  const int steps = 43 - kMiddle;
  const int across = 5 * steps + 2 * steps;
  const int down = 2 * steps + relief(43, 43).H - relief(kMiddle, kMiddle).H;
  // At scale 100 on 640 x 480, across is 147, so X is 320 + 14700 = 15020, still within 16 bits.
  return {Wrap16((GetMaxX() + 1) / 2 + scale * across), Wrap16((GetMaxY() + 1) / 2 - scale * down),
          scale};
}

void Draw(const View& view, bool polygon_mode, Relief& relief) {
  DrawRelief(view.origin_x, view.origin_y, view.scale, polygon_mode, relief);
}

std::vector<GraphCall> RecordDrawing(const View& view, bool polygon_mode, Relief& relief) {
  std::vector<GraphCall> calls;
  SetGraphObserver([&calls](const GraphCall& call) { calls.push_back(call); });
  Draw(view, polygon_mode, relief);
  // The observer holds a reference to the local calls, so it must be removed before the return.
  SetGraphObserver({});
  return calls;
}
