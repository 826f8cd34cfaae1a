// Reading and checking the inputs, the work of each command on the program's own code, and the
// one write of each result. Errors name the file and say what is wrong with it.
#include "commands/headless_commands.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "commands/command_input.h"
#include "commands/command_output.h"
#include "commands/heightmap.h"
#include "commands/heightmap_import.h"
#include "commands/relief_mesh.h"
#include "commands/relief_picture.h"
#include "commands/thumbnail.h"
#include "host/frame/png_images.h"
#include "host/system/file_system.h"
#include "state/relief.h"

namespace {

struct Failure {
  std::string message;
};

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

Relief ReadRelief(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!command_input::ReadWhole(path, ReliefFileSize, bytes, error)) {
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

void WriteOutput(const std::string& input, const std::string& output,
                 std::span<const uint8_t> bytes) {
  std::string error;
  if (bytes.empty()) throw Failure{"cannot encode the picture for " + Quoted(output)};
  if (!command_output::Write(output, bytes, std::span(&input, 1), error)) {
    throw Failure{"cannot write " + Quoted(output) + ": " + error};
  }
}

std::vector<uint8_t> EncodePicture(const Picture& picture) {
  return png_images::EncodeIndexed(
      {picture.width, picture.height, picture.indices, picture.palette},
      png_images::kPictureCompression);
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

std::vector<uint8_t> Import(const Command& command, const std::string& input,
                            std::vector<std::string>& notes) {
  const HeightmapImport imported = ImportHeightmap(input, command.range);
  if (!imported.imported) throw Failure{imported.error};
  notes.push_back(imported.note);
  const ReliefImage relief = EncodeRelief(imported.relief);
  return {relief.begin(), relief.end()};
}

// The command's result for one input, as the bytes of its output.
std::vector<uint8_t> Result(const Command& command, const std::string& input,
                            std::vector<std::string>& notes) {
  switch (command.kind) {
    case CommandKind::Render:
      return EncodePicture(DrawReliefPicture(ReadRelief(input), command.view));
    case CommandKind::Thumbnail:
      return ThumbnailPng(ReadRelief(input), command.thumbnail_size);
    case CommandKind::Export:
      return command.format == ExportFormat::Mesh ? ExportMesh(ReadRelief(input))
                                                  : ExportHeightmap(ReadRelief(input));
    case CommandKind::Import:
      return Import(command, input, notes);
    case CommandKind::Run:
    case CommandKind::Help:
    case CommandKind::Version:
      break;
  }
  return {};
}

// The batch form's folder must be there: otherwise every input would fail for the same reason.
void CheckOutputFolder(const Command& command) {
  if (command.output_folder.empty()) return;
  file_system::Status status;
  if (int failure = file_system::StatusOf(command.output_folder, status)) {
    throw Failure{"cannot write into " + Quoted(command.output_folder) + ": " +
                  file_system::ErrorText(failure)};
  }
  if (status.kind != file_system::Kind::Directory) {
    throw Failure{"cannot write into " + Quoted(command.output_folder) + ": not a folder"};
  }
}

}  // namespace

CommandOutcome RunHeadlessCommand(const Command& command, const CommandProgress& progress) {
  CommandOutcome outcome;
  try {
    CheckOutputFolder(command);
  } catch (const Failure& failure) {
    return {1, {failure.message}, {}};
  }
  std::set<std::string> outputs;
  for (size_t done = 0; done < command.inputs.size(); ++done) {
    const std::string& input = command.inputs[done];
    const std::string output = OutputFor(command, input);
    try {
      if (!outputs.insert(output).second) {
        throw Failure{"cannot write " + Quoted(output) + " for " + Quoted(input) +
                      ": an earlier input's output has that name"};
      }
      std::vector<std::string> notes;
      WriteOutput(input, output, Result(command, input, notes));
      outcome.notes.insert(outcome.notes.end(), notes.begin(), notes.end());
    } catch (const Failure& failure) {
      outcome.exit_code = 1;
      outcome.errors.push_back(failure.message);
    }
    if (progress) progress(done + 1, command.inputs.size());
  }
  return outcome;
}
