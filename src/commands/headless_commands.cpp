// Reading and checking the inputs, the work of each command on the program's own code, and the
// one write of each result; the batch form's results are written together, so that one flush of
// the disk makes them all durable. Errors name the file and say what is wrong with it.
#include "commands/headless_commands.h"

#include <cstdint>
#include <optional>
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
#include "safeguards/whole_files.h"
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

std::string CannotWrite(const std::string& output, const std::string& error) {
  return "cannot write " + Quoted(output) + ": " + error;
}

// Writes the output, or in the batch form stages it in the batch under the input's number.
void WriteOutput(const std::string& input, const std::string& output,
                 std::span<const uint8_t> bytes, whole_files::Batch* batch, size_t id) {
  std::string error;
  if (bytes.empty()) throw Failure{"cannot encode the picture for " + Quoted(output)};
  if (!command_output::Write(output, bytes, std::span(&input, 1), error, batch, id)) {
    throw Failure{CannotWrite(output, error)};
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

// What became of each input of a run: its failure, or the notes of its work.
struct InputResult {
  std::string output;
  std::optional<std::string> error;
  std::vector<std::string> notes;
};

// Puts the batch's staged outputs in their places; an output that fails there is its input's one
// failure.
void FinishBatch(whole_files::Batch& batch, std::vector<InputResult>& results) {
  for (const whole_files::Batch::Failure& failure : batch.Finish()) {
    InputResult& result = results[failure.id];
    result.error = CannotWrite(result.output, failure.error);
    result.notes.clear();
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
  std::optional<whole_files::Batch> batch;
  if (!command.output_folder.empty()) batch.emplace();
  std::vector<InputResult> results(command.inputs.size());
  std::set<std::string> outputs;
  for (size_t done = 0; done < command.inputs.size(); ++done) {
    const std::string& input = command.inputs[done];
    InputResult& result = results[done];
    result.output = OutputFor(command, input);
    try {
      if (!outputs.insert(result.output).second) {
        throw Failure{"cannot write " + Quoted(result.output) + " for " + Quoted(input) +
                      ": an earlier input's output has that name"};
      }
      if (batch && batch->Staged() == whole_files::Batch::kMostStaged) {
        FinishBatch(*batch, results);
      }
      WriteOutput(input, result.output, Result(command, input, result.notes),
                  batch ? &*batch : nullptr, done);
    } catch (const Failure& failure) {
      result.error = failure.message;
      result.notes.clear();
    }
    if (progress) progress(done + 1, command.inputs.size());
  }
  if (batch) FinishBatch(*batch, results);
  for (InputResult& result : results) {
    if (result.error) {
      outcome.exit_code = 1;
      outcome.errors.push_back(std::move(*result.error));
    } else {
      outcome.notes.insert(outcome.notes.end(), result.notes.begin(), result.notes.end());
    }
  }
  return outcome;
}
