// The kinds of host error codes.
#include "safeguards/io_error_kind.h"

#include <errno.h>

#include "host/system/file_system.h"

IOErrorKind IOErrorKindOf(int host_error, bool folder_exists) {
  if (file_system::IsDiskFull(host_error)) return IOErrorKind::DiskFull;
  switch (host_error) {
    case 0:
      return IOErrorKind::None;
    case EACCES:
    case EPERM:
      return IOErrorKind::AccessDenied;
    case ENOENT:
      // Reported as "file not found" only where the folder exists; otherwise the folder is gone.
      return folder_exists ? IOErrorKind::FileNotFound : IOErrorKind::FolderUnreadable;
    case ENOTDIR:
      return IOErrorKind::FolderUnreadable;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return IOErrorKind::InvalidName;
    case EISDIR:
      return IOErrorKind::NotAFile;
    case EFBIG:
      return IOErrorKind::TooLarge;
    default:
      return IOErrorKind::Other;
  }
}
