// Finds the first free screenshot number in a directory.
#include "host/system/screenshot_name.h"

#include <cstdio>
#include <system_error>

namespace {

constexpr int kLastNumber = 9999;

std::filesystem::path NumberedPath(const std::filesystem::path& directory, int number) {
  char name[32];
  // Padded to four digits, the names sort in number order.
  std::snprintf(name, sizeof name, "vrchovar-%04d.png", number);
  return directory / name;
}

}  // namespace

std::filesystem::path NextScreenshotPath(const std::filesystem::path& directory) {
  // 9999 needs no check, as it is returned free or taken.
  for (int number = 1; number < kLastNumber; ++number) {
    std::filesystem::path path = NumberedPath(directory, number);
    std::error_code error;
    // A dangling link counts as taken, since symlink_status does not follow it; a path whose
    // status cannot be read counts as free.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return path;
  }
  return NumberedPath(directory, kLastNumber);
}
