// The peers: the very primitives of one DrawRelief (scale 3, the generated landscape), recorded
// once and replayed in the same order into SDL2's software renderer and into SDL2_gfx, each over
// a 32-bit surface of the screen's size; and the floor, one memset of the frame.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bench_machine.h"

namespace {

constexpr int16_t kPeerScale = 3;

// A recorded primitive with its colours as the peers take them.
struct PeerCall {
  GraphCall call;
  SDL_Color colour;
  SDL_Color fill;
};

// Outlives the machine it was recorded on: the size and the colours are copied out, so a replay
// needs neither the screen nor its palette.
struct Recording {
  int width = 0;
  int height = 0;
  std::vector<PeerCall> calls;
};

// The mask keeps the index within the screen's colours. The casts keep the low byte of each shift,
// so 0xFFAA5500 gives red 170, green 85 and blue 0; alpha is always opaque.
SDL_Color ToSdlColour(const machine::Screen& screen, uint16_t colour) {
  const uint32_t argb = (*screen.palette)[colour & screen.colour_mask];
  return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
          255};
}

Recording Record(ScreenSize size, bool polygon_mode) {
  // Must exist before StartView, which asks the open screen for its width.
  BenchMachine bench_machine(size);
  Relief relief = MakeRelief(Landscape::kGenerated);
  const machine::Screen& screen = bench_machine.Screen();
  Recording recording{screen.width, screen.height, {}};
  for (const GraphCall& call : RecordDrawing(StartView(kPeerScale, relief), polygon_mode, relief)) {
    recording.calls.push_back(
        {call, ToSdlColour(screen, call.colour), ToSdlColour(screen, call.fill_colour)});
  }
  return recording;
}

// SDL2_gfx reads a colour's four bytes in memory order as red, green, blue and alpha.
Uint32 GfxColour(SDL_Color colour) {
  Uint32 packed = 0;
  // Copying the bytes keeps their memory order whatever the machine's endianness: on a
  // little-endian one, red 170, green 85, blue 0, alpha 255 becomes 0xFF0055AA.
  std::memcpy(&packed, &colour, sizeof packed);
  return packed;
}

// SDL's software renderer over a 32-bit surface; commands are queued until the flush.
class SoftwareCanvas {
 public:
  // Members are initialised in the order of their declaration, so surface_ is ready when renderer_
  // is made from it. If either creation fails, renderer_ is null, which is what callers test.
  SoftwareCanvas(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
  ~SoftwareCanvas() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Both pointers are owned; a copy would free them twice.
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  // Dereferences the surface, so call it only once Renderer() is known to be non-null.
  const void* Pixels() const { return surface_->pixels; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

void Clear(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
}

void SdlLine(SDL_Renderer* renderer, SDL_Color colour, int x1, int y1, int x2, int y2) {
  // The draw colour is state of the renderer, so it is set again for each line.
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
}

void SdlTriangle(SDL_Renderer* renderer, const PeerCall& peer) {
  const GraphCall& c = peer.call;
  const SDL_Vertex vertices[3] = {
      {{static_cast<float>(c.x1), static_cast<float>(c.y1)}, peer.fill, {0, 0}},
      {{static_cast<float>(c.x2), static_cast<float>(c.y2)}, peer.fill, {0, 0}},
      {{static_cast<float>(c.x3), static_cast<float>(c.y3)}, peer.fill, {0, 0}},
  };
  // No texture and no index list: the three vertices are taken in order, and their equal colours
  // give a flat fill. The outline follows so that it lies over the fill's edges, its third line
  // closing the triangle.
  SDL_RenderGeometry(renderer, nullptr, vertices, 3, nullptr, 0);
  SdlLine(renderer, peer.colour, c.x1, c.y1, c.x2, c.y2);
  SdlLine(renderer, peer.colour, c.x2, c.y2, c.x3, c.y3);
  SdlLine(renderer, peer.colour, c.x3, c.y3, c.x1, c.y1);
}

// DrawRelief draws no bars and no text, so those kinds never reach the replays.
void ReplayWithSdlRenderer(SDL_Renderer* renderer, std::span<const PeerCall> calls) {
  for (const PeerCall& peer : calls) {
    const GraphCall& c = peer.call;
    switch (c.kind) {
      case GraphCall::Kind::ClearDevice:
        Clear(renderer);
        break;
      case GraphCall::Kind::Line:
        SdlLine(renderer, peer.colour, c.x1, c.y1, c.x2, c.y2);
        break;
      case GraphCall::Kind::FillPoly:
        SdlTriangle(renderer, peer);
        break;
      case GraphCall::Kind::Bar:
      case GraphCall::Kind::OutText:
        break;
    }
  }
  // Without the flush the timed loop would measure little more than queuing, and the pixels would
  // not be up to date when the iteration ends.
  SDL_RenderFlush(renderer);
}

void ReplayWithGfx(SDL_Renderer* renderer, std::span<const PeerCall> calls) {
  for (const PeerCall& peer : calls) {
    const GraphCall& c = peer.call;
    switch (c.kind) {
      case GraphCall::Kind::ClearDevice:
        Clear(renderer);
        break;
      case GraphCall::Kind::Line:
        lineColor(renderer, c.x1, c.y1, c.x2, c.y2, GfxColour(peer.colour));
        break;
      case GraphCall::Kind::FillPoly:
        // Fill first and outline second, the same order as in the SDL replay.
        filledTrigonColor(renderer, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, GfxColour(peer.fill));
        trigonColor(renderer, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, GfxColour(peer.colour));
        break;
      case GraphCall::Kind::Bar:
      case GraphCall::Kind::OutText:
        break;
    }
  }
  SDL_RenderFlush(renderer);
}

using Replay = void (*)(SDL_Renderer*, std::span<const PeerCall>);

void PeerBench(benchmark::State& state, ScreenSize size, bool polygon_mode, Replay replay) {
  // Recording happens outside the timed loop, so only the replay is measured. One canvas serves
  // all iterations, each replaying the whole list over the last picture.
  const Recording recording = Record(size, polygon_mode);
  SoftwareCanvas canvas(recording.width, recording.height);
  if (!canvas.Renderer()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    replay(canvas.Renderer(), recording.calls);
    benchmark::DoNotOptimize(canvas.Pixels());
    benchmark::ClobberMemory();
  }
}

void MemsetBench(benchmark::State& state, ScreenSize size) {
  // One byte a pixel, as the emulated frame has, not the peers' four: 640 x 480 takes 307200
  // bytes.
  std::vector<uint8_t> frame(static_cast<size_t>(ScreenWidth(size) * ScreenHeight(size)));
  for (auto _ : state) {
    std::memset(frame.data(), 0, frame.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

// Initialising this constant registers the benchmarks before main runs. Each screen size gets two
// modes times two peers and one memset, ten in all.
const bool registered = [] {
  for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
    for (bool polygon_mode : {false, true}) {
      const std::string scale = std::to_string(kPeerScale);
      benchmark::RegisterBenchmark(
          DrawingName("SdlRenderer", size, polygon_mode, Landscape::kGenerated, scale).c_str(),
          PeerBench, size, polygon_mode, &ReplayWithSdlRenderer)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(
          DrawingName("SdlGfx", size, polygon_mode, Landscape::kGenerated, scale).c_str(),
          PeerBench, size, polygon_mode, &ReplayWithGfx)
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(("Memset/" + SizeName(size)).c_str(), MemsetBench, size)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
