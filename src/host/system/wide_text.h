// Text between the program's UTF-8 and the UTF-16 of the Windows calls (wide_text_windows.cpp).
#pragma once

#include <string>
#include <string_view>

// The UTF-8 of a NUL-terminated UTF-16 text.
std::string Utf8FromWide(const wchar_t* wide);
// The UTF-16 of a UTF-8 text; false, and nothing in wide, for bytes that are no UTF-8.
bool WideFromUtf8(std::string_view text, std::wstring& wide);
