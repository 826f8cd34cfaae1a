// The host's file system, as the runtime's typed files and directory search need it. One source
// file per host implements it (file_system_posix.cpp, ...). Every call that can fail returns 0 or
// an errno-like host error code (ENOENT, EACCES, ENOSPC, ...); the typed files map those codes to
// DOS codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace file_system {

// An open file of the host; kNoFile when none.
using Handle = int;
inline constexpr Handle kNoFile = -1;

enum class Kind : uint8_t { Regular, Directory, Other };

// What the runtime asks about a file.
struct Status {
  Kind kind = Kind::Other;
  uint64_t size = 0;
  uint32_t permissions = 0;  // the rwx bits for owner, group and others
  uint32_t owner = 0;        // the user and group that own it, where the host has them
  uint32_t group = 0;
  uint32_t links = 1;  // the names the file has
};

// How many leading characters of a path name its folder, the last separator included (0 for a
// bare name).
size_t FolderLength(const std::string& path);

// The status of the named file, links followed; ENOENT when there is none.
int StatusOf(const std::string& path, Status& status);
// The status of an open file.
int StatusOf(Handle handle, Status& status);
// The file a name stands for, its links resolved; the name itself when it cannot be resolved.
std::string ResolvedPath(const std::string& path);
// 0 when the calling user may write the named file.
int CheckWritable(const std::string& path);

// Opens a file for reading without blocking on a FIFO or taking a terminal.
int OpenForReading(const std::string& path, Handle& handle);
// Opens an existing file for writing over its bytes from the start, none of them dropped yet.
int OpenForWriting(const std::string& path, Handle& handle);
// Creates a new empty file in the folder of target (a name of the program's own, kTemporaryPrefix
// and six characters), with the permissions of the file it is to replace and, where the user may
// give them, its owner and group; the user's default for a new file when replaced is null. The
// file is the creator's own until it is closed: ClaimAbandoned leaves it alone meanwhile. The new
// file's path goes to temporary.
inline constexpr std::string_view kTemporaryPrefix = ".vrchovar-";
int CreateTemporaryBeside(const std::string& target, const Status* replaced, Handle& handle,
                          std::string& temporary);
// Opens a temporary file of the program for reading when no run of the program holds it open any
// more (EBUSY while one does).
int ClaimAbandoned(const std::string& path, Handle& handle);
// One read or write of up to bytes.size() bytes; count says how many moved (0 at the end).
int ReadSome(Handle handle, std::span<uint8_t> bytes, size_t& count);
int WriteSome(Handle handle, std::span<const uint8_t> bytes, size_t& count);
// Writes every byte, through WriteSome; a write that moves none is a full disk (ENOSPC), so that
// a file system that stops taking bytes ends the loop.
int WriteAll(Handle handle, std::span<const uint8_t> bytes);
// Cuts the file to this size.
int Truncate(Handle handle, uint64_t size);
// Makes the written bytes durable.
int Flush(Handle handle);
// The handle is released even when closing reports an error.
int Close(Handle handle);
// Puts from in the place of to in one step, replacing the file there.
int Replace(const std::string& from, const std::string& to);
int Remove(const std::string& path);

// Puts from at the name to only when no file has that name yet (EEXIST otherwise).
int PublishAs(const std::string& from, const std::string& to);

// The names in a folder, "." and ".." left out, in the host's order.
int ListDirectory(const std::string& folder, std::vector<std::string>& names);
// Makes the folder and the folders above it that are missing, readable by the user only.
int CreateFolders(const std::string& folder);
// Makes the folder's entries (a new or renamed name in it) durable.
int FlushFolder(const std::string& folder);
// Where the user's programs keep state between runs: $XDG_STATE_HOME, by default ~/.local/state
// (%LOCALAPPDATA% on Windows); "" when neither that nor the home folder is known.
std::string UserStateFolder();
// Makes the folder the user's state folder of this process and the processes it starts, for the
// tests and the tools that must keep away from the user's.
void SetUserStateFolder(const std::string& folder);

// Whether an error code says that the disk (or the user's share of it) is full.
bool IsDiskFull(int host_error);
// The host's words for an error code.
std::string ErrorText(int host_error);

}  // namespace file_system
