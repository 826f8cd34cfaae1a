// Why a file operation failed, in the few kinds that a user can act on: the program names each of
// them in its own words and shows the host's words for the rest.
#pragma once

#include <cstdint>

enum class IOErrorKind : uint8_t {
  None,
  AccessDenied,      // the user may not read or write the file or its folder
  ShortFile,         // the file ends before the record does
  DiskFull,          // no room on the disk, or a limit on the size of files or of the user's files
  FileNotFound,      // no such file in a folder that exists
  InvalidName,       // a name the host or the runtime refuses
  FolderUnreadable,  // the folder of the file is missing or no folder
  NotAFile,          // a directory, a device or a pipe where a file was expected
  Other,
};

// The kind of a host error code (ENOENT, EACCES, ...); folder_exists tells a missing file from a
// missing folder, as the DOS code the error was reported as does.
IOErrorKind IOErrorKindOf(int host_error, bool folder_exists);
