// Whole files through a temporary file of the program's own beside their name.
#include "host/system/file_publishing.h"

#include "host/system/file_system.h"

namespace file_publishing {
namespace {

int WriteAndFlush(file_system::Handle handle, std::span<const uint8_t> bytes) {
  if (int error = file_system::WriteAll(handle, bytes)) return error;
  return file_system::Flush(handle);
}

int Place(const std::string& temporary, const std::string& path, Placing placing) {
  return placing == Placing::Replace ? file_system::Replace(temporary, path)
                                     : file_system::PublishAs(temporary, path);
}

}  // namespace

int WriteWhole(const std::string& path, std::span<const uint8_t> bytes, Placing placing) {
  file_system::Handle handle = file_system::kNoFile;
  std::string temporary;
  // With nullptr the new file gets the user's default permissions, even where it replaces a file
  // that had others.
  if (int error = file_system::CreateTemporaryBeside(path, nullptr, handle, temporary)) {
    return error;
  }
  int error = WriteAndFlush(handle, bytes);
  // Closed after a failed write too, so the handle is always released; the close error counts only
  // when nothing failed before it.
  const int closed = file_system::Close(handle);
  if (error == 0) error = closed;
  // Placed only once flushed and closed without error, so the name never stands for partly written
  // bytes.
  if (error == 0) error = Place(temporary, path, placing);
  if (error != 0) file_system::Remove(temporary);
  return error;
}

}  // namespace file_publishing
