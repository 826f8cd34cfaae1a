// What the file layer builds on its system calls the same way on every system.
#include "host/system/file_system.h"

#include <errno.h>

namespace file_system {

int WriteAll(Handle handle, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    size_t count = 0;
    if (int error = WriteSome(handle, bytes, count)) return error;
    if (count == 0) return ENOSPC;
    bytes = bytes.subspan(count);
  }
  return 0;
}

}  // namespace file_system
