// The output's status decides the way: a stream gets the bytes through one open and writes until
// all are taken; a file goes through the whole-file write beside its place and a rename.
#include "commands/command_output.h"

#include <algorithm>
#include <vector>

#include "commands/command_line.h"
#include "host/system/file_system.h"
#include "safeguards/recovery.h"
#include "safeguards/safe_rewrite.h"
#include "safeguards/whole_files.h"
#include "state/relief.h"

namespace command_output {
namespace {

bool Fail(int host_error, std::string& error) {
  error = file_system::ErrorText(host_error);
  return false;
}

bool WriteStream(file_system::Handle handle, std::span<const uint8_t> bytes, std::string& error) {
  if (int failure = file_system::WriteAll(handle, bytes)) return Fail(failure, error);
  return true;
}

bool WriteIntoStream(const std::string& output, std::span<const uint8_t> bytes,
                     std::string& error) {
  file_system::Handle handle = file_system::kNoFile;
  if (int failure = file_system::OpenStreamForWriting(output, handle)) return Fail(failure, error);
  const bool written = WriteStream(handle, bytes, error);
  const int closed = file_system::Close(handle);
  if (written && closed != 0) return Fail(closed, error);
  return written;
}

// A relief that the output replaces goes to the recovery folder first, unless it is what the
// output will hold; false when it could not be kept.
bool KeepReplacedRelief(const std::string& output, std::span<const uint8_t> bytes,
                        std::string& error) {
  std::vector<uint8_t> old;
  if (!whole_files::Read(output, ReliefFileSize, old, error)) return false;
  if (std::equal(old.begin(), old.end(), bytes.begin(), bytes.end())) return true;
  if (recovery::Keep(old, safe_rewrite::ReplacedOccasion(output)).error == 0) return true;
  error = "the relief it holds could not be kept for recovery, so it is not replaced";
  return false;
}

// Whether an existing file may be replaced by the output; false with the reason in error.
bool MayReplace(const std::string& output, const file_system::Status& status,
                std::span<const std::string> inputs, std::string& error) {
  if (!whole_files::IsRegularFile(status, error)) return false;
  for (const std::string& input : inputs) {
    if (input != kStandardStream && file_system::SameFile(input, output)) {
      error = "is the input '" + input + "'";
      return false;
    }
  }
  // A file that may not be written is not replaced either, as the editor's save refuses it.
  if (int failure = file_system::CheckWritable(output)) return Fail(failure, error);
  return true;
}

}  // namespace

bool Write(const std::string& output, std::span<const uint8_t> bytes,
           std::span<const std::string> inputs, std::string& error, whole_files::Batch* batch,
           size_t id) {
  if (output == kStandardStream) return WriteStream(file_system::StandardOutput(), bytes, error);
  // A stream is written into whatever name leads to it (/dev/stdout, a link to a terminal): that
  // replaces nothing.
  file_system::Status status;
  if (file_system::StatusOf(output, status) == 0 && status.kind == file_system::Kind::Stream) {
    return WriteIntoStream(output, bytes, error);
  }
  file_system::WriteTarget target;
  if (int failure = file_system::FindWriteTarget(output, target)) return Fail(failure, error);
  if (target.refused) {
    error = "is a link that is not followed (not the user's own, or to no regular file)";
    return false;
  }
  if (target.exists) {
    if (!MayReplace(target.path, target.status, inputs, error)) return false;
    if (target.status.size == ReliefFileSize && !KeepReplacedRelief(target.path, bytes, error)) {
      return false;
    }
  }
  if (batch != nullptr) return batch->Stage(target.path, bytes, id, error);
  return whole_files::Write(target.path, bytes, error);
}

}  // namespace command_output
