// One whole DrawRelief, as every redraw and every drag step does it: the clear and all primitives,
// in both modes, on the flat and a generated landscape, at three scales on both screens, and at
// scale 100 panned to the middle of the picture, where nearly all of it lies off screen.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_machine.h"

namespace {

constexpr int16_t kScales[] = {1, 3, 10};
constexpr int16_t kPannedScale = 100;

void DrawReliefBench(benchmark::State& state, ScreenSize size, bool polygon_mode,
                     Landscape landscape, int16_t scale, bool centred) {
  BenchMachine bench_machine(size);
  Relief relief = MakeRelief(landscape);
  const View view = centred ? CentredView(scale, relief) : StartView(scale, relief);
  for (auto _ : state) {
    Draw(view, polygon_mode, relief);
    benchmark::DoNotOptimize(bench_machine.Screen().pixels.data());
    benchmark::ClobberMemory();
  }
}

void Register(ScreenSize size, bool polygon_mode, Landscape landscape, int16_t scale,
              bool centred) {
  const std::string name = DrawingName("DrawRelief", size, polygon_mode, landscape,
                                       std::to_string(scale) + (centred ? "_panned" : ""));
  benchmark::RegisterBenchmark(name.c_str(), DrawReliefBench, size, polygon_mode, landscape, scale,
                               centred)
      ->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
  for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
    for (bool polygon_mode : {false, true}) {
      for (Landscape landscape : {Landscape::kFlat, Landscape::kGenerated}) {
        for (int16_t scale : kScales) Register(size, polygon_mode, landscape, scale, false);
      }
      Register(size, polygon_mode, Landscape::kGenerated, kPannedScale, true);
    }
  }
  return true;
}();

}  // namespace
