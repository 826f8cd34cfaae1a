// Why a save or a load failed, in the program's language and without diacritics, as the rest of
// its texts.
#include "app/file_failure_reason.h"

#include <string_view>

namespace {

std::string_view NamedReason(IOErrorKind kind) {
  switch (kind) {
    case IOErrorKind::AccessDenied:
      return "pristup odepren";
    case IOErrorKind::ShortFile:
      return "soubor je kratsi nez relief";
    case IOErrorKind::DiskFull:
      return "disk je plny";
    case IOErrorKind::TooLarge:
      return "soubor je prilis velky";
    case IOErrorKind::FileNotFound:
      return "soubor nenalezen";
    case IOErrorKind::InvalidName:
      return "neplatne jmeno souboru";
    case IOErrorKind::FolderUnreadable:
      return "slozka nelze cist";
    case IOErrorKind::NotAFile:
      return "neni to soubor";
    case IOErrorKind::NowhereToKeep:
      return "relief nelze zachranit";
    case IOErrorKind::None:
    case IOErrorKind::Other:
      break;
  }
  return {};
}

// The host's words as the screen's font can show them: anything but printable ASCII becomes "?".
std::string Printable(std::string_view words) {
  std::string shown;
  for (char character : words) shown += character >= ' ' && character <= '~' ? character : '?';
  return shown;
}

}  // namespace

std::string FailureReasonLine(const IOErrorCause& cause) {
  const std::string_view named = NamedReason(cause.kind);
  return named.empty() ? Printable(cause.words) : std::string(named);
}
