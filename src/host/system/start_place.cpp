// Through the host's file layer (file_system.h), so that every host's file system gives the same
// answers; names are UTF-8 throughout, as the layer takes them.
#include "host/system/start_place.h"

#include <algorithm>
#include <cctype>

#include "host/system/file_system.h"

namespace {

// A name's extension starts at its last dot, never at its first character: ".rds" has none.
bool IsReliefName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".rds";
}

bool IsSeparator(char character) {
  return character == '/' || character == file_system::PathSeparator();
}

// The folder of a path's last name, as a name of its own: without the separators after it, unless
// nothing but a drive is before them ("/", "C:\"); "." for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t length = file_system::FolderLength(path);
  if (length == 0) return ".";
  size_t end = length;
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  const bool root = file_system::FolderLength(path.substr(0, end)) == end;
  return path.substr(0, root ? length : end);
}

}  // namespace

bool FindStartPlace(const std::string& argument, StartPlace& place, std::string& error) {
  file_system::Status status;
  if (file_system::StatusOf(argument, status) != 0) {
    error = "'" + argument + "': no such folder or file";
    return false;
  }
  if (status.kind == file_system::Kind::Directory) {
    place = {argument, {}};
    return true;
  }
  const std::string name = argument.substr(file_system::FolderLength(argument));
  if (status.kind != file_system::Kind::Regular || !IsReliefName(name)) {
    error = "'" + argument + "': neither a folder nor a relief file (.rds)";
    return false;
  }
  place = {FolderOf(argument), name};
  return true;
}

bool EnterFolder(const std::string& folder, std::string& error) {
  const int failure = file_system::SetWorkingFolder(folder);
  if (failure != 0) error = "cannot enter '" + folder + "': " + file_system::ErrorText(failure);
  return failure == 0;
}
