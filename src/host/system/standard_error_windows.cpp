// On Windows standard error is appended to %LOCALAPPDATA%\Vrchovar\vrchovar.log (the folder made
// when missing), unbuffered so that nothing is lost when the program ends abruptly. Without a state
// folder the lines go where they went.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "host/system/standard_error.h"

void KeepStandardError() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return;
  const std::wstring folder = std::wstring(local) + L"\\Vrchovar";
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return;
  const std::wstring log = folder + L"\\vrchovar.log";
  if (_wfreopen(log.c_str(), L"a", stderr) == nullptr) return;
  setvbuf(stderr, nullptr, _IONBF, 0);
}
