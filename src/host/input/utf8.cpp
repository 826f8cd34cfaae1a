// A small UTF-8 decoder: lead byte, then continuation bytes of six bits each.
#include "host/input/utf8.h"

#include <cstddef>

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// The length of the sequence that this lead byte starts, 0 when it starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) {
  return (byte >> 6) == 0x2;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = SequenceLength(lead);
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = IsContinuation(static_cast<unsigned char>(text[i + k]));
    }
    if (!valid) {
      characters.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    characters.push_back(value);
    i += length;
  }
  return characters;
}
