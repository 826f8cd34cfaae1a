// The editing tools outside the redraw: picking the vertex under a press, generating a landscape
// and turning the relief a quarter turn.
#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "platform/runtime.h"
#include "tools/relief_rotation.h"
#include "tools/terrain_generator.h"
#include "tools/vertex_drag.h"

namespace {

void PickVertexBench(benchmark::State& state) {
  BenchMachine bench_machine(ScreenSize::k640x480);
  Relief relief = MakeRelief(Landscape::kGenerated);
  // Drawn once before the timing, since drawing takes the relief by mutable reference and the drag
  // benchmark, too, reads a vertex's X and Y only after a draw.
  Draw(StartView(3, relief), false, relief);
  int16_t row = 0;
  int16_t column = 0;
  for (auto _ : state) {
    PickVertex(320, 240, relief, row, column);
    benchmark::DoNotOptimize(row);
    benchmark::DoNotOptimize(column);
  }
}

void GenerateReliefBench(benchmark::State& state) {
  Relief relief = MakeRelief(Landscape::kFlat);
  for (auto _ : state) {
    // Reseeded in every iteration, so each one consumes the same random sequence; the relief
    // itself is not flattened again between iterations.
    RandSeed = kLandscapeSeed;
    GenerateRelief(relief);
    benchmark::DoNotOptimize(relief.points.data());
    benchmark::ClobberMemory();
  }
}

void RotateReliefBench(benchmark::State& state) {
  Relief relief = MakeRelief(Landscape::kGenerated);
  for (auto _ : state) {
    // The turn is made in place, so each iteration starts from the relief the last one left, and
    // the orientations come round in turn.
    RotateRelief(relief, 'L');
    benchmark::DoNotOptimize(relief.points.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(PickVertexBench)->Name("PickVertex")->Unit(benchmark::kMicrosecond);
BENCHMARK(GenerateReliefBench)->Name("GenerateRelief")->Unit(benchmark::kMicrosecond);
BENCHMARK(RotateReliefBench)->Name("RotateRelief")->Unit(benchmark::kMicrosecond);

}  // namespace
