// Why a save or a load failed, in the program's language and without diacritics, as the rest of
// its texts: one table of the named kinds with a column per language (the port's English beside
// the program's Czech).
#include "app/file_failure_reason.h"

#include <string_view>

#include "app/file_error_message.h"

// Each reason fits the message box's width, at which the host's own words are cut.
const std::array<NamedFailure, 9> NamedFailures = {{
    {IOErrorKind::AccessDenied, {{"pristup odepren", "access denied"}, kFileMessageWidth}},
    {IOErrorKind::ShortFile,
     {{"soubor je kratsi nez relief", "file is shorter than a relief"}, kFileMessageWidth}},
    {IOErrorKind::DiskFull, {{"disk je plny", "disk is full"}, kFileMessageWidth}},
    {IOErrorKind::TooLarge, {{"soubor je prilis velky", "file is too large"}, kFileMessageWidth}},
    {IOErrorKind::FileNotFound, {{"soubor nenalezen", "file not found"}, kFileMessageWidth}},
    {IOErrorKind::InvalidName,
     {{"neplatne jmeno souboru", "invalid file name"}, kFileMessageWidth}},
    {IOErrorKind::FolderUnreadable,
     {{"slozka nelze cist", "folder cannot be read"}, kFileMessageWidth}},
    {IOErrorKind::NotAFile, {{"neni to soubor", "not a file"}, kFileMessageWidth}},
    {IOErrorKind::NowhereToKeep,
     {{"relief nelze zachranit", "relief cannot be kept"}, kFileMessageWidth}},
}};

namespace {

std::string_view NamedReason(IOErrorKind kind) {
  for (const NamedFailure& named : NamedFailures) {
    if (named.kind == kind) return InLanguage(named.reason.texts);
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
