// Whole files through a temporary file of the program's own beside their name.
#include "host/system/file_publishing.h"

#include <errno.h>

#include "host/system/file_system.h"

namespace file_publishing {
namespace {

int WriteAll(file_system::Handle handle, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    size_t count = 0;
    if (int error = file_system::WriteSome(handle, bytes, count)) return error;
    if (count == 0) return ENOSPC;
    bytes = bytes.subspan(count);
  }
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
  if (int error = file_system::CreateTemporaryBeside(path, nullptr, handle, temporary)) {
    return error;
  }
  int error = WriteAll(handle, bytes);
  const int closed = file_system::Close(handle);
  if (error == 0) error = closed;
  if (error == 0) error = Place(temporary, path, placing);
  if (error != 0) file_system::Remove(temporary);
  return error;
}

}  // namespace file_publishing
