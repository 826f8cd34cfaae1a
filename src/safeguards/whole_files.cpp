// Whole files through the host's file system: Read checks the kind and size before reading, Write
// goes through a temporary file beside the target, flushed before it replaces the target.
#include "safeguards/whole_files.h"

#include <algorithm>

#include "host/system/file_system.h"

namespace whole_files {
namespace {

bool Fail(int host_error, std::string& error) {
  error = file_system::ErrorText(host_error);
  return false;
}

// Reads until the end of the file or until it holds more than max_size bytes. The buffer starts at
// the size the file's status gave (one byte more, to see the end) and grows only for a file that
// grows while it is read, so a small file costs only its own size.
bool ReadAll(file_system::Handle handle, size_t expected_size, size_t max_size,
             std::vector<uint8_t>& bytes, std::string& error) {
  bytes.resize(std::min(expected_size, max_size) + 1);
  size_t filled = 0;
  for (;;) {
    size_t count = 0;
    if (int failure = file_system::ReadSome(handle, std::span(bytes).subspan(filled), count)) {
      return Fail(failure, error);
    }
    if (count == 0) break;
    filled += count;
    if (filled > max_size) break;
    if (filled == bytes.size()) bytes.resize(std::min(bytes.size() * 2, max_size + 1));
  }
  bytes.resize(filled);
  return true;
}

bool WriteAll(file_system::Handle handle, std::span<const uint8_t> bytes, std::string& error) {
  if (int failure = file_system::WriteAll(handle, bytes)) return Fail(failure, error);
  if (int failure = file_system::Flush(handle)) return Fail(failure, error);
  return true;
}

// Fills the temporary file, closes it and puts it in the target's place.
bool Commit(file_system::Handle handle, std::span<const uint8_t> bytes,
            const std::string& temporary, const std::string& target, std::string& error) {
  if (!WriteAll(handle, bytes, error)) {
    file_system::Close(handle);
    return false;
  }
  if (int failure = file_system::Close(handle)) return Fail(failure, error);
  if (int failure = file_system::Replace(temporary, target)) return Fail(failure, error);
  return true;
}

}  // namespace

bool Read(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
          std::string& error) {
  file_system::Status status;
  if (int failure = file_system::StatusOf(path, status)) return Fail(failure, error);
  if (status.kind == file_system::Kind::Directory) {
    error = "is a folder";
    return false;
  }
  if (status.kind != file_system::Kind::Regular) {
    error = "is not a regular file";
    return false;
  }
  if (status.size > max_size) {
    error =
        "too long: " + std::to_string(status.size) + " bytes, at most " + std::to_string(max_size);
    return false;
  }
  file_system::Handle handle = file_system::kNoFile;
  if (int failure = file_system::OpenForReading(path, handle)) return Fail(failure, error);
  const bool read = ReadAll(handle, static_cast<size_t>(status.size), max_size, bytes, error);
  file_system::Close(handle);
  if (read && bytes.size() > max_size) {
    error = "too long";
    return false;
  }
  return read;
}

bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  file_system::Status existing;
  const bool replaces = file_system::StatusOf(path, existing) == 0;
  if (replaces && existing.kind == file_system::Kind::Directory) {
    error = "is a folder";
    return false;
  }
  const std::string target = file_system::ResolvedPath(path);
  file_system::Handle handle = file_system::kNoFile;
  std::string temporary;
  if (int failure = file_system::CreateTemporaryBeside(target, replaces ? &existing : nullptr,
                                                       handle, temporary)) {
    return Fail(failure, error);
  }
  if (!Commit(handle, bytes, temporary, target, error)) {
    file_system::Remove(temporary);
    return false;
  }
  return true;
}

}  // namespace whole_files
