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
#include "host/frame/png_images.h"
#include "safeguards/whole_files.h"
#include "state/relief.h"

namespace {

constexpr size_t kLargestPngFile = 64 << 20;
constexpr std::string_view kLowestKey = "Height lowest";
constexpr std::string_view kHighestKey = "Height highest";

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
  return png_images::EncodeRgb(picture.width, picture.height, picture.rgb);
}

// The picture area-averaged to `size` pixels wide, keeping its 4:3 shape.
Picture Shrunk(const Picture& picture, int size) {
  Samples samples{picture.width, picture.height, 3,
                  std::vector<double>(picture.rgb.begin(), picture.rgb.end())};
  const int height = std::max(1, size * picture.height / picture.width);
  const Samples small = AreaAverage(samples, size, height);
  Picture result{size, height, {}};
  for (double value : small.values) {
    result.rgb.push_back(static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)));
  }
  return result;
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
      WriteOutput(command.output, EncodePicture(Shrunk(picture, command.thumbnail_size)));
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
