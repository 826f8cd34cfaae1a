// Through std::filesystem, so that every host's file system gives the same answers.
#include "host/start_place.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

// The extension is compared in lower case, so HILL.RDS passes; a file named just .rds has no
// extension for std::filesystem and fails.
bool IsReliefName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".rds";
}

}  // namespace

bool FindStartPlace(const std::string& argument, StartPlace& place, std::string& error) {
  const std::filesystem::path path(argument);
  std::error_code failure;
  // With an error code given, a failed lookup does not throw: its status counts as not existing,
  // so an unreadable path also ends at the first error below.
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
  // maps/hill.rds splits into maps and hill.rds; a bare hill.rds has an empty parent, written as
  // "." because EnterFolder cannot enter an empty path.
  place = {folder.empty() ? "." : folder.string(), path.filename().string()};
  return true;
}

// Changes the working folder of the whole process, so relative paths resolve from there
// afterwards.
bool EnterFolder(const std::string& folder, std::string& error) {
  std::error_code failure;
  std::filesystem::current_path(folder, failure);
  if (failure) error = "cannot enter '" + folder + "': " + failure.message();
  return !failure;
}
