// The one waiting drop, split at the last separator of the host's paths.
#include "platform/file_drop.h"

#include <optional>

#include "host/system/file_system.h"
#include "host/system/start_place.h"

namespace file_drop {
namespace {

std::optional<std::string> waiting;

}  // namespace

void Drop(const std::string& path) {
  waiting = path;
}

bool Take(std::string& name) {
  if (!waiting) return false;
  const std::string path = *waiting;
  waiting.reset();
  const size_t folder_length = file_system::FolderLength(path);
  std::string error;
  const bool entered = folder_length == 0 || EnterFolder(path.substr(0, folder_length), error);
  name = entered ? path.substr(folder_length) : path;
  return true;
}

void Reset() {
  waiting.reset();
}

}  // namespace file_drop
