// The BIOS-style keyboard: the translation of host keys into (character, scan code) keystrokes,
// as the PC BIOS stores them for the standard read, and the 15-entry keyboard buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/host_keys.h"

struct Keystroke {
  uint8_t character = 0;  // 0 for an extended key
  uint8_t scan = 0;       // the second code of an extended key
};

namespace keyboard {

inline constexpr size_t kBufferSize = 15;

// The keystroke the standard BIOS read delivers for this key and these modifiers; nothing for
// combinations that store no code and for enhanced-only keystrokes.
std::optional<Keystroke> TranslateKey(Key key, Modifiers modifiers);
// The keystroke for a character the host's text input typed (a printable character of any
// layout), when the PC character set has it.
std::optional<Keystroke> TranslateText(char32_t character);
void Reset();
bool Push(Keystroke keystroke);  // false when the buffer is full and the keystroke was dropped
bool Empty();
size_t Count();
Keystroke Pop();  // only when not Empty()

}  // namespace keyboard
