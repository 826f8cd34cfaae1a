// Why a file operation failed, in the few kinds that a user can act on: the program names each of
// them in its own words and shows the host's words for the rest.
#pragma once

#include <cstdint>

enum class IOErrorKind : uint8_t {
  None,
  AccessDenied,      // the user may not read or write the file or its folder
  ShortFile,         // the file ends before the record does
  DiskFull,          // no room on the disk, or a limit on the user's share of it
  TooLarge,          // the limit on the size of the user's files, or a file too large to keep
  FileNotFound,      // no such file in a folder that exists
  InvalidName,       // a name the host or the runtime refuses
  FolderUnreadable,  // the folder of the file is missing or no folder
  NotAFile,       // a directory, a device, a pipe or a link not followed where a file was expected
  NowhereToKeep,  // bytes that would be lost found no place in the recovery folder or its fallbacks
  Other,
};

// The kind of a host error code (ENOENT, EACCES, ...); folder_exists tells a missing file from a
// missing folder, as the DOS code the error was reported as does.
IOErrorKind IOErrorKindOf(int host_error, bool folder_exists);
