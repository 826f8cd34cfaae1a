// The file system on a POSIX host: each call is the system call of the same meaning, with EINTR
// retried and errno returned. A store that keeps some of the files elsewhere too (file_store.h)
// hears of each change before it is made and brings files up to date before they are read.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "host/system/file_store.h"
#include "host/system/file_system.h"
#include "host/system/temporary_record.h"

namespace file_system {
namespace {

Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return Kind::Regular;
  if (S_ISDIR(mode)) return Kind::Directory;
  if (S_ISFIFO(mode) || S_ISCHR(mode)) return Kind::Stream;
  return Kind::Other;
}

void Fill(const struct stat& info, Status& status) {
  status.kind = KindOf(info.st_mode);
  status.size = static_cast<uint64_t>(info.st_size);
  status.permissions = info.st_mode & 0777;
  status.owner = info.st_uid;
  status.group = info.st_gid;
  status.links = static_cast<uint32_t>(info.st_nlink);
  status.modified_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                       static_cast<int64_t>(info.st_mtim.tv_nsec);
}

constexpr int kTemporaryAttempts = 100;

bool Unlinked(int handle) {
  struct stat info;
  return fstat(handle, &info) != 0 || info.st_nlink == 0;
}

// A temporary file renamed or removed leaves the record.
void ForgetTemporary(const std::string& path) {
  if (IsTemporaryName(std::string_view(path).substr(FolderLength(path)))) {
    temporary_record::Forget(path);
  }
}

// As many links as the kernel follows in one name.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  return path.substr(0, FolderLength(path));
}

// The kernel's rule for a link in a sticky folder, here for every folder: the link is followed
// when the user or the folder's owner made it.
bool MayFollow(const std::string& link, const struct stat& link_info) {
  if (link_info.st_uid == geteuid()) return true;
  const std::string folder = FolderOf(link);
  struct stat folder_info;
  return stat(folder.empty() ? "." : folder.c_str(), &folder_info) == 0 &&
         folder_info.st_uid == link_info.st_uid;
}

// Where the link points, as a path from the current folder.
int ReadLink(const std::string& link, std::string& next) {
  std::string target(4096, '\0');
  const ssize_t length = readlink(link.c_str(), target.data(), target.size());
  if (length < 0) return errno;
  if (static_cast<size_t>(length) == target.size()) return ENAMETOOLONG;
  target.resize(static_cast<size_t>(length));
  next = target.starts_with('/') ? target : FolderOf(link) + target;
  return 0;
}

// The owner and group of the replaced file, or as much of them as the user may give: root gives
// both, a member of the group the group; anything else is left as created.
void KeepOwner(int handle, const Status& replaced) {
  if (fchown(handle, replaced.owner, replaced.group) == 0) return;
  fchown(handle, static_cast<uid_t>(-1), replaced.group);
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A file system without hard links (FAT, the browser's) answers link() so; there the file is
// renamed when nothing has the name yet.
bool HasNoHardLinks(int error) {
  return error == EMLINK || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

size_t FolderLength(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

int StatusOf(const std::string& path, Status& status) {
  if (file_store::Store* store = file_store::Current()) store->Refresh(path);
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  Fill(info, status);
  return 0;
}

int StatusOf(Handle handle, Status& status) {
  struct stat info;
  if (fstat(handle, &info) != 0) return errno;
  Fill(info, status);
  return 0;
}

std::string ResolvedPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result = resolved;
  free(resolved);
  return result;
}

int CheckWritable(const std::string& path) {
  return access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

int FindWriteTarget(const std::string& path, WriteTarget& target) {
  target = WriteTarget{};
  target.path = path;
  std::string last_link;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info;
    if (lstat(target.path.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      // A followed link to nothing is replaced itself: nothing is made where it points.
      if (followed > 0) target.path = last_link;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      target.exists = true;
      Fill(info, target.status);
      target.refused = followed > 0 && !S_ISREG(info.st_mode);
      return 0;
    }
    if (!MayFollow(target.path, info)) {
      target.refused = true;
      return 0;
    }
    std::string next;
    if (int error = ReadLink(target.path, next)) return error;
    last_link = std::exchange(target.path, std::move(next));
  }
  return ELOOP;
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat one;
  struct stat other;
  return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

Handle StandardInput() {
  return STDIN_FILENO;
}

Handle StandardOutput() {
  return STDOUT_FILENO;
}

// O_NONBLOCK: should the name have become a FIFO since it was checked, the open cannot block.
int OpenForReading(const std::string& path, Handle& handle) {
  handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return handle < 0 ? errno : 0;
}

int OpenStreamForWriting(const std::string& path, Handle& handle) {
  do {
    handle = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (handle < 0 && errno == EINTR);
  return handle < 0 ? errno : 0;
}

int OpenForWriting(const std::string& path, Handle& handle) {
  handle = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  return handle < 0 ? errno : 0;
}

// The lock marks the file as in use for as long as the descriptor is open.
int CreateTemporaryBeside(const std::string& target, const Status* replaced, Handle& handle,
                          std::string& temporary) {
  handle = kNoFile;
  for (int attempt = 0; attempt < kTemporaryAttempts && handle < 0; ++attempt) {
    temporary = NewTemporaryName(FolderOf(target));
    temporary_record::Note(temporary);
    handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle < 0) {
      const int error = errno;
      temporary_record::Forget(temporary);
      if (error != EEXIST) return error;
    } else if (flock(handle, LOCK_EX | LOCK_NB) != 0 || Unlinked(handle)) {
      // Another run's sweep took the new, empty file for an abandoned one and removes it.
      close(handle);
      handle = kNoFile;
    }
  }
  if (handle < 0) return EEXIST;
  if (replaced != nullptr) KeepOwner(handle, *replaced);
  mode_t mode = replaced != nullptr ? replaced->permissions : 0666 & ~CurrentUmask();
  if (fchmod(handle, mode) != 0) {
    int error = errno;
    close(handle);
    Remove(temporary);
    handle = kNoFile;
    return error;
  }
  return 0;
}

int ClaimAbandoned(const std::string& path, Handle& handle) {
  handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return errno;
  if (flock(handle, LOCK_EX | LOCK_NB) == 0) return 0;
  const int error = errno == EWOULDBLOCK ? EBUSY : errno;
  close(handle);
  handle = kNoFile;
  return error;
}

int ReadSome(Handle handle, std::span<uint8_t> bytes, size_t& count) {
  ssize_t result;
  do {
    result = read(handle, bytes.data(), bytes.size());
  } while (result < 0 && errno == EINTR);
  count = result < 0 ? 0 : static_cast<size_t>(result);
  return result < 0 ? errno : 0;
}

int WriteSome(Handle handle, std::span<const uint8_t> bytes, size_t& count) {
  ssize_t result;
  do {
    result = write(handle, bytes.data(), bytes.size());
  } while (result < 0 && errno == EINTR);
  count = result < 0 ? 0 : static_cast<size_t>(result);
  return result < 0 ? errno : 0;
}

int Truncate(Handle handle, uint64_t size) {
  return ftruncate(handle, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int Flush(Handle handle) {
  return fsync(handle) == 0 ? 0 : errno;
}

int Close(Handle handle) {
  file_store::Store* store = file_store::Current();
  const int kept = store != nullptr ? store->Closing(handle) : 0;
  if (close(handle) != 0) return errno;
  return kept;
}

// Closed by the system call itself, so that the store does not hear of it. O_NONBLOCK: a FIFO in
// its place fails the open rather than waiting for a reader.
int WriteInPlace(const std::string& path, std::span<const uint8_t> bytes) {
  const Handle handle =
      open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (handle < 0) return errno;
  int error = WriteAll(handle, bytes);
  if (error == 0) error = Truncate(handle, bytes.size());
  const int closed = close(handle) == 0 ? 0 : errno;
  return error != 0 ? error : closed;
}

int Replace(const std::string& from, const std::string& to) {
  if (file_store::Store* store = file_store::Current()) {
    if (int error = store->Replacing(from, to)) return error;
  }
  if (rename(from.c_str(), to.c_str()) != 0) return errno;
  ForgetTemporary(from);
  return 0;
}

int Remove(const std::string& path) {
  if (file_store::Store* store = file_store::Current()) {
    if (int error = store->Removing(path)) return error;
  }
  if (unlink(path.c_str()) != 0) return errno;
  ForgetTemporary(path);
  return 0;
}

int PublishAs(const std::string& from, const std::string& to) {
  if (file_store::Store* store = file_store::Current()) {
    if (int error = store->Publishing(from, to)) return error;
  }
  if (link(from.c_str(), to.c_str()) == 0) {
    Remove(from);
    return 0;
  }
  const int error = errno;
  if (!HasNoHardLinks(error)) return error;
  struct stat existing;
  if (lstat(to.c_str(), &existing) == 0) return EEXIST;
  return Replace(from, to);
}

int LockFolder(const std::string& folder, Handle& lock) {
  lock = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return errno;
  int result;
  do {
    result = flock(lock, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  const int error = errno;
  close(lock);
  lock = kNoFile;
  return error;
}

void UnlockFolder(Handle lock) {
  if (lock != kNoFile) close(lock);
}

int ListDirectory(const std::string& folder, std::vector<std::string>& names) {
  if (file_store::Store* store = file_store::Current()) store->RefreshFolder(folder);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return errno;
  while (const dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(directory);
  return 0;
}

int SetWorkingFolder(const std::string& folder) {
  return chdir(folder.c_str()) == 0 ? 0 : errno;
}

int CreateFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int FlushFolder(const std::string& folder) {
  int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return errno;
  int error = fsync(handle) == 0 ? 0 : errno;
  close(handle);
  return error;
}

// syncfs is Linux's own; the others (the browser's file system among them) flush file by file.
// Since Linux 5.8 it also reports a failed write-back of any file of that file system since the
// handle was opened, so the handle is opened before the files are written.
int OpenFileSystem(const std::string& folder, Handle& handle) {
  handle = kNoFile;
#ifdef __linux__
  handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return handle < 0 ? errno : 0;
#else
  (void)folder;
  return ENOTSUP;
#endif
}

int FlushFileSystem(Handle handle) {
#ifdef __linux__
  return syncfs(handle) == 0 ? 0 : errno;
#else
  (void)handle;
  return ENOTSUP;
#endif
}

char PathSeparator() {
  return '/';
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return folder + '/' + std::string(name);
}

std::string ProgramStateFolder() {
  const std::string state = UserStateFolder();
  return state.empty() ? state : InFolder(state, "vrchovar");
}

std::string UserStateFolder() {
  const char* state = getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  const char* home = getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.local/state";
}

void SetUserStateFolder(const std::string& folder) {
  setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

std::vector<std::string> FallbackStateFolders() {
  std::vector<std::string> folders;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/')
    folders.push_back(std::string(runtime) + "/vrchovar");
  const char* temporary = getenv("TMPDIR");
  const std::string shared = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  folders.push_back(shared + "/vrchovar-" + std::to_string(geteuid()));
  return folders;
}

int MakePrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) return errno;
  if (S_ISLNK(info.st_mode)) return ELOOP;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  if (info.st_uid != geteuid() || (info.st_mode & 077) != 0) return EACCES;
  return 0;
}

bool IsDiskFull(int host_error) {
  return host_error == ENOSPC || host_error == EDQUOT;
}

std::string ErrorText(int host_error) {
  return std::strerror(host_error);
}

}  // namespace file_system
