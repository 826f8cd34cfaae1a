// Reading and checking the inputs, the work of each command on the program's own code, and the
// one write of its result. Errors name the file and say what is wrong with it.
#include "commands/headless_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/area_average.h"
#include "commands/heightmap.h"
#include "commands/relief_mesh.h"
#include "commands/relief_picture.h"
#include "commands/thumbnail_picture.h"
#include "host/frame/png_images.h"
#include "safeguards/whole_files.h"
#include "state/relief.h"

namespace {

constexpr size_t kLargestPngFile = 64 << 20;
constexpr std::string_view kLowestKey = "Height lowest";
constexpr std::string_view kHighestKey = "Height highest";
// No row filters and zlib's run-length strategy, chosen by bench/png_encoding_bench.cpp: on the
// Edit screen both the smallest and the fastest of the choices measured (27.2 KB in 1.35 ms,
// against 29.3 KB in 7.2 ms at level 6 and 28.6 KB in 36 ms at level 9), on the View screen in
// triangles the fastest (3.0 ms for 38.2 KB, level 6 10.4 ms for 33.8 KB). Row filters made
// every choice slower, and larger but for the View screen's run lengths.
constexpr png_images::Compression kPictureCompression{false, 1, true};

struct Failure {
  std::string message;
};

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

Relief ReadRelief(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!whole_files::Read(path, ReliefFileSize, bytes, error)) {
    throw Failure{"cannot read " + Quoted(path) + ": " + error};
  }
  if (bytes.size() != ReliefFileSize) {
    throw Failure{"cannot read " + Quoted(path) + ": not a relief file: " +
                  std::to_string(bytes.size()) + " bytes, a relief has 11616"};
  }
  Relief relief;
  DecodeRelief(std::span<const uint8_t, ReliefFileSize>(bytes.data(), ReliefFileSize), relief);
  return relief;
}

void WriteOutput(const std::string& path, std::span<const uint8_t> bytes) {
  std::string error;
  if (bytes.empty()) throw Failure{"cannot encode the picture for " + Quoted(path)};
  if (!whole_files::Write(path, bytes, error)) {
    throw Failure{"cannot write " + Quoted(path) + ": " + error};
  }
}

std::vector<uint8_t> EncodePicture(const Picture& picture) {
  return png_images::EncodeIndexed(
      {picture.width, picture.height, picture.indices, picture.palette}, kPictureCompression);
}

// The picture area-averaged to `size` pixels wide, keeping its 4:3 shape, as a PNG.
std::vector<uint8_t> EncodeShrunk(const Picture& picture, int size) {
  const int height = std::max(1, size * picture.height / picture.width);
  return png_images::EncodeRgb(size, height, ThumbnailRgb(picture, size, height));
}

std::vector<uint8_t> ExportHeightmap(const Relief& relief) {
  const Heightmap map = HeightmapOf(relief);
  png_images::GreyImage image{kInteriorSize, kInteriorSize, map.samples, {}};
  image.texts = {{std::string(kLowestKey), std::to_string(map.range.lowest)},
                 {std::string(kHighestKey), std::to_string(map.range.highest)},
                 {"Software", "vrchovar " VRCHOVAR_VERSION}};
  return png_images::EncodeGrey16(image);
}

std::vector<uint8_t> ExportMesh(const Relief& relief) {
  const std::string obj = ReliefMeshObj(relief);
  return {obj.begin(), obj.end()};
}

// The range that the picture's text chunks name, when both ends are there and sound.
std::optional<HeightRange> RangeInTexts(const png_images::GreyImage& image) {
  std::optional<int> lowest;
  std::optional<int> highest;
  for (const png_images::TextChunk& chunk : image.texts) {
    int value = 0;
    const std::string& text = chunk.text;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size()) continue;
    if (chunk.key == kLowestKey) lowest = value;
    if (chunk.key == kHighestKey) highest = value;
  }
  if (!lowest || !highest || *lowest > *highest || *lowest < -32768 || *highest >= NoHeight) {
    return std::nullopt;
  }
  return HeightRange{*lowest, *highest};
}

std::vector<uint8_t> Import(const Command& command) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!whole_files::Read(command.input, kLargestPngFile, bytes, error)) {
    throw Failure{"cannot read " + Quoted(command.input) + ": " + error};
  }
  png_images::GreyImage image;
  if (!png_images::DecodeGrey16(bytes, image, error)) {
    throw Failure{"cannot import " + Quoted(command.input) + ": " + error};
  }
  const HeightRange range =
      command.range.value_or(RangeInTexts(image).value_or(kDefaultImportRange));
  const Samples grey{image.width, image.height, 1,
                     std::vector<double>(image.samples.begin(), image.samples.end())};
  const ReliefImage relief = EncodeRelief(ReliefFromHeightmap(grey, range));
  return {relief.begin(), relief.end()};
}

void Run(const Command& command) {
  switch (command.kind) {
    case CommandKind::Render:
      WriteOutput(command.output,
                  EncodePicture(DrawReliefPicture(ReadRelief(command.input), command.view)));
      break;
    case CommandKind::Thumbnail: {
      ReliefView view;  // the View screen shows the whole relief
      view.view_screen = true;
      view.triangles = true;
      const Picture picture = DrawReliefPicture(ReadRelief(command.input), view);
      WriteOutput(command.output, EncodeShrunk(picture, command.thumbnail_size));
      break;
    }
    case CommandKind::Export: {
      const Relief relief = ReadRelief(command.input);
      WriteOutput(command.output, HasExtension(command.output, ".obj") ? ExportMesh(relief)
                                                                       : ExportHeightmap(relief));
      break;
    }
    case CommandKind::Import:
      WriteOutput(command.output, Import(command));
      break;
    case CommandKind::Run:
    case CommandKind::Help:
    case CommandKind::Version:
      break;
  }
}

}  // namespace

CommandOutcome RunHeadlessCommand(const Command& command) {
  try {
    Run(command);
  } catch (const Failure& failure) {
    return {1, failure.message};
  }
  return {};
}
