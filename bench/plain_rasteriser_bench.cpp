// A plain clipped rasteriser, the yardstick of the wireframe redraw: the very lines of one
// DrawRelief (scale 3, the generated landscape), recorded once and replayed in the same order by
// the textbook integer Bresenham walk over the whole line, each pixel tested against the screen,
// into a frame laid out as the screen's. Before it is timed, its picture is checked against the
// redraw's, so that both put the same pixels on the screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_machine.h"

namespace {

constexpr int16_t kScale = 3;

struct PlainFrame {
  int width = 0;
  int height = 0;
  int pitch = 0;
  std::vector<uint8_t> pixels;

  void Plot(int x, int y, uint8_t colour) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(height)) {
      pixels[static_cast<size_t>(y * pitch + x)] = colour;
    }
  }
};

// Decides with the error term, step by step from the first point, a tie staying on its side.
void PlainLine(PlainFrame& frame, int x, int y, int to_x, int to_y, uint8_t colour) {
  const int dx = std::abs(to_x - x);
  const int dy = std::abs(to_y - y);
  const int step_x = to_x >= x ? 1 : -1;
  const int step_y = to_y >= y ? 1 : -1;
  if (dx >= dy) {
    int error = 2 * dy - dx;
    for (int i = 0; i <= dx; ++i, x += step_x) {
      frame.Plot(x, y, colour);
      if (error > 0) {
        y += step_y;
        error -= 2 * dx;
      }
      error += 2 * dy;
    }
  } else {
    int error = 2 * dx - dy;
    for (int i = 0; i <= dy; ++i, y += step_y) {
      frame.Plot(x, y, colour);
      if (error > 0) {
        x += step_x;
        error -= 2 * dy;
      }
      error += 2 * dx;
    }
  }
}

struct PlainCall {
  int x1, y1, x2, y2;
  uint8_t colour;
};

// Only the clear and lines reach a wireframe redraw; the clear is the memset before each replay.
void Replay(PlainFrame& frame, const std::vector<PlainCall>& calls) {
  std::memset(frame.pixels.data(), 0, frame.pixels.size());
  for (const PlainCall& call : calls) {
    PlainLine(frame, call.x1, call.y1, call.x2, call.y2, call.colour);
  }
}

void PlainRasteriserBench(benchmark::State& state, ScreenSize size) {
  BenchMachine bench_machine(size);
  Relief relief = MakeRelief(Landscape::kGenerated);
  const machine::Screen& screen = bench_machine.Screen();
  std::vector<PlainCall> calls;
  for (const GraphCall& call : RecordDrawing(StartView(kScale, relief), false, relief)) {
    if (call.kind != GraphCall::Kind::Line) continue;
    calls.push_back({call.x1, call.y1, call.x2, call.y2,
                     static_cast<uint8_t>(call.colour & screen.colour_mask)});
  }
  PlainFrame frame{screen.width, screen.height, screen.pitch,
                   std::vector<uint8_t>(screen.pixels.size())};
  Replay(frame, calls);
  if (frame.pixels != screen.pixels) {
    state.SkipWithError("the plain rasteriser drew another picture than the redraw");
    return;
  }
  for (auto _ : state) {
    Replay(frame, calls);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
    const std::string name =
        DrawingName("PlainRasteriser", size, false, Landscape::kGenerated, std::to_string(kScale));
    benchmark::RegisterBenchmark(name.c_str(), PlainRasteriserBench, size)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
