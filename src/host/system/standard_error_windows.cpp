// On Windows the lines of standard error are appended to %LOCALAPPDATA%\Vrchovar\vrchovar.log (the
// folder made when missing), which keeps its newest megabyte: a longer log is cut at a line's
// start when the program starts. Where the caller gave the program a standard error (redirected to
// a file or a pipe) or started it from a console, the lines also go there, as on Linux: standard
// error then writes into a pipe whose other end a thread copies to both. Without a log folder the
// lines go where they went.
#include <fcntl.h>

// On Windows standard error is appended to %LOCALAPPDATA%\Vrchovar\vrchovar.log (the folder made
// when missing), unbuffered so that nothing is lost when the program ends abruptly. Without a state
// folder the lines go where they went.
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "host/system/callers_console_windows.h"
#include "host/system/file_system.h"
#include "host/system/standard_error.h"
#include "host/system/standard_error_flush_windows.h"
#include "host/system/wide_text.h"

namespace {

constexpr int64_t kLogBytesKept = 1 << 20;
// How long the end of a run waits for the copy of the last lines.
constexpr DWORD kFinishWaitMs = 2000;

HANDLE copy_done = nullptr;
bool caller_sees_errors = false;

std::wstring Wide(const std::string& text) {
  std::wstring wide;
  WideFromUtf8(text, wide);
  return wide;
}

// The caller's standard error, or its console; INVALID_HANDLE_VALUE when it has neither.
HANDLE CallersErrorStream() {
  HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
  if (given != nullptr && given != INVALID_HANDLE_VALUE &&
      GetFileType(given) != FILE_TYPE_UNKNOWN) {
    HANDLE own = INVALID_HANDLE_VALUE;
    DuplicateHandle(GetCurrentProcess(), given, GetCurrentProcess(), &own, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return own;
  }
  return CallersConsole();
}

bool WriteAll(HANDLE to, const char* bytes, DWORD count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(to, bytes, count, &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

// The log's newest kLogBytesKept bytes from a line's start, in place of the whole, when it is
// longer: written beside it and put in its place in one step.
void CutLog(const std::wstring& log) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(log.c_str(), GetFileExInfoStandard, &data)) return;
  const int64_t size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (size <= kLogBytesKept) return;
  HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::vector<char> tail(kLogBytesKept);
  LARGE_INTEGER from;
  from.QuadPart = size - kLogBytesKept;
  DWORD read = 0;
  const bool whole = SetFilePointerEx(file, from, nullptr, FILE_BEGIN) &&
                     ReadFile(file, tail.data(), static_cast<DWORD>(tail.size()), &read, nullptr) &&
                     read == tail.size();
  CloseHandle(file);
  if (!whole) return;
  // The first line is cut unless the byte before it ended a line: it goes whole.
  size_t start = 0;
  while (start < tail.size() && tail[start] != '\n') ++start;
  ++start;
  const std::wstring cut = log + L".new";
  HANDLE out = CreateFileW(cut.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  const bool written = start >= tail.size() ||
                       WriteAll(out, tail.data() + start, static_cast<DWORD>(tail.size() - start));
  CloseHandle(out);
  if (!written || !MoveFileExW(cut.c_str(), log.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(cut.c_str());
  }
}

// Copies what standard error's pipe brings to the caller's stream and the log, to its end.
void CopyLines(HANDLE from, HANDLE caller, HANDLE log) {
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(from, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    WriteAll(caller, buffer, count);
    WriteAll(log, buffer, count);
  }
  CloseHandle(from);
  CloseHandle(log);
  SetEvent(copy_done);
}

// Standard error into a pipe, in text mode as standard error is (lines end in CR LF), read by the
// copying thread.
bool CopyToBoth(HANDLE caller, const std::wstring& log_path) {
  HANDLE log = CreateFileW(log_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, 0, nullptr);
  if (log == INVALID_HANDLE_VALUE) return false;
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) {
    CloseHandle(log);
    return false;
  }
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_TEXT);
  if (descriptor < 0 || _dup2(descriptor, _fileno(stderr)) != 0) {
    if (descriptor >= 0) _close(descriptor);
    CloseHandle(read_end);
    CloseHandle(log);
    return false;
  }
  _close(descriptor);
  copy_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread(CopyLines, read_end, caller, log).detach();
  atexit(FinishStandardError);
  return true;
}

}  // namespace

void KeepStandardError() {
  const std::string folder = file_system::ProgramStateFolder();
  if (folder.empty() || file_system::CreateFolders(folder) != 0) return;
  const std::wstring log = Wide(file_system::InFolder(folder, "vrchovar.log"));
  CutLog(log);
  HANDLE caller = CallersErrorStream();
  caller_sees_errors = caller != INVALID_HANDLE_VALUE && CopyToBoth(caller, log);
  if (!caller_sees_errors && _wfreopen(log.c_str(), L"a", stderr) == nullptr) return;
  setvbuf(stderr, nullptr, _IONBF, 0);
}

void FinishStandardError() {
  if (copy_done == nullptr) return;
  fflush(stderr);
  _close(_fileno(stderr));
  WaitForSingleObject(copy_done, kFinishWaitMs);
  CloseHandle(copy_done);
  copy_done = nullptr;
}

void ShowWhereUnseen(std::string_view line) {
  if (caller_sees_errors) return;
  MessageBoxW(nullptr, Wide(std::string(line)).c_str(), L"Vrchovar", MB_OK | MB_ICONERROR);
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}
