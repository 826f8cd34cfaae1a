// What a redraw's pixel stores cost without the drawing (scale 3, the generated landscape).
//
// RedrawFloor is the floor: the finished picture of one DrawRelief written into the frame once,
// every pixel one time, row after row in the widest stores memcpy has, from a copy kept in the
// cache. However a redraw computes its pixels, it has to put each of them into the frame at least
// once, so no redraw can be faster than this.
//
// PixelStoresOnly is a comparison, not a floor: the clear, then exactly the bytes the wireframe's
// lines write, in the same order, from a list made beforehand (two bytes a pixel, read as the
// stores go), so that no pixel's place is computed.
//
// StoreRate is what the stores alone cost: for each of the wireframe's lines as many byte stores
// as it sets, each one row below the one before (every store on a cache line of its own, as a
// steep line's are) or one byte beside it (stores sharing cache lines), with nothing read and
// each next place one add away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_machine.h"
#include "platform/raster.h"

namespace {

constexpr int16_t kScale = 3;

// The bytes each line sets: the first one's offset into the frame, then how far each next one is
// from the one before (less than two rows, as a line sets a pixel on every row it crosses), with
// the line's colour index.
struct LineStores {
  uint8_t colour = 0;
  uint32_t first = 0;
  std::vector<int16_t> steps;
};

// Offsets into a frame of `height` rows `pitch` bytes apart, as the screen's.
struct StoreList {
  int pitch = 0;
  int height = 0;
  std::vector<LineStores> lines;
};

// Draws each line alone on a blank scratch frame and collects what it set, row by row over the
// line's bounding box on the frame, then blanks it again for the next line. Nothing for a line
// wholly off the frame.
std::optional<LineStores> StoresOf(const GraphCall& call, const machine::Screen& screen,
                                   std::vector<uint8_t>& scratch) {
  const raster::Surface surface{screen.width, screen.height, scratch.data(), screen.pitch};
  raster::DrawLine(surface, {call.x1, call.y1}, {call.x2, call.y2}, 1);
  LineStores stores{static_cast<uint8_t>(call.colour & screen.colour_mask), 0, {}};
  bool found = false;
  uint32_t previous = 0;
  const int left = std::max<int>(std::min(call.x1, call.x2), 0);
  const int right = std::min<int>(std::max(call.x1, call.x2), screen.width - 1);
  const int top = std::max<int>(std::min(call.y1, call.y2), 0);
  const int bottom = std::min<int>(std::max(call.y1, call.y2), screen.height - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const auto offset = static_cast<uint32_t>(y * screen.pitch + x);
      if (scratch[offset] == 0) continue;
      scratch[offset] = 0;
      if (found) {
        const auto step = static_cast<int64_t>(offset) - previous;
        if (std::abs(step) > INT16_MAX) std::abort();
        stores.steps.push_back(static_cast<int16_t>(step));
      } else {
        stores.first = offset;
        found = true;
      }
      previous = offset;
    }
  }
  if (!found) return std::nullopt;
  return stores;
}

StoreList RecordStores(ScreenSize size) {
  BenchMachine bench_machine(size);
  Relief relief = MakeRelief(Landscape::kGenerated);
  const machine::Screen& screen = bench_machine.Screen();
  StoreList list{screen.pitch, screen.height, {}};
  std::vector<uint8_t> scratch(screen.pixels.size(), 0);
  for (const GraphCall& call : RecordDrawing(StartView(kScale, relief), false, relief)) {
    if (call.kind != GraphCall::Kind::Line) continue;
    if (std::optional<LineStores> stores = StoresOf(call, screen, scratch)) {
      list.lines.push_back(std::move(*stores));
    }
  }
  return list;
}

size_t StoreCount(const StoreList& list) {
  size_t stores = 0;
  for (const LineStores& line : list.lines) stores += 1 + line.steps.size();
  return stores;
}

void PixelStoresBench(benchmark::State& state, ScreenSize size) {
  const StoreList list = RecordStores(size);
  std::vector<uint8_t> frame(static_cast<size_t>(list.pitch * list.height));
  for (auto _ : state) {
    std::memset(frame.data(), 0, frame.size());
    for (const LineStores& line : list.lines) {
      uint8_t* pixel = frame.data() + line.first;
      *pixel = line.colour;
      for (const int16_t step : line.steps) {
        pixel += step;
        *pixel = line.colour;
      }
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["stores"] = static_cast<double>(StoreCount(list));
}

enum class StoreStep { kRow, kByte };

void StoreRateBench(benchmark::State& state, ScreenSize size, StoreStep store_step) {
  const StoreList list = RecordStores(size);
  std::vector<uint8_t> frame(static_cast<size_t>(list.pitch * list.height));
  const size_t step = store_step == StoreStep::kRow ? static_cast<size_t>(list.pitch) : 1;
  for (auto _ : state) {
    for (const LineStores& line : list.lines) {
      const size_t count = 1 + line.steps.size();
      // Volatile, so that the compiler neither merges the stores nor turns a run into a memset;
      // four a round, as the line walk has them.
      volatile uint8_t* pixel = frame.data() + line.first % (frame.size() - count * step);
      size_t store = 0;
      for (; store + 4 <= count; store += 4, pixel += 4 * step) {
        pixel[0] = line.colour;
        pixel[step] = line.colour;
        pixel[2 * step] = line.colour;
        pixel[3 * step] = line.colour;
      }
      for (; store < count; ++store, pixel += step) *pixel = line.colour;
    }
    benchmark::ClobberMemory();
  }
  state.counters["stores"] = static_cast<double>(StoreCount(list));
}

// The copy's target lies half a page after where the allocator would put it: a source and a target
// at the same offset in their pages make each load wait on the store to the same offset before it
// (4 KiB aliasing), which measured up to five times slower than the copy itself.
constexpr size_t kHalfPage = 2048;

void RedrawFloorBench(benchmark::State& state, ScreenSize size, bool polygon_mode) {
  BenchMachine bench_machine(size);
  Relief relief = MakeRelief(Landscape::kGenerated);
  Draw(StartView(kScale, relief), polygon_mode, relief);
  const std::vector<uint8_t> finished = bench_machine.Screen().pixels;
  std::vector<uint8_t> buffer(finished.size() + kHalfPage);
  uint8_t* const frame = buffer.data() + kHalfPage;
  for (auto _ : state) {
    std::memcpy(frame, finished.data(), finished.size());
    benchmark::DoNotOptimize(frame);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(finished.size());
}

const bool registered = [] {
  for (ScreenSize size : {ScreenSize::k640x480, ScreenSize::k1024x768}) {
    for (bool polygon_mode : {false, true}) {
      const std::string name = DrawingName("RedrawFloor", size, polygon_mode, Landscape::kGenerated,
                                           std::to_string(kScale));
      benchmark::RegisterBenchmark(name.c_str(), RedrawFloorBench, size, polygon_mode)
          ->Unit(benchmark::kMicrosecond);
    }
    const std::string name =
        DrawingName("PixelStoresOnly", size, false, Landscape::kGenerated, std::to_string(kScale));
    benchmark::RegisterBenchmark(name.c_str(), PixelStoresBench, size)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& [step, step_name] :
         {std::pair{StoreStep::kRow, "row"}, std::pair{StoreStep::kByte, "byte"}}) {
      benchmark::RegisterBenchmark(("StoreRate/" + SizeName(size) + "/" + step_name).c_str(),
                                   StoreRateBench, size, step)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
