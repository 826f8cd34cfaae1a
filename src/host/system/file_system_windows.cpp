// The file system on Windows. Names are UTF-8 inside the program and UTF-16 at the system calls, so
// that any name lists, opens and saves; both / and \ separate folders. Files are always opened in
// binary mode (text mode would end a relief at its first 0x1A byte), written data is made durable
// by _commit (FlushFileBuffers), and a save replaces its target through MoveFileExW with
// write-through. Errors come back as the errno codes of the same meaning, so that the typed files
// give the same DOS codes as on other hosts.
#include <direct.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <vector>

#include "host/system/file_system.h"
#include "host/system/temporary_record.h"
#include "host/system/wide_text.h"

namespace file_system {
namespace {

constexpr int kTemporaryAttempts = 100;
constexpr uint32_t kReadOnlyPermissions = 0444;
constexpr uint32_t kWritablePermissions = 0666;

// The errno code of a Windows error.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_NO_UNICODE_TRANSLATION:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

int LastError() {
  return ErrnoOf(GetLastError());
}

Kind KindOf(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory : Kind::Regular;
}

// FILETIME counts 100 ns steps from 1601.
int64_t NanosecondsSince1970(FILETIME time) {
  constexpr int64_t kStepsFrom1601To1970 = 116'444'736'000'000'000;
  const int64_t steps =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (steps - kStepsFrom1601To1970) * 100;
}

uint32_t PermissionsOf(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? kReadOnlyPermissions : kWritablePermissions;
}

bool SameLetters(std::string_view name, std::string_view device) {
  return name.size() == device.size() &&
         std::equal(name.begin(), name.end(), device.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

// Whether the last part of a path is a name that Windows keeps for a device in every folder: CON,
// PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any case, also with an extension ("nul.rds")
// or spaces after it.
bool IsDeviceName(const std::string& path) {
  std::string_view name(path);
  name.remove_prefix(FolderLength(path));
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (SameLetters(name, device)) return true;
  }
  if (name.size() != 4 || name[3] < '1' || name[3] > '9') return false;
  return SameLetters(name.substr(0, 3), "COM") || SameLetters(name.substr(0, 3), "LPT");
}

// Whether a path names its drive or share: "C:\..." or "\\server\...".
bool IsAbsolute(const std::wstring& path) {
  if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && path[1] == path[0]) return true;
  return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

// A temporary file renamed or removed leaves the record.
void ForgetTemporary(const std::string& path) {
  if (IsTemporaryName(std::string_view(path).substr(FolderLength(path)))) {
    temporary_record::Forget(path);
  }
}

}  // namespace

size_t FolderLength(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos) return separator + 1;
  // "C:name" is a name in the current folder of drive C.
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

int StatusOf(const std::string& path, Status& status) {
  if (IsDeviceName(path)) {
    status = {.kind = Kind::Other};
    return 0;
  }
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return EINVAL;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return LastError();
  status.kind = KindOf(data.dwFileAttributes);
  status.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  status.permissions = PermissionsOf(data.dwFileAttributes);
  status.modified_ns = NanosecondsSince1970(data.ftLastWriteTime);
  return 0;
}

// A device (CON, NUL, a pipe) opened by its name is no regular file.
int StatusOf(Handle handle, Status& status) {
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
  if (file == INVALID_HANDLE_VALUE) return EBADF;
  const DWORD type = GetFileType(file);
  if (type != FILE_TYPE_DISK) {
    status = {.kind =
                  type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE ? Kind::Stream : Kind::Other};
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return LastError();
  status.kind = KindOf(information.dwFileAttributes);
  status.size = (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  status.permissions = PermissionsOf(information.dwFileAttributes);
  status.links = information.nNumberOfLinks;
  status.modified_ns = NanosecondsSince1970(information.ftLastWriteTime);
  return 0;
}

std::string ResolvedPath(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return path;
  wchar_t* full = _wfullpath(nullptr, wide.c_str(), 0);
  if (full == nullptr) return path;
  std::string resolved = Utf8FromWide(full);
  free(full);
  return resolved.empty() ? path : resolved;
}

// Links on Windows need rights that users do not have by default: the file is its full name.
int FindWriteTarget(const std::string& path, WriteTarget& target) {
  target = WriteTarget{};
  target.path = ResolvedPath(path);
  const int error = StatusOf(target.path, target.status);
  if (error == ENOENT) return 0;
  target.exists = error == 0;
  return error;
}

// Windows has one bit for it: the read-only attribute.
int CheckWritable(const std::string& path) {
  Status status;
  if (int error = StatusOf(path, status)) return error;
  return (status.permissions & 0200) != 0 ? 0 : EACCES;
}

namespace {

// The volume and index that tell one file from every other; false when the file cannot be opened.
bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& information) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return false;
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool SameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  return IdentityOf(first, one) && IdentityOf(second, other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

// The C runtime opens them in text mode, which would turn every LF into CR LF.
Handle StandardInput() {
  _setmode(0, _O_BINARY);
  return 0;
}

Handle StandardOutput() {
  _setmode(1, _O_BINARY);
  return 1;
}

int OpenForReading(const std::string& path, Handle& handle) {
  handle = kNoFile;
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return EINVAL;
  handle = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  return handle < 0 ? errno : 0;
}

// A device or a pipe opens as a file does.
int OpenStreamForWriting(const std::string& path, Handle& handle) {
  return OpenForWriting(path, handle);
}

int OpenForWriting(const std::string& path, Handle& handle) {
  handle = kNoFile;
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return EINVAL;
  handle = _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  return handle < 0 ? errno : 0;
}

// A read-only file is never replaced, so the new file always starts writable. Windows has no owner
// and group to give it. While it is open, ClaimAbandoned's open without sharing fails.
int CreateTemporaryBeside(const std::string& target, const Status* /*replaced*/, Handle& handle,
                          std::string& temporary) {
  handle = kNoFile;
  const std::string folder = target.substr(0, FolderLength(target));
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary = NewTemporaryName(folder);
    std::wstring wide;
    if (!WideFromUtf8(temporary, wide)) return EINVAL;
    temporary_record::Note(temporary);
    handle = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    if (handle >= 0) return 0;
    const int error = errno;
    temporary_record::Forget(temporary);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Opened without sharing: a run that still holds the file open makes the open fail.
int ClaimAbandoned(const std::string& path, Handle& handle) {
  handle = kNoFile;
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return EINVAL;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_SHARING_VIOLATION ? EBUSY : LastError();
  }
  handle = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (handle >= 0) return 0;
  CloseHandle(file);
  return EMFILE;
}

int ReadSome(Handle handle, std::span<uint8_t> bytes, size_t& count) {
  const auto wanted = static_cast<unsigned>(std::min<size_t>(bytes.size(), INT_MAX));
  const int result = _read(handle, bytes.data(), wanted);
  count = result < 0 ? 0 : static_cast<size_t>(result);
  return result < 0 ? errno : 0;
}

int WriteSome(Handle handle, std::span<const uint8_t> bytes, size_t& count) {
  const auto wanted = static_cast<unsigned>(std::min<size_t>(bytes.size(), INT_MAX));
  const int result = _write(handle, bytes.data(), wanted);
  count = result < 0 ? 0 : static_cast<size_t>(result);
  return result < 0 ? errno : 0;
}

int Truncate(Handle handle, uint64_t size) {
  if (size > static_cast<uint64_t>(INT64_MAX)) return EFBIG;
  return _chsize_s(handle, static_cast<int64_t>(size));
}

int Flush(Handle handle) {
  return _commit(handle) == 0 ? 0 : errno;
}

int Close(Handle handle) {
  return _close(handle) == 0 ? 0 : errno;
}

int WriteInPlace(const std::string& path, std::span<const uint8_t> bytes) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return EINVAL;
  const Handle handle =
      _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (handle < 0) return errno;
  int error = WriteAll(handle, bytes);
  if (error == 0) error = Truncate(handle, bytes.size());
  const int closed = Close(handle);
  return error != 0 ? error : closed;
}

int Replace(const std::string& from, const std::string& to) {
  std::wstring wide_from, wide_to;
  if (!WideFromUtf8(from, wide_from) || !WideFromUtf8(to, wide_to)) return EINVAL;
  if (!MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastError();
  }
  ForgetTemporary(from);
  return 0;
}

int Remove(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return EINVAL;
  if (!DeleteFileW(wide.c_str())) return LastError();
  ForgetTemporary(path);
  return 0;
}

// A move that replaces nothing: it fails when the name is taken.
int PublishAs(const std::string& from, const std::string& to) {
  std::wstring wide_from, wide_to;
  if (!WideFromUtf8(from, wide_from) || !WideFromUtf8(to, wide_to)) return EINVAL;
  if (!MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_WRITE_THROUGH)) return LastError();
  ForgetTemporary(from);
  return 0;
}

// The folder's lock is a mutex of the session named after the folder's identity (its volume and
// index), so that every name of one folder finds one lock and no file is ever left for it; like
// the lock of a POSIX folder it waits while another run (or another handle of this one) holds it,
// and Windows releases it when its holder ends, the next waiter taking it. A mutex's handle is a
// kernel handle, which fits in 32 bits.
int LockFolder(const std::string& folder, Handle& lock) {
  lock = kNoFile;
  BY_HANDLE_FILE_INFORMATION identity;
  if (!IdentityOf(folder.empty() ? "." : folder, identity)) {
    const int error = LastError();
    return error != 0 ? error : ENOENT;
  }
  if ((identity.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  wchar_t name[64];
  swprintf(name, sizeof name / sizeof name[0], L"Local\\Vrchovar-folder-%08lx-%08lx%08lx",
           static_cast<unsigned long>(identity.dwVolumeSerialNumber),
           static_cast<unsigned long>(identity.nFileIndexHigh),
           static_cast<unsigned long>(identity.nFileIndexLow));
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  if (mutex == nullptr) return LastError();
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const int error = LastError();
    CloseHandle(mutex);
    return error != 0 ? error : EIO;
  }
  lock = HandleToLong(mutex);
  return 0;
}

void UnlockFolder(Handle lock) {
  if (lock == kNoFile) return;
  HANDLE mutex = LongToHandle(lock);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

int ListDirectory(const std::string& folder, std::vector<std::string>& names) {
  std::wstring pattern;
  if (!WideFromUtf8(folder, pattern)) return EINVAL;
  pattern += L"\\*";
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
  }
  do {
    std::string name = Utf8FromWide(entry.cFileName);
    if (!name.empty() && name != "." && name != "..") names.push_back(std::move(name));
  } while (FindNextFileW(search, &entry));
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : ErrnoOf(error);
}

int SetWorkingFolder(const std::string& folder) {
  std::wstring wide;
  if (!WideFromUtf8(folder, wide)) return EINVAL;
  return _wchdir(wide.c_str()) == 0 ? 0 : errno;
}

int CreateFolders(const std::string& folder) {
  int error = 0;
  for (size_t separator = folder.find_first_of("/\\", 1);;
       separator = folder.find_first_of("/\\", separator + 1)) {
    std::wstring part;
    if (!WideFromUtf8(folder.substr(0, separator), part)) return EINVAL;
    // A part that exists, a drive or a share among them, fails here; the end checks the folder.
    const bool made = CreateDirectoryW(part.c_str(), nullptr) != 0;
    error = made || GetLastError() == ERROR_ALREADY_EXISTS ? 0 : LastError();
    if (separator == std::string::npos) break;
  }
  Status status;
  if (StatusOf(folder, status) != 0) return error != 0 ? error : ENOENT;
  return status.kind == Kind::Directory ? 0 : ENOTDIR;
}

// A folder's entries cannot be flushed on their own on Windows; the replace and the publishing
// move write through, which makes the new name durable with the file.
int FlushFolder(const std::string& /*folder*/) {
  return 0;
}

// Flushing a whole volume needs an administrator's rights on Windows: each file is flushed on its
// own.
int OpenFileSystem(const std::string& /*folder*/, Handle& handle) {
  handle = kNoFile;
  return ENOTSUP;
}

int FlushFileSystem(Handle /*handle*/) {
  return ENOTSUP;
}

// %LOCALAPPDATA%, the folder of the user's programs' local state.
char PathSeparator() {
  return '\\';
}

// Windows accepts "/" too, but shows "\\" in every path it writes.
std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  std::replace(path.begin(), path.end(), '/', '\\');
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + std::string(name);
}

std::string ProgramStateFolder() {
  const std::string state = UserStateFolder();
  return state.empty() ? state : InFolder(state, "Vrchovar");
}

// A relative %LOCALAPPDATA% would put the state in the working folder: it is ignored.
std::string UserStateFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  return local != nullptr && IsAbsolute(local) ? Utf8FromWide(local) : std::string();
}

void SetUserStateFolder(const std::string& folder) {
  std::wstring wide;
  if (WideFromUtf8(folder, wide)) _wputenv_s(L"LOCALAPPDATA", wide.c_str());
}

namespace {

// The user this process runs as; empty when its token cannot be read.
std::vector<uint8_t> UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<uint8_t> user(size);
  const bool known =
      size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
  CloseHandle(token);
  if (!known) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  std::vector<uint8_t> copy(GetLengthSid(sid));
  if (!CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) return {};
  return copy;
}

// Whether an entry of a folder's access list lets someone else in: anyone but the user, the
// system and the administrators, who may enter every folder anyway.
bool LetsOthersIn(const ACCESS_ALLOWED_ACE& entry, PSID user) {
  const auto sid = const_cast<DWORD*>(&entry.SidStart);
  return !EqualSid(sid, user) && !IsWellKnownSid(sid, WinLocalSystemSid) &&
         !IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

// 0 when the existing folder is the user's and lets no one else in (EACCES otherwise).
int CheckPrivate(const std::wstring& folder, PSID user) {
  PSID owner = nullptr;
  PACL access = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT,
                                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                            &owner, nullptr, &access, nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return ErrnoOf(error);
  // No list at all lets everyone in.
  bool own = owner != nullptr && EqualSid(owner, user) && access != nullptr;
  for (DWORD index = 0; own && index < access->AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(access, index, &entry)) own = false;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (own && header->AceType == ACCESS_ALLOWED_ACE_TYPE &&
        LetsOthersIn(*static_cast<const ACCESS_ALLOWED_ACE*>(entry), user)) {
      own = false;
    }
  }
  LocalFree(descriptor);
  return own ? 0 : EACCES;
}

}  // namespace

// %LOCALAPPDATA% is the user's own; the second place is a folder of the program's own in the
// user's temporary folder, which Windows keeps per user too. A relative %TMP% or %TEMP% is
// ignored, as a relative state folder is.
std::vector<std::string> FallbackStateFolders() {
  for (const wchar_t* variable : {L"TMP", L"TEMP"}) {
    if (const wchar_t* value = _wgetenv(variable); value != nullptr && value[0] != L'\0') {
      if (!IsAbsolute(value)) return {};
      break;
    }
  }
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  if (length == 0 || length > MAX_PATH || !IsAbsolute(std::wstring(temporary, length))) return {};
  return {InFolder(Utf8FromWide(std::wstring(temporary, length).c_str()), "Vrchovar")};
}

// A new folder gets an access list of the user alone, which its files inherit; an existing one
// must be a folder, no link or junction, the user's own, that lets no one else in (ENOTDIR, ELOOP
// or EACCES otherwise).
int MakePrivateFolder(const std::string& folder) {
  std::wstring wide;
  if (!WideFromUtf8(folder, wide)) return EINVAL;
  std::vector<uint8_t> user = UserSid();
  if (user.empty()) return EACCES;
  const DWORD list_size =
      static_cast<DWORD>(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + user.size() - sizeof(DWORD));
  std::vector<uint8_t> list(list_size);
  const auto access = reinterpret_cast<PACL>(list.data());
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeAcl(access, list_size, ACL_REVISION) ||
      !AddAccessAllowedAceEx(access, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                             FILE_ALL_ACCESS, user.data()) ||
      !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, access, FALSE) ||
      !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
    return LastError();
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  if (!CreateDirectoryW(wide.c_str(), &attributes) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return LastError();
  }
  const DWORD found = GetFileAttributesW(wide.c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((found & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return ELOOP;
  if ((found & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  return CheckPrivate(wide, user.data());
}

bool IsDiskFull(int host_error) {
  return host_error == ENOSPC;
}

std::string ErrorText(int host_error) {
  return std::strerror(host_error);
}

}  // namespace file_system
