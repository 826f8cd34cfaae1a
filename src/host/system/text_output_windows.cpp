// On Windows the text goes to standard output when the caller gave the program one (a pipe or a
// file), to the console of the caller when it has one, and otherwise into a message box.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/system/callers_console_windows.h"
#include "host/system/text_output.h"
#include "host/system/wide_text.h"

namespace {

bool HasStandardOutput() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE &&
         GetFileType(output) != FILE_TYPE_UNKNOWN;
}

bool WriteToCallersConsole(const std::wstring& text) {
  HANDLE console = CallersConsole();
  DWORD written = 0;
  return console != INVALID_HANDLE_VALUE &&
         WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

bool ShowText(std::string_view text) {
  if (HasStandardOutput()) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
  }
  std::wstring wide;
  WideFromUtf8(text, wide);
  if (WriteToCallersConsole(wide)) return true;
  return MessageBoxW(nullptr, wide.c_str(), L"Vrchovar", MB_OK | MB_ICONINFORMATION) != 0;
}
