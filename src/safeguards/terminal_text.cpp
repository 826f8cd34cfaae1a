// Escaping for standard error: byte by byte, UTF-8 sequences checked whole.
#include "safeguards/terminal_text.h"

#include <cstddef>
#include <cstdint>

#include "host/system/file_system.h"

namespace {

void AppendEscape(std::string& out, uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at text[at], or 0; its code point in code_point.
size_t Utf8Length(std::string_view text, size_t at, uint32_t& code_point) {
  // The lead byte alone fixes the length and the smallest code point that length may carry. C0, C1
  // and F5 to FF match no range, since they could only start overlong forms or values above
  // 0x10FFFF.
  const auto lead = static_cast<uint8_t>(text[at]);
  size_t length = 0;
  uint32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, so a sequence cut off by the end of the text counts as malformed and
  // nothing past the end is read.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  // The bytes E0 80 AF decode to 0x2F, below 0x800, and are refused as overlong; ED A0 80 gives
  // the surrogate 0xD800.
  if (code_point < smallest || code_point > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<uint8_t>(text[at]);
    // Doubled so that a name holding the four characters \x1b cannot be mistaken for an escaped
    // control byte.
    if (byte == '\\' && file_system::PathSeparator() != '\\') {
      out += "\\\\";
      ++at;
    } else if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        AppendEscape(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
    } else {
      uint32_t code_point = 0;
      const size_t length = Utf8Length(text, at, code_point);
      // A malformed lead gives up one byte only and the scan resumes at the next: E2 41 becomes
      // \xe2 and then A. The pair C2 9B is well formed but decodes to 0x9B, so both its bytes are
      // escaped.
      if (length == 0 || code_point < 0xA0) {
        // A stray byte, or a C1 control such as the single-character CSI.
        const size_t escaped = length == 0 ? 1 : length;
        for (size_t i = 0; i < escaped; ++i) AppendEscape(out, static_cast<uint8_t>(text[at + i]));
        at += escaped;
      } else {
        out.append(text.substr(at, length));
        at += length;
      }
    }
  }
  return out;
}
