// Typed files: whole records moved between memory and host files, with the I/O check. Reset opens
// for reading only and never opens anything but a regular file. Rewrite writes a temporary file
// beside the target, and Close renames it over the target only once every record is written and
// flushed, so a failed save leaves the old file as it was and no stray file behind.
//
// As in the classic runtime, while I/O checks are off and an error is pending (IOResult not yet
// read), file operations do nothing; Close then only releases the file, committing nothing.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/runtime_faults.h"
#include "platform/typed_files.h"

namespace {

using runtime_faults::Step;

// DOS error codes.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;

struct IoState {
  bool checks = true;
  int16_t result = 0;  // the pending error while checks are off, until IOResult reads it
  std::string reason;
  // Every open descriptor, with the temporary file of an unfinished rewrite ("" for a reading).
  std::map<int, std::string> open;
};

IoState& Io() {
  static IoState state;
  return state;
}

bool ErrorPending() {
  return Io().result != 0;
}

std::string DirectoryPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BasePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool DirectoryExists(const std::string& path) {
  std::string directory = DirectoryPart(path);
  struct stat info;
  return stat(directory.empty() ? "." : directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Names that DOS refuses: empty, nothing before the extension (".rds"), or ending in a directory.
bool ValidName(const std::string& name) {
  std::string base = BasePart(name);
  return !base.empty() && base.front() != '.' && name.find('\0') == std::string::npos;
}

int DosCode(int host_error, Step step, const std::string& name) {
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
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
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
void Fail(const TypedFile& file, std::string_view operation, int code, std::string_view why) {
  std::string where = std::string(operation) + " " + file.name;
  Io().reason = where + ": " + std::string(why);
  if (Io().checks) RunError(code, where);
  Io().result = static_cast<int16_t>(code);
}

void FailHost(const TypedFile& file, std::string_view operation, Step step, int host_error) {
  Fail(file, operation, DosCode(host_error, step, file.name), std::strerror(host_error));
}

// The host calls, each of which first takes the fault armed for its step by the tests.
bool Injected(Step step) {
  int error = runtime_faults::Take(step);
  if (error != 0) errno = error;
  return error != 0;
}

int CreateTemporary(std::string& pattern) {
  return Injected(Step::Create) ? -1 : mkstemp(pattern.data());
}

// O_NONBLOCK: should the name have become a FIFO since it was checked, the open cannot block.
int OpenForReading(const std::string& name) {
  return Injected(Step::Open) ? -1
                              : open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

ssize_t ReadSome(int descriptor, uint8_t* bytes, size_t count) {
  return Injected(Step::Read) ? -1 : read(descriptor, bytes, count);
}

ssize_t WriteSome(int descriptor, const uint8_t* bytes, size_t count) {
  return Injected(Step::Write) ? -1 : write(descriptor, bytes, count);
}

int Flush(int descriptor) {
  return Injected(Step::Flush) ? -1 : fsync(descriptor);
}

// The descriptor is released even when closing fails, as the host does.
int CloseDescriptor(int descriptor) {
  int result = close(descriptor);
  return Injected(Step::Close) ? -1 : result;
}

int RenameOver(const std::string& from, const std::string& to) {
  return Injected(Step::Rename) ? -1 : rename(from.c_str(), to.c_str());
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The file that a rewrite replaces: through a link, the linked file, so that the link stays.
std::string ReplacedPath(const std::string& name) {
  char* resolved = realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;
  std::string path = resolved;
  free(resolved);
  return path;
}

bool IsOpen(const TypedFile& file) {
  return file.descriptor >= 0 && Io().open.contains(file.descriptor);
}

void MarkClosed(TypedFile& file) {
  Io().open.erase(file.descriptor);
  file.descriptor = -1;
  file.writing = false;
}

void Discard(int descriptor, const std::string& temporary) {
  close(descriptor);
  if (!temporary.empty()) unlink(temporary.c_str());
}

// Closes the file without committing anything: an unfinished rewrite is removed.
void Release(TypedFile& file) {
  if (IsOpen(file)) Discard(file.descriptor, Io().open[file.descriptor]);
  MarkClosed(file);
}

void Opened(TypedFile& file, int descriptor, const std::string& temporary) {
  Io().open[descriptor] = temporary;
  file.descriptor = descriptor;
  file.writing = !temporary.empty();
}

// Flushes and closes the temporary file and renames it over the target. Returns the host error
// and the step that failed, or 0.
int CommitRewrite(int descriptor, const std::string& temporary, const std::string& target,
                  Step& failed) {
  failed = Step::Flush;
  if (Flush(descriptor) != 0) {
    int error = errno;
    close(descriptor);
    return error;
  }
  failed = Step::Close;
  if (CloseDescriptor(descriptor) != 0) return errno;
  failed = Step::Rename;
  if (RenameOver(temporary, target) != 0) return errno;
  return 0;
}

}  // namespace

void Assign(TypedFile& file, std::string_view name) {
  file.name = name;
}

void Reset(TypedFile& file, size_t record_size) {
  if (ErrorPending()) return;
  Release(file);
  file.record_size = record_size;
  if (!ValidName(file.name)) return Fail(file, "Reset", kPathNotFound, "invalid file name");
  // Only a regular file is ever opened: opening a FIFO or a device could block or act on it.
  struct stat info;
  if (stat(file.name.c_str(), &info) != 0) return FailHost(file, "Reset", Step::Open, errno);
  if (!S_ISREG(info.st_mode)) return Fail(file, "Reset", kAccessDenied, "not a regular file");
  int descriptor = OpenForReading(file.name);
  if (descriptor < 0) return FailHost(file, "Reset", Step::Open, errno);
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return Fail(file, "Reset", kAccessDenied, "not a regular file");
  }
  Opened(file, descriptor, "");
}

void Rewrite(TypedFile& file, size_t record_size) {
  if (ErrorPending()) return;
  Release(file);
  file.record_size = record_size;
  if (!ValidName(file.name)) return Fail(file, "Rewrite", kPathNotFound, "invalid file name");
  std::string target = ReplacedPath(file.name);
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode))
      return Fail(file, "Rewrite", kAccessDenied, "not a regular file");
    // A file that may not be written is not replaced either.
    if (access(target.c_str(), W_OK) != 0) return FailHost(file, "Rewrite", Step::Create, errno);
    mode = existing.st_mode & 0777;
  }
  // A short name of its own, so that a target of the longest name a file system holds still gets
  // a temporary file beside it.
  std::string temporary = DirectoryPart(target) + ".vrchovar-XXXXXX";
  int descriptor = CreateTemporary(temporary);
  if (descriptor < 0) return FailHost(file, "Rewrite", Step::Create, errno);
  if (fchmod(descriptor, mode) != 0) {
    int error = errno;
    Discard(descriptor, temporary);
    return FailHost(file, "Rewrite", Step::Create, error);
  }
  Opened(file, descriptor, temporary);
}

void Read(TypedFile& file, std::span<uint8_t> record) {
  if (ErrorPending()) return;
  if (!IsOpen(file)) return Fail(file, "Read", kFileNotOpen, "file not open");
  assert(record.size() == file.record_size);
  // The whole record is read before any of it is stored: a short file leaves the record as it was.
  std::vector<uint8_t> buffer(record.size());
  size_t filled = 0;
  while (filled < buffer.size()) {
    ssize_t count = ReadSome(file.descriptor, buffer.data() + filled, buffer.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return FailHost(file, "Read", Step::Read, errno);
    if (count == 0) return Fail(file, "Read", kDiskReadError, "the file ends inside the record");
    filled += static_cast<size_t>(count);
  }
  std::copy(buffer.begin(), buffer.end(), record.begin());
}

void Write(TypedFile& file, std::span<const uint8_t> record) {
  if (ErrorPending()) return;
  if (!IsOpen(file)) return Fail(file, "Write", kFileNotOpen, "file not open");
  if (!file.writing) return Fail(file, "Write", kAccessDenied, "file opened for reading");
  assert(record.size() == file.record_size);
  size_t written = 0;
  while (written < record.size()) {
    ssize_t count = WriteSome(file.descriptor, record.data() + written, record.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      int error = count < 0 ? errno : ENOSPC;
      // A rewrite that cannot be completed is dropped at once, so nothing half written survives.
      Release(file);
      return FailHost(file, "Write", Step::Write, error);
    }
    written += static_cast<size_t>(count);
  }
}

void Close(TypedFile& file) {
  if (ErrorPending()) return Release(file);
  if (!IsOpen(file)) return Fail(file, "Close", kFileNotOpen, "file not open");
  int descriptor = file.descriptor;
  bool writing = file.writing;
  std::string temporary = Io().open[descriptor];
  MarkClosed(file);
  if (!writing) {
    if (CloseDescriptor(descriptor) != 0) FailHost(file, "Close", Step::Close, errno);
    return;
  }
  Step failed = Step::Flush;
  if (int error = CommitRewrite(descriptor, temporary, ReplacedPath(file.name), failed)) {
    unlink(temporary.c_str());
    FailHost(file, "Close", failed, error);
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

namespace typed_files {

void CloseAll() {
  for (const auto& [descriptor, temporary] : Io().open) Discard(descriptor, temporary);
  Io().open.clear();
}

void Reset() {
  CloseAll();
  Io().checks = true;
  Io().result = 0;
  Io().reason.clear();
}

}  // namespace typed_files
