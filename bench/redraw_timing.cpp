// The whole redraw's time as a plain program, so that the same code runs natively and in a web
// page (make web-bench): the median of many DrawRelief calls on the generated landscape at scale
// 3, wireframe and triangles, on both screens. One line each: "redraw SIZE MODE: N us". Redraws
// are timed in batches: a page's clock is coarse (100 us in a page without cross-origin isolation).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_machine.h"

namespace {

constexpr int kWarmUps = 300;
constexpr int kBatch = 20;
constexpr int kBatches = 41;
constexpr int16_t kScale = 3;

double MedianRedrawMicros(ScreenSize size, bool polygon_mode) {
  BenchMachine bench_machine(size);
  Relief relief = MakeRelief(Landscape::kGenerated);
  const View view = StartView(kScale, relief);
  for (int i = 0; i < kWarmUps; ++i) Draw(view, polygon_mode, relief);
  std::vector<double> micros;
  for (int batch = 0; batch < kBatches; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) Draw(view, polygon_mode, relief);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    micros.push_back(took.count() / kBatch);
  }
  std::nth_element(micros.begin(), micros.begin() + kBatches / 2, micros.end());
  return micros[kBatches / 2];
}

}  // namespace

int main() {
  for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
    for (bool polygon_mode : {false, true}) {
      std::printf("redraw %s %s: %.0f us\n", SizeName(size).c_str(), ModeName(polygon_mode).c_str(),
                  MedianRedrawMicros(size, polygon_mode));
    }
  }
  return 0;
}
