// The PNG encoding of the command line's pictures, for the choice of its compression: the render
// command's default picture (the Edit screen's wireframe, 640 x 480, 4 bits a pixel), the View
// screen in triangles (1024 x 768) and a thumbnail (256 pixels wide, RGBA), each with PNG's row
// filters or none, zlib levels 1, 6 and 9, and zlib's default or run-length strategy. The time is
// the encoding's; the file's size is the counter `bytes`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "commands/relief_picture.h"
#include "commands/thumbnail_picture.h"
#include "host/frame/png_images.h"

namespace {

Picture DrawnPicture(bool view_screen) {
  ReliefView view;
  view.view_screen = view_screen;
  view.triangles = view_screen;
  return DrawReliefPicture(MakeRelief(Landscape::kGenerated), view);
}

void PngEncodingBench(benchmark::State& state, bool view_screen,
                      png_images::Compression compression) {
  const Picture picture = DrawnPicture(view_screen);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> file = png_images::EncodeIndexed(
        {picture.width, picture.height, picture.indices, picture.palette}, compression);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

struct Choice {
  const char* name;
  png_images::Compression compression;
};

// zlib's default strategy at three levels, with and without row filters, and its run-length one
// (where the level changes nothing).
constexpr Choice kChoices[] = {
    {"unfiltered/level:1", {false, 1, false}}, {"unfiltered/level:6", {false, 6, false}},
    {"unfiltered/level:9", {false, 9, false}}, {"unfiltered/run-lengths", {false, 1, true}},
    {"filtered/level:1", {true, 1, false}},    {"filtered/level:6", {true, 6, false}},
    {"filtered/level:9", {true, 9, false}},    {"filtered/run-lengths", {true, 1, true}},
};

// The thumbnail's picture (256 pixels wide), as the thumbnail command shrinks it.
void ThumbnailEncodingBench(benchmark::State& state, png_images::Compression compression) {
  ReliefView view;
  view.view_screen = true;
  view.triangles = true;
  view.fit = true;
  const Picture picture = DrawReliefPicture(MakeRelief(Landscape::kGenerated), view);
  const int height = std::max(1, 256 * picture.height / picture.width);
  const std::vector<uint8_t> rgba = ThumbnailRgba(picture, 256, height);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> file = png_images::EncodeRgba(256, height, rgba, compression);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void RegisterPngEncodingBenches() {
  for (const Choice& choice : kChoices) {
    benchmark::RegisterBenchmark((std::string("PngEncoding/thumbnail:256/") + choice.name).c_str(),
                                 ThumbnailEncodingBench, choice.compression)
        ->Unit(benchmark::kMicrosecond);
  }
  for (bool view_screen : {false, true}) {
    for (const Choice& choice : kChoices) {
      const std::string name = std::string("PngEncoding/") +
                               (view_screen ? "1024x768/polygons/" : "640x480/wireframe/") +
                               choice.name;
      benchmark::RegisterBenchmark(name.c_str(), PngEncodingBench, view_screen, choice.compression)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

const bool registered = (RegisterPngEncodingBenches(), true);

}  // namespace
