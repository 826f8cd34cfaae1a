// The frame's way to the window: the screen's conversion through the palette to 32-bit pixels with
// the mouse cursor over it, as every shown frame takes it; the conversion alone; the CPU's fit of
// a frame new in every row into windows of four sizes (what the window-surface way does before
// the display takes the pixels), beside the floor of writing those windows' pixels once (a
// memset); and a whole present of a frame new in every row through the SDL host on SDL's
// offscreen (or dummy) video driver, so no window appears and no display is needed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "host/frame/cursor_overlay.h"
#include "host/frame/display_area.h"
#include "host/frame/frame_scaler.h"
#include "host/frame/palette_conversion.h"
#include "host/frame/placed_buffer.h"
#include "host/frame/worker_pool.h"
#include "host/sdl/sdl_host.h"
#include "mouse/mouse.h"
#include "platform/mousedrv.h"
#include "platform/palette.h"

namespace {

// A polygon picture of the generated landscape at the start view, with the arrow cursor shown in
// the middle of the screen.
void DrawPicture(BenchMachine& bench_machine) {
  Relief relief = MakeRelief(Landscape::kGenerated);
  Draw(StartView(3, relief), true, relief);
  MouseReset(0);
  MouseShow();
  MouseUseArrow();
  mousedrv::SetPointer(0.5, 0.5);
  benchmark::DoNotOptimize(bench_machine.Screen().pixels.data());
}

// The screen as the machine shows it: its own pixels, the cursor as an overlay.
Frame FrameOf(const machine::Screen& screen) {
  return {screen.width,
          screen.height,
          screen.pixels.data(),
          screen.palette,
          mousedrv::Cursor(screen.width, screen.height, screen.colour_mask),
          screen.pitch};
}

using Conversion = void (*)(const Frame& frame, uint32_t* out, int out_pitch_pixels);

// The palette conversion alone (ConvertFrame) or with the cursor drawn over it (ConvertShownFrame).
void ConversionBench(benchmark::State& state, ScreenSize size, Conversion convert) {
  BenchMachine bench_machine(size);
  DrawPicture(bench_machine);
  const machine::Screen& screen = bench_machine.Screen();
  std::vector<uint32_t> out(screen.pixels.size());
  const Frame frame = FrameOf(screen);
  for (auto _ : state) {
    convert(frame, out.data(), screen.width);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The picture and a twin with every index's lowest bit flipped, in turn: every frame is new in
// every row, and its colours stay those of the picture.
struct ChangingFrames {
  explicit ChangingFrames(const machine::Screen& screen) : picture(screen.pixels), twin(picture) {
    for (uint8_t& pixel : twin) pixel ^= 1;
    const CursorOverlay cursor = FrameOf(screen).cursor;
    frames = {
        Frame(screen.width, screen.height, picture.data(), screen.palette, cursor, screen.pitch),
        Frame(screen.width, screen.height, twin.data(), screen.palette, cursor, screen.pitch)};
  }
  const Frame& Next() {
    next = 1 - next;
    return frames[next];
  }
  std::vector<uint8_t> picture;
  std::vector<uint8_t> twin;
  std::array<Frame, 2> frames;
  size_t next = 0;
};

// One window for the whole run, as the program has: opened at the first present.
Host* PresentHost(std::string& error) {
  static std::unique_ptr<Host> host = [&error] {
    for (const char* driver : {"offscreen", "dummy"}) {
      setenv("SDL_VIDEODRIVER", driver, 1);
      if (std::unique_ptr<Host> opened = OpenSdlHost(error)) return opened;
    }
    return std::unique_ptr<Host>();
  }();
  return host.get();
}

void PresentBench(benchmark::State& state, ScreenSize size) {
  std::string error = "the window could not be opened before";
  Host* host = PresentHost(error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  BenchMachine bench_machine(size);
  DrawPicture(bench_machine);
  const machine::Screen& screen = bench_machine.Screen();
  ChangingFrames changing(screen);
  for (auto _ : state) host->ShowFrame(changing.Next());
  state.SetLabel(SDL_GetCurrentVideoDriver());
}

struct WindowSize {
  int width;
  int height;
};

constexpr WindowSize kWindowSizes[] = {{640, 480}, {1280, 960}, {2560, 1920}, {3840, 2160}};

std::string WindowName(const WindowSize& window) {
  return std::to_string(window.width) + "x" + std::to_string(window.height);
}

// The window-surface way's CPU work for a whole new frame: every row converted once, every area
// row painted into the window's pixels, by as many threads as the presenter has. The window's
// pixels lie where the allocator puts them, or at `window_place` bytes into their page.
void FitToWindowBench(benchmark::State& state, ScreenSize size, WindowSize window,
                      std::optional<size_t> window_place) {
  BenchMachine bench_machine(size);
  DrawPicture(bench_machine);
  const machine::Screen& screen = bench_machine.Screen();
  ChangingFrames changing(screen);
  const display_area::Rect area = display_area::Fit(window.width, window.height);
  frame_scaler::Scaler scaler(screen.width, screen.height, area.width, area.height);
  PlacedBuffer<uint32_t> pixels(static_cast<size_t>(window.width * window.height));
  if (window_place) pixels.Place(*window_place);
  uint32_t* area_pixels = pixels.data() + static_cast<size_t>(area.y * window.width + area.x);
  std::vector<int> rows(static_cast<size_t>(area.height));
  std::iota(rows.begin(), rows.end(), 0);
  WorkerPool painters(WorkerPool::UsefulThreads());
  auto present = [&] {
    scaler.TakeRows(changing.Next(), 0, screen.height);
    scaler.PaintRows(rows, area_pixels, static_cast<size_t>(window.width), painters);
  };
  present();  // the threads started, as they are after the program's first large present
  for (auto _ : state) {
    present();
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}

// The least any present can cost: every pixel of the window written once.
void WindowMemsetBench(benchmark::State& state, WindowSize window) {
  std::vector<uint32_t> pixels(static_cast<size_t>(window.width * window.height));
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(pixels.data(), ++value, pixels.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
    benchmark::RegisterBenchmark(("ConvertFrame/" + SizeName(size)).c_str(), ConversionBench, size,
                                 ConvertFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ConvertFrameWithCursor/" + SizeName(size)).c_str(),
                                 ConversionBench, size, ConvertShownFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("PresentSdlHost/" + SizeName(size)).c_str(), PresentBench, size)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  for (const WindowSize& window : kWindowSizes) {
    for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
      benchmark::RegisterBenchmark(
          ("FitToWindow/" + SizeName(size) + "/" + WindowName(window)).c_str(), FitToWindowBench,
          size, window, std::nullopt)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
    benchmark::RegisterBenchmark(("WindowMemset/" + WindowName(window)).c_str(), WindowMemsetBench,
                                 window)
        ->Unit(benchmark::kMicrosecond);
  }
  // The one-for-one fit with the window's pixels at places in the page that the allocator may
  // give, the copy's own rows then placed apart from them.
  for (size_t place : {0u, 16u, 1056u, 2048u, 4080u}) {
    benchmark::RegisterBenchmark(
        ("FitToWindow/640x480/640x480/window_at:" + std::to_string(place)).c_str(),
        FitToWindowBench, ScreenSize::k640x480, kWindowSizes[0], place)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
