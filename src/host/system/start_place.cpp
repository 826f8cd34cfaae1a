// Through std::filesystem, so that every host's file system gives the same answers.
#include "host/system/start_place.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

// Names are UTF-8 in the program; a path made from a plain string would read it in the system's
// narrow encoding, which on Windows is no UTF-8.
std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

bool IsReliefName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".rds";
}

}  // namespace

bool FindStartPlace(const std::string& argument, StartPlace& place, std::string& error) {
  const std::filesystem::path path = Utf8Path(argument);
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::status(path, failure);
  if (std::filesystem::is_directory(status)) {
    place = {argument, {}};
    return true;
  }
  if (!std::filesystem::exists(status)) {
    error = "'" + argument + "': no such folder or file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status) || !IsReliefName(path)) {
    error = "'" + argument + "': neither a folder nor a relief file (.rds)";
    return false;
  }
  const std::filesystem::path folder = path.parent_path();
  place = {folder.empty() ? "." : Utf8(folder), Utf8(path.filename())};
  return true;
}

bool EnterFolder(const std::string& folder, std::string& error) {
  std::error_code failure;
  std::filesystem::current_path(Utf8Path(folder), failure);
  if (failure) error = "cannot enter '" + folder + "': " + failure.message();
  return !failure;
}
