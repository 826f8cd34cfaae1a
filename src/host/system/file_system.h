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

// A stream is written into as it is, never replaced: a FIFO, a terminal, a character device.
enum class Kind : uint8_t { Regular, Directory, Stream, Other };

// What the runtime asks about a file.
struct Status {
  Kind kind = Kind::Other;
  uint64_t size = 0;
  uint32_t permissions = 0;  // the rwx bits for owner, group and others
  uint32_t owner = 0;        // the user and group that own it, where the host has them
  uint32_t group = 0;
  uint32_t links = 1;       // the names the file has
  int64_t modified_ns = 0;  // the time of the last change of its bytes, in ns since 1970
};

// Where a write to a path goes. A symbolic link on the way is followed only where the kernel's
// rule for links in sticky folders would follow it (the link is the user's own, or its folder's
// owner's), and only to a regular file: a link planted by someone else, or one that leads to a
// device, a pipe or a folder, refuses the write. A followed link that leads to nothing is itself
// the name to write (it is replaced, nothing is made where it pointed).
struct WriteTarget {
  std::string path;      // the name to write: the one given, or where its followed links lead
  bool exists = false;   // something is there, as status says (links not followed)
  bool refused = false;  // a link that is not followed
  Status status;
};

// How many leading characters of a path name its folder, the last separator included (0 for a
// bare name).
size_t FolderLength(const std::string& path);
// The separator of folders in the paths the host's users read: "/", or "\\" on Windows.
char PathSeparator();
// The path of a name in a folder, joined by that separator.
std::string InFolder(const std::string& folder, std::string_view name);

// The status of the named file, links followed; ENOENT when there is none.
int StatusOf(const std::string& path, Status& status);
// The status of an open file.
int StatusOf(Handle handle, Status& status);
// The file a name stands for, its links resolved; the name itself when it cannot be resolved.
std::string ResolvedPath(const std::string& path);
// 0 when the calling user may write the named file.
int CheckWritable(const std::string& path);
// Finds where a write to the path would go; ELOOP for a chain of links that does not end.
int FindWriteTarget(const std::string& path, WriteTarget& target);
// Whether the two names stand for one existing file (links and other names of it included).
bool SameFile(const std::string& first, const std::string& second);

// Opens a file for reading without blocking on a FIFO or taking a terminal.
int OpenForReading(const std::string& path, Handle& handle);
// Opens a FIFO, a terminal or a device for writing into, as a stream: a FIFO waits for its reader.
int OpenStreamForWriting(const std::string& path, Handle& handle);
// Opens an existing file for writing over its bytes from the start, none of them dropped yet;
// ELOOP when the name is a symbolic link (a write target has none, see FindWriteTarget).
int OpenForWriting(const std::string& path, Handle& handle);
// Creates a new empty file in the folder of target, never through a link, under a name of the
// program's own that no file has by accident (kTemporaryPrefix, twelve letters and digits,
// kTemporarySuffix), noted in the program's record of its temporary files (temporary_record.h)
// until it is renamed or removed through Replace, PublishAs or Remove. It has the permissions of
// the file it is to replace and, where the user may give them, its owner and group; the user's
// default for a new file when replaced is null. The file is the creator's own until it is closed:
// ClaimAbandoned leaves it alone meanwhile. The new file's path goes to temporary.
inline constexpr std::string_view kTemporaryPrefix = ".vrchovar-tmp-";
inline constexpr std::string_view kTemporarySuffix = ".part";
int CreateTemporaryBeside(const std::string& target, const Status* replaced, Handle& handle,
                          std::string& temporary);
// Whether a name (without its folder) has the form of the program's temporary files.
bool IsTemporaryName(std::string_view name);
// Whether it has the form that earlier versions gave theirs, ".vrchovar-" and six characters,
// which files of the user's may have too.
bool IsOldTemporaryName(std::string_view name);
// A new name of the temporary form, in the folder (with its separator) given.
std::string NewTemporaryName(const std::string& folder);
// Opens a temporary file of the program for reading when no run of the program holds it open any
// more (EBUSY while one does).
int ClaimAbandoned(const std::string& path, Handle& handle);
// Standard input and output as open files whose bytes pass as they are; not to be closed.
Handle StandardInput();
Handle StandardOutput();
// One read or write of up to bytes.size() bytes; count says how many moved (0 at the end).
int ReadSome(Handle handle, std::span<uint8_t> bytes, size_t& count);
int WriteSome(Handle handle, std::span<const uint8_t> bytes, size_t& count);
// Reads through ReadSome until the end of the file or until more than max_size bytes are held, so
// that a longer file shows as max_size + 1 bytes; bytes holds what was read, a failed read too. The
// buffer starts at expected_size (one byte more, to see the end) and grows only for a file that
// grows while it is read, so a small file costs only its own size.
int ReadAll(Handle handle, size_t expected_size, size_t max_size, std::vector<uint8_t>& bytes);
// Writes every byte, through WriteSome; a write that moves none is a full disk (ENOSPC), so that
// a file system that stops taking bytes ends the loop.
int WriteAll(Handle handle, std::span<const uint8_t> bytes);
// Cuts the file to this size.
int Truncate(Handle handle, uint64_t size);
// Makes the written bytes durable.
int Flush(Handle handle);
// The handle is released even when closing reports an error.
int Close(Handle handle);
// Writes the bytes over the named file's from its start and cuts it to their length, making the
// file (with the user's default permissions) when there is none. For the program's record of its
// temporary files (temporary_record.h): no store hears of it, as it speaks of files that only this
// machine has.
int WriteInPlace(const std::string& path, std::span<const uint8_t> bytes);
// Puts from in the place of to in one step, replacing the file there.
int Replace(const std::string& from, const std::string& to);
int Remove(const std::string& path);

// Puts from at the name to only when no file has that name yet (EEXIST otherwise).
int PublishAs(const std::string& from, const std::string& to);

// Holds the folder's lock (one per folder, shared by every run of the program) until
// UnlockFolder, waiting while another run holds it. Where there are no such locks, lock is kNoFile.
int LockFolder(const std::string& folder, Handle& lock);
void UnlockFolder(Handle lock);
// The folder's lock for the life of the object; not held when the folder cannot be opened.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) { LockFolder(folder, lock_); }
  ~FolderLock() { UnlockFolder(lock_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  Handle lock_ = kNoFile;
};

// The names in a folder, "." and ".." left out, in the host's order.
int ListDirectory(const std::string& folder, std::vector<std::string>& names);
// Makes the folder the working folder of the process.
int SetWorkingFolder(const std::string& folder);
// Makes the folder and the folders above it that are missing, readable by the user only.
int CreateFolders(const std::string& folder);
// Makes the folder's entries (a new or renamed name in it) durable.
int FlushFolder(const std::string& folder);
// A handle on the file system that holds the folder, through which FlushFileSystem makes every
// file written to that file system since the handle was opened durable in one step: a batch of
// files pays one flush instead of one each. ENOTSUP where the host has no such flush (Windows);
// there each file is flushed on its own. The handle is closed by Close.
int OpenFileSystem(const std::string& folder, Handle& handle);
int FlushFileSystem(Handle handle);
// Where the user's programs keep state between runs: $XDG_STATE_HOME, by default ~/.local/state
// (%LOCALAPPDATA% on Windows); "" when neither that nor the home folder is known. A relative path
// in either is ignored, as the XDG rules say.
std::string UserStateFolder();
// The program's own folder in it, named as the host's programs name theirs: vrchovar, or Vrchovar
// on Windows; "" when the state folder is not known.
std::string ProgramStateFolder();
// Makes the folder the user's state folder of this process and the processes it starts, for the
// tests and the tools that must keep away from the user's.
void SetUserStateFolder(const std::string& folder);
// The program's own places for state when the state folder cannot take it, best first, each to
// be made by MakePrivateFolder: $XDG_RUNTIME_DIR/vrchovar, then vrchovar-<user id> in the system's
// temporary folder ($TMPDIR, by default /tmp). Relative paths are ignored.
std::vector<std::string> FallbackStateFolders();
// Makes a folder that only the user can reach: 0700 when new; an existing one must be a folder,
// not a link, of the user's own that no one else may enter (EACCES, ENOTDIR or ELOOP otherwise).
int MakePrivateFolder(const std::string& folder);

// Whether an error code says that the disk (or the user's share of it) is full.
bool IsDiskFull(int host_error);
// The host's words for an error code.
std::string ErrorText(int host_error);

}  // namespace file_system
