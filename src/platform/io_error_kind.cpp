// The kinds of host error codes.
#include "platform/io_error_kind.h"

#include <errno.h>

#include "platform/dos_errors.h"

IOErrorKind IOErrorKindOf(int host_error, int dos_code) {
  switch (host_error) {
    case 0:
      return IOErrorKind::None;
    case EACCES:
    case EPERM:
      return IOErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IOErrorKind::DiskFull;
    case ENOENT:
      // Reported as "file not found" only where the folder exists; otherwise the folder is gone.
      return dos_code == dos_errors::kFileNotFound ? IOErrorKind::FileNotFound
                                                   : IOErrorKind::FolderUnreadable;
    case ENOTDIR:
      return IOErrorKind::FolderUnreadable;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return IOErrorKind::InvalidName;
    case EISDIR:
      return IOErrorKind::NotAFile;
    default:
      return IOErrorKind::Other;
  }
}
