// One step of a height drag as the drag loop does it: MouseRead finds the pointer one pixel
// higher or lower, the picked height changes by that much, the relief is redrawn with the cursor
// hidden, and the next poll shows the new frame with the cursor over it.
#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "mouse/mouse.h"
#include "platform/int16.h"
#include "platform/mousedrv.h"
#include "render/relief_renderer.h"
#include "state/globals.h"

namespace {

constexpr int16_t kDragScale = 3;
constexpr int16_t kDraggedRow = 22;
constexpr int16_t kDraggedColumn = 22;

// The pointer at a pixel's centre, as the host reports it.
void PointAt(int x, int y, const machine::Screen& screen) {
  mousedrv::SetPointer((x + 0.5) / screen.width, (y + 0.5) / screen.height);
}

void DragStepBench(benchmark::State& state) {
  BenchMachine bench_machine(ScreenSize::k640x480);
  const machine::Screen& screen = bench_machine.Screen();
  TheRelief = MakeRelief(Landscape::kGenerated);
  const View view = StartView(kDragScale, TheRelief);
  OriginX = view.origin_x;
  OriginY = view.origin_y;
  Scale = view.scale;
  PolygonMode = true;
  DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
  MouseReset(0);
  MouseShow();
  MouseUseArrow();

  PickRow = kDraggedRow;
  PickColumn = kDraggedColumn;
  const int x = TheRelief(PickRow, PickColumn).X;
  const int low_y = TheRelief(PickRow, PickColumn).Y;
  PointAt(x, low_y, screen);
  MouseRead(MouseX, MouseY, LeftButton, RightButton, MiddleButton);
  PointAt(x, low_y - 1, screen);
  const uint64_t frames_before = bench_machine.Host().FramesShown();
  for (auto _ : state) {
    PrevY = MouseY;
    MouseRead(MouseX, MouseY, LeftButton, RightButton, MiddleButton);
    ReliefPoint& picked = TheRelief(PickRow, PickColumn);
    picked.H = Wrap16(picked.H + Wrap16(PrevY - MouseY));
    MouseHide();
    DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
    MouseShow();
    // The pointer goes back the other way for the next step, so the height stays near its own.
    PointAt(x, MouseY == low_y ? low_y - 1 : low_y, screen);
    machine::Poll();
  }
  // Frames shown per step: one, or the step did not show what it drew.
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(bench_machine.Host().FramesShown() - frames_before),
                         benchmark::Counter::kAvgIterations);
}

BENCHMARK(DragStepBench)
    ->Name("DragStep/640x480/polygons/generated/scale:3")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
