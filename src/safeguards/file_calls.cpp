// The typed files' host calls behind the test seam.
#include "safeguards/file_calls.h"

#include <errno.h>

#include "safeguards/runtime_faults.h"

namespace file_calls {
namespace {

using runtime_faults::Step;

// Taking the fault also disarms it, so one armed error fails one call: after FailNext(Step::Write,
// ENOSPC) the next WriteAll returns ENOSPC with nothing written, and the one after reaches the
// disk.
int Injected(Step step) {
  return runtime_faults::Take(step);
}

}  // namespace

int CreateTemporary(const std::string& target, const file_system::Status* replaced,
                    file_system::Handle& handle, std::string& temporary) {
  // An injected error returns before handle and temporary are set, so a caller must not rely on
  // either after a failure.
  if (int error = Injected(Step::Create)) return error;
  return file_system::CreateTemporaryBeside(target, replaced, handle, temporary);
}

int OpenForReading(const std::string& path, file_system::Handle& handle) {
  if (int error = Injected(Step::Open)) return error;
  return file_system::OpenForReading(path, handle);
}

int ReadSome(file_system::Handle handle, std::span<uint8_t> bytes, size_t& count) {
  if (int error = Injected(Step::Read)) return error;
  return file_system::ReadSome(handle, bytes, count);
}

int WriteAll(file_system::Handle handle, std::span<const uint8_t> bytes) {
  if (int error = Injected(Step::Write)) return error;
  return file_system::WriteAll(handle, bytes);
}

int Flush(file_system::Handle handle) {
  if (int error = Injected(Step::Flush)) return error;
  return file_system::Flush(handle);
}

int Close(file_system::Handle handle) {
  // The real close comes first, so that an injected error does not leak the handle; that error
  // then hides the real result.
  const int result = file_system::Close(handle);
  if (int error = Injected(Step::Close)) return error;
  return result;
}

int Rename(const std::string& from, const std::string& to) {
  // A fault here leaves both files untouched, so the caller still has the temporary one to remove.
  if (int error = Injected(Step::Rename)) return error;
  return file_system::Replace(from, to);
}

}  // namespace file_calls
