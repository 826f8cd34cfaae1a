// Text between the program's UTF-8 and the UTF-16 of the Windows calls.
#include <windows.h>

#include <climits>

#include "host/system/wide_text.h"

std::string Utf8FromWide(const wchar_t* wide) {
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The length of -1 makes the count include the terminating NUL: "ab" gives 3, and pop_back below
  // leaves 2. A count of 1 is an empty text, 0 a failed call; both return an empty string.
  if (count <= 1) return {};
  std::string text(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), count, nullptr, nullptr);
  text.pop_back();
  return text;
}

bool WideFromUtf8(std::string_view text, std::wstring& wide) {
  wide.clear();
  // MultiByteToWideChar fails on a length of 0, which would make an empty text look like invalid
  // UTF-8.
  if (text.empty()) return true;
  if (text.size() > INT_MAX) return false;
  const int length = static_cast<int>(text.size());
  const int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<size_t>(count));
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), count) ==
      count) {
    return true;
  }
  wide.clear();
  return false;
}
