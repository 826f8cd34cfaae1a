// The frame's way to the window: the screen's conversion through the palette to 32-bit pixels with
// the mouse cursor over it, as every shown frame takes it; the conversion alone; and a whole
// present of a frame new in every row through the SDL host on SDL's offscreen (or dummy) video
// driver, so no window appears and no display is needed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "host/cursor_overlay.h"
#include "host/palette_conversion.h"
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
  return {screen.width, screen.height, screen.pixels.data(), screen.palette,
          mousedrv::Cursor(screen.width, screen.height, screen.colour_mask)};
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
  // The picture and its inverse in turn: every present shows a frame new in every row.
  const std::vector<uint8_t> picture = screen.pixels;
  std::vector<uint8_t> inverse = picture;
  for (uint8_t& pixel : inverse) pixel ^= screen.colour_mask;
  const CursorOverlay cursor = FrameOf(screen).cursor;
  const std::array<Frame, 2> frames = {
      Frame(screen.width, screen.height, picture.data(), screen.palette, cursor),
      Frame(screen.width, screen.height, inverse.data(), screen.palette, cursor)};
  size_t next = 0;
  for (auto _ : state) {
    host->ShowFrame(frames[next]);
    next = 1 - next;
  }
  state.SetLabel(SDL_GetCurrentVideoDriver());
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
  return true;
}();

}  // namespace
