// Typed files: whole records moved between memory and host files, with the I/O check. Reset opens
// for reading only and never opens anything but a regular file. Rewrite and Close hand the bytes
// to a safe rewrite (safe_rewrite.h): the target is replaced only once every record is written
// and flushed, so a failed save leaves the old file as it was and no stray file behind.
//
// As in the classic runtime, while I/O checks are off and an error is pending (IOResult not yet
// read), file operations do nothing; Close then only releases the file, committing nothing.
#include <errno.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/system/file_system.h"
#include "platform/dos_errors.h"
#include "platform/runtime.h"
#include "platform/typed_files.h"
#include "safeguards/file_calls.h"
#include "safeguards/recovery.h"
#include "safeguards/runtime_faults.h"
#include "safeguards/safe_rewrite.h"

namespace {

using file_system::Handle;
using file_system::kNoFile;
using runtime_faults::Step;

using dos_errors::kAccessDenied;
using dos_errors::kDiskReadError;
using dos_errors::kDiskWriteError;
using dos_errors::kFileNotFound;
using dos_errors::kFileNotOpen;
using dos_errors::kPathNotFound;
using dos_errors::kTooManyOpenFiles;

struct OpenFile {
  Handle reading = kNoFile;
  std::optional<safe_rewrite::Rewrite> rewrite;
};

struct IoState {
  bool checks = true;
  int16_t result = 0;  // the pending error while checks are off, until IOResult reads it
  std::string reason;
  IOErrorCause cause;
  // Every open file by its number: the host's file of a reading, or a rewrite.
  std::map<int, OpenFile> open;
  int last_number = 0;
};

IoState& Io() {
  static IoState state;
  return state;
}

bool ErrorPending() {
  return Io().result != 0;
}

std::string DirectoryPart(const std::string& path) {
  return path.substr(0, file_system::FolderLength(path));
}

std::string BasePart(const std::string& path) {
  return path.substr(file_system::FolderLength(path));
}

bool DirectoryExists(const std::string& path) {
  std::string directory = DirectoryPart(path);
  file_system::Status status;
  return file_system::StatusOf(directory.empty() ? "." : directory, status) == 0 &&
         status.kind == file_system::Kind::Directory;
}

// Names that DOS refuses: empty, nothing before the extension (".rds"), or ending in a directory.
bool ValidName(const std::string& name) {
  std::string base = BasePart(name);
  return !base.empty() && base.front() != '.' && name.find('\0') == std::string::npos;
}

int DosCode(int host_error, Step step, const std::string& name) {
  if (file_system::IsDiskFull(host_error) || host_error == EFBIG) return kDiskWriteError;
  switch (host_error) {
    case ENOENT:
      // A missing file is "file not found" only where its directory exists; creating a file fails
      // so only for a missing directory.
      return step == Step::Open && DirectoryExists(name) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBADF:
      return kAccessDenied;
    default:
      break;
  }
  switch (step) {
    case Step::Create:
    case Step::Open:
      return kAccessDenied;
    case Step::Read:
      return kDiskReadError;
    default:
      return kDiskWriteError;
  }
}

// A failed operation: a runtime error with checks on, the pending error with them off.
void Fail(const TypedFile& file, std::string_view operation, int code, std::string_view why,
          IOErrorKind kind = IOErrorKind::Other) {
  std::string where = std::string(operation) + " " + file.name;
  Io().reason = where + ": " + std::string(why);
  Io().cause = {kind, std::string(why)};
  if (Io().checks) RunError(code, where);
  Io().result = static_cast<int16_t>(code);
}

void FailHost(const TypedFile& file, std::string_view operation, Step step, int host_error) {
  const int code = DosCode(host_error, step, file.name);
  Fail(file, operation, code, file_system::ErrorText(host_error),
       IOErrorKindOf(host_error, code == dos_errors::kFileNotFound));
}

void FailRewrite(const TypedFile& file, std::string_view operation,
                 const safe_rewrite::Outcome& outcome) {
  if (!outcome.old_bytes_lost) return FailHost(file, operation, outcome.step, outcome.error);
  Fail(file, operation, DosCode(outcome.error, outcome.step, file.name),
       "the replaced file's old bytes could not be kept: " + file_system::ErrorText(outcome.error),
       IOErrorKind::NowhereToKeep);
}

bool IsOpen(const TypedFile& file) {
  return file.number != 0 && Io().open.contains(file.number);
}

void MarkClosed(TypedFile& file) {
  Io().open.erase(file.number);
  file.number = 0;
  file.descriptor = kNoFile;
  file.writing = false;
}

void Discard(OpenFile& open) {
  if (open.reading != kNoFile) file_system::Close(open.reading);
  if (open.rewrite) safe_rewrite::Abandon(*open.rewrite);
}

// Closes the file without committing anything: an unfinished rewrite is removed.
void Release(TypedFile& file) {
  if (IsOpen(file)) Discard(Io().open[file.number]);
  MarkClosed(file);
}

OpenFile& Opened(TypedFile& file, bool writing) {
  file.number = ++Io().last_number;
  file.writing = writing;
  return Io().open[file.number];
}

}  // namespace

void Assign(TypedFile& file, std::string_view name) {
  file.name = name;
}

void Reset(TypedFile& file, size_t record_size) {
  if (ErrorPending()) return;
  Release(file);
  file.record_size = record_size;
  if (!ValidName(file.name))
    return Fail(file, "Reset", kPathNotFound, "invalid file name", IOErrorKind::InvalidName);
  // Only a regular file is ever opened: opening a FIFO or a device could block or act on it.
  file_system::Status status;
  if (int error = file_system::StatusOf(file.name, status))
    return FailHost(file, "Reset", Step::Open, error);
  if (status.kind != file_system::Kind::Regular)
    return Fail(file, "Reset", kAccessDenied, "not a regular file", IOErrorKind::NotAFile);
  Handle handle = kNoFile;
  if (int error = file_calls::OpenForReading(file.name, handle))
    return FailHost(file, "Reset", Step::Open, error);
  if (file_system::StatusOf(handle, status) != 0 || status.kind != file_system::Kind::Regular) {
    file_system::Close(handle);
    return Fail(file, "Reset", kAccessDenied, "not a regular file", IOErrorKind::NotAFile);
  }
  Opened(file, false).reading = handle;
  file.descriptor = handle;
}

void Rewrite(TypedFile& file, size_t record_size) {
  if (ErrorPending()) return;
  Release(file);
  file.record_size = record_size;
  if (!ValidName(file.name))
    return Fail(file, "Rewrite", kPathNotFound, "invalid file name", IOErrorKind::InvalidName);
  file_system::WriteTarget target;
  if (int error = file_system::FindWriteTarget(file.name, target))
    return FailHost(file, "Rewrite", Step::Create, error);
  if (target.refused)
    return Fail(file, "Rewrite", kAccessDenied, "a link that is not followed",
                IOErrorKind::NotAFile);
  if (target.exists) {
    if (target.status.kind != file_system::Kind::Regular)
      return Fail(file, "Rewrite", kAccessDenied, "not a regular file", IOErrorKind::NotAFile);
    // A file that may not be written is not replaced either.
    if (int error = file_system::CheckWritable(target.path))
      return FailHost(file, "Rewrite", Step::Create, error);
    // Its old bytes could not be kept.
    if (target.status.size > safe_rewrite::kLargestKept)
      return Fail(file, "Rewrite", kAccessDenied, "too large to keep its old bytes",
                  IOErrorKind::TooLarge);
  }
  safe_rewrite::SweepAbandoned(DirectoryPart(target.path), record_size);
  safe_rewrite::Rewrite rewrite;
  const safe_rewrite::Outcome outcome =
      safe_rewrite::Begin(rewrite, target.path, target.exists ? &target.status : nullptr);
  if (outcome.error != 0) return FailRewrite(file, "Rewrite", outcome);
  Opened(file, true).rewrite = std::move(rewrite);
}

void Read(TypedFile& file, std::span<uint8_t> record) {
  if (ErrorPending()) return;
  if (!IsOpen(file)) return Fail(file, "Read", kFileNotOpen, "file not open");
  assert(record.size() == file.record_size);
  // The whole record is read before any of it is stored: a short file leaves the record as it was.
  std::vector<uint8_t> buffer(record.size());
  size_t filled = 0;
  while (filled < buffer.size()) {
    size_t count = 0;
    if (int error = file_calls::ReadSome(Io().open[file.number].reading,
                                         std::span(buffer).subspan(filled), count))
      return FailHost(file, "Read", Step::Read, error);
    if (count == 0)
      return Fail(file, "Read", kDiskReadError, "the file ends inside the record",
                  IOErrorKind::ShortFile);
    filled += count;
  }
  std::copy(buffer.begin(), buffer.end(), record.begin());
}

void Write(TypedFile& file, std::span<const uint8_t> record) {
  if (ErrorPending()) return;
  if (!IsOpen(file)) return Fail(file, "Write", kFileNotOpen, "file not open");
  if (!file.writing) return Fail(file, "Write", kAccessDenied, "file opened for reading");
  assert(record.size() == file.record_size);
  const safe_rewrite::Outcome outcome =
      safe_rewrite::Append(*Io().open[file.number].rewrite, record);
  if (outcome.error != 0) {
    // A rewrite that cannot be completed is dropped at once, so nothing half written survives.
    Release(file);
    return FailRewrite(file, "Write", outcome);
  }
}

void Close(TypedFile& file) {
  if (ErrorPending()) return Release(file);
  if (!IsOpen(file)) return Fail(file, "Close", kFileNotOpen, "file not open");
  OpenFile open = std::move(Io().open[file.number]);
  MarkClosed(file);
  if (!open.rewrite) {
    if (int error = file_calls::Close(open.reading)) FailHost(file, "Close", Step::Close, error);
    return;
  }
  const safe_rewrite::Outcome outcome = safe_rewrite::Commit(*open.rewrite);
  if (outcome.error != 0) {
    safe_rewrite::Abandon(*open.rewrite);
    FailRewrite(file, "Close", outcome);
  }
}

void RecoverUnfinishedSaves(size_t record_size) {
  safe_rewrite::SweepAbandoned("", record_size);
  for (const std::string& place : recovery::Places()) {
    safe_rewrite::SweepAbandoned(place + "/", record_size);
  }
}

void SetIOChecks(bool enabled) {
  Io().checks = enabled;
}

int16_t IOResult() {
  int16_t result = Io().result;
  Io().result = 0;
  return result;
}

std::string LastIOErrorReason() {
  return Io().reason;
}

IOErrorCause LastIOErrorCause() {
  return Io().cause;
}

int16_t DosCodeOfWrite(int host_error) {
  return static_cast<int16_t>(DosCode(host_error, Step::Write, ""));
}

namespace typed_files {

void CloseAll() {
  for (auto& [number, open] : Io().open) Discard(open);
  Io().open.clear();
}

void Reset() {
  CloseAll();
  Io().checks = true;
  Io().result = 0;
  Io().reason.clear();
  Io().cause = {};
}

}  // namespace typed_files
